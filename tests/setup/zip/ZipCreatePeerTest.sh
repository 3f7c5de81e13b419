#!/usr/bin/env bash
# Archives made by the creator (on disk, in memory through GetMemory and WriteMemoryTo, and into a
# pipe that cannot be rewound), with and without a password, tested by Info-ZIP unzip, 7-Zip and
# Python's zipfile (see ZipCreatePeerTest.py for what it compares).
#   ZipCreatePeerTest.sh MAKER RUNNER...
set -u
maker=$1
shift
run=("$@")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
win() { echo "Z:${1//\//\\}"; }

mkdir src
python3 "$here/ZipCreatePeerTest.py" make src
touch -d "2021-05-06 10:20:30" src/text.txt
chmod a-w src/ro.txt

# check ARCHIVE PASSWORD DESCRIPTORS: the three peers on one archive.
check() {
  local archive=$1 pw=$2 descriptors=$3
  unzip -t ${pw:+-P "$pw"} "$archive" >peer.log 2>&1 || fail "unzip -t $archive: $(cat peer.log)"
  7z t ${pw:+-p"$pw"} "$archive" >peer.log 2>&1 || fail "7z t $archive: $(cat peer.log)"
  python3 "$here/ZipCreatePeerTest.py" check "$archive" src "$pw" "$descriptors" || fail "zipfile $archive"
  rm -rf out && mkdir out
  unzip -q ${pw:+-P "$pw"} -d out "$archive" && cmp -s src/text.txt out/text.txt &&
    cmp -s src/random.bin out/random.bin || fail "unzip extraction of $archive"
}

for mode in disk memory stream; do
  for pw in "" "s3cret-pw"; do
    archive=$mode${pw:+-pw}.zip
    "${run[@]}" "$maker" $mode "$(win "$work/$archive")" "$(win "$work/src")" ${pw:+"$pw"} ||
      { fail "creating $archive"; continue; }
    check "$archive" "$pw" 0
  done
done

# A pipe cannot be rewound: every item then ends in a data descriptor.
mkfifo pipe
cat pipe >pipe.zip &
reader=$!
"${run[@]}" "$maker" disk "$(win "$work/pipe")" "$(win "$work/src")" || fail "creating into a pipe"
wait $reader
check pipe.zip "" 1

echo "creator peer checks done: $failures failed"
[ $failures -eq 0 ]
