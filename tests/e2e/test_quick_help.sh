#!/usr/bin/env bash
# The quick help: the first start opens the manual page of the user-interface
# language once through xdg-open (a recording one on PATH here); later starts
# do not; a program folder without manual pages opens nothing and the
# keyboard keeps running.
source "$(dirname "$0")/lib.sh"
e2e_setup

OPENED="$E2E_TMP/opened"
mkdir -p "$E2E_TMP/bin"
cat > "$E2E_TMP/bin/xdg-open" <<EOF2
#!/bin/sh
printf '%s\n' "\$@" >> "$OPENED"
EOF2
chmod +x "$E2E_TMP/bin/xdg-open"
export PATH="$E2E_TMP/bin:$PATH"
export LC_ALL=C.UTF-8 LANG=C.UTF-8
unset LANGUAGE

PROGRAM_DIR="$(cd "$(dirname "$KLAVO_BIN")" && pwd)"

# opened_pages: the targets xdg-open was given, one a line.
opened_pages() { cat "$OPENED" 2>/dev/null; }
# wait_opened N [SECONDS]: xdg-open was run N times.
wait_opened() {
    local n="$1" limit="${2:-10}" i
    for i in $(seq 1 $((limit * 10))); do
        [ "$(opened_pages | wc -l)" -ge "$n" ] && return 0
        sleep 0.1
    done
    return 1
}
# stop_keyboard: the window manager's close request, and the program ends.
stop_keyboard() {
    close_window "$TITLE"
    wait_exit "$KLAVO_PID" 20
}

# ---- a fresh home: the English page, once -------------------------------------
rm -rf "$DATA_DIR" "$OPENED"
start_klavo -debug
check "the keyboard starts in a fresh home" wait_klavo 30
check "the first start opens one page" wait_opened 1 10
check "it is the English quick help of the program folder" \
    test "$(opened_pages)" = "${PROGRAM_DIR}/manual/index_en_quick.html"
check "the page exists" test -s "$(opened_pages | head -n1)"
check "the first start ends normally" stop_keyboard
check "the help is not asked for again" grep -qx 'showhelp=0' "$DATA_DIR/Klavo.ini"

start_klavo -debug
check "the second start runs" wait_klavo 30
sleep 3
check "the second start opens nothing" test "$(opened_pages | wc -l)" -eq 1
check "the second start ends normally" stop_keyboard

# ---- language German: the German page ----------------------------------------
rm -rf "$DATA_DIR" "$OPENED"
mkdir -p "$DATA_DIR"
printf 'language=de\n' > "$DATA_DIR/Klavo.ini"
start_klavo -debug
check "the keyboard starts in German" wait_klavo 30
check "a page opens" wait_opened 1 10
check "it is the German quick help" test "$(opened_pages)" = "${PROGRAM_DIR}/manual/index_de_quick.html"
check "the German start ends normally" stop_keyboard

# ---- a program folder without manual pages --------------------------------------
rm -rf "$DATA_DIR" "$OPENED"
BARE="$E2E_TMP/bare-program"
mkdir -p "$BARE"
cp "$KLAVO_BIN" "$BARE/klavo"
KLAVO_BIN="$BARE/klavo"
start_klavo -debug
check "the keyboard starts without manual pages" wait_klavo 30
sleep 4
check "nothing is opened" test ! -e "$OPENED"
check "the keyboard keeps running" kill -0 "$KLAVO_PID"
check "the log says there is no page" grep -q "showQuickHelp: en no page" "$KLAVO_LOG"
check "the keyboard without pages ends normally" stop_keyboard

e2e_finish
