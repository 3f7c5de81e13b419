#!/usr/bin/env bash
# Authenticode signing (osslsigncode, SHA-256) with the certificate the environment names; used by
# the release command and by a release tree's package rules, which sign each binary before packing.
#   sign-binary.sh --check    check the settings; print who signs, or that nothing will be signed
#   sign-binary.sh IN OUT     write OUT: IN signed, or an unchanged copy when no certificate is set
# Environment:
#   KIT_SIGN_PKCS12           a PKCS#12 file holding the certificate (and its chain) and the key,
#   KIT_SIGN_CERT, KIT_SIGN_KEY   or a certificate file (PEM, with its chain after it; DER; PKCS#7)
#                             and its key (PEM or DER);
#   KIT_SIGN_PASSWORD         the PKCS#12 file's password, or the key's when it is encrypted;
#   KIT_SIGN_TIMESTAMP_URL    an RFC 3161 time-stamping server: each signature is timestamped there.
# A failure prints what is wrong, exits non-zero and leaves OUT unwritten.
set -euo pipefail
export KIT_SIGN_PASSWORD=${KIT_SIGN_PASSWORD-}
pkcs12=${KIT_SIGN_PKCS12-} cert=${KIT_SIGN_CERT-} key=${KIT_SIGN_KEY-} tsa=${KIT_SIGN_TIMESTAMP_URL-}

fail() {
  echo "sign: $*" >&2
  exit 1
}

# none, pkcs12 or pair; settings that make no sense together stop here rather than sign wrongly.
signing_mode() {
  if [ -n "$pkcs12" ]; then
    [ -z "$cert$key" ] || fail "KIT_SIGN_PKCS12 and KIT_SIGN_CERT/KIT_SIGN_KEY are both set: give one of them"
    echo pkcs12
  elif [ -n "$cert$key" ]; then
    [ -n "$cert" ] || fail "KIT_SIGN_KEY is set without KIT_SIGN_CERT"
    [ -n "$key" ] || fail "KIT_SIGN_CERT is set without KIT_SIGN_KEY"
    echo pair
  else
    [ -z "$KIT_SIGN_PASSWORD" ] || fail "KIT_SIGN_PASSWORD is set, but no certificate (KIT_SIGN_PKCS12 or KIT_SIGN_CERT)"
    [ -z "$tsa" ] || fail "KIT_SIGN_TIMESTAMP_URL is set, but no certificate (KIT_SIGN_PKCS12 or KIT_SIGN_CERT)"
    echo none
  fi
}

readable() { # VARIABLE FILE
  if [ ! -f "$2" ] || [ ! -r "$2" ]; then
    fail "cannot read $1=$2"
  fi
}

# OpenSSL 3 opens PKCS#12 files of older tools (RC2, 3DES) only with its legacy provider.
pkcs12_read() { # OPENSSL-ARGS...
  openssl pkcs12 -in "$pkcs12" -passin env:KIT_SIGN_PASSWORD "$@" 2>/dev/null ||
    openssl pkcs12 -legacy -in "$pkcs12" -passin env:KIT_SIGN_PASSWORD "$@" 2>/dev/null
}

# Every certificate in the file, as PEM: a PEM chain, one DER certificate or a PKCS#7 bundle.
certificates() {
  { openssl storeutl -certs "$cert" || openssl pkcs7 -inform DER -print_certs -in "$cert" ||
    openssl pkcs7 -print_certs -in "$cert"; } 2>/dev/null | sed -n '/-----BEGIN CERTIFICATE-----/,/-----END CERTIFICATE-----/p'
}

# A public key's fingerprint, from a key (or certificate) on standard input.
key_digest() { # OPENSSL-PKEY-ARGS...
  openssl pkey "$@" -pubout -outform DER | sha256sum | cut -d' ' -f1
}

# The certificate that signs, as PEM: in a pair, the one whose public key is the key's.
signing_certificate() {
  if [ "$mode" = pkcs12 ]; then
    pkcs12_read -nokeys -clcerts | sed -n '/-----BEGIN CERTIFICATE-----/,/-----END CERTIFICATE-----/p'
    return
  fi
  local digest block='' line
  digest=$(key_digest -in "$key" -passin env:KIT_SIGN_PASSWORD 2>/dev/null) || return 0
  while IFS= read -r line; do
    block+="$line"$'\n'
    if [ "$line" = "-----END CERTIFICATE-----" ]; then
      if [ "$(openssl x509 -noout -pubkey <<<"$block" | key_digest -pubin)" = "$digest" ]; then
        printf '%s' "$block"
        return
      fi
      block=
    fi
  done < <(certificates)
}

