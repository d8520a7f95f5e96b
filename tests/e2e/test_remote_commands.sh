#!/usr/bin/env bash
# Remote commands for real: a second start hands "show" to the running
# keyboard, `klavo --send` drives it, the command service "Klavo" answers
# conversations of the same user only, and another user reaches neither.
source "$(dirname "$0")/lib.sh"
e2e_setup

INI="$DATA_DIR/Klavo.ini"
SOCKET="$XDG_RUNTIME_DIR/Klavo-$DISPLAY.sock"

# ---- window state ----
viewable() { xwininfo -id "$KLAVO_WIN" 2>/dev/null | grep -q 'Map State: IsViewable'; }
iconic() { xprop -id "$KLAVO_WIN" WM_STATE 2>/dev/null | grep -q 'window state: Iconic'; }
hidden() { ! viewable; }
shown() { viewable && ! iconic; }
# stays_shown: still shown a second later (for commands that must do nothing).
stays_shown() { sleep 1; shown; }
stays_hidden() { sleep 1; hidden; }
# geometry_is X Y W H: the keyboard window's place and size on the screen.
geometry_is() {
    local info x y w h
    info=$(xwininfo -id "$KLAVO_WIN")
    x=$(awk '/Absolute upper-left X/ { print $NF }' <<< "$info")
    y=$(awk '/Absolute upper-left Y/ { print $NF }' <<< "$info")
    w=$(awk '/Width:/ { print $NF }' <<< "$info")
    h=$(awk '/Height:/ { print $NF }' <<< "$info")
    echo "keyboard at $x,$y size ${w}x$h" >&2
    [ "$x" = "$1" ] && [ "$y" = "$2" ] && [ "$w" = "$3" ] && [ "$h" = "$4" ]
}

# send COMMAND: `klavo --send`, its output kept in SEND_OUT and SEND_ERR.
send() {
    "$KLAVO_BIN" --send "$1" > "$E2E_TMP/send.out" 2> "$E2E_TMP/send.err"
    SEND_RC=$?
    SEND_OUT=$(cat "$E2E_TMP/send.out")
    SEND_ERR=$(cat "$E2E_TMP/send.err")
    return $SEND_RC
}
delivered_quietly() { [ "$SEND_RC" -eq 0 ] && [ -z "$SEND_OUT" ] && [ -z "$SEND_ERR" ]; }

# service [USER] REQUEST...: one conversation with the command service;
# prints the answers, one per line, or "no connection: ...".
service() {
    local as=()
    if [ "$1" = "--as" ]; then as=(runuser -u "$2" --); shift 2; fi
    "${as[@]}" python3 - "$SOCKET" "$@" <<'PY'
import socket, sys
path, requests = sys.argv[1], sys.argv[2:]
s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
s.settimeout(5)
try:
    s.connect(path)
except OSError as e:
    print("no connection:", e.strerror)
    sys.exit(0)
f = s.makefile("rwb")
for r in requests:
    try:
        f.write(r.encode() + b"\n")
        f.flush()
        line = f.readline()
    except OSError:
        line = b""
    if not line:
        print("closed")
        break
    print(line.decode().rstrip("\n"))
PY
}

settings ""
start_sink
run_keyboard
FIRST=$KLAVO_PID
check "the keyboard is shown" shown

# ---- a second start hands "show" to the first ----
send hide
check "--send hide is delivered without a word" delivered_quietly
check "hide hides the keyboard" wait_for 5 hidden
start_klavo
SECOND=$KLAVO_PID
check "a second start exits" wait_exit "$SECOND" 10
check "... with success, as the keyboard took its command" test "$EXIT_CODE" -eq 0
check "the second start brought the keyboard back" wait_for 5 shown
check "the first instance runs on" kill -0 "$FIRST"

click_key 0x405
check "the minimise key minimises the keyboard" wait_for 5 iconic
start_klavo
SECOND=$KLAVO_PID
check "a second start exits while the keyboard is minimised" wait_exit "$SECOND" 10
check "... with success" test "$EXIT_CODE" -eq 0
check "the second start restored the minimised keyboard" wait_for 5 shown
click_key 0x405
wait_for 5 iconic
send hide
check "a minimised keyboard can be hidden" wait_for 5 hidden
send show
check "show brings back a keyboard hidden while minimised" wait_for 5 shown
check "the application kept the focus through all of it" focus_on_sink

