#!/usr/bin/env bash
# Builds the sheet maker and writes one review sheet of cards per ordinary topic to docs/cards/.
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake --preset release >/dev/null
cmake --build --preset release --target globelens_make_sheets
build/release/tools/art/globelens_make_sheets assets docs/cards
