#!/usr/bin/env bash
# Bad input at start-up: the keyboard still comes up with defaults, says what
# it could not do, and deletes nothing the user had.
source "$(dirname "$0")/lib.sh"
e2e_setup

# 1. A malformed settings file.
mkdir -p "$DATA_DIR"
printf 'displaysplash=0\nthis line has no equals sign\n[UI\nmainx=abc\n\xff\xfe\x00garbage\n' > "$DATA_DIR/Klavo.ini"
cp "$DATA_DIR/Klavo.ini" "$E2E_TMP/original.ini"
start_klavo
check "starts with a malformed Klavo.ini" wait_window "$TITLE" 30
close_window "$TITLE"
check "ends normally" wait_exit "$KLAVO_PID" 20
kept=no
for f in "$DATA_DIR"/Klavo.ini*; do cmp -s "$f" "$E2E_TMP/original.ini" && kept=yes; done
check "the malformed file is kept" test "$kept" = yes

# 2. A settings file that cannot be read (a folder stands in its place).
rm -rf "$DATA_DIR"
mkdir -p "$DATA_DIR/Klavo.ini"
start_klavo
check "starts when Klavo.ini cannot be read" wait_window "$TITLE" 30
check "says it could not read the settings" wait_window "Klavo" 10
kill -TERM "$KLAVO_PID"
check "ends normally" wait_exit "$KLAVO_PID" 20
check "what stood there is untouched" test -d "$DATA_DIR/Klavo.ini"

# 3. A data folder that cannot be created (a file stands in its place).
rm -rf "$DATA_DIR"
mkdir -p "$XDG_DATA_HOME"
echo "not a folder" > "$DATA_DIR"
start_klavo
check "starts when the data folder cannot be made" wait_window "$TITLE" 30
check "says the data folder cannot be written" wait_window "Klavo" 10
kill -TERM "$KLAVO_PID"
check "ends normally" wait_exit "$KLAVO_PID" 20
check "the file in its place is untouched" grep -qx "not a folder" "$DATA_DIR"
rm -f "$DATA_DIR"

# 4. A translation file with broken lines, in a program folder of its own.
APP="$E2E_TMP/app"
mkdir -p "$APP/translations"
cp "$KLAVO_BIN" "$APP/klavo"
printf '\xef\xbb\xbfKLAVO=Klavo\nno equals here\n  KB_QUIT=indented\n=empty key\n\xc3\x28broken utf8=x\nKB_SPACE=Space\n' > "$APP/translations/Klavo_en.txt"
mkdir -p "$DATA_DIR"
printf 'displaysplash=0\nlanguage=en\n' > "$DATA_DIR/Klavo.ini"
KLAVO_BIN="$APP/klavo"
start_klavo
check "starts with a broken translation file" wait_window "$TITLE" 30
close_window "$TITLE"
check "ends normally" wait_exit "$KLAVO_PID" 20
check "keeps the language" grep -qx 'language=en' "$DATA_DIR/Klavo.ini"

# 5. A dictionary in the data folder that is no database, without a backup,
#    and a program folder without a starter dictionary: the file is kept
#    aside as it is, and an empty dictionary takes its place.
KLAVO_BIN="$E2E_TMP/app/klavo"
rm -rf "$DATA_DIR"
mkdir -p "$DATA_DIR"
printf 'displaysplash=0\nlanguage=en\ndblanguage=en\n' > "$DATA_DIR/Klavo.ini"
head -c 40000 /dev/urandom > "$DATA_DIR/klavo-en.db3"
cp "$DATA_DIR/klavo-en.db3" "$E2E_TMP/original.db3"
start_klavo -debug
check "starts with a dictionary that is no database" wait_window "$TITLE" 30
check "says what became of the dictionary" wait_window "Klavo" 10
check "the log names the file and the reason" \
    grep -q "dictionary $DATA_DIR/klavo-en.db3 unusable (damaged: file is not a database), its backup too (missing)" \
    "$DATA_DIR/Klavo-log.txt"
kill -TERM "$KLAVO_PID"
check "ends normally" wait_exit "$KLAVO_PID" 20
check "the damaged file is kept aside as it was" cmp -s "$DATA_DIR/klavo-en.db3.damaged" "$E2E_TMP/original.db3"
check "a sound empty dictionary took its place" db_sound "$DATA_DIR/klavo-en.db3"

e2e_finish
