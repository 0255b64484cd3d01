# shellcheck shell=bash
# Shared steps of the end-to-end tests: a private X server with a light window manager, the
# program copied alone into a fresh directory, and pixel reads of its window. The same scripts
# drive the Linux program and zormi.exe, which runs through Wine in a prefix of the test's own.
set -euo pipefail

# $1: the program to test; a script that brings its own (the package's) leaves it out.
ZORMI_BIN=${1:-}
WORK=$(mktemp -d)
XVFB_PID='' WM_PID='' APP_PID=''
case $ZORMI_BIN in
  *.exe) ON_WINE=1 ;;
  *) ON_WINE= ;;
esac

cleanup() {
  [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null || true
  if [ -n "$ON_WINE" ] && [ -n "${WINEPREFIX:-}" ]; then
    # This prefix's server and its programs (services, explorer) only; it ends before its X
    # server does, so nothing of it is left waiting on a display that has gone.
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    rm -rf "$WINEPREFIX"
  fi
  [ -n "$WM_PID" ] && kill "$WM_PID" 2>/dev/null || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# How long to wait for a sign of progress before giving up: generous, for a loaded machine. Every
# wait polls, so a quick machine waits no longer than it must.
E2E_WAIT=${ZORMI_E2E_WAIT:-120}

# Polls COMMAND... every 0.1 s until it succeeds; fails naming WHAT after E2E_WAIT seconds, or
# at once if the program (APP_PID) has ended meanwhile.
wait_for() {
  local what=$1
  shift
  local deadline=$((SECONDS + E2E_WAIT))
  until "$@"; do
    [ -z "${APP_PID:-}" ] || kill -0 "$APP_PID" 2>/dev/null || fail "the program ended while waiting for $what"
    [ "$SECONDS" -lt "$deadline" ] || fail "gave up after $E2E_WAIT s waiting for $what"
    sleep 0.1
  done
}

# A private X server on a display number it picks itself, so tests can run side by side.
start_x() {
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$WORK/display" >/dev/null 2>&1 &
  XVFB_PID=$!
  wait_for "the X server" test -s "$WORK/display"
  DISPLAY=":$(head -1 "$WORK/display")"
  export DISPLAY
  export DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent
  export HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home/.config" XDG_CACHE_HOME="$WORK/home/.cache" \
    XDG_DATA_HOME="$WORK/home/.local/share" XDG_RUNTIME_DIR="$WORK/runtime"
  mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
  # The fontconfig cache is machine-wide; keep it so a start takes its usual time.
  mkdir -p "$XDG_CACHE_HOME" && [ -d /root/.cache/fontconfig ] && cp -r /root/.cache/fontconfig "$XDG_CACHE_HOME/" || true
  # openbox names itself on the root window before it handles requests: a window mapped in
  # between stays unmapped for good. --startup runs once it is ready for them.
  openbox --startup "touch $WORK/wm-ready" >"$WORK/openbox.log" 2>&1 &
  WM_PID=$!
  wait_for "the window manager to start" test -e "$WORK/wm-ready"
}

APP_DIR="$WORK/app"
mkdir -p "$APP_DIR"
# APP_EXE: the program beside its settings file; APP_CMD: how to start it.
if [ -n "$ON_WINE" ]; then
  APP_EXE="$APP_DIR/zormi.exe"
  APP_CMD=(wine "$APP_EXE")
else
  APP_EXE="$APP_DIR/zormi"
  APP_CMD=(env QT_QPA_PLATFORM=xcb "$APP_EXE")
fi
[ -z "$ZORMI_BIN" ] || cp "$ZORMI_BIN" "$APP_EXE"

# A prefix of this test's own, so that tests run side by side, each with its own X server, and
# stopping one's server stops nothing of another's. Copied from the build's prepared prefix
# (ZORMI_E2E_WINE_TEMPLATE) when there is one: a second or so against several of wineboot.
if [ -n "$ON_WINE" ]; then
  export WINEPREFIX=${ZORMI_E2E_WINEPREFIX:-$WORK/wineprefix} WINEARCH=win64 WINEDEBUG=-all \
    WINEDLLOVERRIDES="mscoree,mshtml="
  # A run stopped by its time limit cannot clean up: its server may still hold the old copy.
  if [ -d "$WINEPREFIX" ]; then
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
  fi
  rm -rf "$WINEPREFIX"
  if [ -f "${ZORMI_E2E_WINE_TEMPLATE:-}/system.reg" ]; then
    # Windows' own files (most of the 700 MB) are only read: hard links share them. What a run
    # writes in place (the users' folders) is copied; the registry files are replaced whole by the
    # server, never written through a link, but copied too to keep the template out of reach. The
    # unit tests may be running in the template meanwhile: a temporary file of theirs that goes
    # while it is copied is simply left out (hence the ignored errors, and the check below).
    template=$ZORMI_E2E_WINE_TEMPLATE
    cp -al "$template" "$WINEPREFIX" 2>/dev/null || true
    if [ -f "$WINEPREFIX/system.reg" ]; then
      for reg in "$template"/*.reg; do cp --remove-destination "$reg" "$WINEPREFIX/"; done
      rm -rf "$WINEPREFIX/drive_c/users"
      cp -a "$template/drive_c/users" "$WINEPREFIX/drive_c/users" 2>/dev/null || true
    else  # on another file system: no hard links
      rm -rf "$WINEPREFIX"
      cp -a "$template" "$WINEPREFIX" 2>/dev/null || true
    fi
    for f in system.reg user.reg userdef.reg drive_c/windows/system32/kernel32.dll drive_c/users; do
      [ -e "$WINEPREFIX/$f" ] || fail "the copy of the Wine prefix lacks $f"
    done
  else
    (unset DISPLAY; bash "$(dirname "${BASH_SOURCE[0]}")/../../scripts/wine-prefix.sh" start) >"$WORK/wineboot.log" 2>&1 ||
      fail "wineboot: $(cat "$WORK/wineboot.log")"
  fi
  [ -f "$WINEPREFIX/system.reg" ] || fail "the Wine prefix $WINEPREFIX is not complete"
fi

# Starts the program and waits for its window; sets APP_PID and WIN. Under Wine, APP_PID is the
# program itself: wine execs its loader, and the window's _NET_WM_PID names that process.
start_app() {
  "${APP_CMD[@]}" >"$WORK/app.log" 2>&1 &
  APP_PID=$!
  wait_window
}

# Waits until the program's window is mapped and its first paint has finished, then activates
# it; sets WIN.
wait_window() {
  WIN=
  wait_for "the program's window to be mapped" window_mapped
  PAINT_LAST=
  wait_for "the program's first paint" first_paint_done
  xdotool windowactivate --sync "$WIN" >/dev/null 2>&1 || true
}
window_mapped() {
  WIN=$(xdotool search --onlyvisible --pid "$APP_PID" 2>/dev/null | head -1) || true
  [ -n "$WIN" ] && return 0
  kill -0 "$APP_PID" 2>/dev/null || fail "the program ended before its window appeared: $(cat "$WORK/app.log")"
  return 1
}
# A window not painted yet shows one colour (or the root's two); the board has more. Done when
# two reads in a row agree.
first_paint_done() {
  local now colours
  xwd -id "$WIN" -silent >"$WORK/paint.xwd" 2>/dev/null || return 1
  colours=$(/usr/bin/convert "xwd:$WORK/paint.xwd" -format %k info:) || return 1
  now=$(md5sum <"$WORK/paint.xwd")
  [ "$colours" -ge 3 ] && [ "$now" = "$PAINT_LAST" ] && return 0
  PAINT_LAST=$now
  return 1
}

# Waits until the program shows N windows (the board and an error box or a dialog make two).
wait_windows() { wait_for "$1 windows of the program" has_windows "$1"; }
has_windows() { [ "$(xdotool search --onlyvisible --pid "$APP_PID" 2>/dev/null | wc -l)" -eq "$1" ]; }

# Chooses the settings submenu's item N (1: font, 2: gap colour, 3: tile colour, 4: the default look)
# from the keyboard, the menu opened by the menu key; the caller waits for what it does.
settings_item() {
  xdotool key Menu
  local downs=() i
  for ((i = 1; i < $1; i++)); do downs+=(Down); done
  xdotool key Down Down Right "${downs[@]}" Return
}
# Closes the open dialog with Esc and waits until the board is the program's only window.
close_dialog() {
  xdotool key Escape
  xdotool keyup Escape
  wait_windows 1
}
# choose_default_look BEFORE COMMAND...: the default look from the keyboard; waits until the output
# of COMMAND... (a pixel's colour) is no longer BEFORE.
choose_default_look() {
  settings_item 4
  WHAT="the default look" wait_change "$@"
}

# Waits until the output of COMMAND... differs from BEFORE (changes) or equals it (returns to).
wait_change() { wait_for "${WHAT:-a change on the screen}" output_differs "$@"; }
wait_same() { wait_for "${WHAT:-the screen to return}" output_equals "$@"; }
output_differs() { [ "$("${@:2}")" != "$1" ]; }
output_equals() { [ "$("${@:2}")" = "$1" ]; }

# Sets X, Y to the client area's position on the screen (xdotool's own reading is off under a
# window manager's frame).
client_origin() {
  X=$(xwininfo -id "$WIN" | sed -n 's/^ *Absolute upper-left X: *//p')
  Y=$(xwininfo -id "$WIN" | sed -n 's/^ *Absolute upper-left Y: *//p')
}

# Waits for the program to end.
wait_exit() {
  wait_for "the program to end" program_ended
  wait "$APP_PID" 2>/dev/null || true  # not this shell's child when found by its name
  APP_PID=
}

# unused_uid START [DIR]: the first uid from START with no account, no process and, when DIR is
# given, no file in DIR.
unused_uid() {
  local uid=$1
  while getent passwd "$uid" >/dev/null || pgrep -u "$uid" >/dev/null ||
    { [ -n "${2:-}" ] && [ -n "$(find "$2" -uid "$uid" -print -quit)" ]; }; do
    uid=$((uid + 1))
  done
  echo "$uid"
}
program_ended() { ! kill -0 "$APP_PID" 2>/dev/null; }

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

# Prints "r,g,b" of the system colour NAME (ButtonFace, WindowFrame, ButtonHilight) as the program
# resolves it: the Qt layer uses the classic palette; Wine takes the prefix's own, from its
# registry, so a test compares against what it reads there.
sys_colour() {
  local rgb
  if [ -n "$ON_WINE" ]; then
    rgb=$(sed -n '/^\[Control Panel\\\\Colors\]/,/^\[/p' "$WINEPREFIX/user.reg" |
      sed -n "s/^\"$1\"=\"\([0-9]*\) \([0-9]*\) \([0-9]*\)\"\r*\$/\1,\2,\3/p")
  else
    case $1 in
      ButtonFace) rgb=192,192,192 ;;
      WindowFrame) rgb=0,0,0 ;;
      ButtonHilight) rgb=255,255,255 ;;
    esac
  fi
  [ -n "${rgb:-}" ] || fail "no value for the system colour $1"
  echo "$rgb"
}

expect_eq() { [ "$1" = "$2" ] || fail "$3: expected '$2', got '$1'"; }

# The game's keys in a settings file (the program's own Zormi.ini by default).
ini_keys() { grep -c -E '^(Color|Size|Name|Bold|Italic|Underline|StrikeOut|BkColor|BlColor)=' "${1:-$APP_DIR/Zormi.ini}"; }
