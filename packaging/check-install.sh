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
# The menu entry starts the installed program by its full path, whatever the session's PATH, and
# stays valid; a prefix with a space and the characters the Exec line reserves is quoted.
entry=$prefix/share/applications/$id.desktop
expect_exec() {
  [ "$(grep '^Exec=' "$1")" = "Exec=$2" ] || { echo "wrong $(grep '^Exec=' "$1"), expected Exec=$2"; exit 1; }
  desktop-file-validate "$1" || { echo "the installed desktop entry is not valid"; exit 1; }
}
expect_exec "$entry" "$prefix/bin/zormi"
[ -x "$prefix/bin/zormi" ] || { echo "the entry's program is not executable"; exit 1; }
odd="$prefix/odd \$%dir"
cmake --install "$build" --prefix "$odd" >/dev/null
expect_exec "$odd/share/applications/$id.desktop" "\"$prefix/odd \\\\\$%%dir/bin/zormi\""
echo "installed layout complete"
