"""A contact sheet: pictures in a grid on a pale checkerboard, each with its label underneath."""
from PIL import Image, ImageDraw, ImageFont

PAGE = (246, 245, 250, 255)
CHECK = ((226, 226, 234, 255), (206, 206, 218, 255))
INK = (70, 62, 100, 255)
GAP = 16
LABEL = 26


def checker(w, h, cell=8):
    tile = Image.new("RGBA", (w, h), CHECK[0])
    draw = ImageDraw.Draw(tile)
    for y in range(0, h, cell):
        for x in range((y // cell) % 2 * cell, w, cell * 2):
            draw.rectangle([x, y, x + cell - 1, y + cell - 1], fill=CHECK[1])
    return tile


def contact_sheet(items, font_path, out_path, columns, cell=None):
    """items: (label, RGBA image) pairs, laid out in rows of `columns` cells of one size. Saves the sheet
    when out_path is given and returns it."""
    font = ImageFont.truetype(font_path, 14)
    cw = cell or max(image.size[0] for _, image in items)
    ch = cell or max(image.size[1] for _, image in items)
    cw = max(cw, 120)
    rows = -(-len(items) // columns)
    page = Image.new("RGBA", (GAP + columns * (cw + GAP), GAP + rows * (ch + LABEL + GAP)), PAGE)
    draw = ImageDraw.Draw(page)
    for i, (label, image) in enumerate(items):
        x = GAP + (i % columns) * (cw + GAP)
        y = GAP + (i // columns) * (ch + LABEL + GAP)
        back = checker(cw, ch)
        back.alpha_composite(image, ((cw - image.size[0]) // 2, (ch - image.size[1]) // 2))
        page.alpha_composite(back, (x, y))
        text_w = draw.textlength(label, font=font)
        draw.text((x + (cw - text_w) / 2, y + ch + 5), label, font=font, fill=INK)
    page = page.convert("RGB")
    if out_path:
        page.save(out_path, optimize=True)
    return page
