#!/bin/sh
# Makes the sticker sprites resources/Texture/Sticker/sticker_NN.png from OpenMoji's colour SVGs (npm
# package openmoji, pinned in package.json), the tap effect's particles resources/Texture/Effect/*.png,
# and the contact sheet docs/stickers_sheet.png.
#
# Needs npm and the Debian packages librsvg2-bin, python3-numpy, python3-scipy, python3-pil and
# fonts-nanum; installs whichever is missing. The output depends only on these inputs, so running it
# twice gives identical files.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
font=/usr/share/fonts/truetype/nanum/NanumSquareRoundB.ttf

need=""
for p in librsvg2-bin python3-numpy python3-scipy python3-pil fonts-nanum; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need="$need $p"
done
command -v npm >/dev/null 2>&1 || need="$need npm"
if [ -n "$need" ]; then
    echo "build.sh: installing$need"
    apt-get update -qq
    # shellcheck disable=SC2086  # one argument per package
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $need
fi
[ -d "$here/node_modules/openmoji/color/svg" ] || (cd "$here" && npm install --no-audit --no-fund)

/usr/bin/python3 "$here/make_stickers.py" "$here/node_modules/openmoji/color/svg" \
    "$root/resources/Texture/Sticker" "$root/docs/stickers_sheet.png" "$font"
/usr/bin/python3 "$here/make_sparkles.py" "$root/resources/Texture/Effect"
