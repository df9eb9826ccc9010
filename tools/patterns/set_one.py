"""The first pattern set: cheerful shapes. Each function takes a seeded generator and returns a Canvas."""
import math

import numpy as np

from field import U, V, Canvas, Shapes, jittered_points, nearest_delta, rgb, rotated_rect, star_points, wrap

RAINBOW = ["#FF6B6B", "#FFA94D", "#FFD43B", "#69DB7C", "#4DABF7", "#B197FC"]
BRIGHT = ["#FF6B6B", "#FFA94D", "#FFD43B", "#51CF66", "#339AF0", "#9775FA", "#F783AC", "#22B8CF"]


def dots(rng):
    c = Canvas("#FF8DB8")
    pts = [((i + 0.5 * (j % 2)) / 6, (j + 0.5) / 6) for j in range(6) for i in range(6)]
    du, dv, _ = nearest_delta(pts)
    d = np.hypot(du, dv)
    c.fill(d < 0.052, "#E9709D")  # a soft ring under each dot
    c.fill(d < 0.045, "#FFFFFF")
    return c


def stripes(rng):
    c = Canvas("#FFFFFF")
    s = ((U + V) * 8) % 1.0  # eight diagonal stripes across, so they meet themselves at the edges
    c.fill(s < 0.5, "#4DABF7")
    c.fill(np.abs(s - 0.75) < 0.05, "#FFD43B")
    return c


def checks(rng):
    c = Canvas("#FFFFFF")
    a = ((U * 8) % 1.0) < 0.5
    b = ((V * 8) % 1.0) < 0.5
    c.fill(a | b, "#A9E34B")
    c.fill(a & b, "#5CB82E")
    return c


def _heart(x, y):
    """Inside of a heart of about unit size centred at the origin, y up."""
    x, y = x * 1.25, y * 1.25 + 0.15
    return (x * x + y * y - 1.0) ** 3 - x * x * y ** 3 <= 0.0


