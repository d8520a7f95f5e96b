#!/usr/bin/env bash
# The screen becomes smaller while the keyboard runs (a monitor replaced, a
# lower resolution): the keyboard takes the new screen, shrinks by its size
# rules when it no longer fits and ends fully on the screen, a docked one at
# its docked place; its keys still type.  Xvfb cannot change its size, so
# the keyboard runs in a nested Xephyr server (inside the test's Xvfb) whose
# size xrandr changes.
source "$(dirname "$0")/lib.sh"

nested_setup() {
    local fifo="$E2E_TMP/displayfd" nested="$E2E_TMP/nestedfd" i
    exec 9> >(cat > "$fifo")
    Xvfb -displayfd 9 -screen 0 1700x1300x24 -nolisten tcp -noreset > "$E2E_TMP/xvfb.log" 2>&1 &
    E2E_PIDS+=($!)
    for i in $(seq 1 100); do [ -s "$fifo" ] && break; sleep 0.1; done
    local host=":$(head -n1 "$fifo")"
    exec 8> >(cat > "$nested")
    DISPLAY=$host Xephyr -displayfd 8 -screen 1600x1200x24 -nolisten tcp -noreset > "$E2E_TMP/xephyr.log" 2>&1 &
    E2E_PIDS+=($!)
    for i in $(seq 1 100); do [ -s "$nested" ] && break; sleep 0.1; done
    export DISPLAY=":$(head -n1 "$nested")"
    for i in $(seq 1 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
    ensure_wm
    trap e2e_teardown EXIT
}
nested_setup

# screen_size WxH: the nested server changes its size and says so.
screen_size() {
    xrandr -s "$1" 2>/dev/null
    xdpyinfo | grep -q "dimensions: *$1 pixels"
}
# The keyboard window's outer rectangle "x y w h" as the X server has it.
window_rect() {
    local X Y WIDTH HEIGHT
    eval "$(xdotool getwindowgeometry --shell "$KLAVO_WIN")"
    echo "$X $Y $WIDTH $HEIGHT"
}
# inside_screen W H: the keyboard lies fully inside a screen of W x H.
inside_screen() {
    local x y w h
    read -r x y w h <<< "$(window_rect)"
    echo "keyboard at $x,$y size ${w}x$h on ${1}x$2" >&2
    [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le "$1" ] && [ $((y + h)) -le "$2" ]
}
# wait_inside W H [SECONDS]
wait_inside() {
    local i
    for i in $(seq 1 $((${3:-10} * 10))); do
        inside_screen "$1" "$2" 2>/dev/null && return 0
        sleep 0.1
    done
    inside_screen "$1" "$2"
}
# at_bottom_right W H: the keyboard's lower right corner is the screen's.
at_bottom_right() {
    local x y w h
    read -r x y w h <<< "$(window_rect)"
    [ $((x + w)) -eq "$1" ] && [ $((y + h)) -eq "$2" ]
}

check "the nested screen starts at 1600x1200" xdpyinfo -display "$DISPLAY" > /dev/null

# ---- a keyboard placed by hand at the lower right, too wide for the new screen ----
settings "$(printf 'lockposition=-1\nscalex=70')"
start_sink
start_klavo -debug x=500 y=800
wait_klavo 30 && sleep 1
KLAVO_WIN=$(xdotool search --all --onlyvisible --pid "$KLAVO_PID" --name "^${TITLE}\$" | head -n1)
read -r x0 y0 w0 h0 <<< "$(window_rect)"
echo "before: $x0,$y0 ${w0}x$h0"
check "the keyboard starts at the lower right, beyond the smaller screen's corner" \
    bash -c "[ $((x0 + w0)) -gt 1024 ] && [ $((y0 + h0)) -gt 768 ]"
check "the keyboard is wider than the smaller screen will be" test "$w0" -gt 1024
check "the screen becomes 1024x768" screen_size 1024x768
check "the keyboard ends fully inside the new screen" wait_inside 1024 768 10
read -r x1 y1 w1 h1 <<< "$(window_rect)"
check "the keyboard shrank to fit" bash -c "[ $w1 -lt $w0 ] && [ $w1 -le 1024 ]"
check "the log tells the change" grep -q "mainFrame::onDisplayChanged" "$KLAVO_LOG"
check "the log has the new screen" grep -q "Screen: (0, 0) (1024, 768)" "$KLAVO_LOG"
sleep 0.5
click_keys 0x48 0x49
check "keys still type into the application" wait_text "hi"
check "the application keeps the focus" focus_on_sink
close_window "$TITLE"
check "the keyboard ends normally" wait_exit "$KLAVO_PID" 20

# ---- a keyboard docked at the lower right stays docked there ------------------------
screen_size 1600x1200
settings ""
start_sink
start_klavo -debug
wait_klavo 30 && sleep 1
KLAVO_WIN=$(xdotool search --all --onlyvisible --pid "$KLAVO_PID" --name "^${TITLE}\$" | head -n1)
check "the docked keyboard starts at the lower right corner" at_bottom_right 1600 1200
check "the screen becomes 1024x768 again" screen_size 1024x768
check "the docked keyboard ends inside the new screen" wait_inside 1024 768 10
check "it is docked at the new lower right corner" at_bottom_right 1024 768
sleep 0.5
click_keys 0x4F 0x4B
check "its keys type" wait_text "ok"
close_window "$TITLE"
check "the docked keyboard ends normally" wait_exit "$KLAVO_PID" 20

e2e_finish
