#!/usr/bin/env bash
# The release tests' fixture: throwaway certificates, then one release signed with the PKCS#12 file
# (the only full build of the test's release tree), then the package inside its setup.exe unpacked.
#   make-signed-release.sh SOURCE WORK
set -euo pipefail
source "$(dirname "$0")/release-env.sh"
rm -rf "$work/signed" "$work/entries"
"$here/make-certificates.sh" "$pki"
SECONDS=0
run_release "$work/signed" KIT_SIGN_PKCS12="$pki/signer.p12" KIT_SIGN_PASSWORD=release-test
echo "the release command took ${SECONDS} s (build of the release tree and signing)"
python3 "$here/extract-entries.py" "$work/signed/setup.exe" "$work/entries"
ls -l "$work/entries" "$work/entries/cabinet"
