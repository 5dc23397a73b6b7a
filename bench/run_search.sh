#!/usr/bin/env bash
# Builds the benchmarks in a Release tree and times the search against find
# and fd over a generated tree (built on first use and kept).
# usage: bench/run_search.sh [--files N] [--runs N] [--cold] [--root DIR]
#   e.g. bench/run_search.sh --files 1000000 --cold
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cmake -S "$here" -B "$here/build-bench" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DKESTRIX_TESTS=OFF -DKESTRIX_TOOLS=OFF -DKESTRIX_MANUAL=OFF -DKESTRIX_BENCH=ON >/dev/null
# The real program, the benchmark, its launcher, driver and references.
cmake --build "$here/build-bench" -j 4 >/dev/null
exec "$here/build-bench/search_bench" "$@"
