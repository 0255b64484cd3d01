#!/usr/bin/env bash
# Clicking tile 15 moves it; closing through the window manager saves all nine keys; the next
# start reads them back.
source "$(dirname "$0")/lib.sh"
start_x
start_app
face=$(sys_colour ButtonFace) frame=$(sys_colour WindowFrame)
[ "$face" != "$frame" ] || fail "the palette's button face and window frame are both $face: a move would not show"

# Cell (3, 4) holds tile 15: its frame pixel (100, 150) has the window-frame colour.
expect_eq "$(pixel 100 150)" "$frame" "tile 15's frame before the click"
expect_eq "$(pixel 175 175)" "$face" "the gap before the click"
xdotool mousemove --window "$WIN" 120 185 click 1
WHAT="tile 15 to move" wait_change "$frame" pixel 100 150
expect_eq "$(pixel 100 150)" "$face" "cell (3, 4) is the gap after the click"
expect_eq "$(pixel 150 150)" "$frame" "tile 15 drawn in cell (4, 4)"

[ ! -e "$APP_DIR/Zormi.ini" ] || fail "the settings file exists before the close"
wmctrl -i -c "$WIN"
wait_exit
[ -f "$APP_DIR/Zormi.ini" ] || fail "expected Zormi.ini after the close, but there is none; the program printed «$(cat "$WORK/app.log")»"
expect_eq "$(ini_keys)" "9" "keys in Zormi.ini"
grep -q '^BkColor=-2147483633' "$APP_DIR/Zormi.ini" ||
  fail "expected BkColor saved as clBtnFace (-2147483633), but the file holds «$(grep '^BkColor' "$APP_DIR/Zormi.ini")»"

# A second start reads the file: a red gap shows red.
sed -i 's/^BkColor=.*/BkColor=255\r/' "$APP_DIR/Zormi.ini"
start_app
expect_eq "$(pixel 175 175)" "255,0,0" "the gap after the second start"
wmctrl -i -c "$WIN"
wait_exit
grep -q '^BkColor=255' "$APP_DIR/Zormi.ini" ||
  fail "expected BkColor kept as 255, but the file holds «$(grep '^BkColor' "$APP_DIR/Zormi.ini")»"
echo PASS
