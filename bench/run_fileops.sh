#!/usr/bin/env bash
# Builds the Release tree and runs the group copy and delete benchmark.
# Usage: bench/run_fileops.sh [work-directory]   (about 3 GiB free needed there)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DKESTRIX_TESTS=OFF -DKESTRIX_BENCH=ON >/dev/null
cmake --build "$here/build" -j4 --target fileops_bench
exec "$here/build/fileops_bench" "$@"
