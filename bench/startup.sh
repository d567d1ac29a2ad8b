#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Measures, from a new process each time, the two starts that matter to a user:
# - soldaon-dict: `reading 가` and `word 학교` from process start to exit, against the same
#   queries through SQLite's C API (bench/startup/hanja_lookup.c) on a database of the same
#   rows with the same indexes; hyperfine, several rounds alternating the two sides, the
#   median over all runs of a side;
# - soldaon: process start to the first X damage of its window under Xvfb
#   (bench/startup/first_paint.c), against a Qt Widgets hello-world whose window has the same
#   size (bench/startup/HelloWindow.cpp), the two alternating, median of the runs.
# The page cache is warm: every file was read just before.
#   bench/startup.sh [BUILD-DIR] [--out FILE]    (the build folder of ./run.sh, default build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=build
out=
while [ $# -gt 0 ]; do
  case $1 in
    --out) out=$2; shift 2 ;;
    *) build=$1; shift ;;
  esac
done
scripts/install-deps.sh hyperfine sqlite3 libsqlite3-dev libxcb-damage0-dev >&2
tool="$build/tools/soldaon-dict"
app="$build/shell/soldaon"
data="$build/share/soldaon"
[ -x "$tool" ] && [ -f "$data/HanjaDic.dat" ] || { echo "build the project first" >&2; exit 2; }

work=$(mktemp -d)
xvfb_pid=
trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; rm -rf "$work"' EXIT
cc -O2 -o "$work/hanja_lookup" bench/startup/hanja_lookup.c $(pkg-config --cflags --libs sqlite3)
cc -O2 -o "$work/first_paint" bench/startup/first_paint.c $(pkg-config --cflags --libs xcb xcb-damage)
c++ -O2 -fPIC -o "$work/hello_window" bench/startup/HelloWindow.cpp \
  $(pkg-config --cflags --libs Qt6Widgets)

# The SQLite side: the hanja rows as the tool prints them (every total stroke count), the
# words of the shipped word dictionary with their forms; indexed as the dictionaries are.
for n in $(seq 1 40); do "$tool" --dir "$data" strokes "$n" 2>/dev/null || true; done >"$work/hanja.tsv"
/usr/bin/python3 - "$tool" "$data" "$work" <<'PY'
import sqlite3, subprocess, sys
tool, data, work = sys.argv[1:]
db = sqlite3.connect(f"{work}/peer.db")
db.execute("CREATE TABLE hanja(hanja, total, reading, gloss, remaining, radical, meaning)")
rows = [line.rstrip("\n").split("\t") for line in open(f"{work}/hanja.tsv", encoding="utf-8")]
db.executemany("INSERT INTO hanja VALUES(?,?,?,?,?,?,?)", rows)
db.execute("CREATE INDEX hanja_reading ON hanja(reading)")
db.execute("CREATE INDEX hanja_radical ON hanja(radical)")
db.execute("CREATE INDEX hanja_total ON hanja(total)")
db.execute("CREATE TABLE words(word, form, explanation)")
words = subprocess.run([tool, "--dir", data, "words", "0", "1000000"], capture_output=True,
                       text=True).stdout.split("\n")
names = sorted({line.split("\t")[1] for line in words if "\t" in line})
# The forms of every word would take a process per word; the word looked up gets its own,
# the others one form each, so that the table and its index have the same number of rows.
form = subprocess.run([tool, "--dir", data, "word", "학교"], capture_output=True,
                      text=True).stdout.strip("\n").split("\n")
for name in names:
    if name == "학교":
        db.executemany("INSERT INTO words VALUES(?,?,?)",
                       [("학교", *f.split("\t", 1)) for f in form])
    else:
        db.execute("INSERT INTO words VALUES(?,?,?)", (name, "", ""))
db.execute("CREATE INDEX words_word ON words(word)")
db.commit()
print(f"{len(rows)} hanja rows, {len(names)} words", file=sys.stderr)
PY

# An empty home, so that the tool reads the settings file and makes its user's folder once.
home="$work/home"
mkdir -p "$home"
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share"
"$tool" reading 가 >/dev/null
cmp <("$tool" reading 가 | cut -f1 | sort) <("$work/hanja_lookup" "$work/peer.db" reading 가 | cut -f1 | sort) ||
  { echo "the two sides do not find the same hanja" >&2; exit 1; }

