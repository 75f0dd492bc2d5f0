#!/usr/bin/env bash
# Sets everything up (the programs and the tests), builds and runs the whole test
# suite: one clang build with AddressSanitizer and UndefinedBehaviorSanitizer (and
# libFuzzer's instrumentation, so that the fuzz targets come from the same build),
# into build-check/. The windowed front end's tests start X servers of their own
# (Xvfb) and keep their screenshots in build-check/artifacts. --build-only stops
# after the build (continuous integration starts its other builds there).
set -euo pipefail
cd "$(dirname "$0")/.."
build_only=false
case "${1-}" in
  "") ;;
  --build-only) build_only=true ;;
  *) echo "usage: bash scripts/test.sh [--build-only]" >&2; exit 2 ;;
esac
bash scripts/setup.sh --tests
jobs="$(nproc)"
# Warnings show but do not stop the build (continuous integration makes them
# errors from outside, with CXXFLAGS).
# A slower or busier machine than the tests' limits were set on stretches them
# all, CTest's bounds and the tests' own waits, by CELMORA_TEST_TIME_SCALE (a
# whole number; 1).
cmake -S . -B build-check -G Ninja -DCMAKE_BUILD_TYPE=Check -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCELMORA_WERROR=OFF -DCELMORA_FUZZ=ON -DCELMORA_TESTS=ON -DCELMORA_TEST_TIME_SCALE="${CELMORA_TEST_TIME_SCALE:-1}" \
  >/dev/null
cmake --build build-check -j"$jobs"
$build_only && exit 0
# Most end-to-end and window tests wait on the simulated controller or the X
# server rather than compute: more of them at once than there are cores keeps the
# cores busy, and at least eight at once on a machine of two.
tests_at_once=$((jobs * 2 > 8 ? jobs * 2 : 8))
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-check --output-on-failure -j"$tests_at_once"
