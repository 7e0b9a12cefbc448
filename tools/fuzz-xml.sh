#!/usr/bin/env bash
# Builds and runs the libFuzzer target of the XML reader and writer; the same
# as tools/fuzz.sh xml, which runs every fuzz target of the project.
#   tools/fuzz-xml.sh [libFuzzer options...]     e.g. -max_total_time=600
exec "$(dirname "$0")/fuzz.sh" xml "$@"
