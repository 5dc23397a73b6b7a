#!/usr/bin/env bash
# Lets one fuzz target explore for a bounded time from its kept inputs.
#   explore.sh TARGET SECONDS KEPT_DIR SCRATCH_DIR FINDINGS_DIR
# New inputs go to the scratch corpus; an input that finds a fault is written
# to the findings directory: copy it into KEPT_DIR to keep it as a regression case.
set -euo pipefail
target=$1 seconds=$2 kept=$3 scratch=$4 findings=$5
mkdir -p "$scratch" "$findings"
exec "$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
     -artifact_prefix="$findings/" -print_final_stats=1 "$scratch" "$kept"
