#!/usr/bin/env bash
# Builds the fuzz targets with clang (AddressSanitizer, UndefinedBehaviorSanitizer, libFuzzer),
# replays every kept regression input, then fuzzes each target for the given number of seconds.
#   scripts/fuzz.sh [SECONDS]     (default 60 per target)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
scripts/install-deps.sh clang libclang-rt-14-dev
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUELMORA_FUZZ=ON -DBUILD_TESTING=OFF -DQUELMORA_BENCH=OFF >/dev/null
cmake --build build-fuzz --target fuzz_scanner fuzz_load_save fuzz_obj_import

export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
for target in fuzz_scanner fuzz_load_save fuzz_obj_import; do
    corpus=build-fuzz/corpus/$target
    mkdir -p "$corpus"
    # Seeds: the examples and the listings the tests keep.
    find examples tests/fixtures fuzz/regressions -type f \( -name '*.b' -o -name '*.bas' -o -name '*.d' -o -name '*.obj' -o -name 'crash-*' \) \
        -exec cp -n {} "$corpus"/ \; 2>/dev/null || true
    regressions=(fuzz/regressions/$target/*)
    if [ -e "${regressions[0]}" ]; then
        echo "== $target: replaying ${#regressions[@]} kept inputs"
        "build-fuzz/fuzz/$target" "${regressions[@]}" > "build-fuzz/$target-replay.log" 2>&1 ||
            { cat "build-fuzz/$target-replay.log"; exit 1; }
    fi
    echo "== $target: fuzzing for $seconds s"
    "build-fuzz/fuzz/$target" -max_total_time="$seconds" -max_len=8192 -print_final_stats=1 \
        -artifact_prefix="build-fuzz/" "$corpus" > "build-fuzz/$target.log" 2>&1 || true
    grep -E '^(stat::number_of_executed_units|stat::new_units_added)' "build-fuzz/$target.log" || true
    grep -E -B2 -A12 'invariant broken|==[0-9]+==ERROR' "build-fuzz/$target.log" || true
    # A failing input is left as build-fuzz/crash-*, leak-* or timeout-*.
    failing=$(find build-fuzz -maxdepth 1 -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' \))
    if [ -n "$failing" ]; then
        echo "fuzzing $target found failing inputs:" $failing
        exit 1
    fi
done
