#!/usr/bin/env bash
# Builds the benchmarks in a Release tree and times group copies and deletes
# against references doing the same work.
# usage: bench/run_fileops.sh [--runs N] [--delete-files N] [--only copy64|copy1g|delete] [WORK-DIR]
#   (about 3 GiB free needed in WORK-DIR, default $TMPDIR or /tmp)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cmake -S "$here" -B "$here/build-bench" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DKESTRIX_TESTS=OFF -DKESTRIX_TOOLS=OFF -DKESTRIX_MANUAL=OFF -DKESTRIX_BENCH=ON >/dev/null
cmake --build "$here/build-bench" -j 4 >/dev/null
exec "$here/build-bench/fileops_bench" "$@"
