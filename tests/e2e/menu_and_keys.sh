#!/usr/bin/env bash
# A right click opens the menu at the pointer; F5 deals a new game; Esc ends the program and saves.
source "$(dirname "$0")/lib.sh"
start_x
start_app

# The screen area right of and below the pointer, where the menu opens.
area_sum() {
  xwd -root -silent >"$WORK/root.xwd"
  /usr/bin/convert "xwd:$WORK/root.xwd" -crop "120x120+$1+$2" -depth 8 rgb:- | md5sum | cut -d' ' -f1
}
client_origin
px=$((X + 60)) py=$((Y + 60))
before=$(area_sum "$((px + 2))" "$((py + 2))")
xdotool mousemove "$px" "$py" click 3
WHAT="the menu at the pointer" wait_change "$before" area_sum "$((px + 2))" "$((py + 2))"
xdotool key Escape # closes the menu only
xdotool keyup Escape
WHAT="the menu to close on Esc" wait_same "$before" area_sum "$((px + 2))" "$((py + 2))"
kill -0 "$APP_PID" 2>/dev/null || fail "Esc in the open menu ended the program, which printed «$(cat "$WORK/app.log")»"

board=$(shot_sum)
activate "$WIN"
xdotool key F5
WHAT="F5 to deal a new game" wait_change "$board" shot_sum

[ ! -e "$APP_DIR/Zormi.ini" ] || fail "the settings file exists before the close"
xdotool key Escape
xdotool keyup Escape 2>/dev/null || true
wait_exit
[ -f "$APP_DIR/Zormi.ini" ] || fail "expected Zormi.ini after Esc, but there is none; the program printed «$(cat "$WORK/app.log")»"
expect_eq "$(ini_keys)" "9" "keys in Zormi.ini"
echo PASS
