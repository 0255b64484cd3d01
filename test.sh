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
