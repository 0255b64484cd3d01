#!/usr/bin/env bash
# Builds Zormi and starts it. Installs what is missing first (Debian 12).
set -euo pipefail
cd "$(dirname "$0")"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run.sh: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); on a virtual screen: xvfb-run ./run.sh" >&2
  exit 1
fi
source scripts/deps.sh
zormi_install_missing "${ZORMI_BUILD_PACKAGES[@]}"

cmake -S . -B build -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build -j"$(nproc)" --target zormi
exec build/zormi
