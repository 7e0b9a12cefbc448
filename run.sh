#!/usr/bin/env bash
# Installs what is missing, builds the application and starts it.
set -euo pipefail
cd "$(dirname "$0")"

bash tools/install-deps.sh

BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja -DQUINDRA_BENCH=OFF ${CMAKE_ARGS:-} >/dev/null
cmake --build "$BUILD_DIR" -j "$(nproc)" --target quindra

# Without a shop of its own (QUINDRA_SERVER_URL), the application talks to the
# demo shop on this computer (tools/demoshop/README.md). The shop stops when
# the application ends (it watches this process, which becomes the application).
if [ -z "${QUINDRA_SERVER_URL:-}" ]; then
  port_dir=$(mktemp -d "${TMPDIR:-/tmp}/quindra-demoshop.XXXXXX")
  python3 tools/demoshop/demoshop.py --port-file "$port_dir/port" \
    --social-https-port-file "$port_dir/social-port" --social-ca-path-file "$port_dir/social-ca" \
    --data-dir "${QUINDRA_DEMOSHOP_DATA:-$BUILD_DIR/demoshop-data}" --parent-pid $$ &
  for _ in $(seq 300); do
    [ -s "$port_dir/port" ] && break
    sleep 0.1
  done
  if [ ! -s "$port_dir/port" ]; then
    echo "The demo shop did not start." >&2
    exit 1
  fi
  # The settings take the server address for this run from it.
  export QUINDRA_SERVER_URL="http://127.0.0.1:$(cat "$port_dir/port")/"
  # The demo shop also stands in for the social network's login and albums,
  # over HTTPS with its test authority (trusted for the stand-in only).
  export QUINDRA_SOCIAL_URL="https://127.0.0.1:$(cat "$port_dir/social-port")/"
  QUINDRA_SOCIAL_CA_FILE=$(cat "$port_dir/social-ca")
  export QUINDRA_SOCIAL_CA_FILE
  rm -rf "$port_dir"
  echo "Demo shop: $QUINDRA_SERVER_URL (customer claire.martin@example.org, password demo1234, shop code DM-1042)"
fi

# The embedded browser's sandbox refuses to start for root (as when this
# script has just set up a fresh machine); for any other user it stays on.
if [ "$(id -u)" -eq 0 ] && [ -z "${QTWEBENGINE_DISABLE_SANDBOX:-}" ]; then
  echo "Running as root: the embedded browser runs without its sandbox." >&2
  export QTWEBENGINE_DISABLE_SANDBOX=1
fi

exec "$BUILD_DIR/app/quindra" "$@"
