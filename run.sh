#!/usr/bin/env bash
# Builds Zormi and starts it. Installs what is missing first (Debian 12).
#   ./run.sh         the desktop program (on a virtual screen over VNC when there is no display)
#   ./run.sh --web   the browser's site (build-web/site/), served on this machine only
set -euo pipefail
cd "$(dirname "$0")" || exit 1
mode=${1:-}
case $mode in "" | --web) ;; *) echo "usage: ./run.sh [--web]" >&2; exit 2 ;; esac
source scripts/deps.sh

if [ "$mode" = --web ]; then
  zormi_install_missing cmake make "${ZORMI_WEB_PACKAGES[@]}"
  scripts/build-web.sh
  port=${ZORMI_WEB_PORT:-8000}
  echo "Zormi in the browser: open http://127.0.0.1:$port/ (Ctrl+C stops the server)"
  exec python3 scripts/serve-web.py "$port" build-web/site
fi

zormi_install_missing "${ZORMI_BUILD_PACKAGES[@]}"

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target zormi
# With no display, a virtual screen served over VNC on this machine only.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec scripts/headless.sh build/zormi
fi
zormi_private_runtime_dir
build/zormi
