#!/usr/bin/env bash
# The Wine prefix that the Windows build's tests run in (WINEPREFIX and the rest come from the caller).
#   scripts/wine-prefix.sh start   makes the prefix when it is not there yet
#   scripts/wine-prefix.sh stop    stops that prefix's wineserver and every program still running in it
set -uo pipefail
: "${WINEPREFIX:?WINEPREFIX must name the test prefix}"
case ${1:-} in
  start)
    # system.reg is written last by wineboot: a prefix without it is half made, so make it again.
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
      rm -rf "$WINEPREFIX"
      wineboot -i || exit 1
      # wineboot returns before the server has written the registry out; the tests need only the
      # running server, but a later run must find the prefix whole.
      wineserver -w
      [ -f "$WINEPREFIX/system.reg" ] || exit 1
    fi
    # The fonts Windows programs expect (MS Sans Serif, Tahoma, Marlett: Debian's fonts-wine) in
    # the prefix's own Fonts folder, where Wine reads them; it does not look in /usr/share/wine/fonts.
    fonts=${ZORMI_WINE_FONTS:-/usr/share/wine/fonts}
    [ -f "$fonts/ms_sans_serif.ttf" ] || { echo "$fonts/ms_sans_serif.ttf missing: install fonts-wine" >&2; exit 1; }
    mkdir -p "$WINEPREFIX/drive_c/windows/Fonts" && cp -u "$fonts"/* "$WINEPREFIX/drive_c/windows/Fonts/"
    ;;
  stop)
    # Only this prefix's server: other Wine sessions on the machine are left alone.
    wineserver -k 2>/dev/null
    exit 0
    ;;
  *)
    echo "usage: scripts/wine-prefix.sh start|stop" >&2
    exit 2
    ;;
esac
