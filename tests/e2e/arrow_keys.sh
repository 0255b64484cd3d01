#!/usr/bin/env bash
# The arrows as the X server sends them reach the board: from the solved board Right slides 15 into
# the gap and Left slides it back; the keypad's arrow key does the same with Num Lock off (KP_Right)
# and on (KP_6).
source "$(dirname "$0")/lib.sh"
start_x
start_app

solved=$(shot_sum)
xdotool key Right
WHAT="Right to slide 15 into the gap" wait_change "$solved" shot_sum
moved=$(shot_sum)
xdotool key Left
WHAT="Left to slide 15 back" wait_same "$solved" shot_sum

xdotool key KP_Right
WHAT="the keypad's Right to slide 15 with Num Lock off" wait_same "$moved" shot_sum
xdotool key KP_Left
WHAT="the keypad's Left to slide 15 back" wait_same "$solved" shot_sum

# With the lock on, the same keys are the keypad's 6 and 4.
xdotool key Num_Lock
xdotool key KP_Right
WHAT="the keypad's 6 to slide 15 with Num Lock on" wait_same "$moved" shot_sum
xdotool key KP_Left
WHAT="the keypad's 4 to slide 15 back" wait_same "$solved" shot_sum
xdotool key Num_Lock
kill -0 "$APP_PID" 2>/dev/null || fail "the program ended"
echo PASS
