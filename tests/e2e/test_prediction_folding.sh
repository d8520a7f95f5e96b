#!/usr/bin/env bash
# Word prediction on the German dictionary: a capital beyond A to Z (Shift,
# then Ö) clicked on the keyboard is completed with the small words it
# begins ("öffentlich"); the chosen word is learned at once and survives a
# SIGKILL of the keyboard (it is in the write-ahead log beside the
# dictionary); after a normal end the dictionary is one file again, in the
# rollback-journal mode that older readers of the format know.
source "$(dirname "$0")/lib.sh"
e2e_setup
setxkbmap de

DB="$DATA_DIR/klavo-de.db3"
OE=$'\xc3\xb6'      # ö
OE_CAP=$'\xc3\x96'  # Ö

# wait_proposal WORD: one of the proposal keys shows WORD; prints its place.
wait_proposal() {
    local i n
    for i in $(seq 1 50); do
        n=$(proposals | grep -nxF -- "$1" | head -n1 | cut -d: -f1)
        [ -n "$n" ] && { echo "$n"; return 0; }
        sleep 0.1
    done
    echo "proposals: $(proposals | tr '\n' '|')" >&2
    return 1
}
usage_of() {
    sqlite3 "$DB" "SELECT max(usage_counter) FROM words WHERE word = '$1' COLLATE BINARY;" 2>&1
}
# Bytes 18 and 19 of the file header: "1 1" in rollback-journal mode.
header_modes() { od -An -tu1 -j18 -N2 "$1" | xargs; }

settings "autocapitalize=0
language=de
dblanguage=de"
start_sink
run_keyboard
check "the German starter dictionary is in the data folder" test -s "$DB"

# Shift, then the key right of L (Ö on a German keymap): the word being
# typed is "Ö".  LIKE folded A to Z only and found no word that begins
# with a small ö for it.
click_key 0xA0 && click_key 0xBA
wait_proposal "${OE}ffentlich" > /dev/null
word=$(proposals | grep "^${OE}" | head -n1)
check "Ö (Shift, ö) is completed with small ö words" test -n "$word"
check "every proposal for Ö begins with ö or Ö" test -z "$(proposals | grep -v "^[${OE}${OE_CAP}]")"
place=$(wait_proposal "$word")
before=$(usage_of "$word")
click_key 0x401 "${place:-1}"
check "the proposal types the rest of the word after the typed capital" wait_text "${OE_CAP}${word:1} "
check "the focus stayed on the target" focus_on_sink

# Killed: the word learned by the proposal is kept.
sleep 0.3
kill -9 "$KLAVO_PID"
wait_exit "$KLAVO_PID" 5
check "a write-ahead log is left by the killed keyboard" test -s "$DB-wal"
check "the word learned before the kill is counted" test "$(usage_of "$word")" -gt "${before:-0}"
check "the dictionary passes its check after the kill" db_sound "$DB"

# A normal start and end folds the log back.
start_sink
run_keyboard
click_key 0xA0 && click_key 0xBA
check "after the restart Ö still proposes $word" wait_proposal "$word"
close_window "$TITLE"
wait_exit "$KLAVO_PID" 20
check "no write-ahead log is left after a normal end" test ! -e "$DB-wal"
check "no log index is left after a normal end" test ! -e "$DB-shm"
check "the dictionary's header says rollback journal" test "$(header_modes "$DB")" = "1 1"
check "the dictionary passes its check" db_sound "$DB"

e2e_finish
