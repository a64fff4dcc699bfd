#!/usr/bin/env bash
# Installs what the project needs, builds the app and runs it. Arguments go to the program.
# Without a display (and without arguments) it runs a short demo journey headless.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake --preset release
cmake --build --preset release -j "$(nproc)"
app=build/release/app/globelens
if [ $# -gt 0 ] || [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$app" "$@"
fi
demo=build/release/demo
rm -rf "$demo/data"
mkdir -p "$demo"
echo "run: no display; running a short demo journey headless" >&2
"$app" --headless --data-dir "$demo/data" --log "$demo/globelens.log" --script tests/e2e/demo.script
echo "run: the demo's log is in $PWD/$demo/globelens.log"
