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

# How long a wait goes on without the sign it waits for: generous, for a loaded machine. Every wait
# polls for a sign of the program's own (a window, its pixels, its end), and stops as soon as the
# program, its X server or its window manager has ended without giving it, so a quick machine waits
# no longer than it must and a broken run says at once what went wrong.
E2E_WAIT=${ZORMI_E2E_WAIT:-120}

# wait_for WHAT COMMAND...: polls COMMAND... every 0.1 s until it succeeds. On failure it says what it
# expected (WHAT) and what it saw: SEEN, which COMMAND may set, or what describe_COMMAND prints when
# there is such a function.
wait_for() {
  local what=$1
  shift
  local deadline=$((SECONDS + E2E_WAIT))
  SEEN=
  while :; do
    # Who has ended is read before COMMAND looks: one that ends after the look is caught at the next
    # round, once COMMAND has seen the end (the program's end may be what it waits for).
    ended_processes
    "$@" && return 0
    [ -z "$GONE" ] || fail "expected $what, but $(describe_ended); last seen: $(seen "$@")"
    [ "$SECONDS" -lt "$deadline" ] ||
      fail "expected $what within $E2E_WAIT s; last seen: $(seen "$@"); $(program_state); $(machine_load)"
    sleep 0.1
  done
}
seen() {
  if declare -F "describe_$1" >/dev/null; then "describe_$1" "${@:2}"; else echo "${SEEN:-nothing}"; fi
}
# Sets GONE to those of the program, the X server and the window manager that have ended.
ended_processes() {
  GONE=
  [ -z "${APP_PID:-}" ] || kill -0 "$APP_PID" 2>/dev/null || GONE+=" program"
  [ -z "${XVFB_PID:-}" ] || kill -0 "$XVFB_PID" 2>/dev/null || GONE+=" server"
  [ -z "${WM_PID:-}" ] || kill -0 "$WM_PID" 2>/dev/null || GONE+=" wm"
}
# Says how each of GONE ended, and what it printed.
describe_ended() {
  local parts=() one
  for one in $GONE; do
    case $one in
      program) parts+=("the program ended$(exit_status "$APP_PID"), printing «$(tail -c 800 "$WORK/app.log" 2>/dev/null)»") ;;
      server) parts+=("the X server ended$(exit_status "$XVFB_PID")") ;;
      wm) parts+=("the window manager ended$(exit_status "$WM_PID"), printing «$(tail -c 800 "$WORK/openbox.log")»") ;;
    esac
  done
  printf '%s' "${parts[0]}"
  [ ${#parts[@]} -lt 2 ] || printf '; %s' "${parts[@]:1}"
}
# " (exit status N)" of an ended child of this shell (a subshell's wait reads the shell's record of
# it); nothing for a process that is not one.
exit_status() {
  local status=0
  wait "$1" 2>/dev/null || status=$?
  [ "$status" -eq 127 ] || echo " (exit status $status)"
}
# What the program is doing: its scheduler state and the processor time it has used.
program_state() {
  [ -n "${APP_PID:-}" ] || return 0
  local stat state utime stime
  stat=$(cat "/proc/$APP_PID/stat" 2>/dev/null) || { echo "the program has gone"; return 0; }
  read -r state _ _ _ _ _ _ _ _ _ _ utime stime _ <<<"${stat##*) }"
  echo "the program is in state $state with $(((utime + stime) * 1000 / $(getconf CLK_TCK))) ms of processor time"
}
machine_load() { echo "load average $(cut -d' ' -f1 /proc/loadavg) on $(nproc) processors"; }

# The processor time in nanoseconds that the program's threads have used: unchanged from one look to
# the next, the program has done nothing in between (no drawing, no event handled).
program_cpu() {
  local task sum=0 ran
  for task in "/proc/$APP_PID/task/"*/schedstat; do
    read -r ran _ <"$task" 2>/dev/null && sum=$((sum + ran))
  done
  echo "$sum"
}

# A private X server on a display number it picks itself, so tests can run side by side. -noreset:
# without it the server resets when its last client leaves (the window manager stopped, one program
# ended before the next), and a program that connects meanwhile is refused.
start_x() {
  Xvfb -displayfd 3 -noreset -screen 0 1024x768x24 -nolisten tcp 3>"$WORK/display" >/dev/null 2>&1 &
  XVFB_PID=$!
  wait_for "the X server to start" test -s "$WORK/display"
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
  PAINT_LAST= PAINT_CPU=
  wait_for "the program's first paint to finish" first_paint_done
  activate "$WIN"
}
window_mapped() {
  WIN=$(xdotool search --onlyvisible --pid "$APP_PID" 2>/dev/null | head -1) || true
  [ -n "$WIN" ]
}
describe_window_mapped() {
  local wins w
  wins=$(xdotool search --pid "$APP_PID" 2>/dev/null) || true
  [ -n "$wins" ] || { echo "no window of the program's (none with its _NET_WM_PID)"; return; }
  for w in $wins; do
    printf 'window %s: %s, %s, desktop %s; ' "$w" "$(xwininfo -id "$w" 2>/dev/null | sed -n 's/^ *Map State: *//p')" \
      "$(xprop -id "$w" WM_STATE 2>/dev/null | sed -n 's/^[[:space:]]*window state: */WM_STATE /p;/not found/s/.*/no WM_STATE/p')" \
      "$(xprop -id "$w" _NET_WM_DESKTOP 2>/dev/null | sed 's/.* = //;s/.*not found.*/none/')"
  done
  echo "the current desktop $(xprop -root _NET_CURRENT_DESKTOP 2>/dev/null | sed 's/.* = //;s/.*not found.*/none/')"
}
# A window not painted yet shows one colour (or the root's two); the board has more. Done when
# two reads in a row agree and the program has used no processor time between them: a paint cut
# short by a busy machine shows the same pixels twice, but the program is still at work.
first_paint_done() {
  local now colours cpu
  cpu=$(program_cpu)
  xwd -id "$WIN" -silent >"$WORK/paint.xwd" 2>/dev/null || { SEEN="xwd could not read the window"; return 1; }
  colours=$(/usr/bin/convert "xwd:$WORK/paint.xwd" -format %k info:) || { SEEN="an unreadable xwd"; return 1; }
  now=$(md5sum <"$WORK/paint.xwd")
  [ "$colours" -ge 3 ] && [ "$now" = "$PAINT_LAST" ] && [ "$cpu" = "$PAINT_CPU" ] && return 0
  SEEN="$colours colours"
  [ "$now" = "$PAINT_LAST" ] || SEEN+=", other pixels than the read before"
  [ "$cpu" = "$PAINT_CPU" ] || SEEN+=", the program at work since the read before"
  PAINT_LAST=$now PAINT_CPU=$cpu
  return 1
}
# Activates window $1 and waits until the window manager says it is active; with no window manager
# nothing is.
activate() {
  [ -n "${WM_PID:-}" ] || return 0
  xdotool windowactivate "$1" 2>/dev/null || true
  wait_for "window $1 to be active" is_active "$1"
}
is_active() {
  SEEN="the active window is $(xdotool getactivewindow 2>/dev/null || echo none)"
  [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ] && return 0
  # A request that came before the window manager took the window is lost: ask again.
  xdotool windowactivate "$1" 2>/dev/null || true
  return 1
}

# Waits until the program shows N windows (the board and an error box or a dialog make two).
wait_windows() { wait_for "${WHAT:+$WHAT: }$1 visible windows of the program's" has_windows "$1"; }
has_windows() {
  local count
  count=$(xdotool search --onlyvisible --pid "$APP_PID" 2>/dev/null | wc -l)
  SEEN="$count visible windows of the program's"
  [ "$count" -eq "$1" ]
}

# Sets DIALOG to the program's visible window other than the board that is not a menu (a menu is an
# override-redirect window): a dialog or a box. Menus closing as a dialog opens are passed over.
dialog_window() {
  local w
  DIALOG=
  for w in $(xdotool search --onlyvisible --pid "$APP_PID" 2>/dev/null | grep -vx "$WIN"); do
    xwininfo -id "$w" 2>/dev/null | grep -q 'Override Redirect State: no' && DIALOG=$w && return 0
  done
  SEEN="no window but the board and menus"
  return 1
}
# Gives window $1 the keyboard focus and waits until it has it.
focus_window() {
  xdotool windowfocus "$1" 2>/dev/null || true
  wait_for "window $1 to have the keyboard focus" has_focus "$1"
}
has_focus() {
  local now
  now=$(xdotool getwindowfocus 2>/dev/null) || true
  SEEN="the focus is on ${now:-no window}"
  [ "$now" = "$1" ]
}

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
output_differs() {
  SEEN="«${*:2}» still gave «$1»"
  [ "$("${@:2}")" != "$1" ]
}
output_equals() {
  local now
  now=$("${@:2}")
  SEEN="«${*:2}» gave «$now», not «$1»"
  [ "$now" = "$1" ]
}

# Sets X, Y to the client area's position on the screen (xdotool's own reading is off under a
# window manager's frame).
client_origin() {
  X=$(xwininfo -id "$WIN" | sed -n 's/^ *Absolute upper-left X: *//p')
  Y=$(xwininfo -id "$WIN" | sed -n 's/^ *Absolute upper-left Y: *//p')
}

# Waits for the program to end, and for the window manager to let go of its window (WIN).
wait_exit() {
  wait_for "the program to end" program_ended
  wait "$APP_PID" 2>/dev/null || true  # not this shell's child when found by its name
  APP_PID=
  wait_released "${WIN:-}"
}
# Waits until the window manager has let go of window $1 of a program that has ended. Until then it
# still acts on the window's id, and the X server gives a program that starts meanwhile the ids of
# the one that left: the next program's window would take the late clean-up meant for the old one.
# The manager takes the window off its list last, after the rest of its clean-up.
wait_released() {
  [ -n "${WM_PID:-}" ] && [ -n "$1" ] || return 0
  wait_for "the window manager to let go of window $1" window_released "$1"
}
window_released() {
  SEEN=$(xprop -root _NET_CLIENT_LIST 2>&1)
  ! grep -qw "$(printf '0x%x' "$1")" <<<"$SEEN"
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
# True once the program has ended or shows the error box (a save that failed holds the window open).
ended_or_error_box() { program_ended || has_windows 2; }
describe_program_ended() {
  echo "the program still runs, with $(xdotool search --onlyvisible --pid "$APP_PID" 2>/dev/null | wc -l) visible windows"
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
