#!/usr/bin/env bash
# Plays the Debian package's game as installed, under Xvfb, as ordinary users (unused uids with homes
# of their own) and as root, in the mount namespace that check-deb.sh starts it in: there the package
# sits in /usr, and /usr, /etc and /root are overlays whose changes land in a scratch tmpfs. The
# machine keeps none of them, and the test sees every file that playing writes there.
# Usage (as root, in a mount namespace of its own): play-deb.sh DEB
source "$(dirname "$0")/../tests/e2e/lib.sh" ""
deb=$1

# The package unpacked into a scratch folder and laid over /usr; /etc and /root as they are. Their
# changes go to a tmpfs, which every file system takes as an overlay's upper layer. The scratch
# folder and the players' homes sit where every user can reach them: the build directory may be
# below a home that others cannot enter (/root), and is out of reach below the overlay in any case.
play=$(mktemp -d "${TMPDIR:-/tmp}/zormi-deb.XXXXXX")
chmod 755 "$play"
# Lazily: a program that is still ending may hold them for a moment.
trap 'cleanup; umount -l /root /etc /usr "$play/changes" 2>/dev/null; rm -rf "$play"' EXIT
dpkg-deb -x "$deb" "$play/package"
mkdir "$play/changes"
mount -t tmpfs -o mode=755 zormi-changes "$play/changes" || fail "cannot mount a tmpfs (not root?)"
for dir in usr etc root; do
  mkdir -p "$play/changes/$dir" "$play/changes/$dir.work"
  lower=/$dir
  [ "$dir" = usr ] && lower=$play/package/usr:/usr
  mount -t overlay "zormi-$dir" -o "lowerdir=$lower,upperdir=$play/changes/$dir,workdir=$play/changes/$dir.work" \
    "/$dir" || fail "cannot lay an overlay over /$dir"
done
# This machine's own settings of the game, if any, are not this test's.
rm -rf /etc/xdg/zormi /root/.config/zormi
game=/usr/games/zormi admin=/etc/xdg/zormi/Zormi.ini
[ -x "$game" ] || fail "no $game in the overlay"
# What has changed below /usr and /etc: the upper layers' files.
changes() { (cd "$play/changes" && find usr etc -printf '%p %y %m %u:%g %s %T@\n' | sort); }
changes >"$play/changes.before"
unchanged() { changes | diff "$play/changes.before" - || fail "$1 changed /usr or /etc"; }

# Makes a home of its own for uid $1 (owned by it) and sets HOME_DIR; root's is /root.
make_home() {
  HOME_DIR=$play/home-$1
  [ "$1" -eq 0 ] && HOME_DIR=/root
  mkdir -p "$play/run-$1"
  chmod 700 "$play/run-$1"
  mkdir -p "$HOME_DIR"
  chown "$1:$1" "$HOME_DIR" "$play/run-$1"
}

start_x
# Starts the installed game as uid $1 (0: root) with home HOME_DIR and the further variables in
# GAME_ENV; sets APP_PID and WIN.
GAME_ENV=()
start_game() {
  local as=()
  [ "$1" -eq 0 ] || as=(setpriv --reuid="$1" --regid="$1" --clear-groups)
  "${as[@]}" env -i PATH=/usr/bin:/bin HOME="$HOME_DIR" XDG_RUNTIME_DIR="$play/run-$1" DISPLAY="$DISPLAY" \
    DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent QT_QPA_PLATFORM=xcb "${GAME_ENV[@]}" "$game" >"$WORK/app.log" 2>&1 &
  APP_PID=$!
  wait_window
}
# Closes the game as its close button does and waits for it to end; an error box (the save
# failed) fails at once instead of waiting out the limit.
close_game() {
  wmctrl -i -c "$WIN"
  wait_for "the game to close" ended_or_error_box
  kill -0 "$APP_PID" 2>/dev/null && fail "$1: the close could not save (the error box is up): $(cat "$WORK/app.log")"
  wait_exit
}
gap() { pixel 175 175; }
# Every Zormi.ini in the players' homes and the scratch folder (the changes to /usr and /etc aside).
settings_files() {
  {
    find "$play" -path "$play/changes" -prune -o -name Zormi.ini -print
    [ ! -d /root/.config ] || find /root/.config -name Zormi.ini
  } | sort
}

