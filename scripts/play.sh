#!/usr/bin/env bash
# Sets up, builds and starts the game; arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release -DVESK_TESTS=OFF -DVESK_BENCHMARKS=OFF >/dev/null
cmake --build --preset release -j "$(nproc)" --target vesk
exec ./build/release/vesk --path="$PWD" "$@"
