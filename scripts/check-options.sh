#!/usr/bin/env bash
# Configures every combination of ZORMI_WITH_UI, ZORMI_WITH_TESTS and ZORMI_WITH_BENCH under
# build/options/ and builds the one without the window but with tests and benchmarks. The options
# only choose directories, so every other combination builds a subset of the targets of that build
# or of the full one in build/: configuring it is enough to catch a target that it lacks.
#   scripts/check-options.sh [JOBS]
set -uo pipefail
cd "$(dirname "$0")/.."
jobs=${1:-$(nproc)}
root=build/options
mkdir -p "$root"
pids=() dirs=()
for ui in ON OFF; do
  for tests in ON OFF; do
    for bench in ON OFF; do
      dir=$root/ui$ui-tests$tests-bench$bench
      cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Debug -DZORMI_WITH_UI=$ui -DZORMI_WITH_TESTS=$tests \
        -DZORMI_WITH_BENCH=$bench >"$dir.log" 2>&1 &
      pids+=($!) dirs+=("$dir")
    done
  done
done
failed=0
for i in "${!pids[@]}"; do
  if ! wait "${pids[$i]}"; then
    echo "options: ${dirs[$i]} does not configure:" >&2
    cat "${dirs[$i]}.log" >&2
    failed=1
  fi
done
[ $failed -eq 0 ] || exit 1
if ! cmake --build "$root/uiOFF-testsON-benchON" -j"$jobs" >"$root/uiOFF-testsON-benchON.build.log" 2>&1; then
  echo "options: the build without the window fails:" >&2
  tail -50 "$root/uiOFF-testsON-benchON.build.log" >&2
  exit 1
fi
echo "options: 8 combinations configure; the one without the window builds"
