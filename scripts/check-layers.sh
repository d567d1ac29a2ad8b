#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Holds the tree to the table of layers in cmake/Layers.cmake (read from there, never
# copied): every source file of a layer's folders belongs to a row, includes only its own
# layer and the layers its row names, and the table itself names, in each row, only rows
# above it. Then the README's table of the layout must say, for each layer, what the table
# says it may include. Prints what each layer includes in fact; fails on any fault.
#   scripts/check-layers.sh            check the tree and the README
#   scripts/check-layers.sh --readme   print the "may include" cell of each layer
set -euo pipefail
cd "$(dirname "$0")/.."

faults=0
fault() {
    echo "$*" >&2
    faults=$((faults + 1))
}

layers=()
declare -A allowed=()
while IFS= read -r row; do
    layer=${row%%:*}
    beneath=${row#*:}
    [[ -v allowed[$layer] ]] && fault "cmake/Layers.cmake: $layer has two rows"
    for b in $beneath; do
        [[ -v allowed[$b] ]] || fault "cmake/Layers.cmake: $layer names $b, which is not a row above it"
    done
    allowed[$layer]="$layer $beneath"
    layers+=("$layer")
done < <(sed -n '/^set(SOLDAON_LAYER_TABLE/,/^)/s/^[[:space:]]*"\([^"]*\)"[[:space:]]*$/\1/p' cmake/Layers.cmake)
[ ${#layers[@]} -gt 0 ] || { echo "cmake/Layers.cmake: no table of layers" >&2; exit 1; }

# The layer of a path: the longest row its path begins with, or nothing.
layer_of() {
    local best=
    for l in "${layers[@]}"; do
        if [[ $1 == "$l"/* ]] && [ ${#l} -gt ${#best} ]; then best=$l; fi
    done
    printf '%s' "$best"
}

# The README's cell: the layers a layer may include, with a top folder that is no row itself
# named whole where all its rows are there; "—" for none.
readme_cell() {
    local names=() tops=() l t
    for l in ${allowed[$1]#"$1"}; do names+=("$l"); done
    for l in "${names[@]}"; do
        t=${l%%/*}
        if [ "$t" = "$l" ] || [[ -v allowed[$t] ]]; then
            tops+=("$l")
            continue
        fi
        local whole=1
        for r in "${layers[@]}"; do
            if [[ $r == "$t"/* ]] && [[ " ${names[*]} " != *" $r "* ]]; then whole=0; fi
        done
        if [ $whole -eq 1 ]; then
            [[ " ${tops[*]} " == *" $t "* ]] || tops+=("$t")
        else
            tops+=("$l")
        fi
    done
    if [ ${#tops[@]} -eq 0 ]; then
        printf '—'
        return
    fi
    local out=
    for t in "${tops[@]}"; do out+="${out:+, }\`$t/\`"; done
    printf '%s' "$out"
}

if [ "${1:-}" = --readme ]; then
    for l in "${layers[@]}"; do printf '%s\t%s\n' "$l" "$(readme_cell "$l")"; done
    exit 0
fi

tops=()
for l in "${layers[@]}"; do
    t=${l%%/*}
    [[ " ${tops[*]} " == *" $t "* ]] || tops+=("$t")
done
declare -A files=() used=()
for top in "${tops[@]}"; do
    [ -d "$top" ] || continue
    while IFS= read -r file; do
        layer=$(layer_of "$file")
        if [ -z "$layer" ]; then
            fault "$file: in no row of cmake/Layers.cmake"
            continue
        fi
        files[$layer]=$((${files[$layer]:-0} + 1))
        while IFS= read -r line; do
            target=${line#*\"}
            target=${target%%\"*}
            case "$target" in */*) ;; *) continue ;; esac
            to=$(layer_of "$target")
            if [ -z "$to" ]; then
                fault "$file: includes $target, which is in no layer"
            elif [[ " ${allowed[$layer]} " != *" $to "* ]]; then
                fault "$file: includes $target, above its layer $layer"
            elif [ "$to" != "$layer" ] && [[ " ${used[$layer]:-} " != *" $to "* ]]; then
                used[$layer]="${used[$layer]:-} $to"
            fi
        done < <(grep -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" || true)
    done < <(find "$top" -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.inc' -o -name '*.in' \) | sort)
done

# The README's table of the layout: a row per layer, its last cell as the table has it.
declare -A documented=()
while IFS= read -r line; do
    folder=$(sed -E 's/^\| `([a-z/]+)\/` \|.*/\1/' <<<"$line")
    cell=$(sed -E 's/.*\| *([^|]*[^ |]) *\|$/\1/' <<<"$line")
    if [[ ! -v allowed[$folder] ]]; then
        fault "README.md: a row for $folder/, which is no layer of cmake/Layers.cmake"
        continue
    fi
    documented[$folder]=1
    want=$(readme_cell "$folder")
    [ "$cell" = "$want" ] || fault "README.md: $folder/ may include $want, not $cell"
done < <(grep -E '^\| `[a-z/]+/` \|' README.md)
for l in "${layers[@]}"; do
    [[ -v documented[$l] ]] || fault "README.md: no row for the layer $l/"
done

for l in "${layers[@]}"; do
    printf '%-18s %4d files, includes:%s\n' "$l" "${files[$l]:-0}" "${used[$l]:- nothing beneath}"
done
if [ $faults -gt 0 ]; then
    echo "$faults fault(s)" >&2
    exit 1
fi
