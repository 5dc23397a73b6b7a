#!/usr/bin/env bash
# Every figure of the README's benchmark tables, one configuration after the
# other: the search over 200,000 and 1,000,000 files warm and cold (cold only
# where this user may drop the host's caches), over 100,000 directories of
# three files and one directory of 200,000, and over a slow drive (where the
# host has FUSE); then group copies and deletes, one directory of 100,000
# files listed, and the copy engine on its own. Prints what each benchmark
# prints, then every goal line they printed, together.
# usage: bench/run_all.sh [RUNS] [--ten-million]   (default 5; some 25 minutes at 5)
#   --ten-million  also the warm search over 10,000,000 files in 500,000
#                  directories, last (some 10 minutes at 5 runs; its tree takes
#                  about 2 minutes to build, 10.5 million inodes, and some 13 GB
#                  of the kernel's inode and directory caches to stay warm)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
runs=5
ten_million=0
for arg in "$@"; do
    case $arg in
        --ten-million) ten_million=1 ;;
        *[!0-9]* | '') echo "usage: $0 [RUNS] [--ten-million]" >&2; exit 2 ;;
        *) runs=$arg ;;
    esac
done
log=$(mktemp)
trap 'rm -f "$log"' EXIT
failed=0
# One benchmark; its output kept for the goals. A benchmark that fails is
# said so, and the others still run.
step() {
    local status=0
    "$@" 2>&1 | tee -a "$log" || status=$?
    if ((status)); then
        echo "FAILED (status $status): $*" | tee -a "$log"
        failed=1
    fi
}
load() { echo "load average before the next: $(cut -d' ' -f1-3 /proc/loadavg)"; }

step "$here/run_search.sh" --files 200000 --runs "$runs"
step "$here/run_search.sh" --files 200000 --runs "$runs" --cold
step "$here/run_search.sh" --files 1000000 --runs "$runs"
step "$here/run_search.sh" --files 1000000 --runs "$runs" --cold
step "$here/run_search.sh" --files 300000 --dirs 100000 --runs "$runs"
step "$here/run_search.sh" --files 200000 --dirs 1 --runs "$runs"
step "$here/run_search.sh" --files 10000 --dirs 500 --runs "$runs" --slow-us 1000
step "$here/run_search.sh" --files 10000 --dirs 500 --runs "$runs" --slow-us 1000 --slow-cache 0
step "$here/run_fileops.sh" --runs "$runs" --delete-files 200000
step "$here/../build-bench/bench_list_directory"
step "$here/../build-bench/copy_engine_bench"
if ((ten_million)); then
    step "$here/run_search.sh" --files 10000000 --dirs 500000 --runs "$runs"
fi
load
echo
echo "Goals (every goal line above):"
grep '^goal: ' "$log" | sed 's/^goal: /  /' || echo "  none printed"
if ((!ten_million)); then
    echo "  peak memory, 10000000 files in 500000 directories, warm | not measured here: run with --ten-million"
fi
exit "$failed"
