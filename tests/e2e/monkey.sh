#!/usr/bin/env bash
# Thousands of random clicks, releases off the tiles, F5s and menu openings within a minute: the
# program stays alive, shows no error box, and a final close saves a valid file.
source "$(dirname "$0")/lib.sh"
start_x
start_app
client_origin
RANDOM=2026

# Waits (up to 10 s) until the window's pixels stop changing: each F5 draws a thousand steps.
wait_idle() {
  local last= now same=0
  for _ in $(seq 40); do
    now=$(shot_sum)
    if [ "$now" = "$last" ]; then
      same=$((same + 1))
      [ "$same" -ge 2 ] && return 0
    else
      same=0
    fi
    last=$now
    sleep 0.25
  done
}
root_sum() {
  xwd -root -silent >"$WORK/root.xwd"
  /usr/bin/convert "xwd:$WORK/root.xwd" -crop "100x60+$1+$2" -depth 8 rgb:- | md5sum | cut -d' ' -f1
}

actions=0 menus=0
deadline=$((SECONDS + 55))
while [ "$actions" -lt 4000 ] && [ "$SECONDS" -lt "$deadline" ]; do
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
  kill -0 "$APP_PID" 2>/dev/null || fail "the program died after $actions actions"

  # The menu, once the program has caught up: open it, see it, close it on the bare desktop (a
  # click that lands on the open menu could choose an item, Exit among them).
  wait_idle
  x=$((X + RANDOM % 200)) y=$((Y + RANDOM % 200))
  before=$(root_sum "$((x + 4))" "$((y + 4))")
  xdotool mousemove "$x" "$y" mousedown 3 mouseup 3
  for _ in $(seq 20); do [ "$(root_sum "$((x + 4))" "$((y + 4))")" != "$before" ] && break; sleep 0.05; done
  xdotool mousemove 1000 740 mousedown 1 mouseup 1
  sleep 0.1
  menus=$((menus + 1)) actions=$((actions + 1))
done
wait_idle
kill -0 "$APP_PID" 2>/dev/null || fail "the program died"
[ "$actions" -ge 2000 ] || fail "only $actions actions in the time"
windows=$(xdotool search --onlyvisible --pid "$APP_PID" 2>/dev/null | wc -l)
expect_eq "$windows" "1" "visible windows of the program (an error box or a dialog would add one)"
wmctrl -i -c "$WIN"
wait_exit
expect_eq "$(ini_keys)" "9" "keys in Zormi.ini after $actions actions"
echo "PASS ($actions actions, $menus menus)"
