#!/usr/bin/env bash
# Builds the libFuzzer harnesses (preset `fuzz`) and runs each for SECONDS (default 60), from
# seed corpora made of the project's own files. Fails on any crash, leak or time-out; the input
# that caused it is kept as build/fuzz/findings/<harness>-crash-..., its log beside it.
#   tools/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
bash tools/install-fuzz-deps.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" --target globelens_fuzzers

work=build/fuzz/corpus
findings=build/fuzz/findings
mkdir -p "$findings"

# seed NAME FILE...: copies the files into NAME's corpus (kept between runs).
seed() {
  local name="$1"
  shift
  mkdir -p "$work/$name"
  for f in "$@"; do
    [ -f "$f" ] && cp -n "$f" "$work/$name/seed-$(basename "$f")"
  done
}
seed json assets/File/Json/*.json fuzz/seeds/preferences/*
seed preferences fuzz/seeds/preferences/*
seed scenedata assets/UI/*.json assets/Scenes/*.json assets/Shapes/*.json
seed dat fuzz/seeds/dataset/*.dat
seed picture $(find assets/UI -name '*.png' -size -24k | sort | head -4) \
  $(find assets -name '*.jpg' -size -24k | sort | head -4)
seed script tests/e2e/*.script
mkdir -p "$work/dataset" "$work/base64"
# The pair: the XML, a NUL byte, the DAT file.
for xml in fuzz/seeds/dataset/*.xml; do
  cat "$xml" <(printf '\0') "${xml%.xml}.dat" >"$work/dataset/seed-$(basename "$xml")"
done
for f in assets/File/Json/Settings.json fuzz/seeds/dataset/*.dat; do
  base64 -w 0 "$f" >"$work/base64/seed-$(basename "$f")"
done

export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
# The freed-memory quarantine is most of a long script run's memory at its default of 256 MB.
export ASAN_OPTIONS="${ASAN_OPTIONS:-quarantine_size_mb=64}"
failed=()
for name in json preferences scenedata dat dataset base64 picture script; do
  log="$findings/$name.log"
  printf 'fuzz %-12s %ss ... ' "$name" "$seconds"
  # A slow input counts as a hang; memory is held well below the machine's.
  if build/fuzz/fuzz/"fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=65536 -print_final_stats=1 -artifact_prefix="$findings/$name-" \
    "$work/$name" >"$log" 2>&1; then
    echo "$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$') runs, no finding"
  else
    echo "FINDING (see $log)"
    tail -n 40 "$log"
    failed+=("$name")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: findings in ${failed[*]}" >&2
  exit 1
fi
