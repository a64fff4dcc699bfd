#!/usr/bin/env bash
# Kills the app with SIGKILL KILLS times (default 1000) at a spread of moments in its settings
# writes and dataset stores, on four data folders in turn, and checks after every kill that the
# next start finds the old or the new settings and a dataset that loads or is stored again.
# CI runs the same loop with 100 kills as a test (CrashLoop.* in app_main_tests).
#   tools/crash-loop.sh [KILLS]
set -euo pipefail
cd "$(dirname "$0")/.."
kills="${1:-1000}"
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$(nproc)" --target app_main_tests globelens
GLOBELENS_CRASH_KILLS="$kills" SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy \
  build/dev/tests/app/main/app_main_tests --gtest_filter='CrashLoop.*'
