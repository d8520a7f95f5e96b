#!/usr/bin/env bash
# Command-line switches of the real program: -debug, -crash, x= and y=.
source "$(dirname "$0")/lib.sh"
e2e_setup
quiet_settings
# The start position counts only for a keyboard that is not locked to a
# screen position (a new profile is locked to the lower right).
echo "lockposition=-1" >> "$DATA_DIR/Klavo.ini"

start_klavo -debug x=100 y=50
check "the keyboard window appears" wait_window "$TITLE" 30
geometry=$(xdotool getwindowgeometry "$(xdotool search --name "^$TITLE\$" | head -n1)")
echo "$geometry"
check "x= and y= place the window" grep -q "Position: 100,50 " <<< "$geometry"
close_window "$TITLE"
check "ends normally" wait_exit "$KLAVO_PID" 20
check "-debug writes the log file" grep -q "checkWindowInsideScreenRect: (0, 0) (1280, 1024)" "$DATA_DIR/Klavo-log.txt"
check "the log names the window's saved position" grep -qE "mainFrame::WriteConfig: x=-?[0-9]+, y=-?[0-9]+" "$DATA_DIR/Klavo-log.txt"

start_klavo -crash
check "-crash starts the keyboard" wait_window "$TITLE" 30
report=$(ls "$DATA_DIR"/Klavo-crash-test-*.txt 2>/dev/null | head -n1)
check "-crash writes a test report" test -n "$report"
check "the report carries the settings" grep -q "attached: .*Klavo.ini" "$report"
close_window "$TITLE"
check "ends normally" wait_exit "$KLAVO_PID" 20

e2e_finish
