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
# Qt wants a runtime directory of the user's own and complains when there is none (as for root
# on many systems): a private one for this run.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  XDG_RUNTIME_DIR=$(mktemp -d "${TMPDIR:-/tmp}/zormi-runtime.XXXXXX")
  export XDG_RUNTIME_DIR
  trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
fi
build/zormi
