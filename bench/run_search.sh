#!/usr/bin/env bash
# Builds the Release benchmarks and times the search against the reference
# walker and find over a generated tree of 200,000 files in 10,000 directories.
# usage: bench/run_search.sh [ROOT [RUNS]]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DKESTRIX_TESTS=OFF -DKESTRIX_BENCH=ON >/dev/null
cmake --build "$here/build" --target search_bench make_tree >/dev/null
exec "$here/build/search_bench" "$@"
