#!/usr/bin/env bash
# The program in a folder of root's, played by another user (an unused uid with a home of its own
# and, under Wine, a prefix of its own: Wine runs a prefix only as the user who made it). The
# shared file beside the program gives its look until the user's first save, which lands in the
# user's own copy and keeps the shared file's other lines; the shared file and the program's folder
# stay as they were. Under Wine the copy's folder is the shell's, whatever LOCALAPPDATA says or
# when it is missing, and a program on a write-protected medium has a copy too. On Linux, a folder of
# the user's own that anyone may write gets the copy too, and a link planted there is not followed. A
# link in the copy's folder's place is refused with the error box.
source "$(dirname "$0")/lib.sh"
uid=$(unused_uid 40500)
# What the other user reaches (the program's folder, the user's home and prefix) lies in a folder
# every user can enter: the build tree, and so $WORK, may sit below /root.
REACH=$(mktemp -d /tmp/zormi-other-user.XXXXXX)
chmod 755 "$REACH"
mv "$APP_DIR" "$REACH/app"
APP_DIR=$REACH/app
APP_EXE=$APP_DIR/${APP_EXE##*/}
APP_CMD=("${APP_CMD[@]:0:${#APP_CMD[@]}-1}" "$APP_EXE")
user_home=$REACH/user user_run=$REACH/user-run
# A command run as the user: an array, not a function, so that a command started with it in the
# background has the pid of the command itself (setpriv execs what follows).
as_user=(setpriv --reuid="$uid" --regid="$uid" --clear-groups)
USER_ENV=(PATH=/usr/bin:/bin HOME="$user_home" USER=player XDG_RUNTIME_DIR="$user_run"
  DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent)
if [ -n "$ON_WINE" ]; then
  user_prefix=$user_home/prefix
  # The user's wineserver keeps its socket folder in TMPDIR: in the user's home, which goes.
  USER_ENV+=(WINEPREFIX="$user_prefix" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    LANG=C.UTF-8 TMPDIR="$user_home/tmp")
fi
# Under Wine the user's server goes before the X server does (lib.sh's cleanup); there may be none yet.
trap '[ -z "$ON_WINE" ] || "${as_user[@]}" env -i "${USER_ENV[@]}" wineserver -k 2>/dev/null || true
  cleanup; rm -rf "$REACH"' EXIT
mkdir -p "$user_home" "$user_run"
chmod 700 "$user_run"
chown "$uid:$uid" "$user_home" "$user_run"
if [ -n "$ON_WINE" ]; then
  mkdir -p "$user_home/tmp" && chown "$uid:$uid" "$user_home/tmp"
  "${as_user[@]}" env -i "${USER_ENV[@]}" sh -c 'wineboot -i && wineserver -w' >"$WORK/user-wineboot.log" 2>&1 ||
    fail "wineboot as uid $uid: $(cat "$WORK/user-wineboot.log")"
  copy_dir=$user_prefix/drive_c/users/player/AppData/Local/Zormi
  [ -d "$(dirname "$copy_dir")" ] || fail "no local application data folder at $(dirname "$copy_dir")"
else
  copy_dir=$user_home/.config/zormi
fi
shared=$APP_DIR/Zormi.ini
printf '[Form]\r\nBkColor=255\r\nShipped=beside the program\r\n' >"$shared"
shared_bytes=$(od -An -c "$shared" | tr -s ' ')
folder() { (cd "$APP_DIR" && find . -printf '%p %m %u %s %T@\n' | sort); }
folder >"$WORK/app.before"
start_x

# Starts the program as the user with the further variables given; sets APP_PID and WIN. APP_PID is
# the program: setpriv, env and wine each exec the next.
start_as_user() {
  "${as_user[@]}" env -i "${USER_ENV[@]}" DISPLAY="$DISPLAY" "$@" \
    "${APP_CMD[@]}" >"$WORK/app.log" 2>&1 &
  APP_PID=$!
  wait_window
}
# Under Wine, with LOCALAPPDATA set to $1 (unset when empty): Wine sets that variable itself for a
# program it starts, so the program is started from cmd, which passes its own environment on; the
# program is found by its name (APP_PID), and cmd ends with it.
start_as_user_with_local() {
  "${as_user[@]}" env -i "${USER_ENV[@]}" DISPLAY="$DISPLAY" \
    wine cmd /c "set LOCALAPPDATA=$1&& Z:${APP_EXE//\//\\}" >"$WORK/app.log" 2>&1 &
  wait_for "the program to start" program_started
  wait_window
}
program_started() { APP_PID=$(pgrep -u "$uid" -x zormi.exe | head -1) && [ -n "$APP_PID" ]; }
close_and_wait() {
  wmctrl -i -c "$WIN"
  wait_exit
}

# 1. The first start shows the shared look; the first save goes to the copy. Under Wine the
# LOCALAPPDATA variable names another folder (the drive's root): it is not where the copy goes.
if [ -n "$ON_WINE" ]; then start_as_user_with_local 'C:'; else start_as_user; fi
expect_eq "$(pixel 175 175)" "255,0,0" "the gap at the user's first start, from the shared file"
choose_default_look "255,0,0" pixel 175 175
face=$(pixel 175 175)
close_and_wait
copy=$copy_dir/Zormi.ini
[ -f "$copy" ] || fail "no copy at $copy: $(cat "$WORK/app.log")"
grep -q '^BkColor=-2147483633' "$copy" || fail "the changed look is not in the copy: $(cat "$copy")"
grep -q '^Shipped=beside the program' "$copy" || fail "the copy did not start from the shared file: $(cat "$copy")"
expect_eq "$(od -An -c "$shared" | tr -s ' ')" "$shared_bytes" "the shared file after the user's save"
folder | diff "$WORK/app.before" - || fail "the user's play changed the program's folder"
[ -z "$ON_WINE" ] || [ ! -e "$user_prefix/drive_c/Zormi" ] || fail "the copy followed LOCALAPPDATA to C:\\Zormi"

# 2. The second start reads the copy; under Wine with no LOCALAPPDATA at all.
if [ -n "$ON_WINE" ]; then start_as_user_with_local ''; else start_as_user; fi
expect_eq "$(pixel 175 175)" "$face" "the gap at the user's second start, from the copy"
close_and_wait
folder | diff "$WORK/app.before" - || fail "the second start changed the program's folder"

# 3. Under Wine, a write-protected medium: drive X: is a CD-ROM drive to Wine (a read-only volume)
# over a folder of the user's own that Linux would let the user write. The program there keeps its
# look in the copy all the same, and nothing lands beside it. Wine's mount manager reads the drive's
# type when its server starts, and a process that asks before the manager is up can be told of an
# ordinary disk (seen once, on a loaded machine): so the restarted server is booted, on this
# display, and kept before the program starts.
if [ -n "$ON_WINE" ]; then
  medium=$REACH/medium
  mkdir "$medium" && cp "$APP_EXE" "$medium/" && chown -R "$uid:$uid" "$medium"
  ln -s "$medium" "$user_prefix/dosdevices/x:" && chown -h "$uid:$uid" "$user_prefix/dosdevices/x:"
  "${as_user[@]}" env -i "${USER_ENV[@]}" DISPLAY="$DISPLAY" sh -c "wine reg add 'HKLM\\Software\\Wine\\Drives' /v x: /d cdrom /f &&
    wineserver -k; wineserver -w; wineserver -p && wine cmd /c exit" >"$WORK/user-reg.log" 2>&1 ||
    fail "the CD-ROM drive: $(cat "$WORK/user-reg.log")"
  rm -f "$copy"
  "${as_user[@]}" env -i "${USER_ENV[@]}" DISPLAY="$DISPLAY" \
    wine 'X:\zormi.exe' >"$WORK/app.log" 2>&1 &
  APP_PID=$!
  wait_window
  close_and_wait
  [ -f "$copy" ] || fail "the program on a write-protected medium made no copy; beside it: $(ls -A "$medium")"
  expect_eq "$(ls -A "$medium")" "zormi.exe" "the write-protected medium's folder after the close"
fi

# 4. On Linux, the program in a folder of the user's own that anyone may write (mode 1777), where
# another user has planted a link to the user's .bashrc as Zormi.ini: the close follows nothing there
# and keeps the look in the copy; .bashrc and the planted link stay as they were.
if [ -z "$ON_WINE" ]; then
  open_dir=$REACH/open
  mkdir "$open_dir" && cp "$APP_EXE" "$open_dir/"
  chown "$uid:$uid" "$open_dir" "$open_dir/${APP_EXE##*/}" && chmod 1777 "$open_dir"
  printf "alias ls='ls -F'\n" >"$user_home/.bashrc" && chown "$uid:$uid" "$user_home/.bashrc"
  bashrc_bytes=$(od -An -c "$user_home/.bashrc" | tr -s ' ')
  ln -s "$user_home/.bashrc" "$open_dir/Zormi.ini" && chown -h "$((uid + 1)):$((uid + 1))" "$open_dir/Zormi.ini"
  rm -rf "$copy_dir"
  saved_cmd=("${APP_CMD[@]}")
  APP_CMD=("${APP_CMD[@]:0:${#APP_CMD[@]}-1}" "$open_dir/${APP_EXE##*/}")
  start_as_user
  close_and_wait
  APP_CMD=("${saved_cmd[@]}")
  [ -f "$copy" ] || fail "no copy at $copy after the close in a folder anyone may write: $(cat "$WORK/app.log")"
  expect_eq "$(od -An -c "$user_home/.bashrc" | tr -s ' ')" "$bashrc_bytes" "the user's .bashrc after the close"
  [ -L "$open_dir/Zormi.ini" ] || fail "the planted link was replaced"
  expect_eq "$(ls -A "$open_dir")" "$(printf '%s\n' Zormi.ini "${APP_EXE##*/}" | sort)" "the open folder after the close"
fi

# 5. A link in the place of the copy's folder: under Wine a junction (Wine shows a symbolic link to
# a folder as one) to a folder of the user's own; on Linux a link to a folder that is not the
# user's. The save is refused with the error box, and nothing lands where the link points.
rm -rf "$copy_dir"
if [ -n "$ON_WINE" ]; then
  target=$user_home/elsewhere
  mkdir "$target" && chown "$uid:$uid" "$target"
else
  target=$WORK/foreign
  mkdir -m 777 "$target"
fi
ln -s "$target" "$copy_dir"
chown -h "$uid:$uid" "$copy_dir"
start_as_user
wmctrl -i -c "$WIN"
wait_windows 2
[ -z "$(ls -A "$target")" ] || fail "the save went through the link: $(ls -A "$target")"
folder | diff "$WORK/app.before" - || fail "the refused save changed the program's folder"
echo PASS
