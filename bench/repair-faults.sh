#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A system-call fault at every call of `soldaon-dict repair`, from outside the program: strace
# makes the n-th call of one kind fail (pread64 with EIO, openat with ENOSPC, pwrite64 with
# ENOSPC, fsync with EIO), for every n the sound repair reaches, each on a fresh copy of a
# dictionary of 393 words. Each run must end in one of two ways: done (status 0, every word
# there, the old files kept byte for byte as WordDic-broken.*) or refused (status 2, the
# dictionary as it was). Writes docs/repair-faults.md.
#   bench/repair-faults.sh [BUILD]    (default: build; needs strace)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
tool="$(pwd)/$build/tools/soldaon-dict"
share="$(pwd)/$build/share/soldaon"
command -v strace >/dev/null || scripts/install-deps.sh strace
[ -x "$tool" ] && [ -f "$share/WordDic.dat" ] || { echo "build $build first" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The fixture: 393 entries of the shipped dictionary, one in three with an explanation of
# several memo blocks, imported into an empty word dictionary beside the hanja dictionary.
fixture="$work/fixture"
mkdir "$fixture"
cp "$share"/Hanja* "$share"/Readme.txt "$fixture"/
printf '\x08\0\0\0\0\0\0\0' > "$fixture/WordDic.dat"
printf '\x04\0\0\0' > "$fixture/WordDic.mem"
: > "$fixture/WordDic.idx"
"$tool" --dir "$share" words 5000 600 | cut -f2 | uniq | while read -r word; do
  "$tool" --dir "$share" word "$word" | while IFS=$'\t' read -r form _; do
    printf '%s\t%s\n' "$word" "$form"
  done
done > "$work/forms.tsv"
head -393 "$work/forms.tsv" | awk -F'\t' 'BEGIN { OFS = "\t" }
  { print $1, $2, (NR % 3 == 0 ? "긴 뜻풀이 " NR " 번째 단어의 풀이는 여러 블록에 걸칩니다" : "") }' \
  > "$work/words.tsv"
"$tool" --dir "$fixture" import "$work/words.tsv" > /dev/null
words=$("$tool" --dir "$fixture" words 0 1000 | wc -l)

sweep() {  # syscall errno
  local call=$1 error=$2 d="$work/run" calls done=0 refused=0 unstarted=0 wrong=0
  rm -rf "$d" && cp -r "$fixture" "$d"
  strace -f -qq -e trace="$call" -o "$work/count" "$tool" --dir "$d" repair > /dev/null 2>&1
  calls=$(grep -c "$call(" "$work/count" || true)
  for i in $(seq 1 "$calls"); do
    rm -rf "$d" && cp -r "$fixture" "$d"
    status=0
    strace -f -qq -o /dev/null -e trace="$call" -e inject="$call:error=$error:when=$i" \
      "$tool" --dir "$d" repair > /dev/null 2>&1 || status=$?
    now=$("$tool" --dir "$d" words 0 1000 2>/dev/null | wc -l)
    if [ "$status" = 0 ] && [ "$now" = "$words" ] &&
       cmp -s "$d/WordDic-broken.dat" "$fixture/WordDic.dat" &&
       cmp -s "$d/WordDic-broken.mem" "$fixture/WordDic.mem"; then
      done=$((done + 1))
    elif { [ "$status" = 2 ] || [ "$status" = 127 ]; } &&
         cmp -s "$d/WordDic.dat" "$fixture/WordDic.dat" &&
         cmp -s "$d/WordDic.mem" "$fixture/WordDic.mem" && [ ! -e "$d/WordDic-broken.dat" ]; then
      # 127: the fault struck the loader, before the program ran.
      if [ "$status" = 2 ]; then refused=$((refused + 1)); else unstarted=$((unstarted + 1)); fi
    else
      wrong=$((wrong + 1))
    fi
  done
  echo "| \`$call\` | $error | $calls | $done | $refused | $unstarted | $wrong |"
}

{
  echo "# Faults under repair"
  echo
  echo "Made by \`bench/repair-faults.sh\` on $(date -u +%Y-%m-%d): \`soldaon-dict repair\` on a"
  echo "dictionary of $words words, with the n-th call of one kind made to fail by strace, for every"
  echo "n the sound repair reaches. *Done*: status 0, every word there and the old files kept"
  echo "byte for byte. *Refused*: status 2 and the dictionary's files as they were, no copy left."
  echo "*Not started*: the fault struck the loader (status 127), nothing changed. *Wrong*: anything"
  echo "else."
  echo
  echo "| call | error | calls | done | refused | not started | wrong |"
  echo "|---|---|---:|---:|---:|---:|---:|"
  sweep pread64 EIO
  sweep openat ENOSPC
  sweep pwrite64 ENOSPC
  sweep fsync EIO
} > "$work/report.md"
cp "$work/report.md" docs/repair-faults.md
cat docs/repair-faults.md
