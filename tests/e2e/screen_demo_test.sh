#!/usr/bin/env bash
# The screen demo in a real terminal: the desktop, a prompt line with its key
# marks, a message box alert, the monochrome form, and the terminal given back.
source "$(dirname "$0")/lib.sh"

E2E_PROGRAM="$E2E_BUILD/screen_demo"

expect_line() {  # LINE-NUMBER (1-based) TEXT: the pane's line equals TEXT
    local got
    got=$(e2e_screen | sed -n "${1}p")
    [[ $got == "$2" ]] || e2e_fail "line $1: expected [$2], got [$got]"
}

expect_given_back() {
    local status
    status=$(e2e_wait_exit)
    [[ $status == 0 ]] || e2e_fail "exit status $status"
    [[ $(e2e_pane '#{alternate_on}') == 0 ]] || e2e_fail "still on the alternate screen"
}


# --- Colour: message 1, then message 3 after a key.
e2e_start 80 25 LANG=C.UTF-8 --
e2e_wait_for "Message 1 "
e2e_wait_for "Reading Drive C:"
e2e_screen | sed -n 1p | grep -q '^╔═*╗$' || e2e_fail "desktop frame"
e2e_screen | sed -n 2p | grep -qF '« Kestrix »' || e2e_fail "product plate"
e2e_screen | sed -n 3p | grep -qF ' EXTENSION  SEARCH ' || e2e_fail "screen name"
e2e_screen | sed -n 3p | grep -qE '[0-9]+:[0-9]{2}:[0-9]{2} [AP]M' || e2e_fail "clock"
e2e_keys x
e2e_wait_for "Message 2 "
e2e_keys x
e2e_wait_for "Message 3 "
expect_line 21 "║████████DISK: [S]ave or [L]oad ♦ EXTENSIONS: [A]dd, [C]lear, or [F]ind████████║"
expect_line 20 "║█████████████► Press [ESC] To Return To The DRIVE SELECT Menu ◄███████████████║"
e2e_keys q
expect_given_back

# --- A message box alert, while it pauses.
e2e_restart
e2e_start 80 25 LANG=C.UTF-8 -- --start 39
e2e_wait_for "DRIVE C: NOT READY"
expect_line 10 "║███████████████████████████╔══════════════════════╗█▄█████████████████████████║"
expect_line 11 "║███████████████████████████║██DRIVE C: NOT READY██║███████████████████████████║"
expect_line 13 "║████████████████████████████▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀█████████████████████████║"
e2e_keys q  # ends the pause; the wait after it reads the same key
expect_given_back

# --- A piece of a line stays on the desktop; the error screen gets no clock.
e2e_restart
e2e_start 80 25 LANG=C.UTF-8 -- --start 60
e2e_wait_for "Message 60 "
e2e_screen | sed -n 20p | grep -qF "Press [ESC] To Return To The" || e2e_fail "message 60 not on row 20"
e2e_screen | sed -n 25p | grep -qF "Press" && e2e_fail "message 60 below the desktop"
e2e_keys q
expect_given_back
e2e_restart
e2e_start 80 25 LANG=C.UTF-8 -- --start 25
e2e_wait_for "Press Any Key To Terminate Program"
sleep 1.2  # a clock would have drawn its second by now
e2e_screen | grep -qE '[0-9]+:[0-9]{2}:[0-9]{2} [AP]M' && e2e_fail "clock over the error screen"
e2e_keys x
e2e_wait_for "Message 26 "
e2e_keys q
expect_given_back

# --- Monochrome: no blocks, no shadows.
e2e_restart
e2e_start 80 25 LANG=C.UTF-8 -- --mono --start 19
e2e_wait_for "Do You Really Want To"
expect_line 21 "       Do You Really Want To DELETE All Matching Files - [Y]es or [N]o?"
e2e_screen | sed -n 19,22p | grep -qE '[█▄▀]' && e2e_fail "blocks in monochrome"
e2e_keys q
expect_given_back
echo ok
