#!/usr/bin/env bash
# Runs PROGRAM on a virtual screen (Xvfb) served by x11vnc on 127.0.0.1 only, behind a fresh random
# password kept in a file only the user can read. Ctrl+C stops all of it.
# Usage: scripts/headless.sh PROGRAM
set -uo pipefail
program=${1:?usage: headless.sh PROGRAM}
cd "$(dirname "$0")/.."
source scripts/deps.sh

no_display() {
  echo "Zormi needs a display: none is set, and a virtual one (Xvfb with x11vnc) could not be started${1:+ ($1)}." >&2
  exit 1
}
zormi_install_missing xvfb xauth x11vnc >/dev/null 2>&1 || no_display "installing xvfb and x11vnc failed"
command -v Xvfb >/dev/null && command -v x11vnc >/dev/null || no_display "Xvfb or x11vnc is missing"

state=$(mktemp -d "${TMPDIR:-/tmp}/zormi-vnc.XXXXXX")  # mode 0700: only this user gets in
xvfb= vnc= app=
stop() {
  trap - INT TERM EXIT
  for pid in $app $vnc $xvfb; do kill "$pid" 2>/dev/null; done
  for pid in $app $vnc $xvfb; do wait "$pid" 2>/dev/null; done
  rm -rf "$state"
}
trap 'stop; exit 130' INT
trap 'stop; exit 143' TERM
trap stop EXIT

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$state/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$state/display" ] && break; sleep 0.05; done
[ -s "$state/display" ] || no_display "Xvfb did not start"
display=":$(head -1 "$state/display")"

password=$(head -c 12 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 8)
(umask 077 && x11vnc -storepasswd "$password" "$state/passwd" >/dev/null 2>&1) || no_display "x11vnc could not store a password"
x11vnc -display "$display" -localhost -rfbauth "$state/passwd" -forever -shared -quiet \
  -o "$state/x11vnc.log" >"$state/x11vnc.out" 2>&1 &
vnc=$!
port=
for _ in $(seq 100); do
  port=$(sed -n 's/^PORT=\([0-9]*\)$/\1/p' "$state/x11vnc.out" | head -1)
  [ -n "$port" ] && break
  kill -0 "$vnc" 2>/dev/null || break
  sleep 0.1
done
[ -n "$port" ] || no_display "x11vnc did not start"

DISPLAY=$display "$program" &
app=$!
cat <<MSG
Zormi is running on a virtual screen, served by VNC on this machine only (127.0.0.1:$port).
  On this machine:  vncviewer 127.0.0.1:$port
  From another one: ssh -L $port:127.0.0.1:$port $(id -un)@$(hostname), then vncviewer 127.0.0.1:$port there
  Password: $password   (also in $state/passwd, readable by you alone; a new one at every start)
Press Ctrl+C to stop.
MSG
wait "$app"
