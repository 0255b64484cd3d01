#!/usr/bin/env bash
# Each dialog opens at the same place every time, centred on the game's window, and fits the screen
# it opens on, also at twice the scale on a 1024 x 768 screen (512 x 384 logical pixels).
source "$(dirname "$0")/lib.sh"
start_x

# "x y width height" of a window's client area on the screen.
client_rect() {
  xwininfo -id "$1" | sed -n 's/^ *Absolute upper-left X: *//p; s/^ *Absolute upper-left Y: *//p;
    s/^ *Width: *//p; s/^ *Height: *//p' | tr '\n' ' ' | sed 's/ $//'
}
# Opens the settings submenu's item $1 with the board active; sets DIALOG once it is framed.
open_framed_dialog() {
  activate "$WIN"
  settings_item "$1"
  wait_for "dialog $1" dialog_window
  # The window manager has framed it once its frame extents are set; it is in its place once its
  # place and the program's processor time are as they were at the look before.
  wait_for "the dialog's frame" sh -c "xprop -id $DIALOG _NET_FRAME_EXTENTS | grep -q ' = '"
  PLACE_LAST=
  wait_for "dialog $1 to stay in one place" dialog_settled
}
dialog_settled() {
  local now
  now="$(client_rect "$DIALOG") $(program_cpu)"
  SEEN="the dialog at $(client_rect "$DIALOG"), where it was at ${PLACE_LAST% *}"
  [ "$now" = "$PLACE_LAST" ] && return 0
  PLACE_LAST=$now
  return 1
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
