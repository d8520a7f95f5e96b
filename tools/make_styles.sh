#!/usr/bin/env bash
# Draws the pictures of the style folders shipped in share/styles/ with
# ImageMagick.  The results are committed; run this again only to change
# them:  bash tools/make_styles.sh
set -euo pipefail
cd "$(dirname "$0")/.."
command -v convert >/dev/null || { echo "ImageMagick's convert is needed" >&2; exit 1; }

# A rounded key face: gradient fill, outline, transparent corners.
#   face OUT SIZE(WxH) TOP BOTTOM OUTLINE RADIUS
face() {
  local out=$1 size=$2 top=$3 bottom=$4 outline=$5 radius=$6
  local w=${size%x*} h=${size#*x}
  local r=$((w - 2)) b=$((h - 2))
  convert -size "$size" "gradient:$top-$bottom" \
    \( -size "$size" xc:none -fill white -draw "roundrectangle 1,1 $r,$b $radius,$radius" \) \
    -alpha off -compose CopyOpacity -composite -compose Over \
    -fill none -stroke "$outline" -strokewidth 2 -draw "roundrectangle 1,1 $r,$b $radius,$radius" \
    -strip "$out"
}

# ---- glass: PNG pictures with nine-slice borders ------------------------------
g=share/styles/glass
mkdir -p "$g"
rm -f "$g"/*.png
face "$g/key00[c_12_12_12_12].png" 48x48 '#6b82b0' '#2b3a5c' '#a9bde6' 10
face "$g/key01[c_12_12_12_12].png" 48x48 '#f0a040' '#b0601a' '#ffd9a0' 10
face "$g/key10[c_12_12_12_12].png" 48x48 '#1c2640' '#3c5080' '#6f86b8' 10
face "$g/key11[c_12_12_12_12].png" 48x48 '#b0601a' '#f0a040' '#ffe7c0' 10
convert -size 32x64 'gradient:#1a2238-#06080f' -rotate 90 -strip "$g/background.png"
convert -size 96x40 xc:none -fill '#2b3a5c' -stroke '#a9bde6' -strokewidth 2 \
  -draw 'roundrectangle 1,1 94,38 8,8' \
  -fill '#f0a040' -stroke none -draw 'rectangle 12,12 20,28' -draw 'rectangle 26,12 34,28' \
  -draw 'rectangle 40,12 48,28' -draw 'rectangle 54,12 62,28' -draw 'rectangle 68,12 84,28' \
  -strip "$g/logo.png"

# ---- slate: TGA pictures (run-length 32-bit faces, uncompressed background) ----
s=share/styles/slate
mkdir -p "$s"
rm -f "$s"/*.tga
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
face "$tmp/k00.png" 40x40 '#5f6b6e' '#3a4446' '#20282a' 6
face "$tmp/k01.png" 40x40 '#7fa8b0' '#4a7880' '#20282a' 6
face "$tmp/k10.png" 40x40 '#2a3234' '#46524f' '#101416' 6
face "$tmp/k11.png" 40x40 '#4a7880' '#7fa8b0' '#101416' 6
face "$tmp/w00.png" 120x40 '#5f6b6e' '#3a4446' '#20282a' 6
for n in 00 01 10 11; do
  convert "$tmp/k$n.png" -compress RLE "$s/key$n[c_8_8_8_8].tga"
done
# A wide face for the long keys (space bar, shift): chosen by its aspect ratio.
convert "$tmp/w00.png" -compress RLE "$s/key00_wide[c_8_8_8_8].tga"
convert -size 48x24 'gradient:#c8ccc4-#9aa096' -alpha off -compress None "$s/background.tga"

# ---- titanium: the default look, brushed grey metal keys on a light ground ------
t=share/styles/titanium
mkdir -p "$t"
rm -f "$t"/*.png
face "$t/key00[c_10_10_10_10].png" 48x48 '#f4f5f7' '#c4c8ce' '#7d838c' 9
face "$t/key01[c_10_10_10_10].png" 48x48 '#fff4d6' '#f2c96b' '#b88a1e' 9
face "$t/key10[c_10_10_10_10].png" 48x48 '#8e959e' '#b9bec5' '#4f555c' 9
face "$t/key11[c_10_10_10_10].png" 48x48 '#f2c96b' '#fff4d6' '#8a6410' 9
convert -size 32x64 'gradient:#e3e6ea-#b7bcc3' -rotate 90 -strip "$t/background.png"
cat > "$t/style.txt" <<'STYLE'
# Brushed grey metal keys on a light ground; warm yellow when the pointer is on a key.
name=titanium
description_de=Titan
description_en=Titanium
bgcolor=205-209-214
print_x_offset=0.06
print_y_offset=0.08
print_width=0.88
print_height=0.84
text-up=20-24-30
text-up-highlight=40-28-0
text-down=255-255-255
text-down-highlight=40-28-0
keyback-up=232-234-237
keyback-up-highlight=242-201-107
keyback-down=142-149-158
keyback-down-highlight=242-201-107
keyborder1-up=125-131-140
keyborder1-up-highlight=184-138-30
keyborder1-down=79-85-92
keyborder1-down-highlight=138-100-16
STYLE

ls -l "$g" "$s" "$t"
