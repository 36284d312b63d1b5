"""Missing: the emoji with one part (top-level shapes of its SVG) taken away; solved: whole."""
import shapes
from common import paste_center, svg_bytes_to_image
from pictures import background

PICTURE = 420


def without_shapes(code, drop, size=PICTURE):
    """The picture on its backdrop with the shapes at the indices of `drop` taken away."""
    img = background("missing")
    svg = shapes.without(shapes.read_svg(code), set(drop))
    paste_center(img, svg_bytes_to_image(svg, size))
    return img


def make_missing(q):
    code, drop = q["recipe"]
    return without_shapes(code, drop), without_shapes(code, [])
