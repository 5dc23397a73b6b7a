#!/usr/bin/env bash
# The printer never freezes the program: a FIFO nobody reads is not ready at
# once, and a command that reads nothing and outlives its listing is left to
# finish on its own, reaped when it ends (never a zombie).
source "$(dirname "$0")/lib.sh" "$@"

C="$E2E_DIR/c"
mkdir -p "$C"
printf 'x' >"$C/A.BAK"
mkfifo "$E2E_DIR/fifo"

to_the_list() {  # KESTRIX_PRINTER's value
    e2e_tmux kill-session -t main 2>/dev/null || true
    rm -f "$E2E_STATUS_FILE"
    E2E_CWD="$C" e2e_start 80 25 KESTRIX_DRIVE_C="$C" "KESTRIX_PRINTER='$1'" -- /F
    e2e_pass_title
    e2e_find_bak_on C
}

# The program's own process, and the states of its children.
program_pid() { ps --ppid "$(e2e_pane '#{pane_pid}')" -o pid= | head -1 | tr -d ' '; }
child_states() { ps --ppid "$1" -o stat= | tr -d ' \n'; }

to_the_list "$E2E_DIR/fifo"
e2e_keys P
E2E_TIMEOUT=5 e2e_wait_for "PRINTER LPT1 NOT READY"

to_the_list "|exec sleep 30"
pid=$(program_pid)
e2e_keys P
sleep 1
[[ $(child_states "$pid") == S* ]] || e2e_fail "the printer command is not running"
# Ten seconds after its listing ended, the program goes on without it: the
# clock moves again.
# A loaded machine may start the wait late: allow it some seconds more.
sleep 10.5
before=$(e2e_screen | sed -n 3p)
for ((i = 0; i < 40; i++)); do
    [[ $(e2e_screen | sed -n 3p) != "$before" ]] && break
    sleep 0.25
done
[[ $(e2e_screen | sed -n 3p) != "$before" ]] || e2e_fail "the program is still waiting for the printer"
e2e_screen | grep -q "NOT READY" && e2e_fail "a listing the command took counted as not printed"
# The command, once it ends, is reaped: never a zombie.
kill "$(ps --ppid "$pid" -o pid= | head -1)"
for ((i = 0; i < 100; i++)); do [[ -z $(child_states "$pid") ]] && break; sleep 0.1; done
[[ -z $(child_states "$pid") ]] || e2e_fail "printer command left as [$(child_states "$pid")]"
echo "printer: ok"
