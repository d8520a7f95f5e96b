#!/usr/bin/env bash
# The settings windows as a user reaches them: the gear key on the keyboard,
# the pages worked with the real pointer (the controls are found through the
# accessibility bus, as a screen reader or switch-access tool finds them),
# and what the keyboard does afterwards.
source "$(dirname "$0")/a11y.sh"
source "$(dirname "$0")/lib.sh"
# The pages are found through the accessibility bus: the toolkit must join it.
join_a11y_bus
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
opens_at_least_default() {
    local size
    size=$(created_size)
    [ "${size#*x}" = 375 ] && [ "${size%x*}" -ge 620 ] && [ "${size%x*}" -le 1280 ]
}
created_origin() {
    tr -d '\r' < "$KLAVO_LOG" | grep 'settings window created: Settings:' | tail -n1 |
        sed 's/.* x=\([-0-9]*\) y=\([-0-9]*\) .*/\1 \2/'
}
# wait_key_label LABEL: the latest key list has a key with that label.
wait_key_label() {
    local i
    for i in $(seq 1 30); do
        key_lines | grep -q -- " label=$1\$" && return 0
        sleep 0.1
    done
    return 1
}
window_width() { xdotool getwindowgeometry --shell "$KLAVO_WIN" | sed -n 's/^WIDTH=//p'; }
# wait_width MIN MAX: the keyboard window's width comes within the range.
wait_width() {
    local i w
    for i in $(seq 1 30); do
        w=$(window_width)
        [ "$w" -ge "$1" ] && [ "$w" -le "$2" ] && return 0
        sleep 0.1
    done
    echo "keyboard width $w, wanted $1..$2" >&2
    return 1
}
# The opacity the keyboard asks of the window manager (absent: opaque).
window_opacity() {
    local w=$KLAVO_WIN value
    value=$(xprop -id "$w" _NET_WM_WINDOW_OPACITY 2>/dev/null | sed -n 's/.* = //p')
    echo "${value:-4294967295}"
}
wait_opacity() {
    local i
    for i in $(seq 1 30); do
        [ "$(window_opacity)" = "$1" ] && return 0
        sleep 0.1
    done
    echo "opacity $(window_opacity), wanted $1" >&2
    return 1
}
wait_opacity_below() {
    local i
    for i in $(seq 1 30); do
        [ "$(window_opacity)" -lt "$1" ] && return 0
        sleep 0.1
    done
    return 1
}
# rest_on_key CODE SECONDS: the pointer rests on a key, then leaves it.
rest_on_key() {
    local p
    p=$(key_point "$1") || return 1
    xdotool mousemove $p
    sleep "$2"
}
# key_picture CODE FILE: a picture of a key as the screen shows it.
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
# archive_holds ZIP NAME...: the zip archive has entries of these names.
archive_holds() {
    /usr/bin/python3 - "$@" <<'PY'
import sys, zipfile
names = zipfile.ZipFile(sys.argv[1]).namelist()
sys.exit(0 if all(n in names for n in sys.argv[2:]) else 1)
PY
}
pictures_differ() {
    [ "$(convert "$1" rgb:- | md5sum)" != "$(convert "$2" rgb:- | md5sum)" ]
}
report_shows_system() { UI value text Diagnosis | grep '^OsDescription: ' >/dev/null; }

setxkbmap us
# ---- a fresh configuration: the gear key shows and hides the window ----
rm -rf "$DATA_DIR"
start_sink
run_keyboard
check "the keyboard starts on a fresh configuration" test -n "$KLAVO_WIN"
click_key $GEAR
check "the gear key shows the settings window" wait_settings "Diagnosis"
check "it opens 375 high and at least 620 wide (wider where its row of tabs needs it)" opens_at_least_default
check "with -debug, Diagnosis is the first page and Visual the second" \
    test "$(UI tabs | head -n2 | tr '\n' ' ')" = "Diagnosis Visual "
check "the pages come in their order" \
    test "$(UI tabs | tr '\n' '|')" = "Diagnosis|Visual|Layout|Word prediction|Dictionary|Text macros|Click mode|Misc|Info|"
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
check "the settings window's geometry is stored" test "$(ini_value settingsw)x$(ini_value settingsh)" = "$(created_size)"

# ---- a stored geometry off the screen and absurdly large ----
settings "$(printf '[UI]\nsettingsx=5000\nsettingsy=-3000\nsettingsw=40000\nsettingsh=30000')"
start_sink
run_keyboard
click_key $GEAR
check "the settings window opens from a broken geometry" wait_settings "Diagnosis"
check "... at the usable default size" opens_at_least_default
check "... on the screen (1280 x 1024)" test "$(created_origin)" = "$((1280 - $(created_size | cut -dx -f1))) 0"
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

# ---- Layout, Visual and Click mode act at once and survive a restart ----
settings ""
start_sink
run_keyboard
click_key $GEAR
wait_settings "Layout"
UI click "page tab" "Layout"
check "no key is labelled ü on the automatic layout of a US keymap" test "$(key_lines | grep -c ' label=ü$')" -eq 0
UI choose "Keyboard layout:" "German (standard)"
check "choosing German (standard) rebuilds the keyboard with German labels" wait_key_label "ü"
check "... and a key labelled ß" wait_key_label "ß"

