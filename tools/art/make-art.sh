#!/usr/bin/env bash
# Builds the art generator and draws the app's art into assets/ (outputs are committed).
set -euo pipefail
cd "$(dirname "$0")/../.."
bash tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target globelens_make_art
build/release/tools/art/globelens_make_art assets
