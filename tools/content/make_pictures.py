#!/usr/bin/python3
"""Makes every question picture and its solved variant, the catalogue and both words tables.

Pictures are 512x512 baseline JPEGs composed with Pillow from Twemoji SVGs (CC-BY 4.0) and
flag-icons SVGs (MIT), rasterised with rsvg-convert. How each question type is drawn:
Shadow a silhouette, Eyes a band, Face two halves, Missing one part of the SVG dropped,
Country a flag, Logic a rebus of pictures and digits, Overall a scene of several pictures.
"""
import json
import os
import sys
import xml.etree.ElementTree as ET

from PIL import Image, ImageDraw, ImageFilter

import numpy as np

import catalogue
import shapes
from common import (RES, emoji, emoji_path, flag, font, paste_center, rounded_mask, shadow,
                    svg_bytes_to_image, vertical_gradient)

SIZE = 512
IMAGES = os.path.join(RES, "questions", "images")
MODEL = os.path.join(RES, "questions", "model")
INK = (52, 36, 96)
ACCENT = (240, 122, 18)

ET.register_namespace("", "http://www.w3.org/2000/svg")

BACKGROUNDS = {
    "shadow": ((255, 248, 230), (250, 226, 196)),
    "eyes": ((226, 240, 255), (200, 220, 250)),
    "face": ((255, 236, 242), (250, 214, 226)),
    "missing": ((232, 250, 230), (206, 236, 206)),
    "country": ((246, 246, 250), (222, 226, 238)),
    "logic": ((255, 255, 255), (236, 230, 252)),
}


def background(prefix, colours=None):
    top, bottom = colours or BACKGROUNDS[prefix]
    return vertical_gradient((SIZE, SIZE), top, bottom)


def save_jpeg(img, name):
    img.convert("RGB").save(os.path.join(IMAGES, name + ".jpg"), "JPEG", quality=85,
                            optimize=True, progressive=False)


def check_badge(img, center=(400, 400), radius=44):
    layer = Image.new("RGBA", img.size, (0, 0, 0, 0))
    d = ImageDraw.Draw(layer)
    cx, cy = center
    d.ellipse([cx - radius, cy - radius, cx + radius, cy + radius], fill=(70, 180, 40, 255),
              outline=(255, 255, 255, 255), width=6)
    d.line([(cx - radius * 0.45, cy + 2), (cx - radius * 0.1, cy + radius * 0.38),
            (cx + radius * 0.5, cy - radius * 0.35)], fill=(255, 255, 255, 255), width=11,
           joint="curve")
    img.alpha_composite(shadow(layer, offset=(0, 3), blur=3))
    return img


def silhouette(img, colour):
    out = Image.new("RGBA", img.size, colour + (0,))
    out.putalpha(img.getchannel("A"))
    return out


def make_shadow(q):
    (code,) = q["recipe"]
    pic = emoji(code, 380)
    img = background("shadow")
    paste_center(img, silhouette(pic, INK))
    ok = background("shadow")
    paste_center(ok, shadow(pic, offset=(0, 6), blur=6, opacity=70))
    return img, ok


EYES_BAND_HEIGHT = (130, 210)  # the band's height on the picture, in pixels


def eyes_crop(box):
    """The part of the emoji (x0, y0, x1, y1 as fractions of its side) that the band shows:
    the eyes with a little face around them, cut so that the band is between the heights of
    EYES_BAND_HEIGHT once it fills the picture's width; never cutting into an eye."""
    x0, y0, x1, y1 = box
    bw, bh = x1 - x0, y1 - y0
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    cw = bw + 2 * max(0.25 * bh, 0.03)
    if bw < 1.6 * bh:  # a side view's one eye: show the head around it
        cw = max(cw, 5 * bw)
    ch = bh * 1.5 + 0.02
    low, high = EYES_BAND_HEIGHT
    if ch * SIZE / cw > high:
        ch = max(high * cw / SIZE, bh * 1.05)
        cw = max(cw, ch * SIZE / high)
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


def eyes_band(code, box):
    """The band, the full width of the picture, cut from the emoji drawn at the size that
    makes the crop that wide, on a light tint of the emoji's own main colour."""
    x0, y0, x1, y1 = eyes_crop(box)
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
    code = q["recipe"][0]
    found = shapes.eye_band(code)
    if found is None:
        raise SystemExit(f"{q['name']}: no eyes found in {code}")
    band, main = eyes_band(code, found[0])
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


