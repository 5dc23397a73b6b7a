#!/usr/bin/env bash
# The first walk through the program: the title, a drive picked, an
# extension added, back out through the statistics screen to a clean exit.
source "$(dirname "$0")/lib.sh" "$@"

mkdir -p "$E2E_DIR/c/WORK"
E2E_CWD="$E2E_DIR/c"
e2e_start 80 25 "KESTRIX_DRIVE_C='$E2E_DIR/c'" -- /F

e2e_pass_title
e2e_pick_c_and_add b a k
e2e_wait_for '".BAK"'
e2e_keys Escape
e2e_wait_for "To Accept"
e2e_keys Escape
e2e_wait_for "To Re-Start The Program"
e2e_keys Escape

status=$(e2e_wait_exit)
[[ $status == 0 ]] || e2e_fail "exit status $status"
e2e_terminal_restored || e2e_fail "terminal settings not restored"
[[ ! -e $E2E_DIR/c/TESTDIR ]] || e2e_fail "TESTDIR left behind"
echo "PASS"
