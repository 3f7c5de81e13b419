#!/usr/bin/env bash
# Creates a zip archive at level 8 from a mixed corpus (text and random bytes in several files,
# about 20 MB by default) with ZipCreateBench.exe under Wine and with Info-ZIP zip -8, and prints
# the best of several runs of each, their time ratio and their size ratio.
#   bench/zip/create/run.sh "RUNNER COMMAND" TREE [MEGABYTES [RUNS]]
# RUNNER COMMAND runs a Windows program, e.g. "tools/wine-run.sh i686 build/wine-i686/prefix".
set -euo pipefail
source "$(dirname "$0")/../common.sh" ZipCreateBench.exe "$@"
mkdir corpus
# Two thirds text of a small vocabulary with some noise, one third random bytes, in six files.
python3 - "$megabytes" <<'PY'
import random, sys
total = int(sys.argv[1]) << 20
r = random.Random(1)
words = [bytes(r.choice(b"abcdefghijklmnopqrstuvwxyz") for _ in range(r.randint(2, 9))) for _ in range(3000)]
def text(size):
    out = bytearray()
    while len(out) < size:
        out += b" ".join(r.choice(words) for _ in range(12)) + b"\r\n"
        if r.random() < 0.02:
            out += r.randbytes(64)
    return bytes(out[:size])
for i in range(4):
    open(f"corpus/text{i}.txt", "wb").write(text(total // 6))
for i in range(2):
    open(f"corpus/random{i}.bin", "wb").write(r.randbytes(total // 6))
PY
files=(corpus/*)
win_files=()
for f in "${files[@]}"; do win_files+=("Z:${work//\//\\}\\${f//\//\\}"); done

"${runner[@]}" --start 2>/dev/null || true
seconds() { python3 -c "import time; print(time.monotonic())"; }
best_zip=1e9 best_ours=1e9 best_inside=1e9
for _ in $(seq "$runs"); do
  rm -f peer.zip ours.zip
  t0=$(seconds); (cd corpus && zip -q -8 ../peer.zip *); t1=$(seconds)
  best_zip=$(python3 -c "print(min($best_zip, $t1 - $t0))")
  t0=$(seconds); inside=$("${runner[@]}" "$bench" "Z:${work//\//\\}\\ours.zip" "${win_files[@]}"); t1=$(seconds)
  best_ours=$(python3 -c "print(min($best_ours, $t1 - $t0))")
  best_inside=$(python3 -c "print(min($best_inside, $inside))")
done
unzip -tq ours.zip >/dev/null || { echo "the created archive does not test clean"; exit 1; }
python3 - <<PY
corpus = sum(__import__("os").path.getsize(f) for f in "${files[*]}".split())
zip_s, ours_s, inside_s = $best_zip, $best_ours, $best_inside
peer, ours = $(stat -c %s peer.zip), $(stat -c %s ours.zip)
print(f"corpus: {corpus / 1e6:.1f} MB in ${#files[@]} files (text and random bytes); best of $runs runs each")
print(f"  zip -8             {zip_s:.3f} s  {peer} bytes")
print(f"  ZipCreateBench.exe {ours_s:.3f} s under Wine ({inside_s:.3f} s inside the process)  {ours} bytes")
print(f"  time ratio ours / zip -8 = {ours_s / zip_s:.2f} ({inside_s / zip_s:.2f} without the Wine start)")
print(f"  size ratio ours / zip -8 = {ours / peer:.4f}")
PY
