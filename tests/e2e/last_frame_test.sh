#!/usr/bin/env bash
# The last frame reaches the terminal: on a terminal without an alternate
# screen (TERM=linux) the cleared screen is what stays seen after the end,
# not the notice before it, with the cursor at its top.
source "$(dirname "$0")/lib.sh" "$@"

mkdir -p "$E2E_DIR/c"
E2E_CWD="$E2E_DIR/c"
e2e_start 80 25 TERM=linux "KESTRIX_DRIVE_C='$E2E_DIR/c'" -- /F
e2e_pass_title
e2e_keys Escape
e2e_wait_for "To Re-Start The Program"
e2e_keys Escape
e2e_wait_for "PROGRAM IS TERMINATING"
status=$(e2e_wait_exit)
[[ $status == 0 ]] || e2e_fail "exit status $status"
[[ -z $(e2e_screen | tr -d ' \n') ]] || e2e_fail "the screen was not cleared at the end"
# As after a clear screen, what follows starts at the top.
[[ $(e2e_pane '#{cursor_y},#{cursor_x}') == 0,0 ]] ||
    e2e_fail "cursor left at $(e2e_pane '#{cursor_y},#{cursor_x}')"
e2e_terminal_restored || e2e_fail "terminal settings not restored"
echo "PASS"
