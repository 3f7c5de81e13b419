#!/usr/bin/env bash
# Makes throwaway signing material in DIR with openssl: a CA (ca.pem), a code-signing certificate it
# issued (signer.pem with signer.key, and both in signer.p12 with the password "release-test"),
# the same key encrypted (signer-encrypted.key, password "key-test"), a time-stamping certificate
# it issued (tsa.pem, tsa.key), a code-signing certificate of the same key that expired in 2020
# (expired.pem), and a second CA that issued nothing (stranger-ca.pem).
#   make-certificates.sh DIR
set -euo pipefail
dir=$1
rm -rf "$dir"
mkdir -p "$dir"
cd "$dir"

ca() { # NAME SUBJECT
  openssl req -x509 -newkey rsa:2048 -nodes -keyout "$1.key" -out "$1.pem" -days 3 -subj "$2" \
    -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign 2>/dev/null
}

ca ca "/CN=Release Test CA"
ca stranger-ca "/CN=Stranger Test CA"

issued() { # NAME SUBJECT EXTENDED-KEY-USAGE
  openssl req -newkey rsa:2048 -nodes -keyout "$1.key" -out "$1.csr" -subj "$2" 2>/dev/null
  printf '%s\n' basicConstraints=critical,CA:FALSE keyUsage=critical,digitalSignature \
    "extendedKeyUsage=$3" subjectKeyIdentifier=hash authorityKeyIdentifier=keyid >"$1.ext"
  openssl x509 -req -in "$1.csr" -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 -extfile "$1.ext" \
    -out "$1.pem" 2>/dev/null
}

issued signer "/O=Release Test/CN=Release Test Signer" codeSigning
issued tsa "/O=Release Test/CN=Release Test Time Stamps" critical,timeStamping
# Only `openssl ca` takes explicit dates.
mkdir -p issued
touch index.txt
printf '%s\n' '[ca]' 'default_ca = test' '[test]' 'database = index.txt' 'new_certs_dir = issued' \
  'serial = ca.srl' 'default_md = sha256' 'policy = any' 'copy_extensions = none' '[any]' 'commonName = supplied' >ca.cnf
openssl ca -batch -config ca.cnf -cert ca.pem -keyfile ca.key -in signer.csr -extfile signer.ext \
  -startdate 20200101000000Z -enddate 20200201000000Z -out expired.pem 2>/dev/null
openssl pkcs12 -export -in signer.pem -inkey signer.key -certfile ca.pem -out signer.p12 -passout pass:release-test
openssl pkey -in signer.key -aes256 -passout pass:key-test -out signer-encrypted.key
