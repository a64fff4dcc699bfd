#!/usr/bin/env bash
# Shoots the app's screens at the supported sizes into docs/screens/<W>x<H>/<name>.png, for a
# person to look over: runs tools/screens/journey.script headless once a size, each on a fresh
# data folder (a first launch). Usage: tools/screens.sh [SIZE...]  (default: all four sizes)
# Uses the dev build (built here when missing); GLOBELENS_APP names another program.
set -euo pipefail
cd "$(dirname "$0")/.."
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1280x720 1024x768 800x600 720x1560)
app=${GLOBELENS_APP:-build/dev/app/globelens}
if [ -z "${GLOBELENS_APP:-}" ]; then
  cmake --preset dev >/dev/null
  cmake --build --preset dev --target globelens -j 5 >/dev/null
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for size in "${sizes[@]}"; do
  [[ $size =~ ^([0-9]+)x([0-9]+)$ ]] || { echo "screens: not a size: $size" >&2; exit 2; }
  out=docs/screens/$size
  rm -rf "$out"
  mkdir -p "$out"
  { echo "resize ${BASH_REMATCH[1]} ${BASH_REMATCH[2]}"
    sed "s|@OUT@|$PWD/$out|g" tools/screens/journey.script; } >"$work/$size.script"
  if SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy "$app" --headless --data-dir "$work/$size" \
      --log "$work/$size.log" --script "$work/$size.script" >/dev/null 2>"$work/$size.err"; then
    echo "screens: $size: $(ls "$out" | wc -l) pictures in $out"
  else
    status=1
    echo "screens: $size failed:" >&2
    cat "$work/$size.err" >&2
  fi
done
exit $status
