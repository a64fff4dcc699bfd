#!/usr/bin/env bash
# Installs every Debian package the project needs to build, run and test, and the ones named
# as arguments (tools/install-fuzz-deps.sh names the fuzzers').
# Idempotent: packages already present are skipped, and the package lists are
# refreshed only when something has to be installed.
#
#   tools/install-deps.sh [PACKAGE...]
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git lld python3
  clang-format
  libgtest-dev libgmock-dev libbenchmark-dev libboost-dev
  libsimdjson-dev libqrencode-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev
  libopencv-dev
  libcairo2-dev librsvg2-dev
  libcurl4-openssl-dev libcpp-httplib-dev libssl-dev openssl
  openjdk-17-jdk-headless
  fonts-noto-cjk fonts-noto-core fonts-noto-color-emoji xplanet-images xplanet
  espeak-ng sox libsox-fmt-all
  xvfb xauth
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all ${#packages[@]} packages present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
