#!/usr/bin/env bash
# Installs what the project needs, builds the app and runs it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake --preset release
cmake --build --preset release -j "$(nproc)"
if [ -x build/release/app/globelens ]; then
  exec build/release/app/globelens "$@"
fi
echo "run: the app executable is not built yet; the engine and its tests are" >&2
