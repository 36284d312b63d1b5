#!/usr/bin/python3
"""Draws the UI art into resources/ui/ and copies the font into resources/fonts/.

Everything is drawn with Pillow; a few icons put a Twemoji glyph (CC-BY 4.0) on a badge.
"""
import math
import os
import shutil
import sys

from PIL import Image, ImageDraw, ImageFilter

from common import (FONT_DIR, RES, emoji, font, paste_center, rounded_mask, shadow, text_center,
                    vertical_gradient)

OUT = os.path.join(RES, "ui")

VIOLET_TOP = (58, 38, 120)
VIOLET_BOTTOM = (112, 58, 160)


def save(img, name):
    img.save(os.path.join(OUT, name + ".png"), optimize=True)


def pill(size, top, bottom, radius, border=None):
    """A glossy rounded rectangle: gradient body, a lighter upper half and a darker rim."""
    w, h = size
    body = vertical_gradient(size, top, bottom)
    mask = rounded_mask(size, radius)
    out = Image.new("RGBA", size, (0, 0, 0, 0))
    out.paste(body, (0, 0), mask)
    gloss = Image.new("RGBA", size, (255, 255, 255, 0))
    ImageDraw.Draw(gloss).rounded_rectangle([6, 4, w - 7, h // 2], radius=max(2, radius - 6),
                                            fill=(255, 255, 255, 46))
    out.alpha_composite(gloss)
    if border:
        ImageDraw.Draw(out).rounded_rectangle([1, 1, w - 2, h - 2], radius=radius, outline=border,
                                              width=3)
    return out


def button(name, top, bottom, border):
    w, h, pad = 360, 110, 10
    canvas = Image.new("RGBA", (w + 2 * pad, h + 2 * pad), (0, 0, 0, 0))
    canvas.alpha_composite(pill((w, h), top, bottom, 34, border), (pad, pad - 4))
    save(shadow(canvas, offset=(0, 5), blur=5, opacity=120), name)


def round_badge(size, top, bottom, border=(255, 255, 255, 230)):
    canvas = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    inner = size - 12
    body = vertical_gradient((inner, inner), top, bottom)
    mask = Image.new("L", (inner, inner), 0)
    ImageDraw.Draw(mask).ellipse([0, 0, inner - 1, inner - 1], fill=255)
    disc = Image.new("RGBA", (inner, inner), (0, 0, 0, 0))
    disc.paste(body, (0, 0), mask)
    d = ImageDraw.Draw(disc)
    d.ellipse([2, 2, inner - 3, inner - 3], outline=border, width=4)
    gloss = Image.new("RGBA", (inner, inner), (0, 0, 0, 0))
    ImageDraw.Draw(gloss).ellipse([inner * 0.2, inner * 0.07, inner * 0.8, inner * 0.4],
                                  fill=(255, 255, 255, 50))
    disc.alpha_composite(gloss)
    canvas.alpha_composite(disc, (6, 4))
    return shadow(canvas, offset=(0, 3), blur=3, opacity=110)


def badge_with_emoji(name, code, top, bottom, scale=0.58, slash=False):
    size = 128
    img = round_badge(size, top, bottom)
    paste_center(img, emoji(code, int(size * scale)), (size // 2, size // 2 - 2))
    if slash:
        d = ImageDraw.Draw(img)
        d.line([(30, 30), (98, 96)], fill=(255, 255, 255, 255), width=14)
        d.line([(30, 30), (98, 96)], fill=(220, 40, 60, 255), width=8)
    save(img, name)


def tile_image(size=72, letter=None, fill_top=(255, 250, 236), fill_bottom=(242, 222, 178)):
    pad = 4
    canvas = Image.new("RGBA", (size + 2 * pad, size + 2 * pad), (0, 0, 0, 0))
    body = pill((size, size), fill_top, fill_bottom, 16, border=(214, 186, 128, 255))
    canvas.alpha_composite(body, (pad, pad - 2))
    canvas = shadow(canvas, offset=(0, 3), blur=2, opacity=130)
    if letter:
        text_center(ImageDraw.Draw(canvas), (canvas.size[0] / 2, canvas.size[1] / 2 - 3), letter,
                    font(int(size * 0.6)), (60, 40, 100, 255))
    return canvas


def coin(size=96):
    img = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.ellipse([2, 6, size - 3, size - 1], fill=(196, 120, 10, 255))
    d.ellipse([2, 2, size - 3, size - 5], fill=(255, 196, 36, 255))
    d.ellipse([12, 11, size - 13, size - 15], fill=(246, 170, 20, 255))
    d.ellipse([16, 15, size - 17, size - 19], fill=(255, 210, 60, 255))
    cx, cy, r1, r2 = size / 2, size / 2 - 2, size * 0.25, size * 0.11
    star = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        r = r1 if i % 2 == 0 else r2
        star.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    d.polygon(star, fill=(214, 130, 8, 255))
    gloss = Image.new("RGBA", img.size, (0, 0, 0, 0))
    ImageDraw.Draw(gloss).chord([14, 8, size - 15, size * 0.55], 200, 340, fill=(255, 255, 255, 70))
    img.alpha_composite(gloss)
    return img


def cross(size=64):
    img = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    m = 10
    for width, colour in ((16, (255, 255, 255, 255)), (9, (220, 30, 60, 255))):
        d.line([(m, m), (size - m, size - m)], fill=colour, width=width)
        d.line([(size - m, m), (m, size - m)], fill=colour, width=width)
    return img


def background(w=540, h=960):
    img = vertical_gradient((w, h), VIOLET_TOP, VIOLET_BOTTOM).convert("RGBA")
    glow = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    ImageDraw.Draw(glow).ellipse([-120, 80, w + 120, 620], fill=(255, 255, 255, 40))
    img.alpha_composite(glow.filter(ImageFilter.GaussianBlur(60)))
    marks = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(marks)
    f = font(54)
    for row in range(0, h // 120 + 1):
        for col in range(0, w // 120 + 1):
            x = col * 120 + (60 if row % 2 else 0) + 30
            y = row * 120 + 40
            d.text((x, y), "?" if (row + col) % 2 else "A", font=f, fill=(255, 255, 255, 14),
                   anchor="mm")
    img.alpha_composite(marks)
    return img


def panel(w=480, h=600):
    pad = 14
    canvas = Image.new("RGBA", (w + 2 * pad, h + 2 * pad), (0, 0, 0, 0))
    body = vertical_gradient((w, h), (255, 255, 255), (238, 232, 250))
    mask = rounded_mask((w, h), 36)
    p = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    p.paste(body, (0, 0), mask)
    d = ImageDraw.Draw(p)
    d.rounded_rectangle([2, 2, w - 3, h - 3], radius=36, outline=(122, 84, 196, 255), width=6)
    canvas.alpha_composite(p, (pad, pad - 4))
    return shadow(canvas, offset=(0, 8), blur=8, opacity=140)


def toast(w=460, h=96):
    pad = 8
    canvas = Image.new("RGBA", (w + 2 * pad, h + 2 * pad), (0, 0, 0, 0))
    ImageDraw.Draw(canvas).rounded_rectangle([pad, pad, pad + w, pad + h], radius=h // 2,
                                             fill=(30, 20, 60, 225))
    return canvas


def slot(w=64, h=10):
    img = Image.new("RGBA", (w, h + 4), (0, 0, 0, 0))
    ImageDraw.Draw(img).rounded_rectangle([2, 2, w - 3, h + 1], radius=h // 2,
                                          fill=(255, 255, 255, 255))
    return img


def hint_icons():
    size = 128
    # Random letter: a tile with a question mark.
    img = round_badge(size, (150, 230, 60), (100, 190, 20))
    paste_center(img, tile_image(54, "?"), (size // 2, size // 2 - 2))
    save(img, "random_letter")
    # First and last: a row of tiles whose two ends are lit.
    img = round_badge(size, (130, 110, 220), (86, 62, 180))
    lit = tile_image(32, None, (255, 236, 120), (255, 200, 0))
    dim = tile_image(32, None, (255, 255, 255), (200, 192, 225))
    for i, t in enumerate((lit, dim, lit)):
        img.alpha_composite(t, (12 + i * 34, size // 2 - 22))
    save(img, "first_and_last")
    # Remove redundant: a wastebasket.
    badge_with_emoji("remove_redundant", "1f5d1", (255, 176, 70), (238, 120, 16), scale=0.56)


def logo(text, name):
    f = font(76)
    w, h = 540, 200
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    words = text.split(" ")
    lines = [text] if d.textlength(text, font=f) < w - 40 else words
    fsize = 76 if len(lines) == 1 else 64
    f = font(fsize)
    y0 = h / 2 - (len(lines) - 1) * fsize * 0.55
    for i, line in enumerate(lines):
        y = y0 + i * fsize * 1.1
        text_center(d, (w / 2, y + 5), line, f, (40, 20, 80, 200), stroke=8,
                    stroke_fill=(40, 20, 80, 200))
        text_center(d, (w / 2, y), line, f, (255, 217, 0, 255), stroke=7,
                    stroke_fill=(120, 50, 160, 255))
    save(img, name)


def app_icon(size=512):
    img = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    body = vertical_gradient((size, size), (124, 72, 220), (62, 36, 140))
    img.paste(body, (0, 0), rounded_mask((size, size), 96))
    d = ImageDraw.Draw(img)
    # A framed picture with a question mark tile in front.
    d.rounded_rectangle([86, 70, 426, 350], radius=28, fill=(255, 255, 255, 255))
    d.rounded_rectangle([108, 92, 404, 328], radius=18, fill=(120, 200, 250, 255))
    d.polygon([(108, 328), (210, 190), (300, 328)], fill=(90, 170, 80, 255))
    d.polygon([(220, 328), (320, 210), (404, 300), (404, 328)], fill=(60, 140, 60, 255))
    d.ellipse([320, 112, 376, 168], fill=(255, 210, 40, 255))
    t = tile_image(150, "?")
    img.alpha_composite(t, (size // 2 - t.size[0] // 2, 300))
    save(img, "icon")


def text_badge(name, text, top, bottom, size_px=60):
    img = round_badge(128, top, bottom)
    text_center(ImageDraw.Draw(img), (64, 60), text, font(size_px), (255, 255, 255, 255))
    save(img, name)


def close_icon():
    img = round_badge(96, (255, 110, 110), (210, 40, 60))
    d = ImageDraw.Draw(img)
    for a, b in (((32, 30), (64, 62)), ((64, 30), (32, 62))):
        d.line([a, b], fill=(255, 255, 255, 255), width=10)
    save(img, "close")


def main():
    os.makedirs(OUT, exist_ok=True)
    button("button", (92, 170, 255), (40, 104, 214), (30, 80, 170, 255))
    button("button_green", (140, 222, 70), (70, 168, 24), (50, 130, 20, 255))
    button("button_orange", (255, 190, 70), (240, 122, 18), (190, 90, 10, 255))
    button("button_red", (255, 110, 110), (206, 40, 62), (160, 24, 44, 255))
    save(slot(), "slot")
    save(cross(), "cross")
    save(tile_image(), "tile")
    save(panel(), "panel")
    save(toast(), "toast")
    save(coin(), "coin")
    save(background(), "background")
    hint_icons()
    blue = ((255, 255, 255), (206, 196, 238))
    badge_with_emoji("settings", "2699", *blue)
    badge_with_emoji("sound_on", "1f50a", *blue)
    badge_with_emoji("sound_off", "1f507", *blue)
    badge_with_emoji("music_on", "1f3b5", *blue)
    badge_with_emoji("music_off", "1f3b5", *blue, slash=True)
    badge_with_emoji("menu", "1f3e0", *blue)
    badge_with_emoji("share", "1f4e4", (140, 222, 70), (70, 168, 24))
    badge_with_emoji("video", "1f3ac", (255, 190, 70), (240, 122, 18))
    badge_with_emoji("achievements", "1f3c6", (255, 190, 70), (240, 122, 18))
    badge_with_emoji("language", "1f310", *blue)
    text_badge("vk", "VK", (90, 140, 210), (60, 100, 170), 48)
    text_badge("fb", "f", (90, 120, 220), (50, 80, 170), 76)
    close_icon()
    logo("Picture Quiz", "logo_en")
    logo("Угадай картинку", "logo_ru")
    app_icon()
    fonts = os.path.join(RES, "fonts")
    os.makedirs(fonts, exist_ok=True)
    for weight in ("Bold", "ExtraBold"):
        shutil.copy(os.path.join(FONT_DIR, f"Manrope-{weight}.ttf"), fonts)
    for name in sorted(os.listdir(OUT)):
        print(name, Image.open(os.path.join(OUT, name)).size)


if __name__ == "__main__":
    sys.exit(main())
