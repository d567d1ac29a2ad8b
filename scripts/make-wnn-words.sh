#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Writes the word list of freewnn-kserver's Korean system dictionary as UTF-8 text, for
# `soldaon-dict build OUT --wnn-words FILE`, which compares the word dictionary's forms with
# it in the build report (needs apt and the network). Downloads the Debian package into the
# per-user cache and unpacks it there without installing it; the package's own kdtoa turns
# the binary dictionary (hword.dic) into text, EUC-KR, which iconv makes UTF-8.
# Usage: scripts/make-wnn-words.sh OUT
set -euo pipefail
out="${1:?usage: scripts/make-wnn-words.sh OUT}"
cache="${XDG_CACHE_HOME:-}"
case "$cache" in /*) ;; *) cache="$HOME/.cache" ;; esac
work="$cache/soldaon/freewnn"
rm -rf "$work"
mkdir -p "$work/deb" "$work/files"
(cd "$work/deb" && apt-get download freewnn-kserver)
dpkg-deb -x "$work"/deb/*.deb "$work/files"
"$work/files/usr/bin/kdtoa" -h "$work/files/usr/share/wnn/ko_KR/hinsi.data" \
    "$work/files/var/lib/wnn/ko_KR/dic/sys/hword.dic" | iconv -f EUC-KR -t UTF-8 > "$out"
