# Shared helpers of the end-to-end tests: an X server and window manager of
# the test's own, a private data folder, and ways to wait for windows.
# Source it, then call e2e_setup; e2e_teardown runs on exit.

set -u
KLAVO_BIN="${1:?path of the klavo program}"
E2E_TMP="$(mktemp -d /tmp/klavo-e2e-XXXXXX)"
E2E_FAILS=0
E2E_PASSES=0
E2E_PIDS=()
export NO_AT_BRIDGE=1
export XDG_DATA_HOME="$E2E_TMP/data"
export XDG_RUNTIME_DIR="$E2E_TMP/run"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
DATA_DIR="$XDG_DATA_HOME/Klavo"
# The machine's xdg-open would show the quick help page of a first start in
# whatever it has for HTML (a terminal with an editor, where a desktop file
# cache names one), and that window takes the focus from the target
# application.  The tests' own only notes what it was given; a test about
# opening pages puts its own recording one before it.
mkdir -p "$E2E_TMP/stub-bin"
printf '#!/bin/sh\nprintf "%%s\\n" "$*" >> "%s/xdg-open.log"\n' "$E2E_TMP" > "$E2E_TMP/stub-bin/xdg-open"
chmod +x "$E2E_TMP/stub-bin/xdg-open"
export PATH="$E2E_TMP/stub-bin:$PATH"
TITLE="Klavo 1.5.8.3"

