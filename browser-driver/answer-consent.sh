#!/usr/bin/env bash
# Plays the user at the host's consent box, in the prefix of a work folder that prepare-host.sh
# readied: runs CLICKER (consent-clicker.exe) under Wine with the launcher's settings.
#   answer-consent.sh WORK CLICKER ACTION [SECONDS]
# ACTION is ok or cancel; the clicker prints the box's caption, text and style, then presses.
set -u
work=$1 clicker=$2
shift 2
# shellcheck source=/dev/null
source "$work/launcher.env"
export TMPDIR=$KB_TMPDIR
exec "$KB_WINE_RUN" "$KB_ARCH" "$KB_PREFIX" "$clicker" keybridge-host.exe "$@" </dev/null
