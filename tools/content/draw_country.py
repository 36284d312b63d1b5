"""Country: a flag on a card, or the country on a map of its region."""
import numpy as np
from PIL import Image, ImageDraw

import sources
from common import flag, paste_center, rounded_mask, shadow, svg_bytes_to_image
from pictures import SIZE, background, check_badge

def make_country(q):
    (code,) = q["recipe"]
    w, h = 400, 300
    f = flag(code, w, h)
    framed = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    framed.paste(f, (0, 0), rounded_mask((w, h), 18))
    ImageDraw.Draw(framed).rounded_rectangle([0, 0, w - 1, h - 1], radius=18,
                                             outline=(0, 0, 0, 40), width=2)
    canvas = Image.new("RGBA", (SIZE, SIZE), (0, 0, 0, 0))
    paste_center(canvas, framed)
    img = background("country")
    img.alpha_composite(shadow(canvas, offset=(0, 8), blur=8, opacity=90))
    ok = check_badge(img.copy(), center=(372, 362))
    return img, ok


SEA = "#9fd3f2"
LAND = "#f4ecd8"
BORDER = "#c9b99a"
TARGET = "#f07a12"
MAP_MARGIN = 1.7  # the view is this many times the country's larger side
MAP_MIN_VIEW = 70.0  # in map units (the world is 1010 wide), so a region always shows


def country_box(cca2):
    """The country's bounding box in map units, from its outline drawn alone."""
    view, paths = sources.world_map()
    _, _, w, h = (float(v) for v in view.split())
    scale = 2.0
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="{view}">'
           f'<path d="{paths[cca2]}" fill="#000"/></svg>').encode()
    a = np.asarray(svg_bytes_to_image(svg, int(w * scale), int(h * scale)).getchannel("A"))
    ys, xs = np.nonzero(a >= 64)
    return xs.min() / scale, ys.min() / scale, (xs.max() + 1) / scale, (ys.max() + 1) / scale


def map_picture(cca2):
    """The country in orange among its neighbours, in a square view around it."""
    view, paths = sources.world_map()
    x0, y0, x1, y1 = country_box(cca2)
    side = max(MAP_MIN_VIEW, max(x1 - x0, y1 - y0) * MAP_MARGIN)
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    vx, vy = cx - side / 2, cy - side / 2
    stroke = side / 400.0
    parts = [f'<rect x="{vx:.2f}" y="{vy:.2f}" width="{side:.2f}" height="{side:.2f}" '
             f'fill="{SEA}"/>']
    for code in sorted(paths):
        if code != cca2:
            parts.append(f'<path d="{paths[code]}" fill="{LAND}" stroke="{BORDER}" '
                         f'stroke-width="{stroke:.3f}"/>')
    parts.append(f'<path d="{paths[cca2]}" fill="{TARGET}" stroke="#b85400" '
                 f'stroke-width="{stroke * 1.5:.3f}"/>')
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" '
           f'viewBox="{vx:.2f} {vy:.2f} {side:.2f} {side:.2f}">' + "".join(parts) +
           '</svg>').encode()
    return svg_bytes_to_image(svg, SIZE)


def make_map(q):
    _, cca2 = q["recipe"]
    img = map_picture(cca2)
    return img, check_badge(img.copy(), center=(452, 452), radius=36)
