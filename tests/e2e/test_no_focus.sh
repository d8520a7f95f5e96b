#!/usr/bin/env bash
# Keys with nowhere to go: with no window manager the X keyboard focus
# follows the pointer (PointerRoot), so a key the keyboard typed would land in
# its own window.  The keyboard types nothing then, says so once in a notice
# beside the key, and logs it.  With a window manager and a focused target,
# typing works and no notice appears; when the focus is taken away again, the
# notice comes again.
source "$(dirname "$0")/lib.sh"

# An X server of our own with no window manager (e2e_setup starts one).
setup_without_wm() {
    local fifo="$E2E_TMP/displayfd" i
    exec 9> >(cat > "$fifo")
    Xvfb -displayfd 9 -screen 0 1280x1024x24 -nolisten tcp -noreset > "$E2E_TMP/xvfb.log" 2>&1 &
    E2E_PIDS+=($!)
    for i in $(seq 1 100); do
        [ -s "$fifo" ] && break
        sleep 0.1
    done
    export DISPLAY=":$(head -n1 "$fifo")"
    for i in $(seq 1 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
    trap e2e_teardown EXIT
}

# The notice windows of the keyboard shown now: visible top-level windows of
# the program that carry the toolkit's name of it (the keyboard window has
# its own title).
notice_windows() {
    xdotool search --all --onlyvisible --pid "$KLAVO_PID" --name '^klavo$' 2>/dev/null
}
notice_shown() {
    local i
    for i in $(seq 1 30); do
        [ -n "$(notice_windows)" ] && return 0
        sleep 0.1
    done
    return 1
}
no_notice_shown() { [ -z "$(notice_windows)" ]; }
# A shown notice window is override-redirect: it cannot take the focus.
notice_never_focused() {
    local w
    for w in $(notice_windows); do
        xwininfo -id "$w" | grep -q 'Override Redirect State: yes' || return 1
    done
}
log_count() { tr -d '\r' < "$KLAVO_LOG" | grep -c -- "$1"; }
sink_keys_received() { grep -c '^key ' "$SINK_KEYS"; }
keys_sent() { grep -c '^key ' "$WATCHED"; }
wait_no_notice() {
    local i
    for i in $(seq 1 120); do
        no_notice_shown && return 0
        sleep 0.1
    done
    return 1
}

HELD_BACK="no application has the keyboard focus, key"
NOTICE="mainFrame::showNoApplicationNotice"

# ---- no window manager: the focus follows the pointer ----
setup_without_wm
settings ""
# A target that runs but has not been given the focus.
SINK_TEXT="$E2E_TMP/sink-text.0"
SINK_KEYS="$E2E_TMP/sink-keys.0"
"$KEY_SINK" "$SINK_TEXT" "$SINK_KEYS" &
SINK_PID=$!
E2E_PIDS+=($SINK_PID)
wait_window "Klavo key sink" 10
run_keyboard
check "the keyboard runs" test -n "$KLAVO_WIN"
# Every key press of the display, wherever it goes: the keyboard window
# takes keys through the toolkit's input extension, which a plain X client
# watching that window does not see.
KEY_WATCH="${KLAVO_KEY_WATCH:-$(dirname "$KLAVO_BIN")/tests/key_watch}"
WATCHED="$E2E_TMP/watched-keys"
"$KEY_WATCH" "$WATCHED" &
E2E_PIDS+=($!)
for i in $(seq 1 50); do grep -q '^ready$' "$WATCHED" 2>/dev/null && break; sleep 0.1; done
click_key 0x41
check "a notice appears" notice_shown
check "the notice cannot take the focus" notice_never_focused
check "the notice text is logged" test "$(log_count "$NOTICE: No application has the keyboard focus")" -eq 1
check "the held-back key is logged" test "$(log_count "$HELD_BACK 0x41 held back")" -eq 1
click_key 0x42
sleep 0.3
check "the next key is held back too" test "$(log_count "$HELD_BACK 0x42 held back")" -eq 1
check "the notice is not shown again while the focus stays missing" test "$(log_count "$NOTICE")" -eq 1
check "the target that has no focus received nothing" test "$(sink_keys_received)" -eq 0
check "no key was sent at all, so none reached the keyboard window" test "$(keys_sent)" -eq 0
# The check above can see a key: one typed now would go to the keyboard
# window under the pointer.
xdotool key b
sleep 0.5
check "a key typed into the keyboard window would be seen" test "$(keys_sent)" -ge 1

# ---- a window manager and a focused target: typing works ----
ensure_wm
WM_PID=${E2E_PIDS[-1]}
wait_no_notice
start_sink
click_keys 0x41 0x42
check "the focused target receives the keys" wait_text "ab"
check "the focus stays on the target" focus_on_sink
check "no notice while keys reach the target" test "$(log_count "$NOTICE")" -eq 1
check "no notice window" no_notice_shown
check "no key was held back" test "$(log_count "$HELD_BACK")" -eq 2

# ---- the focus on the root window: the notice comes again ----
# (The window manager goes first: it would give the focus back to the target.)
kill "$WM_PID"
wait "$WM_PID" 2>/dev/null
ROOT=$(xwininfo -root | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')
xdotool windowfocus "$ROOT"
click_key 0x43
check "with the focus on the root window the notice comes again" notice_shown
check "... once more in the log" test "$(log_count "$NOTICE")" -eq 2
check "... and nothing more reached the target" wait_text "ab"

e2e_finish
