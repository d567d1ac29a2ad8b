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
generator and a seed of their own. The output is the same for the same seed and hand.

--hand chooses how the characters are drawn:
  natural  the variations above (the default)
  neat     centred at 80-90% of the box, evenly sampled, a light tremor only
  small    the natural drawing at a quarter to a third of the box, anywhere in it
  corner   the natural drawing at 40-55% of the box, pushed into one of its corners
  joined   natural, with two strokes that follow each other drawn in one motion (the pen
           goes on from the end of the first to the start of the second); characters of one
           stroke are left out
  swapped  natural, with two strokes that follow each other drawn in the other order;
           characters of one stroke are left out
  chords   natural, with every stroke drawn as the straight line from its start to its end
           (a hand that flattens turns and curves)
  split    natural, with one stroke that turns sharply drawn as two strokes broken at the
           turn (as 阝 or 口 are written with one stroke more); characters without such a
           turn are left out

usage: make-held-out.py [--medians FILE] [--seed N] [--per-character N] [--hand HAND] OUT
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


def draw(medians, rng, size_range=(0.62, 0.98), place=0.7):
    xs = [p[0] for s in medians for p in s]
    ys = [p[1] for s in medians for p in s]
    cx, cy = (min(xs) + max(xs)) / 2, (min(ys) + max(ys)) / 2
    size = max(max(xs) - min(xs), max(ys) - min(ys), 1)
    scale = rng.uniform(*size_range) * 0.9 * BOX / size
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
    return placed(strokes, rng, place)


def placed(strokes, rng, place):
    """The strokes moved to a random place in the box, `place` of the way from the middle to
    the farthest they fit (1: touching an edge), as the set's text."""
    xs = [p[0] for s in strokes for p in s]
    ys = [p[1] for s in strokes for p in s]
    w, h = max(xs) - min(xs), max(ys) - min(ys)
    if place is None:
        # Into a corner: as far as they fit on both axes, each to a side chosen at random.
        fx, fy = rng.choice((-1, 1)) * rng.uniform(0.85, 1), rng.choice((-1, 1)) * rng.uniform(0.85, 1)
    else:
        fx, fy = rng.uniform(-1, 1) * place, rng.uniform(-1, 1) * place
    ox = BOX / 2 + fx * max(0, BOX - 1 - w) / 2 - (min(xs) + max(xs)) / 2
    oy = BOX / 2 + fy * max(0, BOX - 1 - h) / 2 - (min(ys) + max(ys)) / 2
    return [[(x + ox, y + oy) for x, y in stroke] for stroke in strokes]


def text_of(strokes):
    def clamp(v):
        return min(BOX - 1, max(0, int(round(v))))

    return ";".join(
        " ".join(f"{clamp(x)},{clamp(y)}" for x, y in stroke) for stroke in strokes
    )


def neat(medians, rng):
    xs = [p[0] for s in medians for p in s]
    ys = [p[1] for s in medians for p in s]
    cx, cy = (min(xs) + max(xs)) / 2, (min(ys) + max(ys)) / 2
    size = max(max(xs) - min(xs), max(ys) - min(ys), 1)
    scale = rng.uniform(0.8, 0.9) * BOX / size
    strokes = []
    for stroke in medians:
        pts = [(BOX / 2 + (x - cx) * scale, BOX / 2 + (y - cy) * scale) for x, y in stroke]
        total = length_of(pts)
        steps = max(1, int(total / 20))
        pts = [point_at(pts, total * i / steps) for i in range(steps + 1)] if total else pts[:1]
        strokes.append([(x + rng.gauss(0, 1.5), y + rng.gauss(0, 1.5)) for x, y in pts])
    return strokes


def turn_angle(a, b, c):
    """The angle in degrees by which the path a-b-c turns at b."""
    u = (b[0] - a[0], b[1] - a[1])
    v = (c[0] - b[0], c[1] - b[1])
    nu, nv = math.hypot(*u), math.hypot(*v)
    if nu == 0 or nv == 0:
        return 0
    cos = max(-1, min(1, (u[0] * v[0] + u[1] * v[1]) / (nu * nv)))
    return math.degrees(math.acos(cos))


def split_strokes(medians, rng):
    """The medians with one stroke broken at a sharp turn (at least 60 degrees, not at its
    ends), or None when no stroke turns so."""
    turns = []
    for s, stroke in enumerate(medians):
        for i in range(1, len(stroke) - 1):
            if turn_angle(stroke[i - 1], stroke[i], stroke[i + 1]) >= 60:
                turns.append((s, i))
    if not turns:
        return None
    s, i = rng.choice(turns)
    stroke = medians[s]
    return medians[:s] + [stroke[:i + 1], stroke[i:]] + medians[s + 1:]


def drawn(hand, medians, rng):
    """The text of one drawing of medians by hand, or None when the hand cannot draw it."""
    if hand == "natural":
        return text_of(draw(medians, rng))
    if hand == "neat":
        return text_of(neat(medians, rng))
    if hand == "small":
        return text_of(draw(medians, rng, (0.28, 0.37), 1.0))
    if hand == "corner":
        return text_of(draw(medians, rng, (0.45, 0.6), None))
    if hand == "swapped":
        if len(medians) < 2:
            return None
        i = rng.randrange(len(medians) - 1)
        return text_of(draw(medians[:i] + [medians[i + 1], medians[i]] + medians[i + 2:], rng))
    if hand == "joined":
        if len(medians) < 2:
            return None
        i = rng.randrange(len(medians) - 1)
        strokes = draw(medians, rng)
        # The pen goes straight on from the end of one stroke to the start of the next.
        return text_of(strokes[:i] + [strokes[i] + strokes[i + 1]] + strokes[i + 2:])
    if hand == "chords":
        return text_of(draw([[s[0], s[-1]] for s in medians], rng))
    if hand == "split":
        broken = split_strokes(medians, rng)
        return None if broken is None else text_of(draw(broken, rng))
    raise ValueError(hand)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--medians", default=MEDIANS)
    parser.add_argument("--seed", type=int, default=1601)
    parser.add_argument("--per-character", type=int, default=1)
    parser.add_argument("--hand", default="natural",
                        choices=("natural", "neat", "small", "corner", "joined", "swapped",
                                 "chords", "split"))
    parser.add_argument("out")
    args = parser.parse_args()
    rng = random.Random(args.seed)
    lines = []
    for character, medians in read_medians(args.medians):
        for _ in range(args.per_character):
            text = drawn(args.hand, medians, rng)
            if text is not None:
                lines.append(f"{character}\t{text}\n")
    with open(args.out, "w", encoding="utf-8") as f:
        f.writelines(lines)


if __name__ == "__main__":
    main()
