#!/usr/bin/env bash
# Times a clean build of the app (the dev preset's flags, without ccache) in a build folder of
# its own, and lists the slowest units.
#   tools/build-time.sh            globelens with -j 5
#   tools/build-time.sh 2          with -j 2 (a two-core machine)
#   tools/build-time.sh 5 all      every target of the preset
#   tools/build-time.sh 5 globelens -DGLOBELENS_PCH=OFF   further configure options
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${1:-5}
target=${2:-globelens}
shift $(($# > 2 ? 2 : $#))
build=$(mktemp -d "${TMPDIR:-/tmp}/globelens-build-time.XXXXXX")
trap 'rm -rf "$build"' EXIT
export CCACHE_DISABLE=1
unset CMAKE_CXX_COMPILER_LAUNCHER CMAKE_C_COMPILER_LAUNCHER
cmake --preset dev -B "$build" "$@" >/dev/null
# Wall time depends on what else the machine runs; the CPU time of the compilers much less.
TIMEFORMAT='%R %U %S'
read -r wall user sys < <({ time cmake --build "$build" -j "$jobs" --target "$target" >/dev/null 2>&3; } 3>&2 2>&1)
printf 'clean build of %s with -j %s: %.1f s, %.1f s CPU (load %s)\n' "$target" "$jobs" \
  "$wall" "$(echo "$user + $sys" | bc)" "$(cut -d' ' -f1 /proc/loadavg)"
echo "slowest units (s):"
awk 'NR > 1 { t[$4] = ($2 - $1) / 1000 } END { for (k in t) printf "%6.1f %s\n", t[k], k }' \
  "$build/.ninja_log" | sort -rn | head -8
