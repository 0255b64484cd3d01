# Installs the Debian packages named in "$@" that are missing (apt-get update first; sudo when not root).
zormi_install_missing() {
  local missing=() pkg
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq &&
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# zormi_configure DIR TOOLCHAIN ARGS...: configures the tree DIR quietly; the toolchain counts at a
# tree's first configure only (CMake warns that it is unused when given again).
zormi_configure() {
  local dir=$1 toolchain=$2
  shift 2
  local first=()
  [ -f "$dir/CMakeCache.txt" ] || first=(-DCMAKE_TOOLCHAIN_FILE="$toolchain")
  cmake -S . -B "$dir" "${first[@]}" "$@" >/dev/null
}

# Qt wants a runtime directory of the user's own and complains when there is none (root on many
# systems): a private one for the rest of the script's run, removed when it exits.
zormi_private_runtime_dir() {
  [ -n "${XDG_RUNTIME_DIR:-}" ] && return 0
  XDG_RUNTIME_DIR=$(mktemp -d "${TMPDIR:-/tmp}/zormi-runtime.XXXXXX") || return 1
  export XDG_RUNTIME_DIR
  trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
}

# zormi_start_xvfb DIR: a private Xvfb screen (1280 x 1024) on a display number of the server's own
# choosing, free whatever else runs here; -noreset keeps it up between one program's end and the next
# one's start. Sets ZORMI_XVFB_PID; exports DISPLAY, no session bus and a runtime folder in DIR.
zormi_start_xvfb() {
  local dir=$1 _
  Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$dir/display" >/dev/null 2>&1 &
  ZORMI_XVFB_PID=$!
  # Ready once it has written its display number; a server that cannot start ends.
  until [ -s "$dir/display" ]; do
    kill -0 "$ZORMI_XVFB_PID" 2>/dev/null || { echo "Xvfb did not start" >&2; return 1; }
    sleep 0.05
  done
  DISPLAY=":$(head -1 "$dir/display")"
  export DISPLAY DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent XDG_RUNTIME_DIR=$dir/runtime
  mkdir -m 700 "$XDG_RUNTIME_DIR"
}

# What building the game needs.
ZORMI_BUILD_PACKAGES=(cmake make g++ pkg-config qt6-base-dev qt6-svg-dev libgl-dev qt6-translations-l10n qt6-l10n-tools
  fonts-dejavu-core)
# What playing without a display needs (scripts/headless.sh installs these when it first runs).
ZORMI_HEADLESS_PACKAGES=(xvfb xauth x11vnc openbox wmctrl)
# What the end-to-end tests drive the program with, on Linux and under Wine: a private X server, a
# window manager, xdotool, and xwd and ImageMagick to read the pixels.
ZORMI_E2E_PACKAGES=(xvfb xauth xdotool x11-apps x11-utils imagemagick wmctrl openbox)
# What the Linux suite needs on top of the build: GoogleTest, Google Benchmark (the benchmarks are
# built with the tests), the validators of the desktop entry and the metadata, x11vnc for the test
# of playing without a display, and a session bus with the accessibility bus and Python's AT-SPI
# client for the test of what a screen reader reads.
ZORMI_TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev desktop-file-utils appstream x11vnc
  dbus at-spi2-core python3-pyatspi "${ZORMI_E2E_PACKAGES[@]}")
# What the Debian package test needs on top of the build: the package tools and lintian; GoogleTest,
# without which the build tree has no tests, that one included; the entry's validator, and what the
# installed game is played with.
ZORMI_PACKAGE_TEST_PACKAGES=(build-essential debhelper dpkg-dev fakeroot lintian libgtest-dev libgmock-dev
  desktop-file-utils "${ZORMI_E2E_PACKAGES[@]}")
# What the Windows build and its tests under Wine need on top: GoogleTest's sources are built with
# the cross compiler; the program icon is rendered from its SVG (rsvg-convert) into an .ico (icotool),
# and the same icoutils read the resources back in the exe's check, whose version strings binutils'
# strings reads (the cross tools have their own, under another name); the menu's icons are rendered to
# pixels (rsvg-convert, then ImageMagick); the window tests run on an X server of their own, in a
# prefix that has the fonts Windows programs expect (fonts-wine: MS Sans Serif, Tahoma, Marlett).
ZORMI_WIN_PACKAGES=(g++-mingw-w64-x86-64 g++-mingw-w64-i686 mingw-w64-tools wine wine64 fonts-wine googletest
  librsvg2-bin icoutils binutils imagemagick xvfb xauth)
# What the INI fuzzer needs: clang with libFuzzer.
ZORMI_FUZZ_PACKAGES=(cmake make clang libclang-rt-14-dev)
# What the browser build needs: Debian's Emscripten (which brings Node.js), rsvg-convert for the site's
# icons and Python's http.server to serve it; its tests need Debian's Chromium on top, and npm for
# playwright-core (npm comes with Node.js where Node.js did not come from Debian, so Debian's is named
# only when there is none), and GoogleTest's sources for the behaviour table built into a page.
ZORMI_WEB_PACKAGES=(emscripten librsvg2-bin python3)
zormi_web_test_packages() {
  local packages=("${ZORMI_WEB_PACKAGES[@]}" chromium googletest)
  command -v npm >/dev/null 2>&1 || packages+=(npm)
  printf '%s\n' "${packages[@]}"
}

# zormi_part_packages PART: the packages that ./test.sh PART needs, one a line (PART: linux, package,
# windows, fuzz, web or sanitize).
zormi_part_packages() {
  case $1 in
    linux) printf '%s\n' "${ZORMI_BUILD_PACKAGES[@]}" "${ZORMI_TEST_PACKAGES[@]}" ;;
    package) printf '%s\n' "${ZORMI_BUILD_PACKAGES[@]}" "${ZORMI_PACKAGE_TEST_PACKAGES[@]}" ;;
    windows) printf '%s\n' cmake make "${ZORMI_WIN_PACKAGES[@]}" "${ZORMI_E2E_PACKAGES[@]}" ;;
    fuzz) printf '%s\n' "${ZORMI_FUZZ_PACKAGES[@]}" ;;
    web) printf '%s\n' cmake make && zormi_web_test_packages ;;
    sanitize) printf '%s\n' "${ZORMI_BUILD_PACKAGES[@]}" libgtest-dev libgmock-dev ;;
    *) return 1 ;;
  esac
}
