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
TITLE="Klavo 1.5.8.3"

e2e_setup() {
    # A display number of our own: Xvfb picks a free one and tells us.
    local fifo="$E2E_TMP/displayfd"
    exec 9> >(cat > "$fifo")
    Xvfb -displayfd 9 -screen 0 1280x1024x24 -nolisten tcp > "$E2E_TMP/xvfb.log" 2>&1 &
    E2E_PIDS+=($!)
    local i
    for i in $(seq 1 100); do
        [ -s "$fifo" ] && break
        sleep 0.1
    done
    export DISPLAY=":$(head -n1 "$fifo")"
    for i in $(seq 1 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
    openbox > "$E2E_TMP/openbox.log" 2>&1 &
    E2E_PIDS+=($!)
    for i in $(seq 1 50); do wmctrl -m >/dev/null 2>&1 && break; sleep 0.1; done
    trap e2e_teardown EXIT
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

e2e_finish() {
    echo "$E2E_PASSES passed, $E2E_FAILS failed"
    [ "$E2E_FAILS" -eq 0 ]
}
