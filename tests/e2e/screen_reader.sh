#!/usr/bin/env bash
# What a screen reader reads over AT-SPI: the window a frame named by its caption, the board a 4 x 4
# table of cells named by their tiles, a click's move and a key's told as the new names of the cells
# they changed, the reader's focus on the gap when the window opens and on the tile that moved after
# each move, the menu's items heard by their names with their shortcuts apart, a dialog keeping the
# reader while it is up and the menu and the dialog giving it back to the board, and a game played to
# its end from the keyboard ending in the question, an alert with its text and its buttons named.
# A session bus of the test's own, on which the accessibility bus is started when first asked for.
# That bus's socket goes under XDG_RUNTIME_DIR (else ~/.cache/at-spi, the same for every run): a
# directory of the run's own, so that runs side by side do not take over each other's.
if [ -z "${ZORMI_E2E_SESSION_BUS:-}" ]; then
  bus_runtime=$(mktemp -d)
  status=0
  ZORMI_E2E_SESSION_BUS=1 XDG_RUNTIME_DIR=$bus_runtime dbus-run-session -- bash "$0" "$@" || status=$?
  rm -rf "$bus_runtime"
  exit "$status"
fi
source "$(dirname "$0")/lib.sh"
SESSION_BUS=$DBUS_SESSION_BUS_ADDRESS
start_x
export DBUS_SESSION_BUS_ADDRESS=$SESSION_BUS QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
# The platform's button labels follow the desktop's language: English here, whatever the machine's.
unset LANGUAGE LC_ALL LC_MESSAGES
export LANG=C.UTF-8
TREE=("/usr/bin/python3" "$(dirname "$0")/a11y_tree.py")
SOLVE=("/usr/bin/python3" "$(dirname "$0")/solve_board.py")

# Listening before the program starts, so the program knows from its start that a reader wants to be
# told of name changes.
"${TREE[@]}" listen "$WORK/events" 2>"$WORK/listen.log" &
LISTEN_PID=$!
trap 'kill "$LISTEN_PID" 2>/dev/null || true; cleanup' EXIT
listening() { grep -qx ready "$WORK/events" 2>/dev/null; }
describe_listening() { echo "«$(cat "$WORK/listen.log")»"; }
wait_for "the event listener to register" listening

start_app

# board_is EXPECTED: the tree as a11y_tree.py board prints it is EXPECTED.
board_is() {
  SEEN=$("${TREE[@]}" board "$APP_PID" 2>&1) || true
  [ "$SEEN" = "$1" ]
}
# The board's text: the frame, the table and its cells row by row, from the cell in the focused
# state ("ROW,COL") and the tiles given as 16 words (0 for the gap).
expected_board() {
  local focus=$1 tiles=("${@:2}") row col name
  printf 'frame Зорми\ntable 4x4'
  for row in 1 2 3 4; do
    for col in 1 2 3 4; do
      name=${tiles[$(((row - 1) * 4 + col - 1))]}
      [ "$name" = 0 ] && name=пусто
      printf '\ntable cell %s,%s %s' "$row" "$col" "$name"
      [ "$row,$col" = "$focus" ] && printf ' focused'
    done
  done
}
# focused_on WHAT: the focus that a reader was told of last is on WHAT.
focused_on() {
  SEEN=$(grep '^focused' "$WORK/events" | tail -1)
  [ "$SEEN" = "focused $1" ]
}

# The window opens with the keyboard, and the reader lands on the gap, where play starts.
WHAT="the frame, the table and the tiles in order" wait_for "the board in order, the gap focused" \
  board_is "$(expected_board 4,4 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 0)"
wait_for "the reader's focus on the gap" focused_on "table cell 4,4 пусто"

# Tile 15, left of the gap, slides right into it; the reader stands on it in the gap's old cell, the
# one it stood on already, and so hears it anew.
client_origin
xdotool mousemove "$((X + 125))" "$((Y + 175))" click 1
wait_for "the cells' new names after tile 15 slid right" \
  board_is "$(expected_board 4,4 1 2 3 4 5 6 7 8 9 10 11 12 13 14 0 15)"
wait_for "the reader's focus on tile 15 where it went" focused_on "table cell 4,4 15"

