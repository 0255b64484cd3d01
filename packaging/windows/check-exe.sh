#!/usr/bin/env bash
# Checks that a Windows program runs from a folder of its own: a GUI program that imports only
# Windows' own DLLs, with the program icon in every size, the version and the manifest.
#   check-exe.sh OBJDUMP EXE VERSION
# Prints every problem it finds and exits 1 if there was one.
set -uo pipefail
objdump=$1 exe=$2 version=$3
status=0
fail() { echo "FAIL: $*"; status=1; }

headers=$("$objdump" -p "$exe") || { echo "FAIL: $objdump cannot read $exe"; exit 1; }

# Windows' own DLLs, present on every installation; anything else would have to ship beside the exe.
system='kernel32|user32|gdi32|comdlg32|comctl32|shell32|shlwapi|advapi32|ole32|oleaut32|uxtheme|'
system+='version|winmm|imm32|msimg32|ntdll|bcrypt|ws2_32|msvcrt|ucrtbase|oleacc|api-ms-win-[a-z0-9-]+'
imports=$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers" | tr 'A-Z' 'a-z')
[ -n "$imports" ] || fail "no DLL imports found (not a program objdump can read?)"
for dll in $imports; do
  [[ $dll =~ ^($system)\.dll$ ]] || fail "imports $dll, which is not one of Windows' own DLLs"
done

# comdlg32 serves two dialogs and the common controls the boxes and dialogs: the first of them loads
# each. Imported, every start would pay for them (under Wine, comdlg32 brings the printer DLLs too).
for dll in comdlg32 comctl32; do
  grep -qx $dll.dll <<<"$imports" && fail "imports $dll.dll, which the program loads when a dialog first opens"
done
# Likewise oleacc (and COM behind it), which most runs never need: a screen reader's first question loads it.
grep -qx oleacc.dll <<<"$imports" && fail "imports oleacc.dll, which the program loads when a screen reader first asks"

# Terminal-server aware (0x8000): Remote Desktop then gives it the real Windows folder and INI
# files instead of a per-session copy.
characteristics=$(awk '$1 == "DllCharacteristics" { print $2 }' <<<"$headers")
(((16#${characteristics:-0} & 0x8000) != 0)) || fail "DllCharacteristics ${characteristics:-missing}: not terminal-server aware (--tsaware)"

subsystem=$(awk '$1 == "Subsystem" { print $2 + 0 }' <<<"$headers")
[ "$subsystem" = 2 ] || fail "subsystem ${subsystem:-missing}, not 2 (a GUI program would open no console)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The icon group, rebuilt as an .ico file, holds one image of each size.
if wrestool -x --type=14 -o "$work/icon.ico" "$exe" 2>/dev/null && [ -s "$work/icon.ico" ]; then
  sizes=$(icotool -l "$work/icon.ico" | sed -n 's/.*--width=\([0-9]*\) --height=\1 .*/\1/p' | sort -n | xargs)
  [ "$sizes" = "16 32 48 256" ] || fail "icon sizes '$sizes', not '16 32 48 256'"
else
  fail "no icon group resource"
fi

# The version resource: the fixed numbers (after the 0xFEEF04BD signature) and the version strings.
if wrestool -x --raw --type=16 -o "$work/version.bin" "$exe" 2>/dev/null && [ -s "$work/version.bin" ]; then
  hex=$(od -An -v -tx1 "$work/version.bin" | tr -d ' \n')
  fixed=${hex#*bd04effe}
  if [ "$fixed" = "$hex" ]; then
    fail "version resource without fixed file info"
  else
    # dwFileVersionMS is major << 16 | minor, dwFileVersionLS patch << 16 | tweak, little-endian.
    word() { echo $((16#${fixed:$1+2:2}${fixed:$1:2})); }
    IFS=. read -r major minor patch _ <<<"$version"
    got="$(word 12).$(word 8).$(word 20).$(word 16)"
    [ "$got" = "$major.$minor.${patch:-0}.0" ] || fail "file version $got, not $major.$minor.${patch:-0}.0"
  fi
  strings=$(strings -el "$work/version.bin")
  for key in FileVersion ProductVersion; do
    value=$(grep -A1 -x "$key" <<<"$strings" | tail -n 1)
    [ "$value" = "$version" ] || fail "$key '$value', not '$version'"
  done
else
  fail "no version resource"
fi

# The manifest the loader applies (resource 1 of type 24).
if wrestool -x --raw --type=24 --name=1 -o "$work/manifest.xml" "$exe" 2>/dev/null && [ -s "$work/manifest.xml" ]; then
  grep -q 'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"' "$work/manifest.xml" ||
    fail "manifest does not ask for common controls 6"
  grep -q '<gdiScaling[^>]*>true</gdiScaling>' "$work/manifest.xml" || fail "manifest without GDI scaling"
else
  fail "no manifest resource"
fi

[ $status -eq 0 ] && echo "$exe: GUI, terminal-server aware, imports only $(xargs <<<"$imports"), icon 16/32/48/256, version $version, manifest"
exit $status
