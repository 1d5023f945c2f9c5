#!/usr/bin/env bash
# Runs one test of dromlet_tests under valgrind: fails on any memory error
# valgrind reports, on a failed test, and on a name that runs no test (a
# finding renamed would otherwise pass unseen).
# Usage: ValgrindFinding.sh <valgrind> <suppressions> <dromlet_tests> <test name>
set -uo pipefail
valgrind=$1 suppressions=$2 tests=$3 name=$4
log=$(mktemp)
trap 'rm -f "$log"' EXIT
"$valgrind" --error-exitcode=1 --leak-check=no --suppressions="$suppressions" \
  "$tests" --gtest_filter="$name" 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
if ! grep -q '^\[  PASSED  \] 1 test' "$log"; then
  echo "ValgrindFinding: $name did not run as one passing test" >&2
  exit 1
fi
exit "$status"
