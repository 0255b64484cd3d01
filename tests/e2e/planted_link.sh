#!/usr/bin/env bash
# The program in a folder that every user may write (mode 1777), where another user has put a link
# named Zormi.ini to a file of the player's: the game neither shows the look in the link's target nor
# writes through the link. The look goes to the player's own copy, the target and the folder stay as
# they were, and the next start reads the copy.
source "$(dirname "$0")/lib.sh"
victim=$WORK/private.ini
printf '[Form]\r\nBkColor=255\r\n; the player'"'"'s own\r\n' >"$victim"
victim_bytes=$(md5sum <"$victim")
chmod 1777 "$APP_DIR"
ln -s "$victim" "$APP_DIR/Zormi.ini"
chown -h "$(unused_uid 40600)" "$APP_DIR/Zormi.ini"
folder() { (cd "$APP_DIR" && find . -printf '%p %m %u %s %l\n' | sort); }
folder >"$WORK/app.before"
start_x
if [ -n "$ON_WINE" ]; then
  copy=$WINEPREFIX/drive_c/users/$(id -un)/AppData/Local/Zormi/Zormi.ini
else
  copy=$XDG_CONFIG_HOME/zormi/Zormi.ini
fi

start_app
face=$(sys_colour ButtonFace)
expect_eq "$(pixel 175 175)" "$face" "the gap at the start, not the red of the link's target"
wmctrl -i -c "$WIN"
wait_exit
expect_eq "$(md5sum <"$victim")" "$victim_bytes" "the link's target after the close"
folder | diff "$WORK/app.before" - || fail "the close changed the program's folder"
[ -f "$copy" ] || fail "no copy at $copy: $(cat "$WORK/app.log")"
expect_eq "$(ini_keys "$copy")" "9" "keys in the copy"
grep -q "player's own" "$copy" && fail "the copy started from the link's target"

# The second start reads the copy: a red gap there shows red.
sed -i 's/^BkColor=.*/BkColor=255\r/' "$copy"
start_app
expect_eq "$(pixel 175 175)" "255,0,0" "the gap at the second start, from the copy"
wmctrl -i -c "$WIN"
wait_exit
expect_eq "$(md5sum <"$victim")" "$victim_bytes" "the link's target after the second close"
folder | diff "$WORK/app.before" - || fail "the second close changed the program's folder"
echo PASS
