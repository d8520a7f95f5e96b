#!/usr/bin/env bash
# The update path against a server on 127.0.0.1: "up to date", the offer of
# a newer build and what the user's answer leaves behind, a download whose
# signature checks out reaching pkexec apt-get (a recording pkexec on PATH),
# downloads that fail their check being deleted, and a server that never
# answers leaving the keyboard alone.
source "$(dirname "$0")/a11y.sh"
source "$(dirname "$0")/lib.sh"
# The dialogs are read through the accessibility bus, the menu through a
# small panel on the session bus.
join_a11y_bus
BUILD_DIR=$(dirname "$KLAVO_BIN")
SNI() { /usr/bin/python3 "$E2E_DIR/sni_host.py" "$1" "$E2E_TMP/sni.state" "${@:2}"; }
SIGN="$BUILD_DIR/klavo-sign"
[ -x "$SIGN" ] || { echo "klavo-sign is not built: skipped"; exit 0; }
e2e_setup

INI="$DATA_DIR/Klavo.ini"
CURRENT=01050803
NEXT=01050804
NEXT_PACKAGE=klavo_1.5.8.4_amd64.deb
export XDG_CACHE_HOME="$E2E_TMP/cache"
CACHE="$XDG_CACHE_HOME/klavo"

log_lacks() { ! log_has "$1"; }
ini_has() { grep -qx -- "$1" "$INI"; }
running() { kill -0 "$KLAVO_PID" 2>/dev/null; }
offer_shown() { UI wait frame Klavo 1 >/dev/null 2>&1; }
offer_gone() { UI gone frame Klavo 1 >/dev/null 2>&1; }
offer_absent() { ! offer_shown; }

# ---- the server, the keys, the machine's settings ---------------------------------------
SRV="$E2E_TMP/srv"
mkdir -p "$SRV" "$E2E_TMP/xdg/klavo" "$E2E_TMP/bin"
/usr/bin/python3 "$E2E_DIR/update_server.py" serve "$SRV" "$E2E_TMP/port" &
E2E_PIDS+=($!)
/usr/bin/python3 "$E2E_DIR/update_server.py" silent "$E2E_TMP/silent-port" &
E2E_PIDS+=($!)
wait_for 10 test -s "$E2E_TMP/port" && wait_for 10 test -s "$E2E_TMP/silent-port"
PORT=$(cat "$E2E_TMP/port")
SILENT_PORT=$(cat "$E2E_TMP/silent-port")
KEY=$("$SIGN" keygen "$E2E_TMP/secret.key")
OTHER_KEY=$("$SIGN" keygen "$E2E_TMP/other.key")
machine_settings() {
    printf '[update]\nserver = %s\npublic_key = %s\n' "$1" "$KEY" > "$E2E_TMP/xdg/klavo/klavo.conf"
}
export XDG_CONFIG_DIRS="$E2E_TMP/xdg"
machine_settings "http://127.0.0.1:$PORT/"
answer() { printf '%s' "$1" > "$SRV/autoupdate.php"; }
# A package of the next build (any bytes will do: it never reaches dpkg)
# with its signature by KEY unless told otherwise.
publish() {
    rm -f "$SRV/$NEXT_PACKAGE"*
    head -c 300000 /dev/urandom > "$SRV/$NEXT_PACKAGE"
    "$SIGN" sign "${1:-$E2E_TMP/secret.key}" "$SRV/$NEXT_PACKAGE"
}

# pkexec as the test sees it: records its arguments and answers PKEXEC_RC.
cat > "$E2E_TMP/bin/pkexec" <<SH
#!/bin/sh
printf '%s\n' "\$*" >> "$E2E_TMP/pkexec.log"
exit \$(cat "$E2E_TMP/pkexec.rc")
SH
chmod +x "$E2E_TMP/bin/pkexec"
export PATH="$E2E_TMP/bin:$PATH"
echo 126 > "$E2E_TMP/pkexec.rc"

/usr/bin/python3 "$E2E_DIR/sni_host.py" serve "$E2E_TMP/sni.state" &
E2E_PIDS+=($!)

