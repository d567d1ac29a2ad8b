#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# soldaon-dict ocr: the time from a picture file to its text for a scan-like page (1,000 ×
# 1,400 pixels) and for one line, from a new process each time (both models loaded), and the
# hanja recall and precision on a held-out set of pictures of mixed-script lines
# (tools/ocr/held-out-lines.txt, drawn by tools/ocr/make-pictures.py in four fonts at three
# sizes, clean, under four kinds of damage, set vertically in columns and in two columns side
# by side). Writes the section "Text from pictures" of
# docs/performance.md.
#   bench/ocr.sh [BUILD-FOLDER]    (default build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
tool="$build/tools/soldaon-dict"
[ -x "$tool" ] || { echo "build $build first" >&2; exit 2; }
# The held-out set is drawn in fonts the reader does not draw its comparisons with.
scripts/install-deps.sh python3-pil fonts-unfonts-core fonts-baekmuk

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
/usr/bin/python3 tools/ocr/make-pictures.py tools/ocr/held-out-lines.txt "$work/held-out"
/usr/bin/python3 tools/ocr/make-pictures.py tools/ocr/held-out-lines.txt "$work/page" --page \
  --fonts UnBatang --sizes 28
/usr/bin/python3 tools/ocr/make-pictures.py tools/ocr/held-out-lines.txt "$work/line" \
  --fonts "Baekmuk Batang" --sizes 26
measure=$(/usr/bin/python3 tools/ocr/measure.py "$tool" "$work/held-out" --jobs "$(nproc)")

/usr/bin/python3 - "$tool" "$work" docs/performance.md "$measure" <<'PY'
import statistics, subprocess, sys, time
tool, work, report, measure = sys.argv[1:]
def timed(picture, runs=5):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        subprocess.run([tool, "ocr", picture], check=True, stdout=subprocess.DEVNULL)
        times.append(time.perf_counter() - start)
    return statistics.median(times), min(times), max(times)
def ms(t):
    return f"{t[0] * 1000:.0f} ms ({t[1] * 1000:.0f} – {t[2] * 1000:.0f} ms)"
page = timed(f"{work}/page/page.png")
line = timed(f"{work}/line/BaekmukBatang-26-000-clean.png")
lines = sum(1 for _ in open(f"{work}/page/page.txt", encoding="utf-8"))
with open("/proc/loadavg") as f:
    load = f.read().split()[0]
section = f"""## Text from pictures

`bench/ocr.sh`: `soldaon-dict ocr` from a picture file to its text, from a new process each time (both Tesseract models loaded), median of 5 runs with minimum and maximum; load average {load} at the start of the timings.

| picture | time |
|---|---:|
| a scan-like page, 1,000 × 1,400 pixels, {lines} lines of 28-pixel UnBatang on grey, noisy paper | {ms(page)} |
| one line of 26-pixel Baekmuk Batang | {ms(line)} |

The hanja of a held-out set of pictures (the lines of `tools/ocr/held-out-lines.txt`, written for the measure and never used to tune the reader, drawn by `tools/ocr/make-pictures.py` in UnBatang, Baekmuk Batang, Baekmuk Gulim and Noto Sans CJK KR at 18, 26 and 36 pixels; "vertical" sets three lines as columns from right to left, "columns" four lines in two columns side by side), compared with the text character by character, spaces and line breaks aside (`tools/ocr/measure.py`):

{measure}
"""
print(section)
text = open(report, encoding="utf-8").read()
start = text.find("## Text from pictures")
if start >= 0:
    end = text.find("\n## ", start + 3)
    text = text[:start] + section + ("\n" + text[end + 1:] if end >= 0 else "")
else:
    at = text.find("## Machine and commands")
    text = text[:at] + section + "\n" + text[at:] if at >= 0 else text + "\n" + section
open(report, "w", encoding="utf-8").write(text)
PY
