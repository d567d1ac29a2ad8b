#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds every benchmark, runs them in one go and writes docs/performance.md: the engine on
# 250,000 word entries, the stores and the engine side by side with SQLite, libhangul and the
# in-memory sort, the word actions on dictionaries of 10,000 to 2,000,000 entries against
# SQLite with the physical floors, the peak memory of each side, the system calls of one word
# lookup, and the starts from a new process (bench/startup.sh on the build of ./run.sh, also
# written to docs/startup.md); the words-with index under change and concurrency
# (bench/words-with.sh, written to docs/words-with.md).
#   bench/run.sh [--quick]    (--quick: one repetition of each benchmark)
set -euo pipefail
cd "$(dirname "$0")/.."
# The machine's load when the run begins and ends goes into the pages' headers.
load_start=$(cut -d' ' -f1-3 /proc/loadavg)
started=$(date +%s)
repetitions=5
# Build jobs: all the processors unless SOLDAON_BUILD_JOBS says fewer (a shared machine).
jobs=${SOLDAON_BUILD_JOBS:-$(nproc)}
[ "${1:-}" = "--quick" ] && repetitions=1

# The peers and strace are needed here only; the normal build needs none of them.
scripts/install-deps.sh libsqlite3-dev libhangul-dev strace

build=build-bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSOLDAON_WIDGETS=OFF \
  -DSOLDAON_BENCH=ON -DSOLDAON_BENCH_PEERS=ON
cmake --build "$build" -j "$jobs"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The JSON keeps every repetition, from which the report takes the min and the max beside
# the median.
# The engine's benchmarks are short and take every repetition; the side-by-side ones at most
# three, and the growth sweep (every size, synced changes) one, so that the whole run stays
# within about twenty minutes of a quiet machine.
peer_repetitions=$(( repetitions < 3 ? repetitions : 3 ))
growth_repetitions=1
common=(--benchmark_display_aggregates_only=true --benchmark_out_format=json)
"$build/bench/index/soldaon_engine_bench" "${common[@]}" --benchmark_repetitions="$repetitions" \
  --benchmark_out="$work/engine.json"
"$build/bench/peers/soldaon_peer_bench" "${common[@]}" --benchmark_repetitions="$peer_repetitions" \
  --benchmark_out="$work/peers.json"
"$build/bench/peers/soldaon_growth_bench" "${common[@]}" \
  --benchmark_repetitions="$growth_repetitions" --benchmark_out="$work/growth.json"

# System calls of one lookup: 1 and 101 lookups of the same word, counted apart.
driver="$build/bench/index/soldaon_lookup_driver"
mkdir "$work/table"
"$driver" build "$work/table" 250000
strace -c -o "$work/strace-one.txt" "$driver" lookup "$work/table" 250000 1
strace -c -o "$work/strace-many.txt" "$driver" lookup "$work/table" 250000 101

{
  echo "processor: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//'), $(nproc) logical CPUs"
  echo "memory: $(awk '/MemTotal/ {printf "%.1f GB", $2 / 1048576}' /proc/meminfo)"
  echo "system: $(. /etc/os-release && echo "$PRETTY_NAME"), Linux $(uname -r)"
  echo "temporary folder's file system: $(df -T "${TMPDIR:-/tmp}" | awk 'NR == 2 {print $2}')"
  echo "compiler: $(c++ --version | head -1), CMake build type RelWithDebInfo (-O2 -g)"
  echo "SQLite $(pkg-config --modversion sqlite3), libhangul $(pkg-config --modversion libhangul), Google Benchmark $(dpkg-query -W -f='${Version}' libbenchmark-dev)"
} > "$work/machine.txt"

# The starts, from the application's own build (the one ./run.sh makes).
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs"
mkdir -p docs
bench/startup.sh build --out docs/startup.md
# The words-with index after changes and under eight programs at once, with the card's paint.
cmake -S . -B build -DSOLDAON_BENCH=ON && cmake --build build -j "$jobs" --target bench_card
bench/words-with.sh build --out docs/words-with.md

"$build/bench/peers/soldaon_performance_report" --engine "$work/engine.json" \
  --peers "$work/peers.json" --growth "$work/growth.json" --strace-one "$work/strace-one.txt" \
  --strace-many "$work/strace-many.txt" --lookups 100 --machine "$work/machine.txt" \
  --out docs/performance.md
# The start-up table goes in before the machine's description, its heading one level down.
/usr/bin/python3 - docs/performance.md docs/startup.md <<'PY'
import sys
report, startup = (open(p, encoding="utf-8").read() for p in sys.argv[1:])
section = "#" + startup.rstrip("\n") + "\n\n"
at = report.find("## Machine and commands")
report = report[:at] + section + report[at:] if at >= 0 else report + "\n" + section
open(sys.argv[1], "w", encoding="utf-8").write(report)
PY
# The sections that scripts of their own measure go in after the report is written whole: the
# reading of a mixed-script text against npm hanja, the reading window on a long text, and
# text from pictures.
bench/reading.sh build
bench/reader.sh build
bench/ocr.sh build
# Both pages say under their title how loaded the machine was while they were measured.
/usr/bin/python3 - "$load_start" "$(cut -d' ' -f1-3 /proc/loadavg)" "$(( $(date +%s) - started ))" \
  "$repetitions $peer_repetitions $growth_repetitions" docs/performance.md docs/startup.md <<'PY'
import sys
start, end, seconds, repetitions, *pages = sys.argv[1:]
engine, peers, growth = repetitions.split()
line = (f"Load average of the machine (1, 5 and 15 minutes) at the start of the run: {start}; "
        f"at its end: {end}. The whole run (`bench/run.sh`; repetitions: {engine} of the "
        f"engine's benchmarks, {peers} of the side-by-side ones, {growth} of the growth sweep) took "
        f"{int(seconds) // 60} min {int(seconds) % 60} s.")
for page in pages:
    text = open(page, encoding="utf-8").read()
    # After the title and the paragraph below it.
    at = text.find("\n\n", text.find("\n\n") + 2)
    text = text + "\n" + line + "\n" if at < 0 else text[:at] + "\n\n" + line + text[at:]
    open(page, "w", encoding="utf-8").write(text)
PY
echo "docs/performance.md and docs/startup.md written"
