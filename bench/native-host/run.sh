#!/usr/bin/env bash
# One token call through the running native-messaging host against the same call through the
# plug-in in the browser stand-in, and the host's start with a warm wineserver.
#   run.sh RUNNER... TREE      (TREE: the build tree whose bin/ holds NativeHostBench.exe)
# NATIVE_HOST_BENCH_CALLS (default 2000) and NATIVE_HOST_BENCH_STARTS (default 15) change the counts.
set -euo pipefail
args=("$@")
tree=${args[-1]}
unset 'args[-1]'
# The token module is found in the current folder, by the plug-in and by the host alike.
cd "$tree/bin/token-module/full"
"${args[@]}" "$tree/bin/NativeHostBench.exe" "$tree/bin/npKeyBridge.dll" "$tree/bin/keybridge-host.exe" \
  "${NATIVE_HOST_BENCH_CALLS:-2000}" "${NATIVE_HOST_BENCH_STARTS:-15}" | tr -d '\r'
