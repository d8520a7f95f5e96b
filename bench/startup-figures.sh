#!/usr/bin/env bash
# Start-up, memory and idle figures of the keyboard, beside the same figures
# of other programs measured in the same run (the machines are shared and
# noisy: only ratios measured together mean much).
#
#   bash bench/startup-figures.sh BUILD_DIR [RUNS] [-- NAME=COMMAND ...]
#
# Each program is started RUNS times (default 5) on an X server and window
# manager of its own (as the end-to-end tests do), with a private data
# folder and session bus, and measured from outside:
#   first_paint_ms  start → first painted top-level window (bench/first_paint)
#   rss_mb, pss_mb  resident and proportional memory 5 s after the start
#   wakeups_10s     context switches of all its threads over 10 s of idling
#   cpu_ms_10s      CPU time used over those 10 s
#   gl_mapped       OpenGL, DRI or LLVM libraries mapped (0 or a count)
# The medians are printed, one line per program, then each figure of the
# keyboard as a ratio to each other program.  Every program starts as on a
# desktop where GTK programs ran before (GTK probes OpenGL only on a display
# where none did); FRESH_DISPLAY=1 starts them as on a new X server.
#
# Other programs are named NAME=COMMAND after "--", for example the
# keyboard of an earlier commit (built elsewhere) as
#   -- before=/tmp/klavo-before/build/klavo
# and a peer keyboard when it is installed:
#   -- peer=onboard
# A command that is a Klavo program is started with a quiet settings file
# (no splash, no update check) like the keyboard itself.
set -u
HERE="$(cd "$(dirname "$0")" && pwd)"

cpu_ms() { awk -v hz="$(getconf CLK_TCK)" '{ printf "%d\n", ($14 + $15) * 1000 / hz }' "/proc/$1/stat"; }
kb_of() { awk -v k="$2:" '$1 == k { print $2 }' "/proc/$1/smaps_rollup"; }
median() { sort -n | awk '{ a[NR] = $1 } END { if (NR == 0) print "nan"; else print (NR % 2 ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2) }'; }

# One run (the script calls itself for it): a fresh X server, window
# manager, data folder and session bus; prints
# "first_paint_ms rss_kb pss_kb wakeups cpu_ms gl".
if [ "${1:-}" = "--one" ]; then
    PROBE="$2" KLAVO="$3" COMMAND="$4"
    source "$HERE/../tests/e2e/lib.sh" "$KLAVO"
    e2e_setup >/dev/null 2>&1
    quiet_settings && printf 'checkforupdate=0\nshowhelp=0\n' >> "$DATA_DIR/Klavo.ini"
    # A session bus of the run's own that outlives the probe (a desktop has
    # one; no panel is registered on it).
    mapfile -t bus < <(dbus-daemon --session --fork --print-address=1 --print-pid=1)
    export DBUS_SESSION_BUS_ADDRESS="${bus[0]}"
    E2E_PIDS+=("${bus[1]}")
    # As on a desktop where GTK programs ran before and GTK keeps its choice
    # of visuals on the root window, no program probes OpenGL at its start
    # (on Xvfb that probe fails, so nothing is kept and every GTK program
    # would map the GL driver).
    [ -n "${FRESH_DISPLAY:-}" ] || export GDK_GL=disable
    out=$("$PROBE" --timeout 60 -- $COMMAND 2>"$E2E_TMP/probe.err" | tail -n1)
    pid=$(sed -n 's/.*pid=\([0-9]*\).*/\1/p' <<<"$out")
    [ -n "$pid" ] || { echo "no paint: $(cat "$E2E_TMP/probe.err")" >&2; exit 1; }
    E2E_PIDS+=("$pid")
    sleep 5
    rss=$(kb_of "$pid" Rss) pss=$(kb_of "$pid" Pss) gl=$(gl_libraries "$pid" | wc -l)
    c0=$(cpu_ms "$pid")
    wakeups=$(wakeups_over "$pid" 10)
    c1=$(cpu_ms "$pid")
    echo "$(sed -n 's/first_paint_ms=\([0-9.]*\).*/\1/p' <<<"$out") $rss $pss $wakeups $((c1 - c0)) $gl"
    exit 0
fi

BUILD="$(cd "${1:?usage: startup-figures.sh BUILD_DIR [RUNS] [-- NAME=COMMAND ...]}" && pwd)"
shift
RUNS=5
if [ $# -gt 0 ] && [ "$1" != "--" ]; then RUNS="$1"; shift; fi
[ $# -gt 0 ] && [ "$1" = "--" ] && shift
PROBE="$BUILD/bench/first_paint"
[ -x "$PROBE" ] || { echo "missing $PROBE (build the target first_paint)" >&2; exit 2; }
PROGRAMS=("klavo=$BUILD/klavo" "$@")
export LANG=C.UTF-8 LC_ALL=C.UTF-8

declare -A FIG
printf '%-8s %16s %8s %8s %12s %11s %10s\n' program first_paint_ms rss_mb pss_mb wakeups_10s cpu_ms_10s gl_mapped
for entry in "${PROGRAMS[@]}"; do
    name="${entry%%=*}" command="${entry#*=}"
    rows=""
    for _ in $(seq 1 "$RUNS"); do
        row=$(bash "$0" --one "$PROBE" "$BUILD/klavo" "$command") && rows+="$row"$'\n'
    done
    [ -n "$rows" ] || { echo "$name: no run painted" >&2; continue; }
    for i in 1 2 3 4 5 6; do
        FIG[$name,$i]=$(awk -v c=$i 'NF { print $c }' <<<"$rows" | median)
    done
    printf '%-8s %16.0f %8.1f %8.1f %12.0f %11.0f %10.0f\n' "$name" "${FIG[$name,1]}" \
        "$(awk -v k="${FIG[$name,2]}" 'BEGIN { print k / 1024 }')" \
        "$(awk -v k="${FIG[$name,3]}" 'BEGIN { print k / 1024 }')" \
        "${FIG[$name,4]}" "${FIG[$name,5]}" "${FIG[$name,6]}"
done
for entry in "${PROGRAMS[@]:1}"; do
    name="${entry%%=*}"
    [ -n "${FIG[$name,1]:-}" ] && [ -n "${FIG[klavo,1]:-}" ] || continue
    awk -v n="$name" -v a="${FIG[klavo,1]}" -v b="${FIG[$name,1]}" -v r="${FIG[klavo,2]}" -v s="${FIG[$name,2]}" \
        -v p="${FIG[klavo,3]}" -v q="${FIG[$name,3]}" 'BEGIN {
        printf "klavo / %s: first paint %.2f, rss %.2f, pss %.2f\n", n, a / b, r / s, p / q }'
done
