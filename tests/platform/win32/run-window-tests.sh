#!/usr/bin/env bash
# Runs a window test executable under Wine on the X server that xvfb-run gave it, in a prefix of its
# own (WINEPREFIX from the caller): Wine's desktop process takes the display of whoever starts the
# prefix's server first, which must not be a console test without one.
#   run-window-tests.sh wine test.exe [arguments...]
set -uo pipefail
here=$(dirname "$0")
prefix_script=$here/../../../scripts/wine-prefix.sh
bash "$prefix_script" start || exit 1
"$@"
rc=$?
bash "$prefix_script" stop
exit $rc
