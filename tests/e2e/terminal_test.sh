#!/usr/bin/env bash
# The terminal front end in a real terminal: the character and colour maps,
# blinking, centring, the request in a small window, the keys, and the
# terminal given back on every way out.
source "$(dirname "$0")/lib.sh"

E2E_PROGRAM="$E2E_BUILD/terminal_probe"
PID_FILE="$E2E_DIR/probe.pid"
ESC=$'\e'

expect_line() {  # LINE-NUMBER (1-based) TEXT: the pane's line equals TEXT
    local got
    got=$(e2e_screen | sed -n "${1}p")
    [[ $got == "$2" ]] || e2e_fail "line $1: expected [$2], got [$got]"
}

expect_given_back() {  # STATUS: the settings (but the window size) as before, the screen as before
    local status
    status=$(e2e_wait_exit)
    [[ $status == "$1" ]] || e2e_fail "exit status $status, expected $1"
    diff <(sed 's/rows [0-9]*; columns [0-9]*;//' "$E2E_STTY_FILE.before") \
         <(sed 's/rows [0-9]*; columns [0-9]*;//' "$E2E_STTY_FILE.after") >&2 ||
        e2e_fail "terminal settings differ after the end"
    [[ $(e2e_pane '#{alternate_on}') == 0 ]] || e2e_fail "still on the alternate screen"
    [[ $(e2e_pane '#{cursor_flag}') == 1 ]] || e2e_fail "cursor left hidden"
}


# --- 80 x 25: the grid fills the terminal.
e2e_start 80 25 LANG=C.UTF-8 -- --pid-file "$PID_FILE"
e2e_wait_for PROBE
expect_line 2 "█▄▀═║♦►◄↑─┘☺ |"
expect_line 3 "abcdefghijklmnop"
expect_line 25 "$(printf '%79sZ' '')"
sgr=$(e2e_screen_sgr)
# A terminal of 256 colours gets the palette entries nearest the PC colours
# (brown as brown, not dark yellow).
row3=$(sed -n 3p <<<"$sgr")
want="${ESC}[38;5;16m${ESC}[48;5;248ma${ESC}[38;5;19m${ESC}[48;5;16mb${ESC}[38;5;34mc${ESC}[38;5;37md"
want+="${ESC}[38;5;124me${ESC}[38;5;127mf${ESC}[38;5;130mg${ESC}[38;5;248mh${ESC}[38;5;240mi"
want+="${ESC}[38;5;63mj${ESC}[38;5;83mk${ESC}[38;5;87ml${ESC}[38;5;203mm${ESC}[38;5;207mn${ESC}[38;5;227mo${ESC}[38;5;231mp"
[[ $row3 == "$want"* ]] || e2e_fail "foreground colours: $(cat -v <<<"$row3")"
row4=$(sed -n 4p <<<"$sgr")
[[ $row4 == *"0${ESC}[48;5;19m1${ESC}[48;5;34m2${ESC}[48;5;37m3${ESC}[48;5;124m4${ESC}[48;5;127m5${ESC}[48;5;130m6${ESC}[48;5;248m7"* ]] ||
    e2e_fail "background colours: $(cat -v <<<"$row4")"
row5=$(sed -n 5p <<<"$sgr")
[[ $row5 == *"${ESC}[5m"*BLINK* && $row5 == *"${ESC}[38;5;227m"* && $row5 == *"${ESC}[48;5;124m"* ]] ||
    e2e_fail "blinking yellow on red: $(cat -v <<<"$row5")"

# Keys as the program reads them.
for case in "Up:KEY 0 72" "Down:KEY 0 80" "Left:KEY 0 75" "Right:KEY 0 77" "Home:KEY 0 71" "End:KEY 0 79" \
            "PageUp:KEY 0 73" "PageDown:KEY 0 81" "IC:KEY 0 82" "DC:KEY 0 83" "F1:KEY 0 59" "F10:KEY 0 68" \
            "F11:KEY 0 133" "F12:KEY 0 134" "BSpace:KEY 8" "Enter:KEY 13" "Escape:KEY 27" "x:KEY 120" \
            "M-a:KEY 0 30" "M-1:KEY 0 120"; do
    e2e_keys "${case%%:*}"
    e2e_wait_for "${case#*:}"
    expect_line 10 "${case#*:}"
done
e2e_keys -l "é"
e2e_wait_for "KEY 130"
e2e_keys q
expect_given_back 0

