#!/usr/bin/env bash
# Settings that cannot be used stop the program before it takes the screen:
# one line on standard error and exit status 2.
source "$(dirname "$0")/lib.sh"

expect_refused() {  # DESCRIPTION TEXT-IN-MESSAGE COMMAND...
    local what=$1 text=$2
    shift 2
    local err status=0
    err=$("$@" 2>&1 >/dev/null) || status=$?
    [[ $status == 2 ]] || e2e_fail "$what: exit status $status, expected 2"
    [[ $(wc -l <<<"$err") == 1 && $err == *"$text"* ]] || e2e_fail "$what: message [$err]"
}

expect_refused "memory not a number" KESTRIX_MEMORY env KESTRIX_MEMORY=lots "$E2E_BIN"
expect_refused "memory zero" KESTRIX_MEMORY env KESTRIX_MEMORY=0 "$E2E_BIN"
expect_refused "memory negative" KESTRIX_MEMORY env KESTRIX_MEMORY=-5 "$E2E_BIN"
# Budgets too small for one match: refused, naming the smallest that works.
for budget in 1 6400 12928 76927; do
    expect_refused "memory $budget" "the smallest budget that works is 76928" \
        env KESTRIX_MEMORY=$budget "$E2E_BIN"
done
expect_refused "empty printer command" KESTRIX_PRINTER env "KESTRIX_PRINTER=|  " "$E2E_BIN"
mkdir -p "$E2E_DIR/drive-d" "$E2E_DIR/elsewhere"
(cd "$E2E_DIR/elsewhere" && expect_refused "start directory on no drive" KESTRIX_DRIVE \
    env KESTRIX_DRIVE_D="$E2E_DIR/drive-d" "$E2E_BIN")
expect_refused "no terminal" terminal "$E2E_BIN"  # standard output is a pipe here

# Inside a terminal: an unknown terminal type is refused before the screen is taken.
E2E_STDERR="$E2E_DIR/err" e2e_start 80 25 TERM=no-such-terminal --
status=$(e2e_wait_exit)
[[ $status == 2 ]] || e2e_fail "unknown TERM: status $status"
grep -q 'no-such-terminal' "$E2E_DIR/err" || e2e_fail "unknown TERM: message [$(cat "$E2E_DIR/err")]"
echo "settings: ok"
