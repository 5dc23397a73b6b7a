#!/usr/bin/env bash
# Every figure of the README's benchmark table, one configuration after the
# other: the search over 200,000 and 1,000,000 files warm and cold (cold only
# where this user may drop the host's caches) and over 100,000 directories,
# then group copies and deletes, then one directory of 100,000 files listed,
# then the copy engine on its own.
# Prints what each benchmark prints.
# usage: bench/run_all.sh [RUNS] [--ten-million]   (default 5; some 15 minutes at 5)
#   --ten-million  also the warm search over 10,000,000 files in 500,000
#                  directories, last (some 9 minutes at 5 runs; its tree takes
#                  about 2 minutes to build, 10.5 million inodes, and some 13 GB
#                  of the kernel's inode and directory caches to stay warm)
set -uo pipefail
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
"$here/run_search.sh" --files 200000 --runs "$runs"
"$here/run_search.sh" --files 200000 --runs "$runs" --cold
"$here/run_search.sh" --files 1000000 --runs "$runs"
"$here/run_search.sh" --files 1000000 --runs "$runs" --cold
"$here/run_search.sh" --files 300000 --dirs 100000 --runs "$runs"
"$here/run_fileops.sh" --runs "$runs" --delete-files 200000
"$here/run_fileops.sh" --runs "$runs" --only delete --delete-files 300000
cmake --build "$here/../build-bench" -j 4 --target bench_list_directory copy_engine_bench >/dev/null
"$here/../build-bench/bench_list_directory"
"$here/../build-bench/copy_engine_bench"
if ((ten_million)); then
    "$here/run_search.sh" --files 10000000 --dirs 500000 --runs "$runs"
fi