check_pkcs12() {
  readable KIT_SIGN_PKCS12 "$pkcs12"
  if ! pkcs12_read -noout; then
    # OpenSSL tells a failed integrity check (the password) from a file it cannot parse.
    local why
    why=$(openssl pkcs12 -in "$pkcs12" -passin env:KIT_SIGN_PASSWORD -noout 2>&1 || true)
    if grep -qi 'password' <<<"$why"; then
      fail "the PKCS#12 file KIT_SIGN_PKCS12=$pkcs12 does not open with KIT_SIGN_PASSWORD (wrong password)"
    fi
    fail "KIT_SIGN_PKCS12=$pkcs12 is not a PKCS#12 file"
  fi
  pkcs12_read -nocerts -nodes | grep -q 'PRIVATE KEY' || fail "the PKCS#12 file KIT_SIGN_PKCS12=$pkcs12 holds no private key"
  [ -n "$(signing_certificate)" ] || fail "the PKCS#12 file KIT_SIGN_PKCS12=$pkcs12 holds no certificate for its key"
}

check_pair() {
  readable KIT_SIGN_CERT "$cert"
  readable KIT_SIGN_KEY "$key"
  [ -n "$(certificates)" ] || fail "KIT_SIGN_CERT=$cert holds no certificate (PEM, DER or PKCS#7 expected)"
  key_digest -in "$key" -passin env:KIT_SIGN_PASSWORD >/dev/null 2>&1 ||
    fail "cannot open the key KIT_SIGN_KEY=$key (not a private key, or a wrong KIT_SIGN_PASSWORD for an encrypted one)"
  [ -n "$(signing_certificate)" ] || fail "the key KIT_SIGN_KEY=$key belongs to no certificate in KIT_SIGN_CERT=$cert"
}

check() {
  case $mode in
    none) echo "no certificate given (KIT_SIGN_PKCS12, or KIT_SIGN_CERT and KIT_SIGN_KEY): the files are NOT signed"; return ;;
    pkcs12) check_pkcs12 ;;
    pair) check_pair ;;
  esac
  local certificate subject until
  certificate=$(signing_certificate)
  subject=$(openssl x509 -noout -subject -nameopt oneline <<<"$certificate" | sed 's/^subject= *//')
  until=$(openssl x509 -noout -enddate <<<"$certificate" | sed 's/^notAfter=//')
  # A signature by an expired certificate is worthless to Windows, timestamp or not.
  openssl x509 -noout -checkend 0 <<<"$certificate" >/dev/null || fail "the certificate of $subject expired on $until"
  echo "signing with SHA-256 as: $subject (certificate valid until $until)"
  if [ -n "$tsa" ]; then
    echo "timestamping at $tsa"
  else
    echo "no timestamp (KIT_SIGN_TIMESTAMP_URL is not set): the signatures lapse when the certificate does"
  fi
}

sign() { # IN OUT
  local in=$1 out=$2 args=(sign -h sha256)
  rm -f "$out"
  if [ "$mode" = none ]; then
    cp "$in" "$out.part"
    mv "$out.part" "$out"
    return
  fi
  if [ "$mode" = pkcs12 ]; then
    args+=(-pkcs12 "$pkcs12")
  else
    args+=(-certs "$cert" -key "$key")
  fi
  [ -z "$tsa" ] || args+=(-ts "$tsa")
  # The password travels through a pipe, never on a command line.
  [ -z "$KIT_SIGN_PASSWORD" ] || args+=(-readpass /dev/fd/3)
  local log
  if ! log=$(osslsigncode "${args[@]}" -in "$in" -out "$out.part" 2>&1 3< <(printf '%s' "$KIT_SIGN_PASSWORD")); then
    rm -f "$out.part"
    grep -v '^[0-9A-F]\{8,\}:error:' <<<"$log" >&2 || true
    fail "could not sign $in"
  fi
  mv "$out.part" "$out"
}

mode=$(signing_mode)
case "${1:-}" in
  --check) check ;;
  *)
    [ $# -eq 2 ] || fail "usage: sign-binary.sh --check | IN OUT"
    sign "$1" "$2"
    ;;
esac
