#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The reading window on a text of about 500,000 characters (bench/shell/ReaderBench.cpp):
# opening it (reading, laying out, filling the word list, painting), a page down and a resize,
# offscreen. Writes the section "The reading window on a long text" of docs/performance.md.
#   bench/reader.sh [BUILD-FOLDER]    (default build-bench; made with -DSOLDAON_BENCH=ON when it
#                                      lacks bench_reader)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
if [ ! -x "$build/bench/shell/bench_reader" ]; then
  cmake -S . -B "$build" -G Ninja -DSOLDAON_BENCH=ON >/dev/null
  cmake --build "$build" -j "${SOLDAON_BUILD_JOBS:-$(nproc)}" --target bench_reader >/dev/null
fi
json=$(mktemp)
trap 'rm -f "$json"' EXIT
QT_QPA_PLATFORM=offscreen "$build/bench/shell/bench_reader" --benchmark_format=json \
  --benchmark_out="$json" --benchmark_out_format=json >/dev/null 2>&1
/usr/bin/python3 - "$json" docs/performance.md <<'PY'
import json, sys
data = json.load(open(sys.argv[1]))
rows = {b["name"].split("/")[0]: b for b in data["benchmarks"]}
open_ = rows["OpenLongText"]
load = data["context"].get("load_avg", [0])[0]
section = f"""## The reading window on a long text

`bench/reader.sh` (`bench/shell/ReaderBench.cpp`), offscreen, load average {load:.1f}: a text of {open_['characters']:,.0f} characters ({open_['words']:,.0f} hanja words; the held-out sentences of `tests/data/reading-sentences.tsv` over and over) given to the reading window with the dictionaries loaded, and the window painted; then one page down and a resize by 120 pixels, each painted. Mean wall-clock time per run.

| action | time |
|---|---:|
| open the text (read, lay out, fill the word list, paint) | {open_['real_time']:.0f} ms |
| a page down | {rows['ScrollLongText']['real_time']:.1f} ms |
| a resize | {rows['ResizeLongText']['real_time']:.0f} ms |
"""
print(section)
text = open(sys.argv[2], encoding="utf-8").read()
start = text.find("## The reading window on a long text")
if start >= 0:
    end = text.find("\n## ", start + 3)
    text = text[:start] + section + ("\n" + text[end + 1:] if end >= 0 else "")
else:
    at = text.find("## Machine and commands")
    text = text[:at] + section + "\n" + text[at:] if at >= 0 else text + "\n" + section
open(sys.argv[2], "w", encoding="utf-8").write(text)
PY
