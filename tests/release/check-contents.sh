#!/usr/bin/env bash
# The signed release holds exactly the given files and SHA256SUMS, `sha256sum -c` accepts it, and
# the files that are not binaries are what their sources give: the extension's archives as its
# pack.sh writes them, the page script as it is.
#   check-contents.sh SOURCE WORK NAME...
set -uo pipefail
source "$(dirname "$0")/release-env.sh"
shift 2
check_begin

release=$work/signed
found=$(cd "$release" && LC_ALL=C ls)
expected=$(printf '%s\n' "$@" SHA256SUMS | LC_ALL=C sort)
[ "$found" = "$expected" ] || fail "the release holds $(tr '\n' ' ' <<<"$found"), expected $(tr '\n' ' ' <<<"$expected")"
listed=$(cut -d' ' -f3 "$release/SHA256SUMS")
[ "$listed" = "$(grep -vx SHA256SUMS <<<"$expected")" ] || fail "SHA256SUMS lists $(tr '\n' ' ' <<<"$listed")"
(cd "$release" && sha256sum -c SHA256SUMS) || fail "sha256sum -c fails"

if [ -f "$release/keybridge-extension.zip" ]; then
  bash "$kit_src/extension/pack.sh" "$scratch/extension" >/dev/null
  for archive in keybridge-extension.zip keybridge-extension.xpi; do
    cmp "$release/$archive" "$scratch/extension/$archive" || fail "$archive is not what extension/pack.sh writes"
  done
fi
if [ -f "$release/keybridge.js" ]; then
  cmp "$release/keybridge.js" "$kit_src/page-api/keybridge.js" || fail "keybridge.js is not page-api/keybridge.js"
fi
exit $status
