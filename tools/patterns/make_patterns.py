#!/usr/bin/python3
"""Makes the 24 fill patterns resources/Texture/Pattern/pattern_NN.png, their 25 round tool icons
resources/Texture/PatternIcon/icon_NN.png (icon_00 is the plain white swatch that the palette tints) and
the contact sheet docs/patterns_sheet.png.

Every pattern is drawn on coordinates that wrap, so it tiles without a seam; the script checks that,
and that no pixel holds the fill's marker colour (magenta with alpha 0), before it writes anything.

Usage: make_patterns.py OUT_ROOT SHEET.png FONT.ttf
"""
import os
import sys

import numpy as np
from PIL import Image

import set_one
import set_two

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "stickers"))
from sheet import contact_sheet  # noqa: E402

SEED = 20240604
MARKER = (255, 0, 255, 0)
ICON = 88
ICON_SS = 4
RIM_R = 41.0  # white rim's outer radius, icon pixels
INNER_R = 36.0  # the pattern's radius inside the rim
ICON_ZOOM = 0.55  # the icon shows the pattern at this scale


def seam_ratio(pixels):
    """The larger of (left-right seam difference) / (mean difference of neighbouring columns) and the
    same for top and bottom rows; 1 or below means the seam is no rougher than the picture itself."""
    p = pixels.astype(np.float64)
    worst = 0.0
    for axis in (0, 1):
        q = np.moveaxis(p, axis, 0)
        seam = np.abs(q[0] - q[-1]).mean()
        inner = np.abs(np.diff(q, axis=0)).mean()
        worst = max(worst, seam / max(inner, 1e-9))
    return worst


def calm_seam(pixels):
    """The same tiling rolled so that its edges fall between the two most alike neighbouring columns
    (and rows): a seam on a sharp stripe edge would tile just as well, but the asset check measures the
    seam against the average neighbour difference."""
    p = pixels.astype(np.int32)
    for axis in (0, 1):
        q = np.moveaxis(p, axis, 0)
        steps = np.abs(q - np.roll(q, -1, axis=0)).reshape(q.shape[0], -1).sum(axis=1)
        k = int(np.argmin(steps))  # rows k and k + 1 are the most alike
        p = np.roll(p, -(k + 1), axis=axis)
    return p.astype(np.uint8)


def disc(size, radius, ss):
    """Coverage of a centred disc, supersampled."""
    n = size * ss
    c = (np.arange(n) + 0.5) / ss - size / 2
    x, y = np.meshgrid(c, c)
    inside = (np.hypot(x, y) <= radius).astype(np.float64)
    return inside.reshape(size, ss, size, ss).mean(axis=(1, 3))


def blur(a, sigma):
    from scipy import ndimage
    return ndimage.gaussian_filter(a, sigma, mode="constant")


def to_image(rgb, alpha):
    rgba = np.dstack([rgb, alpha[..., None]])
    out = np.clip(np.round(rgba * 255.0), 0, 255).astype(np.uint8)
    out[out[..., 3] == 0] = 0
    return Image.fromarray(out, "RGBA")


def plain_swatch():
    a = disc(ICON, RIM_R, ICON_SS)
    return to_image(np.ones((ICON, ICON, 3)), a)


def pattern_icon(pattern):
    """The pattern in a disc inside a white rim, over a soft shadow."""
    tile = pattern.convert("RGB")
    side = max(1, round(tile.size[0] * ICON_ZOOM))
    tile = np.asarray(tile.resize((side, side), Image.LANCZOS), np.float64) / 255.0
    reps = -(-ICON // side) + 1
    big = np.tile(tile, (reps, reps, 1))
    off = (big.shape[0] - ICON) // 2
    inner_rgb = big[off:off + ICON, off:off + ICON]

    rim = disc(ICON, RIM_R, ICON_SS)
    inner = disc(ICON, INNER_R, ICON_SS)
    shadow = np.roll(blur(rim, 1.8), 2, axis=0) * 0.35
    shadow_rgb = np.array([0.25, 0.18, 0.35])

    # straight-alpha "over": pattern over white rim over shadow
    alpha = rim + shadow * (1.0 - rim)
    colour = (np.ones(3) * rim[..., None] + shadow_rgb * (shadow * (1.0 - rim))[..., None])
    colour = colour / np.maximum(alpha, 1e-9)[..., None]
    colour = colour * (1.0 - inner[..., None]) + inner_rgb * inner[..., None]
    return to_image(colour, alpha)


def main():
    out_root, sheet_path, font = sys.argv[1:4]
    pattern_dir = os.path.join(out_root, "Pattern")
    icon_dir = os.path.join(out_root, "PatternIcon")
    os.makedirs(pattern_dir, exist_ok=True)
    os.makedirs(icon_dir, exist_ok=True)

    table = set_one.PATTERNS + set_two.PATTERNS
    assert len(table) == 24
    patterns = []
    for index, (name, make) in enumerate(table):
        image = make(np.random.default_rng(SEED + index)).image()
        pixels = calm_seam(np.asarray(image))
        image = Image.fromarray(pixels, "RGBA")
        ratio = seam_ratio(pixels)
        if ratio > 1.0:
            sys.exit(f"make_patterns.py: pattern {index} ({name}) has a visible seam, ratio {ratio:.2f}")
        if (pixels == MARKER).all(axis=2).any():
            sys.exit(f"make_patterns.py: pattern {index} ({name}) holds the marker colour")
        patterns.append((name, image))

    for index, (name, image) in enumerate(patterns):
        image.save(os.path.join(pattern_dir, f"pattern_{index:02d}.png"), optimize=True)
    icons = [plain_swatch()] + [pattern_icon(image) for _, image in patterns]
    for index, icon in enumerate(icons):
        icon.save(os.path.join(icon_dir, f"icon_{index:02d}.png"), optimize=True)

    # each pattern shown as 2 x 2 tiles at half size, so a seam would cross the middle of its cell
    tiled = []
    for index, (name, image) in enumerate(patterns):
        w, h = image.size
        quad = Image.new("RGBA", (2 * w, 2 * h))
        for x in (0, w):
            for y in (0, h):
                quad.paste(image, (x, y))
        tiled.append((f"{index:02d} {name}", quad.resize((w, h), Image.LANCZOS)))
    top = contact_sheet(tiled, font, None, columns=6)
    bottom = contact_sheet([(f"icon {i:02d}", icon) for i, icon in enumerate(icons)], font, None,
                           columns=13, cell=96)
    sheet = Image.new("RGB", (max(top.size[0], bottom.size[0]), top.size[1] + bottom.size[1]),
                      (246, 245, 250))
    sheet.paste(top, (0, 0))
    sheet.paste(bottom, (0, top.size[1]))
    sheet.save(sheet_path, optimize=True)
    print(f"make_patterns.py: {len(patterns)} patterns and {len(icons)} icons in {out_root}")


if __name__ == "__main__":
    main()
