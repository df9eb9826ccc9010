#!/usr/bin/python3
"""Draws a contact sheet of the rendered interface sprites: each on a grey checkerboard, with its
name and pixel size underneath. The two tallest (background and panel) are shown at half size.

Usage: contact_sheet.py SPRITE_DIR FONT OUT.png NAME...
"""
import os
import sys

from PIL import Image, ImageDraw, ImageFont

PAGE = (246, 245, 250, 255)
CHECK = ((196, 196, 206, 255), (178, 178, 190, 255))
INK = (70, 62, 100, 255)
WIDTH = 1500
GAP = 24
LABEL = 40


def checker(w, h, cell=8):
    tile = Image.new("RGBA", (w, h), CHECK[0])
    draw = ImageDraw.Draw(tile)
    for y in range(0, h, cell):
        for x in range((y // cell) % 2 * cell, w, cell * 2):
            draw.rectangle([x, y, x + cell - 1, y + cell - 1], fill=CHECK[1])
    return tile


def main():
    src, font_path, out, names = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
    font = ImageFont.truetype(font_path, 17)
    small = ImageFont.truetype(font_path, 14)
    items = []
    for name in names:
        im = Image.open(os.path.join(src, name + ".png")).convert("RGBA")
        size = im.size
        shown = im
        if size[1] > 700:
            shown = im.resize((size[0] // 2, size[1] // 2), Image.LANCZOS)
        items.append((name, size, shown))

    # simple shelf packing, in the given order
    rows, row, x = [], [], GAP
    for item in items:
        w = max(item[2].size[0], 130)
        if row and x + w + GAP > WIDTH:
            rows.append(row)
            row, x = [], GAP
        row.append(item)
        x += w + GAP
    rows.append(row)
    height = GAP + sum(max(i[2].size[1] for i in r) + LABEL + GAP for r in rows)

    page = Image.new("RGBA", (WIDTH, height), PAGE)
    draw = ImageDraw.Draw(page)
    y = GAP
    for r in rows:
        x = GAP
        row_h = max(i[2].size[1] for i in r)
        for name, size, shown in r:
            w, h = shown.size
            cell_w = max(w, 130)
            ox = x + (cell_w - w) // 2
            page.alpha_composite(checker(w, h), (ox, y))
            page.alpha_composite(shown, (ox, y))
            draw.text((x, y + row_h + 6), name, font=font, fill=INK)
            note = f"{size[0]} × {size[1]}" + ("  (shown at 1/2)" if shown.size != size else "")
            draw.text((x, y + row_h + 24), note, font=small, fill=INK)
            x += cell_w + GAP
        y += row_h + LABEL + GAP
    page.convert("RGB").save(out, optimize=True)


if __name__ == "__main__":
    main()