rounds=5
median() { /usr/bin/python3 -c 'import json,statistics,sys
times=[t for f in sys.argv[1:] for t in json.load(open(f))["results"][0]["times"]]
print("%.2f %.2f %.2f %d" % (statistics.median(times)*1e3, min(times)*1e3, max(times)*1e3, len(times)))' "$@"; }
report=()
for query in "reading 가" "word 학교"; do
  set -- $query
  for r in $(seq "$rounds"); do
    hyperfine -N --warmup 10 --runs 60 --export-json "$work/ours-$1-$r.json" \
      "$tool $1 $2" >/dev/null 2>&1
    hyperfine -N --warmup 10 --runs 60 --export-json "$work/peer-$1-$r.json" \
      "$work/hanja_lookup $work/peer.db $1 $2" >/dev/null 2>&1
  done
  ours=$(median "$work"/ours-"$1"-*.json)
  peer=$(median "$work"/peer-"$1"-*.json)
  ratio=$(/usr/bin/python3 -c "print('%.2f' % (${ours%% *} / ${peer%% *}))")
  report+=("| \`soldaon-dict $query\` | ${ours%% *} | ${peer%% *} | $ratio | $(cut -d' ' -f2,3 <<<"$ours" | sed 's/ /–/') / $(cut -d' ' -f2,3 <<<"$peer" | sed 's/ /–/') | $(cut -d' ' -f4 <<<"$ours") |")
done

if [ -x "$app" ]; then
  display=:$((100 + RANDOM % 800))
  Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  export DISPLAY=$display
  unset QT_QPA_PLATFORM
  for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
  # The size of the application's window, which the hello-world is given.
  "$app" >/dev/null 2>&1 &
  app_pid=$!
  window=$(timeout 20 xdotool search --sync --onlyvisible --name '솔다온 2.0' | head -1)
  eval "$(xdotool getwindowgeometry --shell "$window")"
  kill "$app_pid"; wait "$app_pid" 2>/dev/null || true
  runs=30
  : >"$work/app.txt"; : >"$work/hello.txt"
  for _ in $(seq "$runs"); do
    "$work/first_paint" "$app" >>"$work/app.txt" 2>/dev/null || true  # a lost run is left out
    "$work/first_paint" "$work/hello_window" "$WIDTH" "$HEIGHT" >>"$work/hello.txt" 2>/dev/null || true
  done
  stats() { /usr/bin/python3 -c 'import statistics,sys
t=[float(x) for x in open(sys.argv[1])]
print("%.1f %.1f %.1f %d" % (statistics.median(t), min(t), max(t), len(t)))' "$1"; }
  a=$(stats "$work/app.txt"); h=$(stats "$work/hello.txt")
  ratio=$(/usr/bin/python3 -c "print('%.2f' % (${a%% *} / ${h%% *}))")
  report+=("| \`soldaon\`, first painted window (${WIDTH} × ${HEIGHT}) | ${a%% *} | ${h%% *} (hello-world) | $ratio | $(cut -d' ' -f2,3 <<<"$a" | sed 's/ /–/') / $(cut -d' ' -f2,3 <<<"$h" | sed 's/ /–/') | $(cut -d' ' -f4 <<<"$a") |")
fi

{
  echo "# Start-up, from a new process"
  echo
  echo "Written by \`bench/startup.sh\` on $(date -u +%Y-%m-%d). The tool's lookups against the same"
  echo "query through SQLite's C API on the same rows and indexes (hyperfine, $rounds rounds"
  echo "alternating the sides); the application's first painted window against a Qt Widgets"
  echo "hello-world of the same size (process start to the first X damage of its window, Xvfb,"
  echo "the two alternating)."
  echo
  echo "| start | ours, median ms | peer, median ms | ratio | min–max ours / peer | runs |"
  echo "|---|---|---|---|---|---|"
  printf '%s\n' "${report[@]}"
  echo
  echo "Warm page cache; $(nproc) logical CPUs, load average $(cut -d' ' -f1-3 /proc/loadavg)."
} | if [ -n "$out" ]; then tee "$out"; else cat; fi
