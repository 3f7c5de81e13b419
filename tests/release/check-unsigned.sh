#!/usr/bin/env bash
# Without a certificate the release command says plainly that nothing is signed, signs nothing (not
# the binaries in setup.exe's package either), and two runs give the same bytes; where the normal
# shipped tree is given, its binaries are byte for byte the release's.
#   check-unsigned.sh SOURCE WORK [SHIP_BIN]
set -uo pipefail
source "$(dirname "$0")/release-env.sh"
ship_bin=${3:-}
check_begin

for run in first second; do
  log=$(run_release "$scratch/$run" 2>&1) || { echo "$log"; fail "the $run unsigned release failed"; exit 1; }
  grep -q '^release: these files are NOT signed: no certificate was given$' <<<"$log" ||
    fail "the $run run does not say that nothing is signed:$(sed 's/^/\n    /' <<<"$log")"
done
diff -r "$scratch/first" "$scratch/second" && echo "two unsigned releases: the same bytes" ||
  fail "two unsigned releases differ"

python3 "$here/extract-entries.py" "$scratch/first/setup.exe" "$scratch/entries"
for file in $(release_binaries "$scratch/first" "$scratch/entries"); do
  # Data directory entry 4, the certificate table, is empty in an unsigned image.
  table=$(i686-w64-mingw32-objdump -p "$file" | sed -n 's/^Entry 4 \+[0-9a-f]\+ \([0-9a-f]\+\) .*/\1/p')
  [ "$table" = 00000000 ] || fail "${file#"$scratch"/}: certificate table of size 0x$table in an unsigned release"
done

if [ -n "$ship_bin" ]; then
  for file in "$scratch"/first/*.exe "$scratch"/first/*.dll; do
    cmp "$file" "$ship_bin/$(basename "$file")" && echo "$(basename "$file"): the same bytes as the shipped tree's" ||
      fail "$(basename "$file") differs from the shipped tree's"
  done
fi
exit $status
