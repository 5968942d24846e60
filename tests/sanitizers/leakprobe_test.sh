#!/usr/bin/env bash
# Runs the leak probe with the suppressions every test runs with: it must fail, report the leak
# from its own function, and report nothing from fontconfig.
set -uo pipefail
probe=$1
ALBUMIST_SANITIZE=address source "$(dirname "$0")/options.sh"
output=$("$probe" 2>&1)
status=$?
if [ "$status" -eq 0 ]; then
  echo "the probe's own leak went unreported"; echo "$output"; exit 1
fi
if ! grep -q "LeakOnPurpose" <<<"$output"; then
  echo "the report does not name the probe's own function"; echo "$output"; exit 1
fi
if grep -q "libfontconfig" <<<"$output"; then
  echo "fontconfig's configuration was reported although it is suppressed"; echo "$output"; exit 1
fi
echo "own leak reported, fontconfig's configuration suppressed"
