#!/usr/bin/env bash
# Times a clean build of the app (the dev preset's flags, without ccache) in a build folder of
# its own, and lists the slowest units.
#   tools/build-time.sh            globelens with -j 5
#   tools/build-time.sh 2          with -j 2 (a two-core machine)
#   tools/build-time.sh 5 all      every target of the preset
#   tools/build-time.sh 5 globelens -DGLOBELENS_PCH=OFF -DGLOBELENS_LLD=OFF   configure options
#   RUNS=3 tools/build-time.sh     three clean builds, then the medians
# Wall time depends on what else the machine runs: each line gives the load average at its end,
# and the CPU time of the compilers (user + system) depends on it much less.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${1:-5}
target=${2:-globelens}
shift $(($# > 2 ? 2 : $#))
runs=${RUNS:-1}
build=$(mktemp -d "${TMPDIR:-/tmp}/globelens-build-time.XXXXXX")
trap 'rm -rf "$build"' EXIT
export CCACHE_DISABLE=1
unset CMAKE_CXX_COMPILER_LAUNCHER CMAKE_C_COMPILER_LAUNCHER
TIMEFORMAT='%R %U %S'
walls=()
cpus=()
for ((run = 1; run <= runs; run++)); do
  find "$build" -mindepth 1 -delete
  cmake --preset dev -B "$build" "$@" >/dev/null
  read -r wall user sys < <({ time cmake --build "$build" -j "$jobs" --target "$target" >/dev/null 2>&3; } 3>&2 2>&1)
  cpu=$(echo "$user + $sys" | bc)
  walls+=("$wall")
  cpus+=("$cpu")
  printf 'clean build of %s with -j %s: %.1f s, %.1f s CPU (load %s)\n' "$target" "$jobs" \
    "$wall" "$cpu" "$(cut -d' ' -f1 /proc/loadavg)"
done
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
if ((runs > 1)); then
  printf 'median of %s: %.1f s, %.1f s CPU\n' "$runs" "$(median "${walls[@]}")" "$(median "${cpus[@]}")"
fi
echo "slowest units of the last build (s):"
awk 'NR > 1 { t[$4] = ($2 - $1) / 1000 } END { for (k in t) printf "%6.1f %s\n", t[k], k }' \
  "$build/.ninja_log" | sort -rn | head -8
