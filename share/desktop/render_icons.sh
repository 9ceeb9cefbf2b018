#!/usr/bin/env bash
# Renders drel.svg into the hicolor PNG sizes kept beside it (run after changing the SVG; needs
# rsvg-convert from librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 22 24 32 48 64 128 256; do
  mkdir -p "icons/${size}x${size}"
  rsvg-convert -w "$size" -h "$size" drel.svg -o "icons/${size}x${size}/drel.png"
done
