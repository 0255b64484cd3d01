#!/usr/bin/env bash
# Two copies of the program beside one settings file, each started with a look of its own, closed
# through the window manager at the same moment, round after round: neither shows the error box, and
# no key either saved goes back to what the file held before the close (a save made from an older
# read would undo the other copy's finished one), and the file ends with one copy's look whole. ZORMI_E2E_ROUNDS sets the rounds; the figures go
# to stdout.
source "$(dirname "$0")/lib.sh"
start_x
rounds=${ZORMI_E2E_ROUNDS:-${ON_WINE:+4}}
rounds=${rounds:-20}

# look N: the nine keys of look N (1 and 2: the copies'; 0: what the file holds at the close).
look() {
  local bold=$(($1 % 2))
  printf '[Font]\r\nColor=%d\r\nSize=%d\r\nName=Look %d\r\nBold=%d\r\nItalic=%d\r\nUnderline=%d\r\nStrikeOut=%d\r\n' \
    "$((1000 * $1 + 1))" "$((10 + 2 * $1))" "$1" "$bold" "$bold" "$bold" "$bold"
  printf '[Form]\r\nBkColor=%d\r\nBlColor=%d\r\n' "$((100 * $1 + 5))" "$((200 * $1 + 7))"
}
KEYS="Color Size Name BkColor BlColor"  # the keys whose three values differ
value() { sed -n "s/^$1=\(.*\)\r\$/\1/p" "$2" | head -1; }

boxes=0 lost=0 lossy_rounds=0 mixed=0
for round in $(seq "$rounds"); do
  pids=() wins=()
  for n in 1 2; do
    look "$n" >"$APP_DIR/Zormi.ini"
    start_app
    pids+=("$APP_PID") wins+=("$WIN")
  done
  look 0 >"$APP_DIR/Zormi.ini"
  look 1 >"$WORK/look1" && look 2 >"$WORK/look2" && look 0 >"$WORK/look0"
  wmctrl -i -c "${wins[0]}" &
  closer=$!
  wmctrl -i -c "${wins[1]}"
  wait "$closer"
  for i in 0 1; do
    APP_PID=${pids[$i]} WIN=${wins[$i]}
    # A copy whose save failed shows the error box and stays: it counts, and is stopped.
    wait_for "copy $((i + 1)) to end or show the error box" ended_or_error_box
    if kill -0 "$APP_PID" 2>/dev/null; then
      boxes=$((boxes + 1))
      kill "$APP_PID" 2>/dev/null || true
    fi
    wait_exit
  done
  round_lost=0 from1=0 from2=0
  for key in $KEYS; do
    got=$(value "$key" "$APP_DIR/Zormi.ini")
    if [ "$got" = "$(value "$key" "$WORK/look1")" ]; then
      from1=$((from1 + 1))
    elif [ "$got" = "$(value "$key" "$WORK/look2")" ]; then
      from2=$((from2 + 1))
    else
      round_lost=$((round_lost + 1))
    fi
  done
  [ "$from1" -eq 0 ] || [ "$from2" -eq 0 ] || mixed=$((mixed + 1))
  lost=$((lost + round_lost))
  [ "$round_lost" -eq 0 ] || lossy_rounds=$((lossy_rounds + 1))
done
echo "two copies of the program, $rounds rounds: $boxes error boxes, $lost keys lost in $lossy_rounds rounds," \
  "$mixed files mixing both looks"
expect_eq "$boxes" 0 "error boxes"
expect_eq "$lost" 0 "keys lost"
expect_eq "$mixed" 0 "files mixing both looks (the last save to finish holds all of its keys)"
echo PASS
