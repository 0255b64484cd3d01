#!/usr/bin/env bash
# A disk that fills up during the save at close: the error box shows, the window stays open, and
# the settings file is left exactly as it was.
source "$(dirname "$0")/lib.sh"
start_x

# A big file full of foreign lines, so the save's rewrite needs room the disk does not have.
{
  printf '[Font]\r\nSize=8\r\n'
  for i in $(seq 4000); do printf 'Foreign%05d=some text that the game must keep\r\n' "$i"; done
} >"$WORK/Zormi.ini"
size_kb=$(( $(stat -c %s "$WORK/Zormi.ini") / 1024 + 1 ))

how=
mount_point=$APP_DIR
if mount -t tmpfs -o size=$(( $(stat -c %s "$ZORMI_BIN") / 1024 + size_kb + 64 ))k tmpfs "$mount_point" 2>/dev/null; then
  how=tmpfs
  trap 'umount -l "$mount_point" 2>/dev/null || true; cleanup' EXIT
  # The program in a folder of the file system's, mode 755: the file system's root is 1777, a folder
  # others may write, and Wine shows a mount point as a junction; in either the look would go to the
  # user's own copy instead.
  APP_DIR=$mount_point/game
  mkdir -m 755 "$APP_DIR"
  APP_EXE=$APP_DIR/${APP_EXE##*/}
  APP_CMD=("${APP_CMD[@]:0:${#APP_CMD[@]}-1}" "$APP_EXE")
  cp "$ZORMI_BIN" "$APP_EXE"
  cp "$WORK/Zormi.ini" "$APP_DIR/Zormi.ini"
  # Fill what is left, so the rewrite runs out of room half-way.
  head -c $(( $(df --output=avail -B1 "$APP_DIR" | tail -1) - 16384 )) /dev/zero >"$APP_DIR/filler" 2>/dev/null || true
  start_app
elif [ -n "$ON_WINE" ]; then
  # A file-size limit would bind Wine's server as well as the program: no full disk to show.
  echo "SKIP: no tmpfs to fill (mount refused)"
  exit 77
else
  how='ulimit'
  cp "$WORK/Zormi.ini" "$APP_DIR/Zormi.ini"
  # The limit ends a process with SIGXFSZ unless it is ignored; ignored, the write fails (EFBIG).
  ulimit_kb=$((size_kb / 2))
  (trap '' XFSZ; ulimit -f "$ulimit_kb"; exec "${APP_CMD[@]}") >"$WORK/app.log" 2>&1 &
  APP_PID=$!
  wait_window
fi
echo "disk full by $how"
original=$(md5sum <"$WORK/Zormi.ini")

wmctrl -i -c "$WIN"
wait_windows 2 # the board and the error box; wait_for fails if the program ended instead
expect_eq "$(md5sum <"$APP_DIR/Zormi.ini")" "$original" "the settings file after the failed save"
compgen -G "$APP_DIR/.Zormi.ini.*" >/dev/null && fail "a temporary file was left behind: $(compgen -G "$APP_DIR/.Zormi.ini.*")"

xdotool key Return # OK on the error box
wait_windows 1 # and the board stays
kill -9 "$APP_PID"
wait "$APP_PID" 2>/dev/null || true
APP_PID=
echo PASS
