#!/usr/bin/env bash
# The destination editor refuses paths that name no usable directory, and a
# copy or move into the directory the files already stand in, whatever name
# it goes by (another drive whose root is that directory, a dotted form),
# leaves every file as it was.
source "$(dirname "$0")/lib.sh" "$@"

C="$E2E_DIR/c"
mkdir -p "$C/WORK"
printf 'precious' >"$C/WORK/A.BAK"
printf 'x' >"$C/WORK/NOTDIR.TXT"
# Drive D is the directory WORK of drive C under another name.
E2E_CWD="$C" e2e_start 80 25 KESTRIX_DRIVE_C="$C" KESTRIX_DRIVE_D="$C/WORK" -- /F
e2e_pass_title
e2e_find_bak_on C

editor_text() { e2e_screen | sed -n 11p | sed 's/[█║ ]//g'; }

# Types PATH; Enter must refuse it; Backspace empties the editor again.
refused() {
    local path=$1 i
    e2e_keys -l "$path"; e2e_keys Enter
    e2e_wait_for "DESTINATION PATH IS NOT VALID!"
    for ((i = 0; i <= ${#path}; i++)); do e2e_keys BSpace; done  # the added backslash too
    for ((i = 0; i < 50; i++)); do [[ -z $(editor_text) ]] && return 0; sleep 0.1; done
    e2e_fail "$path: editor not emptied, shows [$(editor_text)]"
}

e2e_keys G; sleep 0.3; e2e_keys C
e2e_wait_for "Input Destination"
for path in 'Q:\' 'C:\NOPE' 'C:\WORK\NOTDIR.TXT' '\WORK' 'WORK' '1:\X'; do refused "$path"; done

# Into the same directory: under the nested drive's root, then dotted.
for path in 'D:\' 'C:\WORK\.'; do
    e2e_keys -l "$path"; e2e_keys Enter
    e2e_wait_for "VALID FILE TRANSFER DESTINATION"
    e2e_keys C
    e2e_wait_for "Do You Really Want To COPY"
    e2e_keys Y
    e2e_wait_for "File Disposition"
    [[ $(cat "$C/WORK/A.BAK") == precious ]] || e2e_fail "copy to $path: source changed"
    e2e_keys G; sleep 0.3; e2e_keys M
    e2e_wait_for "Input Destination"
done
e2e_keys -l 'D:\'; e2e_keys Enter
e2e_wait_for "VALID FILE TRANSFER DESTINATION"
e2e_keys M
e2e_wait_for "Do You Really Want To MOVE"
e2e_keys Y
e2e_wait_for "MATCHING  FILES"
sleep 0.5
[[ $(cat "$C/WORK/A.BAK") == precious ]] || e2e_fail "move into its own directory: file lost"
[[ $(find "$C" -type f | wc -l) == 2 ]] || e2e_fail "stray files: $(find "$C" -type f)"
echo "destination: ok"
