#!/usr/bin/env bash
# The first frame needs no SVG: the window icon comes as pixels rendered at build time and the menu
# with its icons waits for its first opening, so the SVG library is not loaded until then. The menu
# then shows its icons, drawn from their SVGs.
source "$(dirname "$0")/lib.sh"
start_x
start_app
svg_loaded() { grep -q 'libQt6Svg' "/proc/$APP_PID/maps"; }
svg_loaded && fail "the SVG library is loaded before the menu first opens"
# The window has its icon all the same.
xprop -id "$WIN" -notype 32c _NET_WM_ICON | grep -q '^_NET_WM_ICON = 16, 16,' || fail "the window has no 16-pixel icon"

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
wait_for "the first item's icon" test "$(menu_left)" -ge 3
xdotool key Escape
xdotool keyup Escape
echo PASS
