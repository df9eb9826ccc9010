#!/bin/sh
# Renders the interface art: every tools/ui_art/<name>.svg becomes resources/Texture/UI/<name>.png at
# exactly the pixel size listed below (RGBA), then copies the two interface fonts into resources/fonts/
# and draws the contact sheet docs/ui_art_sheet.png.
#
# Needs the Debian packages librsvg2-bin (rsvg-convert), python3-pil, fonts-nanum and fonts-nanum-extra.
# The output depends only on these inputs, so running it twice gives identical files.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out="$root/resources/Texture/UI"
fonts="$root/resources/fonts"
nanum=/usr/share/fonts/truetype/nanum
mkdir -p "$out" "$fonts" "$root/docs"

# The lettering in the SVGs names the family "NanumSquareRound"; without it fontconfig would quietly
# substitute another face, so refuse to render.
if ! fc-list | grep -q 'NanumSquareRoundEB'; then
    echo "build.sh: NanumSquareRound ExtraBold is missing (apt-get install fonts-nanum-extra)" >&2
    exit 1
fi

# name  width  height
sprites='
menu_bg          720 1280
menu_title       600  260
btn_play         300  300
btn_option       120  120
icon_sound       110  110
btn_app_0        150  150
btn_app_1        150  150
ad_shelf         680  200
bubble            64   64
confetti          32   32
dim                8    8
panel            620  760
icon_gear_big     96   96
btn_close        110  110
row_master        80   80
row_voice         80   80
row_effect        80   80
row_bgm           80   80
slider_track     300   28
slider_fill      300   28
slider_knob       56   56
switch_bg        104   56
switch_knob       48   48
btn_round_white  120  120
btn_back         110  110
btn_home         110  110
info_card        680  960
info_facts       600  248
stage_bg         720 1280
tool_crayon       84  112
tool_sticker      88   88
tool_swatch_bg   100  100
select_ring      112  112
sub_select_ring  104  104
btn_info         110  110
lobby_card       340  430
lobby_header     720  170
lock             120  120
btn_reset         96   96
msgbox_card      640  840
btn_watch        360  160
'

echo "$sprites" | while read -r name w h; do
    [ -n "$name" ] || continue
    # the SVG's own width/height must agree with the table
    grep -q "width=\"$w\" height=\"$h\"" "$here/$name.svg" || {
        echo "build.sh: $name.svg does not declare $w x $h" >&2
        exit 1
    }
    rsvg-convert --width "$w" --height "$h" --format png --output "$out/$name.png" "$here/$name.svg"
done
names=$(echo "$sprites" | awk 'NF == 3 { print $1 }')

# rsvg-convert writes fully opaque pictures as RGB; store every sprite as RGBA alike, then check sizes
/usr/bin/python3 - "$out" "$sprites" <<'PY'
import sys
from PIL import Image
out, table = sys.argv[1], sys.argv[2]
bad = 0
for line in table.split("\n"):
    parts = line.split()
    if len(parts) != 3:
        continue
    name, w, h = parts[0], int(parts[1]), int(parts[2])
    im = Image.open(f"{out}/{name}.png")
    if im.mode != "RGBA":
        im.convert("RGBA").save(f"{out}/{name}.png", optimize=True)
        im = Image.open(f"{out}/{name}.png")
    if im.size != (w, h) or im.mode != "RGBA":
        print(f"build.sh: {name}.png is {im.size} {im.mode}, wanted ({w}, {h}) RGBA", file=sys.stderr)
        bad = 1
sys.exit(bad)
PY

cp "$nanum/NanumSquareRoundB.ttf" "$nanum/NanumSquareRoundR.ttf" "$fonts/"
# the fonts travel with their licence, as the OFL asks
awk 'NR == 1, /^Files: \*$/ { next } /^Files: / { exit } /^License:/ { next } /^Copyright:/ { next }
     { sub(/^ /, ""); if ($0 == ".") $0 = ""; print }' /usr/share/doc/fonts-nanum/copyright \
    | sed -e 's/[[:space:]]*$//' > "$fonts/OFL.txt"

# shellcheck disable=SC2086  # one argument per name
/usr/bin/python3 "$here/contact_sheet.py" "$out" "$nanum/NanumSquareRoundB.ttf" \
    "$root/docs/ui_art_sheet.png" $names
echo "build.sh: rendered $(echo "$names" | wc -l) sprites into $out"
