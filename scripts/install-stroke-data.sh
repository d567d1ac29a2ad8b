#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the npm package hanzi-writer-data, whose stroke medians the handwriting model and
# the stroke order read, into the per-user cache (never into the repository). The version is
# pinned by tools/handwriting/npm/package-lock.json; nothing is fetched when that version is
# in place. Prints nothing; the data's folder is
# ${XDG_CACHE_HOME:-~/.cache}/soldaon/stroke-data/node_modules/hanzi-writer-data.
set -euo pipefail
src="$(cd "$(dirname "$0")/.." && pwd)/tools/handwriting/npm"
cache="${XDG_CACHE_HOME:-}"
case "$cache" in /*) ;; *) cache="$HOME/.cache" ;; esac
dest="$cache/soldaon/stroke-data"
sample="$dest/node_modules/hanzi-writer-data/永.json"
if [ -f "$sample" ] && cmp -s "$src/package-lock.json" "$dest/package-lock.json"; then
  exit 0
fi
mkdir -p "$dest"
cp "$src/package.json" "$src/package-lock.json" "$dest/"
(cd "$dest" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
test -f "$sample"
