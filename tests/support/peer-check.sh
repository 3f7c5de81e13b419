# The shared start of the peer-check scripts, sourced with their arguments MUTATIONS RUNNER...:
# `mutations` and the command `run`, a scratch folder as the current folder (removed at exit),
# `fail` to count a failure, `make_mutants` for damaged inputs and `finish NAME` to report the
# failures and set the exit status.
mutations=$1
shift
run=("$@")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
finish() {
  echo "$1 checks done: $failures failed"
  [ $failures -eq 0 ]
}

# make_mutants SOURCE COUNT CHANGES HEAD REPLACE: writes mutants/1 .. mutants/COUNT, each a copy of
# SOURCE with 1 to CHANGES random changes. A change lands in the first HEAD bytes 60% of the time
# (HEAD 0: anywhere) and replaces the byte REPLACE% of the time, else it flips one bit.
make_mutants() {
  mkdir -p mutants
  python3 - "$@" <<'PY'
import random, sys
src = open(sys.argv[1], "rb").read()
count, changes, head, replace = (int(a) for a in sys.argv[2:6])
for i in range(1, count + 1):
    r = random.Random(i)
    d = bytearray(src)
    for _ in range(r.randint(1, changes)):
        at = r.randrange(min(head, len(d))) if head and r.random() < 0.6 else r.randrange(len(d))
        d[at] ^= r.randrange(1, 256) if r.random() < replace / 100 else 1 << r.randrange(8)
    open(f"mutants/{i}", "wb").write(d)
PY
}
