#!/bin/bash
# Renders the application icon (resources/pictures/klavo-icon.svg) as the PNG
# sizes the window icons use (resources/pictures/icons/klavo-N.png).  The
# PNGs are committed, so building needs no SVG renderer; run this after
# changing the SVG.  Needs python3-gi with GdkPixbuf and its SVG loader.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
/usr/bin/python3 - "$root/resources/pictures" <<'PY'
import sys
import gi
gi.require_version("GdkPixbuf", "2.0")
from gi.repository import GdkPixbuf
folder = sys.argv[1]
for size in (16, 24, 32, 48, 64, 128, 256):
    pixbuf = GdkPixbuf.Pixbuf.new_from_file_at_size(folder + "/klavo-icon.svg", size, size)
    pixbuf.savev("%s/icons/klavo-%d.png" % (folder, size), "png", [], [])
    print("klavo-%d.png" % size)
PY
