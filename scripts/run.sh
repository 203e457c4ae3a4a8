#!/usr/bin/env bash
# Sets up, builds the game with its data set and runs it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# A tree of its own: the tests' warnings-as-errors tree (build/) stays apart.
cmake --preset run >/dev/null
cmake --build --preset run -j "$(nproc)"
exec build-run/bin/qor
