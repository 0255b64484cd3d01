# Shared steps of the end-to-end tests: a private X server with a light window manager, the
# program copied alone into a fresh directory, and pixel reads of its window.
set -euo pipefail

ZORMI_BIN=${1:?path to the built zormi}
WORK=$(mktemp -d)
XVFB_PID= WM_PID= APP_PID=

cleanup() {
  [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null || true
  [ -n "$WM_PID" ] && kill "$WM_PID" 2>/dev/null || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# A private X server on a display number it picks itself, so tests can run side by side.
start_x() {
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$WORK/display" >/dev/null 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.05; done
  [ -s "$WORK/display" ] || fail "no X server"
  export DISPLAY=":$(head -1 "$WORK/display")"
  export DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent
  export HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home/.config" XDG_CACHE_HOME="$WORK/home/.cache" \
    XDG_DATA_HOME="$WORK/home/.local/share" XDG_RUNTIME_DIR="$WORK/runtime"
  mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
  # The fontconfig cache is machine-wide; keep it so a start takes its usual time.
  mkdir -p "$XDG_CACHE_HOME" && [ -d /root/.cache/fontconfig ] && cp -r /root/.cache/fontconfig "$XDG_CACHE_HOME/" || true
  openbox >/dev/null 2>&1 &
  WM_PID=$!
  for _ in $(seq 50); do wmctrl -m >/dev/null 2>&1 && break; sleep 0.1; done
}

APP_DIR="$WORK/app"
mkdir -p "$APP_DIR"
cp "$ZORMI_BIN" "$APP_DIR/zormi"

# Starts the program and waits for its window; sets APP_PID and WIN.
start_app() {
  QT_QPA_PLATFORM=xcb "$APP_DIR/zormi" >"$WORK/app.log" 2>&1 &
  APP_PID=$!
  wait_window
}

# Waits for the window of APP_PID and activates it; sets WIN.
wait_window() {
  WIN=
  for _ in $(seq 100); do
    WIN=$(xdotool search --onlyvisible --pid "$APP_PID" 2>/dev/null | head -1) || true
    [ -n "$WIN" ] && break
    sleep 0.1
  done
  [ -n "$WIN" ] || fail "the window did not appear"
  sleep 0.5  # the first paint
  xdotool windowactivate --sync "$WIN" >/dev/null 2>&1 || true
}

# Sets X, Y to the client area's position on the screen (xdotool's own reading is off under a
# window manager's frame).
client_origin() {
  X=$(xwininfo -id "$WIN" | sed -n 's/^ *Absolute upper-left X: *//p')
  Y=$(xwininfo -id "$WIN" | sed -n 's/^ *Absolute upper-left Y: *//p')
}

# Waits up to 10 s for the program to end; fails if it does not.
wait_exit() {
  for _ in $(seq 100); do
    kill -0 "$APP_PID" 2>/dev/null || { wait "$APP_PID" || true; APP_PID=; return 0; }
    sleep 0.1
  done
  fail "the program did not end"
}

# Prints "r,g,b" of the client-area pixel (x, y).
pixel() {
  xwd -id "$WIN" -silent >"$WORK/shot.xwd"
  /usr/bin/convert "xwd:$WORK/shot.xwd" -crop "1x1+$1+$2" -depth 8 txt:- |
    sed -n '2p' | sed -E 's/^[^(]*\(([0-9]+),([0-9]+),([0-9]+).*/\1,\2,\3/'
}

# A checksum of the client area's pixels.
shot_sum() {
  xwd -id "${1:-$WIN}" -silent >"$WORK/sum.xwd"
  /usr/bin/convert "xwd:$WORK/sum.xwd" -depth 8 rgb:- | md5sum | cut -d' ' -f1
}

expect_eq() { [ "$1" = "$2" ] || fail "$3: expected '$2', got '$1'"; }

ini_keys() { grep -c -E '^(Color|Size|Name|Bold|Italic|Underline|StrikeOut|BkColor|BlColor)=' "$APP_DIR/Zormi.ini"; }