e2e_setup() {
    # A display number of our own: Xvfb picks a free one and tells us.
    local fifo="$E2E_TMP/displayfd"
    exec 9> >(cat > "$fifo")
    Xvfb -displayfd 9 -screen 0 1280x1024x24 -nolisten tcp -noreset > "$E2E_TMP/xvfb.log" 2>&1 &
    E2E_PIDS+=($!)
    local i
    for i in $(seq 1 100); do
        [ -s "$fifo" ] && break
        sleep 0.1
    done
    export DISPLAY=":$(head -n1 "$fifo")"
    for i in $(seq 1 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
    ensure_wm
    trap e2e_teardown EXIT
    # Tests that find windows through the accessibility bus join it.
    if [ -z "${NO_AT_BRIDGE:-}" ]; then a11y_setup; fi
}

# a11y_setup: starts the accessibility bus of the test's session bus and
# waits until it answers.  Left to start on demand, it may not be up yet when
# the first look-up runs, and that look-up then finds no program at all.
a11y_setup() {
    local i
    /usr/libexec/at-spi-bus-launcher --launch-immediately > "$E2E_TMP/a11y.log" 2>&1 &
    E2E_PIDS+=($!)
    for i in $(seq 1 100); do
        if dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
            > /dev/null 2>&1; then
            return 0
        fi
        sleep 0.1
    done
    echo "the accessibility bus did not start" >&2
    return 1
}

# Starts the window manager again if it is not running (openbox may end at
# start-up when the server is still settling).
ensure_wm() {
    local i
    wmctrl -m >/dev/null 2>&1 && return 0
    openbox > "$E2E_TMP/openbox.log" 2>&1 &
    E2E_PIDS+=($!)
    for i in $(seq 1 50); do wmctrl -m >/dev/null 2>&1 && return 0; sleep 0.1; done
    return 1
}

# close_window TITLE: the window manager's close request (as a close box).
close_window() {
    ensure_wm
    wmctrl -c "$1" 2>/dev/null || { sleep 0.5; ensure_wm; wmctrl -c "$1"; }
}

e2e_teardown() {
    local p
    for p in "${E2E_PIDS[@]}"; do kill "$p" 2>/dev/null; done
    sleep 0.3
    for p in "${E2E_PIDS[@]}"; do kill -9 "$p" 2>/dev/null; done
    rm -rf "$E2E_TMP"
}

# Writes a settings file that skips the splash wait (for tests about other things).
quiet_settings() {
    mkdir -p "$DATA_DIR"
    printf 'displaysplash=0\n' > "$DATA_DIR/Klavo.ini"
}

# settings LINE...: a fresh settings file of these lines that skips the
# splash wait; the previous log goes.
settings() {
    mkdir -p "$DATA_DIR"
    rm -f "$KLAVO_LOG"
    printf 'displaysplash=0\n%s\n' "$*" > "$DATA_DIR/Klavo.ini"
}

# run_keyboard: starts the keyboard with -debug (its keys go to the log) and
# waits until it shows; sets KLAVO_WIN to its window.
run_keyboard() {
    start_klavo -debug
    wait_klavo 30 && sleep 0.5
    KLAVO_WIN=$(xdotool search --all --onlyvisible --pid "$KLAVO_PID" --name "^${TITLE}\$" | head -n1)
}

# start_klavo ARGS...: starts the program in the background; sets KLAVO_PID.
start_klavo() {
    "$KLAVO_BIN" "$@" > "$E2E_TMP/klavo.$$.$RANDOM.log" 2>&1 &
    KLAVO_PID=$!
    E2E_PIDS+=($KLAVO_PID)
}

# wait_window NAME [SECONDS]: waits until a window of that exact title maps.
wait_window() {
    local name="$1" limit="${2:-30}" i
    for i in $(seq 1 $((limit * 10))); do
        if xdotool search --onlyvisible --name "^${name}\$" >/dev/null 2>&1; then return 0; fi
        sleep 0.1
    done
    return 1
}

# wait_klavo [SECONDS]: waits until the keyboard started last shows its
# window (not a window of an instance that is still ending).
wait_klavo() {
    local limit="${1:-30}" i
    for i in $(seq 1 $((limit * 10))); do
        kill -0 "$KLAVO_PID" 2>/dev/null || return 1
        if xdotool search --all --onlyvisible --pid "$KLAVO_PID" --name "^${TITLE}\$" >/dev/null 2>&1; then
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# wait_exit PID [SECONDS]: true when the process ended in time; sets EXIT_CODE.
wait_exit() {
    local pid="$1" limit="${2:-20}" i
    for i in $(seq 1 $((limit * 10))); do
        if ! kill -0 "$pid" 2>/dev/null; then
            wait "$pid" 2>/dev/null
            EXIT_CODE=$?
            return 0
        fi
        sleep 0.1
    done
    return 1
}

check() {
    local what="$1"
    shift
    if "$@"; then
        echo "ok: $what"
        E2E_PASSES=$((E2E_PASSES + 1))
    else
        echo "FAILED: $what"
        E2E_FAILS=$((E2E_FAILS + 1))
    fi
}

# thread_switches PID: one line per thread of the program, "TID COUNT" with
# its context switches so far (voluntary and not): each one is a wake-up.
thread_switches() {
    local t
    for t in /proc/"$1"/task/*; do
        awk -v tid="${t##*/}" '/^(voluntary|nonvoluntary)_ctxt_switches/ { s += $2 } END { print tid, s + 0 }' \
            "$t/status" 2>/dev/null
    done
}

# wakeups_over PID SECONDS: the program's wake-ups over that time, counted
# (not timed) as the context switches of its threads; a thread that ended
# meanwhile is left out, one that started counts from zero.
wakeups_over() {
    local before
    before=$(thread_switches "$1")
    sleep "$2"
    thread_switches "$1" | awk -v before="$before" '
        BEGIN { n = split(before, b, "\n"); for (i = 1; i <= n; i++) { split(b[i], f, " "); was[f[1]] = f[2] } }
        { total += $2 - (($1 in was) ? was[$1] : 0) }
        END { print total + 0 }'
}

# gl_libraries PID: the OpenGL, DRI and LLVM libraries the program maps, one
# a line (none for a program that draws with the CPU alone).
gl_libraries() {
    grep -oE '/[^ ]*/(libGL|libGLX|libEGL|libLLVM|libgallium|[a-z0-9_]+_dri)[^/ ]*\.so[^ ]*' "/proc/$1/maps" | sort -u
}

e2e_finish() {
    echo "$E2E_PASSES passed, $E2E_FAILS failed"
    [ "$E2E_FAILS" -eq 0 ]
}

# db_sound FILE: the file exists and is an SQLite database that passes its
# quick check.  The check looks at pages, not at the order of index keys, so
# the dictionaries' own collation is stood in for by any order.
db_sound() {
    [ -f "$1" ] && python3 - "$1" <<'PY'
import sqlite3, sys
try:
    c = sqlite3.connect("file:" + sys.argv[1] + "?mode=ro", uri=True)
    c.create_collation("USECASE", lambda a, b: (a > b) - (a < b))
    sys.exit(0 if c.execute("PRAGMA quick_check").fetchall() == [("ok",)] else 1)
except sqlite3.DatabaseError:
    sys.exit(1)
PY
}

# ---- typing into a real application ---------------------------------------------

KEY_SINK="${KLAVO_KEY_SINK:-$(dirname "$KLAVO_BIN")/tests/key_sink}"
SINK_COUNT=0

# Starts a new key sink (ending the one before) and gives it the focus; sets
# SINK_WIN, SINK_TEXT and SINK_KEYS.
start_sink() {
    [ -n "${SINK_PID:-}" ] && kill "$SINK_PID" 2>/dev/null && wait "$SINK_PID" 2>/dev/null
    SINK_COUNT=$((SINK_COUNT + 1))
    SINK_TEXT="$E2E_TMP/sink-text.$SINK_COUNT"
    SINK_KEYS="$E2E_TMP/sink-keys.$SINK_COUNT"
    "$KEY_SINK" "$SINK_TEXT" "$SINK_KEYS" &
    SINK_PID=$!
    E2E_PIDS+=($SINK_PID)
    wait_window "Klavo key sink" 10 || return 1
    SINK_WIN=$(xdotool search --onlyvisible --name '^Klavo key sink$' | head -n1)
    xdotool windowactivate --sync "$SINK_WIN" 2>/dev/null || xdotool windowfocus --sync "$SINK_WIN"
    sleep 0.3
}

sink_text() { cat "$SINK_TEXT"; }
focus_on_sink() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$SINK_WIN" ]; }

# Settings that make the keys findable: -debug logs every key's rectangle.
KLAVO_LOG="$DATA_DIR/Klavo-log.txt"

# The latest list of shown keys that -debug wrote to the log.
key_lines() {
    tr -d '\r' < "$KLAVO_LOG" | awk '/mainFrame::key code=/ { if (!inblock) { n = 0; delete keys }
        inblock = 1; keys[++n] = $0; next } { inblock = 0 }
        END { for (i = 1; i <= n; i++) print keys[i] }'
}

