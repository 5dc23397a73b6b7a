#!/usr/bin/env bash
# Stopped and resumed as a job of a shell: while stopped the terminal is as
# it was before (cooked, echoing, cursor shown, the alternate screen left);
# once continued the whole screen is repainted and a key acts at once. Both
# for SIGTSTP from outside and for Ctrl-Z typed as a key.
source "$(dirname "$0")/lib.sh" "$@"

PID_FILE="$E2E_DIR/probe.pid"
# A job-control parent: the probe runs in a process group of its own, the
# terminal's foreground, with a parent in the session (a group without one
# is never stopped).
JOB="$E2E_DIR/job"
cat >"$JOB" <<PERL
#!/usr/bin/perl
use POSIX;
my \$pid = fork;
if (\$pid == 0) {
    setpgid(0, 0);
    \$SIG{TTOU} = 'IGNORE';
    POSIX::tcsetpgrp(0, getpgrp());
    \$SIG{TTOU} = 'DEFAULT';
    exec '$E2E_BUILD/terminal_probe', @ARGV or die "exec: \$!";
}
setpgid(\$pid, \$pid);
waitpid(\$pid, 0);
my \$status = \$?;
\$SIG{TTOU} = 'IGNORE';
POSIX::tcsetpgrp(0, getpgrp());
exit(\$status & 127 ? 128 + (\$status & 127) : \$status >> 8);
PERL
chmod +x "$JOB"

stopped() {  # whether the probe is stopped, waiting up to 5 s
    local i
    for ((i = 0; i < 50; i++)); do
        [[ $(awk '{print $3}' "/proc/$1/stat" 2>/dev/null) == T ]] && return 0
        sleep 0.1
    done
    return 1
}

given_back_while_stopped() {  # WHAT
    local modes
    modes=" $(stty -a <"$(e2e_pane '#{pane_tty}')" | tr '\n' ' ') "
    [[ $modes == *" icanon "* && $modes == *" echo "* && $modes == *" isig "* ]] ||
        e2e_fail "$1: terminal still raw while stopped: $modes"
    [[ $(e2e_pane '#{alternate_on}') == 0 ]] || e2e_fail "$1: still on the alternate screen"
    [[ $(e2e_pane '#{cursor_flag}') == 1 ]] || e2e_fail "$1: cursor hidden while stopped"
    e2e_screen | grep -q PROBE && e2e_fail "$1: the picture left on the screen"
    return 0
}

E2E_PROGRAM="$JOB" e2e_start 80 25 LANG=C.UTF-8 -- --pid-file "$PID_FILE"
e2e_wait_for PROBE
pid=$(cat "$PID_FILE")
key=120
for way in SIGTSTP Ctrl-Z; do
    case $way in
        SIGTSTP) kill -TSTP "$pid" ;;
        Ctrl-Z) e2e_keys C-z ;;
    esac
    stopped "$pid" || e2e_fail "$way: the probe did not stop"
    given_back_while_stopped "$way"
    kill -CONT "$pid"
    e2e_wait_for PROBE
    e2e_screen | grep -q "abcdefghijklmnop" || e2e_fail "$way: not repainted in whole"
    e2e_keys "$(printf "\\x$(printf %x $key)")"
    e2e_wait_for "KEY $key"
    key=$((key + 1))
done
e2e_keys q
[[ $(e2e_wait_exit) == 0 ]] || e2e_fail "exit status"
[[ $(e2e_pane '#{alternate_on}') == 0 ]] || e2e_fail "still on the alternate screen"
echo "PASS"
