#!/usr/bin/env bash
# With KIT_SIGN_TIMESTAMP_URL every signature, those of the binaries inside setup.exe's package
# included, carries an RFC 3161 timestamp from that server (a local one here, with a throwaway
# certificate), which osslsigncode verifies.
#   check-timestamp.sh SOURCE WORK
set -uo pipefail
source "$(dirname "$0")/release-env.sh"
check_begin
server=
trap '[ -z "$server" ] || kill "$server" 2>/dev/null; rm -rf "$scratch"' EXIT

mkfifo "$scratch/url"
python3 "$here/tsa-server.py" "$pki" "$scratch/answered" 600 >"$scratch/url" &
server=$!
read -r url <"$scratch/url"
run_release "$scratch/release" KIT_SIGN_PKCS12="$pki/signer.p12" KIT_SIGN_PASSWORD=release-test \
  KIT_SIGN_TIMESTAMP_URL="$url" || exit 1
python3 "$here/extract-entries.py" "$scratch/release/setup.exe" "$scratch/entries" || exit 1

binaries=$(release_binaries "$scratch/release" "$scratch/entries")
for file in $binaries; do
  name=${file#"$scratch"/}
  if osslsigncode verify -CAfile "$pki/ca.pem" -TSA-CAfile "$pki/ca.pem" -in "$file" >"$scratch/log" 2>&1; then
    grep -q 'Timestamp Server Signature verification: ok' "$scratch/log" && echo "$name: timestamp verified" ||
      fail "$name: no verified timestamp"
  else
    fail "$name does not verify:$(sed 's/^/\n    /' "$scratch/log")"
  fi
done
answered=$(cat "$scratch/answered" 2>/dev/null || echo 0)
[ "$answered" -eq "$(wc -l <<<"$binaries")" ] || fail "the server answered $answered requests for $(wc -l <<<"$binaries") binaries"
exit $status
