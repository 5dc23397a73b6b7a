#!/usr/bin/env bash
# The road of a typical clean-up, start to end: pick drive C, add the
# extension BAK with no date limit, search, delete the group, pass the
# read-only screen, back out to the statistics screen, which shows the bytes
# freed on C, and end with ESC (exit status 0, terminal given back).
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh" "$@"
real_bin=$E2E_BIN

drive="$E2E_DIR/c"
mkdir -p "$drive"

# On a private tmpfs the bytes freed are exact; where no private mount can be
# made the drive is a plain directory and only the sign of the change is known.
exact=0
if unshare -rm sh -c "mount -t tmpfs -o size=64m none '$drive'" 2>/dev/null; then exact=1; fi

cat > "$E2E_DIR/inner" <<INNER
#!/usr/bin/env bash
if [ $exact = 1 ]; then mount -t tmpfs -o size=64m none '$drive' || exit 90; fi
cd '$drive' || exit 91
head -c 1048576 /dev/zero > OLD.BAK
mkdir SUB && : > SUB/NESTED.BAK
echo keep > KEEP.TXT
echo ro > RO.BAK && chmod a-w RO.BAK
'$real_bin' "\$@"
status=\$?
(cd '$drive' && find . -type f | sort) > '$E2E_DIR/after'
exit \$status
INNER
cat > "$E2E_DIR/wrapper" <<WRAPPER
#!/usr/bin/env bash
if [ $exact = 1 ]; then exec unshare -rm bash '$E2E_DIR/inner' "\$@"; fi
exec bash '$E2E_DIR/inner' "\$@"
WRAPPER
chmod +x "$E2E_DIR/wrapper"
E2E_BIN="$E2E_DIR/wrapper"

key() { e2e_keys "$@"; sleep 0.2; }

e2e_start 80 25 "KESTRIX_DRIVE_C='$drive'" -- /F
e2e_pass_title
e2e_find_bak_on c
e2e_screen | grep -qF "OLD.BAK" || e2e_fail "the match list does not show OLD.BAK"
key g
e2e_wait_for "GROUP  PROCESS"
key d
e2e_wait_for "Do You Really Want To"
key y
e2e_wait_for "READ ONLY"
key Escape
e2e_wait_for "File Disposition"
key Escape
e2e_wait_for "Extensions Including"
key Escape
e2e_wait_for " A, B, C, D, E, F,"
key Escape
e2e_wait_for "TOTAL STATISTICS"
row=$(e2e_screen | grep -F "Drive C:") || e2e_fail "no row for drive C"
if [[ $exact = 1 ]]; then
    [[ $row == *"-1,048,576"* ]] || e2e_fail "drive C does not show -1,048,576 bytes: $row"
    [[ $row == *"1.56%"* ]] || e2e_fail "drive C does not show 1.56%: $row"
else
    [[ $row =~ -[0-9] ]] || e2e_fail "drive C shows no bytes freed: $row"
fi
key Escape
status=$(e2e_wait_exit)
[[ $status == 0 ]] || e2e_fail "exit status $status"
e2e_terminal_restored || e2e_fail "terminal settings not restored"
expected=$'./KEEP.TXT\n./RO.BAK'
[[ $(cat "$E2E_DIR/after") == "$expected" ]] || e2e_fail "files left: $(cat "$E2E_DIR/after")"
echo "PASS full road (exact figures: $exact)"
