#!/usr/bin/env bash
# A search over a small tree and its list: the first page of 14, the page
# break with the count not yet shown, the last page, and out again.
source "$(dirname "$0")/lib.sh" "$@"

c="$E2E_DIR/c"
mkdir -p "$c/SUB/DEEP" "$c/.hidden" "$c/WORK"
for i in 01 02 03 04 05 06 07 08 09 10; do : >"$c/f$i.bak"; done
for i in 11 12 13 14 15; do : >"$c/SUB/f$i.BAK"; done
: >"$c/SUB/DEEP/last.bak"
: >"$c/SUB/notes.txt"
: >"$c/.hidden/secret.bak"
touch -d "1991-03-15 12:00" "$c"/*.bak "$c"/SUB/*.BAK "$c"/SUB/DEEP/*.bak
E2E_CWD="$c/WORK"
e2e_start 80 25 "KESTRIX_DRIVE_C='$c'" -- /F

e2e_pass_title
e2e_pick_c_and_add b a k
e2e_wait_for '".BAK"'
e2e_keys f

# The first page: the root's files, then those of SUB, breadth-first.
e2e_wait_for "Next Page"
screen=$(e2e_screen)
grep -qF " 15 Mar 1991 ♦ C:\\F01.BAK" <<<"$screen" || e2e_fail "first entry missing"
grep -qF "C:\\SUB\\F14.BAK" <<<"$screen" || e2e_fail "fourteenth entry missing"
grep -qF "F15.BAK" <<<"$screen" && e2e_fail "fifteenth entry shown too early"
grep -qF "Files Not Displayed:" <<<"$screen" || e2e_fail "no count of entries not shown"
grep -qF "SECRET" <<<"$screen" && e2e_fail "hidden directory searched"

e2e_keys Space
e2e_wait_for "C:\\SUB\\DEEP\\LAST.BAK"
e2e_wait_for "File Disposition"
screen=$(e2e_screen)
grep -qF "C:\\SUB\\F15.BAK" <<<"$screen" || e2e_fail "fifteenth entry missing"
grep -qF "C:\\F01.BAK" <<<"$screen" && e2e_fail "first page not cleared"

e2e_keys Escape
e2e_wait_for "EXTENSIONS:"
e2e_keys Escape
e2e_wait_for "To Accept"
e2e_keys Escape
e2e_wait_for "To Re-Start The Program"
e2e_keys Escape

status=$(e2e_wait_exit)
[[ $status == 0 ]] || e2e_fail "exit status $status"
[[ -e $c/f01.bak && -e $c/SUB/DEEP/last.bak ]] || e2e_fail "a file went missing"
echo "PASS"