# ---- exact commands ----
send HIDE
check "HIDE is delivered" test "$SEND_RC" -eq 0
check "HIDE does nothing" stays_shown
send "hide "
check "\"hide \" does nothing" stays_shown

# ---- click delay ----
p=$(key_point 0x4A)
xdotool mousemove $p click 1 sleep 0.1 click 1
check "without a click delay both clicks count" wait_text "jj"
send cd=120
check "cd=120 is delivered" delivered_quietly
sleep 0.3
xdotool mousemove $p click 1 sleep 0.1 click 1
sleep 0.5
check "after cd=120 a click 100 ms after the first is swallowed" wait_text "jjj"
send cd=5000
check "cd=5000 is delivered" test "$SEND_RC" -eq 0
check "the click delay is 250 ms and cd=5000 changed nothing" \
    test "$(grep -c 'processCommand: click delay' "$KLAVO_LOG")" -eq 1
check "the log names the delay" grep -q 'processCommand: click delay 250 ms' "$KLAVO_LOG"
xdotool mousemove 5 5

# ---- placement ----
send y=300
check "y=300 is delivered" delivered_quietly
check "y=300 gives the keyboard the screen below height 300" wait_for 5 geometry_is 0 300 1280 724
send y=abc
check "y=abc places the keyboard at height 0" wait_for 5 geometry_is 0 0 1280 1024
send y=700
check "y=700 gives the keyboard the screen below height 700" wait_for 5 geometry_is 0 700 1280 324

# ---- the command service ----
check "the service's socket is in the private runtime folder" test -S "$SOCKET"
check "the socket is for its user only" test "$(stat -c %a "$SOCKET")" = 600
out=$(service "CONNECT Klavo_COMMAND" "REQUEST status" "POKE a b" "ADVISE a" "EXECUTE hide" "DISCONNECT")
check "a conversation on Klavo_COMMAND is answered" \
    test "$out" = $'OK\nNONE\nREFUSED\nREFUSED\nOK\nOK'
check "its execute request hides the keyboard" wait_for 5 hidden
out=$(service "CONNECT Other_TOPIC" "EXECUTE show")
check "another topic is refused" test "$out" = $'REFUSED\nclosed'
check "a refused conversation runs nothing" stays_hidden
out=$(service "CONNECT Klavo_COMMAND" "EXECUTE show")
check "show through the service" test "$out" = $'OK\nOK'
check "the keyboard is back" wait_for 5 shown

# ---- another user ----
out=$(service --as nobody "CONNECT Klavo_COMMAND" "EXECUTE hide")
echo "nobody: $out"
check "another user cannot reach the socket" grep -q '^no connection' <<< "$out"
# With the folders and the socket opened up, the server's own check is left.
chmod 711 "$E2E_TMP" "$XDG_RUNTIME_DIR"
chmod 666 "$SOCKET"
out=$(service --as nobody "CONNECT Klavo_COMMAND" "EXECUTE hide")
chmod 700 "$E2E_TMP" "$XDG_RUNTIME_DIR"
chmod 600 "$SOCKET"
echo "nobody, opened up: $out"
check "the server closes a connection of another user unanswered" test "$out" = "closed"
check "the server says so in the log" grep -q 'MyServer: refused a connection' "$KLAVO_LOG"
copy_program
runuser -u nobody -- env DISPLAY="$DISPLAY" XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" \
    "$PROG/klavo" --send hide 2> "$E2E_TMP/nobody.err"
rc=$?
check "--send of another user is not taken" test "$rc" -ne 0
check "and says so on one line" test "$(wc -l < "$E2E_TMP/nobody.err")" -eq 1
check "the keyboard stays shown" stays_shown

# ---- quit ----
send quit
check "quit is delivered" test "$SEND_RC" -eq 0
check "quit ends the program" wait_exit "$FIRST" 20
check "it ended normally" test "${EXIT_CODE:-1}" -eq 0
check "the click delay from cd=120 is kept" grep -qx 'clickdelayms=250' "$INI"
check "the service's socket is gone" test ! -e "$SOCKET"

