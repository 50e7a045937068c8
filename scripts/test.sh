#!/bin/sh
# Sets up, builds and runs every test: once plain, once with AddressSanitizer and UBSan.
set -eu
cd "$(dirname "$0")/.."
./scripts/setup.sh

cmake -S . -B build -DSTENVARDA_WERROR=ON
cmake --build build -j "$(nproc)"
(cd build && ctest --output-on-failure)

cmake -S . -B build-sanitize -DSTENVARDA_WERROR=ON -DSTENVARDA_SANITIZE=ON -DSTENVARDA_BENCH=OFF
cmake --build build-sanitize -j "$(nproc)"
(cd build-sanitize && ctest --output-on-failure)
