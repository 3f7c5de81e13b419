#!/usr/bin/env bash
# The package's own tools on the package's own entries, with the command lines the installer
# uses, in one work folder: CabArc.Exe unpacks qorvan2.cab into the control's three files, and
# lzma.exe turns each LZMA archive into abc.zip, a zip archive Python's zipfile reads.
#   check-tools-on-contents.sh CONTENTS OCX INF DLL CABARC LZMA RUNNER...
set -euo pipefail
contents=$1 ocx=$2 inf=$3 dll=$4 cabarc=$5 lzma=$6
shift 6
run=("$@")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$contents"/* "$cabarc" "$lzma" "$work/"
cd "$work"
"${run[@]}" CabArc.Exe -o X qorvan2.cab
cmp "$ocx" qorvan2.ocx && cmp "$inf" qorvan2.inf && cmp "$dll" Dovek14.dll
for archive in Marn1.bin Tiravo.bin Pirvona.bin; do
  rm -f abc.zip
  "${run[@]}" lzma.exe d "$archive" abc.zip
  python3 -c "import zipfile; z = zipfile.ZipFile('abc.zip'); assert z.testzip() is None and z.namelist()"
done
echo "the package's tools unpack its entries"
