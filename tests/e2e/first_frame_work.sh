#!/usr/bin/env bash
# The first frame needs no SVG and no translation: the window icon comes as pixels rendered at build
# time, the menu with its icons waits for its first opening, so the SVG library is not loaded until
# then, and Qt's translations wait for the first dialog. Then the menu shows its icons, drawn from
# their SVGs, and the dialog speaks the desktop's language.
source "$(dirname "$0")/lib.sh"
start_x
export LANG=ru_RU.UTF-8
start_app
svg_loaded() { grep -q 'libQt6Svg' "/proc/$APP_PID/maps"; }
translations_loaded() { grep -q 'qtbase_ru\.qm' "/proc/$APP_PID/maps"; }
svg_loaded && fail "the SVG library is loaded before the menu first opens"
translations_loaded && fail "Qt's translations are loaded before the first dialog"
# The window has its icon all the same.
xprop -id "$WIN" -notype 32c _NET_WM_ICON | grep -q '^_NET_WM_ICON = 16, 16,' ||
  fail "expected the window's icon to start with 16 x 16 pixels, but it is «$(xprop -id "$WIN" -notype 32c _NET_WM_ICON | cut -c1-60)»"

client_origin
# The first item's icon, left of «Новая игра» in the menu opened at the pointer.
menu_left() {
  xwd -root -silent >"$WORK/root.xwd"
  /usr/bin/convert "xwd:$WORK/root.xwd" -crop "30x22+$((px + 1))+$((py + 1))" -format %k info:
}
px=$((X + 60)) py=$((Y + 60))
xdotool mousemove "$px" "$py" click 3
wait_for "the SVG library to load for the menu's icons" svg_loaded
# The menu's background alone is one colour; its icon makes more.
menu_icon_drawn() {
  local colours
  colours=$(menu_left)
  SEEN="$colours colours left of the first item"
  [ "$colours" -ge 3 ]
}
wait_for "the first item's icon" menu_icon_drawn
xdotool key Escape
xdotool keyup Escape

# «Шрифт...» from the keyboard: the font dialog, in Russian.
qm="$(qtpaths6 --query QT_INSTALL_TRANSLATIONS 2>/dev/null || echo /usr/share/qt6/translations)/qtbase_ru.qm"
[ -f "$qm" ] || fail "no Qt translations to check the dialog with: $qm is missing (qt6-translations-l10n)"
settings_item 1
wait_windows 2
wait_for "Qt's translations for the dialog" translations_loaded
close_dialog
echo PASS
