#!/usr/bin/env bash
# The dictionary when its disk or file lets it down, from outside: a full
# disk keeps the words typed and writes them once there is room (and the end
# says what it could not back up), a write-protected dictionary says once
# that nothing is learned, and at start a dictionary that is no dictionary,
# a folder in its place, or a dictionary whose backup is unusable too, is
# kept aside with a notice that names it, and the keyboard goes on.
source "$(dirname "$0")/lib.sh"
e2e_setup
setxkbmap us

DB="$DATA_DIR/klavo-en.db3"
STARTER="$(dirname "$KLAVO_BIN")/klavo-en.db3"
MOUNTS=()
cleanup() {
    local m
    for m in "${MOUNTS[@]}"; do umount "$m" 2>/dev/null; done
    e2e_teardown
}
trap cleanup EXIT

# Key code of a lower-case letter (its capital's ASCII code).
code_of() { printf '0x%X' "$(printf '%d' "'${1^^}")"; }
# type_word WORD: clicks its letters and a space.
type_word() {
    local w="$1" i
    for ((i = 0; i < ${#w}; i++)); do click_key "$(code_of "${w:i:1}")" || return 1; done
    click_key 0x20
}
usage_of() { sqlite3 "$DB" "SELECT usage_counter FROM words WHERE word = '$1' COLLATE BINARY;" 2>/dev/null; }
learned() { [ "$(usage_of "$1")" -ge 1 ] 2>/dev/null; }
linked() {
    [ "$(sqlite3 "$DB" "SELECT count(*) FROM links l, words a, words b WHERE l.left_id = a.id AND
          l.right_id = b.id AND a.word = '$1' COLLATE BINARY AND b.word = '$2' COLLATE BINARY;")" = 1 ]
}
db_damaged() { ! db_sound "$1"; }
notice_count() { xdotool search --onlyvisible --name '^Klavo$' 2>/dev/null | wc -l; }
close_notices() {
    local w
    for w in $(xdotool search --onlyvisible --name '^Klavo$' 2>/dev/null); do xdotool windowclose "$w" 2>/dev/null; done
    sleep 0.3
}
# run_klavo: the keyboard with -debug, its terminal output in $KLAVO_OUT.
KLAVO_OUT="$E2E_TMP/klavo-out.txt"
run_klavo() {
    "$KLAVO_BIN" -debug > "$KLAVO_OUT" 2>&1 &
    KLAVO_PID=$!
    E2E_PIDS+=($KLAVO_PID)
    wait_klavo 30 && sleep 0.5
    KLAVO_WIN=$(xdotool search --all --onlyvisible --pid "$KLAVO_PID" --name "^${TITLE}\$" | head -n1)
}
fresh_data() {
    rm -rf "$DATA_DIR"
    settings "autocapitalize=0
language=en
dblanguage=en"
}

if [ "$(id -u)" = 0 ]; then
    # 1. A small disk (tmpfs) that holds the data folder fills up while
    #    words are typed: they are kept, the user is told once, and once
    #    there is room the next word writes them all, each after the word it
    #    followed.
    mkdir -p "$XDG_DATA_HOME"
    mount -t tmpfs -o size=2400k tmpfs "$XDG_DATA_HOME" && MOUNTS+=("$XDG_DATA_HOME")
    fresh_data
    cp "$STARTER" "$DB"
    start_sink
    run_klavo
    check "the keyboard starts on the small disk" test -n "$KLAVO_WIN"
    type_word vqab
    check "a word is typed while there is room" wait_text "vqab " 5
    dd if=/dev/zero of="$XDG_DATA_HOME/filler" bs=4096 status=none 2>/dev/null
    check "the disk is full" test "$(df --output=avail -B1 "$XDG_DATA_HOME" | tail -n1 | tr -d ' ')" -lt 4096
    type_word vqcd
    type_word vqef
    check "typing goes on on a full disk" wait_text "vqab vqcd vqef " 5
    check "a notice says the disk is full" notice_shown
    check "it says so once" test "$(notice_count)" = 1
    close_notices
    type_word vqgh
    sleep 1
    check "no second notice for the next word" test "$(notice_count)" = 0
    rm -f "$XDG_DATA_HOME/filler"
    type_word vqij
    check "typing goes on" wait_text "vqab vqcd vqef vqgh vqij " 5
    sleep 0.5
    check "the log says the words kept in memory were written" grep -q "words kept in memory written, 0 left" "$KLAVO_LOG"
    stop_keyboard 30
    for w in vqab vqcd vqef vqgh vqij; do check "$w is in the dictionary" learned "$w"; done
    check "vqcd follows vqab" linked vqab vqcd
    check "vqgh follows vqef" linked vqef vqgh
    check "vqij follows vqgh" linked vqgh vqij
    check "the backup holds the words" bash -c "sqlite3 '$DATA_DIR/backup/klavo-en.db3' \"SELECT word FROM words WHERE word = 'vqij' COLLATE BINARY;\" | grep -qx vqij"

    # 2. The disk fills up after a word and stays full to the end: the end
    #    says which files it could not back up, and why; the word written
    #    before is kept (in the log beside the dictionary) for the next start.
    close_notices
    start_sink
    run_klavo
    type_word vqkl
    check "a word is typed" wait_text "vqkl " 5
    sleep 0.5
    dd if=/dev/zero of="$XDG_DATA_HOME/filler" bs=4096 status=none 2>/dev/null
    type_word vqmn
    check "a notice says the disk is full" notice_shown
    close_notices
    stop_keyboard 30
    check "the end says the dictionary could not be backed up, and why" \
        grep -q "klavo: not backed up to $DATA_DIR/backup/: klavo-en.db3: .*full" "$KLAVO_OUT"
    # A start with -debug while the disk is still full: the log cannot be
    # written, and the keyboard starts and ends normally (closing the log
    # file once freed it twice).
    run_klavo
    check "the keyboard starts with -debug on a full disk" test -n "$KLAVO_WIN"
    close_notices
    stop_keyboard 30
    check "... and ends normally" test "${EXIT_CODE:-1}" -eq 0
    check "... without a crash report" bash -c "! ls '$DATA_DIR'/Klavo-crash-* > /dev/null 2>&1"
    rm -f "$XDG_DATA_HOME/filler"
    check "the dictionary is sound" db_sound "$DB"
    check "the word typed while there was room is kept" learned vqkl
    umount "$XDG_DATA_HOME" && MOUNTS=()

    # 3. A write-protected dictionary (a read-only mount: root writes any
    #    file): typing works, nothing is learned, and the user and the log
    #    are told once.
    fresh_data
    cp "$STARTER" "$DB"
    mount --bind "$DB" "$DB" && MOUNTS+=("$DB") && mount -o remount,bind,ro "$DB"
    start_sink
    run_klavo
    type_word vqop
    check "typing works with a write-protected dictionary" wait_text "vqop " 5
    check "a notice says the dictionary cannot be written" notice_shown
    check "the log says so" grep -q "database not writable, nothing is learned: $DB" "$KLAVO_LOG"
    close_notices
    type_word vqqr
    sleep 1
    check "it says so once" test "$(notice_count)" = 0
    stop_keyboard 30
    umount "$DB" && MOUNTS=()
    check "nothing was learned" bash -c "! sqlite3 '$DB' \"SELECT word FROM words WHERE word = 'vqop' COLLATE BINARY;\" | grep -q ."
else
    echo "skipped: the full disk and the write-protected dictionary need root (a tmpfs, a read-only mount)"
fi

# 4. At start, a dictionary in a bad state is kept aside and replaced by its
#    backup, with a notice that says so.  First a normal run makes the backup.
fresh_data
run_klavo
stop_keyboard 30
check "the backup is made" db_sound "$DATA_DIR/backup/klavo-en.db3"

# 4a. An SQLite file of another program in the dictionary's place.
rm -f "$DB"
sqlite3 "$DB" "CREATE TABLE notes (text TEXT); INSERT INTO notes VALUES ('mine');"
run_klavo
check "a notice says the dictionary was replaced" notice_shown
check "the log says so" grep -q "replaced by its backup copy.*kept as $DB.damaged\." "$KLAVO_LOG"
check "the file of another program is kept aside" \
    bash -c "[ \"\$(sqlite3 '$DB.damaged' 'SELECT text FROM notes;')\" = mine ]"
check "the dictionary is the backup again" \
    bash -c "[ \"\$(sqlite3 '$DB' 'SELECT count(*) FROM words;')\" -gt 1000 ]"
close_notices
stop_keyboard 30

# 4b. A folder in the dictionary's place: moved aside, the backup used.
rm -f "$DB"
mkdir "$DB"
echo "mine" > "$DB/inside.txt"
run_klavo
check "a notice says the dictionary was replaced" notice_shown
check "the folder is kept aside under a name of its own" test "$(cat "$DB.damaged2/inside.txt")" = mine
check "the earlier kept file is still there" test -s "$DB.damaged"
check "the dictionary is a sound file again" db_sound "$DB"
close_notices
stop_keyboard 30

# 4c. The dictionary and its backup both damaged: both are kept aside, the
#     notice names the file and the reason, and the keyboard starts from
#     the starter dictionary.
head -c 60000 /dev/urandom > "$DB"
head -c 60000 /dev/urandom > "$DATA_DIR/backup/klavo-en.db3"
cp "$DB" "$E2E_TMP/damaged-db"
cp "$DATA_DIR/backup/klavo-en.db3" "$E2E_TMP/damaged-backup"
start_sink
run_klavo
check "a notice says what happened" notice_shown
check "it names the file and the reason" grep -q "The dictionary $DB could not be used (damaged" "$KLAVO_LOG"
check "and why the backup could not be used" grep -q "neither could its backup copy (damaged" "$KLAVO_LOG"
check "the log says so" grep -q "dictionary $DB unusable (damaged: .*), its backup too (damaged" "$KLAVO_LOG"
check "the damaged dictionary is kept" cmp -s "$DB.damaged3" "$E2E_TMP/damaged-db"
check "the damaged backup is kept" cmp -s "$DATA_DIR/backup/klavo-en.db3.damaged" "$E2E_TMP/damaged-backup"
check "the dictionary is the starter one" \
    test "$(sqlite3 "$DB" 'SELECT count(*) FROM words;')" = "$(sqlite3 "$STARTER" 'SELECT count(*) FROM words;')"
close_notices
type_word vqst
check "typing and learning go on" wait_text "vqst " 5
stop_keyboard 30
check "the new dictionary learned the word" learned vqst
check "the end backs the new dictionary up" db_sound "$DATA_DIR/backup/klavo-en.db3"

e2e_finish
