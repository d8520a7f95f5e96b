#!/usr/bin/env bash
# Takes the screenshots of docs/screenshots/: the keyboard window in several
# looks, pages and layouts, each from a fresh settings file, on an X server
# and window manager of its own.
#
#   bash tools/take_screenshots.sh [BUILD_DIR] [OUT_DIR] [NAME...]
#
# BUILD_DIR holds the built program (default: build), OUT_DIR receives the
# pictures (default: docs/screenshots).  With NAMEs only those shots are
# taken.  Needs Xvfb, openbox, xdotool, xwininfo, setxkbmap and ImageMagick.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
out="${2:-docs/screenshots}"
shift $(( $# < 2 ? $# : 2 ))
only=("$@")

klavo="$build/klavo"
[ -x "$klavo" ] || { echo "no program at $klavo (build it first)" >&2; exit 1; }
for tool in Xvfb openbox xdotool xwininfo setxkbmap import convert; do
  command -v "$tool" >/dev/null || { echo "$tool is needed" >&2; exit 1; }
done
mkdir -p "$out"

tmp="$(mktemp -d /tmp/klavo-shots-XXXXXX)"
pids=()
cleanup() {
  local p
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  sleep 0.3
  for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null || true; done
  rm -rf "$tmp"
}
trap cleanup EXIT

export NO_AT_BRIDGE=1
export XDG_RUNTIME_DIR="$tmp/run"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
# Same pictures on every machine: no user font settings or scaling.
export LANG=C.UTF-8 LC_ALL=C.UTF-8 GDK_SCALE=1 GDK_DPI_SCALE=1 GTK_THEME=Adwaita

# An X server of our own: Xvfb picks a free display number and tells us.
exec 9> >(cat > "$tmp/displayfd")
Xvfb -displayfd 9 -screen 0 1600x1000x24 -dpi 96 -nolisten tcp > "$tmp/xvfb.log" 2>&1 &
pids+=("$!")
for _ in $(seq 1 100); do [ -s "$tmp/displayfd" ] && break; sleep 0.1; done
[ -s "$tmp/displayfd" ] || { echo "Xvfb did not start" >&2; cat "$tmp/xvfb.log" >&2; exit 1; }
DISPLAY=":$(head -n1 "$tmp/displayfd")"
export DISPLAY
for _ in $(seq 1 50); do xdpyinfo > /dev/null 2>&1 && break; sleep 0.1; done
openbox > "$tmp/openbox.log" 2>&1 &
pids+=("$!")
sleep 0.5

# shot NAME SETTINGS...: starts the program with a settings file of these
# lines (plus the ones every shot shares), waits until the window stops
# changing, saves the window's area as OUT_DIR/NAME.png and ends the program
# normally.  A setting "xkb=LAYOUT" is no line of the file: the X server's
# keyboard map is LAYOUT for this shot (the Automatic layouts follow it).
shot() {
  local name="$1"
  shift
  if [ ${#only[@]} -gt 0 ] && [[ ! " ${only[*]} " == *" $name "* ]]; then return 0; fi
  local data="$tmp/data-$name" xkb=us line
  local lines=()
  for line in "$@"; do
    case "$line" in
      xkb=*) xkb=${line#xkb=} ;;
      *) lines+=("$line") ;;
    esac
  done
  setxkbmap "$xkb"
  mkdir -p "$data/Klavo"
  {
    echo "displaysplash=0"
    echo "showhelp=0"
    echo "checkforupdate=0"
    [ ${#lines[@]} -eq 0 ] || printf '%s\n' "${lines[@]}"
  } > "$data/Klavo/Klavo.ini"

  XDG_DATA_HOME="$data" "$klavo" > "$tmp/$name.log" 2>&1 &
  local pid=$!
  pids+=("$pid")
  local win=""
  for _ in $(seq 1 150); do
    win=$(xdotool search --onlyvisible --name '^Klavo [0-9][0-9.]*$' 2>/dev/null | head -n1 || true)
    [ -n "$win" ] && break
    sleep 0.1
  done
  if [ -z "$win" ]; then
    echo "$name: no keyboard window" >&2
    cat "$tmp/$name.log" >&2
    kill -9 "$pid" 2>/dev/null || true
    return 1
  fi

  # The window is placed and painted after it maps: take pictures until
  # two in a row are the same.
  local geometry previous="" current="" i
  for i in $(seq 1 20); do
    sleep 0.4
    geometry=$(xwininfo -id "$win" | awk '
      /Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
      /Width:/ { w = $NF } /Height:/ { h = $NF }
      END { printf "%dx%d+%d+%d", w, h, x, y }')
    import -window root -crop "$geometry" +repage "$tmp/$name-$i.png"
    current=$(convert "$tmp/$name-$i.png" -format '%#' info:)
    [ "$current" = "$previous" ] && break
    previous=$current
  done
  convert "$tmp/$name-$i.png" -strip -define png:compression-level=9 \
    -define png:exclude-chunks=date,time "$out/$name.png"
  echo "$out/$name.png  ${geometry%%+*}"

  kill -TERM "$pid"
  for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then
    echo "$name: the program did not end on TERM" >&2
    kill -9 "$pid" 2>/dev/null || true
  fi
  # Wait for the window to go, so the next shot finds its own.
  for _ in $(seq 1 50); do
    xdotool search --onlyvisible --name '^Klavo [0-9][0-9.]*$' > /dev/null 2>&1 || break
    sleep 0.1
  done
}

# ---- the shots ------------------------------------------------------------------

# Default keyboard: Automatic layout, titanium style, navigation page.
shot default

# Built-in colour themes.
shot theme-white actstyle_name=white
shot theme-blue actstyle_name=blue
shot theme-black-yellow actstyle_name=black_yellow

# A picture style shipped in share/styles.
shot style-glass actstyle_name=glass

# The pages beside the typing keys (layer masks), without the word
# prediction rows.
shot page-navigation prediction_pos=0 actlayer_mask_visible=131 actlayer_mask_active=131
shot page-keypad prediction_pos=0 actlayer_mask_visible=137 actlayer_mask_active=137
shot page-move prediction_pos=0 actlayer_mask_visible=133 actlayer_mask_active=133

# Layouts.
shot layout-german actlayoutname=german-standard
shot layout-english actlayoutname=english-standard
# The tablet layout is made for a German keyboard map.
shot layout-tablet actlayoutname=universal-tablet-de xkb=de
shot layout-digits actlayoutname=digits-controlkeys-plus
shot layout-macro actlayoutname=macrokeys \
  '[macrokeys]' label_00=Greeting 'text_00=Hello, ' label_01=Thanks 'text_01=Thank you!' \
  label_02=Address 'text_02=12 Sample Road' label_03=Date 'text_03=#date#'
shot layout-media actlayoutname=mediakeys
