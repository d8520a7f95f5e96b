#!/usr/bin/env bash
# Word prediction for real: letters clicked on the keyboard fill the proposal
# keys, a clicked proposal types the rest of its word and a space into a real
# application, the data folder's dictionary learns the word and its pair,
# and after a restart the proposals put the learned word first.
source "$(dirname "$0")/lib.sh"
e2e_setup
setxkbmap us

DB="$DATA_DIR/klavo-en.db3"

nth_proposal() { proposals | sed -n "${1}p"; }
# wait_first WORD: the first proposal key shows WORD.
wait_first() {
    local i
    for i in $(seq 1 50); do
        [ "$(nth_proposal 1)" = "$1" ] && return 0
        sleep 0.1
    done
    echo "proposals: $(proposals | tr '\n' '|')" >&2
    return 1
}
# wait_proposals PREFIX: the first proposal begins with PREFIX (any case).
wait_proposals() {
    local prefix="$1" i first
    for i in $(seq 1 50); do
        first=$(nth_proposal 1)
        [ -n "$first" ] && [[ "${first,,}" == "${prefix,,}"* ]] && return 0
        sleep 0.1
    done
    echo "proposals: $(proposals | tr '\n' '|')" >&2
    return 1
}
# A word as an SQL string literal (words like isn't hold quotes).
sql_text() { printf "'%s'" "${1//\'/\'\'}"; }
# The usage counter of a word in the dictionary (the shell has no USECASE
# collation, so the comparison names its own).
usage_of() {
    sqlite3 "$DB" "SELECT usage_counter FROM words WHERE word = $(sql_text "$1") COLLATE BINARY;"
}
link_count() {
    sqlite3 "$DB" "SELECT l.usage_counter FROM links l, words a, words b
                   WHERE l.left_id = a.id AND l.right_id = b.id
                   AND a.word = $(sql_text "$1") COLLATE BINARY AND b.word = $(sql_text "$2") COLLATE BINARY;"
}

mkdir -p "$DATA_DIR"
printf 'displaysplash=0\nlanguage=en\n' > "$DATA_DIR/Klavo.ini"
start_sink
start_klavo -debug
wait_klavo 30 && sleep 0.5
check "the starter dictionary is copied into the data folder" test -s "$DB"

# t, h: the proposals complete "th".
click_keys 0x54 0x48
check "clicking t and h fills the proposal keys with words that begin with th" wait_proposals "th"
first_word=$(nth_proposal 3)
[ -n "$first_word" ] || first_word=$(nth_proposal 1)
echo "chosen: $first_word (from $(proposals | tr '\n' '|'))"
n=1; while [ "$(nth_proposal $n)" != "$first_word" ]; do n=$((n + 1)); done
click_key 0x401 "$n"
check "the proposal types the rest of its word and a space" wait_text "$first_word "
check "the focus stayed on the target" focus_on_sink

# A second word: its pair with the first is learned too.
click_keys 0x49
check "clicking i proposes words beginning with i" wait_proposals "i"
second_word=$(nth_proposal 2)
echo "second: $second_word (from $(proposals | tr "\n" "|"))"
[ -n "$second_word" ] || second_word=$(nth_proposal 1)
n=1; while [ "$(nth_proposal $n)" != "$second_word" ]; do n=$((n + 1)); done
click_key 0x401 "$n"
check "the second proposal arrives after the first" wait_text "$first_word $second_word "
close_window "$TITLE"
wait_exit "$KLAVO_PID" 20

check "the chosen word is counted in the data folder's dictionary" test "$(usage_of "$first_word")" -ge 1
check "the second word is counted" test "$(usage_of "$second_word")" -ge 1
check "the pair of the two words is counted" test "$(link_count "$first_word" "$second_word")" -ge 1
check "the program folder's starter dictionary is unchanged" \
    test "$(sqlite3 "$(dirname "$KLAVO_BIN")/klavo-en.db3" "SELECT COUNT(*) FROM words WHERE usage_counter > 0;")" = 0

# A text macro of two lines, set while the keyboard is not running.
check "the macros were written at the end" grep -qx "label_00=Text 1" "$DATA_DIR/Klavo.ini"
sed -i 's/^label_00=.*/label_00=Address/; s/^text_00=.*/text_00=Main Street 1\\nSpringfield/' "$DATA_DIR/Klavo.ini"

# After a restart the learned word comes first for its prefix.
start_sink
start_klavo -debug
wait_klavo 30 && sleep 0.5
click_keys 0x54 0x48
check "after a restart the learned word is the first proposal for th" wait_first "$first_word"
# After the learned first word, its successor is proposed before anything is typed.
click_key 0x401 1
check "the learned word is typed again" wait_text "$first_word "
check "the word that followed it is proposed first" wait_first "$second_word"
# The macro mode key shows the macros; the first types its two lines and a space.
click_key 0x414
check "the macro mode key shows the macro labels" wait_first "Address"
click_key 0x401 1
check "the macro types its lines with a Return between them" wait_text "$first_word Main Street 1"$'\r'"Springfield "
check "the focus stayed on the target after the macro" focus_on_sink
kill -TERM "$KLAVO_PID"
wait_exit "$KLAVO_PID" 20

e2e_finish
