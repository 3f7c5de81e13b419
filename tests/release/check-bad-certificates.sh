#!/usr/bin/env bash
# Signing settings that cannot sign stop the release command with a message naming the fault and a
# non-zero exit, and OUT_DIR stays as it was: a new one is not made, an earlier release in one is
# untouched, and no staging folder is left. The last case fails only while signing, after the build.
#   check-bad-certificates.sh SOURCE WORK
set -uo pipefail
source "$(dirname "$0")/release-env.sh"
check_begin

echo "not a certificate" >"$scratch/garbage.pem"
p12="KIT_SIGN_PKCS12=$pki/signer.p12"
# description | settings | what the message says | "new" where the case also runs with no OUT_DIR yet
cases=(
  "PKCS#12 file missing|KIT_SIGN_PKCS12=$pki/absent.p12 KIT_SIGN_PASSWORD=release-test|cannot read KIT_SIGN_PKCS12=$pki/absent.p12"
  "wrong password|$p12 KIT_SIGN_PASSWORD=wrong|does not open with KIT_SIGN_PASSWORD (wrong password)|new"
  "no password|$p12|does not open with KIT_SIGN_PASSWORD (wrong password)"
  "not a PKCS#12 file|KIT_SIGN_PKCS12=$pki/signer.pem KIT_SIGN_PASSWORD=release-test|is not a PKCS#12 file"
  "certificate unreadable|KIT_SIGN_CERT=$scratch/garbage.pem KIT_SIGN_KEY=$pki/signer.key|holds no certificate"
  "certificate missing|KIT_SIGN_CERT=$pki/absent.pem KIT_SIGN_KEY=$pki/signer.key|cannot read KIT_SIGN_CERT"
  "key of another certificate|KIT_SIGN_CERT=$pki/signer.pem KIT_SIGN_KEY=$pki/ca.key|belongs to no certificate"
  "encrypted key, wrong password|KIT_SIGN_CERT=$pki/signer.pem KIT_SIGN_KEY=$pki/signer-encrypted.key KIT_SIGN_PASSWORD=wrong|cannot open the key"
  "certificate expired|KIT_SIGN_CERT=$pki/expired.pem KIT_SIGN_KEY=$pki/signer.key|expired on Feb  1 00:00:00 2020 GMT"
  "certificate without key|KIT_SIGN_CERT=$pki/signer.pem|KIT_SIGN_CERT is set without KIT_SIGN_KEY"
  "both kinds of certificate|$p12 KIT_SIGN_PASSWORD=release-test KIT_SIGN_CERT=$pki/signer.pem KIT_SIGN_KEY=$pki/signer.key|are both set"
  "password without certificate|KIT_SIGN_PASSWORD=release-test|no certificate"
  "timestamp server unreachable|$p12 KIT_SIGN_PASSWORD=release-test KIT_SIGN_TIMESTAMP_URL=http://127.0.0.1:9/|could not sign|new"
)

# An earlier release in OUT_DIR, and its fingerprint: every path with its bytes' digest.
earlier=$scratch/earlier
mkdir -p "$earlier"
echo "earlier setup" >"$earlier/setup.exe"
(cd "$earlier" && sha256sum setup.exe >SHA256SUMS)
fingerprint() { (cd "$1" && find . -printf '%p %s\n' | sort && find . -type f -exec sha256sum {} + | sort); }
before=$(fingerprint "$earlier")

for entry in "${cases[@]}"; do
  IFS='|' read -r what settings message new <<<"$entry"
  outs=("$earlier")
  [ -z "$new" ] || outs+=("$scratch/new")
  for out in "${outs[@]}"; do
    # shellcheck disable=SC2086 # settings are VARIABLE=VALUE words
    log=$(run_release "$out" $settings 2>&1)
    code=$?
    [ $code -ne 0 ] || fail "$what: exit code 0"
    grep -qF -- "$message" <<<"$log" || fail "$what: the output does not say \"$message\":$(sed 's/^/\n    /' <<<"$log")"
    grep -qF -- "nothing was written to $out" <<<"$log" || fail "$what: the output does not say that nothing was written"
    [ "$out" = "$earlier" ] || [ ! -e "$out" ] || fail "$what: $out was made"
    ls -d "$work"/kit/release-staging.* >/dev/null 2>&1 && fail "$what: a staging folder was left"
  done
  [ "$(fingerprint "$earlier")" = "$before" ] || fail "$what: the earlier release in OUT_DIR changed"
  echo "$what: exit code $code, $(grep -F -- "$message" <<<"$log" | head -1)"
done
exit $status
