#!/usr/bin/env bash
# Soak of the plug-in in the browser stand-in: many instances and method calls over the substitute
# token module, then the leak count and the working set at start, middle and end.
#   tools/soak.sh [INSTANCES [CALLS]]
source "$(dirname "$0")/common.sh"
kit_build_bench
cd "$KIT_BENCH/bin/token-module/full"
"${KIT_RUN[@]}" "$KIT_BENCH/bin/nphost.exe" "$KIT_BENCH/bin/npKeyBridge.dll" \
  "soak ${1:-500} ${2:-100000}"
