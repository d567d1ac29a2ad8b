#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the project and runs every test: the normal build, then the Release build (-O3,
# whose optimiser warns of things the other builds do not see; its tests without the long
# ones, which the normal build has run), then the engine tests again (engine, stores and
# tools) under AddressSanitizer and UndefinedBehaviorSanitizer. Every build is strict
# (SOLDAON_STRICT): the stricter warnings are on and every warning fails the build.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSOLDAON_STRICT=ON
cmake --build build -j "$jobs"
QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure -j "$jobs"

cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DSOLDAON_STRICT=ON
cmake --build build-release -j "$jobs"
QT_QPA_PLATFORM=offscreen ctest --test-dir build-release --output-on-failure -j "$jobs" -LE long

cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSOLDAON_SANITIZE=ON \
  -DSOLDAON_WIDGETS=OFF -DSOLDAON_STRICT=ON
cmake --build build-sanitize -j "$jobs"
# The held-out handwriting measure (label long) ran in the first build; under the sanitizers it
# would take many minutes for code the other recognition tests already run.
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-sanitize --output-on-failure -j "$jobs" -LE long
