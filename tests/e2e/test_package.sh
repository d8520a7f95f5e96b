#!/usr/bin/env bash
# The Debian package as a new user meets it: built from the build folder,
# installed with apt, the installed program started from a fresh home and
# typing into a real application with its shipped dictionary and style, the
# start at log-in switched on and off on the Misc page, then the package
# removed and purged while the user's own data stays.
#
#   bash tests/e2e/test_package.sh [BUILD]     (BUILD: the build folder, default build)
#
# It installs into the system, so it needs root and is no CTest test; CI
# runs it after the test suite.  Set KLAVO_PACKAGE_KEEP=1 to leave the
# package installed.
if [ "$(id -u)" != 0 ]; then
    echo "test_package: skipped (installing the package needs root)"
    exit 0
fi
if [ -z "${KLAVO_E2E_BUS:-}" ]; then
    # A session bus of our own carries the accessibility bus.
    export KLAVO_E2E_BUS=1
    exec dbus-run-session -- bash "$0" "$@"
fi
BUILD=$(cd "${1:-build}" && pwd) || exit 1
E2E_DIR=$(cd "$(dirname "$0")" && pwd)
export KLAVO_KEY_SINK="${KLAVO_KEY_SINK:-$BUILD/tests/key_sink}"
set -- /usr/bin/klavo
source "$E2E_DIR/lib.sh"
unset NO_AT_BRIDGE
UI() { /usr/bin/python3 "$E2E_DIR/atspi_ui.py" "$@"; }

# ---- the package ----------------------------------------------------------------
VERSION=$(sed -n 's/^project(Klavo VERSION \([0-9.]*\) .*/\1/p' "$E2E_DIR/../../CMakeLists.txt")
DEB="$BUILD/klavo_${VERSION}_$(dpkg --print-architecture).deb"
started=$SECONDS
if ! cmake --build "$BUILD" --target package-deb > "$E2E_TMP/package.log" 2>&1; then
    tail -n 30 "$E2E_TMP/package.log"
fi
echo "package build: $((SECONDS - started)) s"
check "the package is named as the update download expects" test -f "$DEB"
[ -f "$DEB" ] || { e2e_finish; exit 1; }
test_started=$SECONDS

field() { dpkg-deb -f "$DEB" "$1"; }
depends_on() { field Depends | tr ',' '\n' | grep -Eq "^ *$1( |\$)"; }
for lib in libwxgtk3.2-1 libwxsqlite3-3.2-0 libsqlite3-0 libxtst6 libsodium23 libcurl4; do
    check "it depends on $lib, which the program links" depends_on "$lib"
done
check "it recommends xdg-utils and pkexec" test "$(field Recommends)" = "xdg-utils, pkexec | policykit-1"
check "it names its section and maintainer" test "$(field Section)/$(field Maintainer)" = "utils/Klavo Developers <dev@klavo.invalid>"

# apt_get ACTION ARGS...: apt-get, its output kept in the test's folder (shown
# when it fails).
apt_get() {
    local log="$E2E_TMP/apt-$1.log"
    apt-get -y "$@" > "$log" 2>&1 && return 0
    tail -n 20 "$log"
    return 1
}
dpkg -s klavo > /dev/null 2>&1 && apt_get purge klavo
# Offline as CI may be: what it depends on is installed already, and what it
# recommends is not fetched.
check "apt installs it" apt_get install --no-install-recommends "$DEB"
listed() { dpkg -L klavo | grep -qx "$1"; }
for f in /usr/bin/klavo /usr/bin/klavo-keyguard /usr/libexec/klavo/klavo-greeter-keyboard \
    /usr/share/klavo/klavo-en.db3 /usr/share/klavo/klavo-de.db3 /usr/share/klavo/styles/titanium/style.txt \
    /usr/share/klavo/manual/index_en_quick.html /usr/share/applications/klavo.desktop \
    /usr/share/metainfo/invalid.klavo.Klavo.metainfo.xml /usr/share/icons/hicolor/scalable/apps/klavo.svg \
    /usr/share/icons/hicolor/16x16/apps/klavo.png /usr/share/icons/hicolor/256x256/apps/klavo.png \
    /usr/share/man/man1/klavo.1.gz /usr/share/doc/klavo/copyright; do
    check "the package installs $f" listed "$f"
done
check "no test or benchmark program is in it" bash -c "! dpkg -L klavo | grep -Eq '/(test_|bench_|key_sink|klavo-sign)'"
check "man finds the manual page" test "$(man -w klavo)" = /usr/share/man/man1/klavo.1.gz
check "the installed desktop entry is valid" desktop-file-validate /usr/share/applications/klavo.desktop
check "the log-on screen's folder exists and belongs to root or the greeter" \
    bash -c "[ -d /var/lib/klavo ] && case \$(stat -c %U:%a /var/lib/klavo) in root:755|lightdm:700) ;; *) false ;; esac"

