#!/usr/bin/env bash
# Builds Quelmora and starts the editor; arguments are passed on (a listing to open).
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target quelmora
exec build/quelmora "$@"
