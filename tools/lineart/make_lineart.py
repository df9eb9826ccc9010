#!/usr/bin/python3
"""Turns the catalogue's SVG drawings into closed-region line drawings for the colouring book.

Every boundary between two fill colours, or between a fill and the background, becomes a line, and so
does the centre line of every black stroke; all lines are then regrown to one width. Since the outline of
the animal is itself such a boundary, the background cannot reach into the animal. Regions too small to
colour are merged into the line. A drawing whose background still reaches into the source's silhouette,
or in which two parts of one colour touch (and so would be one region), is refused.

Usage: make_lineart.py [--only 3,5,8] [--sheet-only]
"""

import argparse
import io
import multiprocessing
import os
import re
import subprocess
import sys
import xml.etree.ElementTree as ET

import numpy as np
from PIL import Image, ImageDraw, ImageFont
from scipy import ndimage

from catalogue import ANIMALS

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
OUT_DIR = os.path.join(ROOT, "resources", "Texture", "Coloring")
SHEET = os.path.join(ROOT, "docs", "lineart_sheet.png")

W, H = 720, 864
SS = 2  # supersampling of the line work
MARGIN = 52  # the animal's box inside the page; lines stay 40 px from the border
LINE_RADIUS = 5.0  # px at page scale: lines 10 px wide
OPEN_ALPHA = 217  # pixels below this alpha are filled as part of a region
MIN_AREA = 400  # px: smaller regions are merged into the line
MIN_WIDTH = 8.0  # px: regions nowhere wider than this are merged into the line
LEAK_SLACK = 200  # px of background allowed deep in the fills, where a source's fill overshoots its outline
MIN_REGIONS = 6
SOLID = 2.0  # ink deeper than this many half strokes is a solid shape, not a stroke
GAP = 22.0  # px at page scale: line ends this close to another line are joined
REACH = 40.0  # px at page scale: line ends are carried straight on this far to meet another line

SVG_NS = "http://www.w3.org/2000/svg"
ET.register_namespace("", SVG_NS)


# ---------------------------------------------------------------- rendering


def source_svg(name):
    with open(os.path.join(HERE, "svg", name), encoding="utf-8") as f:
        return f.read()


def split_layers(svg_text):
    """Returns (colour layer, line layer, whole) as SVG texts."""
    whole = ET.fromstring(svg_text)
    color = ET.fromstring(svg_text)
    line = ET.fromstring(svg_text)
    for root, keep_line in ((color, False), (line, True)):
        for child in list(root):
            is_line = child.get("id") == "line"
            if is_line != keep_line:
                root.remove(child)
    return tuple(ET.tostring(r, encoding="unicode") for r in (color, line, whole))


def with_view_box(svg_text, view_box):
    root = ET.fromstring(svg_text)
    root.set("viewBox", " ".join("%.4f" % v for v in view_box))
    root.attrib.pop("width", None)
    root.attrib.pop("height", None)
    return ET.tostring(root, encoding="unicode")


def render(svg_text, width, height):
    png = subprocess.run(["rsvg-convert", "-w", str(width), "-h", str(height), "-f", "png"],
                         input=svg_text.encode("utf-8"), capture_output=True, check=True).stdout
    return np.asarray(Image.open(io.BytesIO(png)).convert("RGBA")).astype(np.int32)


def fit_view_box(whole_svg):
    """Chooses a view box that centres the animal on the page inside MARGIN."""
    probe = 1440
    alpha = render(with_view_box(whole_svg, (0, 0, 72, 72)), probe, probe)[..., 3]
    ys, xs = np.nonzero(alpha > 0)
    unit = 72.0 / probe
    x0, x1 = xs.min() * unit, (xs.max() + 1) * unit
    y0, y1 = ys.min() * unit, (ys.max() + 1) * unit
    scale = min((W - 2 * MARGIN) / (x1 - x0), (H - 2 * MARGIN) / (y1 - y0))  # px per unit
    vw, vh = W / scale, H / scale
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    return (cx - vw / 2, cy - vh / 2, vw, vh), scale


# ---------------------------------------------------------------- segmentation


