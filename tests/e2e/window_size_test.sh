#!/usr/bin/env bash
# The program in windows of other sizes: the graphic title centred at 80 x 25
# cells in a larger window, and keys typed while the window is too small for
# the screen dropped, never answered.
source "$(dirname "$0")/lib.sh"

mkdir -p "$E2E_DIR/c"
E2E_CWD="$E2E_DIR/c" e2e_start 100 30 LANG=C.UTF-8 --
E2E_TIMEOUT=40 e2e_wait_for "▀▀▀▀"
# 100 x 30: the title's 25 rows from line 3, 10 columns in; nothing around them.
screen=$(e2e_screen)
[[ -z $(sed -n '1,2p;28,30p' <<<"$screen" | tr -d ' \n') ]] || e2e_fail "title outside its rows"
for line in 3 15 27; do
    got=$(sed -n "${line}p" <<<"$screen")
    [[ $got == "          "[▀▄█]* && ${#got} -le 90 ]] || e2e_fail "title line $line: [$got]"
done
e2e_pass_title

# Too small at the drive selection: C and Enter would go on to the extensions.
e2e_resize 70 20
e2e_wait_for "Keys are ignored"
e2e_keys c Enter
sleep 0.5
e2e_resize 100 30
e2e_wait_for "DRIVE SELECT"
sleep 0.5
e2e_screen | grep -q "EXTENSION" && e2e_fail "keys typed while the screen was not shown were answered"
# Seen again, keys are answered.
e2e_keys c Enter
e2e_wait_for "EXTENSION"
echo "window sizes: ok"
