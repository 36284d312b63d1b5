"""Overall: a scene of five emoji that share a theme; solved: the scene framed in gold."""
from PIL import Image, ImageDraw

import shapes
from common import emoji, paste_center, shadow, svg_bytes_to_image, vertical_gradient
from pictures import SIZE, background, check_badge

OVERALL_LAYOUT = [((256, 292), 210), ((118, 112), 136), ((394, 112), 136), ((104, 414), 140),
                  ((408, 414), 140)]
SEA_LINE, SEA_TOP = 286, 226  # a seaside scene: sea from SEA_TOP, sand from SEA_LINE down


def scene_emoji(code, size):
    """An emoji for a scene, without the white ground some carry (it would be a hard box)."""
    plate = shapes.ground_plate(code)
    if plate is None:
        return emoji(code, size)
    return svg_bytes_to_image(shapes.without(shapes.read_svg(code), {plate}), size)


def seaside(img):
    """Sea and sand over the sky: a flat-bottomed wave then rises out of the water."""
    sea = vertical_gradient((SIZE, SEA_LINE - SEA_TOP), (70, 170, 230), (40, 130, 210))
    img.alpha_composite(sea, (0, SEA_TOP))
    sand = vertical_gradient((SIZE, SIZE - SEA_LINE), (250, 226, 170), (238, 204, 140))
    return sand


def make_overall(q):
    codes, colours = q["recipe"][:2]
    sea = len(q["recipe"]) > 2 and q["recipe"][2] == "sea"
    img = background("overall", colours)
    sand = seaside(img) if sea else None
    ground = Image.new("RGBA", (SIZE, SIZE), (0, 0, 0, 0))
    ImageDraw.Draw(ground).ellipse([-80, 380, SIZE + 80, SIZE + 260], fill=(255, 255, 255, 60))
    placed = list(zip(codes, OVERALL_LAYOUT))
    if sea:
        # What ends in a straight edge stands in the sea, its lower part under the sand; the
        # rest is drawn after the sand.
        for code, ((x, _), size) in placed:
            if shapes.flat_bottom(code):
                pic = scene_emoji(code, size)
                img.alpha_composite(pic, (x - size // 2, SEA_LINE + int(size * 0.35) - size))
        img.alpha_composite(sand, (0, SEA_LINE))
        placed = [p for p in placed if not shapes.flat_bottom(p[0])]
    img.alpha_composite(ground)
    for code, (centre, size) in reversed(placed):
        paste_center(img, shadow(scene_emoji(code, size), offset=(0, 4), blur=4, opacity=60),
                     centre)
    ok = img.copy()
    d = ImageDraw.Draw(ok)
    d.rounded_rectangle([6, 6, SIZE - 7, SIZE - 7], radius=24, outline=(255, 204, 0, 255),
                        width=12)
    return img, check_badge(ok, center=(452, 60), radius=36)
