#!/usr/bin/env bash
# Builds Zormi and runs its tests. Installs what the parts asked for need first (Debian 12).
#   ./test.sh [PART...] [--sanitize]
#     linux     the build in build/: unit, window, install, fault and end-to-end tests; then every
#               combination of the build options (build/options/)
#     package   the Debian package, built from an export of the tree in build/package-test/, checked
#               with lintian and played as installed
#     windows   the Windows build (build-win/, mingw-w64) with its tests under Wine, and the 32-bit
#               program (build-win32/), checked as a standalone program
#     fuzz      the INI fuzzer in a clang tree of its own (build-fuzz/)
#     web       the browser build (build-web/, Emscripten) with its tests in Debian's Chromium
#   With no part, all five, in that order. --sanitize: the unit and window tests built with
#   AddressSanitizer and UndefinedBehaviorSanitizer, in build-sanitize/; alone it runs only those.
#   ZORMI_JOBS sets how many jobs the builds and ctest run at once (all processors by default).
# Every run ends with a summary: each part passed or failed, with its log and the names of the
# failed tests.
set -uo pipefail
cd "$(dirname "$0")" || exit 1
usage() {
  echo "usage: ./test.sh [linux|package|windows|fuzz|web]... [--sanitize]" >&2
  exit 2
}
declare -A asked=()
for arg in "$@"; do
  case $arg in
    linux | package | windows | fuzz | web) asked[$arg]=1 ;;
    --sanitize) asked[sanitize]=1 ;;
    *) usage ;;
  esac
