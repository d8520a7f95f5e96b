#!/usr/bin/env bash
# The -debug log goes into the data folder the keyboard chose: the user's
# own, or, for a portable keyboard, the folder it runs from; nothing is made
# in a folder it does not use.  (The log-on screen's folder is tested with
# the log-on screen.)
source "$(dirname "$0")/lib.sh"
BUILD_DIR=$(dirname "$KLAVO_BIN")
SOURCE_DIR=${KLAVO_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}
e2e_setup
setxkbmap us

# 1. An ordinary start: the log is in the user's data folder.
quiet_settings
printf 'checkforupdate=0\nshowhelp=0\n' >> "$DATA_DIR/Klavo.ini"
run_keyboard
check "the keyboard shows" test -n "$KLAVO_WIN"
check "the log is in the user's data folder" wait_for 10 log_has "start-up: first paint"
stop_keyboard

# 2. A portable keyboard: a folder with the program and the marker file.
PORTABLE="$E2E_TMP/portable"
mkdir -p "$PORTABLE"
cp "$KLAVO_BIN" "$BUILD_DIR/klavo-keyguard" "$PORTABLE/"
cp -r "$SOURCE_DIR/share/." "$PORTABLE/"
: > "$PORTABLE/Klavo-portable"
printf 'displaysplash=0\ncheckforupdate=0\nshowhelp=0\n' > "$PORTABLE/Klavo.ini"
rm -rf "$DATA_DIR"
KLAVO_BIN="$PORTABLE/klavo" run_keyboard
check "the portable keyboard shows" test -n "$KLAVO_WIN"
KLAVO_LOG="$PORTABLE/Klavo-log.txt"
check "its log is in its own folder" wait_for 10 log_has "start-up: first paint"
check "the log is the portable keyboard's" log_has "program folder $PORTABLE/"
stop_keyboard
check "nothing is made in the user's data folder" test ! -e "$DATA_DIR"

e2e_finish
