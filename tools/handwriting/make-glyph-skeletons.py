#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes data/handwriting/glyph-skeletons.txt: for every hanja of code page 949 (under its
unified ideograph) that data/handwriting/stroke-medians.txt lacks, the skeleton of its glyph
in Noto Sans CJK KR (Debian fonts-noto-cjk, which the program depends on as an alternative
to fonts-nanum), as the lines of a pen drawn along the middle of the glyph's strokes. The
skeleton has no stroke order and no strokes as a writer makes them: its pieces run between
the points where lines meet. Only the shape model, which sees a drawing as a picture, learns
from it.

Layout as stroke-medians.txt: CHARACTER<TAB>STROKES, strokes separated by ";", each its
points "x,y" in a 1000 x 1000 box with y downwards; at most 64 pieces, the longest.

The glyph is drawn at 77 pixels in a square of 96 by Pillow (python3-pil), thinned by Zhang and Suen's
method, traced into pieces between ends and forks, and each piece simplified (Ramer-Douglas-
Peucker, one pixel). The output is the same for the same font and Pillow.

usage: make-glyph-skeletons.py [--font FILE] [--index N] [--medians FILE] OUT
"""
import argparse
import os
import unicodedata

from PIL import Image, ImageDraw, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
MEDIANS = os.path.join(HERE, "..", "..", "data", "handwriting", "stroke-medians.txt")
FONT = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"
FONT_INDEX = 1  # Noto Sans CJK KR
SIDE = 96
BOX = 1000
MAX_PIECES = 64
NEIGHBOURS = ((-1, 0), (-1, 1), (0, 1), (1, 1), (1, 0), (1, -1), (0, -1), (-1, -1))


def dictionary_characters():
    """The unified ideographs of the hanja codes of code page 949, in code point order."""
    out = set()
    for lead in range(0xCA, 0xFE):
        for trail in range(0xA1, 0xFF):
            try:
                c = bytes((lead, trail)).decode("cp949")
            except UnicodeDecodeError:
                continue
            out.add(unicodedata.normalize("NFC", c))
    return sorted(out, key=ord)


def glyph(font, character):
    image = Image.new("L", (SIDE, SIDE), 0)
    draw = ImageDraw.Draw(image)
    left, top, right, bottom = draw.textbbox((0, 0), character, font=font)
    draw.text(((SIDE - (right - left)) / 2 - left, (SIDE - (bottom - top)) / 2 - top),
              character, fill=255, font=font)
    data = image.tobytes()
    return [[data[y * SIDE + x] >= 128 for x in range(SIDE)] for y in range(SIDE)]


def thinned(ink):
    """Zhang-Suen thinning of a grid of booleans (a one-pixel border stays empty)."""
    grid = [[1 if ink[y][x] and 0 < x < SIDE - 1 and 0 < y < SIDE - 1 else 0
             for x in range(SIDE)] for y in range(SIDE)]
    changed = True
    while changed:
        changed = False
        for step in (0, 1):
            remove = []
            for y in range(1, SIDE - 1):
                row = grid[y]
                for x in range(1, SIDE - 1):
                    if not row[x]:
                        continue
                    p = [grid[y + dy][x + dx] for dy, dx in NEIGHBOURS]
                    b = sum(p)
                    if b < 2 or b > 6:
                        continue
                    a = sum(1 for i in range(8) if p[i] == 0 and p[(i + 1) % 8] == 1)
                    if a != 1:
                        continue
                    if step == 0 and (p[0] * p[2] * p[4] or p[2] * p[4] * p[6]):
                        continue
                    if step == 1 and (p[0] * p[2] * p[6] or p[0] * p[4] * p[6]):
                        continue
                    remove.append((y, x))
            for y, x in remove:
                grid[y][x] = 0
            changed = changed or bool(remove)
    return {(x, y) for y in range(SIDE) for x in range(SIDE) if grid[y][x]}


def links(pixels):
    """Each skeleton pixel's neighbours, a diagonal left out where a side-by-side path joins
    the same two pixels (so that a corner is one path, not a triangle)."""
    out = {}
    for x, y in pixels:
        near = []
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            if (x + dx, y + dy) in pixels:
                near.append((x + dx, y + dy))
        for dx, dy in ((1, 1), (1, -1), (-1, 1), (-1, -1)):
            q = (x + dx, y + dy)
            if q in pixels and (x + dx, y) not in pixels and (x, y + dy) not in pixels:
                near.append(q)
        out[(x, y)] = near
    return out


def pieces(pixels):
    """The skeleton as paths between its ends and forks (a closed loop as one path)."""
    near = links(pixels)
    nodes = sorted(p for p, n in near.items() if len(n) != 2)
    used = set()
    out = []

    def walk(start, first):
        path = [start, first]
        used.add(frozenset((start, first)))
        while len(near[path[-1]]) == 2:
            a, b = near[path[-1]]
            nxt = b if a == path[-2] else a
            edge = frozenset((path[-1], nxt))
            if edge in used:
                break
            used.add(edge)
            path.append(nxt)
        return path

    for node in nodes:
        for q in sorted(near[node]):
            if frozenset((node, q)) not in used:
                out.append(walk(node, q))
    for p in sorted(near):  # loops without an end or a fork
        for q in sorted(near[p]):
            if frozenset((p, q)) not in used:
                out.append(walk(p, q))
    return out


def simplified(path, tolerance=1.0):
    if len(path) < 3:
        return path
    (x0, y0), (x1, y1) = path[0], path[-1]
    dx, dy = x1 - x0, y1 - y0
    norm = (dx * dx + dy * dy) ** 0.5
    best, at = -1.0, 0
    for i in range(1, len(path) - 1):
        x, y = path[i]
        d = abs(dy * (x - x0) - dx * (y - y0)) / norm if norm else ((x - x0) ** 2 + (y - y0) ** 2) ** 0.5
        if d > best:
            best, at = d, i
    if best <= tolerance:
        return [path[0], path[-1]]
    return simplified(path[:at + 1], tolerance)[:-1] + simplified(path[at:], tolerance)


def length_of(path):
    return sum(((path[i][0] - path[i - 1][0]) ** 2 + (path[i][1] - path[i - 1][1]) ** 2) ** 0.5
               for i in range(1, len(path)))


def skeleton_text(font, character):
    paths = [simplified(p) for p in pieces(thinned(glyph(font, character)))]
    # Spurs of a pixel or two are thinning's noise at the ends of strokes.
    paths = [p for p in paths if length_of(p) >= 3]
    paths.sort(key=length_of, reverse=True)
    paths = paths[:MAX_PIECES]
    if not paths:
        return None
    scale = BOX / SIDE
    return ";".join(" ".join(f"{int((x + 0.5) * scale)},{int((y + 0.5) * scale)}" for x, y in p)
                    for p in paths)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--font", default=FONT)
    parser.add_argument("--index", type=int, default=FONT_INDEX)
    parser.add_argument("--medians", default=MEDIANS)
    parser.add_argument("out")
    args = parser.parse_args()
    with open(args.medians, encoding="utf-8") as f:
        have = {line.split("\t", 1)[0] for line in f}
    font = ImageFont.truetype(args.font, int(SIDE * 0.8), index=args.index)
    lines = []
    for character in dictionary_characters():
        if character in have:
            continue
        text = skeleton_text(font, character)
        if text is not None:
            lines.append(f"{character}\t{text}\n")
    with open(args.out, "w", encoding="utf-8") as f:
        f.writelines(lines)
    print(f"characters\t{len(lines)}")


if __name__ == "__main__":
    main()
