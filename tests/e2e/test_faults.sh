#!/usr/bin/env bash
# A user's bad day, from outside: a timing value far out of range, a group
# written twice into Klavo.ini by hand, an enormous Klavo.ini, a dictionary
# damaged on disk, languages switched during a session, and a command socket
# folder that is not private.  The keyboard keeps typing, says what it did,
# and loses nothing.
source "$(dirname "$0")/lib.sh"
e2e_setup
setxkbmap us

DB="$DATA_DIR/klavo-en.db3"
db_damaged() { ! db_sound "$1"; }
close_notices() {
    local w
    for w in $(xdotool search --onlyvisible --name '^Klavo$' 2>/dev/null); do xdotool windowclose "$w" 2>/dev/null; done
}

# 1. A pause between key events of 100 s: one click types one "a", the
#    keyboard keeps answering, and the value is stored as the longest pause
#    the settings offer.
settings "keyboardevent_delay_ms=100000"
start_sink
run_keyboard
click_key 0x41
check "one click types one a, no key held down for seconds" wait_text "a" 3
sleep 1
check "no repeated a arrived afterwards" test "$(sink_text)" = "a"
click_key 0x42
check "the keyboard still answers" wait_text "ab" 3
stop_keyboard
check "the stored pause is the longest one offered" grep -qx "keyboardevent_delay_ms=50" "$DATA_DIR/Klavo.ini"

# 2. A group written twice (as a person editing [macrokeys] by hand does):
#    every value is read, the later one of a key wins.
settings "[UI]
mainx=100
[macrokeys]
label_00=First
[UI]
mainy=120
mainx=40
[macrokeys]
text_00=hello"
run_keyboard
check "the keyboard starts with the repeated group" test -n "$KLAVO_WIN"
stop_keyboard
check "the file holds the group once" test "$(grep -c '^\[UI\]' "$DATA_DIR/Klavo.ini")" = 1
check "the value of the first copy of a group is kept" grep -qx "label_00=First" "$DATA_DIR/Klavo.ini"
check "the value of the second copy of a group is kept" grep -qx "text_00=hello" "$DATA_DIR/Klavo.ini"

# 3. An enormous Klavo.ini: a line of 1 MB and 10 MB of other lines.  The
#    keyboard starts, the long line goes into the copy of the broken file.
settings "dwelldelayms=1500"
python3 - "$DATA_DIR/Klavo.ini" <<'PY'
import sys
with open(sys.argv[1], "a") as f:
    f.write("text_09=" + "x" * 1048576 + "\n")
    for i in range(2000):
        f.write("key_%d=%s\n" % (i, "y" * 200))
    for i in range(2000):
        f.write("junk line %d without equals %s\n" % (i, "z" * 200))
    f.write("[junk]\n")
    for i in range(40000):
        f.write("k%d=%s\n" % (i, "v" * 200))
PY
start=$(date +%s%N)
run_keyboard
took=$(( ($(date +%s%N) - start) / 1000000 ))
echo "start with an enormous Klavo.ini: $took ms"
check "the keyboard starts with an enormous Klavo.ini" test -n "$KLAVO_WIN"
close_notices
stop_keyboard
check "the whole original is kept in the copy" test "$(stat -c %s "$DATA_DIR/Klavo.ini.broken")" -gt 10000000
check "the long line is gone from the settings file" bash -c "! grep -q '^text_09=xxxx' '$DATA_DIR/Klavo.ini'"
check "the readable value survived" grep -qx "dwelldelayms=1500" "$DATA_DIR/Klavo.ini"

# 4. Languages switched during a session: the end backs up every dictionary.
rm -rf "$DATA_DIR"
settings "language=en"
printf 'dblanguage=en\n' >> "$DATA_DIR/Klavo.ini"
start_sink
run_keyboard
"$KLAVO_BIN" --send wpl=de
sleep 1
"$KLAVO_BIN" --send wpl=en
sleep 1
"$KLAVO_BIN" --send wpl=de
sleep 1
close_window "$TITLE"
wait_exit "$KLAVO_PID" 20
check "the English dictionary is in the backup" test -s "$DATA_DIR/backup/klavo-en.db3"
check "the German dictionary is in the backup" test -s "$DATA_DIR/backup/klavo-de.db3"
check "the English backup is sound" db_sound "$DATA_DIR/backup/klavo-en.db3"
check "the German backup is sound" db_sound "$DATA_DIR/backup/klavo-de.db3"

