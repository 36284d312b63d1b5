"""Eyes: the band of the emoji's eyes, found in its shapes, across the whole picture on a
calm backdrop in the emoji's own colours; solved: the whole emoji on that backdrop."""
import numpy as np
from PIL import Image, ImageDraw

import shapes
from common import emoji, paste_center, shadow, vertical_gradient
from pictures import BACKGROUNDS, SIZE

EYES_BAND_HEIGHT = (130, 210)  # the band's height on the picture, in pixels
# A band that takes in more of the face than the eyes (the ears, a hat, a mane) may be this
# high: still less than half the picture.
EYES_WIDE_HEIGHT = 250


def eyes_crop(box, context=None):
    """The part of the emoji (x0, y0, x1, y1 as fractions of its side) that the band shows:
    the eyes with a little face around them, cut so that the band is between the heights of
    EYES_BAND_HEIGHT once it fills the picture's width; never cutting into an eye.

    `context` (above, below, width), fractions of the emoji's side, widens the band where
    the eyes alone say too little: it reaches `above` over the eyes and `below` under them,
    and is at least `width` wide; it is cut wider still to stay within EYES_WIDE_HEIGHT."""
    x0, y0, x1, y1 = box
    bw, bh = x1 - x0, y1 - y0
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    cw = bw + 2 * max(0.25 * bh, 0.03)
    ch = bh * 1.5 + 0.02
    low, high = EYES_BAND_HEIGHT
    if bw < 1.6 * bh:
        # A side view's one eye: the band shows the head around it (a beak, a horn, an
        # ear), more than half the picture's width at the band's full height, kept inside
        # the picture where it can be.
        cw = max(cw, 0.56)
        cx = min(max(cx, cw / 2), 1 - cw / 2)
        ch = max(ch, high * cw / SIZE)
    if ch * SIZE / cw > high:
        ch = max(high * cw / SIZE, bh * 1.05)
        cw = max(cw, ch * SIZE / high)
    if ch * SIZE / cw < low:
        ch = low * cw / SIZE
    if context:
        above, below, width = context
        top = min(cy - ch / 2, y0 - above)
        bottom = max(cy + ch / 2, y1 + below)
        cy, ch = (top + bottom) / 2, bottom - top
        cw = max(cw, width, ch * SIZE / EYES_WIDE_HEIGHT)
        if cw <= 1:
            cx = min(max(cx, cw / 2), 1 - cw / 2)
        if ch * SIZE / cw < low:
            ch = low * cw / SIZE
    return cx - cw / 2, cy - ch / 2, cx + cw / 2, cy + ch / 2


def dominant_colour(img):
    """The commonest colour among the opaque pixels (quantised to 16 levels a channel)."""
    pixels = np.asarray(img.convert("RGBA")).reshape(-1, 4)
    opaque = pixels[pixels[:, 3] >= 250][:, :3] // 16
    if len(opaque) == 0:
        return BACKGROUNDS["eyes"][0]
    keys, counts = np.unique(opaque, axis=0, return_counts=True)
    best = keys[np.argmax(counts)]
    mean = pixels[pixels[:, 3] >= 250][:, :3][(opaque == best).all(axis=1)].mean(axis=0)
    return tuple(int(round(v)) for v in mean)


def tint(colour, white):
    return tuple(int(round(c + (255 - c) * white)) for c in colour)


def eyes_band(code, box, context=None):
    """The band, the full width of the picture, cut from the emoji drawn at the size that
    makes the crop that wide, on a light tint of the emoji's own main colour."""
    x0, y0, x1, y1 = eyes_crop(box, context)
    side = int(round(SIZE / (x1 - x0)))
    pic = emoji(code, side)
    left, top = int(round(x0 * side)), int(round(y0 * side))
    height = int(round((y1 - y0) * side))
    cut = Image.new("RGBA", (SIZE, height), (0, 0, 0, 0))
    cut.alpha_composite(pic, (-left, -top))
    main = dominant_colour(cut)
    band = Image.new("RGBA", cut.size, tint(main, 0.55) + (255,))
    band.alpha_composite(cut)
    return band, main


def eyes_backdrop(main):
    """A calm square in light tints of the picture's own main colour."""
    return vertical_gradient((SIZE, SIZE), tint(main, 0.8), tint(main, 0.62))


def make_eyes(q):
    code, context = q["recipe"][0], (q["recipe"][1:] or [None])[0]
    found = shapes.eye_band(code)
    if found is None:
        raise SystemExit(f"{q['id']}: no eyes found in {code}")
    band, main = eyes_band(code, found[0], context)
    img = eyes_backdrop(main)
    top = (SIZE - band.size[1]) // 2
    slot = Image.new("RGBA", (SIZE, SIZE), (0, 0, 0, 0))
    ImageDraw.Draw(slot).rectangle([0, top, SIZE, top + band.size[1] - 1],
                                   fill=(255, 255, 255, 255))
    img.alpha_composite(shadow(slot, offset=(0, 6), blur=10, opacity=90))
    img.alpha_composite(band, (0, top))
    d = ImageDraw.Draw(img)
    for y in (top - 2, top + band.size[1]):
        d.line([(0, y), (SIZE, y)], fill=(255, 255, 255, 235), width=4)
    ok = eyes_backdrop(main)
    paste_center(ok, shadow(emoji(code, 440), offset=(0, 6), blur=6, opacity=70))
    return img, ok
