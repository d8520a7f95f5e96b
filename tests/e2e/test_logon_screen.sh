#!/usr/bin/env bash
# The keyboard on the log-on screen, and the Misc page's switch that makes it
# the log-on screen's keyboard.
#
# 1. Run as the greeter user (a test user named in a machine settings file of
#    a temporary root, found through XDG_CONFIG_DIRS), the keyboard keeps its
#    data in the machine-wide folder of that file, shows no splash, tray or
#    settings window, opens no dictionary, presses keys on touch (a resting
#    pointer types nothing), opens at 32 / height-260, ignores every close
#    request and ends cleanly on SIGTERM.  Needs root (a user is made and the
#    program run as it); skipped otherwise.
# 2. The Misc switch with a recording pkexec on the PATH that runs the helper
#    on a greeter file of the test, and with one that refuses.
source "$(dirname "$0")/a11y.sh"
source "$(dirname "$0")/lib.sh"
# The settings pages are found through the accessibility bus.
join_a11y_bus
BUILD_DIR=$(dirname "$KLAVO_BIN")
SOURCE_DIR=${KLAVO_SOURCE_DIR:-$(cd "$E2E_DIR/../.." && pwd)}
e2e_setup
setxkbmap us

GEAR=0x400
QUIT=0x406
SCREEN_H=1024

# ---- 1. the keyboard as the greeter user ---------------------------------------------

GUSER=klavo-greeter-test
ROOT="$E2E_TMP/root"
LOGON_DATA="$ROOT/var/lib/klavo"
GHOME="$E2E_TMP/greeter"

# machine_settings LINE...: the temporary root's klavo.conf.
machine_settings() {
    mkdir -p "$ROOT/etc/xdg/klavo"
    printf '%s\n' "$@" > "$ROOT/etc/xdg/klavo/klavo.conf"
    chmod -R a+rX "$ROOT/etc"
}

# "${AS_GREETER[@]}" COMMAND...: runs as the test user with a clean
# environment of the log-on screen's kind.  A simple command (no function),
# so that a program started in the background keeps the process id $! names.
as_greeter_prefix() {
    AS_GREETER=(setpriv --reuid="$GUSER" --regid="$(id -g "$GUSER")" --init-groups --
        env -i PATH=/usr/bin:/bin DISPLAY="$DISPLAY" HOME="$GHOME" XDG_DATA_HOME="$GHOME/data"
        XDG_RUNTIME_DIR="$GHOME/run" XDG_CONFIG_DIRS="$ROOT/etc/xdg" NO_AT_BRIDGE=1)
}

# start_greeter_klavo: starts the keyboard as the greeter user with -debug;
# setpriv executes it, so KLAVO_PID is the keyboard's own process.  Notes in
# SPLASH_SEEN whether any other window of it showed before the keyboard.
start_greeter_klavo() {
    rm -f "$KLAVO_LOG"
    "${AS_GREETER[@]}" "$PROG/klavo" -debug > "$E2E_TMP/greeter-klavo.log" 2>&1 &
    KLAVO_PID=$!
    E2E_PIDS+=($KLAVO_PID)
    SPLASH_SEEN=0
    STARTED_IN=""
    local i w
    for i in $(seq 1 300); do
        kill -0 "$KLAVO_PID" 2>/dev/null || return 1
        for w in $(xdotool search --all --onlyvisible --pid "$KLAVO_PID" 2>/dev/null); do
            if [ "$(xdotool getwindowname "$w" 2>/dev/null)" = "$TITLE" ]; then
                KLAVO_WIN=$w
                STARTED_IN=$i
                sleep 0.5
                return 0
            fi
            SPLASH_SEEN=1
        done
        sleep 0.1
    done
    return 1
}

