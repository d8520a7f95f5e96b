#!/usr/bin/env bash
# The panel icon for real: in an XEmbed tray (trayer) and as a
# StatusNotifierItem of a panel on the session bus (a small host that speaks
# the panel's side of the protocol), the same menu and commands; without any
# panel the program runs on and a minimised keyboard comes back through the
# restore window.
source "$(dirname "$0")/a11y.sh"
source "$(dirname "$0")/lib.sh"
# The pop-up menu and the question box are read through the accessibility bus.
join_a11y_bus
SNI() { /usr/bin/python3 "$E2E_DIR/sni_host.py" "$1" "$E2E_TMP/sni.state" "${@:2}"; }
e2e_setup

INI="$DATA_DIR/Klavo.ini"
SETTINGS_TITLE="Settings:"
GEAR=0x400
MINIMIZE=0x405

settings_shown() { xdotool search --onlyvisible --name "^${SETTINGS_TITLE}\$" >/dev/null 2>&1; }
settings_hidden() { ! settings_shown; }
viewable() { xwininfo -id "$KLAVO_WIN" 2>/dev/null | grep -q 'Map State: IsViewable'; }
iconic() { xprop -id "$KLAVO_WIN" WM_STATE 2>/dev/null | grep -q 'window state: Iconic'; }
shown() { viewable && ! iconic; }
# The restore window: the program's window titled "Klavo" (the icon's window
# in the tray is "klavo"; the title search of xdotool ignores case).
restore_window() { xwininfo -root -tree | grep -E '^ *0x[0-9a-f]+ "Klavo": \(' | awk '{ print $1 }' | head -n1; }
restore_window_shown() {
    local w
    w=$(restore_window)
    [ -n "$w" ] && xwininfo -id "$w" | grep -q 'Map State: IsViewable'
}
restore_window_hidden() { ! restore_window_shown; }
# The keyboard window lies wholly inside the 1280 x 1024 screen.
inside_screen() {
    eval "$(xdotool getwindowgeometry --shell "$KLAVO_WIN")"
    [ "$X" -ge 0 ] && [ "$Y" -ge 0 ] && [ $((X + WIDTH)) -le 1280 ] && [ $((Y + HEIGHT)) -le 1024 ]
}
# Moves the keyboard partly off the screen, as a slip of the move key can.
push_off_screen() {
    xdotool windowmove "$KLAVO_WIN" 1100 900
    wait_for 5 bash -c "! $(declare -f inside_screen); KLAVO_WIN=$KLAVO_WIN inside_screen"
}
running() { kill -0 "$KLAVO_PID" 2>/dev/null; }

# ---- the menu through its two panels --------------------------------------------

# menu_lines: the open menu as "KIND<TAB>LABEL<TAB>CHECKED" lines, the kinds
# named alike for both panels (check, item, separator).
XEMBED_POINT=""
tray_icon_point() {
    # The icon is the program's small window inside trayer's panel.
    local line
    line=$(xwininfo -root -tree | grep '("klavo" "Klavo")' | grep -E ' [0-9]+x[0-9]+\+0\+0 ' |
           awk '{ split($(NF-1), s, "x"); if (s[1] + 0 <= 64) print $NF }' | head -n1)
    [ -n "$line" ] || return 1
    local x y
    x=$(cut -d+ -f2 <<< "$line")
    y=$(cut -d+ -f3 <<< "$line")
    XEMBED_POINT="$((x + 12)) $((y + 12))"
}
open_menu() {
    if [ "$PANEL" = xembed ]; then
        tray_icon_point || return 1
        xdotool mousemove $XEMBED_POINT click 3
        UI menu 5 > "$E2E_TMP/menu" || return 1
        sed -e 's/^check menu item/check/' -e 's/^menu item/item/' "$E2E_TMP/menu"
    else
        SNI menu | sed -e 's/^checkmark/check/' -e 's/^standard/item/'
    fi
}
close_menu() { [ "$PANEL" = xembed ] && xdotool key Escape; sleep 0.3; }
choose() {
    if [ "$PANEL" = xembed ]; then
        tray_icon_point && xdotool mousemove $XEMBED_POINT click 3 && UI click "$2" "$1"
    else
        SNI click "$1"
    fi
}
choose_item() { choose "$1" "menu item"; }
choose_check() { choose "$1" "check menu item"; }
# menu_shape: the menu in one line, "-" for separators, "*" after a check mark.
menu_shape() {
    open_menu > "$E2E_TMP/shape" || return 1
    close_menu
    awk -F'\t' '{ if ($1 == "separator") printf "- "; else printf "%s%s | ", $2, ($3 == 1 ? "*" : "") }' \
        "$E2E_TMP/shape"
}
SHAPE_INSIDE="Profile 1* | Profile 2 | - Settings | Settings (extended) | - Check for program update | Show help | - Quit Klavo | "
SHAPE_INSIDE_2="Profile 1 | Profile 2* | - Settings | Settings (extended) | - Check for program update | Show help | - Quit Klavo | "
SHAPE_OUTSIDE_2="Profile 1 | Profile 2* | - Settings | Settings (extended) | - Reset window position | Check for program update | Show help | - Quit Klavo | "
shape_is() {
    local got
    got=$(menu_shape)
    [ "$got" = "$1" ] || { echo "menu: '$got'" >&2; return 1; }
}

