#!/usr/bin/env bash
# Sets up, builds (with the data set) and runs the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j "$(nproc)" --target qor
cmake --build build -j "$(nproc)"
exec build/bin/qor
