#!/usr/bin/env bash
# Builds and runs the libFuzzer targets: what the application reads from disk
# and the network, each with its seed corpus.
#   tools/fuzz.sh                          builds every target
#   tools/fuzz.sh <target> [options...]    builds, then runs one target, e.g.
#   tools/fuzz.sh order_backup -max_total_time=1200 -jobs=2 -workers=2
# Targets: xml (the XML reader and writer), settings (the settings file),
# order_backup (the order backup through its load path), service_answer
# (the service's answers as the proxy reads each operation's result),
# autoprint (the camera's print-order file), style_info (the style information
# file), transfer_answer (the transfer server's list and size answers),
# catalog_cache (the catalogue's cache files),
# order_archive (an order archive as a customer's load unpacks it).
# Builds into build-fuzz/ (override with FUZZ_BUILD_DIR) with clang and the
# address and undefined-behaviour sanitizers; the main build is not touched.
# A target's corpus grows in build-fuzz/corpus-<target>/; findings (crash-*,
# timeout-*, leak-*) are written to build-fuzz/run-<target>/.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
out="${FUZZ_BUILD_DIR:-$root/build-fuzz}"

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

targets=(xml settings order_backup service_answer autoprint style_info transfer_answer catalog_cache order_archive)
target="${1:-}"
if [ -n "$target" ]; then
  shift
  case " ${targets[*]} " in
    *" $target "*) ;;
    *) echo "Unknown target '$target' (one of: ${targets[*]})" >&2; exit 2 ;;
  esac
fi

if [ ! -f "$out/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$out" -G Ninja -DQUINDRA_FUZZ=ON -DQUINDRA_BENCH=OFF \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" >/dev/null
fi
if [ -n "$target" ]; then
  cmake --build "$out" --target "${target}_fuzz" -- -j"${FUZZ_BUILD_JOBS:-4}" -l 14
else
  cmake --build "$out" --target "${targets[@]/%/_fuzz}" -- -j"${FUZZ_BUILD_JOBS:-4}" -l 14
  exit 0
fi

corpus="$out/corpus-$target"
mkdir -p "$corpus" "$out/run-$target"
case "$target" in
  xml) seeds="$root/foundation/xml/fuzz/corpus"; max_len=4096 ;;
  settings) seeds="$root/foundation/settings/fuzz/corpus"; max_len=8192 ;;
  order_backup) seeds="$root/order/backup/fuzz/corpus"; max_len=65536 ;;
  service_answer) seeds="$root/service/soap/fuzz/corpus"; max_len=16384 ;;
  autoprint) seeds="$root/sources/dpof/fuzz/corpus"; max_len=8192 ;;
  style_info) seeds="$root/widgets/styled/fuzz/corpus"; max_len=8192 ;;
  transfer_answer) seeds="$root/service/net/fuzz/corpus"; max_len=4096 ;;
  catalog_cache) seeds="$root/service/catalog/fuzz/corpus"; max_len=32768 ;;
  order_archive) seeds="$root/checkout/archive/fuzz/corpus"; max_len=65536 ;;
esac
cp -n "$seeds"/* "$corpus/" 2>/dev/null || true
cd "$out/run-$target"
exec "$out/tools/fuzz/${target}_fuzz" -max_len="$max_len" -rss_limit_mb=4096 "$@" "$corpus"
