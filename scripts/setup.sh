#!/usr/bin/env bash
# Sets 솔다온 up for the current user, leaving alone whatever is there already:
# - builds the dictionaries into ${XDG_DATA_HOME:-~/.local/share}/soldaon/dict when they are
#   missing (each dictionary is built whole and moved in only where its table is missing, so
#   a word dictionary that holds the user's words is never replaced);
# - makes that folder the installation directory (InstallDir) when none is set;
# - puts a font with hanja glyphs at the device root as Velmot.ttf when there is none.
# Usage: scripts/setup.sh BUILD-DIR   (the folder the project was built in)
set -euo pipefail

build=${1:?usage: scripts/setup.sh BUILD-DIR}
tool="$build/tools/soldaon-dict"
if [ ! -x "$tool" ]; then
  echo "setup: $tool not found; build the project first" >&2
  exit 2
fi

dict="${XDG_DATA_HOME:-$HOME/.local/share}/soldaon/dict"
mkdir -p "$dict"

hanja_files=(HanjaDic1.idx HanjaDic2.idx HanjaDic3.idx HanjaDic.mem HanjaDic.dat)
word_files=(WordDic.idx WordDic.mem WordDic.dat)
groups=()
[ -e "$dict/HanjaDic.dat" ] || groups+=(hanja)
[ -e "$dict/WordDic.dat" ] || groups+=(words)
[ -e "$dict/HanjaLevels.dat" ] || groups+=(levels)
[ -e "$dict/Readme.txt" ] || groups+=(readme)

if [ ${#groups[@]} -gt 0 ]; then
  help=$("$tool" --help)
  if grep -q '^  build ' <<<"$help"; then
    stage=$(mktemp -d "$dict/.build.XXXXXX")
    trap 'rm -rf "$stage"' EXIT
    echo "setup: building the dictionaries into $dict" >&2
    "$tool" build "$stage" >&2
    # Each table goes in last, so that an interrupted set-up leaves its dictionary missing
    # (and built again next time), never half there.
    for group in "${groups[@]}"; do
      case $group in
        hanja) files=("${hanja_files[@]}") ;;
        words) files=("${word_files[@]}") ;;
        levels) files=(HanjaLevels.dat) ;;
        readme) files=(Readme.txt) ;;
      esac
      for f in "${files[@]}"; do mv -f "$stage/$f" "$dict/$f"; done
    done
  else
    echo "setup: this soldaon-dict cannot build dictionaries; $dict lacks ${groups[*]}" >&2
  fi
fi

# InstallDir, when not set; the tool prints the setting in effect and the device root.
settings=$("$tool" setup "$dict")
install_dir=$(printf '%s\n' "$settings" | sed -n 's/^InstallDir\t//p')
device_root=$(printf '%s\n' "$settings" | sed -n 's/^DeviceRoot\t//p')
echo "setup: InstallDir is $install_dir" >&2

# The hanja font: NanumGothic holds every hanja of the dictionary and is longer than the
# 2,668,276 bytes below which the program takes a font to have none.
font="$device_root/Velmot.ttf"
if [ ! -e "$font" ]; then
  source_font=/usr/share/fonts/truetype/nanum/NanumGothic.ttf
  if [ ! -f "$source_font" ] && command -v fc-match >/dev/null; then
    source_font=$(fc-match -f '%{file}' NanumGothic:style=Regular)
  fi
  if [ -f "$source_font" ] && [ "$(stat -c %s "$source_font")" -ge 2668276 ]; then
    mkdir -p "$device_root"
    cp "$source_font" "$font.part"
    mv -f "$font.part" "$font"
    echo "setup: installed $font" >&2
  else
    echo "setup: no hanja font found (install fonts-nanum); hanja will not be drawn" >&2
  fi
fi
