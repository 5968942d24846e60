# Named stages of a run, each run to its end whatever the others did, so that one failure does
# not hide another; end_stages names every failed stage and fails if there was one.
# Source it, then: run_stage NAME COMMAND [ARGS...] ...; end_stages

failed_stages=()

run_stage() {
  local name="$1"
  shift
  echo "stage $name: started"
  if "$@"; then
    echo "stage $name: passed"
  else
    echo "stage $name: FAILED" >&2
    failed_stages+=("$name")
  fi
}

end_stages() {
  [ ${#failed_stages[@]} -eq 0 ] && return 0
  echo "failed stages: ${failed_stages[*]}" >&2
  return 1
}
