#!/usr/bin/env bash
# Builds Zormi and runs every test. Installs what is missing first (Debian 12).
#   ./test.sh             the build in build/: unit, window, install, fault and end-to-end tests,
#                         and the Debian package; every combination of the build options
#                         (build/options/); the Windows build (build-win/, mingw-w64) with its tests
#                         under Wine, and the 32-bit program (build-win32/), checked as a standalone
#                         program; then the INI fuzzer in a clang tree of its own (build-fuzz/); last
#                         the browser build (build-web/, Emscripten) with its tests in Debian's Chromium
#   ./test.sh --sanitize  the unit and window tests built with AddressSanitizer and
#                         UndefinedBehaviorSanitizer, in build-sanitize/
# Every run ends with a summary: each part passed or failed, with the names of the failed tests.
set -uo pipefail
cd "$(dirname "$0")" || exit 1
mode=${1:-}
case $mode in "" | --sanitize) ;; *) echo "usage: ./test.sh [--sanitize]" >&2; exit 2 ;; esac
source scripts/deps.sh
mapfile -t web_test_packages < <(zormi_web_test_packages)
zormi_install_missing "${ZORMI_BUILD_PACKAGES[@]}" "${ZORMI_TEST_PACKAGES[@]}" "${ZORMI_WIN_PACKAGES[@]}" \
  "${web_test_packages[@]}" || exit 1
jobs=$(nproc)

# Everything the tools put in the temporary directory (Wine's server folders, lintian's databases,
# the tests' own) goes into one of this run's, removed at the end. Like /tmp, anyone may use it:
# the package test plays as other users.
scratch=$(mktemp -d "${TMPDIR:-/tmp}/zormi-test.XXXXXX") || exit 1
chmod 1777 "$scratch"
export TMPDIR=$scratch
# The window tests start Qt. Its runtime folder is made inside the run's, which goes as a whole.
zormi_private_runtime_dir || exit 1
trap 'rm -rf "$scratch"' EXIT

# The summary: one line a part, in the order they ran.
summary=()
failed=0 skipped=0
# pass PART [NOTE] / fail PART WHAT...: records a part's result.
pass() { summary+=("$(printf '  %-34s passed%s' "$1" "${2:+ ($2)}")"); }
# skip PART WHY: a part that this machine cannot run; it fails nothing, and the summary says so.
skip() {
  summary+=("$(printf '  %-34s SKIPPED (%s)' "$1" "$2")")
  skipped=1
}
fail() {
  local part=$1
  shift
  summary+=("$(printf '  %-34s FAILED' "$part")")
  local what
  for what in "$@"; do summary+=("      $what"); done
  failed=1
}
print_summary() {
  echo
  echo "Summary:"
  printf '%s\n' "${summary[@]}"
  if [ $failed -ne 0 ]; then
    echo "Some parts FAILED (see above)."
  elif [ $skipped -ne 0 ]; then
    echo "All parts that ran passed; some could not run here (see above)."
  else
    echo "All parts passed."
  fi
}

# run_ctest DIR ARGS...: runs ctest in DIR, its output kept in DIR/ctest.log too; prints the names of
# the failed tests (none when all passed) and returns ctest's status.
run_ctest() {
  local dir=$1
  shift
  rm -f "$dir/Testing/Temporary/LastTestsFailed.log"
  ctest --test-dir "$dir" --output-on-failure -j"$jobs" "$@" 2>&1 | tee "$dir/ctest.log" >&2
  local status=${PIPESTATUS[0]}
  [ -f "$dir/Testing/Temporary/LastTestsFailed.log" ] && cut -d: -f2- "$dir/Testing/Temporary/LastTestsFailed.log"
  return "$status"
}
# The GoogleTest cases that failed inside the executables that ctest ran whole (under Wine).
failed_cases() { sed -n 's/^\[  FAILED  \] \([A-Za-z_][A-Za-z0-9_/]*\.[A-Za-z0-9_/]*\).*/\1/p' "$1" | sort -u; }

if [ "$mode" = --sanitize ]; then
  if cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DZORMI_SANITIZE=ON -DZORMI_WITH_BENCH=OFF >/dev/null &&
    cmake --build build-sanitize -j"$jobs"; then
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    # The end-to-end, install and package tests run the real program and tools, not the sanitized code;
    # the test names are checked in the plain build's suite.
    if names=$(run_ctest build-sanitize -LE 'e2e|package' -E '^install\.|^tests\.readable-names$'); then
      pass "unit and window tests, sanitized"
    else
      mapfile -t list <<<"${names:-(ctest failed before running tests)}"
      fail "unit and window tests, sanitized" "${list[@]}"
    fi
  else
    fail "unit and window tests, sanitized" "(the build failed)"
  fi
  print_summary
  exit $failed
fi

