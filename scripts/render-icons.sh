#!/usr/bin/env bash
# Renders the application icon's PNG sizes from resources/icons/tessapart.svg
# into resources/icons/hicolor/ (committed; run again after changing the SVG).
# Needs rsvg-convert (Debian package librsvg2-bin, installed by setup.sh).
set -euo pipefail
cd "$(dirname "$0")/../resources/icons"
for size in 16 24 32 48 64 128 256; do
  mkdir -p "hicolor/${size}x${size}/apps"
  rsvg-convert -w "$size" -h "$size" tessapart.svg -o "hicolor/${size}x${size}/apps/org.tessapart.Tessapart.png"
done
