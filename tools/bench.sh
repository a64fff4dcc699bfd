#!/usr/bin/env bash
# Builds benchmark programs in the release build and runs them, each pinned to one core.
#   tools/bench.sh                  every program under bench/
#   tools/bench.sh tracker_bench    only the named ones (their CMake target names)
# Benchmark arguments can follow a "--", for example: tools/bench.sh tracker_bench --
# --benchmark_filter=BM_SteepRecall
set -euo pipefail
cd "$(dirname "$0")/.."
programs=()
while [[ $# -gt 0 && "$1" != "--" ]]; do
  programs+=("$1")
  shift
done
[[ "${1:-}" == "--" ]] && shift
bash tools/install-deps.sh
cmake --preset release >/dev/null
if [[ ${#programs[@]} -eq 0 ]]; then
  cmake --build --preset release -j "$(nproc)"
  mapfile -t paths < <(find build/release/bench -type f -executable -name '*_bench' | sort)
else
  cmake --build --preset release -j "$(nproc)" --target "${programs[@]}"
  paths=()
  for p in "${programs[@]}"; do
    found=$(find build/release/bench -type f -executable -name "$p" | head -n 1)
    [[ -n "$found" ]] || { echo "tools/bench.sh: no benchmark program $p" >&2; exit 2; }
    paths+=("$found")
  done
fi
# Pinned to the last core this process may run on (not always nproc - 1 in a container), when
# it can be.
core=$(sed -n 's/^Cpus_allowed_list:[[:space:]]*//p' /proc/self/status 2>/dev/null | tr ',-' '\n\n' | tail -n 1)
pin=()
if [[ -n "$core" ]] && taskset -c "$core" true 2>/dev/null; then
  pin=(taskset -c "$core")
fi
for path in "${paths[@]}"; do
  echo "== $path${pin[*]:+ (on core $core)}"
  "${pin[@]}" "$path" "$@"
done
