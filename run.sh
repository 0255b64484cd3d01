#!/usr/bin/env bash
# Builds Zormi and starts it. Installs what is missing first (Debian 12).
set -euo pipefail
cd "$(dirname "$0")" || exit 1
source scripts/deps.sh
zormi_install_missing "${ZORMI_BUILD_PACKAGES[@]}"

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target zormi
# With no display, a virtual screen served over VNC on this machine only.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec scripts/headless.sh build/zormi
fi
zormi_private_runtime_dir
build/zormi
