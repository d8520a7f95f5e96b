#!/usr/bin/env bash
# The keyboard at rest costs nothing: once started it sleeps until something
# happens (no timer ticks, no polling of the session bus for a panel), it
# draws without OpenGL (no GL, DRI or LLVM libraries mapped), and it never
# starts an accessibility bus of its own.  A panel that comes later still
# gets the icon, by the bus's and the X server's own notices.
# Wake-ups are counted as context switches, not timed.
source "$(dirname "$0")/a11y.sh"
source "$(dirname "$0")/lib.sh"
E2E_DIR=$(cd "$(dirname "$0")" && pwd)
e2e_setup
setxkbmap us
# The accessibility bus stays away unless a test asks for it.
export NO_AT_BRIDGE=1

IDLE_SECONDS=10
MAX_WAKEUPS=5
few_wakeups() {
    local n
    n=$(wakeups_over "$KLAVO_PID" "$IDLE_SECONDS")
    echo "  $1: $n wake-ups in ${IDLE_SECONDS}s"
    [ "$n" -le "$MAX_WAKEUPS" ]
}
a11y_bus_running() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q "boolean true"
}

# 1. No panel on the session bus, no XEmbed tray.
settings "checkforupdate=0
showhelp=0"
start_sink
run_keyboard
check "the keyboard shows" test -n "$KLAVO_WIN"
check "without a panel the log says so" wait_for 10 log_has "MyTaskBarIcon: no tray"
sleep 3
check "without a panel the idle keyboard wakes at most $MAX_WAKEUPS times in ${IDLE_SECONDS}s" few_wakeups "no panel"
gl=$(gl_libraries "$KLAVO_PID")
[ -n "$gl" ] && echo "  mapped: $gl"
check "no OpenGL, DRI or LLVM library is mapped" test -z "$gl"
check "the keyboard started no accessibility bus" bash -c "$(declare -f a11y_bus_running); ! a11y_bus_running"

# 2. A panel appears later: the icon goes there at once.
/usr/bin/python3 "$E2E_DIR/sni_host.py" serve "$E2E_TMP/sni.state" &
SNI_PID=$!
E2E_PIDS+=($SNI_PID)
check "a panel that appears later gets the icon" wait_for 10 log_has "MyTaskBarIcon: StatusNotifierItem shown"
check "... and the log says a tray appeared" log_has "MyTaskBarIcon: a tray appeared"
check "... registered with the panel" wait_for 5 test -s "$E2E_TMP/sni.state"
sleep 2
check "with a panel the idle keyboard wakes at most $MAX_WAKEUPS times in ${IDLE_SECONDS}s" few_wakeups "panel"

# 3. The panel goes away, and an XEmbed tray comes.
kill "$SNI_PID"
wait "$SNI_PID" 2>/dev/null
check "the log says when the panel went away" wait_for 10 log_has "MyTaskBarIcon: the StatusNotifierItem host went away"
trayer --edge top --align right --widthtype pixel --width 120 --height 32 --transparent false \
    > "$E2E_TMP/trayer.log" 2>&1 &
E2E_PIDS+=($!)
check "an XEmbed tray that appears later gets the icon" wait_for 10 log_has "MyTaskBarIcon: XEmbed tray icon shown"
check "the keyboard still runs" kill -0 "$KLAVO_PID"
stop_keyboard
check "the program ends normally" test "${EXIT_CODE:-1}" -eq 0

e2e_finish
