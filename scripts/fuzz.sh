#!/usr/bin/env bash
# Builds the fuzz targets with clang (AddressSanitizer, UndefinedBehaviorSanitizer, libFuzzer),
# replays every kept regression input, then fuzzes each target.
#   scripts/fuzz.sh [SECONDS]                      each target for SECONDS (default 60): the short,
#                                                  bounded run of the test suite
#   scripts/fuzz.sh --long [--asan] [--workers N] [--executions E] [--max-seconds S] [TARGET...]
#                                                  each target (default all) until N workers together
#                                                  have run at least E inputs (default 10000000), or
#                                                  for at most S seconds; N defaults to the machine's
#                                                  cores
# The short run fuzzes under AddressSanitizer and UndefinedBehaviorSanitizer. The long run fuzzes
# in a build with UndefinedBehaviorSanitizer and the assertions only (build-fuzz-long), about four
# times faster, and then replays the inputs of the corpus it grew that each add coverage under
# both sanitizers; with --asan it fuzzes under both throughout.
# Failing inputs land in build-fuzz*/artifacts/; a found fault makes the script fail.
set -euo pipefail
cd "$(dirname "$0")/.."

all_targets=(fuzz_scanner fuzz_load_save fuzz_check fuzz_built_models fuzz_obj_import fuzz_obj_fixed_point)
long=0
asan_throughout=0
seconds=60
workers=$(nproc)
executions=10000000
max_seconds=0
targets=()
while [ $# -gt 0 ]; do
    case "$1" in
        --long) long=1 ;;
        --asan) asan_throughout=1 ;;
        --workers) workers=$2; shift ;;
        --executions) executions=$2; shift ;;
        --max-seconds) max_seconds=$2; shift ;;
        fuzz_*) targets+=("$1") ;;
        *[!0-9]* | '') echo "fuzz.sh: unknown argument '$1'" >&2; exit 2 ;;
        *) seconds=$1 ;;
    esac
    shift
done
[ ${#targets[@]} -gt 0 ] || targets=("${all_targets[@]}")

scripts/install-deps.sh editor clang libclang-rt-14-dev

# build_targets FOLDER SANITIZERS: the fuzz targets in FOLDER, built with those sanitizers.
build_targets() {
    CC=clang CXX=clang++ cmake -S . -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DQUELMORA_FUZZ=ON -DQUELMORA_SANITIZERS="$2" -DBUILD_TESTING=OFF -DQUELMORA_BENCH=OFF >/dev/null
    cmake --build "$1" --target "${targets[@]}"
}
build_targets build-fuzz address,undefined
fuzz_build=build-fuzz
if [ "$long" = 1 ] && [ "$asan_throughout" = 0 ]; then
    fuzz_build=build-fuzz-long
    build_targets "$fuzz_build" undefined
fi

export QT_QPA_PLATFORM=offscreen
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/fuzz/lsan-suppressions.txt}
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
stamp=$(date -u +%Y%m%dT%H%M%S)

# The longest input each target is given: a full model is 33 to 60 KB of listing text, and the
# structure-aware targets describe one in far fewer bytes.
max_len() {
    case "$1" in
        fuzz_load_save | fuzz_check) echo 65536 ;;
        fuzz_built_models | fuzz_obj_fixed_point) echo 32768 ;;
        *) echo 8192 ;;
    esac
}

# The words and marks a target's raw input bytes are made of; the structure-aware targets build
# their text themselves.
dictionary() {
    case "$1" in
        fuzz_scanner | fuzz_load_save | fuzz_check) echo fuzz/listing.dict ;;
        fuzz_obj_import) echo fuzz/obj.dict ;;
    esac
}

# Seeds: the examples and every kept input. A seed folder that is missing is an error, not an
# empty corpus.
seed_corpus() {
    local corpus=$1 folder
    for folder in examples fuzz/regressions; do
        [ -d "$folder" ] || { echo "fuzz.sh: seed folder '$folder' does not exist" >&2; exit 1; }
    done
    mkdir -p "$corpus"
    find examples fuzz/regressions -type f ! -name '*.md' -exec cp -n {} "$corpus"/ \;
    [ -n "$(ls -A "$corpus")" ] || { echo "fuzz.sh: no seeds in $corpus" >&2; exit 1; }
}

