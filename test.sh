#!/usr/bin/env bash
# Installs what the project needs, builds every module with AddressSanitizer
# and UndefinedBehaviorSanitizer, and runs every test through ctest.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
jobs=$(nproc)
build=build/test
# Line tables are enough for the sanitizers' reports and much quicker to build.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DPELMARET_SANITIZE=address,undefined -DPELMARET_WERROR=ON
cmake --build "$build" -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$build" -j "$jobs" --output-on-failure --timeout 300

# The thread tests again under ThreadSanitizer, in a small build that holds
# only the thread test files (and their support and fixture files) of the
# platform, foundation, document and view tests.
tsan=build/tsan
cmake -S . -B "$tsan" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DPELMARET_SANITIZE=thread -DPELMARET_BENCH=OFF -DPELMARET_WERROR=ON \
  -DPELMARET_TEST_SOURCES="Thread*.cpp;*Support.cpp;*Fixture.cpp"
cmake --build "$tsan" -j "$jobs" --target platform_tests foundation_tests document_tests view_tests
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
  ctest --test-dir "$tsan" -j "$jobs" -R '^Thread' --output-on-failure --timeout 300

# The README's optimised build of the benchmarks (Release, no tests), built
# as it is given there (warnings as errors) so that its command keeps
# working; the benchmarks are not run here.
rel=build/rel
cmake -S . -B "$rel" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPELMARET_TESTS=OFF -DPELMARET_BENCH=ON -DPELMARET_WERROR=ON
cmake --build "$rel" -j "$jobs"

# Every fuzzing harness for a short while in a clang build (build/fuzz); run
# tools/fuzz.sh with more seconds, or PELMARET_FUZZ_SECONDS here, to search
# longer.
tools/fuzz.sh "${PELMARET_FUZZ_SECONDS:-10}"
