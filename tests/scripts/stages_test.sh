#!/usr/bin/env bash
# The test run's stages all run although an earlier one failed, and the end names each failure.
# Usage: stages_test.sh SCRIPTS_DIR
set -euo pipefail
source "$1/lib/stages.sh"

ran=()
stage_body() { ran+=("$1"); return "$2"; }

output="$( (
  run_stage units stage_body units 1
  run_stage walks stage_body walks 0
  run_stage install stage_body install 2
  end_stages
) 2>&1)" && { echo "FAIL: the stages ended well although two failed" >&2; exit 1; }

for name in units walks install; do
  grep -q "stage $name" <<<"$output" || { echo "FAIL: stage $name did not run: $output" >&2; exit 1; }
done
summary="$(tail -1 <<<"$output")"
[ "$summary" = "failed stages: units install" ] || { echo "FAIL: summary was: $summary" >&2; exit 1; }

# All well: the end is quiet about failures and succeeds.
( run_stage units true && end_stages ) >/dev/null || { echo "FAIL: a passing run failed" >&2; exit 1; }
echo "stages: ok"
