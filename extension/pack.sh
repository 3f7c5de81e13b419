#!/usr/bin/env bash
# Packs the extension for the browsers' stores and for installation by policy or by hand:
#   extension/pack.sh OUT_DIR  ->  OUT_DIR/keybridge-extension.zip (Chromium-family)
#                                  OUT_DIR/keybridge-extension.xpi (Firefox)
# Both hold the same files from this folder (every file but this script), in name order, each
# dated 2026-01-01 00:00 with mode 0644, so that every run gives the same bytes.
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 OUT_DIR" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$1"
out=$(cd "$1" && pwd)

python3 - "$here" "$out" <<'PY'
import os, sys, zipfile

source, out = sys.argv[1], sys.argv[2]
names = sorted(n for n in os.listdir(source)
               if n != "pack.sh" and os.path.isfile(os.path.join(source, n)))
for archive in ("keybridge-extension.zip", "keybridge-extension.xpi"):
    target = os.path.join(out, archive)
    partial = target + ".partial"
    with zipfile.ZipFile(partial, "w") as z:
        for name in names:
            info = zipfile.ZipInfo(name, date_time=(2026, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            info.create_system = 3  # Unix, so that the mode below is read
            info.external_attr = 0o100644 << 16
            with open(os.path.join(source, name), "rb") as f:
                z.writestr(info, f.read(), compresslevel=9)
    os.replace(partial, target)
    print(f"{target}: {len(names)} files")
PY
