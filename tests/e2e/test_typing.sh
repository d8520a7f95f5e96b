#!/usr/bin/env bash
# Typing for real: the built program, a real X application holding the focus,
# and the real pointer clicking keys of the on-screen keyboard.
source "$(dirname "$0")/lib.sh"
e2e_setup

SHIFT=0xA1
# ---- US keymap: text with Shift latched by a click ----
setxkbmap us
# With the click sound on: typing must not wait for (or fail without) a
# sound service.
settings "playsound=1"
start_sink
run_keyboard
check "the sink keeps the focus when the keyboard starts" focus_on_sink
click_keys $SHIFT 0x48 0x45 0x4C 0x4C 0x4F 0xBC 0x20 $SHIFT 0x57 0x4F 0x52 0x4C 0x44 $SHIFT 0x31
check "\"Hello, World!\" arrives" wait_text "Hello, World!"
check "the focus is still on the target" focus_on_sink
# Shift stays latched across navigation keys.
click_keys $SHIFT 0x25 0x25 0x25 0x41
check "Shift+Left x3 keeps Shift latched" wait_text "Hello, World!A"
check "three Shift+Left reached the target" test "$(grep -c '^key Left$' "$SINK_KEYS")" -eq 3
check "the focus is still on the target after navigation keys" focus_on_sink
stop_keyboard

# ---- German keymap: AltGr and a dead key ----
settings ""
start_sink
setxkbmap de
run_keyboard
click_keys 0xA5 0x51
check "AltGr+q gives @ on a German keymap" wait_text "@"
click_label "´" && click_label "e"
check "the dead key ´ and e give é" wait_text "@é"
check "the focus is still on the target" focus_on_sink
stop_keyboard
setxkbmap us

# ---- the keymap changes while the keyboard runs ----
# The key right of T is Y on a US keymap and Z on a German one: once the
# keys follow the new keymap, it types z.
settings ""
start_sink
run_keyboard
setxkbmap de
sleep 0.5
click_keys 0x59
check "the keys follow a keymap change at run time" wait_text "z"
check "the focus is still on the target" focus_on_sink
stop_keyboard
setxkbmap us

# ---- a character the keymap lacks: € on a US keymap ----
# The fixed German layout types its printed labels whatever the system's
# keymap; AltGr+E is € there, which the US keymap has no key for.
settings "actlayoutname=german-standard"
start_sink
run_keyboard
click_keys 0xA5 0x45
check "€ arrives on a US keymap" wait_text "€"
click_keys 0x45
check "a plain e follows it" wait_text "€e"
check "the focus is still on the target" focus_on_sink
stop_keyboard

# ---- dwell: resting on a key types it ----
xdotool mousemove 0 0
settings "clickmode=1
dwelldelayms=700"
start_sink
run_keyboard
xdotool mousemove $(key_point 0x4B)
check "dwelling on k types it" wait_text "k" 3
xdotool mousemove 5 5
check "the focus is still on the target after dwelling" focus_on_sink
stop_keyboard

# ---- click delay: a second click 100 ms later is swallowed ----
settings "clickdelayms=250"
start_sink
run_keyboard
p=$(key_point 0x4A)
xdotool mousemove $p click 1 sleep 0.1 click 1
sleep 0.5
check "a click 100 ms after the first is swallowed" wait_text "j"
xdotool mousemove $p click 1
check "a click after the delay counts" wait_text "jj"
stop_keyboard

e2e_finish