# key_point CODE [NTH]: screen centre of the NTH (default 1) shown key with
# that code, from the latest key list in the log.
key_point() {
    local code="$1" nth="${2:-1}" win geo wx wy line i
    # The keyboard started last; a search of all windows fails now and then
    # when another window goes away while it runs, so it is tried again.
    win=""
    if [ -n "${KLAVO_WIN:-}" ] && xdotool getwindowname "$KLAVO_WIN" >/dev/null 2>&1; then win=$KLAVO_WIN; fi
    for i in 1 2 3 4 5; do
        [ -n "$win" ] && break
        win=$(xdotool search --onlyvisible --name "^$TITLE\$" 2>/dev/null | head -n1)
        [ -n "$win" ] || sleep 0.2
    done
    [ -n "$win" ] || { echo "no keyboard window" >&2; return 1; }
    eval "$(xdotool getwindowgeometry --shell "$win")"
    wx=$X; wy=$Y
    # the latest block of key lines
    line=$(key_lines |
           grep -i "code=$code " | sed -n "${nth}p")
    [ -n "$line" ] || { echo "no key with code $code" >&2; return 1; }
    local x y w h
    x=$(sed 's/.* x=\([-0-9]*\) .*/\1/' <<< "$line")
    y=$(sed 's/.* y=\([-0-9]*\) .*/\1/' <<< "$line")
    w=$(sed 's/.* w=\([0-9]*\) .*/\1/' <<< "$line")
    h=$(sed 's/.* h=\([0-9]*\) .*/\1/' <<< "$line")
    echo "$((wx + x + w / 2)) $((wy + y + h / 2))"
}

