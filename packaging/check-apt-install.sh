#!/usr/bin/env bash
# On a machine of its own (a fresh Debian): installs the package with apt-get as a user would, with
# its dependencies, and plays the installed game as an ordinary user, whose look is kept in
# ~/.config/zormi/Zormi.ini from one start to the next. Changes the system: installs packages and
# adds the user "zormi-player".
#   packaging/check-apt-install.sh zormi_VERSION_ARCH.deb
set -euo pipefail
deb=$(realpath "$1")
cd "$(dirname "$0")/.."
source scripts/deps.sh
# The package first, on the bare system: apt brings every dependency it names.
DEBIAN_FRONTEND=noninteractive apt-get update -qq
DEBIAN_FRONTEND=noninteractive apt-get install -y -q "$deb" | grep -E '^(Setting up|Unpacking) ' | sed 's/^/apt: /'
dpkg -s zormi | grep -E '^(Status|Version|Depends):'
# Then what playing it from here needs.
zormi_install_missing xvfb xauth xdotool x11-utils x11-apps imagemagick openbox wmctrl

source tests/e2e/lib.sh ""
id zormi-player >/dev/null 2>&1 || useradd -m zormi-player
home=$(getent passwd zormi-player | cut -d: -f6)
start_x
play() {
  setpriv --reuid=zormi-player --regid=zormi-player --init-groups env -i PATH=/usr/bin:/bin HOME="$home" \
    DISPLAY="$DISPLAY" XDG_RUNTIME_DIR=/tmp/zormi-player-run QT_QPA_PLATFORM=xcb /usr/games/zormi >"$WORK/app.log" 2>&1 &
  APP_PID=$!
  wait_window
}
mkdir -p -m 700 /tmp/zormi-player-run && chown zormi-player /tmp/zormi-player-run
# The administrator's defaults (a red gap) give the user's first start its look.
mkdir -p /etc/xdg/zormi
printf '[Form]\r\nBkColor=255\r\n' >/etc/xdg/zormi/Zormi.ini
play
expect_eq "$(pixel 175 175)" "255,0,0" "the first start's gap, from the administrator's defaults"
# «По умолчанию» from the keyboard, then the close button.
choose_default_look "255,0,0" pixel 175 175
wmctrl -i -c "$WIN"
wait_exit
copy=$home/.config/zormi/Zormi.ini
grep -q '^BkColor=-2147483633' "$copy" || { echo "FAIL: no changed look in $copy"; exit 1; }
grep -q '^BkColor=255' /etc/xdg/zormi/Zormi.ini || { echo "FAIL: the administrator's file changed"; exit 1; }
[ ! -e /usr/games/Zormi.ini ] || { echo "FAIL: the game wrote /usr/games/Zormi.ini"; exit 1; }
# The second start shows the user's look, not the administrator's.
play
expect_eq "$(pixel 175 175)" "192,192,192" "the second start's gap, from the user's copy"
wmctrl -i -c "$WIN"
wait_exit
rm -rf /etc/xdg/zormi
echo PASS
