#!/usr/bin/env bash
# Drives C and D are one host directory: a move from one to the other finds
# the files already there, and a search of both lists each file twice; the
# runs lose nothing and end without the error screen.
source "$(dirname "$0")/lib.sh" "$@"

C="$E2E_DIR/c"
mkdir -p "$C/SUB"
printf 'first' >"$C/A.BAK"
printf 'second' >"$C/SUB/B.BAK"

start() {  # the drive keys
    e2e_tmux kill-session -t main 2>/dev/null || true
    E2E_CWD="$C" e2e_start 80 25 KESTRIX_DRIVE_C="$C" KESTRIX_DRIVE_D="$C" -- /F
    e2e_pass_title
    e2e_find_bak_on "$@"
}

# Move C:\ to D:\SUB\: B.BAK is where it is, A.BAK goes into SUB.
start C
e2e_keys G; sleep 0.3; e2e_keys M
e2e_wait_for "Input Destination"
e2e_keys -l 'D:\SUB'; e2e_keys Enter
e2e_wait_for "VALID FILE TRANSFER DESTINATION"
e2e_keys M
e2e_wait_for "Do You Really Want To MOVE"
e2e_keys Y
e2e_wait_for "File Disposition"
[[ $(cat "$C/SUB/A.BAK") == first && $(cat "$C/SUB/B.BAK") == second ]] || e2e_fail "move: contents"
[[ ! -e "$C/A.BAK" ]] || e2e_fail "move: source left"
[[ $(ls "$C/SUB" | wc -l) == 2 ]] || e2e_fail "move: $(ls "$C/SUB")"

# Both drives searched: every file is listed twice and deleted once.
start C D
e2e_screen | grep -qF 'D:\SUB\A.BAK' || e2e_fail "D: not listed"
e2e_keys G; sleep 0.3; e2e_keys D
e2e_wait_for "Do You Really Want To DELETE"
e2e_keys Y
e2e_wait_for "File Disposition"
[[ -z $(ls "$C/SUB") ]] || e2e_fail "delete: $(ls "$C/SUB") left"
echo "shared drives: ok"
