#!/usr/bin/python3
"""A GTK 3 window with a password entry (text hidden) and an ordinary entry,
for the end-to-end tests.  It joins the accessibility bus like any GTK
application (where NO_AT_BRIDGE is unset), where the hidden entry is a
"password text".

Usage: password_target.py OUTDIR
Writes OUTDIR/positions ("secret X Y" and "plain X Y", screen centres of the
entries) once shown, and OUTDIR/secret and OUTDIR/plain with each entry's
text whenever it changes.
"""
import os
import sys

import gi

gi.require_version("Gtk", "3.0")
from gi.repository import GLib, Gtk  # noqa: E402

out = sys.argv[1]


def write(name, text):
    tmp = os.path.join(out, name + ".tmp")
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(tmp, os.path.join(out, name))


window = Gtk.Window(title="Klavo password target")
window.set_default_size(400, 160)
box = Gtk.Box(orientation=Gtk.Orientation.VERTICAL, spacing=30)
box.set_border_width(20)
entries = {}
for name in ("secret", "plain"):
    entry = Gtk.Entry()
    entry.set_name(name)
    if name == "secret":
        entry.set_visibility(False)
    entry.connect("changed", lambda e, n=name: write(n, e.get_text()))
    # Typing goes on at the end of the text, wherever the click placed the caret.
    entry.connect("focus-in-event", lambda e, _: GLib.idle_add(e.set_position, -1) and False)
    box.pack_start(entry, False, False, 0)
    entries[name] = entry
    write(name, "")
window.add(box)
window.connect("destroy", Gtk.main_quit)


def positions():
    gdk_window = window.get_window()
    if gdk_window is None:
        return True
    _, ox, oy = gdk_window.get_origin()
    lines = []
    for name, entry in entries.items():
        a = entry.get_allocation()
        x, y = entry.translate_coordinates(window, a.width // 2, a.height // 2)
        lines.append("%s %d %d" % (name, ox + x, oy + y))
    write("positions", "\n".join(lines) + "\n")
    return False


window.show_all()
GLib.timeout_add(500, positions)
Gtk.main()
