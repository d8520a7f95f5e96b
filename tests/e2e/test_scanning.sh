#!/usr/bin/env bash
# Switch scanning for real: the switch keys F11 (select) and F12 (advance)
# pressed on the physical keyboard type a chosen letter into a real X
# application and never reach it themselves, with one switch and with two;
# the keyboard's own F11 key, clicked with the pointer, does reach it.
source "$(dirname "$0")/lib.sh"
e2e_setup

stop_keyboard() {
    close_window "$TITLE"
    wait_exit "$KLAVO_PID" 20
}

# The highlight as the keyboard logged it last: "group=G index=I code=0xC".
highlight() {
    tr -d '\r' < "$KLAVO_LOG" | grep 'AccessModes::updateScanHighlight:' | tail -n1 |
        sed 's/.*updateScanHighlight: //'
}
# wait_highlight REGEX [SECONDS]: the highlight comes to match REGEX.
wait_highlight() {
    local want="$1" limit="${2:-30}" i
    for i in $(seq 1 $((limit * 20))); do
        grep -Eq "$want" <<< "$(highlight)" && return 0
        sleep 0.05
    done
    echo "highlight: '$(highlight)', wanted '$want'" >&2
    return 1
}
# press_until SWITCH REGEX: presses the switch until the highlight matches
# (two switches: nothing moves without a press).
press_until() {
    local key="$1" want="$2" i
    for i in $(seq 1 200); do
        grep -Eq "$want" <<< "$(highlight)" && return 0
        xdotool key "$key"
        sleep 0.15
    done
    echo "highlight: '$(highlight)', wanted '$want'" >&2
    return 1
}
# The application has the focus (asked again for up to a second, so that a
# failed query of the X server does not count as a lost focus; a keyboard
# that took the focus would keep it).  On failure: who has it.
focus_stayed() {
    local i
    for i in $(seq 1 10); do focus_on_sink && return 0; sleep 0.1; done
    echo "focus on: $(xdotool getwindowfocus getwindowname 2>&1)" >&2
    tail -n 5 "$SINK_KEYS" >&2
    return 1
}
switch_keys_seen() { grep -Ec '^key (F11|F12)$' "$SINK_KEYS"; }

# The letter a (0x41) is in scanning group 6 of the default layout.
WHOLE_GROUP='group=6 index=-1 '
LETTER_A='group=6 index=[0-9]+ code=0x41$'

# ---- one switch: the highlight moves by itself, F11 selects ----
settings "clickmode=2
scanautodelayms=1000"
start_sink
run_keyboard
check "the sink has the focus" focus_on_sink
xdotool key F12
sleep 0.5
check "the advance switch does not start one-switch scanning" \
    bash -c '! grep -q "updateScanHighlight: group=0" "$1"' _ "$KLAVO_LOG"
xdotool key F11
check "the select switch starts scanning at group 0" wait_highlight '^group=0 index=-1 ' 5
check "the groups follow one another up to the letter's group" wait_highlight "$WHOLE_GROUP" 30
xdotool key F11
check "a select highlights the keys of that group one by one up to a" wait_highlight "$LETTER_A" 30
xdotool key F11
check "the next select types a into the application" wait_text "a"
check "scanning goes on from group 0" wait_highlight '^group=0 index=-1 ' 3
check "neither switch key reached the application" test "$(switch_keys_seen)" -eq 0
check "the focus stayed on the application" focus_stayed
check "after the last group the highlight goes" wait_highlight '^group=-1 index=-1 ' 60
check "the keyboard ends" stop_keyboard

# ---- two switches: F12 advances, F11 selects ----
settings "clickmode=3"
start_sink
run_keyboard
check "the sink has the focus" focus_on_sink
check "the advance switch steps to the letter's group" press_until F12 "$WHOLE_GROUP"
xdotool key F11
check "select goes into the group" wait_highlight '^group=6 index=[0-9]+ ' 5
check "the advance switch steps to a" press_until F12 "$LETTER_A"
sleep 1.5
check "nothing moves without a switch" wait_highlight "$LETTER_A" 1
xdotool key F11
check "select types a into the application" wait_text "a"
check "neither switch key reached the application" test "$(switch_keys_seen)" -eq 0

# ---- the keyboard's own F11 key ----
click_key 0x7A
check "the keyboard's F11 key reaches the application" \
    bash -c 'for i in $(seq 1 30); do grep -qx "key F11" "$1" && exit 0; sleep 0.1; done; exit 1' _ "$SINK_KEYS"
check "only that one F11 arrived" test "$(grep -cx 'key F11' "$SINK_KEYS")" -eq 1
check "no F12 arrived" test "$(grep -cx 'key F12' "$SINK_KEYS")" -eq 0
check "the focus stayed on the application" focus_stayed
stop_keyboard

e2e_finish
