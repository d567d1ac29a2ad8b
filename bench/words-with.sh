#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The words-with index as users meet it, measured from whole processes, and written to
# docs/words-with.md:
# - `soldaon-dict words-with 一 20` right after a registration and after a deletion, on the
#   shipped dictionaries and on a copy grown to about 1,000,000 words (min / median / max of
#   the runs, each a new process);
# - the sweep: eight programs at once on a fresh folder, for many trials: four look up 價
#   three times each, two register a word of their own, look it up, delete it and look again
#   (twice), two remove the index's pointer and look up 價 (which makes the index again); a
#   trial fails when any answer is wrong or any program fails;
# - the character card of 一 right after a change (bench_card), when its program is given.
#   bench/words-with.sh BUILD [--trials N] [--runs N] [--out FILE]
# BUILD is a build folder holding tools/soldaon-dict and share/soldaon (and, when built with
# -DSOLDAON_BENCH=ON, bench/shell/bench_card).
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1
shift
trials=100
runs=10
out=docs/words-with.md
while [ $# -gt 0 ]; do
  case $1 in
    --trials) trials=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    *) echo "unknown argument $1" >&2; exit 2 ;;
  esac
done
dict=$(realpath "$build/tools/soldaon-dict")
shipped=$(realpath "$build/share/soldaon")
card="$build/bench/shell/bench_card"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
export XDG_CACHE_HOME="$work/home/.cache"
mkdir -p "$HOME"

