#!/usr/bin/env bash
# Runs the read-only replacement test as an ordinary user: under root Wine overwrites read-only
# files, so only there does the test meet the refusal that Windows gives everyone. Root runs it
# as `nobody` in a prefix of that user's own (created once, about 20 s); anyone else runs it as is.
#   check-readonly-as-user.sh WINE_RUN ARCH USER_FOLDER TEST_EXE
set -u
wine_run=$1 arch=$2 folder=$3 exe=$4
filter=--gtest_filter='ZipReadOnly.*'
if [ "$(id -u)" -eq 0 ]; then
  mkdir -p "$folder"
  chown nobody:nogroup "$folder"
  as_user() { runuser -u nobody -- env HOME="$folder" "$wine_run" "$arch" "$folder/prefix" "$@"; }
else
  as_user() { "$wine_run" "$arch" "$folder/prefix" "$@"; }
fi
as_user --start
out=$(as_user "$exe" "$filter" 2>&1)
rc=$?
as_user --stop
echo "$out"
[ $rc -eq 0 ] || exit 1
grep -q "read-only files are refused here" <<<"$out" || { echo "FAIL: the refusal was not seen"; exit 1; }
grep -q "\[  PASSED  \] 1 test" <<<"$out" || { echo "FAIL: the test did not run"; exit 1; }
