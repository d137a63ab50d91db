#!/usr/bin/env bash
# Installs what is missing, builds Tessapart and runs every test. No display
# is needed: the windows are drawn offscreen.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j2
