# shellcheck shell=bash
# What the release tests share, sourced with the source tree and the test's work folder:
#   source release-env.sh SOURCE WORK
# The release command runs on a release tree of its own in WORK/kit, with exactly the signing
# settings a test gives (none comes from the caller's environment); the throwaway certificates are
# in WORK/pki, the signed release in WORK/signed and the binaries of its package in WORK/entries.
kit_src=$1
work=$2
pki=$work/pki
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

run_release() { # OUT_DIR [VARIABLE=VALUE...]
  local out=$1
  shift
  env -u KIT_SIGN_PKCS12 -u KIT_SIGN_PASSWORD -u KIT_SIGN_CERT -u KIT_SIGN_KEY -u KIT_SIGN_TIMESTAMP_URL \
    KIT_BUILD="$work/kit" "$@" "$kit_src/tools/release.sh" "$out"
}

# The Windows binaries of a release: what it ships, and what its setup.exe carries (unpacked by
# extract-entries.py into ENTRIES).
release_binaries() { # RELEASE ENTRIES
  ls "$1"/*.exe "$1"/*.dll "$2"/{CabArc.Exe,lzma.exe} "$2"/cabinet/{qorvan2.ocx,Dovek14.dll}
}

# A check works in a scratch folder that goes at its exit, and reports each failure with fail(),
# which sets the exit status it ends with.
check_begin() {
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  status=0
}
fail() {
  echo "  FAIL: $*"
  status=1
}
