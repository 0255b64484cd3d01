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
# position $1 (1: font, 2: gap colour, 3: tile colour); sets DIALOG. Not lib.sh's settings_item: no
# menu key here. Each step waits for the menu before it to be up, since keys pressed before a menu
# has the keyboard go to the board.
open_menu_dialog() {
  xdotool mousemove "$((X + 100))" "$((Y + 100))" click 3
  WHAT="the menu" wait_windows 2
  xdotool key Down Down Right
  WHAT="the settings submenu" wait_windows 3
  local i
  for ((i = 1; i < $1; i++)); do xdotool key Down; done
  xdotool key Return
  wait_for "dialog $1" dialog_window
}

for step in "1 Escape" "1 Return" "2 Return" "2 Escape" "3 Escape"; do
  set -- $step
  open_menu_dialog "$1"
  focus_window "$DIALOG"
  xdotool key "$2"
  wait_windows 1
  # The program still takes input after the close: F5 deals. A program that the close ended, at once
  # or by a quit it posted, takes no key after it, and the wait says that it ended.
  focus_window "$WIN"
  board=$(shot_sum)
  xdotool key F5
  WHAT="F5 after closing dialog $1 with $2 to deal" wait_change "$board" shot_sum
done

xdotool key Escape
wait_exit
expect_eq "$(ini_keys)" "9" "keys in Zormi.ini after Esc"
echo PASS