# ---- nothing runs ----
before=$(ls -A "$XDG_RUNTIME_DIR" | sort)
send show
check "--send exits non-zero when no keyboard runs" test "$SEND_RC" -ne 0
check "with one line on stderr and nothing on stdout" \
    bash -c '[ -z "$1" ] && [ "$(printf "%s\n" "$2" | wc -l)" -eq 1 ]' _ "$SEND_OUT" "$SEND_ERR"
check "--send takes no lock and makes no file" test "$(ls -A "$XDG_RUNTIME_DIR" | sort)" = "$before"
rm -rf "$DATA_DIR"
send show
check "--send makes no data folder" test ! -e "$DATA_DIR"

# ---- an endpoint that is not ours stays alone ----
settings ""
printf 'not a socket\n' > "$SOCKET"
run_keyboard
check "the keyboard starts beside a file in the socket's place" shown
check "the file is left as it was" test "$(cat "$SOCKET")" = "not a socket"
check "the log says the service was not made" grep -q 'could not be made safely' "$KLAVO_LOG"
send hide
check "--send still reaches the keyboard" wait_for 5 hidden
send quit
wait_exit "$KLAVO_PID" 20
rm -f "$SOCKET"

# ---- a client that writes many commands before it reads ----
settings ""
run_keyboard
out=$(python3 - "$SOCKET" <<'PY'
import socket, sys
s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
s.settimeout(60)
s.connect(sys.argv[1])
n = 5000
s.sendall(b"CONNECT Klavo_COMMAND\n" + b"EXECUTE wp_reset\n" * n + b"DISCONNECT\n")
data = b""
while True:
    try:
        chunk = s.recv(65536)
    except OSError as e:
        print("error", e)
        break
    if not chunk:
        break
    data += chunk
lines = data.decode().splitlines()
print(len(lines), "answers,", sum(1 for l in lines if l == "OK"), "OK")
PY
)
echo "5000 commands, then reading: $out"
check "a client that reads only after 5000 commands gets every answer" test "$out" = "5002 answers, 5002 OK"
check "all 5000 ran" test "$(grep -c 'processCommand: wp_reset' "$KLAVO_LOG")" -ge 5000
send hide
check "the keyboard takes commands afterwards" wait_for 5 hidden
send quit
wait_exit "$KLAVO_PID" 20

# ---- keyboards of two users on one display ----
# The log-on screen's keyboard and a user's can meet on one display: each
# `klavo --send` reaches the keyboard of the user who runs it, by the
# command socket in the user's runtime folder and, without it, by the
# keyboard windows (the other user's window comes first here).
OTHER=$(mktemp -d /tmp/klavo-e2e-other-XXXXXX)
mkdir -p "$OTHER/run" "$OTHER/data/Klavo" "$OTHER/home" "$OTHER/empty-run" "$OTHER/bin"
printf 'displaysplash=0\n' > "$OTHER/data/Klavo/Klavo.ini"
# A first start would open the quick help page: nothing opens it here.
printf '#!/bin/sh\nexit 0\n' > "$OTHER/bin/xdg-open"
chmod 755 "$OTHER/bin/xdg-open"
chmod 700 "$OTHER/run" "$OTHER/empty-run"
chmod 755 "$OTHER"
chown -R nobody: "$OTHER"
# as_other COMMAND...: runs the command as the other user, in that user's
# session (the runtime folder OTHER_RUN when set).
as_other() {
    setpriv --reuid=nobody --regid=nogroup --clear-groups \
        env -i PATH="$OTHER/bin:$PATH" DISPLAY="$DISPLAY" NO_AT_BRIDGE=1 HOME="$OTHER/home" \
        XDG_DATA_HOME="$OTHER/data" XDG_RUNTIME_DIR="${OTHER_RUN:-$OTHER/run}" "$@"
}
# The other user's keyboard starts first: its window is the first of the
# title.  (exec: its process id is the keyboard's.)
(exec setpriv --reuid=nobody --regid=nogroup --clear-groups \
    env -i PATH="$OTHER/bin:$PATH" DISPLAY="$DISPLAY" NO_AT_BRIDGE=1 HOME="$OTHER/home" \
    XDG_DATA_HOME="$OTHER/data" XDG_RUNTIME_DIR="$OTHER/run" "$PROG/klavo" -debug) > "$E2E_TMP/other.log" 2>&1 &
