#!/usr/bin/env bash
# Installs what the project needs, builds it and runs every test.
#   tools/test.sh           the dev build (warnings as errors)
#   tools/test.sh asan      the same tests under address and undefined-behaviour sanitizers
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-dev}"
bash tools/install-deps.sh
cmake --preset "$preset"
cmake --build --preset "$preset" -j "$(nproc)"
ctest --preset "$preset" -j "$(nproc)"
