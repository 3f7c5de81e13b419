#!/usr/bin/env bash
# Robustness run of the package's two tools: the peer checks of the test suite with many more
# damaged inputs (default 2000 mutations each) on this machine's bench build.
#   tools/robustness.sh [MUTATIONS]
source "$(dirname "$0")/common.sh"
kit_build_bench
"${KIT_RUN[@]}" --start
status=0
"$KIT_SRC/tests/lzma-tool/check-lzma.sh" "${1:-2000}" "${KIT_RUN[@]}" "$KIT_BENCH/bin/lzma.exe" || status=1
"$KIT_SRC/tests/cabarc-tool/check-cabarc.sh" "${1:-2000}" "${KIT_RUN[@]}" "$KIT_BENCH/bin/CabArc.Exe" || status=1
exit $status
