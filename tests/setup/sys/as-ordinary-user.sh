#!/usr/bin/env bash
# Runs cases of a test program under Wine as an ordinary user. Wine lets root replace a read-only
# file, where Windows (and Wine for any other user) refuses; the cases that must meet that refusal
# run here with SYS_REQUIRE_READONLY_REFUSAL=1, so that they fail instead of skipping. Run as root,
# the cases run as nobody in a prefix of nobody's own (made on first use, about 20 s).
#   as-ordinary-user.sh WINE_RUN ARCH STATE_DIR TEST_PROGRAM GTEST_FILTER
set -u
wine_run=$1 arch=$2 state=$3 program=$4 filter=$5

run_as=()
mkdir -p "$state"
if [ "$(id -u)" = 0 ]; then
  chown nobody: "$state"
  run_as=(runuser -u nobody --)
fi
prefix=$state/prefix
log=$(mktemp)
trap 'rm -f "$log"' EXIT

"${run_as[@]}" env SYS_REQUIRE_READONLY_REFUSAL=1 "$wine_run" "$arch" "$prefix" "$program" \
  "--gtest_filter=$filter" >"$log" 2>&1
status=$?
"${run_as[@]}" "$wine_run" "$arch" "$prefix" --stop
cat "$log"

if [ "$status" != 0 ]; then
  echo "FAILED: the cases failed (exit $status)"
  exit 1
fi
if grep -q '\[  SKIPPED \]' "$log" || ! grep -q '\[  PASSED  \]' "$log"; then
  echo "FAILED: a case was skipped or none ran"
  exit 1
fi
