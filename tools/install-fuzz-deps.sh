#!/usr/bin/env bash
# Installs what the fuzzers need on top of tools/install-deps.sh: clang with libFuzzer and the
# sanitizer runtimes, and the symbolizer for readable reports. Idempotent, like install-deps.sh.
set -euo pipefail
bash "$(dirname "$0")/install-deps.sh" clang libclang-rt-14-dev llvm
