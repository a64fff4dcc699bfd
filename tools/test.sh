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
# Unity batches and the precompiled header can hide a missing include; this compiles each file
# alone (the sanitizers change no includes, so once is enough).
if [ "$preset" = dev ]; then
  python3 tools/check-units.py
fi
ctest --preset "$preset" -j "$(nproc)"
