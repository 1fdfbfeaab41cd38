#!/usr/bin/env bash
# Makes the release a Windows user downloads: builds mikazuki.exe afresh with
# MinGW-w64 (i686) and writes dist/mikazuki-<version>-win32.zip, holding the
# exe, readme.txt (Japanese, code page 932, CRLF) and LICENSE.txt. The same
# source gives the same bytes; the sums printed at the end let anyone compare.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/release"

"$root/scripts/install-deps.sh"

rm -rf "$build"
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DMIKAZUKI_TESTS=OFF -DMIKAZUKI_DIST_DIR="$root/dist" >/dev/null
cmake --build "$build" --target mikazuki_zip -j "$(nproc)" >/dev/null

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
zip="$root/dist/mikazuki-$version-win32.zip"
exe="$build/mikazuki.exe"
echo "package: $zip"
echo "sha256 of the zip: $(sha256sum "$zip" | cut -d' ' -f1)"
echo "sha256 of mikazuki.exe: $(sha256sum "$exe" | cut -d' ' -f1)"
