#!/usr/bin/env bash
# Benchmarks, each against a baseline in the same run (figures and ratios, never a pass/fail):
#   package-tools  lzma.exe against xz -d, CabArc.Exe against cabextract
#   files          CFileInStream against a ReadFile loop, CopyFileToFolder against CopyFileW
#   zip            extraction against raw zlib + WriteFile, creation against Info-ZIP zip -8
#   ini            load, change one key and save a 1 MB reg.ini
#   install        setup.exe from OK to its success message, by step, with its memory
#   native-host    a call's round trip through the native-messaging host against the plug-in's
#                  in-process call, and the host's start with a warm wineserver
#   tools/bench.sh [AREA...]      (default: all of them, in this order)
source "$(dirname "$0")/common.sh"
kit_build_bench
"${KIT_RUN[@]}" --start
areas=("$@")
[ ${#areas[@]} -gt 0 ] || areas=(package-tools files zip ini install native-host)
bench=$KIT_SRC/bench
for area in "${areas[@]}"; do
  echo "== $area"
  case "$area" in
    package-tools) "$bench/package-tools/run.sh" ;;
    files) "$bench/files/run.sh" "${KIT_RUN[*]}" "$KIT_BENCH" ;;
    zip)
      "$bench/zip/run.sh" "${KIT_RUN[*]}" "$KIT_BENCH"
      "$bench/zip/create/run.sh" "${KIT_RUN[*]}" "$KIT_BENCH"
      ;;
    ini) "$bench/ini/run.sh" "${KIT_RUN[@]}" "$KIT_BENCH" ;;
    install) "$bench/install/run.sh" ;;
    native-host) "$bench/native-host/run.sh" "${KIT_RUN[@]}" "$KIT_BENCH" ;;
    *) echo "unknown area: $area" >&2; exit 2 ;;
  esac
done
