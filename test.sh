#!/usr/bin/env bash
# Builds Zormi and runs every test. Installs what is missing first (Debian 12).
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
zormi_install_missing "${ZORMI_BUILD_PACKAGES[@]}" "${ZORMI_TEST_PACKAGES[@]}"

jobs=$(nproc)
cmake -S . -B build -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

# The INI layer's fuzzer, in a clang tree of its own; -V shows how many inputs it ran.
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DZORMI_FUZZ=ON >/dev/null
cmake --build build-fuzz -j"$jobs"
if ctest --test-dir build-fuzz --output-on-failure -V >build-fuzz/ctest.log 2>&1; then
  grep -E '^[0-9]+: (Done|stat::number)|tests passed' build-fuzz/ctest.log
else
  cat build-fuzz/ctest.log
  exit 1
fi
