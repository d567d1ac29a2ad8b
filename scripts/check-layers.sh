#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fails when a file includes a folder above its own layer. The table is the one of
# cmake/Layers.cmake, read from the top of the tree: each folder, then the folders its files
# may include. platform/ui is the part of platform/ that may use Qt; nothing else of
# platform/ may include it.
set -euo pipefail
cd "$(dirname "$0")/.."
declare -A allowed=(
  [platform]="platform"
  [platform/ui]="platform platform/ui"
  [resources]="platform platform/ui resources"
  [index]="platform index"
  [store]="platform index store"
  [core]="platform index store core resources"
  [tools]="platform index store core resources tools"
  [widgets]="platform platform/ui index store core resources widgets"
  [hanja]="platform platform/ui index store core resources widgets hanja"
  [words]="platform platform/ui index store core resources widgets words"
  [about]="platform platform/ui index store core resources widgets about"
  [shell]="platform platform/ui index store core resources widgets hanja words about shell"
)
faults=0
for layer in "${!allowed[@]}"; do
  [ -d "$layer" ] || continue
  # platform/ui's files are checked as platform/ui, not as platform.
  prune=()
  [ "$layer" = platform ] && prune=(-path platform/ui -prune -o)
  while IFS= read -r file; do
    while IFS= read -r line; do
      target=${line#*\"}
      target=${target%%\"*}
      case "$target" in */*) ;; *) continue ;; esac
      top=${target%%/*}
      [ "$top" = platform ] && [[ "$target" == platform/ui/* ]] && top=platform/ui
      ok=0
      for a in ${allowed[$layer]}; do [ "$a" = "$top" ] && ok=1; done
      if [ $ok -eq 0 ]; then
        echo "$file: includes $target, above its layer $layer" >&2
        faults=$((faults + 1))
      fi
    done < <(grep -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" || true)
  done < <(find "$layer" "${prune[@]}" -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.inc' -o -name '*.in' \) -print)
done
if [ $faults -gt 0 ]; then
  echo "$faults upward include(s)" >&2
  exit 1
fi