# 5. Three pages in the middle of the dictionary overwritten after a normal
#    run: the next start restores it from the backup and keeps the damaged
#    file; the backup is never overwritten with the damaged one.
page=$(sqlite3 "$DB" 'PRAGMA page_size;')
pages=$(sqlite3 "$DB" 'PRAGMA page_count;')
dd if=/dev/urandom of="$DB" bs="$page" seek=$((pages / 2)) count=3 conv=notrunc status=none
check "the dictionary is damaged now" db_damaged "$DB"
start_klavo -debug
wait_klavo 30
check "a notice says the dictionary was restored" notice_shown
check "the log says so too" grep -q "replaced by its backup copy" "$KLAVO_LOG"
check "the restored dictionary is sound" db_sound "$DB"
check "the damaged file is kept aside" test -s "$DB.damaged"
close_notices
stop_keyboard
check "the backup is still sound" db_sound "$DATA_DIR/backup/klavo-en.db3"

# A damaged dictionary with no sound backup: the end does not copy it over
# the backup either.
cp "$DATA_DIR/backup/klavo-en.db3" "$E2E_TMP/good-backup.db3"
start_klavo -debug
wait_klavo 30
pages=$(sqlite3 "$DB" 'PRAGMA page_count;')
dd if=/dev/urandom of="$DB" bs="$page" seek=$((pages / 2)) count=3 conv=notrunc status=none
touch "$DB"
stop_keyboard
check "a damaged dictionary is not copied over its backup at the end" \
    cmp -s "$DATA_DIR/backup/klavo-en.db3" "$E2E_TMP/good-backup.db3"
check "the end says which file it did not back up, and why" grep -q "not backed up: klavo-en.db3: damaged" "$KLAVO_LOG"

# 6. The command socket's folder is not private: the keyboard says so once
#    and in its log, and klavo --send says why the socket cannot be used.
#    Needs a second user whose folder in /tmp we may prepare: run as root.
if [ "$(id -u)" = 0 ] && id nobody >/dev/null 2>&1; then
    nobody_uid=$(id -u nobody)
    folder="/tmp/klavo-$nobody_uid"
    had_folder=no
    [ -e "$folder" ] && had_folder=yes && mv "$folder" "$E2E_TMP/saved-folder"
    mkdir -m 755 "$folder"   # root's, and open to others
    home="$E2E_TMP/nobody"
    mkdir -p "$home/data/Klavo" "$home/run"
    printf 'displaysplash=0\n' > "$home/data/Klavo.ini"
    mv "$home/data/Klavo.ini" "$home/data/Klavo/Klavo.ini"
    chmod 755 "$home/run"   # not private: the socket falls back to $folder
    chown -R nobody "$home"
    copy_program
    chmod 755 "$E2E_TMP"
    runuser -u nobody -- env DISPLAY="$DISPLAY" HOME="$home" XDG_DATA_HOME="$home/data" \
        XDG_RUNTIME_DIR="$home/run" NO_AT_BRIDGE=1 "$PROG/klavo" -debug > "$E2E_TMP/nobody.log" 2>&1 &
    nobody_pid=$!
    E2E_PIDS+=($nobody_pid)
    check "the keyboard of a user without a private socket folder starts" wait_window "$TITLE" 30
    check "it shows a notice about the command socket" notice_shown
    check "its log names the folder" grep -q "command service off: $folder belongs to another user" \
        "$home/data/Klavo/Klavo-log.txt"
    kill -TERM "$nobody_pid"
    wait_exit "$nobody_pid" 20
    runuser -u nobody -- env DISPLAY="$DISPLAY" XDG_RUNTIME_DIR="$home/run" \
        "$PROG/klavo" --send hide 2> "$E2E_TMP/send.err"
    check "klavo --send says why the socket cannot be used" \
        grep -q "the command socket cannot be used: $folder belongs to another user" "$E2E_TMP/send.err"
    rmdir "$folder"
    [ "$had_folder" = yes ] && mv "$E2E_TMP/saved-folder" "$folder"
else
    echo "skipped: the command socket part needs root to prepare another user's folder"
fi

e2e_finish
