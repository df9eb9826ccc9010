#!/bin/sh
# Renders the unlock message box's art: tools/ui_art/<name>.svg becomes resources/Texture/UI/<name>.png
# (RGBA) at the pixel size listed below. Needs librsvg2-bin (rsvg-convert) and python3-pil.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
out="$(cd "$here/../.." && pwd)/resources/Texture/UI"

# name  width  height
sprites='
msgbox_card  640 840
btn_watch    360 160
'

echo "$sprites" | while read -r name w h; do
    [ -n "$name" ] || continue
    grep -q "width=\"$w\" height=\"$h\"" "$here/$name.svg" || {
        echo "build_ads.sh: $name.svg does not declare $w x $h" >&2
        exit 1
    }
    rsvg-convert --width "$w" --height "$h" --format png --output "$out/$name.png" "$here/$name.svg"
    /usr/bin/python3 -c "
import sys
from PIL import Image
p = sys.argv[1]
im = Image.open(p)
if im.mode != 'RGBA':
    im.convert('RGBA').save(p, optimize=True)
" "$out/$name.png"
done
echo "build_ads.sh: rendered the message box sprites into $out"
