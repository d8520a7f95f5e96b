#!/usr/bin/env bash
# What a damaged or hand-edited settings file and a damaged style do, seen
# from outside: values the settings pages could never make, some 100 KB of
# random bytes among good lines of Klavo.ini, and a style whose key pictures
# cannot be read.  The keyboard stays usable, says what it did, keeps every
# value it can read and writes back only what it can read.
source "$(dirname "$0")/lib.sh"
e2e_setup

close_notices() {
    local w
    for w in $(xdotool search --onlyvisible --name '^Klavo$' 2>/dev/null); do xdotool windowclose "$w" 2>/dev/null; done
}
stored() { grep -a "^$1=" "$DATA_DIR/Klavo.ini" | head -n1 | cut -d= -f2-; }
# within VALUE LOW HIGH: LOW <= VALUE <= HIGH as numbers.
within() { python3 -c "import sys; sys.exit(0 if $2 <= float('$1') <= $3 else 1)" 2>/dev/null; }

# 1. Values no settings page can make: a size ratio of 10 (a column of keys
#    that took some 170 presses of "Size ratio -" to undo), margins, font and
#    outline beyond the page's steps, an unknown prediction position and lock
#    position, no layer shown.  The keyboard comes up wider than tall, and
#    the file is written back with values the pages can make.
settings "scale_ratio=10
spacing_x=0.45
spacing_ratio=10
font_size=1
borderwidth=1
prediction_pos=9
showquickmoveresize=7
lockposition=5
actlayer_mask_visible=0
actlayer_mask_active=0"
run_keyboard
check "the keyboard starts" test -n "$KLAVO_WIN"
eval "$(xdotool getwindowgeometry --shell "$KLAVO_WIN")"
echo "keyboard window: ${WIDTH}x${HEIGHT}"
check "the keyboard is wider than tall, not a column of keys" test "$WIDTH" -gt "$HEIGHT"
stop_keyboard
check "the size ratio is stored as the page's largest" within "$(stored scale_ratio)" 1.5 1.5
check "the key margin is stored within the page's steps" within "$(stored spacing_x)" 0 0.32
check "the vertical margin ratio keeps the keys a face" within "$(stored spacing_ratio)" 0 1.5
check "the font size is stored within the page's steps" within "$(stored font_size)" 0 0.75
check "the outline leaves the keys a face" within "$(stored borderwidth)" 0 0.25
check "an unknown prediction position is stored as the default" test "$(stored prediction_pos)" = 1
check "an unknown quick-move value is stored as the default" test "$(stored showquickmoveresize)" = 1
check "an unknown lock position is stored as the default" test "$(stored lockposition)" = 1039
check "the layers shown are a page" test "$(stored actlayer_mask_visible)" = 131

# 2. Some 100 KB of random bytes among good lines: the good lines keep their
#    values (UTF-8 text and comments too), the bytes go into
#    Klavo.ini.broken only, and the file written back is clean text.
mkdir -p "$DATA_DIR"
rm -f "$DATA_DIR"/Klavo.ini*
python3 - "$DATA_DIR/Klavo.ini" <<'PY'
import random, sys
noise = random.Random(27)
with open(sys.argv[1], "wb") as f:
    f.write("displaysplash=0\n; a note of mine\ndwelldelayms=1500\n".encode())
    f.write(bytes(noise.randrange(256) for _ in range(100000)))
    f.write("\n[macrokeys]\nlabel_00=Grüße\ntext_00=Schöne Grüße\n".encode())
PY
cp "$DATA_DIR/Klavo.ini" "$E2E_TMP/garbage.ini"
run_keyboard
check "the keyboard starts with 100 KB of garbage in Klavo.ini" test -n "$KLAVO_WIN"
check "says the file was damaged" notice_shown
close_notices
stop_keyboard
check "the file as it was is kept as Klavo.ini.broken" cmp -s "$DATA_DIR/Klavo.ini.broken" "$E2E_TMP/garbage.ini"
echo "Klavo.ini after: $(stat -c %s "$DATA_DIR/Klavo.ini") bytes"
check "the garbage is gone from Klavo.ini" test "$(stat -c %s "$DATA_DIR/Klavo.ini")" -lt 5000
check "Klavo.ini is clean UTF-8 text" python3 - "$DATA_DIR/Klavo.ini" <<'PY'
import sys
text = open(sys.argv[1], "rb").read().decode("utf-8")
sys.exit(1 if any(ord(c) < 32 and c not in "\t\n" or 0x7F <= ord(c) <= 0x9F for c in text) else 0)
PY
check "a value before the garbage is kept" grep -qx "dwelldelayms=1500" "$DATA_DIR/Klavo.ini"
check "a comment is kept" grep -qx "; a note of mine" "$DATA_DIR/Klavo.ini"
check "UTF-8 text after the garbage is kept as it was" grep -qx "label_00=Grüße" "$DATA_DIR/Klavo.ini"
check "a macro text after the garbage is kept as it was" grep -qx "text_00=Schöne Grüße" "$DATA_DIR/Klavo.ini"
run_keyboard
sleep 1
check "the clean file starts without a notice" bash -c '! xdotool search --onlyvisible --name "^Klavo\$" > /dev/null 2>&1'
stop_keyboard
check "no second copy is made" test ! -e "$DATA_DIR/Klavo.ini.broken2"

# 3. A style whose key pictures cannot be read (random bytes) draws keys
#    without faces: the default style is shown instead, and a notice names
#    the style and the pictures.
APP="$E2E_TMP/app"
BUILD_DIR=$(dirname "$KLAVO_BIN")
mkdir -p "$APP/styles/broken"
cp "$KLAVO_BIN" "$APP/klavo"
cp "$BUILD_DIR"/klavo-*.db3 "$APP/"
cp -r "$BUILD_DIR/styles/titanium" "$APP/styles/"
printf 'name=broken\ndescription_en=Broken\nbgcolor=10-10-10\n' > "$APP/styles/broken/style.txt"
for state in 00 01 10 11; do head -c 3000 /dev/urandom > "$APP/styles/broken/key$state.png"; done
KLAVO_BIN="$APP/klavo"
rm -rf "$DATA_DIR"
settings "actstyle_name=broken"
run_keyboard
check "the keyboard starts with a broken style" test -n "$KLAVO_WIN"
check "a notice is shown" notice_shown
check "the notice names the style and its pictures" \
    bash -c "tr -d '\r' < '$KLAVO_LOG' | grep 'notice: ' | grep 'Broken' | grep -q 'key00.png'"
close_notices
stop_keyboard
check "the default style is stored instead" test "$(stored actstyle_name)" = titanium
run_keyboard
sleep 1
check "the next start says nothing" bash -c '! xdotool search --onlyvisible --name "^Klavo\$" > /dev/null 2>&1'
stop_keyboard

e2e_finish
