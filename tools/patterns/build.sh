#!/bin/sh
# Makes the 24 fill patterns resources/Texture/Pattern/pattern_NN.png, the 25 pattern tool icons
# resources/Texture/PatternIcon/icon_NN.png and the contact sheet docs/patterns_sheet.png. Everything is
# drawn from code with fixed seeds; no third-party pictures.
#
# Needs the Debian packages python3-numpy, python3-scipy, python3-pil and fonts-nanum; installs
# whichever is missing. Running it twice gives identical files.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
font=/usr/share/fonts/truetype/nanum/NanumSquareRoundB.ttf

need=""
for p in python3-numpy python3-scipy python3-pil fonts-nanum; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need="$need $p"
done
if [ -n "$need" ]; then
    echo "build.sh: installing$need"
    apt-get update -qq
    # shellcheck disable=SC2086  # one argument per package
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $need
fi

/usr/bin/python3 "$here/make_patterns.py" "$root/resources/Texture" "$root/docs/patterns_sheet.png" "$font"
