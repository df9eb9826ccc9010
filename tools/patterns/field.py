"""Drawing on the unit torus: every pattern is computed at SS times its final size on coordinates that
wrap at 1, so that it tiles without a seam, then box-reduced to SIZE pixels.

Coordinates: u runs left to right, v top to bottom, both over [0, 1).
"""
import math

import numpy as np
from PIL import Image, ImageDraw
from scipy import ndimage

SIZE = 256  # final pixels on each side
SS = 4  # samples per pixel on each axis
M = SIZE * SS

_c = (np.arange(M) + 0.5) / M
U, V = np.meshgrid(_c, _c)


def rgb(hex_colour):
    h = hex_colour.lstrip("#")
    return np.array([int(h[i:i + 2], 16) for i in (0, 2, 4)], np.float64) / 255.0


def mix(a, b, t):
    t = np.asarray(t, np.float64)[..., None]
    return a * (1.0 - t) + b * t


def wrap(d):
    """A difference of coordinates reduced to [-0.5, 0.5), the shortest way round the torus."""
    return (d + 0.5) % 1.0 - 0.5


class Canvas:
    def __init__(self, background):
        self.rgb = np.empty((M, M, 3))
        self.rgb[...] = rgb(background) if isinstance(background, str) else background

    def fill(self, mask, colour):
        """Paints colour (a hex text, an RGB triple or an M x M x 3 array) where mask (0..1) says."""
        c = rgb(colour) if isinstance(colour, str) else np.asarray(colour, np.float64)
        m = np.asarray(mask, np.float64)[..., None]
        self.rgb = self.rgb * (1.0 - m) + c * m

    def image(self):
        small = self.rgb.reshape(SIZE, SS, SIZE, SS, 3).mean(axis=(1, 3))
        pixels = np.clip(np.round(small * 255.0), 0, 255).astype(np.uint8)
        alpha = np.full((SIZE, SIZE, 1), 255, np.uint8)
        return Image.fromarray(np.concatenate([pixels, alpha], axis=2), "RGBA")


def noise(rng, scale_u, scale_v=None):
    """Smooth periodic noise, zero mean and unit deviation; scale is the feature size in texture units
    along u and v. Filtering white noise in the frequency domain keeps it periodic."""
    scale_v = scale_u if scale_v is None else scale_v
    white = rng.standard_normal((M, M))
    f = np.fft.fftfreq(M, d=1.0 / M)  # cycles per texture
    fu, fv = np.meshgrid(f, f)
    gain = np.exp(-0.5 * ((fu * scale_u * 2 * math.pi) ** 2 + (fv * scale_v * 2 * math.pi) ** 2))
    field = np.real(np.fft.ifft2(np.fft.fft2(white) * gain))
    field -= field.mean()
    return field / (field.std() + 1e-12)


def warp(field, du, dv):
    """field sampled at (u + du, v + dv), wrapping round; du, dv in texture units."""
    rows = (V + dv) * M - 0.5
    cols = (U + du) * M - 0.5
    return ndimage.map_coordinates(field, [rows, cols], order=1, mode="grid-wrap")


def jittered_points(rng, cols, rows, jitter, stagger=False):
    """One point per cell of a cols x rows grid, moved at random by up to jitter cells."""
    pts = []
    for j in range(rows):
        for i in range(cols):
            x = (i + 0.5 + (0.5 if stagger and j % 2 else 0.0)) / cols
            y = (j + 0.5) / rows
            x += rng.uniform(-jitter, jitter) / cols
            y += rng.uniform(-jitter, jitter) / rows
            pts.append((x % 1.0, y % 1.0))
    return pts


def voronoi(points, aspect=1.0):
    """Nearest and second-nearest distance to the points on the torus, and the nearest one's index.
    aspect stretches v distances (cells wider than tall when above 1)."""
    d1 = np.full((M, M), np.inf)
    d2 = np.full((M, M), np.inf)
    idx = np.zeros((M, M), np.int32)
    for k, (px, py) in enumerate(points):
        d = np.hypot(wrap(U - px), wrap(V - py) * aspect)
        closer = d < d1
        d2 = np.where(closer, d1, np.minimum(d2, d))
        d1 = np.where(closer, d, d1)
        idx = np.where(closer, k, idx)
    return d1, d2, idx


def nearest_delta(points):
    """For each sample the wrapped offset (du, dv) to the nearest point, and that point's index."""
    best = np.full((M, M), np.inf)
    du = np.zeros((M, M))
    dv = np.zeros((M, M))
    idx = np.zeros((M, M), np.int32)
    for k, (px, py) in enumerate(points):
        a, b = wrap(U - px), wrap(V - py)
        d = a * a + b * b
        closer = d < best
        best = np.where(closer, d, best)
        du = np.where(closer, a, du)
        dv = np.where(closer, b, dv)
        idx = np.where(closer, k, idx)
    return du, dv, idx


class Shapes:
    """PIL drawing in texture units on an M x M canvas; every shape is drawn with its wrapped copies so
    that it continues across the edges."""

    def __init__(self, background):
        self.image = Image.new("RGB", (M, M), background)
        self.draw = ImageDraw.Draw(self.image)

    def _copies(self, points):
        for ox in (-1.0, 0.0, 1.0):
            for oy in (-1.0, 0.0, 1.0):
                yield [((x + ox) * M, (y + oy) * M) for x, y in points]

    def polygon(self, points, colour):
        for pts in self._copies(points):
            self.draw.polygon(pts, fill=colour)

    def ellipse(self, cx, cy, rx, ry, colour, angle=0.0, steps=48):
        self.polygon(ellipse_points(cx, cy, rx, ry, angle, steps), colour)

    def circle(self, cx, cy, r, colour):
        for (x, y), in self._copies([(cx, cy)]):
            self.draw.ellipse([x - r * M, y - r * M, x + r * M, y + r * M], fill=colour)

    def canvas(self):
        c = Canvas("#000000")
        c.rgb = np.asarray(self.image, np.float64) / 255.0
        return c


def ellipse_points(cx, cy, rx, ry, angle=0.0, steps=48):
    ca, sa = math.cos(angle), math.sin(angle)
    pts = []
    for k in range(steps):
        t = 2 * math.pi * k / steps
        x, y = rx * math.cos(t), ry * math.sin(t)
        pts.append((cx + x * ca - y * sa, cy + x * sa + y * ca))
    return pts


def star_points(cx, cy, r_out, r_in, angle=0.0, points=5):
    pts = []
    for k in range(points * 2):
        r = r_out if k % 2 == 0 else r_in
        t = angle - math.pi / 2 + k * math.pi / points
        pts.append((cx + r * math.cos(t), cy + r * math.sin(t)))
    return pts


def rotated_rect(cx, cy, w, h, angle):
    ca, sa = math.cos(angle), math.sin(angle)
    return [(cx + x * ca - y * sa, cy + x * sa + y * ca)
            for x, y in ((-w / 2, -h / 2), (w / 2, -h / 2), (w / 2, h / 2), (-w / 2, h / 2))]


def smoothstep(edge0, edge1, x):
    t = np.clip((x - edge0) / (edge1 - edge0), 0.0, 1.0)
    return t * t * (3.0 - 2.0 * t)