# The Linux build: its suite, whose package test is reported as a part of its own.
if cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null && cmake --build build -j"$jobs"; then
  names=$(run_ctest build)
  status=$?
  linux=$(grep -v '^package\.' <<<"$names" | grep .)
  package=$(grep '^package\.' <<<"$names")
  if [ -n "$linux" ]; then
    mapfile -t list <<<"$linux"
    fail "Linux suite" "${list[@]}"
  elif [ $status -ne 0 ] && [ -z "$package" ]; then
    fail "Linux suite" "(ctest failed before running tests)"
  else
    pass "Linux suite"
  fi
  if [ -n "$package" ]; then
    fail "Debian package test" "$package"
  elif grep -q '^package\.deb .*(Skipped)' <(sed -n 's/^[[:space:]]*[0-9]* - //p' build/ctest.log); then
    pass "Debian package test" "the installed play skipped: no mount namespace of its own here"
  else
    pass "Debian package test"
  fi
else
  fail "Linux suite" "(the build failed)"
  fail "Debian package test" "(not run: the build failed)"
fi

if scripts/check-options.sh "$jobs"; then pass "build option combinations"; else fail "build option combinations" "(see its lines above)"; fi

# The Windows build: its tests run under Wine in a prefix of build-win's own (see cmake/WineTests.cmake).
if zormi_configure build-win cmake/mingw-w64-x86_64.cmake && cmake --build build-win -j"$jobs"; then
  if names=$(run_ctest build-win); then
    pass "Windows suite under Wine"
  else
    mapfile -t list < <(
      [ -n "$names" ] && echo "$names"
      failed_cases build-win/ctest.log | sed 's/^/  /'
    )
    [ ${#list[@]} -gt 0 ] || list=("(ctest failed before running tests)")
    fail "Windows suite under Wine" "${list[@]}"
  fi
else
  fail "Windows suite under Wine" "(the build failed)"
fi
# The 32-bit program from the same tree: built and checked as a standalone GUI program. Debian's
# wine64 runs no 32-bit program, so its tests run in the 64-bit tree only.
if zormi_configure build-win32 cmake/mingw-w64-i686.cmake -DZORMI_WITH_TESTS=OFF -DZORMI_WITH_BENCH=OFF &&
  cmake --build build-win32 -j"$jobs" >/dev/null; then
  if bash packaging/windows/check-exe.sh i686-w64-mingw32-objdump build-win32/zormi.exe \
    "$(sed -n 's/^project(Zormi VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"; then
    pass "32-bit Windows program"
  else
    fail "32-bit Windows program" "packaging/windows/check-exe.sh"
  fi
else
  fail "32-bit Windows program" "(the build failed)"
fi

# The INI layer's fuzzer, in a clang tree of its own; -V shows how many inputs it ran.
if CC=clang CXX=clang++ cmake -S . -B build-fuzz -DZORMI_FUZZ=ON >/dev/null && cmake --build build-fuzz -j"$jobs" &&
  ctest --test-dir build-fuzz --output-on-failure -V >build-fuzz/ctest.log 2>&1; then
  runs=$(sed -n 's/^[0-9]*: stat::number_of_executed_units: *\([0-9]*\).*/\1/p' build-fuzz/ctest.log | head -1)
  grep -E '^[0-9]+: (#[0-9]+[[:space:]]+DONE|Done|stat::number|stat::average)' build-fuzz/ctest.log
  pass "INI fuzzer" "${runs:+$runs inputs}"
else
  cat build-fuzz/ctest.log 2>/dev/null
  fail "INI fuzzer" "fuzz.ini (log: build-fuzz/ctest.log)"
fi

# The browser build and its tests in a real headless Chromium (Debian's), driven by playwright-core
# at the version tests/web/package-lock.json records; no browser is downloaded. Node's runner
# reports each test as "ok" or "not ok N - name".
# A registry that this machine cannot reach (no network, a proxy whose certificate it does not
# trust) is no fault of the tree: the suite is then reported as skipped, with the reason, not passed.
npm_network='ENOTFOUND|ECONNREFUSED|ECONNRESET|ETIMEDOUT|EAI_AGAIN|ENETUNREACH|SELF_SIGNED_CERT_IN_CHAIN|UNABLE_TO_[A-Z_]*|CERT_[A-Z_]*'
if ! scripts/build-web.sh "$jobs" >/dev/null; then
  fail "browser suite" "(the build failed)"
elif ! (cd tests/web && npm ci --no-audit --no-fund --loglevel=error) >build-web/npm.log 2>&1; then
  cat build-web/npm.log >&2
  code=$(grep -oE "code ($npm_network)\b" build-web/npm.log | head -1)
  if [ -n "$code" ]; then
    skip "browser suite" "playwright-core could not be fetched from the npm registry: ${code#code }"
  else
    fail "browser suite" "(npm ci failed: see build-web/npm.log)"
  fi
elif (cd tests/web && node --test --test-concurrency=1) 2>&1 | tee build-web/node-test.log; then
  pass "browser suite"
else
  mapfile -t list < <(sed -n 's/^ *not ok [0-9]* - //p' build-web/node-test.log | sort -u)
  [ ${#list[@]} -gt 0 ] || list=("(see build-web/node-test.log)")
  fail "browser suite" "${list[@]}"
fi
print_summary
exit $failed
