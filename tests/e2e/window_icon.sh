#!/usr/bin/env bash
# The icon that the title bar shows at 16 pixels is the drawing made for that size, on the pixel
# grid: only its four colours, fifteen tiles with a five-pixel white corner each. Scaled down from
# the large drawing it would be a blur of greys in between.
source "$(dirname "$0")/lib.sh"
start_x
start_app

# _NET_WM_ICON: width, height, then width × height ARGB pixels, for each size in turn.
xprop -id "$WIN" -notype 32c _NET_WM_ICON | sed 's/^_NET_WM_ICON = //' | tr -d ' ' | tr ',' '\n' >"$WORK/icon.txt"
awk '{ v[NR] = $1 } END {
  for (i = 1; i < NR; i += 2 + v[i] * v[i + 1])
    if (v[i] == 16 && v[i + 1] == 16) for (p = i + 2; p < i + 2 + 256; p++) print v[p]
}' "$WORK/icon.txt" >"$WORK/icon16.txt"
expect_eq "$(wc -l <"$WORK/icon16.txt")" "256" "pixels of the 16 x 16 window icon"
# Opaque #404040, #707070, #c0c0c0 and #ffffff.
expect_eq "$(sort -u "$WORK/icon16.txt" | sort -n | tr '\n' ' ')" "4282400832 4285558896 4290822336 4294967295 " \
  "colours of the 16 x 16 window icon"
expect_eq "$(grep -cx 4294967295 "$WORK/icon16.txt")" "75" "white pixels of the 16 x 16 window icon"
echo PASS
