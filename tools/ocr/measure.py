#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Measures the picture reader on pictures made by make-pictures.py.

Runs `soldaon-dict ocr` on every NAME.png of a folder and compares its text with NAME.txt,
character by character (spaces aside): the hanja recall (hanja of the text read as
themselves) and precision (hanja read that are in the text there), per kind of damage.

    measure.py SOLDAON-DICT FOLDER [--jobs 4]
"""
import argparse
import collections
import concurrent.futures
import difflib
import os
import subprocess


def is_hanja(c):
    o = ord(c)
    return 0x4E00 <= o <= 0x9FFF or 0x3400 <= o <= 0x4DBF or 0xF900 <= o <= 0xFAFF or o >= 0x20000


def read(tool, png):
    out = subprocess.run([tool, "ocr", png], capture_output=True, text=True)
    return out.stdout


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("tool")
    parser.add_argument("folder")
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--show", action="store_true", help="print every line read wrong")
    args = parser.parse_args()
    names = sorted(n[:-4] for n in os.listdir(args.folder) if n.endswith(".png"))
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        outputs = list(pool.map(lambda n: read(args.tool, os.path.join(args.folder, n + ".png")), names))
    counts = collections.defaultdict(lambda: [0, 0, 0, 0, 0, 0])  # truth hanja, found, read hanja, right, lines right, with spaces
    for name, output in zip(names, outputs):
        kind = name.rsplit("-", 1)[1]
        with open(os.path.join(args.folder, name + ".txt"), encoding="utf-8") as f:
            truth = f.read().strip()
        t = truth.replace(" ", "").replace("\n", "")
        o = output.strip().replace(" ", "").replace("\n", "")
        c = counts[kind]
        c[0] += sum(is_hanja(x) for x in t)
        c[2] += sum(is_hanja(x) for x in o)
        for block in difflib.SequenceMatcher(None, t, o, autojunk=False).get_matching_blocks():
            c[1] += sum(is_hanja(x) for x in t[block.a:block.a + block.size])
        c[3] = c[1]
        c[4] += t == o
        c[5] += truth.split("\n") == [" ".join(l.split()) for l in output.strip().split("\n")]
        if args.show and t != o:
            print(f"{name}\n  {truth}\n  {output.strip()}")
    print("| pictures | lines | hanja | recall | precision | lines read right | with their spaces |")
    print("|---|---|---|---|---|---|---|")
    for kind in ["clean", "blur", "jpeg", "turn", "noise", "vertical", "columns"]:
        if kind not in counts:
            continue
        c = counts[kind]
        lines = sum(1 for n in names if n.endswith("-" + kind))
        print(f"| {kind} | {lines} | {c[0]} | {100 * c[1] / max(1, c[0]):.1f}% | "
              f"{100 * c[3] / max(1, c[2]):.1f}% | {100 * c[4] / max(1, lines):.1f}% | "
              f"{100 * c[5] / max(1, lines):.1f}% |")


if __name__ == "__main__":
    main()
