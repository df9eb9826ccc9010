#!/usr/bin/python3
"""Draws the contact sheet of the information cards: the card of each picture, cut from its screenshot
and shown at a third of its size, with the picture index above it, ten to a row.

Usage: contact_sheet.py SHOT_DIR FONT OUT.png
"""
import os
import sys

from PIL import Image, ImageDraw, ImageFont

PAGE = (246, 245, 250)
INK = (70, 62, 100)
# The card on a 720 x 1280 screenshot (pixels from the top-left), with its close button.
CARD = (10, 150, 710, 1100)
SCALE = 1 / 3
COLUMNS = 10
GAP = 16
LABEL = 30


def main():
    src, font_path, out = sys.argv[1], sys.argv[2], sys.argv[3]
    names = sorted(n for n in os.listdir(src) if n.startswith("info_card_") and n.endswith(".png"))
    if not names:
        sys.exit("contact_sheet.py: no card shots in " + src)
    font = ImageFont.truetype(font_path, 20)
    w = round((CARD[2] - CARD[0]) * SCALE)
    h = round((CARD[3] - CARD[1]) * SCALE)
    rows = (len(names) + COLUMNS - 1) // COLUMNS
    sheet = Image.new("RGB", (GAP + COLUMNS * (w + GAP), GAP + rows * (LABEL + h + GAP)), PAGE)
    draw = ImageDraw.Draw(sheet)
    for i, name in enumerate(names):
        card = Image.open(os.path.join(src, name)).convert("RGB").crop(CARD).resize((w, h), Image.LANCZOS)
        x = GAP + (i % COLUMNS) * (w + GAP)
        y = GAP + (i // COLUMNS) * (LABEL + h + GAP)
        draw.text((x, y), name[len("info_card_"):-len(".png")], font=font, fill=INK)
        sheet.paste(card, (x, y + LABEL))
    sheet.quantize(colors=256, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE).save(out, optimize=True)


if __name__ == "__main__":
    main()
