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

e2e_finish
