#!/usr/bin/env bash
# With no display the game runs on a virtual screen under a window manager, behind VNC on
# 127.0.0.1 only with a password in a file only the user can read. Ctrl+C, sent to the whole
# process group as a terminal does, closes the game as its close button does (it saves), then
# stops the rest; a second Ctrl+C, or a close that hangs on an error box, stops everything.
source "$(dirname "$0")/lib.sh"
top=$(cd "$(dirname "$0")/../.." && pwd)
RUNNER= OUT=/dev/null
# A failed check must not leave a runner behind: a second SIGTERM makes it stop what it started at
# once. The second goes once the runner has taken the first (it says so), or has ended of it.
stop_runner() {
  if [ -n "$RUNNER" ] && kill -TERM "$RUNNER" 2>/dev/null; then
    local looks
    for ((looks = 0; looks < E2E_WAIT * 10; looks++)); do
      grep -q '^Closing the game' "$OUT" && break
      kill -0 "$RUNNER" 2>/dev/null || break
      sleep 0.1
    done
    kill -TERM "$RUNNER" 2>/dev/null
    wait "$RUNNER" 2>/dev/null
  fi
  cleanup
}
trap stop_runner EXIT

# Starts the runner in a session of its own (RUNNER is also its process group); sets OUT, PORT,
# PASSWORD, PASSWD_FILE, GAME (the program's pid), GAME_DISPLAY and HELPERS (every child's pid).
start_headless() {
  OUT=$WORK/out.$1
  shift
  (
    unset DISPLAY WAYLAND_DISPLAY XDG_RUNTIME_DIR
    exec env "$@" setsid "$top/scripts/headless.sh" "$APP_DIR/zormi"
  ) >"$OUT" 2>&1 &
  RUNNER=$!
  wait_for "the connection instructions" grep -q '^Press Ctrl+C' "$OUT"
  PORT=$(sed -n 's/^  Address: *127\.0\.0\.1::\([0-9]*\)$/\1/p' "$OUT")
  PASSWORD=$(sed -n 's/^  Password: \([A-Za-z0-9]*\) .*/\1/p' "$OUT")
  PASSWD_FILE=$(sed -n 's/^ *Without typing it: *vncviewer -passwd \(.*\) 127\.0\.0\.1::[0-9]*$/\1/p' "$OUT")
  [ -n "$PORT" ] && [ ${#PASSWORD} -ge 8 ] && [ -n "$PASSWD_FILE" ] ||
    fail "address, password or password file missing: $(cat "$OUT")"
  GAME=$(pgrep -P "$RUNNER" -f "$APP_DIR/zormi") || fail "the game is not running; the runner printed «$(cat "$OUT")»"
  HELPERS=$(pgrep -P "$RUNNER" -d ' ' -f 'Xvfb|openbox|x11vnc|zormi')
  GAME_DISPLAY=$(tr '\0' '\n' <"/proc/$GAME/environ" | sed -n 's/^DISPLAY=//p')
  WIN=
  wait_for "the game's window to be mapped" game_window
}
game_window() {
  WIN=$(DISPLAY=$GAME_DISPLAY xdotool search --onlyvisible --pid "$GAME" 2>/dev/null | head -1) || true
  [ -n "$WIN" ]
}

# Ctrl+C as the terminal sends it: to every process of the foreground group.
ctrl_c() { kill -INT -- "-$RUNNER"; }

# Waits for the runner to end, then checks that nothing it started still runs; sets STATUS to the
# runner's exit status.
expect_all_stopped() {
  wait_for "the runner to end: $(cat "$OUT")" runner_ended
  STATUS=0
  wait "$RUNNER" || STATUS=$?
  RUNNER=
  for pid in $HELPERS; do
    kill -0 "$pid" 2>/dev/null && fail "process $pid ($(cat "/proc/$pid/comm")) still runs"
  done
  [ ! -e "$PASSWD_FILE" ] || fail "the password file was left behind"
  [ ! -e "$(dirname "$PASSWD_FILE")" ] || fail "the runner's directory was left behind"
}

runner_ended() { ! kill -0 "$RUNNER" 2>/dev/null; }

# True when the game shows N windows (the error box makes two).
game_windows() { [ "$(DISPLAY=$GAME_DISPLAY xdotool search --onlyvisible --pid "$GAME" 2>/dev/null | wc -l)" -eq "$1" ]; }

# 1. A normal run: private, managed, and Ctrl+C saves.
start_headless plain
grep -q 'tigervnc-viewer or xtightvncviewer' "$OUT" || fail "no Debian package with a viewer named: $(cat "$OUT")"
expect_eq "$(stat -c %a "$PASSWD_FILE")" "600" "the password file's mode"
expect_eq "$(stat -c %a "$(dirname "$PASSWD_FILE")")" "700" "the password directory's mode"
grep -q 'XDG_RUNTIME_DIR' "$OUT" && fail "Qt complained about its runtime directory: $(cat "$OUT")"

# Every listening socket on the port is bound to the loopback address (/proc/net/tcp, hex).
hexport=$(printf '%04X' "$PORT")
listeners=$(awk -v p=":$hexport" '$4 == "0A" && $2 ~ p"$" {print $2}' /proc/net/tcp /proc/net/tcp6)
[ -n "$listeners" ] || fail "nothing listens on $PORT"
for l in $listeners; do
  case $l in
    0100007F:* | 00000000000000000000000001000000:*) ;;
    *) fail "port $PORT is reachable from other machines ($l)" ;;
  esac
