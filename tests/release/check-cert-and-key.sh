#!/usr/bin/env bash
# A release signed with a certificate chain file and its key, encrypted, instead of a PKCS#12 file:
# every binary, those inside setup.exe's package included, verifies as check-signatures.sh checks.
#   check-cert-and-key.sh SOURCE WORK
set -uo pipefail
source "$(dirname "$0")/release-env.sh"
check_begin
cat "$pki/signer.pem" "$pki/ca.pem" >"$scratch/chain.pem"
run_release "$scratch/release" KIT_SIGN_CERT="$scratch/chain.pem" KIT_SIGN_KEY="$pki/signer-encrypted.key" \
  KIT_SIGN_PASSWORD=key-test || exit 1
python3 "$here/extract-entries.py" "$scratch/release/setup.exe" "$scratch/entries" || exit 1
"$here/check-signatures.sh" "$kit_src" "$work" "$scratch/release" "$scratch/entries"
