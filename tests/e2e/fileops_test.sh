#!/usr/bin/env bash
# Group copy, move and delete through the real program on a temporary tree:
# what lands on disk, what is kept, and the read-only screen.
source "$(dirname "$0")/lib.sh" "$@"

C="$E2E_DIR/c"
D="$E2E_DIR/d"
mkdir -p "$C/SUB" "$D/OUT"
printf 'first' >"$C/A.BAK"
printf 'second' >"$C/SUB/B.BAK"
printf 'kept' >"$C/R.BAK"
printf 'other' >"$C/K.TXT"
touch -d '2001-02-03 04:05:06' "$C/A.BAK"
chmod a-w "$C/R.BAK"

start() {
    e2e_tmux kill-session -t main 2>/dev/null || true
    E2E_CWD="$C" e2e_start 80 25 KESTRIX_DRIVE_C="$C" KESTRIX_DRIVE_D="$D" KESTRIX_PRINTER="$E2E_DIR/printed" -- /F
    e2e_pass_title
    e2e_find_bak_on C
}

destination() {  # the group menu key (C or M), then the path
    e2e_keys G; sleep 0.3; e2e_keys "$1"
    e2e_wait_for "Input Destination"
    e2e_keys -l 'D:\OUT'; e2e_keys Enter
    e2e_wait_for "VALID FILE TRANSFER DESTINATION"
}

# Copy: every file, the read-only one stays read-only, the time stamp is kept.
start
destination C
e2e_keys C
e2e_wait_for "Do You Really Want To COPY"
e2e_keys Y
e2e_wait_for "File Disposition"
for f in A.BAK B.BAK R.BAK; do [[ -f "$D/OUT/$f" ]] || e2e_fail "copy: $f missing"; done
[[ $(cat "$D/OUT/A.BAK") == first && $(cat "$C/A.BAK") == first ]] || e2e_fail "copy: contents"
[[ $(stat -c %Y "$D/OUT/A.BAK") == $(stat -c %Y "$C/A.BAK") ]] || e2e_fail "copy: time stamp"
owner_write() { [[ $(stat -c %A "$1") == ??w* ]]; }  # read-only is the owner's write bit
owner_write "$D/OUT/R.BAK" && e2e_fail "copy: read-only file copied writable"
owner_write "$D/OUT/A.BAK" || e2e_fail "copy: plain file made read-only"
[[ ! -e "$D/OUT/K.TXT" ]] || e2e_fail "copy: unmatched file copied"

# Move over the same list: the writable files go, the read-only one stays.
destination M
e2e_keys M
e2e_wait_for "Do You Really Want To MOVE"
e2e_keys Y
e2e_wait_for "READ ONLY"
[[ ! -e "$C/A.BAK" && ! -e "$C/SUB/B.BAK" ]] || e2e_fail "move: sources left"
[[ $(cat "$D/OUT/A.BAK") == first && $(cat "$D/OUT/B.BAK") == second ]] || e2e_fail "move: contents"
[[ $(cat "$C/R.BAK") == kept ]] || e2e_fail "move: read-only source touched"
e2e_keys V
e2e_wait_for "Read Only Matching Files:"
e2e_screen | grep -qF 'C:\R.BAK' || e2e_fail "read-only list"

# Delete: a fresh search finds the read-only file and a new one.
printf 'third' >"$C/SUB/N.BAK"
start
e2e_keys G; sleep 0.3; e2e_keys D
e2e_wait_for "Do You Really Want To DELETE"
e2e_keys Y
e2e_wait_for "READ ONLY"
[[ ! -e "$C/SUB/N.BAK" ]] || e2e_fail "delete: file left"
[[ $(cat "$C/R.BAK") == kept && $(cat "$C/K.TXT") == other ]] || e2e_fail "delete: wrong file touched"
[[ ! -e "$C/TESTDIR" ]] || e2e_fail "delete: write test left behind"
e2e_keys P
for ((i = 0; i < 50; i++)); do grep -qF 'C:\R.BAK' "$E2E_DIR/printed" 2>/dev/null && break; sleep 0.1; done
grep -qF ' - C:\R.BAK' "$E2E_DIR/printed" || e2e_fail "printed read-only list"
grep -qF 'N.BAK' "$E2E_DIR/printed" && e2e_fail "printed a deleted file"
echo "fileops: ok"
