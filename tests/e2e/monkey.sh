#!/usr/bin/env bash
# Thousands of random clicks, releases off the tiles, F5s and menu openings within a minute: the
# program stays alive, shows no error box, and a final close saves a valid file.
source "$(dirname "$0")/lib.sh"
start_x
start_app
client_origin
RANDOM=2026
actions=0
deadline=$((SECONDS + 50))
while [ "$actions" -lt 4000 ] && [ "$SECONDS" -lt "$deadline" ]; do
  cmd=()
  for _ in $(seq 100); do
    x=$((X + RANDOM % 200)) y=$((Y + RANDOM % 200))
    # xdotool's click waits about 100 ms; mousedown and mouseup do not.
    case $((RANDOM % 40)) in
      0) cmd+=(key F5) ;;
      # Open the menu, then close it with a click on the bare desktop: an Esc that arrived before
      # the menu had opened would close the program instead.
      1) cmd+=(mousemove "$x" "$y" mousedown 3 mouseup 3 sleep 0.05 mousemove 1000 740 mousedown 1 mouseup 1) ;;
      2 | 3 | 4 | 5) cmd+=(mousemove "$x" "$y" mousedown 1 mousemove "$((X + RANDOM % 200))" "$((Y + RANDOM % 200))" mouseup 1) ;;
      *) cmd+=(mousemove "$x" "$y" mousedown 1 mouseup 1) ;;
    esac
    actions=$((actions + 1))
  done
  xdotool "${cmd[@]}" || fail "xdotool failed"
  kill -0 "$APP_PID" 2>/dev/null || fail "the program died after $actions actions"
done
# Let the program work off what is queued (each F5 draws a thousand steps) before looking.
last= same=0
for _ in $(seq 120); do
  now=$(shot_sum)
  if [ "$now" = "$last" ]; then same=$((same + 1)); [ "$same" -ge 3 ] && break; else same=0; fi
  last=$now
  sleep 0.25
done
kill -0 "$APP_PID" 2>/dev/null || fail "the program died"
[ "$actions" -ge 2000 ] || fail "only $actions actions in the time"
windows=$(xdotool search --onlyvisible --pid "$APP_PID" 2>/dev/null | wc -l)
expect_eq "$windows" "1" "visible windows of the program (an error box or a stuck menu would add one)"
wmctrl -i -c "$WIN"
wait_exit
expect_eq "$(ini_keys)" "9" "keys in Zormi.ini after $actions actions"
echo "PASS ($actions actions)"
