#!/usr/bin/env bash
# Where the keyboard lives: the profile key switches size and position, the
# choice survives a restart, and the restore window brings a minimised
# keyboard back with the focus where it was.
source "$(dirname "$0")/lib.sh"
e2e_setup
setxkbmap us

# Position and size of the keyboard window (the largest window of that title).
geometry() {
    local win best="" area=0 X Y WIDTH HEIGHT SCREEN WINDOW
    for win in $(xdotool search --onlyvisible --pid "$KLAVO_PID" --name "^$TITLE\$"); do
        eval "$(xdotool getwindowgeometry --shell "$win")"
        if [ $((WIDTH * HEIGHT)) -gt "$area" ]; then
            area=$((WIDTH * HEIGHT))
            best="$X,$Y ${WIDTH}x${HEIGHT} "
        fi
    done
    echo "$best"
}
# Waits until the keyboard stops moving (a locked keyboard glides to its
# place) and prints where it stopped.
settled_geometry() {
    local last="" now i
    for i in $(seq 1 60); do
        now=$(geometry)
        [ -n "$now" ] && [ "$now" = "$last" ] && break
        last="$now"
        sleep 0.25
    done
    echo "$now"
}
wait_geometry_change() {
    local before="$1" i
    for i in $(seq 1 50); do
        [ "$(geometry)" != "$before" ] && return 0
        sleep 0.1
    done
    return 1
}

mkdir -p "$DATA_DIR"
cat > "$DATA_DIR/Klavo.ini" <<'INI'
displaysplash=0
show_minimize_frame=1
[profile_1]
scalex=24
lockposition=1034
INI
start_sink
start_klavo -debug
wait_klavo 30 && sleep 0.5
g0=$(settled_geometry)
echo "profile 1: $g0"
click_key 0x413
check "the profile key changes the keyboard" wait_geometry_change "$g0"
g1=$(settled_geometry)
echo "profile 2: $g1"
check "the second profile sits in the upper left" bash -c "[[ '$g1' == 0,* ]]"
check "the second profile is smaller" bash -c "[ ${g1##*x} -lt ${g0##*x} ]"
check "the focus stayed on the target" focus_on_sink
close_window "$TITLE"
wait_exit "$KLAVO_PID" 20
check "the active profile is stored" grep -qx "act_profile=1" "$DATA_DIR/Klavo.ini"
cp "$DATA_DIR/Klavo.ini" /tmp/e2e-ini
start_klavo -debug
wait_klavo 30 && sleep 0.8
g_restart=$(settled_geometry)
echo "after restart: $g_restart"
check "after a restart the second profile's size and place are back" test "$g_restart" = "$g1"

# Minimise with the keyboard's own key; the restore window brings it back.
click_key 0x405
check "the restore window appears" wait_window "Klavo" 10
restore=$(xdotool search --onlyvisible --name '^Klavo$' | head -n1)
eval "$(xdotool getwindowgeometry --shell "$restore")"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 1
check "the keyboard comes back" wait_klavo 10
sleep 0.5
check "the restore window is hidden again" bash -c "! xdotool search --onlyvisible --name '^Klavo\$' >/dev/null"
check "the focus is back on the target" focus_on_sink
click_key 0x48
check "typing goes on into the target" wait_text "h"

# The profile key wraps from the second profile back to the first.
g2=$(geometry)
click_key 0x413
check "the profile key wraps to the first profile" wait_geometry_change "$g2"
check "the first profile's size and place are back" test "$(settled_geometry)" = "$g0"
kill -TERM "$KLAVO_PID"
wait_exit "$KLAVO_PID" 20

e2e_finish
