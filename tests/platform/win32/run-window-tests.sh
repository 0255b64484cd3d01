#!/usr/bin/env bash
# Runs a window test executable under Wine on the X server that xvfb-run gave it, in a prefix of its
# own (WINEPREFIX from the caller): Wine's desktop process takes the display of whoever starts the
# prefix's server first, which must not be a console test without one.
#   [ZORMI_WINE_DPI=dpi] run-window-tests.sh wine test.exe [arguments...]
set -uo pipefail
here=$(dirname "$0")
prefix_script=$here/../../../scripts/wine-prefix.sh
bash "$prefix_script" start || exit 1
# ZORMI_WINE_DPI: the prefix's dots per inch, set once (Wine reads them when a program starts).
if [ -n "${ZORMI_WINE_DPI:-}" ] && [ "$(cat "$WINEPREFIX/.zormi-dpi" 2>/dev/null)" != "$ZORMI_WINE_DPI" ]; then
  for key in 'HKCU\Control Panel\Desktop' 'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts'; do
    "$1" reg add "$key" /v LogPixels /t REG_DWORD /d "$ZORMI_WINE_DPI" /f >/dev/null 2>&1 || exit 1
  done
  echo "$ZORMI_WINE_DPI" >"$WINEPREFIX/.zormi-dpi"
fi
# GoogleTest writes its report only at the end: a run that ends early with code 0 (the process
# gone in the middle of a test) still fails.
report=$(mktemp "${TMPDIR:-/tmp}/zormi-window-tests.XXXXXX")
rm -f "$report"
"$@" --gtest_output="xml:$(winepath -w "$report.xml" 2>/dev/null)"
rc=$?
if [ "$rc" -eq 0 ] && [ ! -s "$report.xml" ]; then
  echo "The tests ended before their end: no report was written." >&2
  rc=1
fi
rm -f "$report.xml"
bash "$prefix_script" stop
exit $rc