fresh() {  # fresh FOLDER: the shipped dictionaries without a words index
  rm -rf "$1"
  mkdir -p "$1"
  cp "$shipped"/*.dat "$shipped"/*.idx "$shipped"/*.mem "$1"/
}

now() { date +%s%N; }

# min / median / max in milliseconds of the numbers (nanoseconds) on standard input.
summary() {
  sort -n | awk '{ a[NR] = $1 } END {
    printf "%.1f / %.1f / %.1f", a[1] / 1e6, a[int((NR + 1) / 2)] / 1e6, a[NR] / 1e6 }'
}

# Times `words-with 一 20` after each of a registration and a deletion, runs times.
after_change() {  # after_change FOLDER
  local folder=$1 added=() deleted=()
  "$dict" --dir "$folder" words-with 一 20 >/dev/null
  for n in $(seq "$runs"); do
    "$dict" --dir "$folder" add-word 일가나 一家那 "시험 단어" >/dev/null
    local t0; t0=$(now)
    "$dict" --dir "$folder" words-with 一 20 >/dev/null
    added+=($(( $(now) - t0 )))
    "$dict" --dir "$folder" delete-word 일가나 一家那 >/dev/null
    t0=$(now)
    "$dict" --dir "$folder" words-with 一 20 >/dev/null
    deleted+=($(( $(now) - t0 )))
  done
  printf '%s\n' "${added[@]}" | summary
  printf ' | '
  printf '%s\n' "${deleted[@]}" | summary
}

# A dictionary grown to about 1,000,000 words by one import of generated words.
grow() {  # grow FOLDER
  python3 - "$work/words.txt" <<'PY'
import random, sys
random.seed(1)
syllables = [chr(c) for c in range(0xAC00, 0xD7A4) if len(chr(c).encode("euc_kr", "ignore")) == 2]
hanja = [chr(c) for c in range(0x4E00, 0x9FA6) if len(chr(c).encode("euc_kr", "ignore")) == 2]
seen = set()
with open(sys.argv[1], "w", encoding="utf-8") as f:
    while len(seen) < 765000:
        n = random.choice((2, 2, 3, 3, 4))
        word = "".join(random.choice(syllables) for _ in range(n))
        if word in seen:
            continue
        seen.add(word)
        form = "".join("一" if random.random() < 0.004 else random.choice(hanja) for _ in range(n))
        f.write(f"{word}\t{form}\t생성된 단어\n")
PY
  "$dict" --dir "$1" import "$work/words.txt" >/dev/null
}

# One trial of the sweep; prints the number of wrong answers.
trial() {  # trial FOLDER RIGHT
  local folder=$1 right=$2 pids=() wrong=0
  fresh "$folder"
  for p in 1 2 3 4 5 6 7 8; do
    (
      bad=0
      case $p in
        1|2|3|4)
          for _ in 1 2 3; do
            n=$("$dict" --dir "$folder" words-with 價 100000 2>/dev/null | wc -l) || bad=$((bad + 1))
            [ "$n" = "$right" ] || bad=$((bad + 1))
          done ;;
        5|6)
          word="구구$([ $p = 5 ] && echo 가 || echo 나)"
          for _ in 1 2; do
            "$dict" --dir "$folder" add-word "$word" 九九九 >/dev/null 2>&1 || bad=$((bad + 1))
            # The whole answer first: a grep -q on the pipe would stop the lookup with SIGPIPE.
            out=$("$dict" --dir "$folder" words-with 九 100000 2>/dev/null) || bad=$((bad + 1))
            [ "$(printf '%s\n' "$out" | grep -cx "$word"$'\t九九九')" = 1 ] || bad=$((bad + 1))
            "$dict" --dir "$folder" delete-word "$word" 九九九 >/dev/null 2>&1 || bad=$((bad + 1))
            out=$("$dict" --dir "$folder" words-with 九 100000 2>/dev/null) || bad=$((bad + 1))
            [ "$(printf '%s\n' "$out" | grep -cx "$word"$'\t九九九')" = 0 ] || bad=$((bad + 1))
          done ;;
        7|8)
          for _ in 1 2; do
            rm -f "$folder/WordHanja.cur" "$folder/WordHanja.dat"
            n=$("$dict" --dir "$folder" words-with 價 100000 2>/dev/null | wc -l) || bad=$((bad + 1))
            [ "$n" = "$right" ] || bad=$((bad + 1))
          done ;;
      esac
      echo "$bad" > "$folder.bad$p"
    ) &
    pids+=($!)
  done
  wait "${pids[@]}"
  for p in 1 2 3 4 5 6 7 8; do wrong=$((wrong + $(cat "$folder.bad$p"))); done
  echo "$wrong"
}

fresh "$work/shipped"
right=$("$dict" --dir "$work/shipped" words-with 價 100000 | wc -l)
shipped_times=$(after_change "$work/shipped")
fresh "$work/large"
grow "$work/large"
large_words=$("$dict" --dir "$work/large" words-with 一 1000000 | wc -l)
large_times=$(after_change "$work/large")

failed=0
wrong_total=0
for t in $(seq "$trials"); do
  w=$(trial "$work/sweep" "$right")
  wrong_total=$((wrong_total + w))
  [ "$w" = 0 ] || failed=$((failed + 1))
done

card_rows=""
if [ -x "$card" ]; then
  QT_QPA_PLATFORM=offscreen SOLDAON_BENCH_DIR="$work" "$card" --benchmark_format=json \
    --benchmark_out="$work/card.json" --benchmark_out_format=json >/dev/null
  card_rows=$(python3 - "$work/card.json" <<'PY'
import json, sys
sizes = {"0": "shipped", "1": "about 1,000,000 words"}
changes = {"0": "a registration", "1": "a deletion", "2": "an import of 100,000 words"}
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    _, size, change = b["name"].split("/")[:3]
    print(f"| {sizes[size]} | {changes[change]} | {b['real_time']:.1f} | {int(b['words'])} |")
PY
)
fi

mkdir -p "$(dirname "$out")"
{
  echo "# The words-with index under change and concurrency"
  echo
  echo "Written by \`bench/words-with.sh\` on $(date -u +%Y-%m-%d), load average $(cut -d' ' -f1-3 /proc/loadavg)"
  echo "($(nproc) logical CPUs). Every time is of a whole process unless said otherwise."
  echo
  echo "## \`soldaon-dict words-with 一 20\` right after a change"
  echo
  echo "min / median / max of $runs runs, in ms."
  echo
  echo "| dictionary | after a registration | after a deletion |"
  echo "|---|---|---|"
  echo "| shipped | $shipped_times |"
  echo "| grown to about 1,000,000 words ($large_words words use 一) | $large_times |"
  echo
  echo "The index follows each change through its log (core/words/HanjaWordLog.h), so no"
  echo "change makes it again."
  if [ -n "$card_rows" ]; then
    echo
    echo "## The character card of 一 right after a change"
    echo
    echo "\`bench_card\` (bench/shell/CardPaintBench.cpp): ShowCharacter and one paint of the whole"
    echo "card, in-process, offscreen; mean of 3 paints, in ms."
    echo
    echo "| dictionary | change | ms | words listed |"
    echo "|---|---|---|---|"
    echo "$card_rows"
    echo
    echo "Words listed is of the last paint. Each row changes the dictionary three times in a row;"
    echo "after the third import of 100,000 words the log holds 300,000 changes, more than a"
    echo "lookup merges (200,000), so that paint shows the card without its words (0) and a"
    echo "worker makes the index again; the words follow when it is made."
  fi
  echo
  echo "## Eight programs at once"
  echo
  echo "$trials trials on a fresh folder each: four programs look up 價 three times, two register"
  echo "a word of 九 of their own, look it up, delete it and look again (twice), two remove the"
  echo "index's pointer and look up 價, which makes the index again (twice)."
  echo
  echo "| trials | failed trials | wrong answers or failed programs |"
  echo "|---|---|---|"
  echo "| $trials | $failed | $wrong_total |"
} > "$out"
echo "words-with: $failed of $trials trials failed ($wrong_total wrong answers); written to $out"
