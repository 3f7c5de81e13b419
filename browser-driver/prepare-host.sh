#!/usr/bin/env bash
# Readies a work folder in which a real browser reaches the Windows host under Wine:
#   prepare-host.sh WORK ARCH PREFIX HOST_EXE MODULE_DLL TOKEN_VERSION SCENARIO ORIGIN...
# - WORK/host: copies of keybridge-host.exe and the token module beside it (where its library
#   search finds it), registered in the Wine prefix PREFIX (win32 for ARCH i686, else win64) with
#   `--register --allow-origin ORIGIN...`, which writes its two manifests there and the allow-list
#   into the prefix's registry;
# - the token software's version TOKEN_VERSION recorded in the prefix's registry, as its
#   installer does; SCENARIO is KIT_TOKEN_SCENARIO for the substitute module ("" for its default);
# - WORK/keybridge-host, the launcher (host-launcher.sh) with its launcher.env, and WORK/manifests,
#   the host's two manifests with their `path` pointing at the launcher, for the Linux browsers;
# - WORK/extension: the packed extension (extension/pack.sh), and the zip unpacked in chromium/;
# - a running wineserver for the prefix, so that the browser's first host starts warm.
# Wine runs with TMPDIR pinned (its server folder follows it), here and in the launcher.
set -euo pipefail
[ $# -ge 8 ] || { echo "usage: $0 WORK ARCH PREFIX HOST_EXE MODULE_DLL TOKEN_VERSION SCENARIO ORIGIN..." >&2; exit 2; }
work=$1 arch=$2 prefix=$3 host_exe=$4 module=$5 version=$6 scenario=$7
shift 7
here=$(cd "$(dirname "$0")" && pwd)
source=$(dirname "$here")
export TMPDIR=${TMPDIR:-/tmp}
run=("$source/tools/wine-run.sh" "$arch" "$prefix")
quiet() { "$@" </dev/null >/dev/null 2>&1; }

rm -rf "$work/host" "$work/manifests" "$work/extension" "$work/profiles"
mkdir -p "$work/host" "$work/manifests"
work=$(cd "$work" && pwd)
cp "$host_exe" "$work/host/keybridge-host.exe"
cp "$module" "$work/host/"

quiet "${run[@]}" --start
quiet "${run[@]}" reg add 'HKLM\SOFTWARE\OMRA\Selvo2001_OMRA_ENT' /v Version /d "$version" /f
register=(--register)
for origin; do register+=(--allow-origin "$origin"); done
"${run[@]}" "$work/host/keybridge-host.exe" "${register[@]}" </dev/null 2>&1 | tr -d '\r' | sed 's/^/  /'

{
  printf 'KB_%s=%q\n' WINE_RUN "$source/tools/wine-run.sh" ARCH "$arch" PREFIX "$(cd "$prefix" && pwd)" \
    TMPDIR "$TMPDIR" HOST "$work/host/keybridge-host.exe" TOKEN_SCENARIO "$scenario"
} >"$work/launcher.env"
ln -sfn "$here/host-launcher.sh" "$work/keybridge-host"
: >"$work/host.log"

for browser in chromium firefox; do
  node -e '
    const fs = require("fs");
    const [from, to, launcher] = process.argv.slice(1);
    const manifest = JSON.parse(fs.readFileSync(from, "utf8"));
    manifest.path = launcher;
    fs.writeFileSync(to, JSON.stringify(manifest, null, 2) + "\n");
  ' "$work/host/keybridge.host.$browser.json" "$work/manifests/$browser.json" "$work/keybridge-host"
done

"$source/extension/pack.sh" "$work/extension" >/dev/null
mkdir -p "$work/extension/chromium"
(cd "$work/extension/chromium" && python3 -m zipfile -e ../keybridge-extension.zip .)
