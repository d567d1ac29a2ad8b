#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Draws the application icon: the hanja 字 in white on a blue rounded square.
# - resources/icon102.png, icon resource 102 (128 × 128), drawn with ImageMagick;
# - packaging/icons/org.soldaon.Soldaon.svg, the same picture with the glyph as an outline
#   (python3-fonttools), and from it the PNGs of the hicolor sizes (librsvg2-bin).
# The glyph is NanumGothic Bold's, of fonts-nanum.
set -euo pipefail
cd "$(dirname "$0")/.."
font=/usr/share/fonts/truetype/nanum/NanumGothicBold.ttf
convert -size 128x128 xc:none \
  -fill 'rgb(32,88,115)' -draw 'roundrectangle 4,4 123,123 22,22' \
  -fill 'rgb(72,148,232)' -draw 'roundrectangle 10,10 117,117 18,18' \
  -font "$font" -pointsize 84 -fill white -gravity center -annotate +0+4 '字' \
  -strip PNG32:resources/icon102.png

id=org.soldaon.Soldaon
/usr/bin/python3 - "$font" "packaging/icons/$id.svg" <<'PY'
import sys
from fontTools.ttLib import TTFont
from fontTools.pens.svgPathPen import SVGPathPen
from fontTools.pens.boundsPen import BoundsPen
font = TTFont(sys.argv[1])
glyphs = font.getGlyphSet()
name = font.getBestCmap()[ord("字")]
pen = SVGPathPen(glyphs)
glyphs[name].draw(pen)
bounds = BoundsPen(glyphs)
glyphs[name].draw(bounds)
x0, y0, x1, y1 = bounds.bounds
# The glyph 84 units high in the 128-unit square, centred, the font's y axis turned down.
scale = 84.0 / font["head"].unitsPerEm
cx = 64 - (x0 + x1) / 2 * scale
cy = 68 + (y0 + y1) / 2 * scale
svg = f"""<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128" viewBox="0 0 128 128">
  <rect x="4" y="4" width="119" height="119" rx="22" fill="rgb(32,88,115)"/>
  <rect x="10" y="10" width="107" height="107" rx="18" fill="rgb(72,148,232)"/>
  <path fill="#ffffff" transform="translate({cx:.3f} {cy:.3f}) scale({scale:.5f} {-scale:.5f})"
        d="{pen.getCommands()}"/>
</svg>
"""
open(sys.argv[2], "w").write(svg)
PY
for size in 16 22 24 32 48 64 128 256 512; do
  mkdir -p "packaging/icons/${size}x${size}"
  rsvg-convert -w "$size" -h "$size" "packaging/icons/$id.svg" -o "packaging/icons/${size}x${size}/$id.png"
done
