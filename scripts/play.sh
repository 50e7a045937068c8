#!/bin/sh
# Sets up, builds and starts the game in build/data, next to its asset datafile.
set -eu
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake -S . -B build -DSTENVARDA_TESTS=OFF -DSTENVARDA_BENCH=OFF
cmake --build build -j "$(nproc)"
cd build/data
exec ../src/shell/stenvarda
