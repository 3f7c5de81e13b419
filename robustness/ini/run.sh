#!/usr/bin/env bash
# Damaged INI and text files through the INI document (IniRobustness.exe): flipped and replaced
# bytes, truncations, random bytes, random encodings and marks, huge lines, many sections and
# keys. Any outcome but a crash, a hang or a saved file that reads back differently is fine.
#   run.sh COUNT RUNNER... TREE      (TREE: the build tree whose bin/ holds IniRobustness.exe)
set -u
source "$(dirname "$0")/../../tests/support/peer-check.sh"
tree=${run[-1]}
unset 'run[-1]'

mkdir inputs
python3 - "$mutations" <<'PY'
import random, sys
count = int(sys.argv[1])
text = ("Lost=line\r\n[Tools]\r\nCount=3\r\n; note\r\nFlag=\r\nName = Kit | Two\r\n\r\n"
        "[Release]\r\n" + "".join("1.0.%d.1=Marn1,Tiravo\r\n" % v for v in range(60, 73)) + "\r\n"
        "[\u7ec4\u4ef6]\r\n\u540d\u79f0=\u5ba2\u6237\u7aef\r\n\u8def\u5f84=C:\\\u6587\u4ef6\r\n[Empty]\r\n"
        "[ ]\r\n=x\r\na = b = c\r\n[[x]]\r\nk=v\r\n")
def utf16(t, mark=True): return (b"\xff\xfe" if mark else b"") + t.encode("utf-16-le", "surrogatepass")
seeds = [utf16(text), utf16(text, False), b"\xef\xbb\xbf" + text.encode(), text.encode(),
         text.encode("gbk"), text.replace("\r\n", "\n").encode(), utf16(text.replace("\r\n", "\r"))]
marks = [b"", b"\xff\xfe", b"\xfe\xff", b"\xef\xbb\xbf", b"\xff\xfe\x00\x00"]

def mutate(r, d):
    d = bytearray(d)
    for _ in range(r.randint(1, 8)):
        if not d: break
        at, kind = r.randrange(len(d)), r.random()
        if kind < 0.4: d[at] ^= 1 << r.randrange(8)
        elif kind < 0.7: d[at] = r.choice([0, 0x0d, 0x0a, 0x3d, 0x5b, 0x5d, 0x7c, 0xff, 0xfe, r.randrange(256)])
        elif kind < 0.85: del d[at:at + r.randint(1, 64)]
        else: d[at:at] = d[at:at + r.randint(1, 256)] * r.randint(1, 4)
    return bytes(d)

def reencode(r):
    t = text + "".join(chr(r.choice([r.randrange(32, 0x800), r.randrange(0x4e00, 0xa000), 0x1f600])) for _ in range(50))
    enc = r.choice(["utf-16-le", "utf-16-be", "utf-32-le", "utf-8", "latin-1", "gbk", "cp1252"])
    return r.choice(marks) + t.encode(enc, "replace" if enc not in ("utf-16-le", "utf-16-be", "utf-32-le", "utf-8") else "surrogatepass")

def huge(r):
    n = r.randint(1 << 20, 3 << 20)
    line = r.choice(["[" + "a" * n + "]", "k=" + "v" * n, "=" * n, "|" * n, "[" * n, " " * n, "\u4e2d" * (n // 2)])
    body = "[Release]\r\n" + line + "\r\n1.0.70.1=x\r\n"
    return utf16(body) if r.random() < 0.5 else body.encode("utf-8", "surrogatepass")

def many(r):
    n = r.randint(1000, 6000)
    if r.random() < 0.5:
        body = "".join("[s%d]\r\nk=%d\r\n" % (i % r.randint(1, 500), i) for i in range(n))
    else:
        body = "[Release]\r\n" + "".join("%s%d|x=%d\r\n" % (r.choice(["k", "K", "Name", " a"]), i, i) for i in range(n))
    return utf16(body) if r.random() < 0.5 else body.encode()

def controls(r):
    units = [r.choice([0, 0x0d, 0x0a, 0x09, 0x0b, 0x0c, 0x20, 0x3d, 0x5b, 0x5d, 0x7c, 0xd800, 0xdc00, 0xfeff, 0xfffe,
                       r.randrange(0x10000)]) for _ in range(r.randint(1, 3000))]
    return b"\xff\xfe" + b"".join(u.to_bytes(2, "little") for u in units)

for i in range(1, count + 1):
    r = random.Random(i)
    k = r.random()
    if k < 0.50: d = mutate(r, r.choice(seeds))
    elif k < 0.65: s = r.choice(seeds); d = s[:r.randrange(len(s) + 1)]
    elif k < 0.75: d = r.choice(marks) + bytes(r.getrandbits(8) for _ in range(r.randrange(4096)))
    elif k < 0.87: d = reencode(r)
    elif k < 0.89: d = huge(r)
    elif k < 0.94: d = many(r)
    else: d = controls(r)
    open("inputs/%05d" % i, "wb").write(d)
PY

timeout $((600 + mutations)) "${run[@]}" "$tree/bin/IniRobustness.exe" inputs scratch >log 2>&1
rc=$?
sed -i "s/\r$//" log
while read -r line; do fail "${line#FAIL: }"; done < <(grep '^FAIL' log)
last=$(grep -v '^FAIL' log | grep -v ' files, ' | tail -1)
if [ $rc -eq 124 ]; then
  fail "hang at input $last"
elif ! grep -qE '^[0-9]+ files, ' log; then
  fail "exit code $rc without a summary: crash at input $last"
fi
grep -E '^[0-9]+ files, ' log
finish ini
