#!/usr/bin/env bash
# No modifier stays down in the X server after the keyboard ends: normally,
# by SIGTERM, or by a crash.  Shift is latched with a click (the keyboard
# holds it down), the program ends, then a plain "a" typed with xdotool must
# arrive in lower case.
source "$(dirname "$0")/lib.sh"
e2e_setup
setxkbmap us

SHIFT=0xA1
latch_and_end() {
    local how="$1"
    mkdir -p "$DATA_DIR"
    rm -f "$KLAVO_LOG"
    printf 'displaysplash=0\n' > "$DATA_DIR/Klavo.ini"
    start_sink
    start_klavo -debug
    wait_klavo 30 && sleep 0.5
    click_key $SHIFT
    click_key 0x42   # B, typed with the latched Shift
    click_key $SHIFT # latched again, and left latched
    case "$how" in
        close) close_window "$TITLE" ;;
        term) kill -TERM "$KLAVO_PID" ;;
        crash) kill -SEGV "$KLAVO_PID" ;;
        none) ;;
    esac
    [ "$how" = none ] || wait_exit "$KLAVO_PID" 20
    xdotool windowactivate --sync "$SINK_WIN" 2>/dev/null
    xdotool type --delay 50 a
}

# kill -9 leaves no handler to run: the guard process releases the latched
# key within a second of the death.  KEY is the key code to latch, then the
# text a physical "xdotool type" of TYPED gives.
latch_and_kill() {
    local key="$1" typed="$2"
    settings ""
    start_sink
    start_klavo -debug
    wait_klavo 30 && sleep 0.5
    click_key "$key"
    kill -9 "$KLAVO_PID"
    wait_exit "$KLAVO_PID" 5
    sleep 1
    xdotool windowactivate --sync "$SINK_WIN" 2>/dev/null
    xdotool type --delay 50 "$typed"
}

# The guards of keyboards on this test's display (other tests may run
# keyboards of their own meanwhile).
our_guards() {
    local pid
    for pid in $(pgrep -x klavo-keyguard); do
        { tr '\0' '\n' < "/proc/$pid/environ"; } 2>/dev/null | grep -qx "DISPLAY=$DISPLAY" && echo "$pid"
    done
}
guard_running() { [ -n "$(our_guards)" ]; }
# another_guard PID: one guard runs, and it is not PID.
another_guard() { local g; g=$(our_guards); [ -n "$g" ] && [ "$g" != "$1" ] && [ "$(wc -w <<< "$g")" -eq 1 ]; }
# type_physical TEXT: TEXT typed as from a real keyboard into the sink.
type_physical() {
    xdotool windowactivate --sync "$SINK_WIN" 2>/dev/null
    xdotool type --delay 50 "$1"
}

# The control: while the keyboard runs, its latched Shift is down in the
# server, so the same "a" arrives in upper case.
latch_and_end none
check "a latched Shift is held down in the server" wait_text "BA"
kill -TERM "$KLAVO_PID"; wait_exit "$KLAVO_PID" 20
latch_and_end close
check "after a normal end no Shift is down" wait_text "Ba"
latch_and_end term
check "after SIGTERM no Shift is down" wait_text "Ba"
latch_and_end crash
check "after a crash no Shift is down" wait_text "Ba"
check "the crash left a report" bash -c "ls '$DATA_DIR'/Klavo-crash-[0-9]*.txt >/dev/null"

latch_and_kill $SHIFT a
check "after kill -9 with Shift latched a physical a is an a" wait_text "a" 2
check "the guard ended with the keyboard" test -z "$(our_guards)"
latch_and_kill 0xA2 a
check "after kill -9 with Ctrl latched a physical a is an a" wait_text "a" 2
setxkbmap de
latch_and_kill 0xA5 q
check "after kill -9 with AltGr latched a physical q is a q (not @)" wait_text "q" 2
setxkbmap us

# A guard killed on its own is replaced at once, and the keyboard says so in
# its log; the new guard does the old one's work.
settings ""
start_sink
start_klavo -debug
wait_klavo 30 && sleep 0.5
first_guard=$(our_guards)
check "the keyboard runs with one guard" test "$(wc -w <<< "$first_guard")" -eq 1
kill -9 $first_guard
check "a killed guard is replaced by a new one" wait_for 5 another_guard "$first_guard"
check "the log says that the guard ended and a new one runs" \
    wait_for 5 grep -q "the guard of the held keys (pid $first_guard) ended; a new one runs" "$KLAVO_LOG"
click_key $SHIFT
kill -9 "$KLAVO_PID"
wait_exit "$KLAVO_PID" 5
sleep 1
type_physical a
check "after kill -9 the new guard released the latched Shift" wait_text "a" 2

# A keyboard that stops answering (SIGSTOP: a hung main loop looks the
# same from outside) with Shift latched: the guard releases Shift within a
# few seconds, so the user's own typing is not shifted.  Running again, the
# keyboard presses nothing again and shows Shift unlatched.
settings ""
start_sink
start_klavo -debug
wait_klavo 30 && sleep 0.5
click_key $SHIFT
# The notice the keyboard shows afterwards comes up at the pointer: not on a key.
xdotool mousemove 5 5
kill -STOP "$KLAVO_PID"
sleep 3
type_physical a
check "a stopped keyboard's latched Shift is released within seconds" wait_text "a" 2
kill -CONT "$KLAVO_PID"
check "running again, the keyboard learns that its Shift was released" \
    wait_for 5 grep -q "the guard released 1 held keys" "$KLAVO_LOG"
check "... and tells the user" wait_for 5 grep -q "notice: Klavo: Klavo did not respond" "$KLAVO_LOG"
type_physical a
check "it pressed Shift not again" wait_text "aa" 2
click_key $SHIFT
click_key 0x42
check "its Shift key was unlatched: a click latches it and B comes out shifted" wait_text "aaB"
type_physical a
check "and the one-shot Shift went up after the B" wait_text "aaBa"
check "the keyboard still runs" kill -0 "$KLAVO_PID"
check "... with its guard" guard_running
kill -TERM "$KLAVO_PID"; wait_exit "$KLAVO_PID" 20

# Without the guard (killed while the keyboard is stopped, so that no new
# one starts) Shift stays down until the next start releases it.
settings ""
start_sink
start_klavo -debug
wait_klavo 30 && sleep 0.5
check "the keyboard runs with a guard" guard_running
click_key $SHIFT
kill -STOP "$KLAVO_PID"
kill -9 $(our_guards)
kill -9 "$KLAVO_PID"
kill -CONT "$KLAVO_PID" 2>/dev/null
wait_exit "$KLAVO_PID" 5
type_physical a
check "with keyboard and guard killed Shift is still down" wait_text "A"
start_klavo -debug
wait_klavo 30 && sleep 0.5
type_physical a
check "a new start released it" wait_text "Aa"
check "the new start says so in its log" grep -q "keys left down released: 1" "$KLAVO_LOG"
kill -TERM "$KLAVO_PID"; wait_exit "$KLAVO_PID" 20

e2e_finish
