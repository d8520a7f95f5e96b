#!/usr/bin/env bash
# The Diagnosis page as a user reaches it with -debug: the report with the
# dictionary's lines, the log-file switch, the report saved from the save
# dialog as UTF-8, and the report posted to the support server (a local
# one) exactly as the page shows it.
source "$(dirname "$0")/a11y.sh"
source "$(dirname "$0")/lib.sh"
join_a11y_bus
e2e_setup

SETTINGS_TITLE="Settings:"
GEAR=0x400
wait_settings() { wait_window "$SETTINGS_TITLE" 10 && UI wait "page tab" "$1" 10; }
report() { UI value text Diagnosis | tr -d '\r'; }
report_has() { report | grep -q -- "$1"; }

# A support server on 127.0.0.1: keeps the body of each POST in a file.
SERVER_DIR="$E2E_TMP/server"
mkdir -p "$SERVER_DIR"
/usr/bin/python3 - "$SERVER_DIR" > "$SERVER_DIR/server.log" 2>&1 <<'PY' &
import http.server, os, sys
out = sys.argv[1]
class Sink(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", 0)))
        with open(os.path.join(out, "path"), "w") as f:
            f.write(self.path + "\n" + self.headers.get("Content-Type", "") + "\n")
        with open(os.path.join(out, "body.part"), "wb") as f:
            f.write(body)
        os.rename(os.path.join(out, "body.part"), os.path.join(out, "body"))
        self.send_response(200)
        self.send_header("Content-Length", "2")
        self.end_headers()
        self.wfile.write(b"ok")
server = http.server.HTTPServer(("127.0.0.1", 0), Sink)
with open(os.path.join(out, "port.part"), "w") as f:
    f.write(str(server.server_address[1]))
os.rename(os.path.join(out, "port.part"), os.path.join(out, "port"))
server.serve_forever()
PY
E2E_PIDS+=($!)
for i in $(seq 1 50); do [ -s "$SERVER_DIR/port" ] && break; sleep 0.1; done
PORT=$(cat "$SERVER_DIR/port")
wait_file() {
    local i
    for i in $(seq 1 100); do [ -s "$1" ] && return 0; sleep 0.1; done
    return 1
}

setxkbmap us
rm -rf "$DATA_DIR"
settings "debuginfo_url=http://127.0.0.1:$PORT/php/debuginfo.php"
# The save dialog starts in the program's current folder.
SAVE_DIR="$E2E_TMP/saved"
mkdir -p "$SAVE_DIR"
cd "$SAVE_DIR"
run_keyboard
check "the keyboard starts with -debug" test -n "$KLAVO_WIN"
click_key $GEAR
check "the settings window opens on the Diagnosis page" wait_settings "Diagnosis"
check "the report shows the system block" report_has '^OsDescription: '
check "... the configuration file" report_has "^INI-File: $DATA_DIR/Klavo.ini"
check "... and the dictionary's word count" report_has '^words: [0-9]'
check "... and its link count" report_has '^links: [0-9]'
check "the log-file switch shows the logging -debug started" \
    test "$(UI checked "check box" "Debug file")" = 1
check "the page has its buttons" UI wait "push button" "Show directory" 5
check "... Send email" UI wait "push button" "Send email" 5
# The text box as the accessibility bus reads it, without the line end
# atspi_ui.py adds.
report | head -c -1 > "$E2E_TMP/shown.txt"
check "the report reads back" test -s "$E2E_TMP/shown.txt"

# ---- Save file: the save dialog, the offered name in the current folder ----
UI click "push button" "Save file"
check "a save dialog opens" UI wait "push button" "Save" 10
UI click "push button" "Save"
check "the report is saved as Klavo-debug.txt" wait_file "$SAVE_DIR/Klavo-debug.txt"
check "... exactly as the page shows it" \
    cmp -s <(tr -d '\r' < "$SAVE_DIR/Klavo-debug.txt") "$E2E_TMP/shown.txt"
check "... as UTF-8 without a byte-order mark" \
    /usr/bin/python3 -c 'import sys; b = open(sys.argv[1], "rb").read(); b.decode("utf-8"); sys.exit(b.startswith(b"\xef\xbb\xbf"))' \
    "$SAVE_DIR/Klavo-debug.txt"

# ---- Send via HTTP: only on the press, the text box as it is ----
check "nothing was posted before the press" test ! -e "$SERVER_DIR/body"
UI click "push button" "Send via HTTP"
check "the press posts the report to the support server" wait_file "$SERVER_DIR/body"
check "... to its path, as UTF-8 text" \
    test "$(cat "$SERVER_DIR/path" | tr '\n' '|')" = "/php/debuginfo.php|text/plain; charset=UTF-8|"
check "... with the body msg= and the report" \
    cmp -s <(tr -d '\r' < "$SERVER_DIR/body") <(printf 'msg='; cat "$E2E_TMP/shown.txt")

# ---- the log-file switch ----
UI click "check box" "Debug file"
check "unchecking the switch turns it off" test "$(UI checked "check box" "Debug file")" = 0
SIZE=$(stat -c %s "$KLAVO_LOG")
click_key $GEAR
sleep 1
check "... and nothing more goes to the log file" test "$(stat -c %s "$KLAVO_LOG")" = "$SIZE"

kill -TERM "$KLAVO_PID"
check "the program ends cleanly" wait_exit "$KLAVO_PID" 20
e2e_finish
