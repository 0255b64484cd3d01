#!/usr/bin/env bash
# Start-up of zormi.exe under Wine against the Linux program, to the first complete frame, measured
# from outside on a private Xvfb screen, interleaved run by run; and the size of zormi.exe.
# Usage: bench/wine-bench.sh [RUNS]   (default 15). Builds its own optimised trees, build-bench/ and
# build-bench-win/, and keeps a warm Wine prefix in the latter (its server stays up between runs,
# as it does on a desktop where Wine is in use).
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-15}
source scripts/deps.sh
zormi_install_missing "${ZORMI_BUILD_PACKAGES[@]}" "${ZORMI_WIN_PACKAGES[@]}" xvfb xauth libx11-dev libxdamage-dev \
  gcc python3
cmake -S . -B build-bench -DZORMI_WITH_TESTS=OFF -DZORMI_WITH_BENCH=OFF >/dev/null
cmake --build build-bench -j"$(nproc)" --target zormi >/dev/null
cmake -S . -B build-bench-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DZORMI_WITH_TESTS=OFF \
  -DZORMI_WITH_BENCH=OFF >/dev/null
cmake --build build-bench-win -j"$(nproc)" --target zormi >/dev/null

work=$(mktemp -d)
export WINEPREFIX=$PWD/build-bench-win/wineprefix WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
trap 'wineserver -k 2>/dev/null || true; kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
cc -O2 bench/first-frame.c -o "$work/first-frame" -lX11 -lXdamage
mkdir "$work/linux" "$work/win"
cp build-bench/zormi "$work/linux/"
cp build-bench-win/zormi.exe "$work/win/"
x86_64-w64-mingw32-strip -o "$work/zormi-stripped.exe" "$work/win/zormi.exe"

# A display number of the server's own choosing, free whatever else runs here; -noreset keeps it
# up between one program's end and the next one's start.
Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
display=":$(head -1 "$work/display")"
export DISPLAY=$display DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
[ -d "$WINEPREFIX" ] || wineboot -i >/dev/null 2>&1
wineserver -p  # persistent: every run finds the server up, as a desktop with Wine in use does
# Warm the caches for both programs.
"$work/first-frame" -k -q 500 -t 60000 -- wine "$work/win/zormi.exe" >/dev/null
"$work/first-frame" -k -q 300 -- "$work/linux/zormi" >/dev/null

for ((i = 1; i <= runs; i++)); do
  echo "wine startup $("$work/first-frame" -k -q 500 -t 60000 -- wine "$work/win/zormi.exe")"
  echo "linux startup $("$work/first-frame" -k -q 300 -- "$work/linux/zormi")"
done >"$work/raw.txt"

python3 - "$work/raw.txt" "$(stat -c %s "$work/win/zormi.exe")" "$(stat -c %s "$work/zormi-stripped.exe")" <<'PY'
import re, statistics, sys
rows = open(sys.argv[1]).read().splitlines()
def series(prog, field):
    out = []
    for r in rows:
        if r.startswith(f"{prog} startup "):
            m = re.search(rf"\b{field}=(-?[0-9.]+)", r)
            if m: out.append(float(m.group(1)))
    return out
w, l = series("wine", "dmgN"), series("linux", "dmgN")
ratios = [a / b for a, b in zip(w, l) if b > 0]
print(f"start-up to first frame  zormi.exe under Wine {statistics.median(w):7.1f} ms  Linux {statistics.median(l):7.1f} ms"
      f"  ratio median {statistics.median(ratios):.2f} (pairs {len(ratios)}, min {min(ratios):.2f}, max {max(ratios):.2f})")
print(f"zormi.exe size           {int(sys.argv[2]) / 1024:.0f} KiB as built (with debugging data), "
      f"{int(sys.argv[3]) / 1024:.0f} KiB stripped (as in the zip)")
PY