# click_key CODE [NTH]: clicks the key with the real pointer.
click_key() {
    local p
    p=$(key_point "$@") || return 1
    xdotool mousemove $p click 1
    sleep 0.15
}

# Clicks a list of key codes in turn.
click_keys() {
    local c
    for c in "$@"; do click_key "$c" || return 1; done
}

# wait_text TEXT [SECONDS]: the sink received exactly TEXT.
wait_text() {
    local want="$1" limit="${2:-5}" i
    for i in $(seq 1 $((limit * 10))); do
        [ "$(sink_text)" = "$want" ] && return 0
        sleep 0.1
    done
    echo "sink received: '$(sink_text)', wanted '$want'" >&2
    return 1
}

# click_label LABEL: clicks the first shown key whose label is exactly LABEL.
click_label() {
    local code
    code=$(key_lines |
           grep -F -- " label=$1" | awk -v l=" label=$1" 'index($0, l) + length(l) - 1 == length($0)' |
           head -n1 | sed 's/.*code=\(0x[0-9A-Fa-f]*\) .*/\1/')
    [ -n "$code" ] || { echo "no key labelled '$1'" >&2; return 1; }
    click_key "$code"
}

# ---- helpers the tests share ---------------------------------------------

# wait_for SECONDS COMMAND...: runs COMMAND every 0.1 s until it succeeds.
wait_for() {
    local limit="$1" i
    shift
    for i in $(seq 1 $((limit * 10))); do "$@" && return 0; sleep 0.1; done
    return 1
}

# log_has TEXT: the keyboard's -debug log holds TEXT.
log_has() { tr -d '\r' < "$KLAVO_LOG" 2>/dev/null | grep -q -- "$1"; }

# stop_keyboard [SECONDS]: ends the keyboard as the session would, and waits.
stop_keyboard() {
    kill -TERM "$KLAVO_PID" 2>/dev/null
    wait_exit "$KLAVO_PID" "${1:-20}"
}

# The word proposals the keyboard showed last, one a line (from the -debug log).
proposals() {
    tr -d '\r' < "$KLAVO_LOG" | grep 'KeyboardWords::proposals:' | tail -n1 |
        sed 's/.*proposals://' | grep -o '\[[^]]*\]' | sed 's/^\[//; s/\]$//'
}

# ini_value KEY: the value of KEY in the keyboard's Klavo.ini.
ini_value() { tr -d '\r' < "$DATA_DIR/Klavo.ini" | grep -m1 "^$1=" | cut -d= -f2-; }

# A notice of the keyboard (a window titled "Klavo") shows within 10 s.
notice_shown() { wait_window "Klavo" 10; }

# copy_program: a copy of the program, its key guard and its shared files in
# the test's folder, for a test that runs it as another user whatever the
# permissions of the checkout; sets PROG to that folder.
copy_program() {
    local build source
    build=$(dirname "$KLAVO_BIN")
    source=${KLAVO_SOURCE_DIR:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}
    PROG="$E2E_TMP/prog"
    mkdir -p "$PROG"
    cp "$KLAVO_BIN" "$build/klavo-keyguard" "$PROG/"
    cp -r "$source/share/." "$PROG/"
    chmod -R a+rX "$PROG"
    chmod 711 "$E2E_TMP"
}
