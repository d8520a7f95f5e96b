#!/bin/bash
# Pictures the English quick-help page for the documentation:
# docs/screenshots/quick-help.png.  With a browser that can take screenshots
# (chromium) the page is shown as users see it; otherwise the toolkit's HTML
# engine renders its text (tools/html_snapshot.cpp, built here on the fly).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
page="$root/share/manual/index_en_quick.html"
out="$root/docs/screenshots/quick-help.png"
mkdir -p "$(dirname "$out")"
for browser in chromium chromium-browser google-chrome; do
    if command -v "$browser" > /dev/null; then
        "$browser" --headless --disable-gpu --window-size=1000,2600 --screenshot="$out" "file://$page"
        echo "$out"
        exit 0
    fi
done
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
# shellcheck disable=SC2046
g++ -std=c++17 -O1 -o "$tmp/html_snapshot" "$root/tools/html_snapshot.cpp" $(wx-config --cxxflags --libs html,core,base)
xvfb-run -a -s '-screen 0 1280x1024x24' "$tmp/html_snapshot" "$page" "$out" 900
echo "$out"
