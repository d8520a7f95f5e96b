#!/usr/bin/env bash
# Idle CPU of the running keyboard: starts the program on an X server and
# window manager of its own (as the end-to-end tests do), lets it settle,
# then reads the CPU time it used over a quiet spell.
#
#   bash tools/measure-idle-cpu.sh build/klavo [SETTLE_SECONDS] [SECONDS]
#
# Prints the user and system clock ticks used during the spell, the ticks
# per second of the system, and the share of one core.
set -u
KLAVO="${1:?path of the klavo program}"
SETTLE="${2:-10}"
SPELL="${3:-60}"
KLAVO="$(cd "$(dirname "$KLAVO")" && pwd)/$(basename "$KLAVO")"
DIR="$(cd "$(dirname "$0")/.." && pwd)"
source "$DIR/tests/e2e/lib.sh" "$KLAVO"
e2e_setup
quiet_settings
start_klavo
wait_klavo 30 || { echo "the keyboard did not show"; exit 1; }

# utime and stime: fields 14 and 15 of /proc/PID/stat (the command name,
# field 2, has no spaces here).
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$KLAVO_PID/stat"; }
sleep "$SETTLE"
before=$(cpu_ticks)
sleep "$SPELL"
after=$(cpu_ticks)
kill -0 "$KLAVO_PID" 2>/dev/null || { echo "the keyboard ended during the spell"; exit 1; }
hz=$(getconf CLK_TCK)
used=$((after - before))
echo "ticks: $used over ${SPELL}s (CLK_TCK $hz)"
awk -v u="$used" -v hz="$hz" -v s="$SPELL" 'BEGIN { printf "cpu: %.3f s, %.3f%% of one core\n", u / hz, 100 * u / hz / s }'
