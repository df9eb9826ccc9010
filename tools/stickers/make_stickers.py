#!/usr/bin/python3
"""Makes the sticker sprites resources/Texture/Sticker/sticker_NN.png from OpenMoji colour SVGs and
draws docs/stickers_sheet.png.

Each emoji is rendered at four times the final size, trimmed to its drawing, given a white die-cut rim
and a soft shadow, and reduced to the final size, so every sticker has the same look and a transparent
background. The order of STICKERS is the sticker number the app stores; append, never reorder.

Usage: make_stickers.py OPENMOJI_SVG_DIR OUT_DIR SHEET.png FONT.ttf
"""
import os
import re
import subprocess
import sys
import tempfile

import numpy as np
from PIL import Image
from scipy import ndimage

from sheet import contact_sheet

# (name, OpenMoji hexcode)
STICKERS = [
    ("star", "2B50"),
    ("glowing star", "1F31F"),
    ("red heart", "2764"),
    ("sparkling heart", "1F496"),
    ("heart with ribbon", "1F49D"),
    ("cherry blossom", "1F338"),
    ("sunflower", "1F33B"),
    ("tulip", "1F337"),
    ("sun with face", "1F31E"),
    ("rainbow", "1F308"),
    ("cloud", "2601"),
    ("crescent moon", "1F319"),
    ("balloon", "1F388"),
    ("crown", "1F451"),
    ("bow", "1F380"),
    ("gift", "1F381"),
    ("party popper", "1F389"),
    ("music note", "1F3B5"),
    ("music notes", "1F3B6"),
    ("cupcake", "1F9C1"),
    ("lollipop", "1F36D"),
    ("ice cream", "1F366"),
    ("doughnut", "1F369"),
    ("strawberry", "1F353"),
    ("apple", "1F34E"),
    ("cherries", "1F352"),
    ("watermelon", "1F349"),
    ("banana", "1F34C"),
    ("butterfly", "1F98B"),
    ("four leaf clover", "1F340"),
    ("unicorn", "1F984"),
    ("rocket", "1F680"),
]

# Greys made bright for children, with colours from OpenMoji's own palette: {hexcode: {old: new}}
RECOLOUR = {
    "2601": {"#D0CFCE": "#92D3F5"},
    "1F3B5": {"#3F3F3F": "#61B2E4"},
    "1F3B6": {"#3F3F3F": "#E67A94"},
}

SCALE = 4  # work resolution over final resolution
CONTENT = 116  # longer side of the emoji drawing, final pixels
RIM = 5.0  # white rim width, final pixels
SHADOW_DY = 2.5
SHADOW_BLUR = 1.6
SHADOW_RGBA = (60, 40, 90, 70)
MARGIN = 6  # beyond the rim, final pixels; keeps the corners clear of rim and shadow


def render_svg(svg_text, size):
    with tempfile.TemporaryDirectory() as tmp:
        src, png = os.path.join(tmp, "s.svg"), os.path.join(tmp, "r.png")
        with open(src, "w", encoding="utf-8") as f:
            f.write(svg_text)
        subprocess.run(["rsvg-convert", "--width", str(size), "--height", str(size), "--format", "png",
                        "--output", png, src], check=True)
        return np.asarray(Image.open(png).convert("RGBA"), dtype=np.float64) / 255.0


def trim(rgba):
    ys, xs = np.nonzero(rgba[..., 3] > 0.02)
    return rgba[ys.min():ys.max() + 1, xs.min():xs.max() + 1]


def premultiplied(rgba):
    out = rgba.copy()
    out[..., :3] *= out[..., 3:4]
    return out


def over(top, bottom):
    """Porter-Duff 'over' on premultiplied arrays."""
    return top + bottom * (1.0 - top[..., 3:4])


def load_svg(svg_dir, code):
    with open(os.path.join(svg_dir, code + ".svg"), encoding="utf-8") as f:
        text = f.read()
    for old, new in RECOLOUR.get(code, {}).items():
        text = re.sub(re.escape(old), new, text, flags=re.IGNORECASE)
    return text


def fit_emoji(svg_text):
    """The emoji at work resolution, its longer side SCALE * CONTENT, premultiplied."""
    probe = trim(render_svg(svg_text, 720))
    # render once more so that the drawing itself, not the SVG's empty border, gets the wanted size
    size = int(round(720 * SCALE * CONTENT / max(probe.shape[:2])))
    return premultiplied(trim(render_svg(svg_text, size)))


def make_sticker(svg_text):
    emoji = fit_emoji(svg_text)
    pad = int(np.ceil((RIM + MARGIN + SHADOW_DY) * SCALE))
    h, w = emoji.shape[:2]
    # round the canvas up so that it divides by SCALE
    H = -(-(h + 2 * pad) // SCALE) * SCALE
    W = -(-(w + 2 * pad) // SCALE) * SCALE
    top, left = (H - h) // 2, (W - w) // 2
    art = np.zeros((H, W, 4))
    art[top:top + h, left:left + w] = emoji

    inside = art[..., 3] > 0.5
    dist = ndimage.distance_transform_edt(~inside)
    rim_alpha = np.clip(RIM * SCALE + 0.5 - dist, 0.0, 1.0)
    # fill holes so that the rim does not show through gaps inside the emoji
    rim_alpha = np.maximum(rim_alpha, ndimage.binary_fill_holes(rim_alpha > 0.5))
    rim = np.zeros_like(art)
    rim[..., :] = rim_alpha[..., None]  # white, premultiplied

    shadow_alpha = ndimage.gaussian_filter(rim_alpha, SHADOW_BLUR * SCALE)
    shadow_alpha = ndimage.shift(shadow_alpha, (SHADOW_DY * SCALE, 0), order=1)
    shadow_alpha *= SHADOW_RGBA[3] / 255.0
    shadow = np.zeros_like(art)
    shadow[..., :3] = np.array(SHADOW_RGBA[:3]) / 255.0 * shadow_alpha[..., None]
    shadow[..., 3] = shadow_alpha

    out = over(art, over(rim, shadow))
    # box reduction of premultiplied colour, then back to straight alpha
    out = out.reshape(H // SCALE, SCALE, W // SCALE, SCALE, 4).mean(axis=(1, 3))
    alpha = out[..., 3:4]
    rgb = np.where(alpha > 0, out[..., :3] / np.maximum(alpha, 1e-9), 0.0)
    straight = np.concatenate([rgb, alpha], axis=2)
    pixels = np.clip(np.round(straight * 255.0), 0, 255).astype(np.uint8)
    pixels[pixels[..., 3] == 0] = 0
    return Image.fromarray(pixels, "RGBA")


def main():
    svg_dir, out_dir, sheet_path, font = sys.argv[1:5]
    os.makedirs(out_dir, exist_ok=True)
    items = []
    for number, (name, code) in enumerate(STICKERS):
        image = make_sticker(load_svg(svg_dir, code))
        image.save(os.path.join(out_dir, f"sticker_{number:02d}.png"), optimize=True)
        items.append((f"{number:02d} {name}", image))
    contact_sheet(items, font, sheet_path, columns=8)
    print(f"make_stickers.py: {len(STICKERS)} stickers in {out_dir}")


if __name__ == "__main__":
    main()
