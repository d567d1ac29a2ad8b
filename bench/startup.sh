#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Measures, from a new process each time, the two starts that matter to a user:
# - soldaon-dict: `reading 가` and `word 학교` from process start to exit, against the same
#   queries through SQLite's C API (bench/startup/hanja_lookup.c) on a database of the same
#   rows with the same indexes, against the same objects linked statically (what the
#   shared libraries cost a start, where the link can be made) and against a C program that
#   prints a line (the floor of any start); hyperfine, several rounds alternating the sides, the
#   median over all runs of a side;
# - soldaon: process start to the first X damage of its window under Xvfb
#   (bench/startup/first_paint.c), against a Qt Widgets hello-world whose window has the same
#   size (bench/startup/HelloWindow.cpp), the two alternating, median of the runs; with a
#   warm page cache (every file read just before), then with a cold one: every file the two
#   programs open is dropped from the page cache before each run (posix_fadvise), and what
#   the run reads back into it is counted (fincore). The application is measured stripped,
#   as the package installs it.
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
scripts/install-deps.sh hyperfine sqlite3 libsqlite3-dev libxcb-damage0-dev strace >&2
tool="$build/tools/soldaon-dict"
built_app="$build/shell/soldaon"
data="$build/share/soldaon"
[ -x "$tool" ] && [ -f "$data/HanjaDic.dat" ] || { echo "build the project first" >&2; exit 2; }

work=$(mktemp -d)
# The application as the package installs it (stripped), beside the build's data.
app=
if [ -x "$built_app" ]; then
  mkdir -p "$work/app/shell"
  ln -s "$(cd "$build" && pwd)/share" "$work/app/share"
  strip -o "$work/app/shell/soldaon" "$built_app"
  app="$work/app/shell/soldaon"
fi
xvfb_pid=
bus_pid=
trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null; rm -rf "$work"' EXIT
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

# The tool's objects linked statically, as the build links them but with archives in place
# of the shared libraries and their own dependencies after them; beside the build's own
# share/soldaon, where it finds its data. Debian does not ship every archive that such a link
# needs (the picture reader's libraries pull in network and security libraries), so the
# comparison is left out when the link fails.
mkdir -p "$work/static/tools"
ln -s "$(cd "$build" && pwd)/share" "$work/static/share"
link=$(cd "$build" && ninja -t commands tools/soldaon-dict | tail -1 | sed -e 's/^: && //' -e 's/ && :$//')
link=$(sed -E -e 's#(/usr/lib/[a-z0-9_/-]*lib[a-z0-9_+-]+)\.so( |$)#\1.a\2#g' \
  -e "s# -o tools/soldaon-dict # -static -o $work/static/tools/soldaon-dict #" <<<"$link")
link+=" $(pkg-config --static --libs tesseract lept fontconfig freetype2 libarchive libcurl 2>/dev/null || true)"
static_tool="$work/static/tools/soldaon-dict"
static_note=
if ! (cd "$build" && eval "$link") >"$work/static-link.txt" 2>&1; then
  static_tool=
  static_note=" The tool could not be linked statically on this machine ($(grep -m1 -o 'cannot find -l[^:]*\|undefined reference to .*' "$work/static-link.txt" || echo 'the link failed')), so that comparison is left out."
  echo "the tool cannot be linked statically here: $(grep -m1 -o 'cannot find -l[^:]*\|undefined reference to .*' "$work/static-link.txt")" >&2
fi
# The floor of any start: a C program that prints a line.
cc -O2 -o "$work/hello" bench/startup/hello.c

