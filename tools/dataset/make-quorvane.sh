#!/usr/bin/env bash
# Regenerates the app's image targets (assets/Tracking/Targets/1..28), the Quorvane dataset
# pair built from them and its printable sheet. Deterministic: the same code gives the same files.
#   tools/dataset/make-quorvane.sh [preset]     (default: release)
set -euo pipefail
cd "$(dirname "$0")/../.."
preset="${1:-release}"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --target globelens-targets globelens-dataset
bin="build/$preset/tools/dataset"
out=assets/Tracking
mkdir -p "$out/Targets"
# First set (1-14) on the physical globe, second set (15-28) on the political one.
"$bin/globelens-targets" --out "$out/Targets" --first 1 --count 14 --style physical --quality 85
"$bin/globelens-targets" --out "$out/Targets" --first 15 --count 14 --style political --quality 85
targets=()
for n in $(seq 1 28); do targets+=("$out/Targets/$n.jpg"); done
# Printed 8 cm wide, as they are glued onto the 30 cm globe.
"$bin/globelens-dataset" build --output "$out/Quorvane.xml" --width 0.08 "${targets[@]}"
"$bin/globelens-dataset" sheet "$out/Quorvane.xml" --pictures "$out/Targets" --output "$out/Quorvane-sheet.pdf"