window_at() {
    eval "$(xdotool getwindowgeometry --shell "$KLAVO_WIN")"
    [ "$X" = "$1" ] && [ "$Y" = "$2" ] || { echo "window at $X,$Y, wanted $1,$2" >&2; return 1; }
}
settings_shown() { xdotool search --onlyvisible --name '^Settings:$' >/dev/null 2>&1; }
logged() { tr -d '\r' < "$KLAVO_LOG" | grep -qF -- "$1"; }
not_logged() { ! logged "$1"; }
no_dictionary_files() { ! ls "$LOGON_DATA"/*.db3 >/dev/null 2>&1; }
no_key() { ! key_point "$1" > /dev/null 2>&1; }
still_running_after() { sleep "$1"; kill -0 "$KLAVO_PID" 2>/dev/null; }
owned_by_greeter() { [ "$(stat -c %U "$1")" = "$GUSER" ]; }
# The focus back on the target after the keyboard's start settled.
focus_sink() {
    sleep 0.5
    xdotool mousemove 5 5
    xdotool windowactivate --sync "$SINK_WIN" 2>/dev/null || xdotool windowfocus --sync "$SINK_WIN"
    sleep 0.3
}

if [ "$(id -u)" -ne 0 ]; then
    echo "skipped: the log-on screen part needs root (it makes a user and runs the keyboard as it)"
else
    MADE_USER=0
    if ! id "$GUSER" >/dev/null 2>&1; then
        useradd --system --no-create-home --shell /usr/sbin/nologin "$GUSER" && MADE_USER=1
    fi
    # The greeter user reaches its own folders and nothing else of the test.
    chmod 711 "$E2E_TMP"
    mkdir -p "$GHOME/run" "$ROOT/var/lib"
    chown -R "$GUSER" "$GHOME" "$ROOT/var/lib"
    chmod 700 "$GHOME/run"
    chmod -R a+rX "$ROOT"
    copy_program
    as_greeter_prefix
    xhost +SI:localuser:"$GUSER" > /dev/null
    # The -debug log goes into the data folder, whichever it is.
    KLAVO_LOG="$LOGON_DATA/Klavo-log.txt"
    machine_settings "# the log-on screen of this test" "greeter_user = $GUSER" "logon_data_dir = $LOGON_DATA"

    # A fresh machine-wide folder: made, nothing stored yet.
    start_sink
    check "the keyboard starts as the greeter user" start_greeter_klavo
    check "it runs as that user" test "$(ps -o user= -p "$KLAVO_PID")" = "$GUSER"
    check "the data folder of the machine settings is made" test -d "$LOGON_DATA"
    check "the data folder belongs to the greeter user" owned_by_greeter "$LOGON_DATA"
    check "the -debug log is written into that folder" test -s "$LOGON_DATA/Klavo-log.txt"
    check "nothing is made in the greeter user's home" test ! -e "$GHOME/data"
    check "no splash window shows before the keyboard" test "$SPLASH_SEEN" = 0
    check "the keyboard shows without the splash's wait" test "${STARTED_IN:-99}" -lt 50
    check "it knows it is on the log-on screen" \
        logged "log-on screen keyboard: no splash, quick help, tray icon or settings windows"
    check "no tray icon is made" not_logged "MyTaskBarIcon"
    check "with nothing stored it opens 32 pixels from the left, 260 above the bottom" \
        window_at 32 $((SCREEN_H - 260))
    check "the keyboard did not take the focus" focus_on_sink
    check "no dictionary is opened" no_dictionary_files

    click_key 0x41
    check "a click types" wait_text "a" 3

    # No settings window exists to open: the gear key is not shown.
    check "no gear key is shown" no_key "$GEAR"
    "${AS_GREETER[@]}" "$PROG/klavo" --send showsettings > /dev/null 2>&1
    sleep 1
    check "the remote showsettings opens no settings window" bash -c '! xdotool search --onlyvisible --name "^Settings:\$"'

    # Every close request is ignored, and there is no close key.
    check "no close key is shown" no_key "$QUIT"
    close_window "$TITLE"
    check "the window manager's close does not end it" still_running_after 1
    "${AS_GREETER[@]}" "$PROG/klavo" --send quit > /dev/null 2>&1
    check "the remote quit does not end it" still_running_after 1
    check "the close requests were logged as ignored" logged "mainFrame::onClose: ignored on the log-on screen"
    click_key 0x42
    check "after the close requests a click still types" wait_text "ab" 3

    kill -TERM "$KLAVO_PID"
    check "SIGTERM ends it" wait_exit "$KLAVO_PID" 20
    check "it ends with 0 after SIGTERM" test "${EXIT_CODE:-1}" -eq 0
    check "its settings are written in the machine-wide folder" test -s "$LOGON_DATA/Klavo.ini"
    check "no backup is made" test ! -e "$LOGON_DATA/backup"
    check "still no dictionary" no_dictionary_files

    # Dwell chosen and a position stored (where the keyboard stores it: the
    # first profile's keys at the top of the file): the stored position is used.
    cat > "$LOGON_DATA/Klavo.ini" <<EOF
displaysplash=1
clickmode=1
dwelldelayms=500
posx=200
posy=150
EOF
    chown "$GUSER" "$LOGON_DATA/Klavo.ini"
    start_sink
    check "it starts again" start_greeter_klavo
    check "a stored position is used" window_at 200 150
    focus_sink
    p=$(key_point 0x43) && xdotool mousemove $p
    sleep 2
    check "with dwell chosen a resting pointer still types nothing (touch mode)" test -z "$(sink_text)"
    click_key 0x44
    check "while a click types" wait_text "d" 3
    kill -TERM "$KLAVO_PID"
    wait_exit "$KLAVO_PID" 20

    # A data folder the greeter user cannot make: the keyboard says so and
    # runs, and its log goes to the user's own folder.
    KLAVO_LOG="$GHOME/data/Klavo/Klavo-log.txt"
    machine_settings "greeter_user = $GUSER" "logon_data_dir = /root/klavo-logon-test/data"
    check "it starts without its data folder" start_greeter_klavo
    check "a notice says the data folder cannot be written" notice_shown
    check "the log says which folder" logged "/root/klavo-logon-test/data"
    kill -TERM "$KLAVO_PID"
    wait_exit "$KLAVO_PID" 20

    # A user of another name (the letter case counts) is an ordinary user.
    machine_settings "greeter_user = ${GUSER^^}" "logon_data_dir = $LOGON_DATA"
    # The same dwell setting types there: the log-on screen's touch mode is
    # what kept the resting pointer from typing above.
    rm -rf "$LOGON_DATA"
    mkdir -p "$GHOME/data/Klavo" && chown -R "$GUSER" "$GHOME/data"
    printf 'displaysplash=0\nshowhelp=0\nclickmode=1\ndwelldelayms=500\n' > "$GHOME/data/Klavo/Klavo.ini"
    chown "$GUSER" "$GHOME/data/Klavo/Klavo.ini"
    start_sink
    check "as another user it starts" start_greeter_klavo
    check "another user name is no log-on screen: the data go to the user's folder" \
        test -s "$GHOME/data/Klavo/Klavo.ini" -a ! -e "$LOGON_DATA"
    focus_sink
    p=$(key_point 0x43) && xdotool mousemove $p
    check "for an ordinary user a resting pointer types with dwell chosen" wait_text "c" 4
    check "an ordinary user's keyboard makes its tray icon" logged "MyTaskBarIcon"
    kill -TERM "$KLAVO_PID"
    wait_exit "$KLAVO_PID" 20
    xhost -SI:localuser:"$GUSER" > /dev/null
    # The user goes again when this test made it (its processes have ended).
    [ "$MADE_USER" = 1 ] && userdel "$GUSER"
    KLAVO_LOG="$DATA_DIR/Klavo-log.txt"
fi

# ---- 2. the Misc switch ----------------------------------------------------------------

SWITCH="Use Klavo on the log-on screen"
GREETER_CONF="$E2E_TMP/lightdm-gtk-greeter.conf"
FAKEBIN="$E2E_TMP/fakebin"
PKEXEC_ARGS="$E2E_TMP/pkexec.args"
mkdir -p "$FAKEBIN"
# pkexec_records: runs the helper as this user, on the test's file.
pkexec_records() {
    cat > "$FAKEBIN/pkexec" <<EOF
#!/bin/sh
printf '%s\n' "\$*" >> "$PKEXEC_ARGS"
exec "\$@"
EOF
    chmod +x "$FAKEBIN/pkexec"
}
pkexec_refuses() {
    printf '#!/bin/sh\nprintf "%%s\\n" "refused $*" >> "%s"\nexit 126\n' "$PKEXEC_ARGS" > "$FAKEBIN/pkexec"
    chmod +x "$FAKEBIN/pkexec"
}
printf '# LightDM GTK+ greeter\n[greeter]\n#keyboard=\ntheme-name=Adwaita\n' > "$GREETER_CONF"
export KLAVO_GREETER_CONF="$GREETER_CONF"
export PATH="$FAKEBIN:$PATH"
pkexec_records

open_misc() {
    click_key "$GEAR"
    wait_window "Settings:" 10 && UI wait "page tab" "Misc" 10 && UI click "page tab" "Misc" &&
        UI wait "check box" "$SWITCH" 10
}
switch_state() { UI checked "check box" "$SWITCH"; }
wait_switch() {
    local i
    for i in $(seq 1 50); do [ "$(switch_state)" = "$1" ] && return 0; sleep 0.1; done
    return 1
}
conf_names_klavo() { grep -qx "keyboard=$KLAVO_BIN" "$GREETER_CONF"; }

settings "showhelp=0"
start_sink
run_keyboard
check "the settings open on the Misc page with the log-on switch" open_misc
check "the switch is off while the greeter names no keyboard" test "$(switch_state)" = 0
UI click "check box" "$SWITCH"
check "switching on names the keyboard in the greeter's file" wait_switch 1
check "the greeter's file names this program" conf_names_klavo
check "pkexec ran the helper beside the program with on and the program" \
    grep -qx "$BUILD_DIR/klavo-greeter-keyboard on $KLAVO_BIN" "$PKEXEC_ARGS"
check "the rest of the greeter's file is kept" grep -qx "theme-name=Adwaita" "$GREETER_CONF"

pkexec_refuses
UI click "check box" "$SWITCH"
check "a refused pkexec shows a notice" notice_shown
check "the notice says permission was not given" \
    logged "The log-on screen was not changed: changing it needs an administrator's password, and permission was not given."
check "the switch shows the stored state again" wait_switch 1
check "the greeter's file is unchanged" conf_names_klavo
for w in $(xdotool search --onlyvisible --name '^Klavo$' 2>/dev/null); do xdotool windowclose "$w" 2>/dev/null; done

pkexec_records
UI click "check box" "$SWITCH"
check "switching off" wait_switch 0
check "the greeter's entry is emptied" grep -qx "keyboard=" "$GREETER_CONF"
check "its other lines stay" grep -qx "#keyboard=" "$GREETER_CONF"
kill -TERM "$KLAVO_PID"
wait_exit "$KLAVO_PID" 20

# Where the greeter is not installed there is no switch.
if [ ! -e /usr/sbin/lightdm-gtk-greeter ]; then
    export KLAVO_GREETER_CONF="$E2E_TMP/no-such-greeter.conf"
    run_keyboard
    click_key "$GEAR"
    wait_window "Settings:" 10 && UI wait "page tab" "Misc" 10 && UI click "page tab" "Misc"
    UI wait "check box" "Ask before quitting program" 10
    check "without the greeter the Misc page has no log-on switch" UI gone "check box" "$SWITCH" 2
    kill -TERM "$KLAVO_PID"
    wait_exit "$KLAVO_PID" 20
fi

e2e_finish
