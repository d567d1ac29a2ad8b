#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes a held-out set of the handwriting model from a stroke source the model never
learnt from: the KanjiVG strokes of Debian's python3-kanjidraw (kanjidraw/data.json, Ulrich
Apel's KanjiVG as reduced by kanjidraw, CC BY-SA 3.0). That source gives each character's
strokes in the Japanese order and with Japanese stroke counts, and each stroke only by its two
end points [x1, y1, x2, y2] on a 0-255 grid: the shape of a stroke between its ends is lost,
so a turn (the second stroke of 口) or a hook is drawn as one straight or slightly bowed line
from its start to its end. The figures on this set are therefore a measure of a hand that
writes every stroke as its chord, not of a real hand.

The characters are those the source shares with the dictionary's hanja of code page 949 (and
that it holds under the dictionary's own form: the source's Japanese simplified forms, 学 for
學, are not in code page 949 and so are left out). One line per drawing, as make-held-out.py
writes them:

    CHARACTER<TAB>STROKE_COUNT<TAB>STROKES

with STROKE_COUNT the source's, and STROKES in a 1000 x 1000 box, y downwards.

--hand chooses how the characters are drawn; this generator shares no code and no seed with
the model's builder or with make-held-out.py:
  neat     each stroke straight between its ends, the character at 75-90% of the box,
           centred, a light tremor
  natural  strokes bowed a little, the character at 45-95% of the box anywhere in it,
           stretched, slanted and sheared, each stroke moved and turned a little, its ends
           drawn short or long, points at an uneven speed, tremor
  joined   natural, with two strokes that follow each other drawn in one motion (the pen goes
           on from the end of one to the start of the next); characters of one stroke left out
  swapped  natural, with one pair of strokes that follow each other drawn in the other order;
           characters of one stroke left out

