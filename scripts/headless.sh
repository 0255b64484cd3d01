#!/usr/bin/env bash
# Runs PROGRAM on a virtual screen (Xvfb) with a light window manager (openbox), served by x11vnc
# on 127.0.0.1 only, behind a fresh random password kept in a file only the user can read.
# Ctrl+C, SIGTERM (a logout, `kill`) and SIGHUP (the terminal closing) close the program as its
# close button does (so it can save), then stop the rest; the script then exits with the program's
# status (0 after a clean close). A second signal, or a close still unfinished after
# ZORMI_CLOSE_WAIT seconds (5), stops all at once.
# Usage: scripts/headless.sh PROGRAM
set -uo pipefail
program=${1:?usage: headless.sh PROGRAM}
close_wait=${ZORMI_CLOSE_WAIT:-5}
cd "$(dirname "$0")/.." || exit 1
source scripts/deps.sh

no_display() {
  echo "Zormi needs a display: none is set, and a virtual one (Xvfb with x11vnc) could not be started${1:+ ($1)}." >&2
  exit 1
}
zormi_install_missing "${ZORMI_HEADLESS_PACKAGES[@]}" >/dev/null 2>&1 ||
  no_display "installing ${ZORMI_HEADLESS_PACKAGES[*]} failed"
for tool in Xvfb x11vnc openbox wmctrl; do
  command -v "$tool" >/dev/null || no_display "$tool is missing"
done

state=$(mktemp -d "${TMPDIR:-/tmp}/zormi-vnc.XXXXXX") # mode 0700: only this user gets in
# Qt wants a runtime directory of the user's own; root's login often has none.
[ -n "${XDG_RUNTIME_DIR:-}" ] || { mkdir -m 700 "$state/runtime" && export XDG_RUNTIME_DIR=$state/runtime; }
xvfb='' wm='' vnc='' app=''
stop() {
  trap - INT TERM EXIT
  for pid in $app $vnc $wm $xvfb; do kill "$pid" 2>/dev/null; done
  for pid in $app $vnc $wm $xvfb; do wait "$pid" 2>/dev/null; done
  rm -rf "$state"
}
trap 'stop; exit 143' TERM HUP
trap stop EXIT

# Each helper gets a session of its own: the terminal's Ctrl+C reaches this script alone, which
# then closes the program properly instead of the X server dying under it.
setsid Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$state/display" >/dev/null 2>&1 &
xvfb=$!
# Each helper is waited for until it is ready or has ended, however busy the machine is.
until [ -s "$state/display" ]; do
  kill -0 "$xvfb" 2>/dev/null || no_display "Xvfb did not start"
  sleep 0.05
done
DISPLAY=":$(head -1 "$state/display")"
export DISPLAY

# Title bars, moving, and keys for the focused window without the pointer over it. openbox names
# itself on the screen before it handles requests, and a window mapped in between would stay
# unmapped for good: its --startup command runs once it is ready.
setsid openbox --startup "touch '$state/wm-ready'" >"$state/openbox.log" 2>&1 &
wm=$!
until [ -e "$state/wm-ready" ]; do
  kill -0 "$wm" 2>/dev/null || no_display "openbox did not start"
  sleep 0.05
done

password=$(head -c 12 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 8)
(umask 077 && x11vnc -storepasswd "$password" "$state/passwd" >/dev/null 2>&1) || no_display "x11vnc could not store a password"

# The ports from 5900 up that nothing listens on yet. x11vnc's own search for a free port spends
# 5 s on IPv6 names where "localhost" has no IPv6 address; given a port it starts at once.
free_ports() {
  local used p
  used=$(awk '$4 == "0A" { split($2, a, ":"); print a[2] }' /proc/net/tcp /proc/net/tcp6 2>/dev/null)
  for p in $(seq 5900 5999); do
    grep -qx "$(printf '%04X' "$p")" <<<"$used" || echo "$p"
  done | head -5
}
port=
for try in $(free_ports); do
  : >"$state/x11vnc.out"
  setsid x11vnc -display "$DISPLAY" -localhost -rfbport "$try" -rfbauth "$state/passwd" -forever -shared \
    -quiet -o "$state/x11vnc.log" >"$state/x11vnc.out" 2>&1 &
  vnc=$!
  while :; do
    grep -qx "PORT=$try" "$state/x11vnc.out" && port=$try && break 2
    kill -0 "$vnc" 2>/dev/null || break # the port was taken meanwhile: the next one
    sleep 0.1
  done
  kill "$vnc" 2>/dev/null
  wait "$vnc" 2>/dev/null
  vnc=''
done
[ -n "$port" ] || no_display "x11vnc did not start"

interrupts=0
trap 'interrupts=$((interrupts + 1))' INT TERM HUP
setsid "$program" &
app=$!
# host::port is a TCP port for every viewer; host:N would be display N, port 5900 + N.
cat <<MSG
Zormi is running on a virtual screen, served by VNC on this machine only.
  Address:  127.0.0.1::$port
  Password: $password   (a new one at every start)
  On this machine:       vncviewer 127.0.0.1::$port
  Without typing it:     vncviewer -passwd $state/passwd 127.0.0.1::$port
                         (the file is readable by you alone and goes away when this stops)
  From another machine:  ssh -L $port:127.0.0.1:$port $(id -un)@$(hostname), then vncviewer 127.0.0.1::$port there
  A viewer, on Debian:   the package tigervnc-viewer or xtightvncviewer gives vncviewer
Press Ctrl+C (or send SIGTERM) to close the game, which keeps its look; press it again to stop at once.
MSG

# The main window is the program's first in the window manager's list (mapping order).
request_close() {
  local win
  win=$(wmctrl -lp 2>/dev/null | awk -v pid="$app" '$3 == pid {print $1; exit}')
  [ -n "$win" ] && wmctrl -i -c "$win"
}

closing='' ticks=0 status=0
while kill -0 "$app" 2>/dev/null; do
  if [ "$interrupts" -ge 2 ]; then
    echo "Stopping at once."
    exit 130
  elif [ "$interrupts" -eq 1 ] && [ -z "$closing" ]; then
    echo "Closing the game..."
    closing=1
    request_close || { echo "The game has no window to close; stopping."; exit 130; }
  fi
  if [ -z "$closing" ]; then
    wait "$app" # returns early when Ctrl+C arrives
    status=$?
  else
    sleep 0.1
    ticks=$((ticks + 1))
    if [ "$ticks" -ge $((close_wait * 10)) ]; then
      echo "The game did not close within $close_wait s (an error box may be up); stopping."
      exit 130
    fi
  fi
done
wait "$app" 2>/dev/null
last=$?
[ "$last" -eq 127 ] || status=$last # 127: the loop's wait has reaped it already
exit "$status"