OTHER_PID=$!
E2E_PIDS+=($OTHER_PID)
for i in $(seq 1 300); do
    OTHER_WIN=$(xdotool search --all --onlyvisible --pid "$OTHER_PID" --name "^${TITLE}\$" 2>/dev/null | head -n1)
    [ -n "$OTHER_WIN" ] && break
    sleep 0.1
done
check "the other user's keyboard runs" test -n "$OTHER_WIN"
settings ""
run_keyboard
check "this user's keyboard runs beside it" test -n "$KLAVO_WIN"
shown_win() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
hidden_win() { ! shown_win "$1"; }
send hide
check "--send of this user is taken" delivered_quietly
check "... by this user's keyboard" wait_for 5 hidden_win "$KLAVO_WIN"
check "... and not by the other user's" shown_win "$OTHER_WIN"
as_other "$PROG/klavo" --send hide
check "--send of the other user is taken" test $? -eq 0
check "... by the other user's keyboard" wait_for 5 hidden_win "$OTHER_WIN"
send show
check "show reaches this user's keyboard" wait_for 5 shown_win "$KLAVO_WIN"
check "... and leaves the other user's hidden" hidden_win "$OTHER_WIN"
# Without the command socket, by the windows: the other user's is skipped.
mkdir -p "$E2E_TMP/run-empty" && chmod 700 "$E2E_TMP/run-empty"
XDG_RUNTIME_DIR="$E2E_TMP/run-empty" "$KLAVO_BIN" --send hide 2> "$E2E_TMP/send.err"
check "without a socket, --send finds this user's window" test $? -eq 0
check "... and hides this user's keyboard" wait_for 5 hidden_win "$KLAVO_WIN"
XDG_RUNTIME_DIR="$E2E_TMP/run"
OTHER_RUN="$OTHER/empty-run" as_other "$PROG/klavo" --send show
check "the other user's --send without a socket finds its own window" test $? -eq 0
check "... and shows its keyboard" wait_for 5 shown_win "$OTHER_WIN"
check "this user's keyboard stays hidden" hidden_win "$KLAVO_WIN"
# A second keyboard of this user with another runtime and data folder (a
# second session on the same display) gets the commands of that session.
mkdir -p "$E2E_TMP/run2" "$E2E_TMP/data2/Klavo" && chmod 700 "$E2E_TMP/run2"
printf 'displaysplash=0\n' > "$E2E_TMP/data2/Klavo/Klavo.ini"
XDG_RUNTIME_DIR="$E2E_TMP/run2" XDG_DATA_HOME="$E2E_TMP/data2" "$KLAVO_BIN" > "$E2E_TMP/second.log" 2>&1 &
SECOND_PID=$!
E2E_PIDS+=($SECOND_PID)
for i in $(seq 1 300); do
    SECOND_WIN=$(xdotool search --all --onlyvisible --pid "$SECOND_PID" --name "^${TITLE}\$" 2>/dev/null | head -n1)
    [ -n "$SECOND_WIN" ] && break
    sleep 0.1
done
check "a keyboard of a second session runs" test -n "$SECOND_WIN"
XDG_RUNTIME_DIR="$E2E_TMP/run2" "$KLAVO_BIN" --send hide
check "--send of the second session hides its keyboard" wait_for 5 hidden_win "$SECOND_WIN"
check "... and no other" shown_win "$OTHER_WIN"
send show
check "--send of the first session shows its own" wait_for 5 shown_win "$KLAVO_WIN"
check "... and not the second session's" hidden_win "$SECOND_WIN"
XDG_RUNTIME_DIR="$E2E_TMP/run2" "$KLAVO_BIN" --send quit
send quit
as_other "$PROG/klavo" --send quit
check "the second session's keyboard ends" wait_exit "$SECOND_PID" 20
check "this user's keyboard ends" wait_exit "$KLAVO_PID" 20
check "the other user's keyboard ends" wait_exit "$OTHER_PID" 20
rm -rf "$OTHER"

e2e_finish