# Clicks the offer's link "Install new version automatically.": the first
# line of text in the link colour (the theme's; a red here) in the dialog.
click_install_link() {
    local x y w h at
    read -r x y w h < <(UI extents frame Klavo) || return 1
    import -window root -crop "${w}x${h}+${x}+${y}" +repage "$E2E_TMP/offer.png" || return 1
    at=$(convert "$E2E_TMP/offer.png" txt:- | /usr/bin/python3 -c '
import re, sys
points = []
for line in sys.stdin:
    m = re.match(r"(\d+),(\d+):.*#([0-9A-F]{6})", line)
    if not m:
        continue
    c = m.group(3)
    r, g, b = int(c[0:2], 16), int(c[2:4], 16), int(c[4:6], 16)
    if (r > g + 60 and r > b + 60) or (b > r + 150 and b > g + 150):
        points.append((int(m.group(2)), int(m.group(1))))
if not points:
    sys.exit(1)
top = min(p[0] for p in points)
xs = [p[1] for p in points if p[0] <= top + 3]
print((min(xs) + max(xs)) // 2, top + 3)
') || return 1
    read -r lx ly <<< "$at"
    xdotool mousemove $((x + lx)) $((y + ly)) click 1
}

# Starts the keyboard on a fresh settings file plus LINES.
start_fresh() {
    rm -rf "$DATA_DIR" "$CACHE"
    settings "$(printf '%s\n' quitwarn=0 showhelp=0 "$@")"
    run_keyboard
}

# ---- an answer equal to this version ------------------------------------------------------
answer "$CURRENT"
start_fresh
check "the start-up check asks the server" wait_for 15 log_has "UpdateChecker: asking http://127.0.0.1:$PORT/autoupdate.php?format=2&sessionid="
check "the start-up check finds nothing newer" wait_for 15 log_has "UpdateChecker: up to date"
check "and says nothing" offer_absent
check "the panel's entry asks in the foreground" SNI click "Check for program update"
check "it says the version is up to date" wait_for 15 log_has "checkForUpdateNow: up to date"
check "in a message" UI wait frame Klavo 10
UI click "push button" OK >/dev/null
check "which closes with OK" wait_for 10 offer_gone
stop_keyboard

# ---- one build higher: offered; left alone, not offered again -----------------------------
answer "$NEXT"
start_fresh
check "a newer build is offered at start" wait_for 20 log_has "onNewVersion: $NEXT"
check "in the offer dialog" UI wait frame Klavo 10
check "with its two check boxes" test "$(UI enabled "check box" "Don't display this message again")$(UI enabled "check box" "Don't display again for this version only.")" = 11
check "left alone, it closes itself" wait_for 25 offer_gone
stop_keyboard
check "and that version is not offered again" ini_has "lastknownversion=$NEXT"
check "while the start-up check stays on" ini_has "checkforupdate=1"
rm -f "$KLAVO_LOG"
run_keyboard
check "a later start asks again" wait_for 15 log_has "UpdateChecker: up to date"
check "without an offer" log_lacks "onNewVersion"
stop_keyboard

# ---- "Don't display this message again" -------------------------------------------------
start_fresh
check "offered again on a fresh start" wait_for 20 log_has "onNewVersion: $NEXT"
UI wait frame Klavo 10 >/dev/null
check "the first box is ticked" UI click "check box" "Don't display this message again"
check "and the offer closed with OK" UI click "push button" OK
wait_for 10 offer_gone
stop_keyboard
check "the start-up check is off" ini_has "checkforupdate=0"
rm -f "$KLAVO_LOG"
run_keyboard
sleep 3
check "and no check runs at the next start" log_lacks "UpdateChecker"
stop_keyboard

# ---- downloads that fail their check ------------------------------------------------------
# Each is offered from the panel, its link clicked, and reported as failed
# with nothing left behind.
start_fresh "checkforupdate=0"
bad_download() {
    local what="$1" before
    before=$(grep -c "downloadUpdate: " "$KLAVO_LOG" 2>/dev/null || true)
    SNI click "Check for program update" || return 1
    UI wait frame Klavo 15 >/dev/null || return 1
    click_install_link || return 1
    wait_for 30 bash -c "[ \$(tr -d '\r' < '$KLAVO_LOG' | grep -c 'downloadUpdate: ') -gt $before ]" || return 1
    # "Download failed." closes with OK.
    UI wait frame Klavo 10 >/dev/null && UI click "push button" OK >/dev/null
    wait_for 10 offer_gone
    running && [ -z "$(ls -A "$CACHE" 2>/dev/null)" ] && ! log_has "verified; installing"
}
publish
printf '\x01' | dd of="$SRV/$NEXT_PACKAGE" bs=1 seek=150000 count=1 conv=notrunc status=none
check "a package with one changed byte is deleted and reported" bad_download "flipped byte"
check "as a signature that does not match" log_has "downloadUpdate: the signature does not match; deleted"
publish
rm -f "$SRV/$NEXT_PACKAGE.sig"
check "a package without its signature is deleted and reported" bad_download "no signature"
publish "$E2E_TMP/other.key"
check "a package signed by another key is deleted and reported" bad_download "other key"
publish
touch "$SRV/$NEXT_PACKAGE.cut"
check "a package cut off on the way is deleted and reported" bad_download "cut off"
check "as a failed download" log_has "downloadUpdate: failed"
rm -f "$SRV/$NEXT_PACKAGE.cut"
check "nothing reached pkexec" test ! -e "$E2E_TMP/pkexec.log"

# ---- a good package reaches the install step -----------------------------------------------
publish
SNI click "Check for program update"
UI wait frame Klavo 15 >/dev/null
check "the install link is clicked" click_install_link
check "the verified package ends the program for the install" wait_exit "$KLAVO_PID" 30
check "which saved where the package is" ini_has "update_filename_path=$CACHE/$NEXT_PACKAGE"
# The program starts again by itself with -restart -install-update.
restarted() {
    local p
    for p in $(pgrep -x klavo); do
        if tr '\0' '\n' < "/proc/$p/environ" 2>/dev/null | grep -qx "XDG_CACHE_HOME=$XDG_CACHE_HOME"; then
            echo "$p"
            return 0
        fi
    done
    return 1
}
check "the next start installs it" wait_for 20 test -s "$E2E_TMP/pkexec.log"
KLAVO_PID=$(restarted)
E2E_PIDS+=($KLAVO_PID)
check "by the exact command" test "$(cat "$E2E_TMP/pkexec.log")" = "/usr/bin/apt-get install -y $CACHE/$NEXT_PACKAGE"
check "as the new start" grep -q -- "-restart -install-update" <(tr '\0' ' ' < "/proc/$KLAVO_PID/cmdline")
check "pkexec refused: a message says so" UI wait frame Klavo 15
UI click "push button" OK >/dev/null
check "the package is deleted" wait_for 10 bash -c "[ -z \"\$(ls -A '$CACHE')\" ]"
check "and the keyboard runs on" running
stop_keyboard
check "with the package forgotten" ini_has "update_filename_path="

# pkexec and apt-get succeed: the new version takes over.  This time the
# start-up check offers it; the start that installs it checks nothing.
echo 0 > "$E2E_TMP/pkexec.rc"
rm -f "$E2E_TMP/pkexec.log"
start_fresh "checkforupdate=1"
UI wait frame Klavo 15 >/dev/null
click_install_link
wait_exit "$KLAVO_PID" 30
check "installed: pkexec ran again" wait_for 20 test -s "$E2E_TMP/pkexec.log"
FIRST=$(restarted)
E2E_PIDS+=($FIRST)
check "the message says it is installed" UI wait frame Klavo 15
notices() { xdotool search --onlyvisible --name '^Klavo$' 2>/dev/null | wc -l; }
sleep 3
check "and the version being installed is not offered again" test "$(notices)" -eq 1
UI click "push button" OK >/dev/null
check "and the program makes way for the new version" wait_exit "$FIRST" 20
wait_for 20 bash -c "$(declare -f restarted); XDG_CACHE_HOME=$XDG_CACHE_HOME restarted" >/dev/null
SECOND=$(restarted)
check "which starts in its place" test -n "$SECOND" -a "$SECOND" != "$FIRST"
E2E_PIDS+=($SECOND)
check "without installing anything again" test "$(wc -l < "$E2E_TMP/pkexec.log")" -eq 1
KLAVO_PID=$SECOND
stop_keyboard

# ---- a server that never answers ------------------------------------------------------------
machine_settings "http://127.0.0.1:$SILENT_PORT/"
start_fresh
start_sink
click_keys 0x41 0x42
check "the keyboard types while the check waits" wait_text "ab"
sleep 12
check "the check gives up without a word" log_has "UpdateChecker: no answer; asking again in five minutes"
check "and shows nothing" offer_absent
click_key 0x43
check "the keyboard still types" wait_text "abc"
check "and ends at once when asked" stop_keyboard

e2e_finish
