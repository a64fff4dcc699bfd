#!/bin/sh
# Installs the tool's packages (kept out of git) and builds the city tables.
set -e
cd "$(dirname "$0")"
npm install --no-audit --no-fund --silent
node make-cities.js "$@"