def hearts(rng):
    c = Canvas("#FFE3EC")
    pts = [((i + 0.5 * (j % 2)) / 5, (j + 0.5) / 6) for j in range(6) for i in range(5)]
    colours = ["#FF5C7A", "#FF8FAB", "#E64980"]
    for k, (px, py) in enumerate(pts):
        t = rng.uniform(-0.3, 0.3)
        a, b = wrap(U - px), wrap(V - py)
        x = (a * math.cos(t) + b * math.sin(t)) / 0.06
        y = -(-a * math.sin(t) + b * math.cos(t)) / 0.06
        near = (np.abs(a) < 0.1) & (np.abs(b) < 0.1)
        c.fill(near & _heart(x, y), colours[(k + k // 5) % 3])
    return c


def stars(rng):
    s = Shapes("#5C7CFA")
    for x, y in jittered_points(rng, 10, 10, 0.4):
        s.circle(x, y, 0.004, "#DBE4FF")
    for k, (x, y) in enumerate(jittered_points(rng, 5, 5, 0.25, stagger=True)):
        colour = ["#FFE066", "#FFFFFF", "#FFC9E3"][k % 3]
        s.polygon(star_points(x, y, 0.075, 0.034, rng.uniform(0, 1.2)), colour)
    return s.canvas()


def waves(rng):
    c = Canvas("#E7F5FF")
    s = V * 8 + 0.32 * np.sin(2 * math.pi * 3 * U)
    band = np.floor(s).astype(int) % 4
    for k, colour in enumerate(["#1C7ED6", "#4DABF7", "#A5D8FF", "#E7F5FF"]):
        c.fill(band == k, colour)
    crest = np.abs((s % 1.0) - 0.5) > 0.46
    c.fill(crest, "#FFFFFF")
    return c


def zigzag(rng):
    c = Canvas("#FFFFFF")
    tri = 2 * np.abs((U * 6) % 1.0 - 0.5)
    s = V * 8 + 0.55 * tri
    band = np.floor(s).astype(int) % 4
    for k, colour in enumerate(["#FF922B", "#FFE066", "#FFFFFF", "#F783AC"]):
        c.fill(band == k, colour)
    return c


def flowers(rng):
    s = Shapes("#C3FAE8")
    petals = ["#FF8FAB", "#FFD43B", "#B197FC", "#FFFFFF", "#FFA94D"]
    for k, (x, y) in enumerate(jittered_points(rng, 4, 4, 0.2, stagger=True)):
        turn = rng.uniform(0, 2 * math.pi)
        for leaf in (0.8, 3.9):
            a = turn + leaf
            s.ellipse(x + 0.085 * math.cos(a), y + 0.085 * math.sin(a), 0.045, 0.02, "#51CF66", a)
        for p in range(5):
            a = turn + p * 2 * math.pi / 5
            s.circle(x + 0.042 * math.cos(a), y + 0.042 * math.sin(a), 0.034, petals[k % 5])
        s.circle(x, y, 0.025, "#FF922B" if k % 5 != 4 else "#FF6B6B")
    for x, y in jittered_points(rng, 8, 8, 0.45):
        s.circle(x, y, 0.006, "#FFFFFF")
    return s.canvas()


def triangles(rng):
    c = Canvas("#FFFFFF")
    rows, cols = 6, 6
    r = np.floor(V * rows).astype(int)
    fy = (V * rows) % 1.0
    x = U * cols + 0.5 * (r % 2)
    k = np.floor(x).astype(int)
    fx = x % 1.0
    up = np.abs(fx - 0.5) <= fy / 2
    tri = np.where(up, 2 * k, np.where(fx < 0.5, 2 * k - 1, 2 * k + 1)) % (2 * cols)
    table = np.zeros((rows, 2 * cols), int)
    for j in range(rows):
        for i in range(2 * cols):
            choices = [n for n in range(len(RAINBOW))
                       if (i == 0 or n != table[j, i - 1]) and (j == 0 or n != table[j - 1, i])]
            table[j, i] = rng.choice(choices)
    colours = np.array([rgb(h) for h in RAINBOW])
    c.rgb = colours[table[r % rows, tri]]
    edge = np.minimum(np.abs(np.abs(fx - 0.5) - fy / 2) * 0.9, np.minimum(fy, 1 - fy))
    c.fill(edge < 0.035, "#FFFFFF")
    return c


def diamonds(rng):
    c = Canvas("#FFF3BF")
    X, Y = U * 4 * 2, V * 3 * 2  # each diamond spans two units on both axes
    cx, cy = np.floor(X / 2) * 2 + 1, np.floor(Y / 2) * 2 + 1
    inside = np.abs(X - cx) + np.abs(Y - cy) <= 1.0
    parity = ((np.floor(X / 2) + np.floor(Y / 2)) % 2) == 0
    c.fill(inside & parity, "#B197FC")
    c.fill(inside & ~parity, "#F783AC")
    # the overlaid lines of an argyle run through the diamonds' middles
    lines = (np.abs(wrap((X + Y) / 2)) < 0.04) | (np.abs(wrap((X - Y) / 2)) < 0.04)
    c.fill(lines, "#FFFFFF")
    return c


def rainbow(rng):
    c = Canvas("#D0EBFF")
    rows, cols = 4, 3
    r = np.floor(V * rows).astype(int)
    x = U * cols + 0.5 * (r % 2)
    dx = (x % 1.0) - 0.5
    dy = (V * rows) % 1.0 - 0.72  # the arch's feet stand a little below the cell's middle
    d = np.hypot(dx, dy * cols / rows)
    above = dy <= 0
    for band, colour in enumerate(RAINBOW):
        outer = 0.42 - band * 0.045
        c.fill(above & (d < outer), colour)
    c.fill(above & (d < 0.42 - 6 * 0.045), "#D0EBFF")
    for side in (-1, 1):
        foot = np.hypot(dx - side * 0.3, (dy - 0.02) * cols / rows)
        foot2 = np.hypot(dx - side * 0.36, (dy - 0.05) * cols / rows)
        c.fill((foot < 0.09) | (foot2 < 0.07), "#FFFFFF")
    return c


def confetti(rng):
    s = Shapes("#FFF9DB")
    for k, (x, y) in enumerate(jittered_points(rng, 9, 9, 0.45)):
        colour = BRIGHT[rng.integers(len(BRIGHT))]
        kind = k % 3
        if kind == 0:
            s.polygon(rotated_rect(x, y, 0.07, 0.028, rng.uniform(0, math.pi)), colour)
        elif kind == 1:
            s.circle(x, y, 0.02, colour)
        else:
            s.polygon(star_points(x, y, 0.034, 0.034 * 0.5, rng.uniform(0, 1.3), 3), colour)
    return s.canvas()


PATTERNS = [
    ("dots", dots),
    ("stripes", stripes),
    ("checks", checks),
    ("hearts", hearts),
    ("stars", stars),
    ("waves", waves),
    ("zigzag", zigzag),
    ("flowers", flowers),
    ("triangles", triangles),
    ("diamonds", diamonds),
    ("rainbow", rainbow),
    ("confetti", confetti),
]