done

# The server offers VNC authentication (type 2) and nothing else.
exec 3<>"/dev/tcp/127.0.0.1/$PORT"
IFS= read -r -n 12 -u 3 version
[[ $version == RFB* ]] || fail "not a VNC server: $version"
printf 'RFB 003.008\n' >&3
expect_eq "$(od -An -tu1 -N2 <&3 | tr -s ' ')" " 1 2" "security types offered"
exec 3>&-

# A window manager frames the game, and a key reaches it with the pointer on the bare desktop.
DISPLAY=$GAME_DISPLAY wmctrl -m >/dev/null 2>&1 || fail "no window manager on the virtual screen"
parent=$(DISPLAY=$GAME_DISPLAY xwininfo -tree -id "$WIN" | sed -n 's/^ *Parent window id: \(0x[0-9a-f]*\).*/\1/p')
root=$(DISPLAY=$GAME_DISPLAY xwininfo -root | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')
[ -n "$parent" ] && [ "$parent" != "$root" ] || fail "the game's window has no frame: its parent is ${parent:-unknown}, the root $root"
DISPLAY=$GAME_DISPLAY xdotool mousemove 1000 740
board=$(DISPLAY=$GAME_DISPLAY shot_sum)
DISPLAY=$GAME_DISPLAY xdotool key F5
DISPLAY=$GAME_DISPLAY WHAT="F5, with the pointer off the window, to deal" wait_change "$board" shot_sum

[ ! -e "$APP_DIR/Zormi.ini" ] || fail "the settings file exists before the close"
ctrl_c
expect_all_stopped
[ -f "$APP_DIR/Zormi.ini" ] || fail "Ctrl+C did not close the game through its close handler: $(cat "$OUT")"
expect_eq "$(ini_keys)" "9" "keys in Zormi.ini after Ctrl+C"
grep -q 'Stopping at once\|did not close' "$OUT" && fail "one Ctrl+C did not close cleanly: $(cat "$OUT")"
expect_eq "$STATUS" "0" "the exit status after a Ctrl+C that saved"

# 1b. SIGTERM to the runner alone (a logout, kill) closes the game the same way: it saves.
rm -f "$APP_DIR/Zormi.ini"
start_headless term
kill -TERM "$RUNNER"
expect_all_stopped
[ -f "$APP_DIR/Zormi.ini" ] || fail "SIGTERM did not close the game through its close handler: $(cat "$OUT")"
expect_eq "$(ini_keys)" "9" "keys in Zormi.ini after SIGTERM"
expect_eq "$STATUS" "0" "the exit status after a SIGTERM that saved"

# 2. The close cannot save (Zormi.ini is a directory): the error box holds the window open; a
# second Ctrl+C stops everything. The long close wait leaves the second Ctrl+C alone to do it.
rm -f "$APP_DIR/Zormi.ini"
mkdir "$APP_DIR/Zormi.ini"
start_headless twice ZORMI_CLOSE_WAIT=600
ctrl_c
wait_for "the error box" game_windows 2
ctrl_c
expect_all_stopped
grep -q 'Stopping at once' "$OUT" || fail "the second Ctrl+C was not taken: $(cat "$OUT")"

# 3. The same hanging close with one Ctrl+C: after the close wait (5 s), everything stops.
start_headless hang
ctrl_c
expect_all_stopped
grep -q 'did not close within 5 s' "$OUT" || fail "no word of the hanging close: $(cat "$OUT")"
[ -d "$APP_DIR/Zormi.ini" ] || fail "the failed close changed the settings path: $(ls -ld "$APP_DIR/Zormi.ini" 2>&1)"
echo PASS
