#!/usr/bin/env bash
# The benchmarks that need an X server, on one of their own (Xvfb and
# openbox, as the end-to-end tests do), with the US keymap:
#   1. time from the pointer button's release to the key event the running
#      keyboard injects: the A key clicked CLICKS times (bench_click_latency);
#   2. typing 2000 mixed characters into a real X application with
#      KeystrokeOutput on the X11 backend, then the same text with
#      `xdotool type --delay 0` into a fresh one (bench_x11_type_text).
#
#   bash bench/run_x11_benchmarks.sh BUILD_DIR [CLICKS]
#
# BUILD_DIR holds klavo, tests/key_sink and bench/.  Prints the figures; the
# differences of each typing run are kept in BUILD_DIR/bench-x11-*.diff.
set -u
BUILD="$(cd "${1:?usage: run_x11_benchmarks.sh BUILD_DIR [CLICKS]}" && pwd)"
CLICKS="${2:-200}"
BENCH_DIR="$BUILD/bench"
for f in "$BUILD/klavo" "$BUILD/tests/key_sink" "$BENCH_DIR/bench_click_latency" \
         "$BENCH_DIR/bench_x11_type_text"; do
    [ -x "$f" ] || { echo "missing $f (build klavo key_sink bench_click_latency bench_x11_type_text)" >&2; exit 2; }
done
# The sink turns keys into UTF-8 text.
export LANG=C.UTF-8 LC_ALL=C.UTF-8

source "$(dirname "$0")/../tests/e2e/lib.sh" "$BUILD/klavo"
e2e_setup
# Without a window manager the server resets whenever its last client goes,
# and the key sink may not get the focus.
ensure_wm || ensure_wm || { echo "the window manager did not start" >&2; exit 1; }
setxkbmap us

# new_sink: a fresh key sink that holds the focus and has translated a key
# (Shift) already.  Xlib reads the keymap at a client's first key event and
# only then asks for keymap change notices: a scratch key given its keysym
# in between stays unknown to that client.  An application being typed into
# has long done that; a sink started a moment ago may not have.
new_sink() {
    start_sink || { echo "the key sink did not start" >&2; return 1; }
    focus_on_sink || { echo "the key sink did not get the focus" >&2; return 1; }
    xdotool key Shift_L
    sleep 0.3
}
STATUS=0

echo "== pointer release to injected key (klavo -debug, US keymap) =="
mkdir -p "$DATA_DIR"
printf 'displaysplash=0\n' > "$DATA_DIR/Klavo.ini"
new_sink || exit 1
start_klavo -debug
wait_window "$TITLE" 30 || { echo "the keyboard did not show" >&2; exit 1; }
sleep 0.5
point=$(key_point 0x41) || exit 1
"$BENCH_DIR/bench_click_latency" $point --count "$CLICKS" || STATUS=1
sleep 0.3
typed=$(sink_text)
if [ "$typed" = "$(printf 'a%.0s' $(seq 1 "$CLICKS"))" ]; then
    echo "  the application received $CLICKS times 'a'"
else
    echo "  the application received ${#typed} characters, wanted $CLICKS times 'a': '${typed:0:60}'"
    STATUS=1
fi
kill -TERM "$KLAVO_PID"
wait_exit "$KLAVO_PID" 20

echo
echo "== typing 2000 mixed characters into a real X application (US keymap) =="
setxkbmap us
new_sink || exit 1
"$BENCH_DIR/bench_x11_type_text" --klavo "$SINK_TEXT" --report "$BUILD/bench-x11-klavo.diff" || STATUS=1
cp "$SINK_KEYS" "$BUILD/bench-x11-klavo.keys" 2>/dev/null
# A fresh keymap and a fresh application for xdotool (last: it changes the
# keymap twice a character, and the window manager is busy for seconds
# catching up with that).
setxkbmap us
new_sink || exit 1
"$BENCH_DIR/bench_x11_type_text" --xdotool "$SINK_TEXT" --report "$BUILD/bench-x11-xdotool.diff" || STATUS=1
cp "$SINK_KEYS" "$BUILD/bench-x11-xdotool.keys" 2>/dev/null
# The application goes before its X server does.
kill "$SINK_PID" 2>/dev/null && wait "$SINK_PID" 2>/dev/null
exit $STATUS
