#!/usr/bin/env bash
# Runs a sanitizer probe with the options and suppressions every test runs with. The probe first
# does work in libraries whose reports the options settle, then a fault of its own: the run must
# fail, its report must name the probe's own function, and it must name none of the libraries.
# probe_test.sh SANITIZER PROBE OWN_FUNCTION LIBRARY...
set -uo pipefail
sanitizer=$1 probe=$2 own=$3
shift 3
ALBUMIST_SANITIZE=$sanitizer source "$(dirname "$0")/options.sh"
output=$("$probe" 2>&1)
status=$?
if [ "$status" -eq 0 ]; then
  echo "the probe's own fault went unreported"; echo "$output"; exit 1
fi
if ! grep -q "$own" <<<"$output"; then
  echo "the report does not name the probe's own function $own"; echo "$output"; exit 1
fi
for library in "$@"; do
  if grep -q "$library" <<<"$output"; then
    echo "$library was reported although the options settle it"; echo "$output"; exit 1
  fi
done
echo "own fault reported as $own; nothing reported from $*"
