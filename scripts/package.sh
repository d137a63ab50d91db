#!/usr/bin/env bash
# Installs what is missing, builds Tessapart and makes its Debian package in
# build/package/ (install it with: sudo apt install ./build/package/tessapart_*.deb).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
cpack -G DEB --config build/CPackConfig.cmake -B build/package
