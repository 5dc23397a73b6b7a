#!/usr/bin/env bash
# Helpers for end-to-end tests: the real binary in a private tmux server.
# Usage in a test: source lib.sh; e2e_start COLS ROWS [env...] -- ARGS...;
# e2e_keys ...; e2e_wait_for TEXT; e2e_screen; e2e_wait_exit. The road to the list
# of matches: e2e_pass_title, e2e_pick_drives, e2e_add_extension, e2e_find
# (or e2e_find_bak_on for all three).
set -euo pipefail

E2E_BIN=${1:?binary}
E2E_BUILD=${2:-$(dirname "$E2E_BIN")}
E2E_SOCKET="kestrix-e2e-$$-$RANDOM"
E2E_DIR=$(mktemp -d /tmp/kestrix-e2e-XXXXXX)
E2E_STATUS_FILE="$E2E_DIR/status"
E2E_STTY_FILE="$E2E_DIR/stty"

e2e_tmux() { tmux -L "$E2E_SOCKET" -f /dev/null "$@"; }

e2e_cleanup() {
    e2e_tmux kill-server >/dev/null 2>&1 || true
    chmod -R u+w "$E2E_DIR" 2>/dev/null || true
    rm -rf "$E2E_DIR"
}
trap e2e_cleanup EXIT

e2e_fail() {
    echo "FAIL: $*" >&2
    echo "--- screen ---" >&2
    e2e_screen >&2 || true
    exit 1
}

# e2e_start COLS ROWS [VAR=value ...] -- [switches ...]
# E2E_PROGRAM, when set, is run in place of the binary (a tool, say);
# E2E_STDERR, when set, names a file for its standard error.
# Runs the binary in a shell that records its exit status and the terminal
# settings before and after.
e2e_start() {
    local cols=$1 rows=$2
    shift 2
    local envs=()
    while (($#)) && [[ $1 != -- ]]; do envs+=("$1"); shift; done
    [[ ${1:-} == -- ]] && shift
    local cmd="stty -a > '$E2E_STTY_FILE.before'; env TERM=xterm-256color ${envs[*]:-} '${E2E_PROGRAM:-$E2E_BIN}' $*${E2E_STDERR:+ 2> '$E2E_STDERR'}; echo \$? > '$E2E_STATUS_FILE'; stty -a > '$E2E_STTY_FILE.after'; sleep 600"
    # A server whose last session was just killed may still be closing its
    # socket: a new session then fails once, and is simply asked for again.
    local attempt
    for attempt in 1 2 3 4 5; do
        e2e_tmux new-session -d -s main -x "$cols" -y "$rows" "cd '${E2E_CWD:-$E2E_DIR}' && $cmd" 2>/dev/null && return 0
        sleep 0.3
    done
    e2e_fail "tmux would not start a session"
}

# Ends the session and forgets its status, for the next e2e_start.
e2e_restart() {
    e2e_tmux kill-server >/dev/null 2>&1 || true
    rm -f "$E2E_STATUS_FILE" "$E2E_STTY_FILE".*
}

e2e_keys() { e2e_tmux send-keys -t main "$@"; }

e2e_screen() { e2e_tmux capture-pane -p -t main; }

# Waits until the pane shows TEXT (fixed string), at most E2E_TIMEOUT seconds.
e2e_wait_for() {
    local text=$1 limit=${E2E_TIMEOUT:-20} i
    for ((i = 0; i < limit * 10; i++)); do
        e2e_screen | grep -qF -- "$text" && return 0
        sleep 0.1
    done
    e2e_fail "timed out waiting for: $text"
}

# Waits for the program to end; prints its exit status.
e2e_wait_exit() {
    local limit=${E2E_TIMEOUT:-20} i
    for ((i = 0; i < limit * 10; i++)); do
        [[ -s $E2E_STATUS_FILE && -s $E2E_STTY_FILE.after ]] && { cat "$E2E_STATUS_FILE"; return 0; }
        sleep 0.1
    done
    e2e_fail "program did not end"
}

# The terminal settings after the end equal those before it.
e2e_terminal_restored() {
    diff -q "$E2E_STTY_FILE.before" "$E2E_STTY_FILE.after" >/dev/null
}

# The pane with its colours and attributes as SGR sequences.
e2e_screen_sgr() { e2e_tmux capture-pane -p -e -t main; }

# A tmux format of the pane, e.g. '#{alternate_on}' or '#{cursor_flag}'.
e2e_pane() { e2e_tmux display-message -p -t main "$1"; }

e2e_resize() { e2e_tmux resize-window -t main -x "$1" -y "$2"; }

# Passes the title (answering its invitation with a key) up to the drive
# selection screen.
e2e_pass_title() {
    local i screen
    for ((i = 0; i < 200; i++)); do
        screen=$(e2e_screen)
        [[ $screen == *"DRIVE SELECT"* ]] && return 0
        [[ $screen == *"Press Any Key"* ]] && e2e_keys x
        sleep 0.1
    done
    e2e_wait_for "DRIVE SELECT"
}

# From the drive selection: picks the drives typed as the given keys (c d,
# say) and goes on to the extension selection.
e2e_pick_drives() {
    e2e_keys "$@" Enter
    e2e_wait_for "EXTENSIONS:"
}

# From the extension selection: adds the extension typed as the given keys
# (b a k, or -l BAK), with the date limit typed as the keys after "--" if
# there are any, else none.
e2e_add_extension() {
    local ext=()
    while (($#)) && [[ $1 != -- ]]; do ext+=("$1"); shift; done
    [[ ${1:-} == -- ]] && shift
    e2e_keys a
    e2e_wait_for "Input New File Extension"
    ((${#ext[@]} == 0)) || e2e_keys "${ext[@]}"
    e2e_keys Enter
    e2e_wait_for "Enter File Date:"
    (($# == 0)) || e2e_keys "$@"
    e2e_keys Enter
    e2e_wait_for "EXTENSIONS:"  # the menu's bar again
}

# From the drive selection: picks drive C, goes on, and adds the extension
# typed as the given keys (e.g. b a k) with no date limit.
e2e_pick_c_and_add() {
    e2e_pick_drives c
    e2e_add_extension "$@"
}

# From the extension selection: starts the search and waits for TEXT, by
# default the prompt of the list of matches.
e2e_find() {
    e2e_keys f
    e2e_wait_for "${1:-File Disposition}"
}

# From the drive selection: picks the drives typed as the given keys (c when
# none are given), adds .BAK with no date limit and finds the matches.
e2e_find_bak_on() {
    e2e_pick_drives "${@:-c}"
    e2e_add_extension b a k
    e2e_find
}