# ---- the installed program, from a fresh home --------------------------------------
# Nothing of the build tree is on its way: the program is /usr/bin/klavo,
# HOME is new, and the data folder is the default one in it.
export HOME="$E2E_TMP/home"
mkdir -p "$HOME"
unset XDG_DATA_HOME XDG_CONFIG_HOME
DATA_DIR="$HOME/.local/share/Klavo"
KLAVO_LOG="$DATA_DIR/Klavo-log.txt"
AUTOSTART="$HOME/.config/autostart/klavo.desktop"
# The first start opens the quick help in the browser: a stand-in for
# xdg-open records the page instead.
OPENED="$E2E_TMP/opened"
mkdir -p "$E2E_TMP/bin"
printf '#!/bin/sh\nprintf "%%s\\n" "$@" >> "%s"\n' "$OPENED" > "$E2E_TMP/bin/xdg-open"
chmod +x "$E2E_TMP/bin/xdg-open"
export PATH="$E2E_TMP/bin:$PATH"
export LC_ALL=C.UTF-8 LANG=C.UTF-8
unset LANGUAGE
e2e_setup
setxkbmap us
settings ""
start_sink
run_keyboard
check "the installed keyboard shows" test -n "$KLAVO_WIN"
check "its shipped files are looked up in /usr/share/klavo" \
    bash -c "tr -d '\r' < '$KLAVO_LOG' | grep -q 'mirelApp: program folder /usr/share/klavo/\$'"
check "its styles come from /usr/share/klavo" \
    bash -c "tr -d '\r' < '$KLAVO_LOG' | grep -q 'Mirelboard: 3 styles loaded from /usr/share/klavo/styles/\$'"
check "the starter dictionary is copied from /usr/share/klavo" \
    bash -c "tr -d '\r' < '$KLAVO_LOG' | grep -q 'copy database file: /usr/share/klavo/klavo-en.db3 -> $DATA_DIR/klavo-en.db3'"
for i in $(seq 1 50); do [ -s "$OPENED" ] && break; sleep 0.1; done
check "the first start opens the quick help shipped in /usr/share/klavo" \
    test "$(cat "$OPENED" 2>/dev/null)" = /usr/share/klavo/manual/index_en_quick.html
check "the sink keeps the focus" focus_on_sink
# t and h: the shipped dictionary proposes "the", which a click types.
click_keys 0x54 0x48
check "it types into the application" wait_text "th"
proposed() { proposals | grep -qx the; }
for i in $(seq 1 50); do proposed && break; sleep 0.1; done
check "the shipped dictionary proposes \"the\"" proposed
n=$(proposals | grep -nx the | head -n1 | cut -d: -f1)
click_key 0x401 "${n:-1}"
check "the proposal completes the word" wait_text "the "

# The start at log-in, on the Misc page of the installed program.
"$KLAVO_BIN" --send showsettings
SWITCH="Start Klavo when I log in"
if wait_window "Settings:" 10 && UI wait "page tab" "Misc" 10; then
    UI click "page tab" "Misc"
    UI wait "check box" "$SWITCH" 10
    check "the start at log-in is off in a fresh home" test "$(UI checked "check box" "$SWITCH")" = 0
    UI click "check box" "$SWITCH"
    for i in $(seq 1 30); do [ -f "$AUTOSTART" ] && break; sleep 0.1; done
    check "switched on, it writes the autostart entry" test -f "$AUTOSTART"
    check "... which starts the installed program" grep -qx 'Exec=klavo' "$AUTOSTART"
    check "... and is a valid desktop entry" desktop-file-validate "$AUTOSTART"
    check "... and the box shows it on" test "$(UI checked "check box" "$SWITCH")" = 1
    UI click "check box" "$SWITCH"
    for i in $(seq 1 30); do [ -f "$AUTOSTART" ] || break; sleep 0.1; done
    check "switched off, the entry goes" test ! -e "$AUTOSTART"
    check "... and the box shows it off" test "$(UI checked "check box" "$SWITCH")" = 0
else
    check "the settings window opens on a remote command" false
fi

kill -TERM "$KLAVO_PID"
check "the keyboard ends" wait_exit "$KLAVO_PID" 20
check "the user's settings are written" test -s "$DATA_DIR/Klavo.ini"
check "the user's dictionary is sound" db_sound "$DATA_DIR/klavo-en.db3"
WORDS_BEFORE=$(sqlite3 "$DATA_DIR/klavo-en.db3" 'SELECT count(*) FROM words' 2>/dev/null)

# ---- removing the package ----------------------------------------------------------
if [ -n "${KLAVO_PACKAGE_KEEP:-}" ]; then
    echo "package left installed (KLAVO_PACKAGE_KEEP)"
else
    check "apt removes it" apt_get remove klavo
    check "the program is gone" test ! -e /usr/bin/klavo
    check "the shipped files are gone" test ! -e /usr/share/klavo/klavo-en.db3
    check "the log-on screen's folder stays until the package is purged" test -d /var/lib/klavo
    check "the user's settings stay" test -s "$DATA_DIR/Klavo.ini"
    check "the user's dictionary stays, whole" db_sound "$DATA_DIR/klavo-en.db3"
    check "... with every word" \
        test "$(sqlite3 "$DATA_DIR/klavo-en.db3" 'SELECT count(*) FROM words' 2>/dev/null)" = "$WORDS_BEFORE"
    # The log-on screen's keyboard has learned something there.
    printf 'displaysplash=0\n' > /var/lib/klavo/Klavo.ini
    check "apt purges it" apt_get purge klavo
    check "purged, the log-on screen's data stays" test -s /var/lib/klavo/Klavo.ini
    rm -f /var/lib/klavo/Klavo.ini
    apt_get install --no-install-recommends "$DEB" && apt_get purge klavo
    check "purged, an empty log-on screen's folder goes" test ! -e /var/lib/klavo
    check "the user's data folder stays after the purge" test -s "$DATA_DIR/klavo-en.db3"
fi
echo "package test: $((SECONDS - test_started)) s (without the package build)"
e2e_finish
