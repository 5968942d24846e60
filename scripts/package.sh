#!/usr/bin/env bash
# Builds the Debian packages "albumist" and "albumist-demo-shop" into BUILD_DIR/packages and
# prints their paths. Usage: scripts/package.sh [BUILD_DIR]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build="$(realpath -m "${1:-build}")"

[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -G Ninja >/dev/null
# Only what the packages hold (the tests need not be built for them).
cmake --build "$build" -j"$(nproc)" --target albumist albumist-tool shopd albumist_resources albumist_movies shopd_web albumist_icons
mkdir -p "$build/packages"
(cd "$build" && cpack -G DEB -B "$build/packages" >"$build/packages/cpack.log" 2>&1) || {
  cat "$build/packages/cpack.log" >&2
  exit 1
}
ls "$build"/packages/*.deb
