#!/usr/bin/env bash
# Installs everything the build, the tests and the peer tools need on Debian 12 (run as root).
# Idempotent: when every package is present it only checks and returns.
set -euo pipefail

packages=(
  wine wine32:i386 wine64 xvfb xauth
  gcc-mingw-w64-i686-posix g++-mingw-w64-i686-posix
  gcc-mingw-w64-i686-win32 g++-mingw-w64-i686-win32
  gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix
  libz-mingw-w64-dev binutils-source cmake ninja-build g++ googletest
  x11-apps imagemagick fonts-wqy-zenhei
  gcab cabextract xz-utils zip unzip p7zip-full python3
  nlohmann-json3-dev chromium firefox-esr nodejs osslsigncode openssl
)

# One dpkg-query for all packages: the check runs at the start of every command.
missing() {
  local installed
  installed=$(dpkg-query -W -f='${binary:Package} ${db:Status-Status}\n' 2>/dev/null |
    awk '$2 == "installed" { print $1 }')
  local p
  for p in "${packages[@]}"; do
    grep -qxF -e "$p" -e "${p%%:*}:$(dpkg --print-architecture)" <<<"$installed" || echo "$p"
  done
}

if [ -z "$(missing)" ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "bootstrap: missing packages and not root:" $(missing) >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386
apt-get update -q
apt-get install -y -q --no-install-recommends "${packages[@]}"
