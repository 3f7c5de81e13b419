#!/usr/bin/env bash
# Takes a picture of setup.exe's dialog as it shows on a screen: the shipped package's version and
# its Chinese texts, in a window with its title bar, drawn by Wine on a virtual X server (Xvfb) and
# captured with ImageMagick's import.
#   tools/screenshot.sh [OUT.png]     (default docs/setup-dialog.png)
source "$(dirname "$0")/common.sh"
out=$(realpath -m "${1:-$KIT_SRC/docs/setup-dialog.png}")
width=640
height=400

if [ "${2:-}" != --on-display ]; then
  kit_build_bench
  mkdir -p "$(dirname "$out")"
  exec xvfb-run -a -s "-screen 0 ${width}x${height}x24" "$0" "$out" --on-display
fi

# On the virtual display: the installer runs inside a Wine desktop window of the screen's size, in
# which Wine draws the dialog's frame and title bar itself (a bare X server has no window manager).
KIT_BENCH_ARCH=$(kit_test_arch)
[ "$KIT_BENCH_ARCH" = i686 ] && KIT_BENCH=$KIT_SHIP || KIT_BENCH=$KIT_BUILD/bench-$KIT_BENCH_ARCH
source "$KIT_SRC/ui-driver/demo-prefix.sh"
demo_prefix_ready x11
explorer='HKCU\Software\Wine\Explorer'
demo_quiet "${DEMO_RUN[@]}" reg add "$explorer" /v Desktop /d Default /f
demo_quiet "${DEMO_RUN[@]}" reg add "$explorer\Desktops" /v Default /d "${width}x${height}" /f
demo_quiet "${DEMO_RUN[@]}" --stop
log=$(mktemp)
cleanup() {
  demo_quiet "${DEMO_RUN[@]}" reg delete "$explorer" /v Desktop /f || true
  demo_quiet "${DEMO_RUN[@]}" --stop || true
  rm -f "$log"
}
trap cleanup EXIT

# The driver holds the dialog open while the picture is taken, then cancels it.
demo_drive "start $DEMO_SETUP" dialog "sleep 4000" cancel exit >"$log" &
driver=$!
for _ in $(seq 200); do
  grep -q '^dialog.1000' "$log" && break
  sleep 0.1
done
grep -q '^dialog.1000' "$log" || { cat "$log"; echo "screenshot: the dialog did not appear" >&2; exit 1; }
sleep 1
# The dialog's frame on the screen, with a margin of the desktop around it.
read -r left top right bottom < <(sed -n 's/^dialog.rect //p' "$log")
margin=12
x=$((left > margin ? left - margin : 0))
y=$((top > margin ? top - margin : 0))
import -window root -crop "$((right + margin - x))x$((bottom + margin - y))+$x+$y" +repage "$out"
wait "$driver"
sed 's/^/  /' "$log"
echo "picture of the dialog: $out ($(identify -format '%wx%h' "$out"))"
