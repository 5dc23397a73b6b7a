#!/usr/bin/env bash
# Help and version on standard output, exit status 0, without a terminal and
# before any setting is used; the help shows the drive map of this start. An
# unknown option is refused with exit status 2.
source "$(dirname "$0")/lib.sh"

mkdir -p "$E2E_DIR/c" "$E2E_DIR/c/work" "$E2E_DIR/e"
: > "$E2E_DIR/not-a-directory"

# run OUT-FILE [VAR=value ...] -- ARGS...: the binary in C:\WORK, its output in
# OUT-FILE and OUT-FILE.err; prints its exit status.
run() {
    local out=$1 envs=() status=0
    shift
    while [[ $1 != -- ]]; do envs+=("$1"); shift; done
    shift
    (cd "$E2E_DIR/c/work" && env KESTRIX_DRIVE_C="$E2E_DIR/c" KESTRIX_DRIVE_D="$E2E_DIR/missing" \
        KESTRIX_DRIVE_E="$E2E_DIR/e" KESTRIX_DRIVE_F="$E2E_DIR/not-a-directory" "${envs[@]}" \
        "$E2E_BIN" "$@" >"$out" 2>"$out.err" </dev/null) || status=$?
    echo "$status"
}

for arg in --help -h; do
    status=$(run "$E2E_DIR/help" -- /S "$arg")
    [[ $status == 0 ]] || e2e_fail "$arg: exit status $status"
    [[ ! -s $E2E_DIR/help.err ]] || e2e_fail "$arg: standard error [$(cat "$E2E_DIR/help.err")]"
    grep -q '^Usage: kestrix' "$E2E_DIR/help" || e2e_fail "$arg: no usage line"
done
help=$(cat "$E2E_DIR/help")
expect_drive() {  # LETTER PATTERN
    grep -qE "^  $1:  $2\$" <<<"$help" || e2e_fail "drive $1: [$(grep "^  $1:" <<<"$help")]"
}
expect_drive A "not set"
expect_drive C "$E2E_DIR/c +ready"
expect_drive D "$E2E_DIR/missing +not ready: No such file or directory"
expect_drive E "$E2E_DIR/e +ready"
expect_drive F "$E2E_DIR/not-a-directory +not ready: Not a directory"
grep -qF 'Start directory: C:\WORK ' <<<"$help" || e2e_fail "start directory"

# A setting that would stop the program does not stop the help; the help names it.
status=$(run "$E2E_DIR/help" KESTRIX_MEMORY=lots -- --help)
[[ $status == 0 ]] || e2e_fail "help with a bad setting: exit status $status"
grep -q '^Kestrix would not start here: KESTRIX_MEMORY' "$E2E_DIR/help" || e2e_fail "bad setting not named"

for arg in --version -V; do
    status=$(run "$E2E_DIR/version" -- "$arg")
    [[ $status == 0 ]] || e2e_fail "$arg: exit status $status"
    grep -qxE 'kestrix [0-9]+\.[0-9]+\.[0-9]+' "$E2E_DIR/version" || e2e_fail "$arg: [$(cat "$E2E_DIR/version")]"
done

# An option the program does not know is refused in one line on standard
# error, before any terminal is needed, even beside real switches.
for arg in --dry-run -n; do
    status=$(run "$E2E_DIR/unknown" -- /S "$arg" /M)
    [[ $status == 2 ]] || e2e_fail "$arg: exit status $status"
    [[ ! -s $E2E_DIR/unknown ]] || e2e_fail "$arg: standard output [$(cat "$E2E_DIR/unknown")]"
    [[ $(wc -l <"$E2E_DIR/unknown.err") == 1 ]] &&
        grep -qF -- "'$arg'" "$E2E_DIR/unknown.err" && grep -qF -- '--help' "$E2E_DIR/unknown.err" ||
        e2e_fail "$arg: standard error [$(cat "$E2E_DIR/unknown.err")]"
done

# A help that cannot be written is a failure, said on standard error.
status=0
"$E2E_BIN" --help >/dev/full 2>"$E2E_DIR/full.err" || status=$?
[[ $status == 2 ]] || e2e_fail "help into a full device: exit status $status"
grep -q 'standard output' "$E2E_DIR/full.err" || e2e_fail "help into a full device: [$(cat "$E2E_DIR/full.err")]"
echo "help: ok"
