#!/usr/bin/env bash
# SIGTERM and SIGHUP in the middle of a group copy of large files: the
# half-written temporary copy goes with the program, the copies already in
# place stay whole, the sources stay, and the terminal is given back. After
# SIGKILL the temporary copy may stay, but it is hidden: no search lists it.
source "$(dirname "$0")/lib.sh" "$@"

C="$E2E_DIR/c"
D="$E2E_DIR/d"
SIZE=$((96 * 1024 * 1024))
mkdir -p "$C" "$D/OUT"
for f in A B C D; do truncate -s "$SIZE" "$C/$f.BIG"; done

start() {  # the drive letters to search, the extension, the text the search ends on
    local drives=$1 ext=$2 found=$3
    e2e_tmux kill-session -t main 2>/dev/null || true
    rm -f "$E2E_STATUS_FILE" "$E2E_STTY_FILE".*
    E2E_CWD="$C" e2e_start 80 25 KESTRIX_DRIVE_C="$C" KESTRIX_DRIVE_D="$D" -- /F
    e2e_pass_title
    e2e_pick_drives $drives  # unquoted: one key a letter
    e2e_add_extension -l "$ext"
    e2e_find "$found"
}

program_pid() {  # the program, the only child of the pane's shell
    local shell
    shell=$(e2e_pane '#{pane_pid}')
    ps -o pid= --ppid "$shell" | head -1 | tr -d ' '
}

temporaries() { find "$D/OUT" -maxdepth 1 -name '.kestrix-copy-*' | wc -l; }

# Starts a group copy of the four files and waits until a temporary copy is being written.
copy_until_writing() {
    start C BIG "File Disposition"
    e2e_keys G; sleep 0.3; e2e_keys C
    e2e_wait_for "Input Destination"
    e2e_keys -l 'D:\OUT'; e2e_keys Enter
    e2e_wait_for "VALID FILE TRANSFER DESTINATION"
    e2e_keys C
    e2e_wait_for "Do You Really Want To COPY"
    e2e_keys Y
    local i
    for ((i = 0; i < 2000; i++)); do
        (($(temporaries) > 0)) && return 0
        sleep 0.005
    done
    e2e_fail "no temporary copy appeared"
}

for sig in TERM HUP; do
    rm -rf "${D:?}/OUT"/* "$D"/OUT/.kestrix-copy-* 2>/dev/null || true
    copy_until_writing
    kill -s "$sig" "$(program_pid)"
    status=$(e2e_wait_exit)
    [[ $status != 0 ]] || e2e_fail "$sig: the copy finished before the signal"
    e2e_terminal_restored || e2e_fail "$sig: terminal not restored"
    (($(temporaries) == 0)) || e2e_fail "$sig: temporary copy left behind"
    for f in "$D"/OUT/*; do
        [[ -e $f ]] || continue
        (($(stat -c %s "$f") == SIZE)) || e2e_fail "$sig: a copy in place is not whole: $f"
    done
    for f in A B C D; do
        (($(stat -c %s "$C/$f.BIG") == SIZE)) || e2e_fail "$sig: source $f.BIG changed"
    done
done

# SIGKILL leaves the temporary copy; a search of both drives does not list it.
rm -rf "${D:?}/OUT"/*
copy_until_writing
kill -s KILL "$(program_pid)"
e2e_wait_exit >/dev/null
(($(temporaries) == 1)) || e2e_fail "KILL: expected the temporary copy to stay"
start "C D" TMP "NO MATCHING FILES FOUND"
echo "interrupted copy: ok"
