#!/usr/bin/env bash
# Installs everything the build, the tests and the demo shop need on Debian 12.
# Idempotent: when every package is already there, it returns at once.
set -euo pipefail

PACKAGES=(
  build-essential g++ cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6svg6 libqt6opengl6-dev
  libgl-dev libxkbcommon-dev
  libcurl4-openssl-dev libssl-dev libzip-dev zlib1g-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev libpugixml-dev
  python3 openssl fonts-dejavu-core fonts-inter fonts-material-design-icons-iconfont fonts-noto-cjk
  qtkeychain-qt6-dev gnome-keyring dbus dbus-x11
  qt6-webengine-dev qt6-multimedia-dev
  libvips-tools
  unzip
  lomiri-wallpapers-16.04
  zbar-tools poppler-utils
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "These packages are missing and installing them needs root: ${missing[*]}" >&2
  exit 1
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
