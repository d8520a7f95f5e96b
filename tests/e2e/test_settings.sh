#!/usr/bin/env bash
# The settings windows as a user reaches them: the gear key on the keyboard,
# the pages worked with the real pointer (the controls are found through the
# accessibility bus, as a screen reader or switch-access tool finds them),
# and what the keyboard does afterwards.
if [ -z "${KLAVO_E2E_BUS:-}" ]; then
    # A session bus of our own carries the accessibility bus.
    export KLAVO_E2E_BUS=1
    exec dbus-run-session -- bash "$0" "$@"
fi
source "$(dirname "$0")/lib.sh"
# The pages are found through the accessibility bus: the toolkit must join it.
unset NO_AT_BRIDGE
UI() { /usr/bin/python3 "$(dirname "$0")/atspi_ui.py" "$@"; }
e2e_setup

SETTINGS_TITLE="Settings:"
GEAR=0x400
MOVE=0x408

settings_shown() { xdotool search --onlyvisible --name "^${SETTINGS_TITLE}\$" >/dev/null 2>&1; }
settings_hidden() {
    local i
    for i in $(seq 1 50); do settings_shown || return 0; sleep 0.1; done
    return 1
}
wait_settings() { wait_window "$SETTINGS_TITLE" 10 && UI wait "page tab" "$1" 10; }
# The settings window's size and position as the program made it, from the log.
created_size() {
    tr -d '\r' < "$KLAVO_LOG" | grep 'settings window created: Settings:' | tail -n1 |
        sed 's/.* w=\([0-9]*\) h=\([0-9]*\).*/\1x\2/'
}
created_origin() {
    tr -d '\r' < "$KLAVO_LOG" | grep 'settings window created: Settings:' | tail -n1 |
        sed 's/.* x=\([-0-9]*\) y=\([-0-9]*\) .*/\1 \2/'
}
stop_keyboard() {
    kill -TERM "$KLAVO_PID"
    wait_exit "$KLAVO_PID" 20
}
report_shows_system() { UI value text Diagnosis | grep '^OsDescription: ' >/dev/null; }
ini_value() { tr -d '\r' < "$DATA_DIR/Klavo.ini" | grep -m1 "^$1=" | cut -d= -f2-; }

setxkbmap us
# ---- a fresh configuration: the gear key shows and hides the window ----
rm -rf "$DATA_DIR"
start_sink
run_keyboard
check "the keyboard starts on a fresh configuration" test -n "$KLAVO_WIN"
click_key $GEAR
check "the gear key shows the settings window" wait_settings "Diagnosis"
check "it opens at 620 x 375" test "$(created_size)" = "620x375"
check "with -debug, Diagnosis is the first page and Visual the second" \
    test "$(UI tabs | head -n2 | tr '\n' ' ')" = "Diagnosis Visual "
check "the pages come in their order" \
    test "$(UI tabs | tr '\n' '|')" = "Diagnosis|Visual|Layout|Click mode|Misc|Info|"
check "the Diagnosis page shows the system information" report_shows_system
click_key $GEAR
check "the gear key again hides it" settings_hidden
click_keys 0x48 0x49
check "after it hides, typing on the keyboard reaches the target again" wait_text "hi"
check "the focus is back on the target" focus_on_sink

# The window took the focus while shown; closing it with its close box
# hands the focus back too.
click_key $GEAR
wait_settings "Diagnosis"
UI click "page tab" "Misc"
check "a page tab is chosen by a click" test "$(UI selected-tab)" = "Misc"
close_window "$SETTINGS_TITLE"
check "the close box only hides the window" settings_hidden
check "the program still runs after the close box" kill -0 "$KLAVO_PID"
click_keys 0x4A
check "typing reaches the target after the close box" wait_text "hij"
click_key $GEAR
wait_settings "Misc"
check "opened again, the page chosen before is shown" test "$(UI selected-tab)" = "Misc"
click_key $GEAR
settings_hidden

# ---- the move key after the gear key follows the pointer ----
eval "$(xdotool getwindowgeometry --shell "$KLAVO_WIN")"
before_x=$X
before_y=$Y
read -r mx my <<< "$(key_point $MOVE)"
click_key $MOVE
xdotool mousemove $((mx - 100)) $((my - 50))
sleep 0.3
xdotool mousemove $((mx - 200)) $((my - 100))
sleep 0.3
xdotool click 1
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$KLAVO_WIN")"
check "the move key after the gear key moves the keyboard with the pointer (by 200, 100)" \
    test "$((before_x - X))" -eq 200 -a "$((before_y - Y))" -eq 100
stop_keyboard
check "the program ends cleanly" test "$EXIT_CODE" -eq 0
check "the settings window's geometry is stored" test "$(ini_value settingsw)x$(ini_value settingsh)" = 620x375

# ---- a stored geometry off the screen and absurdly large ----
settings "$(printf '[UI]\nsettingsx=5000\nsettingsy=-3000\nsettingsw=40000\nsettingsh=30000')"
start_sink
run_keyboard
click_key $GEAR
check "the settings window opens from a broken geometry" wait_settings "Diagnosis"
check "... at the usable default size" test "$(created_size)" = "620x375"
check "... on the screen (1280 x 1024)" test "$(created_origin)" = "660 0"
stop_keyboard

# ---- Misc: the language, its restart question, and the restart ----
settings ""
start_sink
run_keyboard
click_key $GEAR
wait_settings "Misc"
UI click "page tab" "Misc"
UI choose "Dialog language:" "Slovenščina"
check "choosing a language asks for a restart" UI wait "push button" "No" 10
UI click "push button" "No"
check "No keeps the program running" kill -0 "$KLAVO_PID"
check "the question closes" UI gone "push button" "No" 5
UI click "push button" "Dialog language +"
check "+ on the last language asks again" UI wait "push button" "Yes" 10
check "+ on the last language selects the first" test "$(UI value "combo box" "Dialog language:")" = "Deutsch"
UI click "push button" "Yes"
check "Yes ends the program" wait_exit "$KLAVO_PID" 20
check "... cleanly" test "$EXIT_CODE" -eq 0
check "the new language is stored" test "$(ini_value language)" = "de"
check "the program starts again" wait_window "$TITLE" 30
NEW_PID=$(xdotool search --onlyvisible --name "^${TITLE}\$" getwindowpid 2>/dev/null | head -n1)
[ -n "$NEW_PID" ] && E2E_PIDS+=("$NEW_PID")
"$KLAVO_BIN" --send showsettings
check "the restarted program speaks German" wait_window "Einstellungen:" 10
check "its pages are labelled in German" UI wait "page tab" "Darstellung" 10
check "... and without -debug the first page is Visual" test "$(UI tabs | head -n1)" = "Darstellung"
[ -n "$NEW_PID" ] && kill -TERM "$NEW_PID" && wait_exit "$NEW_PID" 20

e2e_finish
