#!/usr/bin/env bash
# Start-up and shutdown of the real program: data folder, single instance,
# the settings file after a normal end.
source "$(dirname "$0")/lib.sh"
e2e_setup

# A new data folder, splash included.
start_klavo
FIRST=$KLAVO_PID
check "the keyboard window appears" wait_window "$TITLE" 30
check "the data folder is created" test -d "$DATA_DIR"
check "the window does not take the focus" bash -c \
    "[ \"\$(xdotool getwindowfocus 2>/dev/null)\" != \"\$(xdotool search --name '^$TITLE\$' | head -n1)\" ]"

# A second start by the same user ends at once and leaves the first running.
start_klavo
SECOND=$KLAVO_PID
check "a second start exits" wait_exit "$SECOND" 10
check "the first instance keeps running" kill -0 "$FIRST"

# "-restart" does not look at the lock.
start_klavo -restart
RESTARTED=$KLAVO_PID
sleep 2
check "a start with -restart runs beside the first" kill -0 "$RESTARTED"
kill -TERM "$RESTARTED"
check "SIGTERM ends the program normally" wait_exit "$RESTARTED" 20
check "a normal end after SIGTERM exits with 0" test "${EXIT_CODE:-1}" -eq 0

# The window manager's close request ends the program through the normal shutdown.
close_window "$TITLE"
check "closing the window ends the program" wait_exit "$FIRST" 20
INI="$DATA_DIR/Klavo.ini"
check "Klavo.ini is written" test -s "$INI"
cat "$INI"
# The root keys (before the first group), one per line.
root_keys() { sed -n '/^\[/q;p' "$INI" | cut -d= -f1; }
# keys_in_order K1 K2 ...: the keys stand in the root group in this order.
keys_in_order() {
    local found
    found=$(root_keys | grep -xF -f <(printf '%s\n' "$@") | tr '\n' ' ')
    [ "$found" = "$* " ]
}
check "the application's keys stand in their order" keys_in_order language showhelp \
    displaysplash lastknownversion quitwarn checkforupdate show_minimize_frame \
    mouse_hook_always_on update_filename_path
check "showhelp is written as 0" grep -qx 'showhelp=0' "$INI"
check "version is written" grep -qx 'version=1.5.8.3' "$INI"
check "version2 is written" grep -qx 'version2=01050803' "$INI"
for k in logo_drag macro_right_click_return macro_right_click_capitalize allow_window_offscreen \
         alternative_keyhook macrokey_obeys_caps notify_on_wp_mode_change; do
    check "registry switch $k is written" grep -qE "^$k=[01]\$" "$INI"
done
ui=$(sed -n '/^\[UI\]/,/^\[/p' "$INI")
for k in mainx mainy mainw mainh; do
    check "UI key $k is written" grep -qE "^$k=-?[0-9]+\$" <<< "$ui"
done
check "the settings are backed up at the end" test -s "$DATA_DIR/backup/Klavo.ini"

e2e_finish