# 5. An ordinary user's first start: the default look; the close writes the user's own copy, made
# private, and nothing else anywhere.
u1=$(unused_uid 40000 "$play")
make_home "$u1"
start_game "$u1"
expect_eq "$(gap)" "192,192,192" "the gap at a user's first start"
close_game "an ordinary user's close"
copy=$HOME_DIR/.config/zormi/Zormi.ini
[ -f "$copy" ] || fail "no copy at ~/.config/zormi/Zormi.ini: $(settings_files)"
expect_eq "$(ini_keys "$copy")" "9" "keys in the user's copy"
expect_eq "$(stat -c '%a %u' "$copy")" "600 $u1" "the copy's mode and owner"
expect_eq "$(stat -c '%a %u' "$(dirname "$copy")")" "700 $u1" "the copy's folder's mode and owner"
expect_eq "$(settings_files)" "$copy" "settings files after the close"
unchanged "an ordinary user's play"

# 6. The administrator's defaults in /etc/xdg (a red gap) give their look to a user with no copy
# yet; a Zormi.ini that an older version left beside the program (a blue gap) is not read.
mkdir -p "$(dirname "$admin")"
printf '[Form]\r\nBkColor=255\r\nShipped=by the administrator\r\n' >"$admin"
printf '[Form]\r\nBkColor=16711680\r\n' >/usr/games/Zormi.ini
changes >"$play/changes.before"
u2=$(unused_uid $((u1 + 1)) "$play")
make_home "$u2"
start_game "$u2"
expect_eq "$(gap)" "255,0,0" "the gap of a user with no copy, from the administrator's defaults"
# The user changes the look: «По умолчанию» from the keyboard (the menu key, then Настройка's
# last item).
choose_default_look "255,0,0" gap
expect_eq "$(gap)" "192,192,192" "the gap after «По умолчанию»"
close_game "a second user's close"
copy2=$HOME_DIR/.config/zormi/Zormi.ini
grep -q '^BkColor=-2147483633' "$copy2" || fail "the changed look is not in the user's copy: $(cat "$copy2")"
grep -q '^Shipped=by the administrator' "$copy2" || fail "the copy did not start from the administrator's file: $(cat "$copy2")"
expect_eq "$(settings_files)" "$(printf '%s\n' "$copy" "$copy2" | sort)" "settings files after the change"
unchanged "the change of look"

# 7. The user's second start shows the changed look, not the administrator's.
start_game "$u2"
expect_eq "$(gap)" "192,192,192" "the gap at the user's second start"
close_game "the second user's second close"

# 8. Root plays as a user does: the administrator's look at first, its own copy in /root/.config.
make_home 0
start_game 0
expect_eq "$(gap)" "255,0,0" "the gap for root, from the administrator's defaults"
close_game "root's close"
copy0=/root/.config/zormi/Zormi.ini
[ -f "$copy0" ] || fail "root has no copy at $copy0: $(settings_files)"
expect_eq "$(ini_keys "$copy0")" "9" "keys in root's copy"
grep -q '^Shipped=by the administrator' "$copy0" || fail "root's copy did not start from the administrator's file: $(cat "$copy0")"
expect_eq "$(stat -c '%a %u' "$copy0")" "600 0" "root's copy's mode and owner"
unchanged "root's play"

# 9. XDG_CONFIG_DIRS: the first folder of the list that has zormi/Zormi.ini (a green gap) wins
# over /etc/xdg; a folder without it is passed over.
mkdir -p "$play/site-empty" "$play/site/zormi"
printf '[Form]\r\nBkColor=65280\r\n' >"$play/site/zormi/Zormi.ini"
u3=$(unused_uid $((u2 + 1)) "$play")
make_home "$u3"
GAME_ENV=(XDG_CONFIG_DIRS="$play/site-empty:$play/site")
start_game "$u3"
expect_eq "$(gap)" "0,255,0" "the gap from the first configuration folder that has the file"
close_game "a third user's close"
unchanged "a third user's play"
echo "played: users $u1, $u2, $u3 and root"