replay_regressions() {
    local target=$1
    local kept=(fuzz/regressions/"$target"/*)
    [ -e "${kept[0]}" ] || return 0
    echo "== $target: replaying ${#kept[@]} kept inputs"
    "build-fuzz/fuzz/$target" "${kept[@]}" > "build-fuzz/$target-replay.log" 2>&1 ||
        { cat "build-fuzz/$target-replay.log"; exit 1; }
}

# Executions, new units and coverage from one or more libFuzzer logs.
summarize() {
    local target=$1; shift
    local runs units cov
    runs=$(grep -h '^stat::number_of_executed_units' "$@" | awk '{ s += $2 } END { print s + 0 }')
    units=$(grep -h '^stat::new_units_added' "$@" | awk '{ s += $2 } END { print s + 0 }')
    cov=$(grep -ho 'cov: [0-9]*' "$@" | awk '$2 > m { m = $2 } END { print m + 0 }')
    echo "$target: $runs executions, $units new units, coverage $cov edges"
}

fuzz_target() {
    local target=$1
    local corpus=$PWD/$fuzz_build/corpus/$target
    local artifacts=$PWD/$fuzz_build/artifacts/$target-$stamp/
    local logs=$PWD/$fuzz_build/logs/$target-$stamp
    local binary=$PWD/$fuzz_build/fuzz/$target
    seed_corpus "$corpus"
    replay_regressions "$target"
    mkdir -p "$artifacts" "$logs"
    local common=(-max_len="$(max_len "$target")" -print_final_stats=1 -artifact_prefix="$artifacts")
    # Its input bytes are the model itself: full-size models need long inputs from the start.
    [ "$target" != fuzz_obj_fixed_point ] || common+=(-len_control=0)
    local dict
    dict=$(dictionary "$target")
    [ -z "$dict" ] || common+=(-dict="$PWD/$dict")
    if [ "$long" = 1 ]; then
        local runs=$(( (executions + workers - 1) / workers ))
        echo "== $target: $workers workers, $runs inputs each"
        # Each job writes fuzz-N.log in the current folder; they share the corpus folder.
        (cd "$logs" && "$binary" "${common[@]}" -runs="$runs" -max_total_time="$max_seconds" \
            -jobs="$workers" -workers="$workers" \
            "$corpus" > driver.log 2>&1) || true
    else
        echo "== $target: fuzzing for $seconds s"
        "$binary" "${common[@]}" -max_total_time="$seconds" "$corpus" > "$logs/fuzz-0.log" 2>&1 || true
    fi
    summarize "$target" "$logs"/fuzz-*.log | tee -a "$fuzz_build/summary-$stamp.txt"
    grep -h -E -B2 -A12 'invariant broken|==[0-9]+==ERROR|runtime error' "$logs"/fuzz-*.log || true
    local failing
    failing=$(find "$artifacts" -type f)
    if [ -n "$failing" ]; then
        echo "fuzzing $target found failing inputs:" $failing
        exit 1
    fi
    [ "$fuzz_build" = build-fuzz ] || replay_corpus_under_asan "$target" "$corpus"
}

# The long run's corpus, cut down to the inputs that each add coverage, then every one of them
# once through the AddressSanitizer build: what the faster build cannot see (a read past an
# array, a use after free) on every path the campaign reached.
replay_corpus_under_asan() {
    local target=$1 corpus=$2
    local logs=$PWD/$fuzz_build/logs/$target-$stamp
    local merged=$PWD/$fuzz_build/merged/$target-$stamp
    local artifacts=$PWD/build-fuzz/artifacts/$target-$stamp-replay/
    mkdir -p "$artifacts" "$merged"
    "$fuzz_build/fuzz/$target" -merge=1 -max_len="$(max_len "$target")" "$merged" "$corpus" > "$logs/merge.log" 2>&1 ||
        { tail -20 "$logs/merge.log"; echo "merging $target's corpus failed"; exit 1; }
    echo "== $target: replaying $(find "$merged" -type f | wc -l) of $(find "$corpus" -type f | wc -l) corpus inputs" \
        "(those that add coverage) under AddressSanitizer"
    local log=$logs/asan-replay.log
    if ! "build-fuzz/fuzz/$target" -runs=0 -max_len="$(max_len "$target")" -artifact_prefix="$artifacts" \
        "$merged" > "$log" 2>&1; then
        grep -h -E -B2 -A12 'invariant broken|==[0-9]+==ERROR|runtime error' "$log" || tail -20 "$log"
        echo "replaying $target's corpus under AddressSanitizer failed; see $log"
        exit 1
    fi
    echo "$target: corpus replayed clean under AddressSanitizer" | tee -a "$fuzz_build/summary-$stamp.txt"
}

for target in "${targets[@]}"; do
    fuzz_target "$target"
done
