#!/usr/bin/env bash
# The puzzle collection's Fifteen as a page, for web-bench.js to measure beside Zormi: its source
# taken now from Debian's source package (sgt-puzzles), built with the same Debian emcc from its own
# CMake files and their Emscripten platform, Release, and its page made by its own html/jspage.pl.
# Usage: bench/fifteen-web.sh [DIR]   (default build-bench/fifteen-web). DIR/page/ is the site
# (fifteen.html, fifteen.js, fifteen.wasm). Nothing of it is kept in our tree.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$(realpath -m "${1:-build-bench/fifteen-web}")
if [ -f "$dir/page/fifteen.wasm" ]; then echo "$dir/page"; exit 0; fi
mkdir -p "$dir/apt/sources.list.d" "$dir/apt/lists/partial" "$dir/apt/cache/archives/partial"

# Source entries of our own, in a folder of our own, for the same archives as the machine's own
# binary entries: the machine's apt set-up is not touched.
for f in /etc/apt/sources.list.d/*.sources; do
  if [ -e "$f" ]; then sed 's/^Types:.*/Types: deb-src/' "$f" >"$dir/apt/sources.list.d/$(basename "$f")"; fi
done
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  if [ -e "$f" ]; then sed -n 's/^deb /deb-src /p' "$f"; fi
done >"$dir/apt/sources.list.d/machine.list"
apt=(apt-get -q -o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$dir/apt/sources.list.d"
  -o "Dir::State::Lists=$dir/apt/lists" -o "Dir::Cache=$dir/apt/cache")
"${apt[@]}" update >&2
(cd "$dir" && "${apt[@]}" source --download-only sgt-puzzles >&2)
rm -rf "$dir/src" && mkdir "$dir/src"
tar -xf "$dir"/sgt-puzzles_*.orig.tar.* -C "$dir/src" --strip-components=1

# Debian's emcc finds its acorn among Debian's Node.js modules only.
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs
emcmake cmake -S "$dir/src" -B "$dir/build" -DCMAKE_BUILD_TYPE=Release >&2
cmake --build "$dir/build" -j"$(nproc)" --target fifteen >&2

mkdir -p "$dir/page"
: >"$dir/footer.html"
(cd "$dir/page" && perl "$dir/src/html/jspage.pl" --jspath=./ "$dir/footer.html" "$dir/src/html/fifteen.html")
cp "$dir/build/fifteen.js" "$dir/build/fifteen.wasm" "$dir/page/"
echo "$dir/page"
