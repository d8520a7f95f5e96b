#!/usr/bin/env bash
# The better proposals as a user switches them on: the check box of the Word
# prediction page, clicked with the real pointer, fills the proposal keys at
# once (before the first letter the most frequent words), a proposal clicked
# then types its word into a real application, the choice is kept in
# Klavo.ini over a restart, and switched off the keys before the first letter
# are empty again.
source "$(dirname "$0")/a11y.sh"
source "$(dirname "$0")/lib.sh"
# The page is found through the accessibility bus: the toolkit must join it.
join_a11y_bus
e2e_setup
setxkbmap us

SETTINGS_TITLE="Settings:"
GEAR=0x400
BETTER_BOX="better proposals (more context, frequent words, passed-over words dropped)"
DB="$DATA_DIR/klavo-en.db3"

proposal_count() { proposals | grep -c . ; }
# wait_count_above N / wait_count N: the proposal keys show more than / exactly N words.
wait_count_above() {
    local i
    for i in $(seq 1 50); do
        [ "$(proposal_count)" -gt "$1" ] && return 0
        sleep 0.1
    done
    echo "proposals: $(proposals | tr '\n' '|')" >&2
    return 1
}
wait_count() {
    local i
    for i in $(seq 1 50); do
        [ "$(proposal_count)" -eq "$1" ] && return 0
        sleep 0.1
    done
    echo "proposals: $(proposals | tr '\n' '|')" >&2
    return 1
}
settings_hidden() {
    local i
    for i in $(seq 1 50); do
        xdotool search --onlyvisible --name "^${SETTINGS_TITLE}\$" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    return 1
}
open_word_page() {
    click_key $GEAR
    wait_window "$SETTINGS_TITLE" 10 && UI wait "page tab" "Word prediction" 10 &&
        UI click "page tab" "Word prediction" && UI wait "check box" "$BETTER_BOX" 10
}

mkdir -p "$DATA_DIR"
printf 'displaysplash=0\nlanguage=en\n' > "$DATA_DIR/Klavo.ini"
start_sink
start_klavo -debug
wait_klavo 30 && sleep 0.5
check "before the first letter the plain proposals leave the keys empty" wait_count 0

check "the Word prediction page shows the better proposals box" open_word_page
check "the box is off by default" test "$(UI checked "check box" "$BETTER_BOX")" = 0
UI click "check box" "$BETTER_BOX"
check "a click checks it" test "$(UI checked "check box" "$BETTER_BOX")" = 1
click_key $GEAR
settings_hidden
check "the proposal keys show words before the first letter at once" wait_count_above 0
first=$(proposals | head -n1)
echo "first proposal: $first (from $(proposals | tr '\n' '|'))"
click_key 0x401 1
check "the clicked proposal types its word and a space into the application" wait_text "$first "
check "the focus stayed on the application" focus_on_sink
kill -TERM "$KLAVO_PID"
wait_exit "$KLAVO_PID" 20
check "the choice is stored in Klavo.ini" test "$(ini_value prediction_better)" = 1
check "the dictionary has its table of word triples" \
    test "$(sqlite3 "$DB" "SELECT count(*) FROM sqlite_master WHERE name='triples';")" = 1

start_sink
start_klavo -debug
wait_klavo 30 && sleep 0.5
check "after a restart the keys show words before the first letter" wait_count_above 0
check "the page shows the box checked" open_word_page
check "... checked" test "$(UI checked "check box" "$BETTER_BOX")" = 1
UI click "check box" "$BETTER_BOX"
check "a click unchecks it" test "$(UI checked "check box" "$BETTER_BOX")" = 0
click_key $GEAR
settings_hidden
check "switched off, the keys before the first letter are empty again" wait_count 0
click_keys 0x54 0x48
check "typing t and h still fills the keys" wait_count_above 0
kill -TERM "$KLAVO_PID"
wait_exit "$KLAVO_PID" 20
check "switched off is stored too" test "$(ini_value prediction_better)" = 0

e2e_finish
