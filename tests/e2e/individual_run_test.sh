#!/usr/bin/env bash
# File by file: delete, move, copy, bypass and a destination set with P, then
# the read-only screen; what lands on disk keeps its host name and contents.
# The printed listing of what is left, byte for byte, and a printer that fails.
source "$(dirname "$0")/lib.sh" "$@"

C="$E2E_DIR/c"
D="$E2E_DIR/d"
mkdir -p "$C/SUB" "$D/OUT"
printf 'one' >"$C/A.BAK"         # deleted
printf 'two' >"$C/lower.bak"     # moved: the host name stays lower case
printf 'three' >"$C/B.BAK"       # bypassed
printf 'four' >"$C/R.BAK"        # read-only: delete refused
printf 'five' >"$C/SUB/a long name.bak"  # copied
chmod a-w "$C/R.BAK"
touch -d '1991-03-15 12:00' "$C"/*.BAK "$C"/*.bak "$C/SUB/a long name.bak"

start() {  # PRINTER
    e2e_tmux kill-session -t main 2>/dev/null || true
    E2E_CWD="$C" e2e_start 80 25 KESTRIX_DRIVE_C="$C" KESTRIX_DRIVE_D="$D" \
        "KESTRIX_PRINTER='$1'" -- /F
    e2e_pass_title
    e2e_find_bak_on C
}

# The entry on screen, from the entry rows.
on_screen() { e2e_screen | sed -n 10p | grep -qF -- "$1"; }
expect_entry() {
    local i
    for ((i = 0; i < 50; i++)); do on_screen "$1" && return 0; sleep 0.1; done
    e2e_fail "entry $1 not offered"
}

start "$E2E_DIR/printed"
e2e_keys I
e2e_wait_for "Bypass"
expect_entry 'C:\A.BAK'
e2e_keys M  # no destination yet: refused, the same entry waits
e2e_wait_for "DESTINATION PATH FOR FILES IS NOT ESTABLISHED!"
e2e_keys D
expect_entry 'C:\B.BAK'
e2e_keys Space
expect_entry 'C:\R.BAK'
e2e_keys P
e2e_wait_for "Input Destination"
e2e_keys -l 'D:\OUX'; e2e_keys BSpace; e2e_keys T Enter  # a slip mended with Backspace
# Accepted: the run starts again from the first entry still pending.
expect_entry 'C:\B.BAK'
e2e_keys Space
expect_entry 'C:\R.BAK'
e2e_keys D
expect_entry 'C:\LOWER.BAK'
e2e_keys M
expect_entry 'C:\SUB\ALONGN~1.BAK'
e2e_keys C
e2e_wait_for "READ ONLY FILES"

[[ ! -e "$C/A.BAK" ]] || e2e_fail "delete: file left"
[[ $(cat "$C/B.BAK") == three ]] || e2e_fail "bypass: file touched"
[[ ! -e "$C/lower.bak" && $(cat "$D/OUT/lower.bak") == two ]] || e2e_fail "move under its host name"
[[ $(cat "$C/R.BAK") == four ]] || e2e_fail "read-only file touched"
[[ $(cat "$D/OUT/a long name.bak") == five && $(cat "$C/SUB/a long name.bak") == five ]] ||
    e2e_fail "copy under its host name"
[[ $(stat -c %Y "$D/OUT/a long name.bak") == $(stat -c %Y "$C/SUB/a long name.bak") ]] ||
    e2e_fail "copy: time stamp"

# Back to the ordinary list: the bypassed and copied entries are still there.
e2e_keys Escape
e2e_wait_for "File Disposition"
e2e_keys P
for ((i = 0; i < 50; i++)); do [[ -s $E2E_DIR/printed ]] && break; sleep 0.1; done
sleep 0.3
expected=$'\r\n\r\n\r\n File Date     File Name\r\n\r\n'
expected+=$' 15 Mar 1991 - C:\\B.BAK\r\n 15 Mar 1991 - C:\\SUB\\ALONGN~1.BAK\r\n\f'
printf '%s' "$expected" >"$E2E_DIR/expected"
cmp -s "$E2E_DIR/printed" "$E2E_DIR/expected" ||
    e2e_fail "printed listing: $(od -c "$E2E_DIR/printed")"

# A printer command that fails: the printer is reported not ready.
start '|false'
e2e_keys P
e2e_wait_for "PRINTER LPT1 NOT READY"
e2e_wait_for "File Disposition"
echo "individual run: ok"
