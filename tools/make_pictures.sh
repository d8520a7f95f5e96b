#!/usr/bin/env bash
# Draws the built-in pictures (logo, splash, docking arrows, message icons).
# The results are committed under resources/pictures; run this again only to
# change them.  Needs ImageMagick and the DejaVu fonts.
set -euo pipefail
out="$(dirname "$0")/../resources/pictures"
mkdir -p "$out"
font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf

# Logo: a key cap with a "K".
convert -size 64x64 xc:none -fill '#2c6fb7' -stroke '#1b4a7d' -strokewidth 3 \
  -draw 'roundrectangle 4,4 59,59 12,12' -fill white -stroke none -font "$font" \
  -pointsize 40 -gravity center -annotate +0+1 'K' "$out/klavologo.png"
convert "$out/klavologo.png" -resize 32x32 "$out/aaMain.png"

# Splash: a light panel with three rows of small keys and the name.
convert -size 400x200 xc:'#eef3f9' -fill '#2c6fb7' -draw 'rectangle 0,0 399,6' \
  -fill white -stroke '#9bb3cf' -strokewidth 1 \
  -draw 'roundrectangle 20,60 44,84 4,4' -draw 'roundrectangle 50,60 74,84 4,4' \
  -draw 'roundrectangle 80,60 104,84 4,4' -draw 'roundrectangle 110,60 134,84 4,4' \
  -draw 'roundrectangle 30,90 54,114 4,4' -draw 'roundrectangle 60,90 84,114 4,4' \
  -draw 'roundrectangle 90,90 114,114 4,4' -draw 'roundrectangle 120,90 144,114 4,4' \
  -draw 'roundrectangle 40,120 134,144 4,4' \
  -stroke none -fill '#1b4a7d' -font "$font" -pointsize 34 -annotate +20+45 'Klavo' \
  "$out/splashscreen.png"

# Transparent pixel.
convert -size 1x1 xc:none "$out/null.gif"

# Docking arrows.
arrow() {
  convert -size 32x32 xc:none -fill '#2c6fb7' -draw "polygon $2" "$out/$1"
}
arrow dock-top.png '16,4 28,20 20,20 20,28 12,28 12,20 4,20'
arrow dock-bottom.png '16,28 28,12 20,12 20,4 12,4 12,12 4,12'
arrow dock-left.png '4,16 20,4 20,12 28,12 28,20 20,20 20,28'
arrow dock-right.png '28,16 12,4 12,12 4,12 4,20 12,20 12,28'

# Message icons: a coloured disc or triangle with a sign.
icon() {
  convert -size 32x32 xc:none -fill "$2" -draw "$3" -fill white -font "$font" \
    -pointsize 20 -gravity center -annotate +0+1 "$4" "$out/$1"
}
icon icon_error_32.png '#c62828' 'circle 16,16 16,1' 'x'
icon icon_information_32.png '#1565c0' 'circle 16,16 16,1' 'i'
icon icon_question_32.png '#2e7d32' 'circle 16,16 16,1' '?'
icon icon_warning_32.png '#f9a825' 'polygon 16,1 31,30 1,30' '!'
