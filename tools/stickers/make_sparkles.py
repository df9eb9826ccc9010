#!/usr/bin/python3
"""Draws the tap effect's particle sprites resources/Texture/Effect/sparkle.png (a four-pointed
twinkle with a soft glow) and star_small.png (a plump five-pointed star). Both are white with shaped
alpha, because the effect tints them.

Usage: make_sparkles.py OUT_DIR
"""
import math
import os
import sys

import numpy as np
from PIL import Image, ImageDraw, ImageFilter

SS = 8  # supersampling factor


def white_sprite(alpha):
    """A white RGBA image whose alpha is the given array of 0..1."""
    a = np.clip(np.round(alpha * 255.0), 0, 255).astype(np.uint8)
    rgba = np.zeros(a.shape + (4,), np.uint8)
    rgba[..., :3] = 255
    rgba[..., 3] = a
    rgba[a == 0] = 0
    return Image.fromarray(rgba, "RGBA")


def reduce(big):
    h, w = big.shape
    return big.reshape(h // SS, SS, w // SS, SS).mean(axis=(1, 3))


def sparkle(size=48):
    n = size * SS
    c = (np.arange(n) + 0.5) / n * 2.0 - 1.0
    x, y = np.meshgrid(c, c)
    # an astroid, |x|^q + |y|^q <= r^q with q < 1, gives four thin curved points
    q = 0.5
    r = 0.94
    body = (np.abs(x) ** q + np.abs(y) ** q) <= r ** q
    core = reduce(body.astype(np.float64))
    d = reduce(np.hypot(x, y))
    glow = 0.55 * np.exp(-(d / 0.30) ** 2)
    return white_sprite(np.maximum(core, glow))


def star_small(size=32):
    n = size * SS
    big = Image.new("L", (n, n), 0)
    centre, outer, inner = n / 2.0, n * 0.44, n * 0.44 * 0.5
    points = []
    for k in range(10):
        radius = outer if k % 2 == 0 else inner
        angle = -math.pi / 2 + k * math.pi / 5
        points.append((centre + radius * math.cos(angle), centre + 0.04 * n + radius * math.sin(angle)))
    ImageDraw.Draw(big).polygon(points, fill=255)
    # round the points: blur, then cut at half height
    blurred = np.asarray(big.filter(ImageFilter.GaussianBlur(n * 0.035)), np.float64) / 255.0
    body = (blurred > 0.5).astype(np.float64)
    return white_sprite(reduce(body))


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    sparkle().save(os.path.join(out, "sparkle.png"), optimize=True)
    star_small().save(os.path.join(out, "star_small.png"), optimize=True)
    print(f"make_sparkles.py: sparkle.png and star_small.png in {out}")


if __name__ == "__main__":
    main()
