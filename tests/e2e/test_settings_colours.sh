#!/usr/bin/env bash
# The user colours as a user reaches them: the Misc page opens the extended
# settings, the colour scheme "user defined" is chosen on the Visual page,
# and a colour chosen in the colour dialog repaints the keyboard at once and
# comes back after a restart.
if [ -z "${KLAVO_E2E_BUS:-}" ]; then
    # A session bus of our own carries the accessibility bus.
    export KLAVO_E2E_BUS=1
    # The accessibility bus launcher keeps its socket under the runtime
    # folder it starts with (else one shared by every session of the user):
    # one of our own, so that other sessions running at the same time do not
    # replace it.
    XDG_RUNTIME_DIR=$(mktemp -d /tmp/klavo-e2e-bus-XXXXXX)
    export XDG_RUNTIME_DIR
    dbus-run-session -- bash "$0" "$@"
    rc=$?
    rm -rf "$XDG_RUNTIME_DIR"
    exit $rc
fi
source "$(dirname "$0")/lib.sh"
# The pages are found through the accessibility bus: the toolkit must join it.
unset NO_AT_BRIDGE
E2E_DIR=$(cd "$(dirname "$0")" && pwd)
KLAVO_BIN=$(readlink -f "$KLAVO_BIN")
# A busy machine now and then keeps the accessibility bus from answering the
# helper's first call (it then dies of a signal before doing anything): it
# is tried again.
UI() {
    local i rc
    for i in 1 2 3; do
        /usr/bin/python3 "$E2E_DIR/atspi_ui.py" "$@" 2> "$E2E_TMP/ui.err"
        rc=$?
        [ "$rc" -lt 128 ] && { grep -v dbind "$E2E_TMP/ui.err" >&2; return "$rc"; }
        sleep 1
    done
    cat "$E2E_TMP/ui.err" >&2
    return "$rc"
}
e2e_setup

GEAR=0x400
KEY_A=0x41

# key_picture CODE FILE: a screenshot of the key as the keyboard lists it.
key_picture() {
    local line x y w h
    eval "$(xdotool getwindowgeometry --shell "$KLAVO_WIN")"
    line=$(key_lines | grep -i "code=$1 " | head -n1)
    x=$(sed 's/.* x=\([-0-9]*\) .*/\1/' <<< "$line")
    y=$(sed 's/.* y=\([-0-9]*\) .*/\1/' <<< "$line")
    w=$(sed 's/.* w=\([0-9]*\) .*/\1/' <<< "$line")
    h=$(sed 's/.* h=\([0-9]*\) .*/\1/' <<< "$line")
    import -window root -crop "${w}x${h}+$((X + x))+$((Y + y))" +repage "$2"
}
pixels() { convert "$1" rgb:- | md5sum; }
pictures_differ() { [ "$(pixels "$1")" != "$(pixels "$2")" ]; }
pictures_equal() { [ "$(pixels "$1")" = "$(pixels "$2")" ]; }
# The colour of the key's face: a pixel a quarter into the key, clear of its
# label and outline.
face_colour() {
    local w h
    read -r w h <<< "$(identify -format '%w %h' "$1")"
    convert "$1" -crop "1x1+$((w / 6))+$((h / 6))" -format '%[fx:int(255*r)]-%[fx:int(255*g)]-%[fx:int(255*b)]' info:
}
# Moves the pointer off the keyboard, so that no key shows hovered.
pointer_away() { xdotool mousemove 5 1000; sleep 0.4; }

setxkbmap us
settings ""
start_sink
run_keyboard
check "the keyboard starts" test -n "$KLAVO_WIN"
click_key $GEAR
check "the gear key shows the settings window" wait_window "Settings:" 10
UI click "page tab" "Visual"
UI choose "Color scheme:" "User defined"
check "the colour scheme \"User defined\" is chosen" \
    test "$(UI value "combo box" "Color scheme:")" = "User defined"
pointer_away
key_picture $KEY_A "$E2E_TMP/before.png"
check "the key shows the built-in user colours (41-43-131)" test "$(face_colour "$E2E_TMP/before.png")" = "41-43-131"

UI click "page tab" "Misc"
UI click "push button" "Additional options"
check "the Misc page opens the extended settings" wait_window "Settings" 10
check "... with its two pages" test "$(UI tabs | grep -c -x -e Settings -e Colors)" -eq 2
UI click "page tab" "Colors"
UI click "push button" "Key background"
check "the Key background button opens the colour dialog" UI wait "push button" "Select" 10
# The first swatch of the palette (black), right under its "Palette:"
# label, chosen by pointer.  (The dialog holds the program's input while it
# is open, so the keyboard's own keys cannot type a colour name into it.)
read -r px py pw ph <<< "$(UI extents label "Palette:")"
xdotool mousemove $((px + 10)) $((py + ph + 16)) click 1
sleep 0.5
UI click "push button" "Select"
check "Select closes the dialog" UI gone "push button" "Select" 10
pointer_away
key_picture $KEY_A "$E2E_TMP/after.png"
check "the key is repainted at once" pictures_differ "$E2E_TMP/before.png" "$E2E_TMP/after.png"
check "... with the chosen key background (black)" test "$(face_colour "$E2E_TMP/after.png")" = "0-0-0"

UI click "push button" "Key text"
check "the Key text button opens the colour dialog" UI wait "push button" "Cancel" 10
UI click "push button" "Cancel"
check "Cancel closes it" UI gone "push button" "Cancel" 10
pointer_away
key_picture $KEY_A "$E2E_TMP/cancelled.png"
check "cancelling the dialog changes nothing" pictures_equal "$E2E_TMP/after.png" "$E2E_TMP/cancelled.png"

UI click "page tab" "Settings"
RETURN_BOX="Right click on a text macro adds RETURN"
CAPITALIZE_BOX="Right click on a text macro types it capitalized"
UI click "check box" "$CAPITALIZE_BOX"
UI click "check box" "$RETURN_BOX"
check "checking right-click RETURN checks it" test "$(UI checked "check box" "$RETURN_BOX")" = 1
check "... and unchecks right-click capitalize" test "$(UI checked "check box" "$CAPITALIZE_BOX")" = 0
width_before=$(xdotool getwindowgeometry --shell "$KLAVO_WIN" | sed -n 's/^WIDTH=//p')
UI click "push button" "Outer border +"
sleep 0.5
width_after=$(xdotool getwindowgeometry --shell "$KLAVO_WIN" | sed -n 's/^WIDTH=//p')
check "Outer border + widens the keyboard by 2 pixels on each side" test "$((width_after - width_before))" -eq 4

stop_keyboard
check "the program ends cleanly" test "$EXIT_CODE" -eq 0
check "Klavo.ini holds the right-click switches" \
    test "$(ini_value macro_right_click_return)$(ini_value macro_right_click_capitalize)" = "10"
check "Klavo.ini holds the key background as decimal text" test "$(ini_value sc_keybg)" = "0-0-0"
check "... and the other user colours" test "$(ini_value sc_keytext)" = "255-255-255"
check "... and the colour scheme" test "$(ini_value actstyle_name)" = "userdefined"

start_sink
run_keyboard
check "the keyboard starts again" test -n "$KLAVO_WIN"
pointer_away
key_picture $KEY_A "$E2E_TMP/restarted.png"
check "the restarted keyboard shows the chosen key background" \
    test "$(face_colour "$E2E_TMP/restarted.png")" = "0-0-0"
check "... the key looks as before the restart" pictures_equal "$E2E_TMP/after.png" "$E2E_TMP/restarted.png"
stop_keyboard

e2e_finish
