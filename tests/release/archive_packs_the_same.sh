#!/usr/bin/env bash
# A source archive without git history (git archive of HEAD) packs the same
# zips (the release and the test kit), byte for byte, as a clone of HEAD:
# nothing of the release depends on .git, nor on the folder it is built in.
#   archive_packs_the_same.sh <source> <folder> <toolchain file>
# Exits 77 (skipped) outside a git checkout.
set -euo pipefail
source_dir=$1 folder=$2 toolchain=$3

if ! git -C "$source_dir" rev-parse --verify -q HEAD >/dev/null; then
    echo "not a git checkout: nothing to archive"
    exit 77
fi
rm -rf "$folder"
mkdir -p "$folder/archive" "$folder/clone"
git -C "$source_dir" archive --format=tar HEAD | tar -x -C "$folder/archive"
git clone -q --no-local "$source_dir" "$folder/clone"
git -C "$folder/clone" checkout -q "$(git -C "$source_dir" rev-parse HEAD)"
test ! -e "$folder/archive/.git"

for tree in archive clone; do
    cmake -S "$folder/$tree" -B "$folder/$tree-build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
      -DCMAKE_BUILD_TYPE=Release -DMIKAZUKI_TESTS=OFF -DMIKAZUKI_HOMEPAGE= \
      -DMIKAZUKI_DIST_DIR="$folder/$tree-dist" >/dev/null
    cmake --build "$folder/$tree-build" --target mikazuki_zip -j "$(nproc)" >/dev/null
    # The test kit, as scripts/package.sh makes it beside the release zip.
    release_zip=$(ls "$folder/$tree-dist"/*-win32.zip)
    cmake -S "$folder/$tree" -B "$folder/$tree-kit-build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
      -DCMAKE_BUILD_TYPE=Release -DMIKAZUKI_TESTS=ON -DMIKAZUKI_HOMEPAGE= \
      -DMIKAZUKI_DIST_DIR="$folder/$tree-dist" -DMIKAZUKI_KIT_RELEASE_ZIP="$release_zip" >/dev/null
    cmake --build "$folder/$tree-kit-build" --target mikazuki_kit_zip -j "$(nproc)" >/dev/null
    (cd "$folder/$tree-dist" && sha256sum -- *.zip && cat SHA256SUMS)
done
cmp "$folder/archive-dist/SHA256SUMS" "$folder/clone-dist/SHA256SUMS"
for zip in "$folder"/clone-dist/*.zip; do
    cmp "$zip" "$folder/archive-dist/$(basename "$zip")"
done
test "$(ls "$folder"/clone-dist/*.zip | wc -l)" = 2
echo "the archive and the clone pack the same zips"
