#!/usr/bin/env bash
# The program on terminals of 8 colours gets the graphic title and colours;
# NO_COLOR and the /M switch keep the monochrome presentation.
source "$(dirname "$0")/lib.sh" "$@"

mkdir -p "$E2E_DIR/c"
ESC=$'\e'

run() {  # ENV SWITCHES
    e2e_tmux kill-session -t main 2>/dev/null || true
    E2E_CWD="$E2E_DIR/c" e2e_start 80 25 LANG=C.UTF-8 "$1" -- $2
}

coloured() { e2e_screen_sgr | grep -qE "${ESC}\[(3|4)[0-7]m"; }

for term in xterm xterm-color screen linux; do
    run "TERM=$term" /F
    e2e_wait_for "Kestrix version 1.0.0"  # the graphic title
    coloured || e2e_fail "$term: no colours"
    e2e_screen_sgr | grep -qE "${ESC}\[(38|48);" && e2e_fail "$term: colours beyond its eight"
done

run NO_COLOR=1 /F
e2e_wait_for "A Disk Cleanup Utility"  # the monochrome title
coloured && e2e_fail "NO_COLOR: colours"
# /M: the monochrome presentation on a terminal that could show colours.
run TERM=xterm "/F /M"
e2e_wait_for "A Disk Cleanup Utility"
echo "colour terminals: ok"
