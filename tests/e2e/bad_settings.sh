#!/usr/bin/env bash
# Garbage, a huge file, or a directory in place of Zormi.ini: the game starts in the default look.
source "$(dirname "$0")/lib.sh"
start_x

default_look() {
  start_app
  expect_eq "$(pixel 175 175)" "192,192,192" "$1: the gap is clBtnFace"
  expect_eq "$(pixel 101 151)" "255,255,255" "$1: tile 15's light edge"
  expect_eq "$(pixel 110 190)" "192,192,192" "$1: tile 15's face"
  expect_eq "$(pixel 149 170)" "0,0,0" "$1: tile 15's black edge"
  kill "$APP_PID"
  wait "$APP_PID" 2>/dev/null || true
  APP_PID=
}

head -c 200000 /dev/urandom >"$APP_DIR/Zormi.ini"
default_look garbage
{
  printf '[Font]\r\nSize='
  head -c 30000000 /dev/zero | tr '\0' '9'
  printf '\r\n[Form]\r\nBkColor=%s\r\n' "$(head -c 1000000 /dev/zero | tr '\0' 'x')"
} >"$APP_DIR/Zormi.ini"
default_look huge
rm -f "$APP_DIR/Zormi.ini" && mkdir "$APP_DIR/Zormi.ini"
default_look directory
echo PASS