menu_commands() {
    check "$PANEL: the menu has seven entries and three separators, Profile 1 checked" shape_is "$SHAPE_INSIDE"
    choose_check "Profile 2"
    check "$PANEL: \"Profile 2\" switches the profile" wait_for 5 log_has "MyTaskBarIcon: command 10003"
    check "$PANEL: ... and the menu checks it alone" shape_is "$SHAPE_INSIDE_2"
    choose_item "Settings"
    check "$PANEL: \"Settings\" shows the settings window" wait_for 10 settings_shown
    choose_item "Settings"
    check "$PANEL: \"Settings\" again hides it" wait_for 10 settings_hidden
    push_off_screen
    check "$PANEL: with the keyboard partly off the screen the menu offers to reset it" shape_is "$SHAPE_OUTSIDE_2"
    choose_item "Reset window position"
    check "$PANEL: \"Reset window position\" brings the keyboard back inside" wait_for 5 inside_screen
    click_key "$MINIMIZE"
    check "$PANEL: the minimise key minimises the keyboard" wait_for 5 iconic
    check "$PANEL: with a panel icon the restore window stays hidden" restore_window_hidden
    check "$PANEL: a minimised keyboard is offered back" wait_for 3 shape_is "$SHAPE_OUTSIDE_2"
    choose_item "Reset window position"
    check "$PANEL: ... and \"Reset window position\" restores it" wait_for 5 shown
    choose_item "Quit Klavo"
    check "$PANEL: \"Quit\" asks first" UI wait "push button" "No" 10
    UI click "push button" "No"
    check "$PANEL: \"No\" keeps the keyboard running" bash -c "sleep 1; kill -0 $KLAVO_PID"
    choose_item "Quit Klavo"
    UI wait "push button" "Yes" 10 && UI click "push button" "Yes"
    check "$PANEL: \"Yes\" ends the program" wait_exit "$KLAVO_PID" 20
    check "$PANEL: ... normally" test "${EXIT_CODE:-1}" -eq 0
}

# ---- an XEmbed tray ----------------------------------------------------------------
trayer --edge top --align right --widthtype pixel --width 120 --height 32 --transparent false \
    > "$E2E_TMP/trayer.log" 2>&1 &
TRAYER=$!
E2E_PIDS+=($TRAYER)
wait_for 10 xdotool search --name '^panel$' > /dev/null
PANEL=xembed
settings ""
start_sink
run_keyboard
check "xembed: the icon is in the tray" wait_for 10 log_has "MyTaskBarIcon: XEmbed tray icon shown"
check "xembed: the icon window sits in the panel" wait_for 5 tray_icon_point
menu_commands

# ---- a StatusNotifierItem host ----------------------------------------------------
kill "$TRAYER"
/usr/bin/python3 "$E2E_DIR/sni_host.py" serve "$E2E_TMP/sni.state" &
SNI_PID=$!
E2E_PIDS+=($SNI_PID)
wait_for 10 dbus-send --session --print-reply --dest=org.kde.StatusNotifierWatcher /StatusNotifierWatcher \
    org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierWatcher \
    string:IsStatusNotifierHostRegistered > /dev/null 2>&1
PANEL=sni
settings "act_profile=0"
start_sink
run_keyboard
check "sni: the icon registered with the panel" wait_for 10 log_has "MyTaskBarIcon: StatusNotifierItem shown"
check "sni: its title is the program's" test "$(SNI title)" = "$TITLE"
menu_commands

# ---- no panel at all -----------------------------------------------------------------
kill "$SNI_PID"
wait "$SNI_PID" 2>/dev/null
sleep 0.5
settings ""
start_sink
run_keyboard
check "no panel: the log says so once" wait_for 10 log_has "MyTaskBarIcon: no tray"
check "no panel: ... once" test "$(tr -d '\r' < "$KLAVO_LOG" | grep -c 'MyTaskBarIcon: no tray')" -eq 1
click_key "$GEAR"
check "no panel: the gear key still opens the settings" wait_for 10 settings_shown
click_key "$GEAR"
wait_for 10 settings_hidden
click_key "$MINIMIZE"
check "no panel: the minimise key minimises the keyboard" wait_for 5 iconic
check "no panel: ... and shows the restore window as the way back" wait_for 5 restore_window_shown
eval "$(xdotool getwindowgeometry --shell "$(restore_window)")"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 1
check "no panel: the restore window brings the keyboard back" wait_for 5 shown
check "no panel: ... and goes" wait_for 5 restore_window_hidden
stop_keyboard
check "no panel: the program ends normally" test "${EXIT_CODE:-1}" -eq 0

e2e_finish
