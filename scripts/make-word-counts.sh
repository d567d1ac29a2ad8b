#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes data/word-counts.tsv again from the Korean documentation of Debian packages (needs
# apt and the network): downloads libreoffice-help-ko, gimp-help-ko and debian-faq-ko into
# the per-user cache, unpacks them there without installing, and counts the word readings of
# libhangul's table in their text. Run with a configured build folder (default build);
# review the difference before committing it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
cache="${XDG_CACHE_HOME:-}"
case "$cache" in /*) ;; *) cache="$HOME/.cache" ;; esac
work="$cache/soldaon/korean-docs"
rm -rf "$work"
mkdir -p "$work/debs" "$work/text"
(cd "$work/debs" && apt-get download libreoffice-help-ko gimp-help-ko debian-faq-ko)
for deb in "$work"/debs/*.deb; do dpkg-deb -x "$deb" "$work/text"; done
cmake --build "$build" --target soldaon-dict
"$build/tools/soldaon-dict" word-counts "$work/text" "$root/data/word-counts.tsv"
