#!/usr/bin/env bash
# Each dialog opens at the same place every time, centred on the game's window, and fits the screen
# it opens on, also at twice the scale on a 1024 x 768 screen (512 x 384 logical pixels).
source "$(dirname "$0")/lib.sh"
start_x

# The open dialog's window: the program's visible window other than the board.
dialog_window() {
  DIALOG=$(xdotool search --onlyvisible --pid "$APP_PID" 2>/dev/null | grep -vx "$WIN" | head -1) || true
  [ -n "$DIALOG" ]
}
# "x y width height" of a window's client area on the screen.
client_rect() {
  xwininfo -id "$1" | sed -n 's/^ *Absolute upper-left X: *//p; s/^ *Absolute upper-left Y: *//p;
    s/^ *Width: *//p; s/^ *Height: *//p' | tr '\n' ' ' | sed 's/ $//'
}
# Opens the settings submenu's item $1 with the board active; sets DIALOG once it is framed.
open_framed_dialog() {
  xdotool windowactivate --sync "$WIN" >/dev/null 2>&1 || true
  settings_item "$1"
  DIALOG=
  wait_for "the dialog" dialog_window
  # The window manager has framed it once its frame extents are set.
  wait_for "the dialog's frame" sh -c "xprop -id $DIALOG _NET_FRAME_EXTENTS | grep -q ' = '"
}

# 1. At the normal scale: the same place at each opening, the client areas' centres together.
start_app
read -r gx gy gw gh <<<"$(client_rect "$WIN")"
for item in 1 2; do
  open_framed_dialog "$item"
  first=$(client_rect "$DIALOG")
  close_dialog
  open_framed_dialog "$item"
  expect_eq "$(client_rect "$DIALOG")" "$first" "dialog $item's place at its second opening"
  read -r dx dy dw dh <<<"$first"
  for d in $(((dx + dw / 2) - (gx + gw / 2))) $(((dy + dh / 2) - (gy + gh / 2))); do
    [ "${d#-}" -le 2 ] || fail "dialog $item ($first) is not centred on the game ($gx $gy $gw $gh)"
  done
  close_dialog
done
wmctrl -i -c "$WIN"
wait_exit

# 2. At twice the scale each dialog, frame included, lies within the screen.
QT_SCALE_FACTOR=2 start_app
for item in 1 2; do
  open_framed_dialog "$item"
  read -r dx dy dw dh <<<"$(client_rect "$DIALOG")"
  read -r left right top bottom <<<"$(xprop -id "$DIALOG" _NET_FRAME_EXTENTS | sed 's/.* = //; s/,//g')"
  [ $((dx - left)) -ge 0 ] && [ $((dy - top)) -ge 0 ] && [ $((dx + dw + right)) -le 1024 ] &&
    [ $((dy + dh + bottom)) -le 768 ] ||
    fail "dialog $item at twice the scale runs off the screen: client $dx $dy $dw $dh, frame $left $right $top $bottom"
  close_dialog
done
echo PASS
