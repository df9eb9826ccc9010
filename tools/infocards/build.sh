#!/bin/sh
# Renders the information card of every picture headless and draws the contact sheet
# docs/info_cards_sheet.png from them. The card shots come from the InformationTest case that checks that
# every text fits its card; with CZ_INFO_CARDS_OUT set it also writes one screenshot per picture.
#
# Usage: tools/infocards/build.sh [BUILD_DIR]   (default build/infocards; the shots go to out/info_cards/)
# Needs what ./dev test needs, and python3-pil for the sheet.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build/infocards}
shots=$root/out/info_cards

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target InformationTest
rm -rf "$shots"
CZ_INFO_CARDS_OUT=$shots SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    "$build/tests/coloring/lobby/InformationTest" --gtest_filter='*EveryCardFitsItsTexts*'
/usr/bin/python3 "$here/contact_sheet.py" "$shots" "$root/resources/fonts/NanumSquareRoundB.ttf" \
    "$root/docs/info_cards_sheet.png"
echo "build.sh: $(ls "$shots" | wc -l) cards in $shots, sheet in docs/info_cards_sheet.png"
