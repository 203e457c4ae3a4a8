#!/usr/bin/env bash
# Sets up, builds the game with its data set and runs it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j "$(nproc)" --target qor qor_data
exec build/bin/qor
