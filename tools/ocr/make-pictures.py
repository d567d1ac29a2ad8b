#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Draws lines of mixed Korean text as pictures for the picture reader's measure.

Each line of a text file is drawn in each font at each size, once clean and once under each
kind of damage (blur, JPEG compression, a slight turn, a noisy grey background), with its
text beside it as NAME.txt. Two kinds are laid out differently: "vertical" sets three lines
as columns from right to left, each read from top to bottom, and "columns" sets four lines
in two columns side by side, two lines in each. Uses Debian's python3-pil (with libraqm for
the vertical text) and the fonts fontconfig finds; the same arguments and seed draw the same
pictures.

    make-pictures.py LINES OUT [--fonts "UnBatang,Baekmuk Gulim"] [--sizes 18,26,36]
                     [--kinds clean,vertical] [--seed 7]

With --page it draws instead one scan-like page of 1,000 × 1,400 pixels in the first font
and size: the lines one under another as many times as fit, on a slightly grey, slightly
noisy paper (OUT/page.png, its text OUT/page.txt).
"""
import argparse
import io
import os
import random
import subprocess
import sys

from PIL import Image, ImageDraw, ImageFilter, ImageFont

DAMAGE = ["clean", "blur", "jpeg", "turn", "noise"]
LAYOUTS = ["vertical", "columns"]


def font_file(family):
    out = subprocess.run(["fc-match", "-f", "%{file}\t%{index}\t%{family}", family],
                         capture_output=True, text=True, check=True).stdout
    path, index, found = out.split("\t")
    if family not in found.split(","):
        sys.exit(f"make-pictures: font {family} is not installed")
    return path, int(index)


def draw(text, font, size, rng):
    width = int(size * (len(text) + 4) * 1.05)
    picture = Image.new("L", (width, size * 3), 255)
    ImageDraw.Draw(picture).text((size, size), text, font=font, fill=0)
    return crop(picture, size)


def crop(picture, size):
    box = picture.point(lambda v: 255 - v).getbbox()
    margin = size // 2
    return picture.crop((box[0] - margin, box[1] - margin, box[2] + margin, box[3] + margin))


def vertical(texts, font, size):
    """The texts as columns from right to left, each from top to bottom."""
    pitch = int(size * 1.6)
    measure = ImageDraw.Draw(Image.new("L", (1, 1)))
    height = size * 3 + max(measure.textbbox((0, 0), t, font=font, direction="ttb")[3]
                            for t in texts)
    picture = Image.new("L", (pitch * (len(texts) + 2), height), 255)
    drawing = ImageDraw.Draw(picture)
    for n, text in enumerate(texts):
        x = pitch * (len(texts) - n)
        drawing.text((x, size), text, font=font, fill=0, direction="ttb")
    return crop(picture, size)


def columns(texts, font, size):
    """Two columns side by side, the first half of the texts on the left, a gutter between."""
    half = (len(texts) + 1) // 2
    drawing = ImageDraw.Draw(Image.new("L", (1, 1)))
    width = int(max(drawing.textlength(t, font=font) for t in texts))
    gutter = size * 2
    step = int(size * 1.8)
    picture = Image.new("L", (size * 2 + width * 2 + gutter, size * 2 + step * half), 255)
    drawing = ImageDraw.Draw(picture)
    for n, text in enumerate(texts):
        x = size + (0 if n < half else width + gutter)
        drawing.text((x, size + step * (n % half)), text, font=font, fill=0)
    return crop(picture, size)


def damage(picture, kind, rng):
    if kind == "blur":
        return picture.filter(ImageFilter.GaussianBlur(rng.uniform(0.7, 1.1)))
    if kind == "jpeg":
        data = io.BytesIO()
        picture.save(data, "JPEG", quality=rng.randint(25, 40))
        return Image.open(io.BytesIO(data.getvalue())).convert("L")
    if kind == "turn":
        return picture.rotate(rng.choice([-1, 1]) * rng.uniform(0.8, 2.0), resample=Image.BICUBIC,
                              expand=True, fillcolor=255)
    if kind == "noise":
        paper = rng.randint(185, 225)
        inkLevel = rng.randint(30, 70)
        pixels = picture.load()
        out = Image.new("L", picture.size)
        dest = out.load()
        for y in range(picture.size[1]):
            for x in range(picture.size[0]):
                v = paper + (inkLevel - paper) * (255 - pixels[x, y]) / 255 + rng.gauss(0, 12)
                dest[x, y] = max(0, min(255, int(v)))
        return out
    return picture


def page(lines, font, size, rng, out):
    picture = Image.new("L", (1000, 1400), 255)
    drawing = ImageDraw.Draw(picture)
    text = []
    y = 60
    n = 0
    while y + size * 2 < 1400:
        line = lines[n % len(lines)]
        if drawing.textlength(line, font=font) > 880:
            n += 1
            continue
        drawing.text((60, y), line, font=font, fill=0)
        text.append(line)
        y += int(size * 1.8)
        n += 1
    noisy = damage(picture, "noise", rng).filter(ImageFilter.GaussianBlur(0.4))
    noisy.save(os.path.join(out, "page.png"))
    with open(os.path.join(out, "page.txt"), "w", encoding="utf-8") as t:
        t.write("\n".join(text) + "\n")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("lines")
    parser.add_argument("out")
    parser.add_argument("--fonts", default="UnBatang,Baekmuk Batang,Baekmuk Gulim,Noto Sans CJK KR")
    parser.add_argument("--sizes", default="18,26,36")
    parser.add_argument("--seed", type=int, default=7)
    parser.add_argument("--kinds", default=",".join(DAMAGE + LAYOUTS))
    parser.add_argument("--page", action="store_true")
    args = parser.parse_args()
    rng = random.Random(args.seed)
    os.makedirs(args.out, exist_ok=True)
    with open(args.lines, encoding="utf-8") as f:
        lines = [l.strip() for l in f if l.strip() and not l.startswith("#")]
    fonts = [f.strip() for f in args.fonts.split(",")]
    kinds = [k.strip() for k in args.kinds.split(",")]
    for kind in kinds:
        if kind not in DAMAGE + LAYOUTS:
            sys.exit(f"make-pictures: no kind {kind}")
    if args.page:
        path, index = font_file(fonts[0])
        size = int(args.sizes.split(",")[0])
        page(lines, ImageFont.truetype(path, size, index=index), size, rng, args.out)
        return
    for family in fonts:
        path, index = font_file(family)
        for size in [int(s) for s in args.sizes.split(",")]:
            font = ImageFont.truetype(path, size, index=index)
            for n, text in enumerate(lines):
                clean = draw(text, font, size, rng)
                for kind in kinds:
                    texts = [text]
                    if kind in DAMAGE:
                        picture = damage(clean, kind, rng)
                    else:
                        count = 3 if kind == "vertical" else 4
                        texts = [lines[(n + k) % len(lines)] for k in range(count)]
                        layout = vertical if kind == "vertical" else columns
                        picture = layout(texts, font, size)
                    name = f"{family.replace(' ', '')}-{size}-{n:03d}-{kind}"
                    picture.save(os.path.join(args.out, name + ".png"))
                    with open(os.path.join(args.out, name + ".txt"), "w", encoding="utf-8") as t:
                        t.write("\n".join(texts) + "\n")


if __name__ == "__main__":
    main()
