#!/usr/bin/env bash
# Takes a picture of every page of the settings window into
# docs/screenshots/settings-<page>.png: the program runs on an X server and
# window manager of its own at 1024 x 768 and 96 dpi, the window is opened
# with the "showsettings" command and each page tab is clicked with the real
# pointer (found through the accessibility bus).
#
#   bash tools/take_settings_screenshots.sh [BUILD_DIR] [OUT_DIR]
#
# Needs Xvfb, openbox, xdotool, xwininfo, ImageMagick, dbus-run-session and
# python3-pyatspi.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${KLAVO_SHOTS_BUS:-}" ]; then
  export KLAVO_SHOTS_BUS=1
  exec dbus-run-session -- bash "$0" "$@"
fi
build="${1:-build}"
out="${2:-docs/screenshots}"
klavo="$build/klavo"
[ -x "$klavo" ] || { echo "no program at $klavo (build it first)" >&2; exit 1; }
mkdir -p "$out"
UI() { /usr/bin/python3 tests/e2e/atspi_ui.py "$@"; }

tmp="$(mktemp -d /tmp/klavo-settings-shots-XXXXXX)"
pids=()
cleanup() {
  local p
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  sleep 0.3
  for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null || true; done
  rm -rf "$tmp"
}
trap cleanup EXIT

unset NO_AT_BRIDGE
export XDG_RUNTIME_DIR="$tmp/run" XDG_DATA_HOME="$tmp/data"
mkdir -p "$XDG_RUNTIME_DIR" "$XDG_DATA_HOME/Klavo" && chmod 700 "$XDG_RUNTIME_DIR"
export LANG=C.UTF-8 LC_ALL=C.UTF-8 GDK_SCALE=1 GDK_DPI_SCALE=1 GTK_THEME=Adwaita

exec 9> >(cat > "$tmp/displayfd")
Xvfb -displayfd 9 -screen 0 1024x768x24 -dpi 96 -nolisten tcp > "$tmp/xvfb.log" 2>&1 &
pids+=("$!")
for _ in $(seq 1 100); do [ -s "$tmp/displayfd" ] && break; sleep 0.1; done
DISPLAY=":$(head -n1 "$tmp/displayfd")"
export DISPLAY
for _ in $(seq 1 50); do xdpyinfo > /dev/null 2>&1 && break; sleep 0.1; done
openbox > "$tmp/openbox.log" 2>&1 &
pids+=("$!")
sleep 0.5
# The accessibility bus, up before the program and the look-ups need it.
/usr/libexec/at-spi-bus-launcher --launch-immediately > "$tmp/a11y.log" 2>&1 &
pids+=("$!")
for _ in $(seq 1 100); do
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
    > /dev/null 2>&1 && break
  sleep 0.1
done

printf 'displaysplash=0\nshowhelp=0\ncheckforupdate=0\n' > "$XDG_DATA_HOME/Klavo/Klavo.ini"
# With -debug, so the Diagnosis page is there too.
"$klavo" -debug > "$tmp/klavo.log" 2>&1 &
pids+=("$!")
for _ in $(seq 1 150); do
  xdotool search --onlyvisible --name '^Klavo [0-9][0-9.]*$' > /dev/null 2>&1 && break
  sleep 0.1
done
"$klavo" --send showsettings
UI wait "page tab" "Info" 20
win=$(xdotool search --onlyvisible --name '^Settings:$' | head -n1)

# The window with its frame, as a user sees it.
frame_geometry() {
  local id="$1" parent
  # openbox puts the client into a frame window below the root.
  parent=$(xwininfo -children -id "$id" | awk '/Parent window id:/ { print $4 }')
  if [ -n "$parent" ] && [ "$parent" != "$(xwininfo -root | awk '/Window id:/ { print $4 }')" ]; then id=$parent; fi
  xwininfo -id "$id" | awk '
    /Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
    /Width:/ { w = $NF } /Height:/ { h = $NF }
    END { printf "%dx%d+%d+%d", w, h, x, y }'
}

# shoot WINDOW_TITLE PREFIX: a picture of each page of a shown settings
# window, named PREFIX-<tab label in lower case, blanks dropped>.png.
shoot() {
  local title="$1" prefix="$2" win tab name geometry
  win=$(xdotool search --onlyvisible --name "^${title}\$" | head -n1)
  while IFS= read -r tab; do
    [ -n "$tab" ] || continue
    name=$(tr 'A-Z' 'a-z' <<< "$tab" | tr -d ' ')
    UI click "page tab" "$tab"
    # Move the pointer off the controls so no tool tip or hover shows.
    xdotool mousemove 5 760
    sleep 0.8
    geometry=$(frame_geometry "$win")
    import -window root -crop "$geometry" +repage "$tmp/$name.png"
    convert "$tmp/$name.png" -strip -define png:compression-level=9 \
      -define png:exclude-chunks=date,time "$out/$prefix-$name.png"
    echo "$out/$prefix-$name.png  ${geometry%%+*}"
  done
}

# The settings window: every tab it has.
shoot "Settings:" settings < <(UI tabs "Settings:")
# The extended settings window, opened from the Misc page, when there is one.
UI click "page tab" "Misc"
if UI wait "push button" "Additional options" 2; then
  UI click "push button" "Additional options"
  wait_ex=$(for _ in $(seq 1 50); do
    xdotool search --onlyvisible --name '^Settings$' 2>/dev/null | head -n1 && break
    sleep 0.1
  done)
  if [ -n "$wait_ex" ]; then
    xdotool windowmove "$wait_ex" 0 0
    # The keyboard stays on top: hidden, it covers no part of the window.
    "$klavo" --send hide
    sleep 0.5
    shoot "Settings" settings-ex < <(UI tabs "Settings")
  fi
fi
