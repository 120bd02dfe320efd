#!/usr/bin/env bash
# Sets up, builds and runs every test. Exit status is the test run's.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
preset="${VESK_PRESET:-release}"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
export SDL_AUDIODRIVER=dummy LP_NUM_THREADS=4
ctest --preset "$preset" -j "$(nproc)" --timeout 900
