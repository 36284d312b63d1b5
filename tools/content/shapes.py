"""What an emoji is made of: its top-level SVG shapes, each one's own and visible pixels, and the
eye band found from them. Used to place Eyes bands and to propose Missing parts."""
import xml.etree.ElementTree as ET

import numpy as np
from scipy import ndimage
from scipy.spatial import ConvexHull, QhullError

from common import emoji_path, svg_bytes_to_image

ET.register_namespace("", "http://www.w3.org/2000/svg")
SVG_NS = "{http://www.w3.org/2000/svg}"
DRAWN = {SVG_NS + t for t in ("path", "circle", "ellipse", "rect", "polygon", "polyline", "g",
                              "use", "line")}
ANALYSIS_SIZE = 144


def read_svg(code):
    with open(emoji_path(code), "rb") as f:
        return f.read()


def drawn_children(root):
    """Indices of the root's children that draw something (not defs, clip paths or styles)."""
    return [i for i, child in enumerate(list(root)) if child.tag in DRAWN]


def without(svg, drop):
    """The SVG document with the root's children at the indices in `drop` removed."""
    root = ET.fromstring(svg)
    for child in [c for i, c in enumerate(list(root)) if i in drop]:
        root.remove(child)
    return ET.tostring(root)


def only(svg, keep):
    """The SVG document with only the drawn children at the indices in `keep` (defs stay)."""
    root = ET.fromstring(svg)
    drawn = set(drawn_children(root))
    for child in [c for i, c in enumerate(list(root)) if i in drawn and i not in keep]:
        root.remove(child)
    return ET.tostring(root)


def alpha(svg, size=ANALYSIS_SIZE):
    return np.asarray(svg_bytes_to_image(svg, size).getchannel("A"), dtype=np.uint8)


def rgba(svg, size=ANALYSIS_SIZE):
    return np.asarray(svg_bytes_to_image(svg, size), dtype=np.uint8)


def fill_of(svg, index):
    root = ET.fromstring(svg)
    child = list(root)[index]
    colour = child.get("fill")
    if colour is None:
        inner = child.find(".//*[@fill]")
        colour = inner.get("fill") if inner is not None else "#000"
    return colour


def luminance(hex_colour):
    h = hex_colour.lstrip("#")
    if len(h) == 3:
        h = "".join(c * 2 for c in h)
    try:
        r, g, b = (int(h[i:i + 2], 16) for i in (0, 2, 4))
    except ValueError:
        return 128.0
    return 0.299 * r + 0.587 * g + 0.114 * b


class Blob:
    """One connected piece of one shape's own pixels."""

    def __init__(self, shape, mask, fill):
        ys, xs = np.nonzero(mask)
        self.shape = shape
        self.area = len(xs)
        self.x0, self.x1, self.y0, self.y1 = xs.min(), xs.max() + 1, ys.min(), ys.max() + 1
        self.cx, self.cy = xs.mean(), ys.mean()
        self.w, self.h = self.x1 - self.x0, self.y1 - self.y0
        self.fill_ratio = self.area / float(self.w * self.h)
        self.luma = luminance(fill)
        self.solidity = self.area / hull_area(xs, ys)
        # Area against that of the ellipse of the same spread: 1 for any ellipse, tilted or
        # not; 0.83 for a triangle, less for anything thin or bent.
        spread = np.cov(np.stack([xs, ys]).astype(float)) if self.area > 2 else np.eye(2)
        self.ellipticity = self.area / max(1.0, 4 * np.pi * np.sqrt(max(1e-9,
                                                                         np.linalg.det(spread))))


def hull_area(xs, ys):
    """The area of the convex hull of pixel squares (their corners), at least 1."""
    corners = np.concatenate([np.stack([xs + dx, ys + dy], axis=1)
                              for dx in (0, 1) for dy in (0, 1)]).astype(float)
    try:
        return max(1.0, ConvexHull(corners).volume)
    except QhullError:
        return 1.0


def blobs_of(svg, size=ANALYSIS_SIZE):
    """Every connected piece of every drawn shape, each with how much of it lies on the shapes
    drawn before it (`enclosed`, 0..1): an eye lies on a face, an ear sticks out of it."""
    root = ET.fromstring(svg)
    out = []
    under = np.zeros((size, size), dtype=bool)
    for i in drawn_children(root):
        mask = alpha(only(svg, {i}), size) >= 128
        labels, count = ndimage.label(mask)
        for k in range(1, count + 1):
            piece = labels == k
            if piece.sum() >= 4:
                blob = Blob(i, piece, fill_of(svg, i))
                blob.enclosed = (piece & under).sum() / float(blob.area)
                out.append(blob)
        under |= mask
    return out