def quantise(rgba):
    """Class per pixel: 0 background, else 1 + index of the pixel's colour among the opaque colours."""
    opaque = rgba[..., 3] >= 128
    rgb = rgba[..., :3]
    key = (rgb[..., 0] << 16) | (rgb[..., 1] << 8) | rgb[..., 2]
    colours, counts = np.unique(key[opaque], return_counts=True)
    # Anti-aliasing makes many rare in-between colours; the real fills are the frequent ones.
    palette = colours[counts >= max(200, counts.max() // 2000)]
    pal_rgb = np.stack([(palette >> 16) & 255, (palette >> 8) & 255, palette & 255], axis=1)
    cls = np.zeros(key.shape, np.int32)
    flat = rgb[opaque].reshape(-1, 1, 3)
    best = np.full(flat.shape[0], 1 << 30)
    best_i = np.zeros(flat.shape[0], np.int32)
    for i, c in enumerate(pal_rgb):
        d = ((flat[:, 0, :] - c) ** 2).sum(axis=1)
        better = d < best
        best[better] = d[better]
        best_i[better] = i
    cls[opaque] = best_i + 1
    return cls


def uniform3x3(cls):
    """True where a pixel's 3x3 neighbourhood is all of its class."""
    same = np.ones(cls.shape, bool)
    padded = np.pad(cls, 1, mode="edge")
    h, w = cls.shape
    for dy in range(3):
        for dx in range(3):
            same &= padded[dy:dy + h, dx:dx + w] == cls
    return same


def nearest_fill(seed_cls, seeds):
    idx = ndimage.distance_transform_edt(~seeds, return_distances=False, return_indices=True)
    return seed_cls[idx[0], idx[1]]


def regions_of_classes(cls, min_px):
    """Splits a class map into connected regions; drops regions under min_px into their neighbours."""
    labels = np.zeros(cls.shape, np.int32)
    next_label = 1
    for c in np.unique(cls):
        lab, n = ndimage.label(cls == c)
        labels[lab > 0] = lab[lab > 0] + next_label - 1
        next_label += n
    sizes = np.bincount(labels.ravel())
    keep = sizes[labels] >= min_px
    if not keep.all():
        labels = nearest_fill(labels, keep)
    return labels


def boundaries(labels):
    b = np.zeros(labels.shape, bool)
    b[:, :-1] |= labels[:, :-1] != labels[:, 1:]
    b[:-1, :] |= labels[:-1, :] != labels[1:, :]
    return b


# ---------------------------------------------------------------- thinning


def _thinning_tables():
    # Neighbours P2..P9 clockwise from north; bit k set when P(k+2) is ink.
    t1 = np.zeros(256, bool)
    t2 = np.zeros(256, bool)
    for code in range(256):
        p = [(code >> k) & 1 for k in range(8)]
        b = sum(p)
        a = sum(1 for k in range(8) if p[k] == 0 and p[(k + 1) % 8] == 1)
        p2, p3, p4, p5, p6, p7, p8, p9 = p
        base = 2 <= b <= 6 and a == 1
        t1[code] = base and p2 * p4 * p6 == 0 and p4 * p6 * p8 == 0
        t2[code] = base and p2 * p4 * p8 == 0 and p2 * p6 * p8 == 0
    return t1, t2


THIN1, THIN2 = _thinning_tables()
OFFSETS = [(-1, 0), (-1, 1), (0, 1), (1, 1), (1, 0), (1, -1), (0, -1), (-1, -1)]


def neighbour_code(img):
    p = np.pad(img, 1)
    h, w = img.shape
    code = np.zeros(img.shape, np.int32)
    for k, (dy, dx) in enumerate(OFFSETS):
        code |= p[1 + dy:1 + dy + h, 1 + dx:1 + dx + w].astype(np.int32) << k
    return code


def thin(mask):
    """Zhang-Suen thinning to a one-pixel skeleton."""
    if not mask.any():
        return mask
    ys, xs = np.nonzero(mask)
    y0, y1, x0, x1 = ys.min(), ys.max() + 1, xs.min(), xs.max() + 1
    img = mask[y0:y1, x0:x1].copy()
    while True:
        changed = False
        for table in (THIN1, THIN2):
            kill = img & table[neighbour_code(img)]
            if kill.any():
                img &= ~kill
                changed = True
        if not changed:
            break
    out = np.zeros(mask.shape, bool)
    out[y0:y1, x0:x1] = img
    return out


# ---------------------------------------------------------------- gap closing


def draw_segment(mask, a, b):
    n = int(max(abs(b[0] - a[0]), abs(b[1] - a[1]))) + 1
    ys = np.rint(np.linspace(a[0], b[0], n)).astype(int)
    xs = np.rint(np.linspace(a[1], b[1], n)).astype(int)
    mask[ys, xs] = True


def close_gaps(centres, gap, reach):
    """Joins each loose end of the centre lines to another line: the nearest within gap pixels, else
    the first one met within reach pixels straight on, so that inner strokes close their parts."""
    code = neighbour_code(centres)
    degree = np.array([bin(c).count("1") for c in range(256)])
    ends = np.argwhere(centres & (degree[code] == 1))
    h, w = centres.shape
    out = centres.copy()
    g = int(np.ceil(gap))
    r = int(np.ceil(max(3 * gap, reach))) + 2
    for y, x in ends:
        y0, y1, x0, x1 = max(0, y - r), min(h, y + r + 1), max(0, x - r), min(w, x + r + 1)
        win = centres[y0:y1, x0:x1]
        ey, ex = y - y0, x - x0
        # Pixels reachable along the line from this end within 3 gaps are its own stroke.
        own = np.zeros(win.shape, bool)
        own[ey, ex] = True
        for _ in range(3 * g):
            grown = ndimage.binary_dilation(own, structure=np.ones((3, 3))) & win
            if (grown == own).all():
                break
            own = grown
        others = win & ~ndimage.binary_dilation(own, structure=np.ones((3, 3)), iterations=2)
        cand = np.argwhere(others)
        if len(cand) == 0:
            continue
        d = np.hypot(cand[:, 0] - ey, cand[:, 1] - ex)
        i = int(np.argmin(d))
        if d[i] <= gap:
            draw_segment(out, (y, x), (cand[i, 0] + y0, cand[i, 1] + x0))
            continue
        oy, ox = np.argwhere(own).mean(axis=0)
        dy, dx = ey - oy, ex - ox
        norm = np.hypot(dy, dx)
        if norm < 2:
            continue
        dy, dx = dy / norm, dx / norm
        for t in range(1, int(reach) + 1):
            py, px = int(round(ey + dy * t)), int(round(ex + dx * t))
            if not (0 <= py < win.shape[0] and 0 <= px < win.shape[1]):
                break
            if others[py, px] or (t > 1 and others[max(0, py - 1):py + 2, max(0, px - 1):px + 2].any()):
                draw_segment(out, (y, x), (py + y0, px + x0))
                break
    return out


# ---------------------------------------------------------------- the drawing


def line_work(source):
    """Returns (alpha, silhouette of the fills) at page size for one source picture."""
    color_svg, line_svg, whole_svg = split_layers(source_svg(source))
    view_box, scale = fit_view_box(whole_svg)
    sw, sh = W * SS, H * SS
    color = render(with_view_box(color_svg, view_box), sw, sh)
    line = render(with_view_box(line_svg, view_box), sw, sh)
    unit = scale * SS  # px per unit at working size

    ink = line[..., 3] >= 128
    # Thick ink (eyes, noses) stays solid black; thin ink is a stroke whose centre becomes a line.
    half_stroke = unit * 1.0
    ink_depth = ndimage.distance_transform_edt(ink)
    core = ink_depth > SOLID * half_stroke
    # Small round ink shapes (eyes, nostrils) stay solid too, however thin their ink.
    comp, n = ndimage.label(ink)
    if n:
        area = np.bincount(comp.ravel(), minlength=n + 1)
        depth = np.asarray(ndimage.maximum(ink_depth, comp, index=np.arange(n + 1)))
        round_dot = (area < 5.0 * np.maximum(depth, 1) ** 2) & (depth > 0.6 * half_stroke)
        round_dot[0] = False
        core |= round_dot[comp] & (ink_depth > 0.5 * depth[comp])
    solid = np.zeros(ink.shape, bool)
    stroke = ink
    if core.any():
        reach = ndimage.distance_transform_edt(~core)
        solid = ink & (reach <= SOLID * half_stroke + 1)
        stroke = ink & (reach > SOLID * half_stroke + 4)

    cls = quantise(color)
    seeds = uniform3x3(cls) & ~ink
    cls = nearest_fill(cls, seeds)
    labels = regions_of_classes(cls, min_px=int((unit * 0.8) ** 2))
    centres = boundaries(labels) | thin(stroke)
    centres = close_gaps(centres, GAP * SS, REACH * SS)

    dist = ndimage.distance_transform_edt(~centres)
    cover = np.clip(LINE_RADIUS * SS + 0.5 - dist, 0.0, 1.0)
    cover = np.maximum(cover, solid.astype(float))
    alpha = cover.reshape(H, SS, W, SS).mean(axis=(1, 3))
    silhouette = (color[..., 3] >= 128).reshape(H, SS, W, SS).mean(axis=(1, 3)) >= 0.5
    silhouette = ndimage.binary_fill_holes(silhouette)
    return np.rint(alpha * 255).astype(np.uint8), silhouette


def open_regions(alpha):
    return ndimage.label(alpha < OPEN_ALPHA)  # 4-connected


def merge_small_regions(alpha):
    labels, n = open_regions(alpha)
    sizes = np.bincount(labels.ravel(), minlength=n + 1)
    depth = ndimage.distance_transform_edt(labels > 0)
    widest = ndimage.maximum(depth, labels, index=np.arange(n + 1))
    small = (sizes < MIN_AREA) | (np.asarray(widest) * 2 < MIN_WIDTH)
    small[0] = False
    alpha = alpha.copy()
    alpha[small[labels]] = 255
    return alpha


def clear_stray_alpha(alpha):
    """Partly transparent pixels are kept only as the soft edge of a line."""
    core = alpha >= OPEN_ALPHA
    near = np.zeros(core.shape, bool)
    near[1:, :] |= core[:-1, :]
    near[:-1, :] |= core[1:, :]
    near[:, 1:] |= core[:, :-1]
    near[:, :-1] |= core[:, 1:]
    alpha = alpha.copy()
    alpha[(alpha < OPEN_ALPHA) & ~near] = 0
    return alpha


def inner_of(silhouette):
    """The animal's inside: deeper into its fills than a line's centre lies below an outline.

    Fills overshoot their outlines at sharp tips, and those slim tips have no deep inside."""
    return ndimage.distance_transform_edt(silhouette) > 16


def measure(alpha, silhouette):
    """Returns (problems, number of colourable regions)."""
    problems = []
    labels, n = open_regions(alpha)
    border = np.unique(np.concatenate([labels[0], labels[-1], labels[:, 0], labels[:, -1]]))
    border = border[border > 0]
    if len(border) != 1:
        problems.append("background is %d regions" % len(border))
    inner = inner_of(silhouette)
    leak = np.isin(labels, border) & inner
    if leak.sum() > LEAK_SLACK:
        problems.append("background leaks into the animal (%d px)" % leak.sum())
    m = 40
    frame = np.ones(alpha.shape, bool)
    frame[m:-m, m:-m] = False
    if (alpha[frame] > 0).any():
        problems.append("line within the margin")
    regions = n - len(border)
    if regions < MIN_REGIONS:
        problems.append("only %d regions" % regions)
    return problems, regions


PART_PROBE = 360  # px: size of the renders that find which part of the drawing is where
PART_MIN_PX = 60  # px at probe size: a part showing less of itself than this is not counted


def touching_parts(source):
    """Parts of the drawing (the children of <g id="color">) that touch another part of their colour.

    Touching parts of one colour become one region. A part meant as one region with others is drawn
    with them in one <g>. Returns ("#rrggbb", [part indexes]) for each such region."""
    color_svg, _, _ = split_layers(source_svg(source))

    def parts_of(root):
        group = next(c for c in root if c.get("id") == "color")
        return [c for c in group if c.tag != "{%s}defs" % SVG_NS]

    def probe(root):
        return render(ET.tostring(root, encoding="unicode"), PART_PROBE, PART_PROBE)

    whole = ET.fromstring(color_svg)
    owner = np.full((PART_PROBE, PART_PROBE), -1)
    for k in range(len(parts_of(whole))):
        alone = ET.fromstring(color_svg)
        for j, part in enumerate(parts_of(alone)):
            if j != k:
                part.set("opacity", "0")
        owner[probe(alone)[..., 3] >= 128] = k  # later parts paint over earlier ones
    rgba = probe(whole)
    opaque = rgba[..., 3] >= 128
    key = (rgba[..., 0] << 16) | (rgba[..., 1] << 8) | rgba[..., 2]
    found = []
    for colour in np.unique(key[opaque]):
        labels, n = ndimage.label(opaque & (key == colour))
        for label in range(1, n + 1):
            owners, counts = np.unique(owner[labels == label], return_counts=True)
            parts = [int(o) for o, c in zip(owners, counts) if o >= 0 and c >= PART_MIN_PX]
            if len(parts) > 1:
                found.append(("#%06x" % colour, parts))
    return found


def make_drawing(index):
    name, _, source = ANIMALS[index]
    alpha, silhouette = line_work(source)
    alpha = clear_stray_alpha(merge_small_regions(alpha))
    problems, regions = measure(alpha, silhouette)
    for colour, parts in touching_parts(source):
        problems.append("parts %s touch in one colour %s" % (",".join(map(str, parts)), colour))
    return name, alpha, problems, regions


def save_drawing(index, alpha):
    rgba = np.zeros((H, W, 4), np.uint8)
    rgba[..., 3] = alpha
    os.makedirs(OUT_DIR, exist_ok=True)
    # The fastest zlib level: the lobby decodes all 80 pages when it first opens, and these flat pages decode
    # about twice as fast so (a few more kilobytes each).
    Image.fromarray(rgba, "RGBA").save(os.path.join(OUT_DIR, "cc000_%02d.png" % index), compress_level=1)


# ---------------------------------------------------------------- contact sheet


def contact_sheet():
    font = ImageFont.truetype("/usr/share/fonts/truetype/nanum/NanumSquareRoundB.ttf", 20)
    cols, tw, th, label = 5, 288, 346, 56
    rows = (len(ANIMALS) + cols - 1) // cols
    sheet = Image.new("RGB", (cols * tw, rows * (th + label)), "white")
    draw = ImageDraw.Draw(sheet)
    for i, (name, korean, _) in enumerate(ANIMALS):
        x, y = (i % cols) * tw, (i // cols) * (th + label)
        path = os.path.join(OUT_DIR, "cc000_%02d.png" % i)
        if os.path.exists(path):
            im = Image.open(path).convert("RGBA").resize((tw, th), Image.LANCZOS)
            tile = Image.new("RGB", (tw, th), "white")
            tile.paste((0, 0, 0), (0, 0), im)
            sheet.paste(tile, (x, y))
        draw.rectangle([x, y, x + tw - 1, y + th + label - 1], outline=(200, 200, 200))
        draw.text((x + tw // 2, y + th + 14), "%d %s" % (i, name), fill="black", font=font, anchor="mm")
        draw.text((x + tw // 2, y + th + 40), korean, fill="black", font=font, anchor="mm")
    os.makedirs(os.path.dirname(SHEET), exist_ok=True)
    sheet.save(SHEET, optimize=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--only", help="comma-separated indexes")
    ap.add_argument("--sheet-only", action="store_true")
    args = ap.parse_args()
    if not args.sheet_only:
        indexes = [int(s) for s in args.only.split(",")] if args.only else range(len(ANIMALS))
        failed = False
        with multiprocessing.Pool() as pool:
            results = pool.map(make_drawing, indexes)
        for i, (name, alpha, problems, regions) in zip(indexes, results):
            if problems:
                failed = True
                print("%2d %-18s REFUSED: %s" % (i, name, "; ".join(problems)))
                stale = os.path.join(OUT_DIR, "cc000_%02d.png" % i)
                if os.path.exists(stale):
                    os.remove(stale)
                continue
            save_drawing(i, alpha)
            print("%2d %-18s %2d regions" % (i, name, regions))
        if failed:
            print("some drawings were refused", file=sys.stderr)
    contact_sheet()
    return 1 if not args.sheet_only and failed else 0


if __name__ == "__main__":
    sys.exit(main())
