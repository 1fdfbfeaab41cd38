#!/usr/bin/env bash
# Installs everything the build and the tests need on a Debian 12 machine (run as root).
# Safe to run again: packages already present are skipped by apt.
set -euo pipefail

packages=(
  cmake make g++ clang-format clang lld libclang-rt-14-dev
  googletest libgtest-dev
  g++-mingw-w64-i686 binutils-mingw-w64-i686
  g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64
  xvfb xauth imagemagick x11-utils
  fonts-ipafont fonts-wine locales
  python3 python3-pefile python3-yaml valgrind git procps
)

need_install=0
# Wine for 32-bit and, through wine64, 64-bit Windows (32-bit programs then
# run under WoW64, as on a 64-bit Windows).
for p in "${packages[@]}" wine wine32:i386 wine64; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    need_install=1
  fi
done

if [ "$need_install" = 1 ]; then
  if [ "$(id -u)" != 0 ]; then
    echo "install-deps: missing packages; run as root" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  dpkg --add-architecture i386
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${packages[@]}"
  apt-get install -y -q wine wine32:i386 wine64
fi

# A Japanese and an English locale: the Wine tests run under the ANSI code
# pages 932 and 1252.
if ! locale -a 2>/dev/null | grep -qi '^ja_JP.utf8$' ||
   ! locale -a 2>/dev/null | grep -qi '^en_US.utf8$'; then
  if [ "$(id -u)" = 0 ]; then
    sed -i 's/^# *ja_JP.UTF-8/ja_JP.UTF-8/; s/^# *en_US.UTF-8/en_US.UTF-8/' /etc/locale.gen
    locale-gen
  fi
fi
