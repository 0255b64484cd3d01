#!/usr/bin/env bash
# Builds the browser's site into build-web/site/ with Debian's Emscripten: ./scripts/build-web.sh [JOBS]
set -euo pipefail
cd "$(dirname "$0")/.."
# Debian's emcc looks for its acorn module among Debian's Node.js modules, which another node (one
# from elsewhere first on PATH) does not search.
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs
# The smallest code: every byte is downloaded at the first visit.
cmake -S . -B build-web -DCMAKE_TOOLCHAIN_FILE=cmake/emscripten.cmake -DCMAKE_BUILD_TYPE=MinSizeRel >/dev/null
cmake --build build-web -j"${1:-$(nproc)}"
