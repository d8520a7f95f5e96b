#!/usr/bin/env bash
# The Text macros and Word prediction pages as a user works them: the fields
# are clicked through the accessibility bus and typed into with the
# keyboard's own keys, Apply puts the macro on the proposal keys at once and
# the macro key types its text into a real application; a word option
# changed on its page holds for the next proposal.  A macro text of 100 000
# characters in Klavo.ini is kept but not typed, and the keyboard keeps
# answering.
source "$(dirname "$0")/a11y.sh"
source "$(dirname "$0")/lib.sh"
# The pages are found through the accessibility bus: the toolkit must join it.
join_a11y_bus
e2e_setup

SETTINGS_TITLE="Settings:"
GEAR=0x400
PROPOSAL=0x401
MACRO_MODE=0x414
BACKSPACE=0x8
SPACE=0x20

settings_shown() { xdotool search --onlyvisible --name "^${SETTINGS_TITLE}\$" >/dev/null 2>&1; }
settings_hidden() {
    local i
    for i in $(seq 1 50); do settings_shown || return 0; sleep 0.1; done
    return 1
}
wait_settings() { wait_window "$SETTINGS_TITLE" 10 && UI wait "page tab" "$1" 10; }
# wait_first_proposal TEXT: the first proposal key shows TEXT.
wait_first_proposal() {
    local i
    for i in $(seq 1 30); do
        [ "$(proposals | head -n1)" = "$1" ] && return 0
        sleep 0.1
    done
    echo "proposals: $(proposals | tr '\n' '|'), wanted first '$1'" >&2
    return 1
}
# type_word WORD: clicks the keyboard's letter keys (and Space) for a lower-case word.
type_word() {
    local word="$1" i c
    for ((i = 0; i < ${#word}; i++)); do
        c=${word:i:1}
        if [ "$c" = " " ]; then
            click_key $SPACE || return 1
        else
            click_key "$(printf '0x%X' "'${c^^}")" || return 1
        fi
    done
}
# wait_field ROLE NAME TEXT: the field of the page holds TEXT.
wait_field() {
    local i
    for i in $(seq 1 30); do
        [ "$(UI value "$1" "$2")" = "$3" ] && return 0
        sleep 0.1
    done
    echo "field $2 holds '$(UI value "$1" "$2")', wanted '$3'" >&2
    return 1
}

setxkbmap us
# ---- a macro made on its page with the keyboard's own keys ----
settings "language=en"
start_sink
run_keyboard
check "the keyboard starts" test -n "$KLAVO_WIN"
click_key $MACRO_MODE
check "the macro key switches the proposal keys to the macros" wait_first_proposal "Text 1"
click_key $GEAR
check "the settings window shows the Text macros page" wait_settings "Text macros"
tabs=$(UI tabs | tr '\n' '|')
echo "tabs: $tabs"
# Every tab is in view, the two pages after Layout with the Dictionary
# between them.
check "the two pages come after Layout, every tab in view" \
    test "$tabs" = "Diagnosis|Visual|Layout|Word prediction|Dictionary|Text macros|Click mode|Misc|Info|"
UI click "page tab" "Text macros"
check "the label field shows the first macro's label" wait_field text "Label" "Text 1"

# The pointer clicks the field, then the keyboard's keys type into it.
UI click text "Label"
click_keys $BACKSPACE $BACKSPACE $BACKSPACE $BACKSPACE $BACKSPACE $BACKSPACE
type_word "sig"
check "the label typed with the keyboard's keys reaches the field" wait_field text "Label" "sig"
UI click text "Text"
type_word "best wishes"
check "the text typed with the keyboard's keys reaches the field" wait_field text "Text" "best wishes"
check "nothing is stored before Apply" test "$(proposals | head -n1)" = "Text 1"
UI click "push button" "Apply"
check "Apply shows the new label on the macro key at once" wait_first_proposal "sig"
check "the fields keep the applied macro" wait_field text "Text" "best wishes"

click_key $GEAR
check "the gear key hides the settings window" settings_hidden
check "the focus is back on the target" focus_on_sink
check "nothing was typed into the target while the page was used" test -z "$(sink_text)"
click_key $PROPOSAL 1
check "the macro key types its text and the space after it" wait_text "best wishes "

# ---- a word option changed on its page ----
click_key $GEAR
wait_settings "Word prediction"
UI click "page tab" "Word prediction"
check "the page shows a space after a chosen word" test "$(UI checked "check box" "add space after word")" = 1
UI click "check box" "add space after word"
check "the box is switched off" test "$(UI checked "check box" "add space after word")" = 0
check "without that space there is none to remove before punctuation" \
    test "$(UI enabled "check box" "remove space before punctuations")" = 0
click_key $GEAR
settings_hidden
click_key $MACRO_MODE
click_keys 0x54 0x48
word=$(proposals | head -n1)
check "t and h propose a word" test -n "$word"
click_key $PROPOSAL 1
check "a chosen word now comes without the space after it" wait_text "best wishes $word"
stop_keyboard
check "the program ends cleanly" test "$EXIT_CODE" -eq 0
check "the macro's label is stored" test "$(ini_value label_00)" = "sig"
check "the macro's text is stored" test "$(ini_value text_00)" = "best wishes"
check "the word option is stored" test "$(ini_value autospace)" = 0

# ---- macro texts of 60 000 and 100 000 characters in Klavo.ini ----
# 60 000 fit a line of the settings file: kept, but too long to type.  A
# line of 100 000 is more than the file reads: it is left out, with a copy
# of the file as it was beside it.
long=$(head -c 60000 /dev/zero | tr '\0' 'w')
huge=$(head -c 100000 /dev/zero | tr '\0' 'h')
settings "language=en
[macrokeys]
label_01=Long
text_01=$long
label_02=Huge
text_02=$huge"
started=$(date +%s)
run_keyboard
check "the keyboard starts with them" test -n "$KLAVO_WIN"
check "... in good time" test $(($(date +%s) - started)) -lt 20
check "the user is told about the line left out" UI wait "push button" "OK" 10
UI click "push button" "OK"
check "the file as it was is kept, the 100 000 characters with it" \
    grep -qx "text_02=$huge" "$DATA_DIR/Klavo.ini.broken"
start_sink
click_key $MACRO_MODE
check "the long macro shows on its key" wait_first_proposal "Text 1"
check "... the second one" test "$(proposals | sed -n 2p)" = "Long"
click_key $PROPOSAL 2
sleep 1
check "its key types nothing" test -z "$(sink_text)"
check "... and says why" grep -q "has 60000 characters" "$KLAVO_LOG"
click_key $MACRO_MODE
click_keys 0x4F 0x4B
check "the keyboard still types at once" wait_text "ok" 3
stop_keyboard
check "the program ends cleanly" test "$EXIT_CODE" -eq 0
check "the long text is still in Klavo.ini, whole" test "$(ini_value text_01)" = "$long"

e2e_finish
