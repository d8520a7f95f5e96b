#!/usr/bin/env bash
# Password fields for real: a GTK application with a password entry and an
# ordinary entry, the accessibility bus running.  A word typed with the
# keyboard's keys into the password entry arrives there but is neither
# proposed nor learned; the same word typed into the ordinary entry is.
# With the Word prediction page's choice switched off, the password entry
# is followed like any other field.
source "$(dirname "$0")/a11y.sh"
source "$(dirname "$0")/lib.sh"
# The target and the settings window must join the accessibility bus.
join_a11y_bus
e2e_setup
setxkbmap us

DB="$DATA_DIR/klavo-en.db3"
TARGET_DIR="$E2E_TMP/target"
GEAR=0x400
SPACE=0x20
# z q x j s e c r e t
WORD_KEYS=(0x5A 0x51 0x58 0x4A 0x53 0x45 0x43 0x52 0x45 0x54)

usage_of() {
    sqlite3 "$DB" "SELECT usage_counter FROM words WHERE word = '$1' COLLATE BINARY;"
}
log_text() { tr -d '\r' < "$KLAVO_LOG"; }
log_lines() { log_text | wc -l; }
# Proposal lines written to the log after line $1.
proposals_since() { log_text | tail -n +"$(($1 + 1))" | grep 'KeyboardWords::proposals:'; }
# wait_field KIND: the keyboard was told that the focus is in a field of
# that kind ("password" or "other") after log line $2.
wait_field() {
    local i
    for i in $(seq 1 50); do
        log_text | tail -n +"$(($2 + 1))" | grep -q "KeyboardWords::focusedField: $1" && return 0
        sleep 0.1
    done
    return 1
}
# wait_entry NAME TEXT: the entry of the target holds exactly TEXT.
wait_entry() {
    local i
    for i in $(seq 1 50); do
        [ "$(cat "$TARGET_DIR/$1" 2>/dev/null)" = "$2" ] && return 0
        sleep 0.1
    done
    echo "$1 entry holds '$(cat "$TARGET_DIR/$1" 2>/dev/null)', wanted '$2'" >&2
    return 1
}
click_entry() {
    local p
    p=$(awk -v n="$1" '$1 == n { print $2, $3 }' "$TARGET_DIR/positions")
    xdotool mousemove $p click 1
    sleep 0.3
}
type_word() { click_keys "${WORD_KEYS[@]}" $SPACE; }

start_target() {
    rm -rf "$TARGET_DIR"
    mkdir -p "$TARGET_DIR"
    /usr/bin/python3 "$E2E_DIR/password_target.py" "$TARGET_DIR" > "$E2E_TMP/target.log" 2>&1 &
    TARGET_PID=$!
    E2E_PIDS+=($TARGET_PID)
    local i
    for i in $(seq 1 100); do
        [ -s "$TARGET_DIR/positions" ] && return 0
        sleep 0.1
    done
    return 1
}

mkdir -p "$DATA_DIR"
# No quick help page at the first start: it would take the focus.
printf 'displaysplash=0\nshowhelp=0\nlanguage=en\n' > "$DATA_DIR/Klavo.ini"
check "the target application shows its two entries" start_target

# ---- the password entry, focused before the keyboard starts ----
click_entry secret
start_klavo -debug
wait_klavo 30 && sleep 1
KLAVO_WIN=$(xdotool search --all --onlyvisible --pid "$KLAVO_PID" --name "^${TITLE}\$" | head -n1)
check "the keyboard reaches the accessibility bus" \
    bash -c "! tr -d '\r' < '$KLAVO_LOG' | grep -q 'password fields cannot be recognised'"
mark=0
check "the password entry that has the focus at the start is recognised" wait_field password "$mark"
type_word
type_word
check "what was typed reached the password entry" wait_entry secret "zqxjsecret zqxjsecret "
check "no proposal was shown while typing the password" \
    bash -c "! tr -d '\r' < '$KLAVO_LOG' | tail -n +$((mark + 1)) | grep 'KeyboardWords::proposals:' | grep -q '\['"

# ---- the ordinary entry ----
mark=$(log_lines)
click_entry plain
check "a click into the ordinary entry is recognised as another field" wait_field other "$mark"
type_word
click_keys 0x5A 0x51
check "the word typed there once is proposed" \
    bash -c "sleep 0.3; tr -d '\r' < '$KLAVO_LOG' | grep 'KeyboardWords::proposals:' | tail -n1 | grep -qF '[zqxjsecret]'"
click_keys 0x58 0x4A 0x53 0x45 0x43 0x52 0x45 0x54 $SPACE
check "what was typed reached the ordinary entry" wait_entry plain "zqxjsecret zqxjsecret "
check "the password entry kept its text" wait_entry secret "zqxjsecret zqxjsecret "
close_window "$TITLE"
check "the keyboard ends cleanly" wait_exit "$KLAVO_PID" 20
check "the word of the ordinary entry is learned twice, the password not at all" test "$(usage_of zqxjsecret)" = 2
check "the choice is stored, on by default" grep -qx "prediction_skip_password_fields=1" "$DATA_DIR/Klavo.ini"

# ---- the choice switched off on the Word prediction page ----
start_klavo -debug
wait_klavo 30 && sleep 1
KLAVO_WIN=$(xdotool search --all --onlyvisible --pid "$KLAVO_PID" --name "^${TITLE}\$" | head -n1)
click_key $GEAR
wait_window "Settings:" 10 && UI wait "page tab" "Word prediction" 10
UI click "page tab" "Word prediction"
NAME="Do not learn or propose words in password fields"
check "the page shows the choice on" test "$(UI checked "check box" "$NAME")" = 1
UI click "check box" "$NAME"
check "a click switches it off" test "$(UI checked "check box" "$NAME")" = 0
click_key $GEAR
sleep 0.5
mark=$(log_lines)
click_entry secret
check "the password entry has the focus again" wait_field password "$mark"
click_keys 0x5A 0x51
check "with the choice off, the password entry gets proposals" \
    bash -c "sleep 0.3; tr -d '\r' < '$KLAVO_LOG' | grep 'KeyboardWords::proposals:' | tail -n1 | grep -qF '[zqxjsecret]'"
click_keys 0x58 0x4A 0x53 0x45 0x43 0x52 0x45 0x54 $SPACE
check "what was typed reached the password entry" wait_entry secret "zqxjsecret zqxjsecret zqxjsecret "
close_window "$TITLE"
check "the keyboard ends cleanly again" wait_exit "$KLAVO_PID" 20
check "with the choice off, the word in the password entry is learned" test "$(usage_of zqxjsecret)" = 3
check "the choice off is stored" grep -qx "prediction_skip_password_fields=0" "$DATA_DIR/Klavo.ini"

e2e_finish
