#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Measures the handwriting model on held-out drawings: for each hand, the share of drawings
whose character is the first candidate of `soldaon-dict recognize`, among the first five and
among the first ten; then the same by the character's number of strokes. Prints Markdown
tables.

--generator own (the default) draws the project's stroke data with make-held-out.py, and
counts strokes as the stroke data does; --generator kanjivg draws the KanjiVG strokes of
python3-kanjidraw with draw-kanjivg-held-out.py (another source, in Japanese order), and
counts strokes as that source does.

usage: score-held-out.py [--generator own|kanjivg] [--model FILE] [--hands natural,neat,...]
                          [--seed N] [--jobs N] SOLDAON_DICT
"""
import argparse
import concurrent.futures
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
MEDIANS = os.path.join(HERE, "..", "..", "data", "handwriting", "stroke-medians.txt")
GENERATORS = {
    "own": ("make-held-out.py", "neat,natural,small,corner,joined,swapped,split"),
    "kanjivg": ("draw-kanjivg-held-out.py", "neat,natural,joined,swapped"),
}
BANDS = ((1, 3), (4, 6), (7, 9), (10, 12), (13, 15), (16, 99))


def stroke_counts(path):
    counts = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            character, strokes = line.rstrip("\n").split("\t")
            counts[character] = strokes.count(";") + 1
    return counts


def ranks(program, model, held_out, counts):
    """(character, strokes, rank or None) for every drawing of the file; rank 0 is the first.
    A line of three fields gives its own stroke count; one of two takes it from counts."""
    with open(held_out, encoding="utf-8") as f:
        rows = [line.rstrip("\n").split("\t") for line in f]
    rows = [(r[0], int(r[1]), r[2]) if len(r) == 3 else (r[0], counts[r[0]], r[1]) for r in rows]
    command = [program, "recognize", "--top", "10"] + (["--model", model] if model else [])
    result = subprocess.run(command, input="".join(r[2] + "\n" for r in rows),
                            capture_output=True, text=True, check=True)
    answers = result.stdout.split("\n")
    out = []
    for (character, strokes, _), answer in zip(rows, answers):
        candidates = answer.split("\t")
        out.append((character, strokes,
                    candidates.index(character) if character in candidates else None))
    return out


def shares(found):
    n = len(found)
    if n == 0:
        return "0", "", "", ""
    return (str(n),) + tuple(
        f"{100 * sum(1 for r in found if r is not None and r < k) / n:.1f}%" for k in (1, 5, 10))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--generator", choices=sorted(GENERATORS), default="own")
    parser.add_argument("--model")
    parser.add_argument("--hands")
    parser.add_argument("--seed", type=int)
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("program")
    args = parser.parse_args()
    counts = stroke_counts(MEDIANS)
    generator, default_hands = GENERATORS[args.generator]
    hands = (args.hands or default_hands).split(",")
    seed = [] if args.seed is None else ["--seed", str(args.seed)]
    with tempfile.TemporaryDirectory() as work:
        def measure(hand):
            path = os.path.join(work, hand + ".tsv")
            subprocess.run([sys.executable, os.path.join(HERE, generator), "--hand", hand] + seed
                           + [path], check=True)
            return ranks(args.program, args.model, path, counts)

        with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
            by_hand = dict(zip(hands, pool.map(measure, hands)))
    print("| hand | drawings | top-1 | top-5 | top-10 |\n|---|---|---|---|---|")
    for hand, found in by_hand.items():
        print(f"| {hand} | " + " | ".join(shares([r for _, _, r in found])) + " |")
    print("\ntop-1 by the character's number of strokes (drawings in brackets)\n")
    print("| hand | " + " | ".join(f"{lo}–{hi}" if hi < 99 else f"{lo}+" for lo, hi in BANDS)
          + " |\n|---|" + "---|" * len(BANDS))
    for hand, found in by_hand.items():
        cells = []
        for lo, hi in BANDS:
            band = [r for _, strokes, r in found if lo <= strokes <= hi]
            n, top1, _, _ = shares(band)
            cells.append(f"{top1} ({n})")
        print(f"| {hand} | " + " | ".join(cells) + " |")


if __name__ == "__main__":
    main()
