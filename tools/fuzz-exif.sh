#!/usr/bin/env bash
# Builds and runs the libFuzzer target of the Exif reader and writer.
#   tools/fuzz-xml.sh [libFuzzer options...]     e.g. -max_total_time=600
# Builds into build-fuzz-exif/ (override with FUZZ_BUILD_DIR) with clang and
# address + undefined-behaviour sanitizers; the main build is not touched.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
out="${FUZZ_BUILD_DIR:-$root/build-fuzz-exif}"

need=()
command -v clang++ >/dev/null 2>&1 || need+=(clang)
dpkg-query -W -f='${Status}' libclang-rt-14-dev 2>/dev/null | grep -q "install ok installed" || need+=(libclang-rt-14-dev)
if [ ${#need[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "Installing ${need[*]} needs root" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${need[@]}"
fi

mkdir -p "$out/corpus"
sources=(
  "$root"/foundation/exif/ExifReader.cpp
  "$root"/foundation/exif/ExifWriter.cpp
  "$root"/foundation/exif/fuzz/ExifFuzz.cpp
  "$root"/foundation/exif/fuzz/TraceStub.cpp
  "$root"/foundation/format/Format.cpp
  "$root"/foundation/core/AppException.cpp
  "$root"/foundation/lang/LangText.cpp
  "$root"/foundation/lang/LangTexts.cpp
  "$root"/foundation/tools/AppTools.cpp
)
# shellcheck disable=SC2046
clang++ -std=c++20 -O1 -g -fno-omit-frame-pointer -fPIC \
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$root" $(pkg-config --cflags Qt6Core Qt6Gui Qt6Widgets) \
  "${sources[@]}" \
  $(pkg-config --libs Qt6Core Qt6Gui Qt6Widgets) \
  -o "$out/exif_fuzz"

cp -n "$root"/foundation/exif/fuzz/corpus/* "$out/corpus/" 2>/dev/null || true
cd "$out"
exec ./exif_fuzz -max_len=16384 "$@" corpus
