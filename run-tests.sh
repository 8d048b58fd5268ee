#!/usr/bin/env bash
# Builds everything (editor, qmr, tests, benchmarks) and runs the test suite; then runs it again
# under AddressSanitizer and UndefinedBehaviorSanitizer, runs the drawing on several threads under
# ThreadSanitizer, sends a short storm of real X events through the sanitized editor under Xvfb,
# and fuzzes every fuzz target briefly.
# QUELMORA_QUICK=1 stops after the first run.
set -euo pipefail
cd "$(dirname "$0")"
# The plain run needs only the base packages; clang comes with the fuzzing step (scripts/fuzz.sh).
scripts/install-deps.sh
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

# A new compiler warning fails the run.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUELMORA_WERROR=ON >/dev/null
cmake --build build
ctest --test-dir build --output-on-failure -j"$jobs"
[ "${QUELMORA_QUICK:-0}" = 1 ] && exit 0

echo "== Test suite under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUELMORA_SANITIZE=ON \
    -DQUELMORA_WERROR=ON -DQUELMORA_BENCH=OFF >/dev/null
cmake --build build-sanitize
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-sanitize --output-on-failure -j"$jobs"

echo "== Frames drawn in strips on several threads, under ThreadSanitizer"
# Qt itself is not built for ThreadSanitizer, so only the tests whose threads are all ours run here.
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUELMORA_SANITIZE=ON \
    -DQUELMORA_SANITIZERS=thread -DQUELMORA_WERROR=ON -DQUELMORA_BENCH=OFF >/dev/null
cmake --build build-tsan --target quelmora_tests
TSAN_OPTIONS=halt_on_error=1 build-tsan/tests/quelmora_tests --gtest_filter='CanvasInStrips.*'

echo "== A storm of X events through the sanitized editor"
scripts/install-deps.sh xvfb xauth xdotool || true
if command -v xvfb-run >/dev/null && command -v xdotool >/dev/null; then
    scripts/storm.sh --events "${QUELMORA_STORM_EVENTS:-2000}" --build build-sanitize
else
    echo "skipped: Xvfb or xdotool is not installed"
fi

echo "== Fuzzing the listing scanner, loader, OBJ exchange and built models"
scripts/fuzz.sh "${QUELMORA_FUZZ_SECONDS:-60}"
