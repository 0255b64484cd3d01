#!/usr/bin/env bash
# Every test's name reads in a terminal: no parameter dumped as bytes, no line-long name.
#   check-test-names.sh BUILD_DIR
set -euo pipefail
names=$(ctest --test-dir "$1" -N | sed -n 's/^ *Test *#[0-9]*: //p')
[ -n "$names" ] || { echo "no tests listed"; exit 1; }
bad=$(awk 'length($0) > 120 || /#|GetParam|byte object/' <<<"$names")
[ -z "$bad" ] || { echo "unreadable test names:"; echo "$bad"; exit 1; }
echo "$(wc -l <<<"$names") test names, all readable"
