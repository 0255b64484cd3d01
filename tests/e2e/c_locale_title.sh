#!/usr/bin/env bash
# With no locale at all (as under env -i) or the C/POSIX one, the title still reaches a window
# manager that reads only WM_NAME intact.
source "$(dirname "$0")/lib.sh"
start_x

# Prints the WM_NAME property as xprop decodes it in a UTF-8 locale.
wm_name() { LC_ALL=C.UTF-8 xprop -id "$WIN" WM_NAME | sed 's/^WM_NAME([A-Z_]*) = //'; }

for setting in "" LC_ALL=C LANG=POSIX; do
  env -u LANG -u LANGUAGE -u LC_ALL -u LC_CTYPE -u LC_MESSAGES $setting QT_QPA_PLATFORM=xcb "$APP_EXE" \
    >"$WORK/app.log" 2>&1 &
  APP_PID=$!
  wait_window
  expect_eq "$(wm_name)" '"Зорми"' "WM_NAME with locale '${setting:-none}'"
  expect_eq "$(grep -c . "$WORK/app.log" || true)" "0" "lines the program printed with locale '${setting:-none}'"
  wmctrl -i -c "$WIN"
  wait_exit
done
echo PASS
