#!/usr/bin/env bash
# The native-messaging host as a Linux browser starts it: the `path` of the host manifests that
# prepare-host.sh writes points at a link to this script in the work folder, beside the
# launcher.env that names the Wine prefix, its server folder (TMPDIR), the host program and the
# token scenario. The browser's arguments pass through to keybridge-host.exe; its stdin and stdout
# are the browser's pipes; Wine's and the host's stderr go to the work folder's host.log.
set -u
here=$(dirname "$0")
# shellcheck source=/dev/null
source "$here/launcher.env"
export TMPDIR=$KB_TMPDIR WINEDEBUG=-all KIT_TOKEN_SCENARIO=$KB_TOKEN_SCENARIO
[ -n "$KB_TOKEN_SCENARIO" ] || unset KIT_TOKEN_SCENARIO
exec "$KB_WINE_RUN" "$KB_ARCH" "$KB_PREFIX" "$KB_HOST" "$@" 2>>"$here/host.log"
