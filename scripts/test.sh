#!/bin/sh
# Sets up, builds and runs every test: once plain, once with AddressSanitizer and UBSan.
set -eu
cd "$(dirname "$0")/.."
./scripts/setup.sh

# Tests switched on again: play.sh configures the same build directory without them.
cmake -S . -B build -DSTENVARDA_WERROR=ON -DSTENVARDA_TESTS=ON -DSTENVARDA_BENCH=ON
cmake --build build -j "$(nproc)"
(cd build && ctest --output-on-failure --no-tests=error)

cmake -S . -B build-sanitize -DSTENVARDA_WERROR=ON -DSTENVARDA_SANITIZE=ON -DSTENVARDA_TESTS=ON -DSTENVARDA_BENCH=OFF
cmake --build build-sanitize -j "$(nproc)"
(cd build-sanitize && ctest --output-on-failure --no-tests=error)
