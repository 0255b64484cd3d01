#!/usr/bin/env bash
# Start-up, peak memory and new-game drawing of Zormi, side by side with the least Qt 6 Widgets
# program that shows the same board (bench/least-window/) and with sgt-puzzles' Fifteen, measured
# from outside the programs on a private Xvfb screen, interleaved run by run.
# Usage: [ZORMI_BENCH_PROGRAM=/ABSOLUTE/PATH] bench/window-bench.sh [RUNS]   (default 15). Builds its
# own trees, build-bench/ and
# build-bench/least-window/, the way ./run.sh builds the game (optimised, assertions on).
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-15}
source scripts/deps.sh
zormi_install_missing "${ZORMI_BUILD_PACKAGES[@]}" xvfb xauth sgt-puzzles libx11-dev libxdamage-dev libxtst-dev \
  gcc python3 valgrind
# ZORMI_BENCH_PROGRAM: another build of the program to measure (an older one, say) instead.
program=${ZORMI_BENCH_PROGRAM:-build-bench/zormi}
if [ -z "${ZORMI_BENCH_PROGRAM:-}" ]; then
  cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORMI_WITH_TESTS=OFF -DZORMI_WITH_BENCH=OFF >/dev/null
  cmake --build build-bench -j"$(nproc)" --target zormi >/dev/null
fi
cmake -S bench/least-window -B build-bench/least-window -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-bench/least-window >/dev/null

work=$(mktemp -d)
trap 'kill "${ZORMI_XVFB_PID:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
cc -O2 bench/first-frame.c -o "$work/first-frame" -lX11 -lXdamage
cc -O2 bench/newgame-frames.c -o "$work/newgame-frames" -lX11 -lXdamage -lXtst
mkdir "$work/zormi" && cp "$program" "$work/zormi/zormi"
least=build-bench/least-window/least-window

zormi_start_xvfb "$work" || exit 1
# Warm the fontconfig cache and the page cache for both programs.
"$work/first-frame" -k -q 300 -- "$work/zormi/zormi" >/dev/null
"$work/first-frame" -k -q 300 -- /usr/games/sgt-fifteen >/dev/null
"$work/first-frame" -k -q 300 -- "$least" >/dev/null

# Each start is timed just after another one; which of Zormi and the least program goes first
# alternates from run to run, so that neither always follows the heavier Fifteen.
zormi_start() { echo "zormi startup $("$work/first-frame" -k -q 300 -- "$work/zormi/zormi")"; }
least_start() { echo "least startup $("$work/first-frame" -k -q 300 -- "$least")"; }
for ((i = 1; i <= runs; i++)); do
  if ((i % 2)); then
    zormi_start
    least_start
  else
    least_start
    zormi_start
  fi
  echo "fifteen startup $("$work/first-frame" -k -q 300 -- /usr/games/sgt-fifteen)"
  "$work/newgame-frames" -k F5 -n 3 -- "$work/zormi/zormi" | sed 's/^/zormi newgame /'
  "$work/newgame-frames" -k n -n 3 -- /usr/games/sgt-fifteen | sed 's/^/fifteen newgame /'
done >"$work/raw.txt"

python3 - "$work/raw.txt" <<'PY'
import re, statistics, sys
rows = open(sys.argv[1]).read().splitlines()
def series(prog, kind, field):
    out = []
    for r in rows:
        if r.startswith(f"{prog} {kind} "):
            m = re.search(rf"\b{field}=(-?[0-9.]+)", r)
            if m: out.append(float(m.group(1)))
    return out
def show(label, field, kind, unit, other="fifteen"):
    z, f = series("zormi", kind, field), series(other, kind, field)
    ratios = [a / b for a, b in zip(z, f) if b > 0]
    print(f"{label:<28} zormi {statistics.median(z):9.1f} {unit}  {other:<7} {statistics.median(f):9.1f} {unit}"
          f"  ratio median {statistics.median(ratios):.3f} (pairs {len(ratios)}, "
          f"min {min(ratios):.2f}, max {max(ratios):.2f})")
show("start-up to first frame", "dmgN", "startup", "ms", "least")
show("start-up to first frame", "dmgN", "startup", "ms")
show("peak memory (maxrss)", "maxrss_kb", "startup", "kB", "least")
show("peak memory (maxrss)", "maxrss_kb", "startup", "kB")
show("new game, key to last draw", "ms", "newgame", "ms")
z = series("zormi", "newgame", "damage")
print(f"zormi new game damage rectangles: median {statistics.median(z):.0f} (min {min(z):.0f})")
PY

# The processor's work of each start, which the machine's load does not change: the instructions
# each program runs from exec through its first frame and 2 s of idling (callgrind; the idle loop
# adds next to nothing), then SIGTERM. One run each, side by side.
instructions() {
  { timeout -s TERM 20 valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null || true; } |
    sed -n 's/.*Collected : *\([0-9]*\).*/\1/p'
}
instructions "$work/zormi/zormi" >"$work/ir.zormi" &
counting=$!
instructions "$least" >"$work/ir.least"
wait "$counting"
python3 - "$(cat "$work/ir.zormi")" "$(cat "$work/ir.least")" <<'PY'
import sys
z, l = int(sys.argv[1]), int(sys.argv[2])
print(f"{'start-up instructions':<28} zormi {z / 1e6:9.1f} M   least   {l / 1e6:9.1f} M   ratio {z / l:.3f}")
PY
