#!/usr/bin/env bash
# Garbage, a huge file, or a directory in place of Zormi.ini: the game starts in the default look,
# the very pixels of a first start without the file.
source "$(dirname "$0")/lib.sh"
start_x
face=$(sys_colour ButtonFace) frame=$(sys_colour WindowFrame)

stop_app() {
  kill "$APP_PID"
  wait_exit
}

start_app
expect_eq "$(pixel 175 175)" "$face" "no file: the gap is clBtnFace"
expect_eq "$(pixel 110 190)" "$face" "no file: tile 15's face is clBtnFace"
expect_eq "$(pixel 100 170)" "$frame" "no file: tile 15's frame"
expect_eq "$(pixel 149 170)" "0,0,0" "no file: tile 15's black edge"
# The lit edge of the classic grey is white; other palettes' greys have lit edges of their own.
[ "$face" != "192,192,192" ] || expect_eq "$(pixel 101 151)" "255,255,255" "no file: tile 15's light edge"
default_look=$(shot_sum)
stop_app

bad_file() {
  start_app
  expect_eq "$(shot_sum)" "$default_look" "$1: the window's pixels against the first start's"
  stop_app
}

head -c 200000 /dev/urandom >"$APP_DIR/Zormi.ini"
bad_file garbage
{
  printf '[Font]\r\nSize='
  head -c 30000000 /dev/zero | tr '\0' '9'
  printf '\r\n[Form]\r\nBkColor=%s\r\n' "$(head -c 1000000 /dev/zero | tr '\0' 'x')"
} >"$APP_DIR/Zormi.ini"
bad_file huge
rm -f "$APP_DIR/Zormi.ini" && mkdir "$APP_DIR/Zormi.ini"
bad_file directory
echo PASS
