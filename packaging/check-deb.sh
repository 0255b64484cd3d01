#!/usr/bin/env bash
# Builds the Debian package from an export of the tree inside the build directory (dpkg-buildpackage
# writes beside the source it builds, and nothing may land beside the checkout), runs lintian on
# the .deb and the .changes, unpacks the .deb into a scratch root and plays the installed game
# there under Xvfb: as ordinary users (unused uids with homes of their own) and as root.
# Usage: check-deb.sh SOURCE_DIR WORK_DIR
source "$(dirname "$0")/../tests/e2e/lib.sh" ""
src=$1 top=$2
rm -rf "$top" && mkdir -p "$top"

# 1. The export: the files git knows (new ones included) or, without git, the tree less its builds.
version=$(dpkg-parsechangelog -l "$src/debian/changelog" -S Version)
arch=$(dpkg --print-architecture)
tree=$top/zormi-$version
mkdir "$tree"
if git -C "$src" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  (cd "$src" && git ls-files -co --exclude-standard -z | xargs -0 tar -cf - --no-recursion) | tar -xf - -C "$tree"
else
  tar -C "$src" --exclude='./build*' --exclude=./.git --exclude=./.cache -cf - . | tar -xf - -C "$tree"
fi
(cd "$tree" && DEB_BUILD_OPTIONS="parallel=$(nproc)" dpkg-buildpackage -us -uc -b) >"$top/build.log" 2>&1 ||
  { tail -40 "$top/build.log"; fail "dpkg-buildpackage failed (log: $top/build.log)"; }
deb=$top/zormi_${version}_$arch.deb changes=$top/zormi_${version}_$arch.changes
[ -f "$deb" ] && [ -f "$changes" ] || fail "no $deb or $changes"
# Under Debian's build flags (hardening, fortify) the compiler has nothing to say.
grep -E ': warning:' "$top/build.log" && fail "the package build gave warnings (log: $top/build.log)"

# 2. lintian: no error and no warning; the informational tags are shown.
# Its databases in a folder of the work directory's: lintian leaves them in its TMPDIR.
mkdir -p "$top/lintian-tmp"
TMPDIR=$top/lintian-tmp lintian --display-info --pedantic "$changes" "$deb" >"$top/lintian.log" 2>&1 || true
grep -E '^[EW]: ' "$top/lintian.log" && fail "lintian reports errors or warnings"
grep -E '^[IPX]: ' "$top/lintian.log" | sort -u | sed 's/^/lintian: /' || true

# 3. What the package holds and needs.
dpkg-deb -c "$deb" >"$top/contents"
for f in usr/games/zormi usr/share/applications/org.zormi.Zormi.desktop usr/share/metainfo/org.zormi.Zormi.metainfo.xml \
  usr/share/icons/hicolor/16x16/apps/org.zormi.Zormi.png usr/share/icons/hicolor/scalable/apps/org.zormi.Zormi.svg \
  usr/share/man/man6/zormi.6.gz usr/share/doc/zormi/README.md.gz; do
  grep -q " \./$f$" "$top/contents" || fail "the package lacks /$f"
done
depends=$(dpkg-deb -f "$deb" Depends)
# Qt's SVG image plugin, which draws the icons, is loaded at run time: no library link names it.
[[ $depends == *fonts-dejavu-core* && $depends == *libqt6widgets6* && $depends == *libqt6svg6* ]] ||
  fail "dependencies: $depends"

# 4. The scratch root, and a listing of it to show that playing changes nothing there but what
# root itself saves. It and the players' homes sit where every user can reach them: the build
# directory may be below a home that others cannot enter (/root).
play=$(mktemp -d "${TMPDIR:-/tmp}/zormi-deb.XXXXXX")
chmod 755 "$play"
trap 'cleanup; rm -rf "$play"' EXIT
root=$play/root
dpkg-deb -x "$deb" "$root"
game=$root/usr/games/zormi shared=$root/usr/games/Zormi.ini
listing() { (cd "$root" && find . -printf '%p %m %u:%g %s %T@\n' | sort); }
listing >"$top/root.before"
# The menu entry starts the program by its installed path, and is valid as installed.
entry=$root/usr/share/applications/org.zormi.Zormi.desktop
expect_eq "$(grep '^Exec=' "$entry")" "Exec=/usr/games/zormi" "the desktop entry's Exec line"
desktop-file-validate "$entry" || fail "the installed desktop entry is not valid"

# An unused uid: no account, no process, no file of its own in the work directory.
unused_uid() {
  local uid=$1
  while getent passwd "$uid" >/dev/null || pgrep -u "$uid" >/dev/null || [ -n "$(find "$play" -uid "$uid" -print -quit)" ]; do
    uid=$((uid + 1))
  done
  echo "$uid"
}
# Makes a home of its own for uid $1 (owned by it) and sets HOME_DIR.
make_home() {
  HOME_DIR=$play/home-$1
  mkdir -p "$HOME_DIR/run"
  chmod 700 "$HOME_DIR/run"
  chown -R "$1:$1" "$HOME_DIR"
}

