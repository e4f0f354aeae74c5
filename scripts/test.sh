#!/usr/bin/env bash
# Installs what is missing, builds everything with clang and the address and
# undefined-behaviour sanitizers (the benchmarks compiled but not run), and runs every test
# through CTest: the test programs in a few shards each, the command-line and window tests,
# and every fuzz target over its seeds.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh

jobs=$(nproc)
CC=clang CXX=clang++ cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPAGORA_SANITIZE=ON \
  -DPAGORA_WERROR=ON -DPAGORA_BUILD_BENCH=ON
cmake --build build/sanitize -j "$jobs"
ctest --test-dir build/sanitize --output-on-failure -j "$jobs"