rounds=5
median() { /usr/bin/python3 -c 'import json,statistics,sys
times=[t for f in sys.argv[1:] for t in json.load(open(f))["results"][0]["times"]]
print("%.2f %.2f %.2f %d" % (statistics.median(times)*1e3, min(times)*1e3, max(times)*1e3, len(times)))' "$@"; }
# The processor time of a start (user and system, hyperfine's means over the rounds), which a
# busy machine stretches less than the wall-clock time.
cpu() { /usr/bin/python3 -c 'import json,statistics,sys
r=[json.load(open(f))["results"][0] for f in sys.argv[1:]]
print("%.2f" % (statistics.mean(x["user"] + x["system"] for x in r)*1e3))' "$@"; }
report=()
cpu_note=
for r in $(seq "$rounds"); do
  hyperfine -N --warmup 10 --runs 60 --export-json "$work/hello-$r.json" "$work/hello" >/dev/null 2>&1
done
hello=$(median "$work"/hello-*.json)
hello_cpu=$(cpu "$work"/hello-*.json)
for query in "reading 가" "word 학교"; do
  set -- $query
  for r in $(seq "$rounds"); do
    hyperfine -N --warmup 10 --runs 60 --export-json "$work/ours-$1-$r.json" \
      "$tool $1 $2" >/dev/null 2>&1
    hyperfine -N --warmup 10 --runs 60 --export-json "$work/peer-$1-$r.json" \
      "$work/hanja_lookup $work/peer.db $1 $2" >/dev/null 2>&1
    if [ -n "$static_tool" ]; then
      hyperfine -N --warmup 10 --runs 60 --export-json "$work/static-$1-$r.json" \
        "$static_tool $1 $2" >/dev/null 2>&1
    fi
  done
  ours=$(median "$work"/ours-"$1"-*.json)
  peer=$(median "$work"/peer-"$1"-*.json)
  ratio=$(/usr/bin/python3 -c "print('%.2f' % (${ours%% *} / ${peer%% *}))")
  report+=("| \`soldaon-dict $query\` | ${ours%% *} | ${peer%% *} | $ratio | $(cut -d' ' -f2,3 <<<"$ours" | sed 's/ /–/') / $(cut -d' ' -f2,3 <<<"$peer" | sed 's/ /–/') | $(cut -d' ' -f4 <<<"$ours") |")
  dynamic_cpu=$(cpu "$work"/ours-"$1"-*.json)
  cpu_note+="${cpu_note:+; }\`$query\` $dynamic_cpu ms"
  if [ -n "$static_tool" ]; then
    linked=$(median "$work"/static-"$1"-*.json)
    ratio=$(/usr/bin/python3 -c "print('%.2f' % (${ours%% *} / ${linked%% *}))")
    static_cpu=$(cpu "$work"/static-"$1"-*.json)
    cpu_note+=", statically linked $static_cpu ms (the shared libraries cost $(/usr/bin/python3 -c "print('%.2f' % ($dynamic_cpu - $static_cpu))") ms)"
    report+=("| \`soldaon-dict $query\` against itself linked statically | ${ours%% *} | ${linked%% *} (static) | $ratio | $(cut -d' ' -f2,3 <<<"$ours" | sed 's/ /–/') / $(cut -d' ' -f2,3 <<<"$linked" | sed 's/ /–/') | $(cut -d' ' -f4 <<<"$ours") |")
  fi
  cpu_note+=", SQLite's $(cpu "$work"/peer-"$1"-*.json) ms"
  ratio=$(/usr/bin/python3 -c "print('%.2f' % (${ours%% *} / ${hello%% *}))")
  report+=("| \`soldaon-dict $query\` against a C program that prints a line | ${ours%% *} | ${hello%% *} (hello) | $ratio | $(cut -d' ' -f2,3 <<<"$ours" | sed 's/ /–/') / $(cut -d' ' -f2,3 <<<"$hello" | sed 's/ /–/') | $(cut -d' ' -f4 <<<"$ours") |")
done
cpu_note+="; the C program that prints a line $hello_cpu ms"
libraries=$(ldd "$tool" | grep -c '=> /')
cpu_note+=". soldaon-dict loads $libraries shared libraries ($(ldd "$tool" | grep -o '=> /[^ ]*' | cut -c4- | xargs -r du -cLk | tail -1 | cut -f1) KB)"

if [ -n "$app" ]; then
  display=:$((100 + RANDOM % 800))
  Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  export DISPLAY=$display
  unset QT_QPA_PLATFORM
  # A session bus, as a desktop has: without one, the first D-Bus call of a window with a
  # menu bar (Qt asks the bus for a global menu) starts dbus-launch, some 20 ms of a start
  # that no user's session pays.
  if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] && command -v dbus-daemon >/dev/null; then
    { read -r DBUS_SESSION_BUS_ADDRESS; read -r bus_pid; } < <(dbus-daemon --session --fork --print-address=1 --print-pid=1)
    export DBUS_SESSION_BUS_ADDRESS
  fi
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

  # Cold: every file each program opens up to its first window (libraries, plugins, fonts,
  # caches, the data; strace of one run), dropped from the page cache before every run.
  files_of() {
    local trace="$work/trace.txt"
    strace -f -qq -e trace=openat,open -e status=successful -o "$trace" "$@" >/dev/null 2>&1 &
    local tracer=$!
    sleep 3
    # The program, then the tracer (which may still follow a helper the program started).
    pkill -P "$tracer" || true
    sleep 1
    kill "$tracer" 2>/dev/null || true
    wait "$tracer" 2>/dev/null || true
    sed -n 's/.*open[a-z]*([^"]*"\([^"]*\)".*/\1/p' "$trace" | grep '^/' | grep -v '^/dev/\|^/proc/\|^/sys/' || true
  }
  { files_of "$app"; files_of "$work/hello_window" "$WIDTH" "$HEIGHT"; ls "$data"/* "$app"; } |
    sort -u >"$work/cold-files.txt"
  cold_runs=10
  /usr/bin/python3 - "$work" "$cold_runs" "$app" "$work/hello_window" "$WIDTH" "$HEIGHT" <<'PY' >"$work/cold.txt"
import os, statistics, subprocess, sys
work, runs, app, hello = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4:]
files = [f for f in open(f"{work}/cold-files.txt").read().split("\n") if os.path.isfile(f)]
def drop():
    for f in files:
        fd = os.open(f, os.O_RDONLY)
        os.posix_fadvise(fd, 0, 0, os.POSIX_FADV_DONTNEED)
        os.close(fd)
def cached():
    out = subprocess.run(["fincore", "-b", "-n", "-o", "RES,FILE"] + files,
                         capture_output=True, text=True).stdout
    return {line.split(None, 1)[1]: int(line.split(None, 1)[0]) for line in out.splitlines()}
times = {"app": [], "hello": []}
read = {"app": [], "hello": []}
groups = {"app": {}, "hello": {}}
for _ in range(runs):
    for side, command in (("app", [app]), ("hello", hello)):
        drop()
        before = cached()
        out = subprocess.run([f"{work}/first_paint"] + command, capture_output=True, text=True)
        after = cached()
        if out.returncode != 0:
            continue  # a lost run is left out
        times[side].append(float(out.stdout))
        grown = {f: max(0, after.get(f, 0) - before.get(f, 0)) for f in files}
        read[side].append(sum(grown.values()))
        kinds = {}
        for f, n in grown.items():
            kind = ("the program" if f == command[0] else
                    "the dictionaries and the model" if "/share/soldaon/" in f else
                    "fonts" if "/fonts/" in f else
                    "fontconfig's caches" if "fontconfig" in f else
                    "Qt's plugins" if "/plugins/" in f else
                    "ICU's data" if "libicudata" in f else
                    "libraries" if ".so" in f else "other files")
            kinds[kind] = kinds.get(kind, 0) + n
        for kind, n in kinds.items():
            groups[side].setdefault(kind, []).append(n)
for side in ("app", "hello"):
    t = times[side]
    print(side, "%.1f %.1f %.1f %d %.1f" % (statistics.median(t), min(t), max(t), len(t),
                                          statistics.median(read[side]) / 1e6))
    kinds = sorted(((k, statistics.median(v)) for k, v in groups[side].items()), key=lambda kv: -kv[1])
    print(side + "-kinds", ", ".join("%s %.1f" % (k, n / 1e6) for k, n in kinds if n >= 50000))
PY
  a=$(awk '$1 == "app" {print $2, $3, $4, $5, $6}' "$work/cold.txt")
  h=$(awk '$1 == "hello" {print $2, $3, $4, $5, $6}' "$work/cold.txt")
  ratio=$(/usr/bin/python3 -c "print('%.2f' % (${a%% *} / ${h%% *}))")
  report+=("| \`soldaon\`, first painted window, cold page cache | ${a%% *} | ${h%% *} (hello-world) | $ratio | $(cut -d' ' -f2,3 <<<"$a" | sed 's/ /–/') / $(cut -d' ' -f2,3 <<<"$h" | sed 's/ /–/') | $(cut -d' ' -f4 <<<"$a") |")
  cold_note="With a cold page cache the first window reads $(cut -d' ' -f5 <<<"$a") MB back into it, medians in MB: $(sed -n 's/^app-kinds //p' "$work/cold.txt"); the hello-world $(cut -d' ' -f5 <<<"$h") MB: $(sed -n 's/^hello-kinds //p' "$work/cold.txt")."
fi

{
  echo "# Start-up, from a new process"
  echo
  echo "Written by \`bench/startup.sh\` on $(date -u +%Y-%m-%d). The tool's lookups against the same"
  echo "query through SQLite's C API on the same rows and indexes, against the tool's own"
  echo "objects linked statically (where they can be) and against a C program that prints a"
  echo "line (hyperfine, $rounds rounds alternating the sides); the"
  echo "application's first painted window, stripped as the package installs it, against a Qt"
  echo "Widgets hello-world of the same size (process start to the first X damage of its window,"
  echo "Xvfb, the two alternating), with a warm page cache and with the files of both dropped"
  echo "from it before each run."
  echo
  echo "| start | ours, median ms | peer, median ms | ratio | min–max ours / peer | runs |"
  echo "|---|---|---|---|---|---|"
  printf '%s\n' "${report[@]}"
  echo
  echo "Warm page cache unless the row says otherwise; $(nproc) logical CPUs, load average $(cut -d' ' -f1-3 /proc/loadavg)."
  echo
  echo "Processor time of a start of soldaon-dict (user and system, mean): $cpu_note.$static_note"
  if [ -n "${cold_note:-}" ]; then
    echo
    echo "$cold_note"
  fi
} | if [ -n "$out" ]; then tee "$out"; else cat; fi
