#!/usr/bin/env bash
# run-fuzzer.sh FUZZER CORPUS SECONDS ARTIFACTS: fuzzes from a copy of CORPUS, so the source tree stays as
# it is; a crashing input is kept in ARTIFACTS. Prints libFuzzer's closing figures.
set -euo pipefail
fuzzer=$1 corpus=$2 seconds=$3 artifacts=$4
# The fuzzer keeps its INI file in memory; its corpus is copied to tmpfs when there is one, so that even a
# crashed run leaves nothing behind.
base=${TMPDIR:-/tmp}
[ -d /dev/shm ] && [ -w /dev/shm ] && base=/dev/shm
work=$(mktemp -d -p "$base" zormi-fuzz-run-XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/corpus" "$artifacts"
cp -r "$corpus"/. "$work/corpus"
status=0
# The format's tokens as a dictionary; inputs may grow to 64 KB, and soon do, as settings files with many
# sections, long lines and UTF-16 text are.
TMPDIR="$work" "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  -dict="$(dirname "$0")/ini.dict" -max_len=65536 -len_control=10 \
  -artifact_prefix="$artifacts/" "$work/corpus" >"$work/log" 2>&1 || status=$?
grep -E '^(#[0-9]+[[:space:]]+DONE|Done [0-9]+ runs|stat::number_of_executed_units|stat::average_exec_per_sec|stat::peak_rss_mb|violation|==[0-9]+==ERROR)' \
  "$work/log" || true
if [ "$status" -ne 0 ]; then
  tail -n 60 "$work/log"
  exit "$status"
fi