done
[ ${#asked[@]} -gt 0 ] || asked=([linux]=1 [package]=1 [windows]=1 [fuzz]=1 [web]=1)
# The parts in the order they run.
parts=()
for part in linux package windows fuzz web sanitize; do [ -z "${asked[$part]:-}" ] || parts+=("$part"); done
wants() { [ -n "${asked[$1]:-}" ]; }

source scripts/deps.sh
mapfile -t packages < <(for part in "${parts[@]}"; do zormi_part_packages "$part"; done | sort -u)
zormi_install_missing "${packages[@]}" || exit 1
jobs=${ZORMI_JOBS:-$(nproc)}
export ZORMI_JOBS=$jobs # for the builds that tests make (the Debian package's)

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
# pass PART [NOTE] / fail PART LOG WHAT...: records a part's result; a failed one names its log.
pass() { summary+=("$(printf '  %-34s passed%s' "$1" "${2:+ ($2)}")"); }
# skip PART WHY: a part that this machine cannot run; it fails nothing, and the summary says so.
skip() {
  summary+=("$(printf '  %-34s SKIPPED (%s)' "$1" "$2")")
  skipped=1
}
fail() {
  local part=$1 log=$2
  shift 2
  summary+=("$(printf '  %-34s FAILED (log: %s)' "$part" "$log")")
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

# build DIR CONFIGURE...: runs the configure command CONFIGURE... quietly, then builds DIR; the output
# of both goes to DIR/build.log, the build's to the terminal too.
build() {
  local dir=$1
  shift
  mkdir -p "$dir"
  if ! "$@" >"$dir/build.log" 2>&1; then
    cat "$dir/build.log" >&2
    return 1
  fi
  cmake --build "$dir" -j"$jobs" 2>&1 | tee -a "$dir/build.log"
}
# run_ctest DIR ARGS...: runs ctest in DIR, its output kept in DIR/ctest.log too; prints the names of
# the failed tests (none when all passed) and returns ctest's status.
run_ctest() {
  local dir=$1
  shift
  rm -f "$dir/Testing/Temporary/LastTestsFailed.log"
  # No test to run is a failure: a tree configured without its tests passes nothing.
  ctest --test-dir "$dir" --output-on-failure --no-tests=error -j"$jobs" "$@" 2>&1 | tee "$dir/ctest.log" >&2
  local status=${PIPESTATUS[0]}
  [ -f "$dir/Testing/Temporary/LastTestsFailed.log" ] && cut -d: -f2- "$dir/Testing/Temporary/LastTestsFailed.log"
  return "$status"
}
# The GoogleTest cases that failed inside the executables that ctest ran whole (under Wine).
failed_cases() { sed -n 's/^\[  FAILED  \] \([A-Za-z_][A-Za-z0-9_/]*\.[A-Za-z0-9_/]*\).*/\1/p' "$1" | sort -u; }

# The Linux build: its suite and the package test, one ctest run when both are asked for. The package
# test needs only the configured tree: it builds the package from an export of its own.
if wants linux || wants package; then
  configure=(cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo)
  if wants linux; then
    built() { build build "${configure[@]}"; }
    labels=()
    wants package || labels=(-LE package)
  else
    built() { mkdir -p build && "${configure[@]}" >build/build.log 2>&1 || { cat build/build.log >&2; false; }; }
    labels=(-L package)
  fi
  if built; then
    names=$(run_ctest build "${labels[@]}")
    status=$?
    linux=$(grep -v '^package\.' <<<"$names" | grep .)
    package=$(grep '^package\.' <<<"$names")
    if wants linux; then
      if [ -n "$linux" ]; then
        mapfile -t list <<<"$linux"
        fail "Linux suite" build/ctest.log "${list[@]}"
      elif [ $status -ne 0 ] && [ -z "$package" ]; then
        fail "Linux suite" build/ctest.log "(ctest failed before running tests)"
      else
        pass "Linux suite"
      fi
    fi
    if wants package; then
      if [ -n "$package" ]; then
        fail "Debian package test" build/ctest.log "$package"
      elif ! wants linux && [ $status -ne 0 ]; then
        fail "Debian package test" build/ctest.log "(ctest failed before running tests)"
      elif grep -q '^package\.deb .*(Skipped)' <(sed -n 's/^[[:space:]]*[0-9]* - //p' build/ctest.log); then
        pass "Debian package test" "the installed play skipped: no mount namespace of its own here"
      else
        pass "Debian package test"
      fi
    fi
  else
    if wants linux; then
      fail "Linux suite" build/build.log "(the build failed)"
      wants package && fail "Debian package test" build/build.log "(not run: the build failed)"
    else
      fail "Debian package test" build/build.log "(not run: build/ did not configure)"
    fi
  fi
fi

if wants linux; then
  mkdir -p build/options
  if scripts/check-options.sh "$jobs" 2>&1 | tee build/options/check.log; then
    pass "build option combinations"
  else
    fail "build option combinations" build/options/check.log "(see its lines above)"
  fi
fi

if wants windows; then
  # The Windows build: its tests run under Wine in a prefix of build-win's own (see cmake/WineTests.cmake).
  if build build-win zormi_configure build-win cmake/mingw-w64-x86_64.cmake; then
    if names=$(run_ctest build-win); then
      pass "Windows suite under Wine"
    else
      mapfile -t list < <(
        [ -n "$names" ] && echo "$names"
        failed_cases build-win/ctest.log | sed 's/^/  /'
      )
      [ ${#list[@]} -gt 0 ] || list=("(ctest failed before running tests)")
      fail "Windows suite under Wine" build-win/ctest.log "${list[@]}"
    fi
  else
    fail "Windows suite under Wine" build-win/build.log "(the build failed)"
  fi
  # The 32-bit program from the same tree: built and checked as a standalone GUI program. Debian's
  # wine64 runs no 32-bit program, so its tests run in the 64-bit tree only.
  if build build-win32 zormi_configure build-win32 cmake/mingw-w64-i686.cmake -DZORMI_WITH_TESTS=OFF \
    -DZORMI_WITH_BENCH=OFF >/dev/null; then
    if bash packaging/windows/check-exe.sh i686-w64-mingw32-objdump build-win32/zormi.exe \
      "$(sed -n 's/^project(Zormi VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)" 2>&1 | tee build-win32/check-exe.log; then
      pass "32-bit Windows program"
    else
      fail "32-bit Windows program" build-win32/check-exe.log "packaging/windows/check-exe.sh"
    fi
  else
    fail "32-bit Windows program" build-win32/build.log "(the build failed)"
  fi
fi

if wants fuzz; then
  # The INI layer's fuzzer, in a clang tree of its own; -V shows how many inputs it ran.
  if build build-fuzz env CC=clang CXX=clang++ cmake -S . -B build-fuzz -DZORMI_FUZZ=ON; then
    if ctest --test-dir build-fuzz --output-on-failure --no-tests=error -V >build-fuzz/ctest.log 2>&1; then
      runs=$(sed -n 's/^[0-9]*: stat::number_of_executed_units: *\([0-9]*\).*/\1/p' build-fuzz/ctest.log | head -1)
      grep -E '^[0-9]+: (#[0-9]+[[:space:]]+DONE|Done|stat::number|stat::average)' build-fuzz/ctest.log
      pass "INI fuzzer" "${runs:+$runs inputs}"
    else
      cat build-fuzz/ctest.log
      fail "INI fuzzer" build-fuzz/ctest.log fuzz.ini
    fi
  else
    fail "INI fuzzer" build-fuzz/build.log "(the build failed)"
  fi
fi

if wants web; then
  # The browser build and its tests in a real headless Chromium (Debian's), driven by playwright-core
  # at the version tests/web/package-lock.json records; no browser is downloaded. Node's runner
  # reports each test as "ok" or "not ok N - name".
  # A registry that this machine cannot reach (no network, a proxy whose certificate it does not
  # trust) is no fault of the tree: the suite is then reported as skipped, with the reason, not passed.
  npm_network='ENOTFOUND|ECONNREFUSED|ECONNRESET|ETIMEDOUT|EAI_AGAIN|ENETUNREACH|SELF_SIGNED_CERT_IN_CHAIN|UNABLE_TO_[A-Z_]*|CERT_[A-Z_]*'
  mkdir -p build-web
  if ! scripts/build-web.sh "$jobs" >build-web/build.log 2>&1; then
    cat build-web/build.log >&2
    fail "browser suite" build-web/build.log "(the build failed)"
  elif ! (cd tests/web && npm ci --no-audit --no-fund --loglevel=error) >build-web/npm.log 2>&1; then
    cat build-web/npm.log >&2
    code=$(grep -oE "code ($npm_network)\b" build-web/npm.log | head -1)
    if [ -n "$code" ]; then
      skip "browser suite" "playwright-core could not be fetched from the npm registry: ${code#code }"
    else
      fail "browser suite" build-web/npm.log "(npm ci failed)"
    fi
  elif (cd tests/web && node --test --test-concurrency=1) 2>&1 | tee build-web/node-test.log; then
    pass "browser suite"
  else
    mapfile -t list < <(sed -n 's/^ *not ok [0-9]* - //p' build-web/node-test.log | sort -u)
    [ ${#list[@]} -gt 0 ] || list=("(no test named as failed)")
    fail "browser suite" build-web/node-test.log "${list[@]}"
  fi
fi

if wants sanitize; then
  if build build-sanitize cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DZORMI_SANITIZE=ON \
    -DZORMI_WITH_BENCH=OFF; then
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    # The end-to-end, install and package tests run the real program and tools, not the sanitized code;
    # the test names are checked in the plain build's suite.
    if names=$(run_ctest build-sanitize -LE 'e2e|package' -E '^install\.|^tests\.readable-names$'); then
      pass "unit and window tests, sanitized"
    else
      mapfile -t list <<<"${names:-(ctest failed before running tests)}"
      fail "unit and window tests, sanitized" build-sanitize/ctest.log "${list[@]}"
    fi
  else
    fail "unit and window tests, sanitized" build-sanitize/build.log "(the build failed)"
  fi
fi
print_summary
exit $failed
