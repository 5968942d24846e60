#!/usr/bin/env bash
# Fuzzes every reader of outside input: builds the fuzz targets with clang (libFuzzer,
# AddressSanitizer, UndefinedBehaviorSanitizer) in build-fuzz/, then runs each target for
# SECONDS (default 300), one after another, on a copy of its seed corpus (tests/fuzz/corpus/).
# A finding does not end a target's run: libFuzzer keeps fuzzing in a child process and keeps
# each crash, leak, timeout or out-of-memory input. One line per target at the end: executions,
# new corpus entries, findings and where they are.
#
# Usage: scripts/fuzz.sh [SECONDS] [TARGET...]     (targets: the names of tests/fuzz/fuzz_*.cpp)
# The run's new corpus entries stay in the run's folder: tests/fuzz/corpus/ changes only by hand.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-300}"
shift || true
build=build-fuzz

if ! command -v clang >/dev/null || ! command -v clang++ >/dev/null; then
  echo "fuzz: clang is missing; run scripts/install-deps.sh" >&2
  exit 1
fi
if ! clang -print-file-name="libclang_rt.fuzzer-$(uname -m).a" | grep -q /; then
  echo "fuzz: libFuzzer (libclang_rt.fuzzer) is missing; run scripts/install-deps.sh" >&2
  exit 1
fi

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for source in tests/fuzz/fuzz_*.cpp; do
    name="$(basename "$source" .cpp)"
    targets+=("${name#fuzz_}")
  done
fi

launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DALBUMIST_BUILD_FUZZ=ON \
  -DALBUMIST_BUILD_TESTS=OFF -DALBUMIST_BUILD_GUI=OFF "${launcher[@]}" >/dev/null
cmake --build "$build" -j"$(nproc)" --target $(printf 'fuzz_%s ' "${targets[@]}")

run="$build/fuzz-runs/$(date +%Y%m%d-%H%M%S)"
mkdir -p "$run"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
summary=()
for target in "${targets[@]}"; do
  dir="$run/$target"
  mkdir -p "$dir/corpus" "$dir/findings"
  cp -r "tests/fuzz/corpus/$target/." "$dir/corpus/"
  seeds=$(find "$dir/corpus" -type f | wc -l)
  # A target's dictionary (tests/fuzz/dict/<target>.dict) names tokens its reader treats specially.
  dictionary=()
  [ -f "tests/fuzz/dict/$target.dict" ] && dictionary=(-dict="tests/fuzz/dict/$target.dict")
  echo "fuzz: $target for ${seconds}s ($seeds seeds), log in $dir/log"
  "$build/bin/fuzz_$target" "${dictionary[@]+"${dictionary[@]}"}" -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
    -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
    -artifact_prefix="$dir/findings/" "$dir/corpus" >"$dir/log" 2>&1 || true
  # The fork mode's progress lines start with "#<executions>:".
  executions=$(grep -oE '^#[0-9]+' "$dir/log" | tail -1 | tr -d '#')
  entries=$(( $(find "$dir/corpus" -type f | wc -l) - seeds ))
  count() { find "$dir/findings" -type f -name "$1-*" | wc -l; }
  crashes=$(count crash) leaks=$(count leak) timeouts=$(count timeout) ooms=$(count oom)
  summary+=("$(printf '%-18s %12s executions %6s new corpus entries   findings: %s crash %s leak %s timeout %s oom' \
    "$target" "${executions:-?}" "$entries" "$crashes" "$leaks" "$timeouts" "$ooms")")
done

echo
echo "fuzz: ${seconds}s per target, results in $run"
printf '%s\n' "${summary[@]}"
