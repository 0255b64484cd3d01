#!/usr/bin/env bash
# Builds the browser's site into build-web/site/ with Debian's Emscripten: ./scripts/build-web.sh [JOBS]
set -euo pipefail
cd "$(dirname "$0")/.."
# Debian's emcc looks for its acorn module among Debian's Node.js modules, which another node (one
# from elsewhere first on PATH) does not search.
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs
source scripts/deps.sh
# -O2: with C++ exceptions every call that may throw goes through a JavaScript trampoline, and -O2
# inlines more of them away than -Os does; here it is both the smaller and the faster code (CMake's
# Release would be -O3).
zormi_configure build-web cmake/emscripten.cmake -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG"
cmake --build build-web -j"${1:-$(nproc)}"
