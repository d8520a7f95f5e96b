#!/usr/bin/env bash
# The Dictionary page as a user works it: a word typed into a real
# application shows under its first letter, deleting it there takes it out
# of the proposals at once, a correction typed into the page's field with the
# keyboard's own keys merges the misspelling into the right word, and a
# dictionary another program holds is reported and left alone.
source "$(dirname "$0")/a11y.sh"
source "$(dirname "$0")/lib.sh"
# The page is found through the accessibility bus: the toolkit must join it.
join_a11y_bus
e2e_setup

SETTINGS_TITLE="Settings:"
GEAR=0x400
BACK=0x8
SPACE=0x20
DB="$DATA_DIR/klavo-en.db3"
NOT_WRITABLE="The dictionary could not be changed: it is write-protected or in use by another program. Nothing was changed."

settings_shown() { xdotool search --onlyvisible --name "^${SETTINGS_TITLE}\$" >/dev/null 2>&1; }
settings_hidden() {
    local i
    for i in $(seq 1 50); do settings_shown || return 0; sleep 0.1; done
    return 1
}
# The first opening builds every page: on a busy machine it takes a while.
wait_settings() { wait_window "$SETTINGS_TITLE" 20 && UI wait "page tab" "$1" 20; }
# wait_proposed WORD / wait_not_proposed WORD: the proposal keys show it, or not.
wait_proposed() {
    local i
    for i in $(seq 1 50); do proposals | grep -qx "$1" && return 0; sleep 0.1; done
    echo "proposals: $(proposals | tr '\n' '|')" >&2
    return 1
}
wait_not_proposed() {
    local i
    for i in $(seq 1 50); do proposals | grep -qx "$1" || return 0; sleep 0.1; done
    echo "proposals: $(proposals | tr '\n' '|')" >&2
    return 1
}
no_proposals() { [ -z "$(proposals | tr -d '\n')" ]; }
# The usage counter of a word (the shell has no USECASE collation).
usage_of() { sqlite3 "$DB" "SELECT usage_counter FROM words WHERE word = '$1' COLLATE BINARY;"; }
word_count() { sqlite3 "$DB" "SELECT count(*) FROM words WHERE word = '$1' COLLATE BINARY;"; }
# type_word LETTERS: clicks the letter keys (upper-case key codes) of a word.
type_word() {
    local w="${1^^}" i
    for ((i = 0; i < ${#w}; i++)); do click_key "$(printf '0x%02X' "'${w:i:1}")" || return 1; done
}
# The word list's entries as the page shows them.
listed() { UI dump | grep -o "table cell '[^']*'" | sed "s/^table cell '//; s/'\$//"; }
is_listed() { listed | grep -qx "$1"; }
open_dictionary_page() {
    click_key $GEAR
    wait_settings "Dictionary" && UI click "page tab" "Dictionary" && UI wait "push button" "T" 10
}

setxkbmap us
mkdir -p "$DATA_DIR"
printf 'displaysplash=0\nlanguage=en\n' > "$DATA_DIR/Klavo.ini"

# ---- words learned by typing into the target application ----
start_sink
run_keyboard
type_word teh && click_key $SPACE
type_word teh && click_key $SPACE
type_word the && click_key $SPACE
type_word quux && click_key $SPACE
check "the words reach the target" wait_text "teh teh the quux "
stop_keyboard
check "the program ends cleanly" test "$EXIT_CODE" -eq 0
TEH=$(usage_of teh)
THE=$(usage_of the)
check "teh was learned twice" test "$TEH" -ge 2
check "the was counted" test "$THE" -ge 1

start_sink
run_keyboard
type_word qu
check "qu proposes the learned quux" wait_proposed quux
check "the Dictionary page opens" open_dictionary_page
check "its options show their defaults" \
    test "$(UI checked "check box" "Show only used words")$(UI checked "check box" "Confirm deleting word(s)")" = 11
UI click "push button" "Q"
check "the letter Q lists the learned quux" is_listed quux
check "only used words are listed: the shipped question is not" eval '! is_listed question'

# ---- a dictionary held by another program ----
# Another program holds the file for writing until the marker goes.
/usr/bin/python3 - "$DB" "$E2E_TMP/locked" <<'PY' &
import sqlite3, sys, time, os
c = sqlite3.connect(sys.argv[1], isolation_level=None)
c.execute("BEGIN IMMEDIATE")
open(sys.argv[2], "w").close()
while os.path.exists(sys.argv[2]):
    time.sleep(0.1)
c.execute("ROLLBACK")
PY
LOCKER=$!
for i in $(seq 1 50); do [ -f "$E2E_TMP/locked" ] && break; sleep 0.1; done
UI click "table cell" "quux"
UI click "push button" "Delete word(s)"
UI wait "push button" "Yes" 10 && UI click "push button" "Yes"
check "a locked dictionary: the page says it could not be changed" UI wait label "$NOT_WRITABLE" 10
check "... and the word stays in the list" is_listed quux
rm -f "$E2E_TMP/locked"
wait "$LOCKER"

# ---- deleting takes the word out of the proposals at once ----
UI click "table cell" "quux"
UI click "push button" "Delete word(s)"
check "deleting asks first" UI wait "push button" "Yes" 10
UI click "push button" "Yes"
check "the deleted word leaves the list" eval '! is_listed quux'
check "the message of the locked dictionary goes" UI gone label "$NOT_WRITABLE" 5
check "the deleted word leaves the proposals at once" wait_not_proposed quux

# ---- correcting teh to the with the keyboard's own keys ----
UI click "push button" "T"
check "the letter T lists teh and the" eval 'is_listed teh && is_listed the'
UI click "table cell" "teh"
check "the selected word goes into the field" test "$(UI value text "Correct to:")" = "teh"
UI click text "Correct to:"
click_keys $BACK $BACK $BACK
type_word th
check "typing into the page's field proposes nothing" no_proposals
type_word e
check "the keyboard's keys type into the field" test "$(UI value text "Correct to:")" = "the"
UI click "push button" "Apply"
check "after Apply, teh is gone from the list" eval '! is_listed teh'
check "... and the stays, selected in the field" test "$(UI value text "Correct to:")" = "the"
check "nothing typed into the page reached the target" test "$(sink_text)" = "qu"
click_key $GEAR
settings_hidden
check "back in the target, typing works again" eval 'type_word qu && wait_text ququ'
check "... and proposes again, without the deleted word" eval 'wait_proposed question && wait_not_proposed quux'
stop_keyboard
check "the program ends cleanly after the changes" test "$EXIT_CODE" -eq 0
check "quux is gone from the dictionary file" test "$(word_count quux)" = 0
check "teh is gone from the dictionary file" test "$(word_count teh)" = 0
check "the counts of teh were added to the" test "$(usage_of the)" = "$((TEH + THE))"
used_words() { sqlite3 "$DB" "SELECT word FROM words WHERE last_used > 0 ORDER BY id;" | tr '\n' ' '; }
check "nothing typed into the page's field was learned: the only used word is the" test "$(used_words)" = "the "
check "the page's options were stored" grep -q '^dictionary_showonlyused=1' "$DATA_DIR/Klavo.ini"
e2e_finish