UI click "page tab" "Visual"
UI choose "Size:" "50% of screen width"
check "the 50 % size makes the keyboard half the screen wide (1280)" wait_width 620 660
width_after_preset=$(window_width)
UI click "push button" "Transparency +"
check "Transparency + makes the keyboard see-through at once" wait_opacity_below 4294967295
opacity_after=$(window_opacity)

UI click "page tab" "Click mode"
UI click "radio button" "Dwell mode (Mouse pointer + auto click)"
UI choose "Dwell mode (Mouse pointer + auto click), Delay" "1.50 sec"
check "the dwell time shows as chosen" \
    test "$(UI value "combo box" "Dwell mode (Mouse pointer + auto click), Delay")" = "1.50 sec"
# From now on resting on a key presses it: the gear key hides the window.
rest_on_key $GEAR 2.5
check "resting on the gear key hides the settings window" settings_hidden
check "the focus is back on the target" focus_on_sink
check "nothing was typed into the target while the pages were used" test -z "$(sink_text)"
read -r ax ay <<< "$(key_point 0x41)"
xdotool mousemove "$ax" "$ay"
sleep 0.7
key_picture 0x41 "$E2E_TMP/dwell-early.png"
sleep 0.4
key_picture 0x41 "$E2E_TMP/dwell-later.png"
check "the key's look shows the dwell progress while the pointer rests" \
    pictures_differ "$E2E_TMP/dwell-early.png" "$E2E_TMP/dwell-later.png"
check "resting on a key types its letter into the target" wait_text "a" 4
xdotool mousemove 5 5
stop_keyboard
check "the dwell mode is stored" test "$(ini_value clickmode)" = 1
check "the dwell time is stored" test "$(ini_value dwelldelayms)" = 1500
check "the transparency is stored with the profile" test "$(ini_value transparency)" = 10

run_keyboard
check "after a restart the keyboard has its German labels" wait_key_label "ü"
check "... its size" test "$(window_width)" = "$width_after_preset"
check "... and its transparency" wait_opacity "$opacity_after"
rest_on_key 0x42 2.5
xdotool mousemove 5 5
check "after a restart resting on a key still types (dwell mode)" wait_text "ab" 4
rest_on_key $GEAR 2.5
xdotool mousemove 5 5
check "after a restart the settings window opens by dwelling on the gear key" wait_settings "Click mode"
UI click "page tab" "Click mode"
check "the page shows dwell mode" test "$(UI checked "radio button" "Dwell mode (Mouse pointer + auto click)")" = 1
check "the page shows the dwell time" \
    test "$(UI value "combo box" "Dwell mode (Mouse pointer + auto click), Delay")" = "1.50 sec"
UI click "page tab" "Layout"
check "the Layout page shows German (standard)" test "$(UI value "combo box" "Keyboard layout:")" = "German (standard)"
UI click "page tab" "Visual"
check "the Visual page shows the 50 % size" test "$(UI value "combo box" "Size:")" = "50% of screen width"
stop_keyboard

# ---- Misc: backup and restore, each through a restart ----
settings ""
# The file dialogs start in the program's current folder.
cd "$E2E_TMP"
run_keyboard
click_key $GEAR
wait_settings "Misc"
UI click "page tab" "Misc"
UI click "push button" "Backup"
check "Backup asks for a restart first" UI wait "push button" "Yes" 10
UI click "push button" "Yes"
check "a save dialog follows" UI wait "push button" "Save" 10
UI click "push button" "Save"
check "the program ends for the backup" wait_exit "$KLAVO_PID" 20
check "... cleanly" test "$EXIT_CODE" -eq 0
check "the archive holds the settings and the dictionary" \
    archive_holds "$E2E_TMP/Klavo-settings.zip" Klavo.ini klavo-en.db3
check "the program starts again after the backup" wait_window "$TITLE" 30
KLAVO_PID=$(xdotool search --onlyvisible --name "^${TITLE}\$" getwindowpid 2>/dev/null | head -n1)
E2E_PIDS+=("$KLAVO_PID")
# A change after the backup, which the restore takes back.
"$KLAVO_BIN" --send showsettings
wait_settings "Misc"
UI click "page tab" "Misc"
UI click "check box" "Ask before quitting program"
check "the quit question is switched off" test "$(UI checked "check box" "Ask before quitting program")" = 0
UI click "push button" "Restore"
UI wait "push button" "Yes" 10 && UI click "push button" "Yes"
check "an open dialog lists the archive" UI wait "table cell" "Klavo-settings.zip" 10
UI click "table cell" "Klavo-settings.zip"
UI click "push button" "Open"
check "the program ends for the restore" wait_exit "$KLAVO_PID" 20
check "the program starts again after the restore" wait_window "$TITLE" 30
KLAVO_PID=$(xdotool search --onlyvisible --name "^${TITLE}\$" getwindowpid 2>/dev/null | head -n1)
E2E_PIDS+=("$KLAVO_PID")
"$KLAVO_BIN" --send showsettings
wait_settings "Misc"
UI click "page tab" "Misc"
check "the restored settings ask before quitting again" \
    test "$(UI checked "check box" "Ask before quitting program")" = 1
stop_keyboard
check "... and keep it in the file" test "$(ini_value quitwarn)" = 1

e2e_finish
