#!/usr/bin/env bash
# The README's main command: installs what is missing and builds the shipped binaries; then
# setup.exe installs its package in a private Wine prefix (headless on Wine's null display driver,
# or in a window when a DISPLAY is there) while ui-driver.exe presses OK, and the message, the
# installed files, reg.ini and the control's registration are shown; then the browser stand-in
# loads the plug-in beside the substitute token module (one token) in the same prefix, where the
# token software's version is recorded, and calls the four script methods; last, a page in headless
# Chromium calls them through the extension and the native-messaging host. Further arguments are
# commands for the browser stand-in.
source "$(dirname "$0")/common.sh"
kit_build_ship
echo "shipped binaries in $KIT_SHIP/bin (the last four travel in setup.exe's package):"
for f in setup.exe npKeyBridge.dll CabArc.Exe lzma.exe qorvan2.ocx Dovek14.dll; do
  printf '  %-22s %s\n' "$f" "$(i686-w64-mingw32-objdump -f "$KIT_SHIP/bin/$f" | sed -n "s/.*file format //p")"
done

# Where this machine cannot run 32-bit x86 code, the same sources built for x86_64 run instead.
kit_build_bench
source "$KIT_SRC/ui-driver/demo-prefix.sh"
graphics=null
[ -n "${DISPLAY:-}" ] && graphics=x11
demo_prefix_ready "$graphics"
demo_reset
echo
echo "setup.exe ($KIT_BENCH_ARCH build) in the private prefix $DEMO_PREFIX (display driver: $graphics),"
echo "driven by ui-driver.exe: the dialog, OK, the message it shows:"
look=()
[ "$graphics" = x11 ] && look=("sleep 2000")
demo_drive "start $DEMO_SETUP" dialog "${look[@]}" ok msgbox exit | sed 's/^/  /'

echo
echo "installed under C:\\users\\$(basename "$(dirname "$DEMO_BASE")")\\Norv (type, bytes, path):"
(cd "$DEMO_BASE" && find . -mindepth 1 -printf '  %y %9s  %P\n' | sort -k3)
echo "in C:\\windows\\Downloaded Program Files:"
(cd "$DEMO_CONTROL" && find . -mindepth 1 -printf '  %y %9s  %P\n' | sort -k3)
echo "the control's registration:"
"${DEMO_RUN[@]}" reg query "$DEMO_CONTROL_KEY\\InprocServer32" | tr -d '\r' | sed -n 's/^ \+/  /p'
echo "reg.ini ($(stat -c %s "$DEMO_BASE/reg.ini") bytes, UTF-16LE with byte-order mark $(head -c 2 "$DEMO_BASE/reg.ini" | od -An -tx1 | tr -d ' '), CR LF), decoded:"
iconv -f UTF-16 -t UTF-8 "$DEMO_BASE/reg.ini" | tr -d '\r' | sed 's/^/  | /'

echo
echo "npKeyBridge in the browser stand-in, same prefix (token software version \"$DEMO_TOKEN_VERSION\" recorded):"
cd "$KIT_BENCH/bin/token-module/full"
"${DEMO_RUN[@]}" "$KIT_BENCH/bin/nphost.exe" "$KIT_BENCH/bin/npKeyBridge.dll" "$@"

echo
echo "the same token for a page in headless Chromium, through the extension and keybridge-host.exe (same"
echo "prefix; the host registered for http://127.0.0.1 and started by the browser through browser-driver's launcher):"
browser_work=$KIT_BUILD/browser-demo-$KIT_BENCH_ARCH
"$KIT_SRC/browser-driver/prepare-host.sh" "$browser_work" "$KIT_BENCH_ARCH" "$DEMO_PREFIX" "$KIT_BENCH/bin/keybridge-host.exe" \
  "$KIT_BENCH/bin/token-module/full/OMRAEnterprise.dll" "$DEMO_TOKEN_VERSION" "" http://127.0.0.1
# consent-clicker.exe plays the user at the host's consent box for zqInitToken and presses OK.
node "$KIT_SRC/browser-driver/run-page.js" chromium "$browser_work" "--consent=$KIT_BENCH/bin/consent-clicker.exe" |
  sed 's/^/  /'
