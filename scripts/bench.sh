#!/usr/bin/env bash
# Builds and runs the benchmarks, then prints the figures that matter as ratios measured in the
# same run: our Redraw against QPainter drawing the same primitives and against a plain clear of
# the frame, the pickers against a bare loop projecting the same points, plus load, save, the
# clean-up and one move-drag step at full model size. Extra arguments go to the benchmark binary.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target quelmora_bench >/dev/null
export QT_QPA_PLATFORM=offscreen
json=$(mktemp)
trap 'rm -f "$json"' EXIT
build/bench/quelmora_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_out="$json" --benchmark_out_format=json "$@" >/dev/null 2>&1

# The JSON report has one key per line; each run's keys follow its "name".
awk '
    function value(line) { sub(/^[^:]*: */, "", line); sub(/,$/, "", line); gsub(/"/, "", line); return line }
    /"name":/ { name = value($0); aggregate = "" }
    /"aggregate_name":/ { aggregate = value($0) }
    /"real_time":/ { t = value($0) + 0 }
    /"time_unit":/ {
        unit = value($0)
        if (aggregate != "median") next
        sub(/_median$/, "", name)
        ms = (unit == "ns") ? t / 1e6 : (unit == "us") ? t / 1e3 : (unit == "s") ? t * 1e3 : t
        median[name] = ms; order[++n] = name
    }
    function shown(ms) { return ms < 0.1 ? sprintf("%8.2f us", ms * 1e3) : sprintf("%8.3f ms", ms) }
    function show(label, a, b) {
        if ((a in median) && (b in median) && median[b] > 0)
            printf "  %-46s %s  %6.2f x  (%s)\n", label, shown(median[a]), median[a] / median[b], b
    }
    END {
        print "Medians of 5 runs; the ratio compares with the benchmark named in brackets."
        print ""
        print "Redraw of a full model (1000 faces, 1000 vertices):"
        show("Redraw 602 x 346 vs QPainter reference", "BM_Redraw_FullModel/602/346", "BM_Redraw_QPainterReference/602/346")
        show("Redraw 1920 x 1080 vs QPainter reference", "BM_Redraw_FullModel/1920/1080", "BM_Redraw_QPainterReference/1920/1080")
        show("Redraw 602 x 346 vs plain fill (the floor)", "BM_Redraw_FullModel/602/346", "BM_Redraw_PlainFill/602/346")
        show("Redraw 1920 x 1080 vs plain fill (the floor)", "BM_Redraw_FullModel/1920/1080", "BM_Redraw_PlainFill/1920/1080")
        print ""
        print "Picking on a full model:"
        show("PickVertex vs projecting the vertices", "BM_PickVertex_FullModel", "BM_ProjectOnly_Vertices")
        show("PickFace vs projecting the face corners", "BM_PickFace_FullModel", "BM_ProjectOnly_FaceCorners")
        print ""
        print "All figures:"
        for (i = 1; i <= n; ++i)
            printf "  %-46s %s\n", order[i], shown(median[order[i]])
    }' "$json"
