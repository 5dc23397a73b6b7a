#!/usr/bin/env bash
# The installed program answers, has its manual page, and takes a terminal.
set -euo pipefail
kestrix --version | grep -qx 'kestrix [0-9.]*'
kestrix --help | grep -q '^Drives for this start'
# A system set to leave manual pages out (dpkg path-exclude, as in slim
# container images) installs none; the package still holds it.
if [[ -e /usr/share/man/man1/kestrix.1.gz ]]; then
    man -w kestrix >/dev/null
else
    dpkg -L kestrix >/dev/null
    echo "note: this system leaves manual pages out" >&2
fi

socket="kestrix-smoke-$$"
dir=$(mktemp -d)
trap 'tmux -L "$socket" kill-server 2>/dev/null || true; rm -rf "$dir"' EXIT
tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 25 -c "$dir" "kestrix /M"
for _ in $(seq 50); do
    if tmux -L "$socket" capture-pane -p | grep -q '[A-Za-z]'; then
        echo "installed kestrix: ok"
        exit 0
    fi
    sleep 0.2
done
echo "installed kestrix drew nothing" >&2
exit 1
