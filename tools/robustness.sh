#!/usr/bin/env bash
# Robustness run on this machine's bench build, with many more damaged inputs than the test suite
# (default 2000 each): the package's two tools against their peers, zip archives through the
# installer's zip reader (open, list, extract), INI and text files through its INI document.
#   tools/robustness.sh [MUTATIONS]
source "$(dirname "$0")/common.sh"
kit_build_bench
"${KIT_RUN[@]}" --start
status=0
"$KIT_SRC/tests/lzma-tool/check-lzma.sh" "${1:-2000}" "${KIT_RUN[@]}" "$KIT_BENCH/bin/lzma.exe" || status=1
"$KIT_SRC/tests/cabarc-tool/check-cabarc.sh" "${1:-2000}" "${KIT_RUN[@]}" "$KIT_BENCH/bin/CabArc.Exe" || status=1
"$KIT_SRC/robustness/zip/run.sh" "${1:-2000}" "${KIT_RUN[@]}" "$KIT_BENCH" || status=1
"$KIT_SRC/robustness/ini/run.sh" "${1:-2000}" "${KIT_RUN[@]}" "$KIT_BENCH" || status=1
exit $status
