#!/usr/bin/env bash
# The release command: builds the shipped binaries in the release tree ($KIT_BUILD/release), signs
# them when a certificate is given (the binaries inside setup.exe's package before they are packed,
# then setup.exe, the plug-in and the host), checks them like the tests check shipped binaries, and
# writes what ships with its SHA256SUMS into OUT_DIR (default $KIT_BUILD/dist).
#   tools/release.sh [OUT_DIR]
# The certificate comes from the environment, as tools/sign-binary.sh describes: KIT_SIGN_PKCS12 and
# KIT_SIGN_PASSWORD, or KIT_SIGN_CERT and KIT_SIGN_KEY; KIT_SIGN_TIMESTAMP_URL adds a timestamp.
# Without one nothing is signed, and two runs give the same bytes. Everything is made in a staging
# folder first: on any failure OUT_DIR is left as it was.
source "$(dirname "$0")/common.sh"
out=${1:-$KIT_BUILD/dist}
sign=$KIT_SRC/tools/sign-binary.sh
tree=$KIT_BUILD/release

say() { echo "release: $*"; }
fail() {
  echo "release: $*; nothing was written to $out" >&2
  exit 1
}

[ ! -e "$out" ] || [ -d "$out" ] || fail "$out exists and is not a folder"
"$KIT_SRC/tools/bootstrap.sh"
"$sign" --check | sed 's/^/release: /' || fail "the certificate settings are wrong (see above)"
signed=${KIT_SIGN_PKCS12-}${KIT_SIGN_CERT-}

# The shipped programs this tree has: the native-messaging host where its sources are part of it.
kit_configure "$tree" i686 win32 -DKIT_TESTS=OFF -DKIT_SIGN_COMMAND="$sign" >/dev/null ||
  fail "configuring the release tree $tree failed"
programs=(setup.exe npKeyBridge.dll)
targets=(setup npKeyBridge)
if ninja -C "$tree" -t query keybridge-host >/dev/null 2>&1; then
  programs+=(keybridge-host.exe)
  targets+=(keybridge-host)
fi
touch "$tree/sign.stamp"
cmake --build "$tree" -j2 --target "${targets[@]}" || fail "the build failed (see above)"

mkdir -p "$KIT_BUILD"
staging=$(mktemp -d "$KIT_BUILD/release-staging.XXXXXX")
trap 'rm -rf "$staging"' EXIT
chmod 755 "$staging"
for program in "${programs[@]}"; do
  "$sign" "$tree/bin/$program" "$staging/$program" || fail "signing $program failed (see above)"
done
imports=$("$KIT_SRC/tests/ship/check-imports.sh" i686-w64-mingw32-objdump "${programs[@]/#/$staging/}") ||
  { echo "$imports" >&2; fail "a binary is not fit to ship (see above)"; }
if [ -f "$KIT_SRC/extension/pack.sh" ]; then
  bash "$KIT_SRC/extension/pack.sh" "$staging" >/dev/null || fail "packing the extension failed (see above)"
fi
[ ! -f "$KIT_SRC/page-api/keybridge.js" ] || cp "$KIT_SRC/page-api/keybridge.js" "$staging/"
(cd "$staging" && export LC_ALL=C && sha256sum -- * >SHA256SUMS)

# Into place: a new OUT_DIR whole; in an existing one each file replaced, the checksums last.
mkdir -p "$(dirname "$out")"
if [ -d "$out" ]; then
  for file in "$staging"/*; do
    [ "${file##*/}" = SHA256SUMS ] || mv -f "$file" "$out/"
  done
  mv -f "$staging/SHA256SUMS" "$out/SHA256SUMS"
else
  mv "$staging" "$out"
fi
say "wrote $out:"
(cd "$out" && sed 's/^/  /' SHA256SUMS)
[ -n "$signed" ] || say "these files are NOT signed: no certificate was given"
