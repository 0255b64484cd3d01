#!/usr/bin/env bash
# What a screen reader reads over AT-SPI: the window a frame named by its caption, the board a 4 x 4
# table of cells named by their tiles, a click's move and a key's told as the new names of the cells
# they changed, and the menu's items heard by their names with their shortcuts apart.
# A session bus of the test's own, on which the accessibility bus is started when first asked for.
if [ -z "${ZORMI_E2E_SESSION_BUS:-}" ]; then
  ZORMI_E2E_SESSION_BUS=1 exec dbus-run-session -- bash "$0" "$@"
fi
source "$(dirname "$0")/lib.sh"
SESSION_BUS=$DBUS_SESSION_BUS_ADDRESS
start_x
export DBUS_SESSION_BUS_ADDRESS=$SESSION_BUS QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
TREE=("/usr/bin/python3" "$(dirname "$0")/a11y_tree.py")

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
# The board's text: the frame, the table and its cells row by row, from the tiles given as 16 words
# (0 for the gap).
expected_board() {
  local tiles=("$@") row col name
  printf 'frame Зорми\ntable 4x4'
  for row in 1 2 3 4; do
    for col in 1 2 3 4; do
      name=${tiles[$(((row - 1) * 4 + col - 1))]}
      [ "$name" = 0 ] && name=пусто
      printf '\ntable cell %s,%s %s' "$row" "$col" "$name"
    done
  done
}

WHAT="the frame, the table and the tiles in order" wait_for "the board in order" \
  board_is "$(expected_board 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 0)"

# Tile 15, left of the gap, slides right into it.
client_origin
xdotool mousemove "$((X + 125))" "$((Y + 175))" click 1
wait_for "the cells' new names after tile 15 slid right" \
  board_is "$(expected_board 1 2 3 4 5 6 7 8 9 10 11 12 13 14 0 15)"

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
  board_is "$(expected_board 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 0)"
wait_for "name changes for the two cells of the key's move" told "$click_told"$'\n14 15\n15 пусто'

# The menu from the keyboard: each item a reader lands on is heard by its name, and its shortcut as
# its key binding, not in its name.
focused_on() {
  SEEN=$(grep '^focused' "$WORK/events" | tail -1)
  [ "$SEEN" = "focused $1" ]
}
xdotool key Menu
WHAT="the menu from the menu key" wait_windows 2
for item in "Новая игра | F5" "Настройка | Alt+Н" "Выход | Esc"; do
  xdotool key Down
  wait_for "the focus on the menu item «$item»" focused_on "menu item $item"
done
xdotool key Escape
WHAT="the menu to close" wait_windows 1
echo PASS
