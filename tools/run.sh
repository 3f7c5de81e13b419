#!/usr/bin/env bash
# The README's main command: installs what is missing, builds the shipped binaries, and shows the
# plug-in at work: the browser stand-in loads it beside the substitute token module (one token)
# and calls the four script methods.
source "$(dirname "$0")/common.sh"
kit_build_ship
echo "shipped binaries in $KIT_SHIP/bin (the last four travel in setup.exe's package):"
for f in setup.exe npKeyBridge.dll CabArc.Exe lzma.exe qorvan2.ocx Dovek14.dll; do
  printf '  %-22s %s\n' "$f" "$(i686-w64-mingw32-objdump -f "$KIT_SHIP/bin/$f" | sed -n "s/.*file format //p")"
done

# Where this machine cannot run 32-bit x86 code, the same sources built for x86_64 run instead.
kit_build_bench
echo
echo "npKeyBridge in the browser stand-in ($KIT_BENCH_ARCH build):"
cd "$KIT_BENCH/bin/token-module/full"
"${KIT_RUN[@]}" "$KIT_BENCH/bin/nphost.exe" "$KIT_BENCH/bin/npKeyBridge.dll" "$@"
