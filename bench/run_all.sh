#!/usr/bin/env bash
# Every figure of the README's benchmark table, one configuration after the
# other: the search over 200,000 and 1,000,000 files warm and cold (cold only
# where this user may drop the host's caches) and over 100,000 directories,
# then group copies and deletes, then one directory of 100,000 files listed,
# then the copy engine on its own.
# Prints what each benchmark prints.
# usage: bench/run_all.sh [RUNS]     (default 5; some 10 minutes at 5)
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
runs=${1:-5}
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
