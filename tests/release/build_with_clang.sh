#!/usr/bin/env bash
# Builds the program with Debian's clang for i686-w64-mingw32 (MinGW-w64's
# headers and libraries, cmake/clang-mingw-i686.cmake) and checks the exe's
# outside; the Wine scenarios wine_clang_* then play it.
#   build_with_clang.sh <source> <folder> <python> <version> [<homepage>]
set -euo pipefail
source_dir=$1 folder=$2 python=$3 version=$4 homepage=${5:-}

rm -rf "$folder"
cmake -S "$source_dir" -B "$folder" -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/clang-mingw-i686.cmake" \
  -DMIKAZUKI_TESTS=OFF -DMIKAZUKI_HOMEPAGE="$homepage" >/dev/null
cmake --build "$folder" --target mikazuki -j "$(nproc)" >/dev/null
grep -h 'set(CMAKE_CXX_COMPILER_ID ' "$folder"/CMakeFiles/*/CMakeCXXCompiler.cmake
pictures="$folder/resources/pictures"
"$python" "$source_dir/tests/release/check_exe.py" "$folder/mikazuki.exe" --version "$version" \
  --license "$source_dir/LICENSE" --machine-path "$source_dir" --machine-path "$folder" \
  --icon "102=$pictures/mikazuki_tray.ico" --icon "103=$pictures/mikazuki.ico" \
  --bitmap "101=$pictures/banner.bmp" --bitmap "104=$pictures/banner_large.bmp"
