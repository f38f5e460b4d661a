#!/usr/bin/env bash
# Installs what is missing, builds and runs every test.
# Usage: scripts/test.sh [--sanitize|--tsan] [ctest args...]
set -euo pipefail
cd "$(dirname "$0")/.."

# The packages first, npm among them: the test data below is fetched with it.
bash scripts/install-deps.sh
# Test data that is not in the tree (the tests read it from a cache and reach nothing outside).
bash scripts/fetch-testdata.sh
# Every C++ file keeps the tree's format (the layering check runs with the tests).
bash scripts/check-format.sh

build_args=()
build_dir=build
# A sanitizer build runs its tests several times slower whatever the load: their waits grow by
# that too (tests/Support/ScaledTimeouts.h; cmake/MaerluneTest.cmake gives the same factor to
# each test of the build, this to a test that sets its environment itself).
slowdown=1
if [ "${1:-}" = "--sanitize" ]; then build_args+=(--sanitize); build_dir=build-asan; slowdown=2; shift; fi
if [ "${1:-}" = "--tsan" ]; then build_args+=(--tsan); build_dir=build-tsan; slowdown=4; shift; fi
export MAERLUNE_TEST_SLOWDOWN="${MAERLUNE_TEST_SLOWDOWN:-$slowdown}"
build_dir="${MAERLUNE_BUILD_DIR:-$build_dir}"

start=$(date +%s)
bash scripts/build.sh "${build_args[@]}"
echo "Build took $(( $(date +%s) - start )) s"

# On a busy machine every test's waits grow (tests/Support/ScaledTimeouts.h): one more time for
# each process waiting per core when the test starts, up to six times (cmake/run-test.sh reads
# the load again for each test, as the load can rise long after the run began). A factor given
# in MAERLUNE_TEST_TIME_FACTOR holds for every test instead.
if [ -z "${MAERLUNE_TEST_TIME_FACTOR:-}" ]; then
  export MAERLUNE_TEST_TIME_FACTOR_FROM_LOAD=1
  echo "Test waits scaled by the load at each test's start (now $(cut -d' ' -f1 /proc/loadavg) on $(nproc) cores)" \
    "and by $MAERLUNE_TEST_SLOWDOWN for the build"
else
  export MAERLUNE_TEST_TIME_FACTOR
  echo "Test waits scaled by $MAERLUNE_TEST_TIME_FACTOR and by $MAERLUNE_TEST_SLOWDOWN for the build"
fi

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
# Every report of a test is printed and the test then fails (exit code 66); the
# suppressions name only libraries that are not ours (cmake/tsan/tsan.supp says why), and
# ignore_noninstrumented_modules leaves out the copies, compares and frees that those
# libraries' own code makes inside them (the sanitizer does not see their locks and atomics;
# a called_from_lib line does not cover every such call). Our code is all instrumented, so
# every access it makes is still checked.
export TSAN_OPTIONS="${TSAN_OPTIONS:-suppressions=$PWD/cmake/tsan/tsan.supp:halt_on_error=0:exitcode=66:second_deadlock_stack=1:history_size=4:ignore_noninstrumented_modules=1}"
cd "$build_dir"
ctest --output-on-failure -j "${MAERLUNE_JOBS:-$(nproc)}" "$@"
