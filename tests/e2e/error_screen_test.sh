#!/usr/bin/env bash
# A file error that no routine handles: a directory stands where the
# configuration file should be, and "L" on the drive selection reaches the
# program-wide trap. The error screen names the code and section 1, a key
# ends the program with status 0 and the terminal is given back.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh" "$@"

drive="$E2E_DIR/c"
mkdir -p "$drive/CONFIG.KSX"
export E2E_CWD=$drive

e2e_start 80 25 "KESTRIX_DRIVE_C='$drive'" -- /F
e2e_pass_title
e2e_keys l
e2e_wait_for "Press Any Key To Terminate Program"
first=$(e2e_screen | head -1)
[[ $first =~ ^"Error Number "[0-9]+" - 1 Has Been Detected.  Please Make a Note Of This" ]] ||
    e2e_fail "unexpected first row: $first"
e2e_keys x
status=$(e2e_wait_exit)
[[ $status == 0 ]] || e2e_fail "exit status $status"
e2e_terminal_restored || e2e_fail "terminal settings not restored"
[[ -d $drive/CONFIG.KSX ]] || e2e_fail "the directory was touched"
echo "PASS error screen: $first"
