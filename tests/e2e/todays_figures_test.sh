#!/usr/bin/env bash
# Today's calendar and today's disks: the clock shows the four-digit year, a
# date limit of this century is typed with two year digits and decides the
# search, and the statistics of a drive of some hundred gigabytes stay inside
# their frame, in a binary unit.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh" "$@"
real_bin=$E2E_BIN

drive="$E2E_DIR/c"
mkdir -p "$drive"

# A private tmpfs of 300 GiB (it takes no memory until written) gives exact
# figures; without private mounts the drive is a plain directory of this host.
exact=0
if unshare -rm sh -c "mount -t tmpfs -o size=300g none '$drive'" 2>/dev/null; then exact=1; fi

cat > "$E2E_DIR/inner" <<INNER
#!/usr/bin/env bash
if [ $exact = 1 ]; then mount -t tmpfs -o size=300g none '$drive' || exit 90; fi
cd '$drive' || exit 91
for f in Y2023.BAK:2023-06-01 Y2024.BAK:2024-12-24 Y2025.BAK:2025-01-01; do
    head -c 1048576 /dev/zero > "\${f%%:*}"
    touch -d "\${f#*:} 12:00" "\${f%%:*}"
done
exec '$real_bin' "\$@"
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
e2e_screen | grep -qF ", $(date +%Y)" || e2e_fail "the clock does not show $(date +%Y)"
key c
key Enter
e2e_wait_for "EXTENSION  SELECT"
key a
e2e_wait_for "Input New File Extension"
key b; key a; key k; key Enter
e2e_wait_for "Enter File Date:"
key 1; key 2; key 2; key 4; key 2
e2e_wait_for "12-24-202y"
key 4; key Enter
e2e_wait_for '".BAK"█ <=  12-24-2024'

key f
e2e_wait_for "File Disposition"
screen=$(e2e_screen)
for f in Y2023.BAK Y2024.BAK; do
    grep -qF "C:\\$f" <<<"$screen" || e2e_fail "search: $f not found"
done
grep -qF "Y2025.BAK" <<<"$screen" && e2e_fail "search: Y2025.BAK is newer than the limit"

key g
e2e_wait_for "GROUP  PROCESS"
key d
e2e_wait_for "Do You Really Want To"
key y
e2e_wait_for "File Disposition"
key Escape
e2e_wait_for "Extensions Including"
key Escape
e2e_wait_for " A, B, C, D, E, F,"
key Escape
e2e_wait_for "TOTAL STATISTICS"
row=$(e2e_screen | grep -F "Drive C:") || e2e_fail "no row for drive C"
# Every figure in its column, the frame whole after them.
[[ $row =~ ║\ \ Drive\ C:\ │\ +[0-9.]+\ [GT]iB│\ +-[0-9.,]+( [KMG]iB)?│\ +[0-9.]+%║ ]] ||
    e2e_fail "drive C's row: $row"
if [[ $exact = 1 ]]; then
    [[ $row == *"   300.0 GiB│  -2,097,152│"* ]] || e2e_fail "drive C's figures: $row"
fi
key Escape
status=$(e2e_wait_exit)
[[ $status == 0 ]] || e2e_fail "exit status $status"
echo "PASS today's figures (exact figures: $exact)"
