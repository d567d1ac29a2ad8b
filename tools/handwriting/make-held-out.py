#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the held-out set of the handwriting model: every character of the stroke medians
(data/handwriting/stroke-medians.txt: the hanja of code page 949 that the stroke data holds,
each once, under its unified ideograph), drawn as a hand draws it, one line per drawing:

    CHARACTER<TAB>STROKES

where STROKES is what `soldaon-dict recognize` reads: strokes separated by ";", each stroke
its points "x,y" separated by spaces, in a 1000 x 1000 box with y growing downwards.

The drawings use variations of their own, which the model's builder never makes: the whole
character bent, strokes turned about their middles, ends drawn past or short of their mark,
points reported at a speed that changes along the stroke, and Gaussian tremor; with Python's
generator and a seed of their own. The output is the same for the same seed.

usage: make-held-out.py [--medians FILE] [--seed N] [--per-character N] OUT
"""
import argparse
import math
import os
import random

BOX = 1000
MEDIANS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data",
                       "handwriting", "stroke-medians.txt")


def read_medians(path):
    """(character, strokes) in the file's order; strokes are lists of (x, y)."""
    out = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            character, strokes = line.rstrip("\n").split("\t")
            out.append((character, [[tuple(float(v) for v in point.split(","))
                                     for point in stroke.split(" ")]
                                    for stroke in strokes.split(";")]))
    return out


def lerp(a, b, t):
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)


def length_of(stroke):
    return sum(math.dist(stroke[i - 1], stroke[i]) for i in range(1, len(stroke)))


def point_at(stroke, distance):
    """The point `distance` along the polyline (clamped to its ends)."""
    if distance <= 0:
        return stroke[0]
    for i in range(1, len(stroke)):
        d = math.dist(stroke[i - 1], stroke[i])
        if distance <= d and d > 0:
            return lerp(stroke[i - 1], stroke[i], distance / d)
        distance -= d
    return stroke[-1]


def extend_ends(stroke, rng):
    """Draws past the ends or stops short of them, by up to 6% of the stroke's length."""
    if len(stroke) < 2:
        return stroke
    total = length_of(stroke)
    start = rng.uniform(-0.06, 0.06) * total
    end = rng.uniform(-0.06, 0.06) * total
    first = stroke[0]
    second = stroke[1]
    last = stroke[-1]
    before = stroke[-2]

    def push(p, q, amount):
        d = math.dist(p, q)
        if d == 0:
            return p
        return (p[0] + (p[0] - q[0]) / d * amount, p[1] + (p[1] - q[1]) / d * amount)

    out = list(stroke)
    if start > 0:
        out[0] = push(first, second, start)
    elif start < 0 and -start < total / 3:
        out[0] = point_at(stroke, -start)
    if end > 0:
        out[-1] = push(last, before, end)
    elif end < 0 and -end < total / 3:
        out[-1] = point_at(stroke, total + end)
    return out


def sample_by_speed(stroke, rng):
    """Points as a pen reports them at a fixed rate while it speeds up and slows down."""
    total = length_of(stroke)
    if len(stroke) < 2 or total == 0:
        return [stroke[0]]
    steps = max(2, int(total / rng.uniform(18, 45)))
    out = []
    for i in range(steps + 1):
        t = i / steps
        # Slow at both ends, fast in the middle.
        s = t - math.sin(2 * math.pi * t) / (2 * math.pi) * rng.uniform(0.5, 0.9)
        out.append(point_at(stroke, s * total))
    return out


def draw(medians, rng):
    xs = [p[0] for s in medians for p in s]
    ys = [p[1] for s in medians for p in s]
    cx, cy = (min(xs) + max(xs)) / 2, (min(ys) + max(ys)) / 2
    size = max(max(xs) - min(xs), max(ys) - min(ys), 1)
    scale = rng.uniform(0.62, 0.98) * 0.9 * BOX / size
    aspect = rng.uniform(0.86, 1.16)
    turn = math.radians(rng.uniform(-9, 9))
    bend = rng.uniform(-0.00035, 0.00035)
    strokes = []
    for stroke in medians:
        pts = []
        for x, y in stroke:
            x = (x - cx) * scale * math.sqrt(aspect)
            y = (y - cy) * scale / math.sqrt(aspect)
            x += bend * y * y
            pts.append((x * math.cos(turn) - y * math.sin(turn), x * math.sin(turn) + y * math.cos(turn)))
        # The stroke turned about its middle and moved a little.
        mx = sum(p[0] for p in pts) / len(pts)
        my = sum(p[1] for p in pts) / len(pts)
        a = math.radians(rng.gauss(0, 3))
        dx, dy = rng.gauss(0, 7), rng.gauss(0, 7)
        pts = [
            (mx + (x - mx) * math.cos(a) - (y - my) * math.sin(a) + dx,
             my + (x - mx) * math.sin(a) + (y - my) * math.cos(a) + dy)
            for x, y in pts
        ]
        pts = sample_by_speed(extend_ends(pts, rng), rng)
        pts = [(x + rng.gauss(0, 2.5), y + rng.gauss(0, 2.5)) for x, y in pts]
        strokes.append(pts)
    xs = [p[0] for s in strokes for p in s]
    ys = [p[1] for s in strokes for p in s]
    w, h = max(xs) - min(xs), max(ys) - min(ys)
    ox = BOX / 2 + rng.uniform(-1, 1) * max(0, BOX - 1 - w) / 2 * 0.7 - (min(xs) + max(xs)) / 2
    oy = BOX / 2 + rng.uniform(-1, 1) * max(0, BOX - 1 - h) / 2 * 0.7 - (min(ys) + max(ys)) / 2

    def clamp(v):
        return min(BOX - 1, max(0, int(round(v))))

    return ";".join(
        " ".join(f"{clamp(x + ox)},{clamp(y + oy)}" for x, y in stroke) for stroke in strokes
    )


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--medians", default=MEDIANS)
    parser.add_argument("--seed", type=int, default=1601)
    parser.add_argument("--per-character", type=int, default=1)
    parser.add_argument("out")
    args = parser.parse_args()
    rng = random.Random(args.seed)
    lines = []
    for character, medians in read_medians(args.medians):
        for _ in range(args.per_character):
            lines.append(f"{character}\t{draw(medians, rng)}\n")
    with open(args.out, "w", encoding="utf-8") as f:
        f.writelines(lines)


if __name__ == "__main__":
    main()
