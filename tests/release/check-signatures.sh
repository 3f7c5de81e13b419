#!/usr/bin/env bash
# Every signed binary of the release, those inside setup.exe's package included, carries a SHA-256
# Authenticode signature that osslsigncode verifies against the throwaway CA; none verifies against
# a CA that did not issue the certificate, and a copy with one byte changed does not verify.
#   check-signatures.sh SOURCE WORK [RELEASE ENTRIES]    (default: the fixture's signed release)
set -uo pipefail
source "$(dirname "$0")/release-env.sh"
release=${3:-$work/signed}
entries=${4:-$work/entries}
check_begin

verify() { # FILE CAFILE
  osslsigncode verify -CAfile "$2" -in "$1" >"$scratch/log" 2>&1
}

# The byte in the middle of the image, inverted: code or resources, inside what the signature covers.
change_one_byte() { # FILE COPY
  python3 - "$1" "$2" <<'PY'
import sys
data = bytearray(open(sys.argv[1], "rb").read())
data[len(data) // 2] ^= 0xFF
open(sys.argv[2], "wb").write(data)
PY
}

binaries=$(release_binaries "$release" "$entries") || exit 1
for file in $binaries; do
  name=${file#"$(dirname "$release")"/}
  if verify "$file" "$pki/ca.pem"; then
    grep -q 'Message digest algorithm *: SHA256' "$scratch/log" || fail "$name: not a SHA-256 signature"
    grep -q 'Subject: .*CN *= *Release Test Signer' "$scratch/log" || fail "$name: not signed by the test signer"
    echo "$name: verified"
  else
    fail "$name does not verify against the test CA:"
    grep -iE 'error|fail|signature' "$scratch/log" | head -8 | sed 's/^/    /'
  fi
  verify "$file" "$pki/stranger-ca.pem" && fail "$name verifies against a CA that did not issue its certificate"
  change_one_byte "$file" "$scratch/changed"
  cmp -s "$file" "$scratch/changed" && fail "$name: the byte was not changed"
  verify "$scratch/changed" "$pki/ca.pem" && fail "$name verifies with a changed byte"
done
exit $status
