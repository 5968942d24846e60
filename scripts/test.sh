#!/usr/bin/env bash
# Builds everything and runs every test. Usage: scripts/test.sh [extra ctest arguments]
# ALBUMIST_SANITIZE=address|thread builds into build-<kind> with that sanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

# On a fresh machine: say what to install instead of failing deep inside CMake.
bash scripts/install-deps.sh --check

build_dir=build
cmake_args=(-G Ninja -DALBUMIST_BUILD_TESTS=ON)
if [ -n "${ALBUMIST_SANITIZE:-}" ]; then
  build_dir="build-${ALBUMIST_SANITIZE}"
  cmake_args+=("-DALBUMIST_SANITIZE=${ALBUMIST_SANITIZE}")
  # ThreadSanitizer covers the core, the store, the upload and the shop: Qt and its web engine
  # are not instrumented and hand work between threads with locks it cannot see.
  if [ "${ALBUMIST_SANITIZE}" = thread ]; then cmake_args+=(-DALBUMIST_BUILD_GUI=OFF); fi
  # The sanitizers' options and suppressions, for the tests and every process they start.
  source tests/sanitizers/options.sh
fi

cmake -S . -B "$build_dir" "${cmake_args[@]}" >/dev/null
cmake --build "$build_dir" -j"$(nproc)"
export QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1
# The three test stages all run; the end says which failed (a failed build above stops at once).
source scripts/lib/stages.sh
run_stage tests ctest --test-dir "$build_dir" --output-on-failure -j"$(nproc)" --timeout 300 -LE 'walk|install' "$@"
# The end-to-end walks, one at a time after everything else.
run_stage walks ctest --test-dir "$build_dir" --output-on-failure --timeout 300 -L walk "$@"
# Last, the packages installed into this machine and run as an ordinary user (root only).
run_stage install ctest --test-dir "$build_dir" --output-on-failure --timeout 600 -L install "$@"
end_stages
