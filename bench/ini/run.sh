#!/usr/bin/env bash
# Load, change one key and save of a large reg.ini (IniBench.exe), best of several runs, beside
# reading and writing the same bytes and the system's own profile writer changing one key.
#   run.sh RUNNER... TREE      (TREE: the build tree whose bin/ holds IniBench.exe)
# INI_BENCH_MEGABYTES (default 1) and INI_BENCH_RUNS (default 7) change the size and the runs.
set -euo pipefail
args=("$@")
tree=${args[-1]}
unset 'args[-1]'
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
"${args[@]}" "$tree/bin/IniBench.exe" . "${INI_BENCH_MEGABYTES:-1}" "${INI_BENCH_RUNS:-7}" | tr -d '\r'