usage: draw-kanjivg-held-out.py [--source FILE] [--seed N] [--hand HAND] [--every N] OUT
"""
import argparse
import json
import math
import random
import unicodedata

SOURCE = "/usr/lib/python3/dist-packages/kanjidraw/data.json"
BOX = 1000
GRID = 255


def in_code_page_949(character):
    if unicodedata.name(character, "").find("CJK UNIFIED IDEOGRAPH") != 0:
        return False
    try:
        character.encode("cp949")
    except UnicodeEncodeError:
        return False
    return True


def read_source(path):
    """(character, strokes) sorted by code point, for the characters of code page 949;
    strokes are ((x1, y1), (x2, y2)) in the source grid."""
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    out = []
    for _, characters in data.items():
        for character, strokes in characters.items():
            if in_code_page_949(character):
                out.append((character, [((s[0], s[1]), (s[2], s[3])) for s in strokes]))
    out.sort(key=lambda c: ord(c[0]))
    return out


def segment(a, b, bow, steps):
    """Points from a to b along a line bowed sideways by `bow` of its length at its middle."""
    dx, dy = b[0] - a[0], b[1] - a[1]
    length = math.hypot(dx, dy)
    nx, ny = (-dy / length, dx / length) if length else (0.0, 0.0)
    out = []
    for i in range(steps + 1):
        t = i / steps
        off = bow * length * 4 * t * (1 - t)
        out.append((a[0] + dx * t + nx * off, a[1] + dy * t + ny * off))
    return out


def bounds(strokes):
    xs = [p[0] for s in strokes for p in s]
    ys = [p[1] for s in strokes for p in s]
    return min(xs), min(ys), max(xs), max(ys)


def neat(strokes, rng):
    x0, y0, x1, y1 = bounds(strokes)
    scale = rng.uniform(0.75, 0.9) * BOX / max(x1 - x0, y1 - y0, GRID / 8)
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    out = []
    for a, b in strokes:
        a = (BOX / 2 + (a[0] - cx) * scale, BOX / 2 + (a[1] - cy) * scale)
        b = (BOX / 2 + (b[0] - cx) * scale, BOX / 2 + (b[1] - cy) * scale)
        steps = max(1, int(math.dist(a, b) / 25))
        out.append([(x + rng.gauss(0, 1.2), y + rng.gauss(0, 1.2))
                    for x, y in segment(a, b, 0.0, steps)])
    return out


def natural(strokes, rng):
    x0, y0, x1, y1 = bounds(strokes)
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    scale = rng.uniform(0.45, 0.95) * BOX / max(x1 - x0, y1 - y0, GRID / 8)
    stretch = math.exp(rng.uniform(-0.15, 0.15))
    slant = math.radians(rng.uniform(-8, 8))
    shear = rng.uniform(-0.12, 0.12)

    def whole(p):
        x = (p[0] - cx) * scale * stretch
        y = (p[1] - cy) * scale / stretch
        x += shear * y
        return (x * math.cos(slant) - y * math.sin(slant), x * math.sin(slant) + y * math.cos(slant))

    out = []
    for a, b in strokes:
        a, b = whole(a), whole(b)
        # The stroke moved and turned about its middle; its ends short or long.
        mx, my = (a[0] + b[0]) / 2 + rng.gauss(0, 8), (a[1] + b[1]) / 2 + rng.gauss(0, 8)
        turn = math.radians(rng.gauss(0, 4))
        half = ((b[0] - a[0]) / 2, (b[1] - a[1]) / 2)
        hx = half[0] * math.cos(turn) - half[1] * math.sin(turn)
        hy = half[0] * math.sin(turn) + half[1] * math.cos(turn)
        a = (mx - hx * rng.uniform(0.9, 1.1), my - hy * rng.uniform(0.9, 1.1))
        b = (mx + hx * rng.uniform(0.9, 1.1), my + hy * rng.uniform(0.9, 1.1))
        length = math.dist(a, b)
        dense = segment(a, b, rng.uniform(-0.08, 0.08), max(2, int(length / 4)))
        # An uneven speed: the points a pen reports at a fixed rate, slow at the ends.
        steps = max(2, int(length / rng.uniform(15, 40)))
        points = []
        for i in range(steps + 1):
            t = i / steps
            t = t - math.sin(2 * math.pi * t) / (2 * math.pi) * rng.uniform(0.3, 0.8)
            points.append(dense[min(len(dense) - 1, max(0, round(t * (len(dense) - 1))))])
        out.append([(x + rng.gauss(0, 2.0), y + rng.gauss(0, 2.0)) for x, y in points])
    # Anywhere in the box where the whole drawing fits.
    x0, y0, x1, y1 = bounds(out)
    ox = rng.uniform(0, max(0, BOX - 1 - (x1 - x0))) - x0
    oy = rng.uniform(0, max(0, BOX - 1 - (y1 - y0))) - y0
    return [[(x + ox, y + oy) for x, y in stroke] for stroke in out]


def drawn(hand, strokes, rng):
    if hand == "neat":
        return neat(strokes, rng)
    if hand == "natural":
        return natural(strokes, rng)
    if len(strokes) < 2:
        return None
    i = rng.randrange(len(strokes) - 1)
    if hand == "swapped":
        return natural(strokes[:i] + [strokes[i + 1], strokes[i]] + strokes[i + 2:], rng)
    if hand == "joined":
        out = natural(strokes, rng)
        return out[:i] + [out[i] + out[i + 1]] + out[i + 2:]
    raise ValueError(hand)


def text_of(strokes):
    def clamp(v):
        return min(BOX - 1, max(0, int(round(v))))

    return ";".join(" ".join(f"{clamp(x)},{clamp(y)}" for x, y in s) for s in strokes)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--source", default=SOURCE)
    parser.add_argument("--seed", type=int, default=4057)
    parser.add_argument("--hand", default="natural",
                        choices=("neat", "natural", "joined", "swapped"))
    parser.add_argument("--every", type=int, default=1,
                        help="keep every Nth character only (a quicker, smaller set)")
    parser.add_argument("out")
    args = parser.parse_args()
    rng = random.Random(args.seed * 31 + ("neat", "natural", "joined", "swapped").index(args.hand))
    lines = []
    for n, (character, strokes) in enumerate(read_source(args.source)):
        if n % args.every:
            continue
        drawing = drawn(args.hand, strokes, rng)
        if drawing is not None:
            lines.append(f"{character}\t{len(strokes)}\t{text_of(drawing)}\n")
    with open(args.out, "w", encoding="utf-8") as f:
        f.writelines(lines)


if __name__ == "__main__":
    main()
