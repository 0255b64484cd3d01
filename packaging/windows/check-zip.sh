#!/usr/bin/env bash
# Builds the portable zip into a scratch directory and checks what it holds: the folder FOLDER
# with zormi.exe and README.txt in it, and nothing else (other install rules in the tree must not
# leak in), and a README that Notepad shows right (UTF-8 with a byte-order mark, CRLF line ends).
# The zip's own zormi.exe (stripped by CPack) then goes through check-exe.sh.
#   check-zip.sh BUILD_DIR ZIP_NAME OBJDUMP VERSION FOLDER
set -uo pipefail
build=$1 name=$2 objdump=$3 version=$4 folder=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "FAIL: $*"; status=1; }

cpack --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; echo "FAIL: cpack"; exit 1; }
zip=$work/$name
[ -f "$zip" ] || { ls "$work"; echo "FAIL: no $name"; exit 1; }

# The files, each under the folder; a folder's own entry, where the zip has one, is not counted.
entries=$(cd "$work" && cmake -E tar tf "$zip" | grep -v '/$' | sort | xargs)
expected="$folder/README.txt $folder/zormi.exe"
[ "$entries" = "$expected" ] || fail "the zip holds '$entries', not '$expected'"

# Unpacked where other files are, as "Extract here" does: only the folder is added.
mkdir "$work/out" && touch "$work/out/mine.txt" && (cd "$work/out" && cmake -E tar xf "$zip") || fail "cannot unpack"
top=$(cd "$work/out" && ls -A | sort | xargs)
[ "$top" = "$folder mine.txt" ] || fail "unpacked beside another file, the zip adds '$top' to 'mine.txt'"
readme=$work/out/$folder/README.txt
if [ -f "$readme" ]; then
  [ "$(head -c 3 "$readme" | od -An -tx1 | tr -d ' ')" = efbbbf ] || fail "README.txt has no UTF-8 byte-order mark"
  bare=$(tr -d '\r' <"$readme" | wc -l)
  crlf=$(grep -c $'\r$' "$readme")
  [ "$bare" = "$crlf" ] || fail "README.txt: $crlf of $bare lines end with CRLF"
  grep -q 'Zormi.ini' "$readme" || fail "README.txt does not say where the look is kept"
  grep -q '«Настройка → По умолчанию»' "$readme" || fail "README.txt does not name the menu's default look"
  grep -q 'Unable to write to' "$readme" || fail "README.txt does not say what «Unable to write to …» means"
  grep -q 'NVDA, JAWS' "$readme" || fail "README.txt does not say what screen readers read of the board"
fi
if [ -f "$work/out/$folder/zormi.exe" ]; then
  bash "$(dirname "$0")/check-exe.sh" "$objdump" "$work/out/$folder/zormi.exe" "$version" >"$work/exe.log" ||
    { cat "$work/exe.log"; fail "the zip's zormi.exe"; }
else
  fail "no zormi.exe"
fi

[ $status -eq 0 ] && echo "$name: $entries; README.txt UTF-8 with BOM, CRLF"
exit $status
