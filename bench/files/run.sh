#!/usr/bin/env bash
# Runs the file benchmark (FileBench.exe) of a build tree under Wine on a fresh 50 MB file and
# prints its figures.
#   bench/files/run.sh "RUNNER COMMAND" TREE [MEGABYTES [RUNS]]
# RUNNER COMMAND runs a Windows program, e.g. "tools/wine-run.sh i686 build/wine-i686/prefix".
set -euo pipefail
if [ $# -lt 2 ]; then
  echo "usage: $0 \"RUNNER COMMAND\" TREE [MEGABYTES [RUNS]]" >&2
  exit 2
fi
read -r -a runner <<<"$1"
tree=$2
megabytes=${3:-50}
runs=${4:-9}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"${runner[@]}" "$tree/bin/FileBench.exe" "Z:${work//\//\\}" "$megabytes" "$runs"
