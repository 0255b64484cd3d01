#!/usr/bin/env bash
# Builds Zormi and runs every test. Installs what is missing first (Debian 12).
#   ./test.sh             the build in build/: unit, window, install, fault and end-to-end tests;
#                         every combination of the build options (build/options/); the Windows
#                         build (build-win/, mingw-w64) with its tests under Wine, and the 32-bit
#                         program (build-win32/), checked as a standalone program; then the INI
#                         fuzzer in a clang tree of its own (build-fuzz/); last the browser build
#                         (build-web/, Emscripten) with its tests in Debian's Chromium
#   ./test.sh --sanitize  the unit and window tests built with AddressSanitizer and
#                         UndefinedBehaviorSanitizer, in build-sanitize/
set -uo pipefail
cd "$(dirname "$0")" || exit 1
mode=${1:-}
case $mode in "" | --sanitize) ;; *) echo "usage: ./test.sh [--sanitize]" >&2; exit 2 ;; esac
source scripts/deps.sh
mapfile -t web_test_packages < <(zormi_web_test_packages)
zormi_install_missing "${ZORMI_BUILD_PACKAGES[@]}" "${ZORMI_TEST_PACKAGES[@]}" "${ZORMI_WIN_PACKAGES[@]}" \
  "${web_test_packages[@]}" || exit 1
jobs=$(nproc)
# The window tests start Qt.
zormi_private_runtime_dir || exit 1
failed=0

if [ "$mode" = --sanitize ]; then
  cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DZORMI_SANITIZE=ON -DZORMI_WITH_BENCH=OFF >/dev/null &&
    cmake --build build-sanitize -j"$jobs" || exit 1
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  # The end-to-end, install and package tests run the real program and tools, not the sanitized code.
  ctest --test-dir build-sanitize --output-on-failure -j"$jobs" -LE 'e2e|package' -E '^install\.' || failed=1
  exit $failed
fi

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null && cmake --build build -j"$jobs" || exit 1
ctest --test-dir build --output-on-failure -j"$jobs" || failed=1
scripts/check-options.sh "$jobs" || failed=1

# The Windows build: its tests run under Wine in a prefix of build-win's own (see cmake/WineTests.cmake).
if cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake >/dev/null &&
  cmake --build build-win -j"$jobs"; then
  ctest --test-dir build-win --output-on-failure -j"$jobs" || failed=1
else
  failed=1
fi
# The 32-bit program from the same tree: built and checked as a standalone GUI program. Debian's
# wine64 runs no 32-bit program, so its tests run in the 64-bit tree only.
if cmake -S . -B build-win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake -DZORMI_WITH_TESTS=OFF \
  -DZORMI_WITH_BENCH=OFF >/dev/null && cmake --build build-win32 -j"$jobs" >/dev/null; then
  bash packaging/windows/check-exe.sh i686-w64-mingw32-objdump build-win32/zormi.exe \
    "$(sed -n 's/^project(Zormi VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)" || failed=1
else
  failed=1
fi

# The INI layer's fuzzer, in a clang tree of its own; -V shows how many inputs it ran.
if CC=clang CXX=clang++ cmake -S . -B build-fuzz -DZORMI_FUZZ=ON >/dev/null && cmake --build build-fuzz -j"$jobs" &&
  ctest --test-dir build-fuzz --output-on-failure -V >build-fuzz/ctest.log 2>&1; then
  grep -E '^[0-9]+: (#[0-9]+[[:space:]]+DONE|Done|stat::number|stat::average)|tests passed' build-fuzz/ctest.log
else
  cat build-fuzz/ctest.log 2>/dev/null
  failed=1
fi

# The browser build and its tests in a real headless Chromium (Debian's), driven by playwright-core
# at the version tests/web/package-lock.json records; no browser is downloaded.
if scripts/build-web.sh "$jobs" >/dev/null && (cd tests/web && npm ci --no-audit --no-fund --loglevel=error); then
  (cd tests/web && node --test --test-concurrency=1) || failed=1
else
  failed=1
fi
exit $failed