# Each of the two cells told its new name, and no other was: told EXPECTED, the changes so far as
# "INDEX NAME" lines (index from 0, row by row), in the order told.
told() {
  SEEN=$(grep '^changed' "$WORK/events" | sed 's/^changed table cell //')
  [ "$SEEN" = "$1" ]
}
describe_told() { echo "«$SEEN»"; }
click_told=$'14 пусто\n15 15'
wait_for "name changes for the two cells of the click's move" told "$click_told"

# Left slides the tile right of the gap, 15, back: a key move is told as a click's is.
activate "$WIN"
xdotool key Left
wait_for "the cells' new names after Left slid tile 15 back" \
  board_is "$(expected_board 4,3 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 0)"
wait_for "name changes for the two cells of the key's move" told "$click_told"$'\n14 15\n15 пусто'
wait_for "the reader's focus on tile 15 back in its cell" focused_on "table cell 4,3 15"

# The menu from the keyboard: each item a reader lands on is heard by its name, and its shortcut as
# its key binding, not in its name. Closed, it gives the reader back to the tile it stood on.
xdotool key Menu
WHAT="the menu from the menu key" wait_windows 2
for item in "Новая игра | F5" "Настройка | Alt+Н" "Выход | Esc"; do
  xdotool key Down
  wait_for "the focus on the menu item «$item»" focused_on "menu item $item"
done
xdotool key Escape
WHAT="the menu to close" wait_windows 1
wait_for "the reader's focus back on tile 15 after the menu" focused_on "table cell 4,3 15"

# A dialog keeps the reader while it is up (the board's focus-in, as the menu closes, must not pull
# it back), and gives it back to the tile when it closes.
xdotool key Menu
WHAT="the menu from the menu key" wait_windows 2
xdotool key Down Down
wait_for "the focus on «Настройка»" focused_on "menu item Настройка | Alt+Н"
xdotool key Right
wait_for "the focus on «Шрифт...»" focused_on "menu item Шрифт... | "
xdotool key Return
WHAT="the font dialog" wait_windows 2
in_dialog() {
  SEEN=$(grep '^focused' "$WORK/events" | tail -1)
  [[ $SEEN != "focused menu item "* && $SEEN != "focused frame Зорми | " && $SEEN != "focused table cell "* ]]
}
wait_for "the reader's focus in the font dialog" in_dialog
pulled=$(sed -n '/^focused menu item Шрифт/,$p' "$WORK/events" | grep '^focused table cell') &&
  fail "expected the reader left in the font dialog, but it was put on «${pulled#focused }»"
xdotool key Escape
WHAT="the font dialog to close" wait_windows 1
wait_for "the reader's focus back on tile 15 after the dialog" focused_on "table cell 4,3 15"

# A game played to its end as a blind player would: F5 deals, the reader lands on the new gap, and
# the board read over AT-SPI is solved with the arrows. The last move asks the question, an alert
# whose text and buttons a reader can speak, the reader on its Yes; Yes deals again, and the reader
# is back on the board, on the new gap.
xdotool key F5
# A deal: the board out of order, its gap focused and the reader told of it last.
dealt() {
  board=$("${TREE[@]}" board "$APP_PID" 2>&1) || return 1
  [ "${board// focused/}" != "$(expected_board "" 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 0)" ] &&
    gap=$(grep -o '[1-4],[1-4] пусто focused$' <<<"$board") &&
    focused_on "table cell ${gap% focused}"
}
describe_dealt() { echo "the board «$board», the last focus «$(grep '^focused' "$WORK/events" | tail -1)»"; }
wait_for "a deal, the reader on its gap" dealt
mapfile -t keys < <("${SOLVE[@]}" <<<"$board")
[ ${#keys[@]} -gt 0 ] || fail "expected keys that solve the dealt board «$board»"
xdotool key --delay 20 "${keys[@]}"
question_is() {
  SEEN=$("${TREE[@]}" windows "$APP_PID" 2>&1) || true
  [ "$SEEN" = "$1" ]
}
WHAT="the question after ${#keys[@]} moves" wait_for "the question as an alert with its text and buttons" \
  question_is "$(printf '%s\n' "alert Игра окончена..." "  label Хотите сыграть ещё раз?" "  push button Yes" \
    "  push button No")"
wait_for "the reader's focus on the question's Yes" focused_on "push button Yes | Alt+Y"
xdotool key Return
WHAT="Yes to deal again" wait_windows 1
wait_for "a new deal after Yes, the reader on its gap" dealt
echo PASS
