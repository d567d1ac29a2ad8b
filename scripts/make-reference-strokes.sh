#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes data/reference-strokes.tsv again from the npm package hanja (needs npm and the
# network): installs the pinned package into the per-user cache, then counts the stroke
# sequence of each hanja of code page 949. Run with a configured build folder (default
# build); review the difference before committing it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
"$root/scripts/install-npm-data.sh"
cache="${XDG_CACHE_HOME:-}"
case "$cache" in /*) ;; *) cache="$HOME/.cache" ;; esac
cmake --build "$build" --target soldaon-dict
"$build/tools/soldaon-dict" reference-strokes \
  "$cache/soldaon/npm/node_modules/hanja/lib/data/hoek.json" "$root/data/reference-strokes.tsv"
