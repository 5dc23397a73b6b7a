#!/usr/bin/env bash
# Fails when a source file drifts from .clang-format; names each file and line.
# Fix the tree with: find src tests bench tools -name '*.cpp' -o -name '*.h' |
#                    xargs clang-format -i
set -euo pipefail
cd "$(dirname "$0")/.."
find src tests bench tools \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z |
    xargs -0 clang-format --dry-run --Werror
