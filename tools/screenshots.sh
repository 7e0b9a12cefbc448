#!/usr/bin/env bash
# Renders the main window offscreen into OUTDIR, one PNG per screen and popup
# that exists: the home design at 1280x800 ("home-*.png") and the mobile
# design at 414x896 ("mobile-*.png"); the breadcrumb of each product's road
# at 1280x800 and in a 414x896 home-design window ("narrow-breadcrumb-*.png";
# the mobile design has no bar; "narrow-design-album": the photo-book
# design step with its blocks shrunk to that window); connected to the demo shop ("*-shop-message",
# "*-privacy-policy" when asked, "*-connected", "narrow-connected": the top
# bar with the shop's logo; "*-home-tiles", "*-home-tile-loading",
# "*-home-tile-error": the home step's product tiles; "*-product-info": the
# product information popup; "receipt-*.png": a sample order's paper receipt,
# its recap summary and one sub-order barcode).
# The application runs on settings of its
# own in a temporary home folder, against the demo shop with its fixture.
# Usage: tools/screenshots.sh OUTDIR
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -ne 1 ]; then
  echo "usage: $0 OUTDIR" >&2
  exit 2
fi
out_dir=$(realpath -m "$1")
mkdir -p "$out_dir"

BUILD_DIR=${BUILD_DIR:-build}
if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DQUINDRA_BENCH=OFF >/dev/null
fi
cmake --build "$BUILD_DIR" --target quindra_screenshots >/dev/null

work=$(mktemp -d "${TMPDIR:-/tmp}/quindra-screenshots.XXXXXX")
shop_pid=
cleanup() {
  [ -n "$shop_pid" ] && kill "$shop_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

python3 tools/demoshop/demoshop.py --port-file "$work/port" \
  --social-https-port-file "$work/social-port" --social-ca-path-file "$work/social-ca" --data-dir "$work/shop" --parent-pid $$ >/dev/null 2>&1 &
shop_pid=$!
for _ in $(seq 300); do
  [ -s "$work/port" ] && break
  sleep 0.1
done
[ -s "$work/port" ] || { echo "The demo shop did not start." >&2; exit 1; }

HOME="$work/home" XDG_DATA_HOME="$work/home/data" XDG_CACHE_HOME="$work/home/cache" \
XDG_CONFIG_HOME="$work/home/config" QT_QPA_PLATFORM=offscreen \
QUINDRA_SERVER_URL="http://127.0.0.1:$(cat "$work/port")/" \
QUINDRA_SOCIAL_URL="https://127.0.0.1:$(cat "$work/social-port")/" \
QUINDRA_SOCIAL_CA_FILE="$(cat "$work/social-ca")" \
  "$BUILD_DIR/app/quindra_screenshots" "$out_dir"

# The widgets that no screen shows yet (galleries, tiles, grids, snap
# guides), drawn by their look tests at the same two sizes; the galleries
# are filled from a demo shop of their own.
cmake --build "$BUILD_DIR" --target widgets_tests >/dev/null
QT_QPA_PLATFORM=offscreen QUINDRA_GRAB_DIR="$out_dir" \
  "$BUILD_DIR/widgets/widgets_tests" --gtest_filter='*.Look:ListLook.*:MagnetTarget.CentreOnThePageMiddleDrawsOneGuideThroughIt' >/dev/null
