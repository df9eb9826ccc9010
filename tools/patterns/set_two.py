"""The second pattern set: animal coats and textures. Each function takes a seeded generator and returns
a Canvas."""
import math

import numpy as np

from field import (U, V, Canvas, Shapes, jittered_points, mix, nearest_delta, noise, rgb, smoothstep, voronoi,
                   warp, wrap)


def _arc(cx, cy, r, thickness, a0, a1, steps=16):
    """A thick arc, its ends rounded by narrowing."""
    outer, inner = [], []
    for k in range(steps + 1):
        t = a0 + (a1 - a0) * k / steps
        w = thickness * (0.45 + 0.55 * math.sin(math.pi * k / steps))
        outer.append((cx + (r + w / 2) * math.cos(t), cy + (r + w / 2) * math.sin(t)))
        inner.append((cx + (r - w / 2) * math.cos(t), cy + (r - w / 2) * math.sin(t)))
    return outer + inner[::-1]


def leopard(rng):
    s = Shapes("#F7C35F")
    for x, y in jittered_points(rng, 5, 5, 0.3, stagger=True):
        turn = rng.uniform(0, 2 * math.pi)
        r = rng.uniform(0.058, 0.07)
        s.ellipse(x, y, r, r * 0.85, "#E0922F", turn)
        pieces = rng.integers(3, 6)
        for b in range(pieces):
            a0 = turn + b * 2 * math.pi / pieces
            a1 = a0 + 2 * math.pi / pieces - rng.uniform(0.3, 0.6)
            s.polygon(_arc(x, y, r * rng.uniform(0.95, 1.08), 0.03, a0, a1), "#4A2C17")
    for x, y in jittered_points(rng, 10, 10, 0.45):
        s.ellipse(x, y, 0.009, 0.007, "#4A2C17", rng.uniform(0, math.pi))
    return s.canvas()


def zebra(rng):
    c = Canvas("#FFFFFF")
    bend = noise(rng, 0.12, 0.18)
    width = noise(rng, 0.06)
    s = U * 9 + 0.35 * bend + 0.12 * np.sin(2 * math.pi * 2 * V)
    stripe = np.abs((s % 1.0) - 0.5) < 0.2 + 0.05 * width
    c.fill(stripe, "#2D2A3E")
    return c


def giraffe(rng):
    c = Canvas("#FFF1D6")
    pts = jittered_points(rng, 5, 5, 0.35, stagger=True)
    d1, d2, idx = voronoi(pts)
    shades = np.array([rgb(h) for h in ("#D9782D", "#E0893A", "#C96A24", "#E5953F")])
    patch = shades[idx % len(shades)]
    edge = d2 - d1
    wobble = noise(rng, 0.02) * 0.004
    c.fill(smoothstep(0.010, 0.014, edge + wobble), patch)
    return c


def tiger(rng):
    c = Canvas("#FF8C1A")
    c.fill(np.clip(0.5 + 0.35 * noise(rng, 0.12), 0, 1) * 0.35, "#FFB347")
    bend = noise(rng, 0.1, 0.16)
    gaps = noise(rng, 0.06, 0.04)
    s = U * 6 + 0.45 * bend
    half = np.clip(0.11 + 0.07 * gaps, 0.0, None)
    stripe = np.abs((s % 1.0) - 0.5) < half
    c.fill(stripe, "#2B1D14")
    return c


def _scales(rows, cols, shape):
    """Rows of scales, each row overlapping the one below it. Gives, for every sample, the scale's row,
    the offsets from its centre in scale units (x right, y down) and whether any scale covers it."""
    height = 1.0 / rows
    base = np.floor(V / height).astype(int)
    best_row = np.full(U.shape, 10 ** 6)
    best_x = np.zeros(U.shape)
    best_y = np.zeros(U.shape)
    for k in range(-2, 3):
        r = base + k
        cx = (np.floor(U * cols - 0.5 * (r % 2)) + 0.5 + 0.5 * (r % 2)) / cols
        cy = (r + 0.5) * height
        x = wrap(U - cx) * cols * 2  # -1..1 across a scale
        y = wrap(V - cy) * cols * 2
        inside = shape(x, y) & (r < best_row)
        best_row = np.where(inside, r, best_row)
        best_x = np.where(inside, x, best_x)
        best_y = np.where(inside, y, best_y)
    return best_row % rows, best_x, best_y


def fish_scales(rng):
    c = Canvas("#0B7285")
    row, x, y = _scales(16, 8, lambda x, y: np.hypot(x, y) <= 1.0)
    d = np.hypot(x, y)
    hues = np.array([rgb(h) for h in ("#22B8CF", "#3BC9DB", "#66D9E8", "#15AABF")])
    base = hues[row % 4]
    light = np.clip(0.5 + 0.5 * y, 0, 1)
    c.rgb = mix(base, base * 0.55 + 0.45, light * 0.8)
    c.fill(smoothstep(0.82, 0.92, d), "#0B7285")
    c.fill(np.hypot(x + 0.25, y - 0.45) < 0.12, "#E3FAFC")
    return c


def peacock(rng):
    c = Canvas("#2F9E44")
    pts = [((i + 0.5 * (j % 2)) / 4, (j + 0.5) / 4) for j in range(4) for i in range(4)]
    du, dv, _ = nearest_delta(pts)
    angle = np.arctan2(dv, du)
    barbs = 0.5 + 0.5 * np.sin(angle * 36)
    c.rgb = mix(rgb("#2F9E44"), rgb("#8CE99A"), barbs * 0.55)
    # a teardrop eye, narrower at the top
    ex = du / 0.085
    ey = dv / 0.105
    ey = np.where(ey < 0, ey * 0.85, ey)
    r = np.hypot(ex * (1.0 + 0.25 * np.clip(-ey, 0, 1)), ey)
    for radius, colour in ((1.0, "#94D82D"), (0.78, "#FCC419"), (0.62, "#15AABF"), (0.42, "#1E3A8A")):
        c.fill(r < radius, colour)
    c.fill(np.hypot(ex + 0.12, ey + 0.12) < 0.14, "#74C0FC")
    return c


