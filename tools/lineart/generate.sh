#!/bin/sh
# Regenerates resources/Texture/Coloring/cc000_*.png and docs/lineart_sheet.png from the drawings in svg/.
# Installs its inputs first: Debian's numpy, scipy, Pillow, rsvg-convert and the Nanum fonts (sheet labels).
set -eu
cd "$(dirname "$0")"
if ! /usr/bin/python3 -c 'import numpy, scipy, PIL' 2>/dev/null || ! command -v rsvg-convert >/dev/null ||
   [ ! -f /usr/share/fonts/truetype/nanum/NanumSquareRoundB.ttf ]; then
    apt-get update
    apt-get install -y python3-numpy python3-scipy python3-pil librsvg2-bin fonts-nanum
fi
exec /usr/bin/python3 make_lineart.py "$@"
