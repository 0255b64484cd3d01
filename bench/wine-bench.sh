#!/usr/bin/env bash
# Start-up of zormi.exe under Wine against the least Win32 program that shows the same board
# (bench/least-win32.c: a window and 16 FillRect/LineTo/DrawTextW cells), to the first complete
# frame, measured from outside on a private Xvfb screen, interleaved run by run; and the size of
# zormi.exe. Budget: zormi.exe at most 1.1 times that program, as the median of the run's ratios.
# Usage: bench/wine-bench.sh [RUNS]   (default 15). Builds its own optimised tree, build-bench-win/,
# and keeps a warm Wine prefix in it (its server stays up between runs, as it does on a desktop
# where Wine is in use), made as the tests' prefix is, with Windows' fonts.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-15}
source scripts/deps.sh
zormi_install_missing "${ZORMI_BUILD_PACKAGES[@]}" "${ZORMI_WIN_PACKAGES[@]}" xvfb xauth libx11-dev libxdamage-dev \
  gcc python3
cmake -S . -B build-bench-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DZORMI_WITH_TESTS=OFF \
  -DZORMI_WITH_BENCH=OFF >/dev/null
cmake --build build-bench-win -j"$(nproc)" --target zormi >/dev/null

work=$(mktemp -d)
export WINEPREFIX=$PWD/build-bench-win/wineprefix WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
trap 'wineserver -k 2>/dev/null || true; kill "${ZORMI_XVFB_PID:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
cc -O2 bench/first-frame.c -o "$work/first-frame" -lX11 -lXdamage
# Each program alone in a folder of its own, as the zip ships it (stripped): every start is a
# first start, with no settings file.
mkdir "$work/zormi" "$work/least"
x86_64-w64-mingw32-strip -o "$work/zormi/zormi.exe" build-bench-win/zormi.exe
x86_64-w64-mingw32-gcc -O2 -municode -mwindows bench/least-win32.c -o "$work/least/least-win32.exe"

zormi_start_xvfb "$work" || exit 1
(unset DISPLAY; bash scripts/wine-prefix.sh start >/dev/null 2>&1)
wineserver -p  # persistent: every run finds the server up, as a desktop with Wine in use does
start() { "$work/first-frame" -k -q 500 -t 60000 -- wine "$1"; }
# Warm the caches for both programs.
start "$work/zormi/zormi.exe" >/dev/null
start "$work/least/least-win32.exe" >/dev/null

for ((i = 1; i <= runs; i++)); do
  echo "zormi startup $(start "$work/zormi/zormi.exe")"
  echo "least startup $(start "$work/least/least-win32.exe")"
done >"$work/raw.txt"

python3 - "$work/raw.txt" "$(stat -c %s build-bench-win/zormi.exe)" "$(stat -c %s "$work/zormi/zormi.exe")" <<'PY'
import re, statistics, sys
rows = open(sys.argv[1]).read().splitlines()
def series(prog, field):
    out = []
    for r in rows:
        if r.startswith(f"{prog} startup "):
            m = re.search(rf"\b{field}=(-?[0-9.]+)", r)
            out.append(float(m.group(1)) if m else None)
    return out
z, l = series("zormi", "dmgN"), series("least", "dmgN")
pairs = [(a, b) for a, b in zip(z, l) if a is not None and b]
ratios = [a / b for a, b in pairs]
if not ratios:
    sys.exit("no complete pair of runs:\n" + "\n".join(rows))
median = statistics.median(ratios)
print(f"start-up to first frame  zormi.exe {statistics.median(a for a, _ in pairs):7.1f} ms  "
      f"least Win32 program {statistics.median(b for _, b in pairs):7.1f} ms  (medians under Wine)")
print(f"ratio zormi.exe / least  median {median:.2f} (pairs {len(ratios)}, min {min(ratios):.2f}, "
      f"max {max(ratios):.2f}), budget <= 1.10: {'met' if median <= 1.10 else 'NOT met'}")
print(f"zormi.exe size           {int(sys.argv[2]) / 1024:.0f} KiB as built (with debugging data), "
      f"{int(sys.argv[3]) / 1024:.0f} KiB stripped (as in the zip)")
PY
