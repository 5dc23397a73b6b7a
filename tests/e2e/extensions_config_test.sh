#!/usr/bin/env bash
# Extensions with a date limit, the blank extension and a wildcard decide
# what the search finds; both sections of the configuration file are saved
# byte for byte, loaded back on both screens and kept at the end; the list
# stops at ten extensions.
source "$(dirname "$0")/lib.sh" "$@"

C="$E2E_DIR/c"
mkdir -p "$C" "$E2E_DIR/d"
for f in F20.BAK:1991-02-20 M15.BAK:1991-03-15 M16.BAK:1991-03-16 J92.BAK:1992-01-01 \
    NOEXT:1999-01-01 X.TMP:1999-01-01 Y.BAT:1999-01-01; do
    : >"$C/${f%%:*}"
    touch -d "${f#*:} 12:00" "$C/${f%%:*}"
done
E2E_CWD="$C" e2e_start 80 25 KESTRIX_DRIVE_C="$C" KESTRIX_DRIVE_D="$E2E_DIR/d" -- /F
e2e_pass_title
e2e_pick_drives C
# Alt-A is a key the screen does not know, not Escape and then A.
e2e_keys M-a
sleep 0.5
e2e_screen | grep -q "NOT INSTALLED" && e2e_fail "Alt-A read as Escape, A"
e2e_screen | grep -q "EXTENSIONS:" || e2e_fail "Alt-A left the extension screen"

add() {  # KEYS... of the extension, then "--", then the date keys
    e2e_add_extension "$@"
    sleep 0.3
}
add B A K -- 0 3 1 5 9 1
add Space --
add T '*' --
e2e_wait_for '".T* "'
e2e_screen | grep -qF '".BAK"█ <=  03-15-1991' || e2e_fail "date limit not shown"

e2e_find
screen=$(e2e_screen)
for f in F20.BAK M15.BAK NOEXT X.TMP; do
    grep -qF "C:\\$f" <<<"$screen" || e2e_fail "search: $f not found"
done
for f in M16.BAK J92.BAK Y.BAT; do
    grep -qF "C:\\$f" <<<"$screen" && e2e_fail "search: $f found"
done

# The list survives the search: save it from the extension selection.
e2e_keys Escape
e2e_wait_for "EXTENSIONS:"
add B A K -- 0 3 1 5 9 1
add Space --
add T '*' --
e2e_keys S
sleep 0.5
record() { printf '%s' "$1"; head -c "$2" /dev/zero; }
{
    record 'YBAK15031991' 0
    record 'Y   ????19??' 0
    record 'YT* ????19??' 0
    for i in 4 5 6 7 8 9 10; do record Y 11; done
    for i in 1 2 3 4 5 6; do record N 11; done
} >"$E2E_DIR/expected"
cmp -s "$C/CONFIG.KSX" "$E2E_DIR/expected" || e2e_fail "extensions saved: $(od -c "$C/CONFIG.KSX")"

# Drives C and D saved from the drive selection; the extension records stay.
e2e_keys Escape
e2e_wait_for "To Accept"
e2e_keys C; sleep 0.3; e2e_keys D; sleep 0.3; e2e_keys S
sleep 0.5
{
    head -c 120 "$E2E_DIR/expected"
    for s in 0 0 1 1 0 0; do printf 'Y%s\0\0\0 \0 \0   ' "$s"; done
} >"$E2E_DIR/expected2"
cmp -s "$C/CONFIG.KSX" "$E2E_DIR/expected2" || e2e_fail "drives saved: $(od -c "$C/CONFIG.KSX")"

# Loaded back: ESC forgets the drives, L brings C and D back, L on the next
# screen the three extensions.
e2e_keys Escape; sleep 0.3
e2e_keys L; sleep 0.3
e2e_keys Enter
e2e_wait_for "Disk Drives Selected:"
marked=$(e2e_screen_sgr | sed -n 3p)
[[ $marked == *$'\e[38;5;227mC'* && $marked == *$'\e[38;5;227mD'* ]] || e2e_fail "drives not loaded"
e2e_keys L
e2e_wait_for '".T* "'
e2e_screen | grep -qF '".BAK"█ <=  03-15-1991' || e2e_fail "extensions not loaded"

# Seven more make ten; an eleventh is refused.
for x in 1 2 3 4 5 6 7; do add "$x" --; done
e2e_wait_for '".7  "'
e2e_keys A
e2e_wait_for "MAX. # OF EXTENSIONS"

# Both sections hold information: the file is kept at the end.
e2e_keys Escape; sleep 0.3
e2e_keys Escape
e2e_wait_for "To Re-Start The Program"
e2e_keys Escape
status=$(e2e_wait_exit)
[[ $status == 0 ]] || e2e_fail "exit status $status"
cmp -s "$C/CONFIG.KSX" "$E2E_DIR/expected2" || e2e_fail "configuration file not kept as saved"
echo "extensions and configuration: ok"
