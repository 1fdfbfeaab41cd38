#!/usr/bin/env bash
# Builds the program as MSYS2's GCC would on Windows: no toolchain file, only
# the system name and the compilers, no tests. The project's own CMake files
# must then give the same self-contained exe, byte for byte, in another folder.
# The web address is the reference build's, which is part of the exe.
#   build_without_toolchain_file.sh <source> <folder> <c> <c++> <rc> <python> <version> <reference exe> [<homepage>]
set -euo pipefail
source_dir=$1 folder=$2 c_compiler=$3 cxx_compiler=$4 rc_compiler=$5 python=$6 version=$7 reference=$8
homepage=${9:-}

rm -rf "$folder"
cmake -S "$source_dir" -B "$folder" -DCMAKE_SYSTEM_NAME=Windows \
  -DCMAKE_C_COMPILER="$c_compiler" -DCMAKE_CXX_COMPILER="$cxx_compiler" \
  -DCMAKE_RC_COMPILER="$rc_compiler" -DMIKAZUKI_TESTS=OFF -DMIKAZUKI_HOMEPAGE="$homepage" >/dev/null
cmake --build "$folder" --target mikazuki -j "$(nproc)" >/dev/null

exe=$(find "$folder" -name mikazuki.exe -print -quit)
"$python" "$source_dir/tests/release/check_exe.py" "$exe" --version "$version" \
  --license "$source_dir/LICENSE" --machine-path "$source_dir" --machine-path "$folder"
echo "sha256: $(sha256sum "$exe" | cut -d' ' -f1) $exe"
echo "sha256: $(sha256sum "$reference" | cut -d' ' -f1) $reference"
cmp "$exe" "$reference"
echo "the two builds are byte-identical"