def fur(rng):
    c = Canvas("#C77B3A")
    flow_u = noise(rng, 0.12) * 0.03
    flow_v = noise(rng, 0.12) * 0.03
    strands = warp(noise(rng, 0.0025, 0.014), flow_u, flow_v)
    patches = noise(rng, 0.08)
    tone = np.clip(0.5 + 0.28 * strands + 0.18 * patches, 0, 1)
    dark, mid, light = rgb("#9C5A24"), rgb("#D98E4A"), rgb("#FFD8A8")
    c.rgb = np.where((tone < 0.5)[..., None], mix(dark, mid, tone * 2), mix(mid, light, tone * 2 - 1))
    return c


def _pointed(x, y):
    """1 on the rim of a scale that is round above and pointed below."""
    return np.where(y > 0, np.abs(x) ** 1.3 + np.abs(y) ** 1.3, x * x + y * y)


def dragon_scales(rng):
    c = Canvas("#2B8A3E")
    row, x, y = _scales(12, 6, lambda x, y: _pointed(x, y) <= 1.0)
    hues = np.array([rgb(h) for h in ("#40C057", "#51CF66", "#37B24D", "#69DB7C")])
    base = hues[(row + row // 4) % 4]
    light = np.clip(0.5 + 0.5 * y, 0, 1)
    c.rgb = mix(base, rgb("#D8F5A2"), light * 0.6)
    c.fill(smoothstep(0.05, 0.0, np.abs(x)) * (y > -0.2) * 0.5, "#FFF3BF")
    c.fill(smoothstep(0.72, 0.86, _pointed(x, y)), "#2B8A3E")
    return c


def bricks(rng):
    rows, cols = 8, 4
    r = np.floor(V * rows).astype(int)
    x = U * cols + 0.5 * (r % 2)
    k = np.floor(x).astype(int) % cols
    fx, fy = x % 1.0, (V * rows) % 1.0
    table = np.array([rgb(h) for h in ("#E8590C", "#F76707", "#D9480F", "#FD7E14", "#E03131")])
    pick = rng.integers(0, len(table), size=(rows, cols))
    c = Canvas("#000000")
    c.rgb = table[pick[r % rows, k]]
    c.fill(np.clip(0.5 + 0.5 * noise(rng, 0.004), 0, 1) * 0.12, "#FFA94D")
    mortar = (np.minimum(fx, 1 - fx) * 64 < 2.2) | (np.minimum(fy, 1 - fy) * 32 < 2.2)
    c.fill(mortar, "#FFE8CC")
    return c


def wood(rng):
    planks = 4
    p = np.floor(U * planks).astype(int)
    offsets = rng.uniform(0, 1, planks)
    grain = noise(rng, 0.03, 0.2)
    s = U * 24 + 0.9 * grain + offsets[p % planks] * 5
    ring = 0.5 + 0.5 * np.sin(2 * math.pi * s)
    c = Canvas("#000000")
    c.rgb = mix(rgb("#F0B46E"), rgb("#C57B3A"), ring ** 3)
    fx = (U * planks) % 1.0
    c.fill(np.minimum(fx, 1 - fx) * 64 < 1.4, "#8A4B1F")
    ends = ((V + offsets[p % planks]) % 1.0) * 256 < 2.8
    c.fill(ends, "#8A4B1F")
    return c


def clouds(rng):
    s = Shapes("#8FD0FF")
    for x, y in jittered_points(rng, 3, 4, 0.3, stagger=True):
        puffs = [(-0.07, 0.0, 0.04), (-0.025, -0.025, 0.05), (0.03, -0.02, 0.045), (0.075, 0.005, 0.035)]
        scale = rng.uniform(0.85, 1.1)
        base = [(-0.07, 0.0), (0.075, 0.0), (0.075, 0.035), (-0.07, 0.04)]  # the flat bottom
        for dy, colour in ((0.012, "#C5E6FF"), (0.0, "#FFFFFF")):  # a pale shadow, then the cloud
            for px, py, pr in puffs:
                s.circle(x + px * scale, y + (py + dy) * scale, pr * scale, colour)
            s.polygon([(x + px * scale, y + (py + dy) * scale) for px, py in base], colour)
    return s.canvas()


def honeycomb(rng):
    cols, rows = 7, 8
    pts = [((i + 0.5 * (j % 2) + 0.25) / cols, (j + 0.5) / rows) for j in range(rows) for i in range(cols)]
    d1, d2, idx = voronoi(pts)
    fill = rng.choice(3, size=len(pts), p=[0.6, 0.25, 0.15])
    colours = np.array([rgb(h) for h in ("#FFC933", "#FFA94D", "#FFE8A3")])
    c = Canvas("#000000")
    c.rgb = colours[fill[idx]]
    c.fill(smoothstep(0.045, 0.02, d2 - d1) * 0.35, "#E67700")  # cells darken towards their walls
    c.fill(d2 - d1 < 0.011, "#B35C00")
    return c


PATTERNS = [
    ("leopard", leopard),
    ("zebra", zebra),
    ("giraffe", giraffe),
    ("tiger", tiger),
    ("fish scales", fish_scales),
    ("feathers", peacock),
    ("fur", fur),
    ("dragon scales", dragon_scales),
    ("bricks", bricks),
    ("wood", wood),
    ("clouds", clouds),
    ("honeycomb", honeycomb),
]
