#!/usr/bin/env bash
# Builds 솔다온 and runs it with its installed dictionaries.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)"
if [ -x scripts/setup.sh ]; then scripts/setup.sh build; fi
if [ -x build/shell/soldaon ]; then
  exec build/shell/soldaon "$@"
elif [ -x build/tools/soldaon-dict ]; then
  exec build/tools/soldaon-dict reading 가
fi
