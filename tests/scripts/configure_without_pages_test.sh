#!/usr/bin/env bash
# The pages' npm libraries are needed only where the pages are built: the fuzz build (no
# window, no tests) configures without them, the client's build stops and says what to do.
# Usage: configure_without_pages_test.sh SOURCE_DIR
set -uo pipefail
source_dir="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
missing="$work/no-libraries"

configure() {  # build folder, extra options...
  local build="$work/$1"
  shift
  cmake -S "$source_dir" -B "$build" -G Ninja -DALBUMIST_MOVIE_LIBRARIES="$missing" "$@" >"$build.log" 2>&1
}

status=0
# The fuzz build as scripts/fuzz.sh configures it (libFuzzer wants clang).
if ! command -v clang++ >/dev/null; then
  echo "clang is missing: the fuzz build cannot be configured here"
  exit 77
fi
if ! CC=clang CXX=clang++ configure fuzz -DALBUMIST_BUILD_FUZZ=ON -DALBUMIST_BUILD_TESTS=OFF -DALBUMIST_BUILD_GUI=OFF; then
  echo "FAIL: the fuzz build's configuration asks for the pages' libraries:" >&2
  tail -5 "$work/fuzz.log" >&2
  status=1
fi
if configure client -DALBUMIST_BUILD_TESTS=OFF -DALBUMIST_BUILD_GUI=ON; then
  echo "FAIL: the client's build configured without the pages' libraries" >&2
  status=1
elif ! grep -q "install-deps.sh" "$work/client.log"; then
  echo "FAIL: the client's build stopped without saying what to run:" >&2
  tail -5 "$work/client.log" >&2
  status=1
fi
exit $status
