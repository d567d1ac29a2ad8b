#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# soldaon-dict read against the per-character method of the npm package `hanja` (installed
# here into a scratch folder for the comparison only; nothing of it is shipped): the time to
# read 1 MB of mixed-script text in one run, from a new process each time, and how many words
# and sentences of the held-out set (tests/data/reading-sentences.tsv) each side reads as an
# editor does. Writes the section "Reading a mixed-script text" of docs/performance.md.
#   bench/reading.sh [BUILD-FOLDER]    (default build; it must hold soldaon-dict and the
#                                       shipped dictionaries in share/soldaon)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
tool="$build/tools/soldaon-dict"
dict="$build/share/soldaon"
[ -x "$tool" ] && [ -f "$dict/WordDic.dat" ] || { echo "build $build first" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && npm install --silent --no-audit --no-fund hanja >/dev/null)
version=$(node -p "require('$work/node_modules/hanja/package.json').version")
cat > "$work/peer.js" <<'JS'
// The text of a file, each hanja read by the package, written to standard output.
const { default: hanja } = require(process.argv[2] + '/node_modules/hanja');
const text = require('fs').readFileSync(process.argv[3], 'utf8');
process.stdout.write(hanja.translate(text, 'SUBSTITUTION'));
JS

/usr/bin/python3 - "$tool" "$dict" "$work" "$version" docs/performance.md <<'PY'
import statistics, subprocess, sys, time
tool, dictionary, work, version, report = sys.argv[1:]
sentences = []
for line in open("tests/data/reading-sentences.tsv", encoding="utf-8"):
    if line.startswith("#") or not line.strip():
        continue
    genre, text, hangul = line.rstrip("\n").split("\t")
    sentences.append((text, hangul))

# 1 MB of mixed text: the set's sentences over and over, one a line.
block = "".join(text + "\n" for text, _ in sentences)
big = block * (1_000_000 // len(block.encode()) + 1)
with open(f"{work}/text.txt", "w", encoding="utf-8") as f:
    f.write(big)
size = len(big.encode())

ours = [tool, "--dir", dictionary, "read", "--format", "hangul", f"{work}/text.txt"]
peer = ["node", f"{work}/peer.js", work, f"{work}/text.txt"]
def timed(command, runs=5):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
        times.append(time.perf_counter() - start)
    return statistics.median(times), min(times), max(times)
ours_time = timed(ours)
peer_time = timed(peer)

# Accuracy on the held-out set, by the words our reader finds (their places from --format tsv).
with open(f"{work}/set.txt", "w", encoding="utf-8") as f:
    f.write(block)
table = subprocess.run([tool, "--dir", dictionary, "read", "--format", "tsv", f"{work}/set.txt"],
                       check=True, capture_output=True, text=True).stdout
peer_out = subprocess.run(["node", f"{work}/peer.js", work, f"{work}/set.txt"], check=True,
                          capture_output=True, text=True).stdout.split("\n")
words = {}
for row in table.splitlines():
    line, column, form, reading = row.split("\t")[:4]
    words.setdefault(int(line) - 1, []).append((int(column) - 1, form, reading))
def score(read):
    right = total = whole = 0
    for n, (text, hangul) in enumerate(sentences):
        ok = True
        for column, form, reading in words.get(n, []):
            total += 1
            good = read(n, column, form, reading) == hangul[column:column + len(form)]
            right += good
            ok = ok and good
        whole += ok
    return right, total, whole
ours_score = score(lambda n, c, f, r: r)
peer_score = score(lambda n, c, f, r: peer_out[n][c:c + len(f)])

def ms(t):
    return f"{t[0] * 1000:.0f} ms ({t[1] * 1000:.0f} ms – {t[2] * 1000:.0f} ms)"
def rate(s):
    return f"{s[0]} of {s[1]} words ({100 * s[0] / s[1]:.1f}%), {s[2]} of {len(sentences)} sentences ({100 * s[2] / len(sentences):.1f}%)"
section = f"""## Reading a mixed-script text

`bench/reading.sh`: `soldaon-dict read --format hangul` on {size:,} bytes of mixed-script text (the sentences of `tests/data/reading-sentences.tsv` over and over, {len(big.splitlines()):,} lines), from a new process each time (loading both dictionaries included), against the npm package `hanja` {version} (its per-character reading, `translate(text, 'SUBSTITUTION')`, in a new `node` process that reads the same file). Median of 5 runs, minimum and maximum in brackets. The accuracy is on the held-out set itself, by the hanja words our reader finds: a word is right when its reading is the one the set gives those characters.

| side | 1 MB in one run | held-out set |
|---|---:|---|
| soldaon-dict read | {ms(ours_time)} | {rate(ours_score)} |
| npm hanja {version} | {ms(peer_time)} | {rate(peer_score)} |
"""
print(section)
try:
    text = open(report, encoding="utf-8").read()
except FileNotFoundError:
    text = "# Performance\n\n"
start = text.find("## Reading a mixed-script text")
if start >= 0:
    end = text.find("\n## ", start + 3)
    text = text[:start] + section + ("\n" + text[end + 1:] if end >= 0 else "")
else:
    at = text.find("## Machine and commands")
    text = text[:at] + section + "\n" + text[at:] if at >= 0 else text + "\n" + section
open(report, "w", encoding="utf-8").write(text)
PY
