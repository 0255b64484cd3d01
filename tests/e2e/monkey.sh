#!/usr/bin/env bash
# Four thousand random clicks, releases off the tiles, F5s and menu openings: the program stays
# alive, shows no error box, and a final close saves a valid file.
source "$(dirname "$0")/lib.sh"
start_x
start_app
client_origin
RANDOM=2026

# Waits until the program has caught up: each F5 draws a thousand steps. Caught up when the window's
# pixels and the program's processor time are both as they were at the look before.
window_idle() {
  local now cpu
  cpu=$(program_cpu)
  now=$(shot_sum)
  [ "$now" = "$IDLE_LAST" ] && [ "$cpu" = "$IDLE_CPU" ] && return 0
  SEEN="the program still at work: its pixels or its processor time changed since the look before"
  IDLE_LAST=$now IDLE_CPU=$cpu
  return 1
}
wait_idle() {
  IDLE_LAST= IDLE_CPU=
  wait_for "the program to catch up" window_idle
}
root_sum() {
  xwd -root -silent >"$WORK/root.xwd"
  /usr/bin/convert "xwd:$WORK/root.xwd" -crop "100x60+$1+$2" -depth 8 rgb:- | md5sum | cut -d' ' -f1
}

# Whether the menu's window is gone, clicking the bare desktop every two seconds till then (a click made
# before the menu has taken the pointer can be lost on the desktop). The window, not the pixels: a board
# still drawing a deal when its pixels were read is not the board that the closed menu uncovers.
menu_closed() {
  has_windows 1 && return 0
  if [ -z "$CLOSE_CLICKED" ] || [ "$SECONDS" -ge $((CLOSE_CLICKED + 2)) ]; then
    xdotool mousemove 1000 740 mousedown 1 mouseup 1
    CLOSE_CLICKED=$SECONDS
  fi
  return 1
}

actions=0 menus=0
while [ "$actions" -lt 4000 ]; do
  cmd=()
  for _ in $(seq 130); do
    x=$((X + RANDOM % 200)) y=$((Y + RANDOM % 200))
    # xdotool's click waits about 100 ms; mousedown and mouseup do not.
    case $((RANDOM % 40)) in
      0) cmd+=(key F5) ;;
      1 | 2 | 3 | 4) cmd+=(mousemove "$x" "$y" mousedown 1 mousemove "$((X + RANDOM % 200))" "$((Y + RANDOM % 200))" mouseup 1) ;;
      *) cmd+=(mousemove "$x" "$y" mousedown 1 mouseup 1) ;;
    esac
    actions=$((actions + 1))
  done
  xdotool "${cmd[@]}" || fail "xdotool failed"
  kill -0 "$APP_PID" 2>/dev/null || fail "the program died after $actions actions$(exit_status "$APP_PID"), printing «$(tail -c 800 "$WORK/app.log")»"

  # The menu, once the program has caught up: open it, see it, close it on the bare desktop (a
  # click that lands on the open menu could choose an item, Exit among them).
  wait_idle
  x=$((X + RANDOM % 200)) y=$((Y + RANDOM % 200))
  before=$(root_sum "$((x + 4))" "$((y + 4))")
  xdotool mousemove "$x" "$y" mousedown 3 mouseup 3
  wait_windows 2
  WHAT="the menu at the pointer" wait_change "$before" root_sum "$((x + 4))" "$((y + 4))"
  CLOSE_CLICKED=
  wait_for "the menu to close" menu_closed
  menus=$((menus + 1)) actions=$((actions + 1))
done
wait_idle
windows=$(xdotool search --onlyvisible --pid "$APP_PID" 2>/dev/null | wc -l)
expect_eq "$windows" "1" "visible windows of the program (an error box or a dialog would add one)"
wmctrl -i -c "$WIN"
wait_exit
expect_eq "$(ini_keys)" "9" "keys in Zormi.ini after $actions actions"
echo "PASS ($actions actions, $menus menus)"
