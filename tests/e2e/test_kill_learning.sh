#!/usr/bin/env bash
# Words learned by clicks while the keyboard is killed with SIGKILL at
# random moments: after every kill the dictionary and Klavo.ini pass their
# checks, and every word finished before the kill is in the dictionary.
source "$(dirname "$0")/lib.sh"
e2e_setup
setxkbmap us

ROUNDS="${KLAVO_KILL_ROUNDS:-30}"
DB="$DATA_DIR/klavo-en.db3"
RANDOM=4242

# Key code of a lower-case letter (its capital's ASCII code).
code_of() { printf '0x%X' "$(printf '%d' "'${1^^}")"; }
# The word of a round: two fixed letters and two of the round, so that no
# starter word is among them.
word_of() {
    local n="$1" a=abcdefghijklmnopqrstuvwxyz
    echo "vq${a:$((n % 26)):1}${a:$((n / 26 % 26)):1}"
}
usage_of() { sqlite3 "$DB" "SELECT max(usage_counter) FROM words WHERE lower(word) = '$1';" 2>&1; }
# Every line of the settings file is one the reader understands.
ini_ok() {
    [ -s "$DATA_DIR/Klavo.ini" ] &&
        ! grep -vE '^\s*$|^\s*[;#]|^\s*\[[^]]*\]\s*$|^\s*[^=[:space:]][^=]*=' "$DATA_DIR/Klavo.ini" | grep -q .
}

settings "autocapitalize=0
language=en
dblanguage=en"
finished=()
bad_db=0; bad_ini=0; lost=0
for round in $(seq 1 "$ROUNDS"); do
    start_sink
    start_klavo -debug
    if ! wait_klavo 30; then
        echo "round $round: the keyboard did not start"
        bad_db=$((bad_db + 1))
        continue
    fi
    sleep 0.3
    # One word finished: its letters, then a space.
    word=$(word_of $((round * 2)))
    for ((i = 0; i < ${#word}; i++)); do click_key "$(code_of "${word:i:1}")"; done
    click_key 0x20
    if wait_text "$word " 5; then finished+=("$word"); fi
    # A second word, killed at a random moment while it is clicked.
    word=$(word_of $((round * 2 + 1)))
    ( sleep "0.$((RANDOM % 10))"; kill -9 "$KLAVO_PID" ) &
    killer=$!
    for ((i = 0; i < ${#word}; i++)); do click_key "$(code_of "${word:i:1}")" 2>/dev/null || break; done
    click_key 0x20 2>/dev/null
    wait "$killer"
    kill -9 "$KLAVO_PID" 2>/dev/null
    wait_exit "$KLAVO_PID" 5
    [ "$(sink_text)" = "$(word_of $((round * 2))) $word " ] && finished+=("$word")
    db_sound "$DB" || { echo "round $round: dictionary damaged"; bad_db=$((bad_db + 1)); }
    ini_ok || { echo "round $round: Klavo.ini damaged"; bad_ini=$((bad_ini + 1)); }
    for w in "${finished[@]}"; do
        u=$(usage_of "$w")
        [ -n "$u" ] && [ "$u" -ge 1 ] 2>/dev/null || { echo "round $round: '$w' missing ($u)"; lost=$((lost + 1)); }
    done
done
echo "rounds: $ROUNDS, words finished before a kill: ${#finished[@]}"
check "every dictionary passed its check after every kill" test "$bad_db" = 0
check "Klavo.ini passed its check after every kill" test "$bad_ini" = 0
check "no finished word was lost" test "$lost" = 0
check "words were finished at all" test "${#finished[@]}" -ge "$ROUNDS"

e2e_finish
