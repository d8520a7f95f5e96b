#!/usr/bin/env bash
# The start-up picture does not hold the keyboard up: while it shows, the
# keys type into the user's application, which keeps the focus; it goes
# after five seconds or on a click.  The keyboard window, the picture and
# the settings window carry the application icon in its sizes.
source "$(dirname "$0")/lib.sh"
e2e_setup

# The start-up picture of the keyboard started last ("Klavo", 400x200); a
# search can fail while another window goes away, so it is tried again.
splash_window() {
    local i w
    for i in 1 2 3; do
        w=$(xdotool search --all --onlyvisible --pid "$KLAVO_PID" --name '^Klavo$' 2>/dev/null | head -n1)
        [ -n "$w" ] && { echo "$w"; return 0; }
    done
    return 1
}
# wait_splash: the picture shows; sets SPLASH to its window.
wait_splash() {
    local i
    for i in $(seq 1 100); do SPLASH=$(splash_window) && return 0; sleep 0.05; done
    return 1
}
# The picture found last is on the screen.
splash_shown() { xwininfo -id "$SPLASH" 2>/dev/null | grep -q 'Map State: IsViewable'; }
splash_gone() { ! splash_shown; }
wait_splash_gone() {
    local i
    for i in $(seq 1 $((${1:-2} * 10))); do splash_gone && return 0; sleep 0.1; done
    return 1
}
# icon_sizes WINDOW: the sizes in the window's _NET_WM_ICON, "16x16 24x24 ...".
icon_sizes() {
    xprop -id "$1" -notype 32c _NET_WM_ICON | tr -d ' ' | cut -d= -f2 | tr ',' '\n' |
        awk 'BEGIN { i = 0 } { v[++n] = $1 } END {
             while (i < n) { w = v[i + 1]; h = v[i + 2]; printf "%dx%d ", w, h; i += 2 + w * h } }'
}
has_all_icon_sizes() {
    local sizes s
    sizes=" $(icon_sizes "$1")"
    echo "icon sizes of $1:$sizes" >&2
    for s in 16 24 32 48 64 128 256; do grep -q " ${s}x${s} " <<< "$sizes " || return 1; done
}

# ---- the splash is up and the keyboard types -------------------------------------
mkdir -p "$DATA_DIR"
printf 'showhelp=0\n' > "$DATA_DIR/Klavo.ini"
rm -f "$KLAVO_LOG"
start_sink
start_klavo -debug
check "the keyboard shows" wait_klavo 30
# Times count from here: the picture is mapped before the keyboard window.
shown=$(date +%s.%N)
KLAVO_WIN=$(xdotool search --all --onlyvisible --pid "$KLAVO_PID" --name "^${TITLE}\$" | head -n1)
for i in $(seq 1 50); do key_point 0x48 > /dev/null 2>&1 && break; sleep 0.1; done
click_keys 0x48 0x49
typed=$(date +%s.%N)
echo "keys clicked $(awk -v a="$shown" -v b="$typed" 'BEGIN { printf "%.1f", b - a }') s after the keyboard showed"
check "keys clicked at once type" wait_text "hi" 2
# About a second on a quiet machine; the bound leaves room for a busy one,
# and stays well inside the picture's five seconds.
check "they were clicked within three seconds" \
    awk -v a="$shown" -v b="$typed" 'BEGIN { exit !(b - a < 3.0) }'
check "the start-up picture shows beside the keyboard" wait_splash
check "the picture is still up while typing" splash_shown
check "the application keeps the focus" focus_on_sink
check "the picture is not in the task bar" \
    bash -c "xprop -id $SPLASH _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR"
check "the picture does not ask for the focus" \
    bash -c "xprop -id $SPLASH WM_HINTS | grep -q 'Client accepts input or input focus: False'"
check "the keyboard window has the icon in every size" has_all_icon_sizes "$KLAVO_WIN"
check "the picture has the icon" has_all_icon_sizes "$SPLASH"
# Gone about five seconds after it appeared.
# sleep_until SECONDS: sleeps until that long after the keyboard showed.
sleep_until() { sleep "$(awk -v a="$shown" -v t="$1" -v n="$(date +%s.%N)" 'BEGIN { d = a + t - n; print (d > 0 ? d : 0) }')"; }
sleep_until 4.0
check "the picture is still up after four seconds" splash_shown
sleep_until 5.0
check "the picture is gone about six seconds after" wait_splash_gone 2
check "the keyboard keeps running" kill -0 "$KLAVO_PID"
check "the log tells both" bash -c "grep -q 'SplashWindow: shown for 5000 ms' '$KLAVO_LOG' &&
    grep -q 'SplashWindow: closed' '$KLAVO_LOG'"

# The settings window carries the icon too.
click_key 0x400
check "the settings window opens" wait_window "$(grep '^SF_SETTINGS=' "${KLAVO_SOURCE_DIR:-$(dirname "$0")/../..}/resources/translations/Klavo_en.txt" | cut -d= -f2)" 10
SETTINGS_WIN=$(xdotool search --all --onlyvisible --pid "$KLAVO_PID" --name '^Settings:$' | head -n1)
check "the settings window has the icon in every size" has_all_icon_sizes "$SETTINGS_WIN"
close_window "$TITLE"
check "the keyboard ends normally" wait_exit "$KLAVO_PID" 20

# ---- a click closes the picture -----------------------------------------------------
rm -f "$KLAVO_LOG"
start_sink
start_klavo -debug
check "the keyboard shows again" wait_klavo 30
check "the picture shows again" wait_splash
# The keys are painted: the program's main loop runs and takes clicks.
for i in $(seq 1 50); do key_point 0x48 > /dev/null 2>&1 && break; sleep 0.1; done
eval "$(xdotool getwindowgeometry --shell "$SPLASH")"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 1
check "a click closes the picture at once" wait_splash_gone 2
check "the application still has the focus" focus_on_sink
close_window "$TITLE"
check "the keyboard ends normally after the click" wait_exit "$KLAVO_PID" 20

# ---- the keyboard closed while the picture is up ------------------------------------
start_klavo -debug
check "the keyboard shows a third time" wait_klavo 30
check "the picture shows a third time" wait_splash
close_window "$TITLE"
check "the keyboard ends normally with the picture up" wait_exit "$KLAVO_PID" 20
check "and with exit code 0" test "${EXIT_CODE:-1}" -eq 0

e2e_finish
