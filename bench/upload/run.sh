#!/bin/sh
# Upload benchmark: 50 photos of 4000 x 3000 compressed and posted to the demo shop on loopback
# with every pause shrunk to 0, each stage beside its reference (vips thumbnail, curl).
#
#   bench/upload/run.sh [BUILD_DIR] [COUNT]
#
# BUILD_DIR must be configured with -DALBUMIST_BUILD_BENCH=ON (default: build-upload beside this
# checkout). Needs vips and curl.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build-upload}
count=${2:-50}
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DALBUMIST_BUILD_BENCH=ON -DALBUMIST_BUILD_TESTS=OFF -DALBUMIST_BUILD_GUI=OFF >/dev/null
fi
ninja -C "$build" -j2 bench_upload_driver >/dev/null
work=$(mktemp -d "${TMPDIR:-/tmp}/albumist-bench-upload-XXXXXX")
trap 'rm -rf "$work"' EXIT
"$build/bin/bench_upload_driver" "$work" "$count"
