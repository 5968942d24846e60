#!/bin/sh
# Designer benchmark: photo books of 24 spreads with 60 placed photos and of 100 spreads with
# 400 opened in the design window (created -> open: the first spread shown and the page ready;
# created -> every spread drawn), their page turns (p95, timed in the page) and the client's
# memory once every spread was drawn, beside a bare web view that draws the same photos in the
# same run.
#
#   bench/editor/run.sh [BUILD_DIR] [RUNS]
#
# BUILD_DIR must be configured with -DALBUMIST_BUILD_BENCH=ON (default: build beside this checkout).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build}
runs=${2:-3}
ninja -C "$build" -j2 bench_editor_driver albumist_movies >/dev/null
QTWEBENGINE_DISABLE_SANDBOX=1 "$build/bin/bench_editor_driver" "$runs" 2>/dev/null
