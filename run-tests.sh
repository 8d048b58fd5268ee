#!/usr/bin/env bash
# Installs the tests' packages, builds everything (editor, qmr, tests, benchmarks) and runs the
# test suite; then builds the tracked sources, exported as git exports them, with CMake's default
# generator and runs the suite there; runs it again under AddressSanitizer and
# UndefinedBehaviorSanitizer, measures the peak memory of every command on the largest inputs,
# sends a short storm of real X events through the sanitized editor under Xvfb, and fuzzes every
# fuzz target briefly.
# QUELMORA_QUICK=1 stops after the first run.
# QUELMORA_CI=1 (set by .ci/run) makes a stage that cannot run fail; elsewhere it is skipped,
# with the reason.
set -euo pipefail
cd "$(dirname "$0")"
# clang comes with the fuzzing step (scripts/fuzz.sh).
scripts/install-deps.sh tests
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

cannot_run() {
    if [ "${QUELMORA_CI:-0}" = 1 ]; then
        echo "FAILED: $1" >&2
        exit 1
    fi
    echo "skipped: $1"
}

# A new compiler warning fails the run. A build folder configured before keeps its generator.
first=()
[ -f build/CMakeCache.txt ] || first=(-G Ninja)
cmake -S . -B build "${first[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUELMORA_WERROR=ON \
    -DBUILD_TESTING=ON -DQUELMORA_BENCH=ON >/dev/null
cmake --build build
ctest --test-dir build --output-on-failure -j"$jobs"
[ "${QUELMORA_QUICK:-0}" = 1 ] && exit 0

echo "== The tracked sources without git, built with CMake's default generator"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    exported=$(mktemp -d)
    trap 'rm -rf "$exported"' EXIT
    # The tracked files as they stand, edits not yet committed included; a file not yet added
    # to git is left out, as it would be from a release.
    tree=$(git stash create)
    git archive "${tree:-HEAD}" | tar -x -C "$exported"
    (cd "$exported" && cmake -S . -B build >/dev/null && cmake --build build -j"$jobs" >/dev/null &&
        ctest --test-dir build --output-on-failure -j"$jobs")
    rm -rf "$exported"
else
    cannot_run "not a git checkout, so there is nothing to export"
fi

echo "== Test suite under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUELMORA_SANITIZE=ON \
    -DQUELMORA_WERROR=ON -DQUELMORA_BENCH=OFF >/dev/null
cmake --build build-sanitize
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-sanitize --output-on-failure -j"$jobs"

echo "== Peak memory of every command on the largest inputs"
scripts/memory-load.py build

echo "== A storm of X events through the sanitized editor"
if command -v xvfb-run >/dev/null && command -v xdotool >/dev/null; then
    scripts/storm.sh --events "${QUELMORA_STORM_EVENTS:-2000}" --build build-sanitize
else
    cannot_run "Xvfb or xdotool is not installed"
fi

echo "== Fuzzing the listing scanner, loader, OBJ exchange and built models"
scripts/fuzz.sh "${QUELMORA_FUZZ_SECONDS:-60}"
