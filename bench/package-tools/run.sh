#!/usr/bin/env bash
# Benchmarks of the package's two tools (under Wine, on this machine's bench build) against their
# peers on the same multi-megabyte input: lzma.exe against xz -d, CabArc.Exe against cabextract.
# Prints the best of several runs of each and their ratios.
#   bench/package-tools/run.sh [MEGABYTES]      (tools/bench.sh runs it with the others)
source "$(dirname "$0")/../../tools/common.sh"
kit_build_bench
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mb=${1:-24}
python3 -c "
import random
r = random.Random(1)
words = [bytes(r.choice(b'abcdefghijklmnopqrstuvwxyz') for _ in range(r.randint(2, 9))) for _ in range(3000)]
out = bytearray()
while len(out) < $mb << 20:
    out += b' '.join(r.choice(words) for _ in range(12)) + b'\r\n'
    if r.random() < 0.05: out += bytes(r.getrandbits(8) for _ in range(64))
open('data', 'wb').write(out)"
xz --format=lzma -6 -c data >data.lzma
"${KIT_RUN[@]}" --start
runs=5
best() { # the shortest wall time, in seconds, of $runs runs of a command
  local i t0 t1 b=1e9
  for i in $(seq $runs); do
    t0=$(date +%s.%N); "$@" >/dev/null 2>&1; t1=$(date +%s.%N)
    b=$(python3 -c "print(min($b, $t1 - $t0))")
  done
  echo "$b"
}
xz_decode() { xz -d --format=lzma -c data.lzma >xz.out; }
our_decode() { "${KIT_RUN[@]}" "$KIT_BENCH/bin/lzma.exe" d data.lzma ours.out; }
cab_peer() { rm -rf peer && mkdir peer && cabextract -q -d peer data.cab; }
cab_ours() { rm -rf ours && mkdir ours && (cd ours && "${KIT_RUN[@]}" "$KIT_BENCH/bin/CabArc.Exe" -o X ../data.cab); }
mkdir files && split -b 3M data files/part && (cd files && gcab -c -z ../data.cab part*)
start=$(best "${KIT_RUN[@]}" "$KIT_BENCH/bin/lzma.exe")
xz=$(best xz_decode); ours=$(best our_decode); cabx=$(best cab_peer); cab=$(best cab_ours)
cmp -s data ours.out && cmp -s data xz.out || { echo "outputs differ"; exit 1; }
diff -r peer ours >/dev/null && diff -r files ours >/dev/null || { echo "extracted files differ"; exit 1; }
python3 -c "
start, xz, ours, cabx, cab = $start, $xz, $ours, $cabx, $cab
print(f'best of $runs runs each; a Wine process start (lzma.exe with no arguments) takes {start:.3f} s')
print(f'LZMA: {$(stat -c %s data.lzma)/1e6:.1f} MB -> {$(stat -c %s data)/1e6:.1f} MB')
print(f'  xz -d       {xz:.3f} s')
print(f'  lzma.exe    {ours:.3f} s under Wine')
print(f'  ratio lzma.exe / xz = {ours / xz:.2f} ({(ours - start) / xz:.2f} without the Wine start)')
print(f'cabinet (MSZIP): {$(stat -c %s data.cab)/1e6:.1f} MB -> {$(stat -c %s data)/1e6:.1f} MB in {len(__import__(\"os\").listdir(\"files\"))} files')
print(f'  cabextract  {cabx:.3f} s')
print(f'  CabArc.Exe  {cab:.3f} s under Wine')
print(f'  ratio CabArc.Exe / cabextract = {cab / cabx:.2f} ({(cab - start) / cabx:.2f} without the Wine start)')"
