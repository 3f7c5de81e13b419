#!/usr/bin/env bash
# The install benchmark: setup.exe with the shipped package, from OK to the success message, in a
# private Wine prefix with a warm wineserver (one unmeasured install first). ui-driver.exe times
# the steps from outside by watching the files and the registry key that each step makes or
# removes, samples the installer's memory, and counts the copies of the package's bytes in its
# memory. Prints the median of RUNS runs (default 5) per step, the peak working set against that
# of the same program without a package, and the copy counts.
#   bench/install/run.sh [RUNS]
source "$(dirname "$0")/../../tools/common.sh"
kit_build_bench
source "$KIT_SRC/ui-driver/demo-prefix.sh"
demo_prefix_ready null
runs=${1:-5}
package=$KIT_BENCH/package/package.bin
here=$(dirname "$0")
win() { local p=${1//\//\\}; echo "Z:$p"; }

base="C:\\users\\$(basename "$(dirname "$DEMO_BASE")")\\Norv"
work="$base\\1.0.72.1"
control="C:\\windows\\Downloaded Program Files"
watches=("watch $work" "watch $work\\lzma.exe" "watch $work\\CabArc.exe" "watch $control\\Dovek14.dll"
  "watchkey $DEMO_CONTROL_KEY\\InprocServer32" "watch $work\\Marn1.bin" "watch $work\\Tiravo.bin"
  "watch $work\\Pirvona.bin" "watch $work\\abc.zip" "watch $base\\reg.ini")
copies=()
for signature in $(python3 "$here/signatures.py" "$package"); do
  copies+=("copies $signature")
done

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for run in $(seq 0 "$runs"); do
  demo_reset
  demo_drive "${watches[@]}" clock "start $DEMO_SETUP" dialog memory "${copies[@]}" ok "msgbox open" memory \
    "${copies[@]}" answer exit >"$out/run-$run.txt"
done
rm "$out/run-0.txt" # the warm-up
# The baseline: the same program without a package, at the message box it shows instead.
demo_drive "start $(win "$KIT_BENCH/bin/without-package/setup.exe")" "msgbox open" memory answer exit >"$out/baseline.txt"
python3 "$here/breakdown.py" "$package" "$out/baseline.txt" "$out"/run-*.txt
