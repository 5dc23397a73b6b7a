#!/usr/bin/env bash
# Lints every source file of the given build trees with clang-tidy (the checks
# are in .clang-tidy at the top), in parallel; fails when any file has a finding.
# Usage: scripts/tidy.sh [-j N] BUILD_DIR...  (each holding compile_commands.json)
#   -j N (or JOBS=N): N files at a time (default: the cores)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
usage="usage: $0 [-j N] BUILD_DIR..."
jobs=${JOBS:-$(nproc)}
case ${1:-} in
    -j) jobs=${2:-}; shift 2 || shift ;;
    -j*) jobs=${1#-j}; shift ;;
esac
[[ $jobs =~ ^[1-9][0-9]*$ ]] || { echo "$usage (N a number, not '$jobs')" >&2; exit 2; }
(($#)) || { echo "$usage" >&2; exit 2; }

# Each file once, with the flags of the first tree that builds it.
declare -A seen=()
pairs=()
for dir in "$@"; do
    db="$dir/compile_commands.json"
    [[ -f $db ]] || { echo "no $db: configure that tree first" >&2; exit 2; }
    while IFS= read -r file; do
        [[ $file == "$here"/@(src|tests|bench|tools)/* && -z ${seen[$file]:-} ]] || continue
        seen[$file]=1
        pairs+=("$dir" "$file")
    done < <(sed -n 's/^ *"file": "\(.*\)",\{0,1\}$/\1/p' "$db")
done

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
lint_one() {  # BUILD_DIR FILE LOG_DIR
    local log
    log="$3/$(tr / _ <<<"$2").log"
    clang-tidy --quiet -p "$1" "$2" >"$log" 2>&1 || mv "$log" "$log.failed"
}
export -f lint_one
printf '%s\0%s\0' "${pairs[@]}" |
    xargs -0 -n 2 -P "$jobs" bash -c 'lint_one "$1" "$2" "$0"' "$out"

shopt -s nullglob
failed=("$out"/*.failed)
if ((${#failed[@]})); then
    # A finding in a shared header is reported by every file that includes it.
    findings=$(cat "${failed[@]}" | grep -E '^[^ ]+:[0-9]+:[0-9]+: (warning|error): ' | sort -u || true)
    if [[ -n $findings ]]; then
        echo "$findings" | sed "s|^$here/||" >&2
        echo "clang-tidy: $(wc -l <<<"$findings") finding(s) in ${#failed[@]} file(s)" >&2
    else
        cat "${failed[@]}" >&2
    fi
    exit 1
fi
echo "clang-tidy: $((${#pairs[@]} / 2)) files clean"
