#!/usr/bin/env bash
# Damaged zip archives through the reader (ZipRobustness.exe): the archives of the reader's tests
# made by Info-ZIP zip, 7-Zip and Python's zipfile, with flipped and replaced bytes (mostly in the
# headers), truncations, and damaged sizes, offsets, counts and name and extra lengths. Any outcome
# but a crash, a hang, a buffer sized by a header or a file outside the extraction folder is fine.
#   run.sh COUNT RUNNER... TREE      (TREE: the build tree whose bin/ holds ZipRobustness.exe)
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../tests/support/peer-check.sh"
tree=${run[-1]}
unset 'run[-1]'

python3 "$here/../../tests/setup/zip/make-zip-fixtures.py" fixtures >/dev/null || { fail "fixtures"; finish zip; exit 1; }
mkdir inputs
python3 - "$mutations" fixtures/interop <<'PY'
import glob, random, struct, sys
count, folder = int(sys.argv[1]), sys.argv[2]
seeds = [open(p, "rb").read() for p in sorted(glob.glob(folder + "/*.zip"))]

# (signature, [(offset in the record, width)]) of the fields holding sizes, offsets, counts and lengths
RECORDS = [(b"PK\x03\x04", [(18, 4), (22, 4), (26, 2), (28, 2)]),
           (b"PK\x01\x02", [(20, 4), (24, 4), (28, 2), (30, 2), (32, 2), (42, 4)]),
           (b"PK\x05\x06", [(8, 2), (10, 2), (12, 4), (16, 4), (20, 2)])]

def headers(d):
    fields = []
    for sig, spots in RECORDS:
        at = d.find(sig)
        while at >= 0:
            fields += [(at + o, w) for o, w in spots if at + o + w <= len(d)]
            at = d.find(sig, at + 1)
    return fields

def damage_field(r, d):
    spots = headers(d)
    if not spots:
        return
    at, width = r.choice(spots)
    old = int.from_bytes(d[at:at + width], "little")
    top = (1 << (8 * width)) - 1
    new = r.choice([0, 1, top, top >> 1, top - 1, old + r.randint(1, 64), max(old - r.randint(1, 64), 0),
                    r.randrange(top + 1), len(d), len(d) * 2]) & top
    d[at:at + width] = new.to_bytes(width, "little")

def flip(r, d):
    spots = headers(d)
    at = r.choice(spots)[0] + r.randrange(4) if spots and r.random() < 0.6 else r.randrange(len(d))
    at = min(at, len(d) - 1)
    d[at] ^= r.randrange(1, 256) if r.random() < 0.3 else 1 << r.randrange(8)

for i in range(1, count + 1):
    r = random.Random(i)
    d = bytearray(r.choice([s for s in seeds if s]))
    k = r.random()
    if k < 0.15:
        d = d[:r.randrange(len(d))]
    else:
        for _ in range(r.randint(1, 4)):
            (damage_field if k < 0.6 else flip)(r, d)
        if r.random() < 0.1:
            d = d[:r.randrange(len(d) + 1)]
    open("inputs/%d" % i, "wb").write(d)
PY

winpath() { echo "Z:$(pwd)/$1" | sed 's|/|\\|g'; }
timeout $((600 + mutations)) "${run[@]}" "$tree/bin/ZipRobustness.exe" "$(winpath inputs)" "$(winpath scratch)" >log 2>&1
rc=$?
sed -i "s/\r$//" log
while read -r line; do fail "${line#FAIL: }"; done < <(grep '^FAIL' log)
last=$(grep -E '^[0-9]+$' log | tail -1)
if [ $rc -eq 124 ]; then
  fail "hang at input $last"
elif ! grep -qE '^[0-9]+ archives, ' log; then
  fail "exit code $rc without a summary: crash at input $last"
fi
leftover=$(find scratch -mindepth 1 ! -path scratch/work 2>/dev/null | head -5)
[ -z "$leftover" ] || fail "left beside the work folder: $leftover"
grep -E '^[0-9]+ archives, ' log
finish zip
