#!/usr/bin/env bash
# Extracts every item of an archive made by Info-ZIP zip (about 20 MB by default: random files
# stored, text files deflated, and a hundred small files) with ZipExtractBench.exe under Wine,
# which times CZipArchive against raw zlib and WriteFile in the same process (best of RUNS runs);
# then checks both extractions against unzip's.
#   bench/zip/run.sh "RUNNER COMMAND" TREE [MEGABYTES [RUNS]]
# RUNNER COMMAND runs a Windows program, e.g. "tools/wine-run.sh i686 build/wine-i686/prefix".
set -euo pipefail
source "$(dirname "$0")/common.sh" ZipExtractBench.exe "$@"
mkdir -p corpus/text corpus/data corpus/small
python3 - "$megabytes" <<'PY'
import random, sys
total = int(sys.argv[1]) << 20
r = random.Random(1)
words = [bytes(r.choice(b"abcdefghijklmnopqrstuvwxyz") for _ in range(r.randint(2, 9))) for _ in range(3000)]
def text(size):
    out = bytearray()
    while len(out) < size:
        out += b" ".join(r.choice(words) for _ in range(12)) + b"\r\n"
    return bytes(out[:size])
for i in range(6):  # deflated to about a third: half of the archive
    open(f"corpus/text/part{i}.txt", "wb").write(text(total // 6))
for i in range(4):  # stored: the other half
    open(f"corpus/data/blob{i}.bin", "wb").write(r.randbytes(total // 8))
for i in range(100):
    open(f"corpus/small/note{i}.txt", "wb").write(text(r.randint(100, 8000)))
PY
(cd corpus && zip -q -r -n .bin ../bench.zip .)
echo "archive: $(stat -c %s bench.zip) bytes, $(unzip -Z1 bench.zip | wc -l) items ($(unzip -Zv bench.zip | grep -c 'compression method: *none') stored)"
"${runner[@]}" --start 2>/dev/null || true
"${runner[@]}" "$bench" "Z:${work//\//\\}\\bench.zip" "Z:${work//\//\\}\\out" "$runs" | tr -d '\r'
unzip -q bench.zip -d peer
diff -r peer out/ours >/dev/null && diff -r peer out/zlib >/dev/null || { echo "extracted files differ from unzip's"; exit 1; }
echo "both extractions match unzip's"
