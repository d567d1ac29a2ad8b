#!/usr/bin/env bash
# Draws the application icon (icon resource 102): the hanja 字 in white on a blue rounded
# square, 128 × 128, from the NanumGothic font of fonts-nanum. Needs ImageMagick.
set -euo pipefail
cd "$(dirname "$0")/.."
font=/usr/share/fonts/truetype/nanum/NanumGothicBold.ttf
convert -size 128x128 xc:none \
  -fill 'rgb(32,88,115)' -draw 'roundrectangle 4,4 123,123 22,22' \
  -fill 'rgb(72,148,232)' -draw 'roundrectangle 10,10 117,117 18,18' \
  -font "$font" -pointsize 84 -fill white -gravity center -annotate +0+4 '字' \
  -strip PNG32:resources/icon102.png
