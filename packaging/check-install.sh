#!/usr/bin/env bash
# Installs the build tree into a scratch prefix and checks that every file is in its place.
set -euo pipefail
build=$1 id=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/zormi share/man/man6/zormi.6 share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
  share/icons/hicolor/scalable/apps/$id.svg share/icons/hicolor/16x16/apps/$id.png share/icons/hicolor/32x32/apps/$id.png \
  share/icons/hicolor/48x48/apps/$id.png share/icons/hicolor/256x256/apps/$id.png; do
  [ -s "$prefix/$f" ] || { echo "missing: $f"; exit 1; }
done
for size in 16 32 48 256; do
  # PNG width and height are big-endian words at bytes 16 and 20.
  dims=$(od -An -tu1 -j16 -N8 "$prefix/share/icons/hicolor/${size}x$size/apps/$id.png" | tr -s ' ')
  [ "$(echo $dims | awk '{print $3*256+$4, $7*256+$8}')" = "$size $size" ] ||
    { echo "wrong size: ${size}px icon ($dims)"; exit 1; }
done
echo "installed layout complete"
