#!/usr/bin/env bash
# Walks the first road a customer takes and keeps a screenshot of every step:
# the login, the home screen, 10 x 15 prints of three demo pictures, 13 x 18
# prints of the same three, the cart, the recap and "Your order has been
# sent". The road is driven by its road test (WalkthroughRoadTest, a checkout
# test program of its own whose window wears the application's look), which
# starts the demo shop on loopback and the real main window on settings of
# its own, clicks and types on the screens' named components as a customer would, and saves the window at every step. It runs
# on an X server of its own (Xvfb), in a private home folder.
#
# Usage: tools/walkthrough.sh [OUTDIR] [--docs]
#   OUTDIR   where the screenshots go (default: build/walkthrough)
#   --docs   also writes the README's pictures (640 px wide) to docs/walkthrough/
# Environment: WALKTHROUGH_DISPLAY (default :86), BUILD_DIR (default build).
set -euo pipefail
cd "$(dirname "$0")/.."

out_dir=build/walkthrough
docs=0
for arg in "$@"; do
  case "$arg" in
    --docs) docs=1 ;;
    -*) echo "usage: $0 [OUTDIR] [--docs]" >&2; exit 2 ;;
    *) out_dir=$arg ;;
  esac
done
out_dir=$(realpath -m "$out_dir")
display=${WALKTHROUGH_DISPLAY:-:86}

BUILD_DIR=${BUILD_DIR:-build}
if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DQUINDRA_BENCH=OFF >/dev/null
fi
cmake --build "$BUILD_DIR" -j3 --target checkout_walkthrough_tests >/dev/null

for tool in Xvfb xdpyinfo; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: run tools/install-deps.sh" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/quindra-walkthrough.XXXXXX")
xvfb_pid=
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 100); do
  xdpyinfo -display "$display" >/dev/null 2>&1 && break
  kill -0 "$xvfb_pid" 2>/dev/null || { echo "Xvfb could not start on $display:" >&2; cat "$work/xvfb.log" >&2; exit 1; }
  sleep 0.1
done

rm -rf "$out_dir"
mkdir -p "$out_dir" "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
env HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" DISPLAY="$display" QT_QPA_PLATFORM=xcb \
  QUINDRA_WALKTHROUGH_DIR="$out_dir" \
  "$BUILD_DIR/checkout/walkthrough/checkout_walkthrough_tests" --gtest_filter='WalkthroughRoadTest.*' >"$work/road.log" 2>&1 || {
  echo "the road stopped; its log:" >&2
  tail -n 60 "$work/road.log" >&2
  exit 1
}
echo "$(ls "$out_dir" | wc -l) screenshots in $out_dir"

if [ "$docs" = 1 ]; then
  command -v convert >/dev/null || { echo "convert (imagemagick) is missing" >&2; exit 1; }
  mkdir -p docs/walkthrough
  for step in home choose-photos cart-two-sizes order-sent; do
    shot=$(ls "$out_dir"/*-"$step".png | head -n 1)
    convert "$shot" -resize 640x -strip -define png:compression-level=9 "docs/walkthrough/$step.png"
  done
  echo "README pictures in docs/walkthrough/"
fi
