#!/usr/bin/env bash
# Sets up, builds and runs every test. Exit status is the test run's.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
preset="${VESK_PRESET:-release}"
# play.sh turns the tests off in the shared build folder; turn them back on here, and fail
# rather than pass when no test was built.
cmake --preset "$preset" -DVESK_TESTS=ON -DVESK_BENCHMARKS=ON >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
export SDL_AUDIODRIVER=dummy LP_NUM_THREADS=4
ctest --preset "$preset" -j "$(nproc)" --timeout 900 --no-tests=error
