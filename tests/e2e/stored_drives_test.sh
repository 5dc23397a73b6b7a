#!/usr/bin/env bash
# A drive selection saved where C:, D: and F: were set up, loaded where only C:
# is: the load takes C: alone, says so on the prompt line, and the search runs.
# A foreign file of the configuration file's name outlives the housekeeping.
source "$(dirname "$0")/lib.sh" "$@"

C="$E2E_DIR/c"
mkdir -p "$C"
printf 'kept' >"$C/A.BAK"
record() { printf '%s' "$1"; printf '\0\0\0 \0 \0   '; }
{
    for ((i = 0; i < 10; i++)); do printf 'N'; printf '\0%.0s' {1..11}; done
    for s in 0 0 1 1 0 1; do record "Y$s"; done
} >"$C/CONFIG.KSX"
(($(stat -c %s "$C/CONFIG.KSX") == 192)) || e2e_fail "fixture: not 16 records"

E2E_CWD="$C" e2e_start 80 25 KESTRIX_DRIVE_C="$C" -- /F
e2e_pass_title
e2e_keys L
sleep 1
e2e_pick_drives  # those loaded
e2e_add_extension B A K
e2e_find
e2e_screen | grep -qF 'C:\A.BAK' || e2e_fail "the search did not list C:"
e2e_screen | grep -q "Error Number" && e2e_fail "the search ended with an error"

# At the end a foreign CONFIG.KSX (not whole records) stays as it was.
printf 'not ours' >"$C/CONFIG.KSX"
for ((i = 0; i < 5; i++)); do
    e2e_screen | grep -qF "To Re-Start The Program" && break
    e2e_keys Escape; sleep 0.5
done
e2e_wait_for "To Re-Start The Program"
e2e_keys Escape
status=$(e2e_wait_exit)
[[ $status == 0 ]] || e2e_fail "exit status $status"
[[ $(cat "$C/CONFIG.KSX") == "not ours" ]] || e2e_fail "housekeeping deleted a foreign file"
echo "stored drives: ok"
