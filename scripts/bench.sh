#!/usr/bin/env bash
# Builds the benchmarks in the build type users get, runs every benchmark several times with the
# repetitions interleaved, and prints the figures as ratios against references measured in the same
# run: Redraw against QPainter drawing the same primitives and against the frame's floor (the frame
# cleared and copied once, on one thread), also while the view turns, the worst case against a
# plain fill of its spans, the shown move drag against Redraw alone on the same thread (timed in
# turns within one benchmark, and apart), load against a bare pass over the same bytes, the
# clean-up against one pass over the faces, the pickers against projecting the same points; and a
# drag at a mouse's rate as cores used against its ceiling. The ratios are guards: compare them in
# turns with a named earlier build (docs/performance.md); only the shown step and the drags have
# targets. Each ratio is the median of the per-repetition ratios; the spread is their lowest and
# highest.
#
#   scripts/bench.sh [REPETITIONS] [benchmark arguments...]    (5 repetitions by default)
set -euo pipefail
cd "$(dirname "$0")/.."
repetitions=5
if [[ $# -gt 0 && $1 =~ ^[0-9]+$ ]]; then
    repetitions=$1
    shift
fi
scripts/install-deps.sh editor libbenchmark-dev python3
# A build folder configured before keeps its generator and whether it builds the tests.
first=()
[ -f build/CMakeCache.txt ] || first=(-G Ninja -DBUILD_TESTING=OFF)
cmake -S . -B build "${first[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUELMORA_BENCH=ON >/dev/null
cmake --build build --target quelmora_bench >/dev/null
export QT_QPA_PLATFORM=offscreen
json=$(mktemp)
log=$(mktemp)
trap 'rm -f "$json" "$log"' EXIT
# The benchmark's own output is kept aside for the table; when it fails, or writes no report
# (a filter that is no regular expression, or matches nothing), what it said is shown.
status=0
build/bench/quelmora_bench --benchmark_repetitions="$repetitions" --benchmark_enable_random_interleaving=true \
    --benchmark_out="$json" --benchmark_out_format=json "$@" >"$log" 2>&1 || status=$?
if [ "$status" -ne 0 ] || [ ! -s "$json" ]; then
    cat "$log" >&2
    [ "$status" -ne 0 ] || status=1
    echo "bench.sh: quelmora_bench failed (status $status) or wrote no report" >&2
    exit "$status"
fi

python3 - "$json" "$(nproc)" <<'PY'
import json
import statistics
import sys

report = json.load(open(sys.argv[1]))
cores = sys.argv[2]
to_ms = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}

# Time of each repetition of each benchmark, in milliseconds; a benchmark that times a reference
# in turns with itself gives it as a counter, in milliseconds, listed as NAME:COUNTER.
runs = {}
cores_used = {}  # a paced drag's CPU time over all threads per second, by benchmark and repetition
process_cpu = {}  # CPU time over all threads of the process, of the benchmarks that give it, in ms
failed = {}  # benchmarks that reported an error, by name: their own message
for b in report["benchmarks"]:
    if b.get("error_occurred"):
        failed[b["name"]] = b.get("error_message", "")
    if b.get("run_type") != "iteration" or b.get("error_occurred"):
        continue
    name = b.get("run_name", b["name"]).removesuffix("/manual_time").removesuffix("/iterations:2")
    if name.endswith("/process_time/real_time"):
        name = name.removesuffix("/process_time/real_time")
        process_cpu.setdefault(name, {})[b.get("repetition_index", 0)] = b["cpu_time"] * to_ms[b["time_unit"]]
    repetition = b.get("repetition_index", 0)
    runs.setdefault(name, {})[repetition] = b["real_time"] * to_ms[b["time_unit"]]
    if "RedrawAlone" in b:
        runs.setdefault(name + ":RedrawAlone", {})[repetition] = b["RedrawAlone"]
    if "Cores" in b:
        cores_used.setdefault(name, {})[repetition] = b["Cores"]


# The shown step of a move drag (event, frame, paint into the backing store) against Redraw alone,
# both on the one thread that draws: what the event and the copy into the window add.
SHOWN_STEP_TARGET = {"602x346": 1.3, "1920x1080": 1.4}


def shown(ms):
    return f"{ms * 1e3:.1f} µs" if ms < 0.1 else f"{ms:.3f} ms"


def row(label, measured, reference, target=None):
    if measured not in runs or reference not in runs:
        return
    pairs = [(runs[measured][i], runs[reference][i]) for i in runs[measured] if i in runs[reference]]
    ratios = [a / b for a, b in pairs if b > 0]
    if not ratios:
        return
    median = statistics.median(ratios)
    goal = "" if target is None else (f"≤ {target:g} ×  " + ("met" if median <= target else "NOT MET"))
    cpu = " / ".join(shown(statistics.median(process_cpu[n].values())) if n in process_cpu else "—"
                     for n in (measured, reference))
    print(f"| {label} | {shown(statistics.median(a for a, _ in pairs))} "
          f"| {shown(statistics.median(b for _, b in pairs))} | {median:.2f} × "
          f"| {min(ratios):.2f}–{max(ratios):.2f} | {goal} | {cpu if process_cpu.keys() & {measured, reference} else ''} |")


load = report["context"].get("load_avg", [])
print(f"{cores} cores, {report['context'].get('num_cpus', '?')} seen by the benchmark, load average at the start "
      f"{' '.join(f'{x:.1f}' for x in load)}; {len(next(iter(runs.values()), {}))} repetitions, interleaved.")
print("Ratio: median of the per-repetition ratios; spread: their lowest and highest.")
print()
print("Times are wall time; the frames' CPU time over all threads is in the last column. One thread draws a frame.")
print()
print("| what | median | reference (median) | ratio | spread | target | CPU, all threads: measured / reference |")
print("|---|---|---|---|---|---|---|")
for size in ("602x346", "1920x1080"):
    for model in ("Torus", "Town", "MoveDrag"):
        row(f"Redraw {model} {size} / QPainter", f"Redraw/{model}/{size}", f"QPainter/{model}/{size}")
        row(f"Redraw {model} {size} / frame floor", f"Redraw/{model}/{size}", f"FrameFloor/{size}")
    for model in ("Torus", "Town", "MoveDrag"):
        row(f"Redraw turning {model} {size} / frame floor", f"RedrawTurning/{model}/{size}", f"FrameFloor/{size}")
    for model in ("Grid", "Covering"):
        row(f"Redraw {model} {size} / QPainter (stress)", f"Redraw/{model}/{size}", f"QPainter/{model}/{size}")
        row(f"Redraw {model} {size} / frame floor (stress)", f"Redraw/{model}/{size}", f"FrameFloor/{size}")
    row(f"Redraw Covering {size} / plain fill of its spans", f"Redraw/Covering/{size}", f"PlainSpans/Covering/{size}")
    row(f"Move drag shown {size} / Redraw alone, in turns", f"MoveDragShownPaired/{size}",
        f"MoveDragShownPaired/{size}:RedrawAlone", SHOWN_STEP_TARGET[size])
    row(f"Move drag shown {size} / Redraw alone, measured apart", f"MoveDragShown/{size}", f"Redraw/MoveDrag/{size}")
    row(f"Move drag handler {size} / Redraw alone", f"MoveDrag/{size}", f"Redraw/MoveDrag/{size}")
for arg, flavour in (("0", "plain"), ("1", "line-numbered")):
    row(f"Load {flavour} / bare from_chars pass", f"BM_LoadListing/{arg}", f"BM_BarePassListing/{arg}")
    row(f"Scan {flavour} (Read alone) / bare from_chars pass", f"BM_ScanListing/{arg}", f"BM_BarePassListing/{arg}")
row("PurgeOrphanVertices, all used / one face pass", "BM_PurgeOrphanVertices_AllUsed", "BM_FacePass")
row("PurgeOrphanVertices, none used / one face pass", "BM_PurgeOrphanVertices_FullModel", "BM_FacePass")
row("PickVertex / projecting the vertices", "BM_PickVertex_FullModel", "BM_ProjectOnly_Vertices")
row("PickFace / projecting the face corners", "BM_PickFace_FullModel", "BM_ProjectOnly_FaceCorners")
print()
print("A drag at a mouse's rate, frames at the screen's pace (offscreen, so without the X server's"
      " share): CPU time over all threads per second of drag.")
print()
print("| drag | rate | drawing area | cores, median | spread | target |")
print("|---|---|---|---|---|---|")
for kind in ("Move", "Orbit"):
    for rate, limits in (("1000Hz", (0.09, 0.10)), ("125Hz", (0.06, 0.07))):
        for size, limit in zip(("602x346", "1920x1080"), limits):
            values = list(cores_used.get(f"PacedDrag/{kind}/{rate}/{size}", {}).values())
            if values:
                median = statistics.median(values)
                print(f"| {kind} | {rate} | {size} | {median:.3f} | {min(values):.3f}–{max(values):.3f} "
                      f"| ≤ {limit:g}  {'met' if median <= limit else 'NOT MET'} |")
print()
print("All figures (medians):")
for name, times in runs.items():
    if ":" in name:
        continue
    print(f"  {name:<46} {shown(statistics.median(times.values())):>12}")
if failed:
    for name, message in failed.items():
        print(f"bench.sh: {name} failed: {message}", file=sys.stderr)
    sys.exit(1)
PY
