#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds 솔다온 and runs it. The program finds the dictionaries the build made in
# build/share/soldaon by itself, as an installed one finds them in PREFIX/share/soldaon.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)"
if [ -x build/shell/soldaon ]; then
  exec build/shell/soldaon "$@"
else
  exec build/tools/soldaon-dict reading 가
fi