def make_face(q):
    (a, b), mode = q["recipe"]
    pa, pb = emoji(a, 420), emoji(b, 420)
    img = background("face")
    if mode == "blend":
        first, second = background("face"), background("face")
        paste_center(first, pa)
        paste_center(second, pb)
        img = Image.blend(first, second, 0.5)
    else:
        joined = Image.new("RGBA", pa.size, (0, 0, 0, 0))
        w, h = pa.size
        if mode == "v":
            joined.paste(pa.crop((0, 0, w // 2, h)), (0, 0))
            joined.paste(pb.crop((w // 2, 0, w, h)), (w // 2, 0))
        else:
            joined.paste(pa.crop((0, 0, w, h // 2)), (0, 0))
            joined.paste(pb.crop((0, h // 2, w, h)), (0, h // 2))
        paste_center(img, joined)
        d = ImageDraw.Draw(img)
        if mode == "v":
            d.line([(SIZE // 2, 60), (SIZE // 2, SIZE - 60)], fill=(255, 255, 255, 200), width=3)
        else:
            d.line([(60, SIZE // 2), (SIZE - 60, SIZE // 2)], fill=(255, 255, 255, 200), width=3)
    ok = background("face")
    paste_center(ok, emoji(a, 220), (136, SIZE // 2))
    paste_center(ok, emoji(b, 220), (376, SIZE // 2))
    return img, ok


def make_missing(q):
    code, drop = q["recipe"]
    root = ET.parse(emoji_path(code)).getroot()
    kept = ET.fromstring(ET.tostring(root))
    for child in [c for i, c in enumerate(list(kept)) if i in drop]:
        kept.remove(child)
    img = background("missing")
    paste_center(img, svg_bytes_to_image(ET.tostring(kept), 420))
    ok = background("missing")
    paste_center(ok, svg_bytes_to_image(ET.tostring(root), 420))
    return img, ok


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


def logic_item_size(item, unit, fnt):
    kind, value = item.split(":", 1)
    if kind == "t" and value != "→":
        return int(ImageDraw.Draw(Image.new("RGBA", (1, 1))).textlength(value, font=fnt)) + 8
    if kind == "s":
        return int(unit * 0.8)
    if value == "→":
        return int(unit * 0.7)
    return unit


def draw_logic(rows, solved=None):
    img = background("logic")
    unit = 150 if len(rows) < 3 else 110
    while True:
        fnt = font(int(unit * 0.78))
        widths = [sum(logic_item_size(i, unit, fnt) for i in row) + 18 * (len(row) - 1)
                  for row in rows]
        if max(widths) <= 470 and unit * len(rows) + 26 * (len(rows) - 1) <= 470:
            break
        unit -= 4
    d = ImageDraw.Draw(img)
    total_h = unit * len(rows) + 26 * (len(rows) - 1)
    y = (SIZE - total_h) // 2 + unit // 2
    for row, width in zip(rows, widths):
        x = (SIZE - width) // 2
        for item in row:
            if item == "t:?" and solved:
                item = solved
            w = logic_item_size(item, unit, fnt)
            kind, value = item.split(":", 1)
            if value == "→":
                emoji_size = int(unit * 0.6)
                paste_center(img, emoji("27a1", emoji_size), (x + w // 2, y))
            elif kind == "t":
                colour = ACCENT if value == "?" or item == solved else INK
                d.text((x + w // 2, y), value, font=fnt, fill=colour + (255,), anchor="mm")
            else:
                size = int(unit * (0.8 if kind == "s" else 0.92))
                paste_center(img, emoji(value, size), (x + w // 2, y))
            x += w + 18
        y += unit + 26
    return img


def make_logic(q):
    rows, solved = q["recipe"]
    return draw_logic(rows), check_badge(draw_logic(rows, solved), center=(452, 452), radius=36)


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


MAKERS = {"shadow": make_shadow, "eyes": make_eyes, "face": make_face, "missing": make_missing,
          "country": make_country, "logic": make_logic, "overall": make_overall}


def write_properties(path, header, entries):
    with open(path, "w", encoding="utf-8") as f:
        f.write(header)
        for key, value in entries:
            f.write(f"{key}={value}\n")


def main():
    os.makedirs(IMAGES, exist_ok=True)
    os.makedirs(MODEL, exist_ok=True)
    for old in os.listdir(IMAGES):
        os.remove(os.path.join(IMAGES, old))
    questions = catalogue.all_questions()
    records = []
    for q in questions:
        img, ok = MAKERS[q["prefix"]](q)
        save_jpeg(img, q["name"])
        save_jpeg(ok, q["name"] + "_ok")
        records.append({"name": q["name"], "questionType": q["type"], "spriteName": q["name"],
                        "words": "words_" + q["name"]})
    with open(os.path.join(MODEL, "questions.json"), "w", encoding="utf-8") as f:
        json.dump({"questions": records}, f, ensure_ascii=False, indent=2)
        f.write("\n")
    headers = {
        "en": "# Answers of the questions, one key per question; \"|\" separates two words.\n",
        "ru": "# Ответы на вопросы, по ключу на вопрос; \"|\" разделяет два слова. Ё пишется как Е.\n",
    }
    for locale in ("en", "ru"):
        write_properties(os.path.join(RES, "languages", locale, "words.properties"),
                         headers[locale], [("words_" + q["name"], q[locale]) for q in questions])
    print(len(questions), "questions")


if __name__ == "__main__":
    sys.exit(main())