# --- Each kind of terminal gets the colours it can show.
colour_case() {  # ENV ROW-3-PREFIX ROW-4-PART WHAT
    e2e_restart
    e2e_start 80 25 LANG=C.UTF-8 "$1" --
    e2e_wait_for PROBE
    local sgr
    sgr=$(e2e_screen_sgr)
    [[ $(sed -n 3p <<<"$sgr") == "$2"* ]] || e2e_fail "$4 foregrounds: $(sed -n 3p <<<"$sgr" | cat -v)"
    [[ $(sed -n 4p <<<"$sgr") == *"$3"* ]] || e2e_fail "$4 backgrounds: $(sed -n 4p <<<"$sgr" | cat -v)"
    e2e_keys q
    expect_given_back 0
}
# Direct colour: the PC colours themselves.
colour_case COLORTERM=truecolor "${ESC}[38;2;0;0;0m${ESC}[48;2;170;170;170ma${ESC}[38;2;0;0;170m${ESC}[48;2;0;0;0mb" \
    "${ESC}[48;2;170;85;0m6" "direct colour"
# Eight colours (xterm, screen, linux): bright text in bold, bright grounds as normal.
eight="${ESC}[30m${ESC}[47ma${ESC}[34m${ESC}[40mb${ESC}[32mc${ESC}[36md${ESC}[31me${ESC}[35mf${ESC}[33mg${ESC}[37mh"
eight+="${ESC}[1m${ESC}[30mi${ESC}[34mj${ESC}[32mk${ESC}[36ml${ESC}[31mm${ESC}[35mn${ESC}[33mo${ESC}[37mp"
for term in xterm xterm-color screen linux; do
    colour_case TERM=$term "$eight" "${ESC}[44m1${ESC}[42m2${ESC}[46m3${ESC}[41m4${ESC}[45m5${ESC}[43m6${ESC}[47m7" "$term"
done
# NO_COLOR: the monochrome presentation.
colour_case NO_COLOR=1 "${ESC}[7ma${ESC}[0m${ESC}[39m${ESC}[49mbcdefgh${ESC}[1mijklmnop" "${ESC}[7m1234567" "monochrome"

# --- 100 x 31: the grid stands centred (3 lines down, 10 columns in).
e2e_restart
e2e_start 100 31 LANG=C.UTF-8 --
e2e_wait_for PROBE
expect_line 4 "          PROBE"
expect_line 28 "$(printf '%89sZ' '')"
e2e_keys q
expect_given_back 0

# --- Too small: the request alone, keys typed meanwhile dropped, then
# everything once the window is large enough (no key needed).
e2e_restart
e2e_start 60 20 LANG=C.UTF-8 --
e2e_wait_for "Please make this window"
e2e_screen | grep -q "Keys are ignored" || e2e_fail "the request does not say keys are ignored"
e2e_screen | grep -q PROBE && e2e_fail "grid drawn in a small window"
e2e_keys x y
sleep 0.5
e2e_resize 80 24
e2e_wait_for PROBE
expect_line 3 "abcdefghijklmnop"
sleep 0.5
[[ -z $(e2e_screen | sed -n 10p) ]] || e2e_fail "a key typed unseen was answered"
e2e_keys z
e2e_wait_for "KEY 122"
e2e_resize 70 20
e2e_wait_for "Please make this window"
e2e_keys x
sleep 0.5
e2e_resize 80 25
e2e_wait_for PROBE
sleep 0.5
expect_line 10 "KEY 122"
e2e_keys q
expect_given_back 0

# --- SIGTERM, SIGHUP and a crash, in the program's thread or a helper's,
# give the terminal back too.
for way in TERM HUP SEGV THREAD-SEGV; do
    e2e_restart
    e2e_start 80 25 LANG=C.UTF-8 -- --pid-file "$PID_FILE"
    e2e_wait_for PROBE
    case $way in
        SEGV) e2e_keys s; expected=139 ;;
        THREAD-SEGV) e2e_keys t; expected=139 ;;
        TERM) kill -TERM "$(cat "$PID_FILE")"; expected=143 ;;
        HUP) kill -HUP "$(cat "$PID_FILE")"; expected=129 ;;
    esac
    expect_given_back "$expected"
done

# --- Graphics mode: the page at 80 x 25 in half blocks, text over them,
# centred in a larger window.
e2e_restart
e2e_start 80 25 LANG=C.UTF-8 -- --graphics
e2e_wait_for PROBE
expect_line 3 "abcdefghijklmnop$(printf '▀%.0s' {1..64})"
e2e_keys q
expect_given_back 0
e2e_restart
e2e_start 100 31 LANG=C.UTF-8 -- --graphics
e2e_wait_for PROBE
expect_line 3 ""
expect_line 6 "          abcdefghijklmnop$(printf '▀%.0s' {1..64})"
e2e_keys q
expect_given_back 0

# --- A terminal that cannot place the cursor is refused before the screen is taken.
e2e_restart
E2E_PROGRAM= e2e_start 80 25 TERM=dumb --
[[ $(e2e_wait_exit) == 2 ]] || e2e_fail "TERM=dumb not refused with status 2"
e2e_wait_for 'kestrix: terminal type "dumb"'
[[ $(e2e_pane '#{alternate_on}') == 0 ]] || e2e_fail "screen taken for TERM=dumb"

echo "terminal front end: ok"
