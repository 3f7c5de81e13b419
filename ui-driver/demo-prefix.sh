# Sourced by the main job, the screenshot and the install benchmark (after tools/common.sh and
# kit_build_bench): a private Wine prefix in which the built setup.exe installs for real, driven
# by ui-driver.exe.
#   demo_prefix_ready GRAPHICS   make the prefix, its server and its machine state ready; GRAPHICS
#                                is null (headless) or x11 (windows on $DISPLAY)
#   demo_reset                   remove what an earlier install left (base folder, control files,
#                                the control's registration)
#   demo_drive COMMAND...        run ui-driver.exe with a script (see ui-driver/main.cpp)
# Sets DEMO_PREFIX, DEMO_RUN (the Wine runner for the prefix), DEMO_SETUP and DEMO_DRIVER (Windows
# paths), DEMO_BASE (the base folder's Linux path) and DEMO_CONTROL (the control folder's).
DEMO_PREFIX=$KIT_BUILD/wine-demo-$KIT_BENCH_ARCH/prefix
DEMO_RUN=("$KIT_SRC/tools/wine-run.sh" "$KIT_BENCH_ARCH" "$DEMO_PREFIX")
DEMO_SETUP="Z:${KIT_BENCH//\//\\}\\bin\\setup.exe"
DEMO_DRIVER=$KIT_BENCH/bin/ui-driver.exe
DEMO_CONTROL="$DEMO_PREFIX/drive_c/windows/Downloaded Program Files"
DEMO_BASE="$DEMO_PREFIX/drive_c/users/${USER:-$(id -un)}/Norv"
DEMO_CONTROL_KEY='HKCR\CLSID\{6B1C2E4A-9D3F-4B7E-A1C5-2F8D0E9B7A31}'
# The token software's installed version as its installer records it; the plug-in's GetVersion
# answers it without its first two characters.
DEMO_TOKEN_KEY='HKLM\SOFTWARE\OMRA\Selvo2001_OMRA_ENT'
DEMO_TOKEN_VERSION='V 3.2.1.0'

demo_quiet() { "$@" </dev/null >/dev/null 2>&1; }

# The dialog font is 宋体 (SimSun); Wine has none, so the Chinese texts are drawn with WenQuanYi
# Zen Hei. regedit reads Chinese value names only from a UTF-16LE file with a byte-order mark.
demo_font_substitutes() {
  local reg
  reg=$(mktemp --suffix=.reg)
  {
    printf '\xff\xfe'
    printf '%s\r\n' 'Windows Registry Editor Version 5.00' '' \
      '[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes]' \
      '"SimSun"="WenQuanYi Zen Hei"' '"NSimSun"="WenQuanYi Zen Hei"' \
      '"宋体"="WenQuanYi Zen Hei"' '"新宋体"="WenQuanYi Zen Hei"' | iconv -f UTF-8 -t UTF-16LE
  } >"$reg"
  demo_quiet "${DEMO_RUN[@]}" regedit /s "Z:${reg//\//\\}"
  rm -f "$reg"
}

demo_prefix_ready() {
  local graphics=$1
  demo_quiet "${DEMO_RUN[@]}" --start
  if [ "$graphics" != null ] || [ "$(cat "$DEMO_PREFIX/.demo-graphics" 2>/dev/null)" != null ]; then
    # A running desktop keeps the driver and the display it started with, so the server is
    # restarted for a change and for every run on a display.
    demo_quiet "${DEMO_RUN[@]}" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d "$graphics" /f
    demo_quiet "${DEMO_RUN[@]}" --stop
    demo_quiet "${DEMO_RUN[@]}" --start
    echo "$graphics" >"$DEMO_PREFIX/.demo-graphics"
  fi
  if [ ! -f "$DEMO_PREFIX/.demo-ready" ]; then
    demo_font_substitutes
    demo_quiet "${DEMO_RUN[@]}" reg add "$DEMO_TOKEN_KEY" /v Version /d "$DEMO_TOKEN_VERSION" /f
    touch "$DEMO_PREFIX/.demo-ready"
  fi
}

demo_reset() {
  rm -rf "$DEMO_BASE"
  rm -f "$DEMO_CONTROL"/{qorvan2.ocx,qorvan2.cab,qorvan2.inf,Dovek14.dll}
  demo_quiet "${DEMO_RUN[@]}" reg delete "$DEMO_CONTROL_KEY" /f || true
}

demo_drive() {
  "${DEMO_RUN[@]}" "$DEMO_DRIVER" "$@"
}
