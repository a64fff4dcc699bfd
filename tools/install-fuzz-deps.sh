#!/usr/bin/env bash
# Installs what the fuzzers need on top of tools/install-deps.sh: clang with libFuzzer and the
# sanitizer runtimes, and the symbolizer for readable reports. Idempotent, like install-deps.sh.
set -euo pipefail
bash "$(dirname "$0")/install-deps.sh"

packages=(clang libclang-rt-14-dev llvm)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "install-fuzz-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
