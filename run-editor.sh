#!/usr/bin/env bash
# Builds the editor and qmr, and starts the editor; arguments are passed on (a listing to open).
# Installs only what the editor needs, so a first build leaves out the tests and the benchmarks;
# a build folder configured before keeps its settings.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh editor
first=()
[ -f build/CMakeCache.txt ] || first=(-G Ninja -DBUILD_TESTING=OFF -DQUELMORA_BENCH=OFF)
cmake -S . -B build "${first[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target quelmora qmr
exec build/quelmora "$@"
