#!/usr/bin/env bash
# With no window manager at all, nothing is active: each dialog, closed with OK, Cancel or Esc,
# still belongs to the game and ends nothing; only the main window's close ends the program. The
# program takes no options, Qt's own included.
source "$(dirname "$0")/lib.sh"
start_x
kill "$WM_PID" && wait "$WM_PID" 2>/dev/null || true
WM_PID=

QT_QPA_PLATFORM=xcb "$APP_DIR/zormi" -qwindowtitle Hello >"$WORK/app.log" 2>&1 &
APP_PID=$!
wait_window
expect_eq "$(xdotool getwindowname "$WIN")" "Зорми" "the title with Qt's -qwindowtitle given"

client_origin
# Opens the menu at the pointer, then the settings submenu by the keyboard, and chooses its item at
# position $1 (1: font, 2: gap colour, 3: tile colour). Not lib.sh's settings_item: no menu key here.
open_menu_dialog() {
  xdotool mousemove "$((X + 100))" "$((Y + 100))" click 3
  sleep 0.3
  xdotool key Down Down Right
  sleep 0.3
  local i
  for ((i = 1; i < $1; i++)); do xdotool key Down; done
  xdotool key Return
  wait_windows 2
}

for step in "1 Escape" "1 Return" "2 Return" "2 Escape" "3 Escape"; do
  set -- $step
  open_menu_dialog "$1"
  dialog=$(xdotool search --onlyvisible --pid "$APP_PID" | grep -v "^$WIN$" | head -1)
  xdotool windowfocus --sync "$dialog" 2>/dev/null || true
  xdotool key "$2"
  wait_windows 1
  sleep 0.5
  kill -0 "$APP_PID" 2>/dev/null || fail "closing dialog $1 with $2 ended the program"
done

xdotool windowfocus --sync "$WIN" 2>/dev/null || true
xdotool key Escape
wait_exit
expect_eq "$(ini_keys)" "9" "keys in Zormi.ini after Esc"
echo PASS
