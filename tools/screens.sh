#!/usr/bin/env bash
# Shoots the app's screens at the supported sizes into docs/screens/<W>x<H>/<name>.png, for a
# person to look over: runs tools/screens/journey.script headless once a size, each on a fresh
# data folder (a first launch). The weather forecast page (weather-forecast.png, a typed city)
# comes from the weather journey test, whose loopback stand-in answers for the weather service.
# Usage: tools/screens.sh [SIZE...]  (default: all four sizes)
# Uses the dev build (built here when missing); GLOBELENS_APP names another program, and
# GLOBELENS_APP_TESTS the app's test program that shoots the forecast.
set -euo pipefail
cd "$(dirname "$0")/.."
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1280x720 1024x768 800x600 720x1560)
app=${GLOBELENS_APP:-build/dev/app/globelens}
tests=${GLOBELENS_APP_TESTS:-build/dev/tests/app/main/app_main_tests}
targets=()
[ -n "${GLOBELENS_APP:-}" ] || targets+=(globelens)
[ -n "${GLOBELENS_APP_TESTS:-}" ] || targets+=(app_main_tests)
if [ ${#targets[@]} -gt 0 ]; then
  cmake --preset dev >/dev/null
  cmake --build --preset dev --target "${targets[@]}" -j 5 >/dev/null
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
      --log "$work/$size.log" --script "$work/$size.script" >/dev/null 2>"$work/$size.err" &&
    GLOBELENS_WEATHER_SHOT="$PWD/$out/weather-forecast.png" GLOBELENS_WEATHER_SIZE="$size" \
      SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy "$tests" \
      --gtest_filter=Weather.ATypedCityShowsItsForecast >"$work/$size.forecast" 2>&1 &&
    [ -s "$out/weather-forecast.png" ]; then
    echo "screens: $size: $(ls "$out" | wc -l) pictures in $out"
  else
    status=1
    echo "screens: $size failed:" >&2
    cat "$work/$size.err" >&2
    [ ! -e "$work/$size.forecast" ] || tail -n 30 "$work/$size.forecast" >&2
  fi
done
exit $status
