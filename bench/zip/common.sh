# The start that both zip benchmarks share: their arguments, and a fresh work folder (removed on
# exit) that is the current folder from then on.
#   source common.sh EXE "$@"    sets runner, bench (TREE/bin/EXE), megabytes, runs and work
exe=$1
shift
if [ $# -lt 2 ]; then
  echo "usage: $0 \"RUNNER COMMAND\" TREE [MEGABYTES [RUNS]]" >&2
  exit 2
fi
read -r -a runner <<<"$1"
bench=$2/bin/$exe
megabytes=${3:-20}
runs=${4:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