def eye_band(code, size=ANALYSIS_SIZE):
    """The box (x0, y0, x1, y1, as fractions of the emoji's side) around its pair of eyes and
    the number of layers each eye has, or None when no pair of eyes is found.

    Eyes are a mirrored pair of round pieces lying on the face: equal size, at the same height,
    either side of the middle. Pieces stacked on one spot (white, iris, pupil) are one eye of
    several layers. A pair with a dark layer wins over one without (ears, cheeks), then the one
    with more layers, then the higher one (nostrils and freckles sit lower); before all that,
    a pair of true ellipses wins over others (the inner ears are rounded triangles)."""
    svg = read_svg(code)
    canvas = float(size * size)
    pieces = [b for b in blobs_of(svg, size)
              if 0.0008 * canvas <= b.area <= 0.10 * canvas and b.ellipticity >= 0.92
              and b.solidity >= 0.9 and 0.3 <= b.w / float(b.h) <= 3.0 and b.enclosed >= 0.9]
    pairs = []
    for a in pieces:
        for b in pieces:
            if a.cx >= b.cx or abs(a.cy - b.cy) > 0.04 * size:
                continue
            if abs((a.cx + b.cx) - size) > 0.07 * size or (b.cx - a.cx) < max(a.w, b.w):
                continue
            if not 0.6 <= a.area / float(b.area) <= 1.67:
                continue
            pairs.append((a, b))
    if not pairs:
        return single_eye(pieces, size)
    groups = []
    for a, b in pairs:
        for g in groups:
            la = g[0][0]
            if abs(la.cx - a.cx) <= 0.035 * size and abs(la.cy - a.cy) <= 0.035 * size:
                g.append((a, b))
                break
        else:
            groups.append([(a, b)])

    def rank(g):
        elliptic = max(p.ellipticity for pair in g for p in pair) >= 0.97
        dark = min(p.luma for pair in g for p in pair) < 120
        layers = len({pair[0].shape for pair in g})
        return (elliptic, dark, min(layers, 3), -g[0][0].cy)

    best = max(groups, key=rank)
    x0 = min(p.x0 for pair in best for p in pair)
    x1 = max(p.x1 for pair in best for p in pair)
    y0 = min(p.y0 for pair in best for p in pair)
    y1 = max(p.y1 for pair in best for p in pair)
    _, dark, layers, _ = rank(best)
    return (x0 / size, y0 / size, x1 / size, y1 / size), layers if dark else 0


def single_eye(pieces, size):
    """A side view's one eye: the highest true ellipse, dark or white, in the upper part."""
    eyes = [p for p in pieces if p.ellipticity >= 0.97 and p.cy < 0.6 * size
            and p.area <= 0.03 * size * size and (p.luma < 120 or p.luma > 230)]
    if not eyes:
        return None
    eye = min(eyes, key=lambda p: p.cy)
    stacked = [p for p in pieces if abs(p.cx - eye.cx) <= 0.035 * size
               and abs(p.cy - eye.cy) <= 0.035 * size]
    x0, x1 = min(p.x0 for p in stacked), max(p.x1 for p in stacked)
    y0, y1 = min(p.y0 for p in stacked), max(p.y1 for p in stacked)
    return (x0 / size, y0 / size, x1 / size, y1 / size), 1


def removal_proposals(code, size=ANALYSIS_SIZE):
    """What taking away each drawn top-level shape does to the picture: for each, the share of
    the emoji's pixels that change and how much of the change is one compact piece. A fair
    Missing part changes 3-30% of the pixels in one place."""
    svg = read_svg(code)
    full = rgba(svg, size).astype(int)
    opaque = full[:, :, 3] >= 128
    total = float(max(1, opaque.sum()))
    out = []
    for i in drawn_children(ET.fromstring(svg)):
        rest = rgba(without(svg, {i}), size).astype(int)
        changed = np.abs(full - rest).max(axis=2) > 40
        count = changed.sum()
        if count == 0:
            continue
        labels, pieces = ndimage.label(ndimage.binary_closing(changed, iterations=2) | changed)
        sizes = np.atleast_1d(ndimage.sum(changed, labels, range(1, pieces + 1)))
        largest = float(sizes.max()) / count
        out.append({"shape": i, "changed": count / total, "compact": largest})
    return out


def ground_plate(code, size=ANALYSIS_SIZE):
    """The index of the ground some emoji stand on (the snow under a sled or a ski boot, the
    sand under a beach umbrella): the first shape drawn, spanning the whole width along the
    bottom, light or thin. Drawn in a scene it is a hard-edged box. None when there is none."""
    svg = read_svg(code)
    first = drawn_children(ET.fromstring(svg))[:1]
    for b in blobs_of(svg, size):
        if b.shape in first and b.x0 <= 1 and b.x1 >= size - 1 and b.y1 >= size - 1 \
                and (b.luma >= 220 or b.h <= 0.2 * size) and b.area <= 0.6 * size * size:
            return b.shape
    return None


def flat_bottom(code, size=ANALYSIS_SIZE):
    """True when the emoji, without its ground plate, ends in a straight edge along the bottom
    like a sticker (the wave, a landscape tile): its lowest opaque row covers more than 85% of
    the width. Standing in a scene it looks cut off."""
    svg = read_svg(code)
    plate = ground_plate(code, size)
    a = alpha(svg if plate is None else without(svg, {plate}), size) >= 128
    rows = np.nonzero(a.any(axis=1))[0]
    return bool(len(rows)) and a[rows[-1]].sum() > 0.85 * size


def fair_removals(code, size=ANALYSIS_SIZE):
    """The removals that may make a Missing question: 3-30% of the pixels change, at least
    85% of the change in one piece."""
    return [p for p in removal_proposals(code, size)
            if 0.03 <= p["changed"] <= 0.30 and p["compact"] >= 0.85]