start_x
# Starts the installed game as uid $1 (0: root) with home HOME_DIR; sets APP_PID and WIN.
start_game() {
  local as=()
  [ "$1" -eq 0 ] || as=(setpriv --reuid="$1" --regid="$1" --clear-groups)
  "${as[@]}" env -i PATH=/usr/bin:/bin HOME="$HOME_DIR" XDG_RUNTIME_DIR="$HOME_DIR/run" DISPLAY="$DISPLAY" \
    DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent QT_QPA_PLATFORM=xcb "$game" >"$WORK/app.log" 2>&1 &
  APP_PID=$!
  wait_window
}
# Closes the game as its close button does and waits for it to end; an error box (the save
# failed) fails at once instead of waiting out the limit.
ended_or_error_box() {
  ! kill -0 "$CLOSING" 2>/dev/null || [ "$(xdotool search --onlyvisible --pid "$CLOSING" 2>/dev/null | wc -l)" -ge 2 ]
}
close_game() {
  wmctrl -i -c "$WIN"
  CLOSING=$APP_PID APP_PID=
  wait_for "the game to close" ended_or_error_box
  if kill -0 "$CLOSING" 2>/dev/null; then
    APP_PID=$CLOSING
    fail "$1: the close could not save (the error box is up): $(cat "$WORK/app.log")"
  fi
  wait "$CLOSING" || true
}
gap() { pixel 175 175; }
keys_in() { grep -c -E '^(Color|Size|Name|Bold|Italic|Underline|StrikeOut|BkColor|BlColor)=' "$1"; }
# Every Zormi.ini where the game was played or built.
settings_files() { find "$play" "$top" -path "$tree" -prune -o -name Zormi.ini -print | sort; }

# 5. An ordinary user's first start: the default look; the close writes the user's own copy, made
# private, and nothing else anywhere.
u1=$(unused_uid 40000)
make_home "$u1"
start_game "$u1"
expect_eq "$(gap)" "192,192,192" "the gap at a user's first start"
close_game "an ordinary user's close"
copy=$HOME_DIR/.config/zormi/Zormi.ini
[ -f "$copy" ] || fail "no copy at ~/.config/zormi/Zormi.ini: $(settings_files)"
expect_eq "$(keys_in "$copy")" "9" "keys in the user's copy"
expect_eq "$(stat -c '%a %u' "$copy")" "600 $u1" "the copy's mode and owner"
expect_eq "$(stat -c '%a %u' "$(dirname "$copy")")" "700 $u1" "the copy's folder's mode and owner"
expect_eq "$(settings_files)" "$copy" "settings files after the close"
listing >"$top/root.after"
diff "$top/root.before" "$top/root.after" || fail "playing changed the scratch root"

# 6. A shared Zormi.ini beside the program gives its look (a red gap) to a user with no copy yet.
printf '[Form]\r\nBkColor=255\r\nShipped=by the administrator\r\n' >"$shared"
listing >"$top/root.before"
u2=$(unused_uid $((u1 + 1)))
make_home "$u2"
start_game "$u2"
expect_eq "$(gap)" "255,0,0" "the gap of a user with no copy, from the shared file"
# The user changes the look: «По умолчанию» from the keyboard (the menu key, then Настройка's
# last item).
xdotool key Menu
xdotool key Down Down Right Down Down Down Return
WHAT="the default look" wait_change "255,0,0" gap
expect_eq "$(gap)" "192,192,192" "the gap after «По умолчанию»"
close_game "a second user's close"
copy2=$HOME_DIR/.config/zormi/Zormi.ini
grep -q '^BkColor=-2147483633' "$copy2" || fail "the changed look is not in the user's copy: $(cat "$copy2")"
grep -q '^Shipped=by the administrator' "$copy2" || fail "the copy did not start from the shared file"
expect_eq "$(settings_files)" "$(printf '%s\n' "$copy" "$copy2" "$shared" | sort)" "settings files after the change"
listing >"$top/root.after"
diff "$top/root.before" "$top/root.after" || fail "the change reached the scratch root"

# 7. The user's second start shows the changed look, not the shared one.
start_game "$u2"
expect_eq "$(gap)" "192,192,192" "the gap at the user's second start"
close_game "the second user's second close"

# 8. Root writes the shared file itself, and keeps no copy of its own.
make_home 0
start_game 0
expect_eq "$(gap)" "255,0,0" "the gap for root, from the shared file"
close_game "root's close"
expect_eq "$(keys_in "$shared")" "9" "keys in the shared file after root's close"
grep -q '^Shipped=by the administrator' "$shared" || fail "root's save lost the shared file's own line"
[ ! -e "$HOME_DIR/.config/zormi" ] || fail "root got a copy of its own"
echo PASS
