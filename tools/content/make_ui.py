#!/usr/bin/python3
"""Draws the UI art into resources/ui/ and copies the font into resources/fonts/.

Everything is drawn with Pillow; a few icons put a Twemoji glyph (CC-BY 4.0) on a badge.
The art is drawn at three densities from the same figures: resources/ui/ at 100 pixels per
world unit, resources/ui@2x/ and ui@3x/ at 200 and 300, each picture exactly 2 and 3 times the
size of its 1x twin and of the same name, so a renderer that draws at a higher density takes
the denser set and every outline stays smooth.
"""
import math
import os
import shutil
import sys

from PIL import Image, ImageChops, ImageDraw, ImageFilter

from common import (FONT_DIR, RES, emoji, font, paste_center, rounded_mask, shadow, text_center,
                    vertical_gradient)

DENSITIES = {1: "ui", 2: "ui@2x", 3: "ui@3x"}

# The corner radius of a question picture (of 512 px) and of its frame; the game rounds the
# picture with the same fraction of its side (QuestionImageController::CornerFraction).
PICTURE_CORNER = 28

VIOLET_TOP = (58, 38, 120)
VIOLET_BOTTOM = (112, 58, 160)


class Art:
    """The drawing at one density: every figure below is in 1x pixels and goes through px()."""

    def __init__(self, k):
        self.k = k
        self.out = os.path.join(RES, DENSITIES[k])

    def px(self, v):
        return int(round(v * self.k))

    def box(self, *values):
        return [self.px(v) for v in values]

    def save(self, img, name, size):
        want = (self.px(size[0]), self.px(size[1]))
        assert img.size == want, (name, img.size, want)
        img.save(os.path.join(self.out, name + ".png"), optimize=True)

    def shadow(self, img, offset, blur, opacity):
        return shadow(img, offset=(self.px(offset[0]), self.px(offset[1])), blur=blur * self.k,
                      opacity=opacity)

    def pill(self, size, top, bottom, radius, border=None):
        """A glossy rounded rectangle: gradient body, a lighter upper half and a darker rim."""
        w, h = size
        W, H = self.px(w), self.px(h)
        body = vertical_gradient((W, H), top, bottom)
        mask = rounded_mask((W, H), self.px(radius))
        out = Image.new("RGBA", (W, H), (0, 0, 0, 0))
        out.paste(body, (0, 0), mask)
        gloss = Image.new("RGBA", (W, H), (255, 255, 255, 0))
        ImageDraw.Draw(gloss).rounded_rectangle(
            [self.px(6), self.px(4), W - self.px(7), self.px(h // 2)],
            radius=self.px(max(2, radius - 6)), fill=(255, 255, 255, 46))
        out.alpha_composite(gloss)
        if border:
            ImageDraw.Draw(out).rounded_rectangle(
                [self.px(1), self.px(1), W - self.px(2), H - self.px(2)], radius=self.px(radius),
                outline=border, width=self.px(3))
        return out

    def button(self, name, top, bottom, border):
        w, h, pad = 360, 110, 10
        canvas = Image.new("RGBA", (self.px(w + 2 * pad), self.px(h + 2 * pad)), (0, 0, 0, 0))
        canvas.alpha_composite(self.pill((w, h), top, bottom, 34, border),
                               (self.px(pad), self.px(pad - 4)))
        self.save(self.shadow(canvas, (0, 5), 5, 120), name, (w + 2 * pad, h + 2 * pad))

    def round_badge(self, size, top, bottom, border=(255, 255, 255, 230)):
        S = self.px(size)
        canvas = Image.new("RGBA", (S, S), (0, 0, 0, 0))
        inner = S - self.px(12)
        body = vertical_gradient((inner, inner), top, bottom)
        mask = Image.new("L", (inner, inner), 0)
        ImageDraw.Draw(mask).ellipse([0, 0, inner - 1, inner - 1], fill=255)
        disc = Image.new("RGBA", (inner, inner), (0, 0, 0, 0))
        disc.paste(body, (0, 0), mask)
        d = ImageDraw.Draw(disc)
        d.ellipse([self.px(2), self.px(2), inner - self.px(3), inner - self.px(3)],
                  outline=border, width=self.px(4))
        gloss = Image.new("RGBA", (inner, inner), (0, 0, 0, 0))
        ImageDraw.Draw(gloss).ellipse([inner * 0.2, inner * 0.07, inner * 0.8, inner * 0.4],
                                      fill=(255, 255, 255, 50))
        disc.alpha_composite(gloss)
        canvas.alpha_composite(disc, (self.px(6), self.px(4)))
        return self.shadow(canvas, (0, 3), 3, 110)

    def badge_with_emoji(self, name, code, top, bottom, scale=0.58, slash=False):
        size = 128
        img = self.round_badge(size, top, bottom)
        paste_center(img, emoji(code, int(size * scale * self.k)),
                     (self.px(size // 2), self.px(size // 2 - 2)))
        if slash:
            d = ImageDraw.Draw(img)
            d.line([tuple(self.box(30, 30)), tuple(self.box(98, 96))], fill=(255, 255, 255, 255),
                   width=self.px(14))
            d.line([tuple(self.box(30, 30)), tuple(self.box(98, 96))], fill=(220, 40, 60, 255),
                   width=self.px(8))
        self.save(img, name, (size, size))

    def tile_image(self, size=72, letter=None, fill_top=(255, 250, 236),
                   fill_bottom=(242, 222, 178)):
        pad = 4
        canvas = Image.new("RGBA", (self.px(size + 2 * pad), self.px(size + 2 * pad)),
                           (0, 0, 0, 0))
        body = self.pill((size, size), fill_top, fill_bottom, 16, border=(214, 186, 128, 255))
        canvas.alpha_composite(body, (self.px(pad), self.px(pad - 2)))
        canvas = self.shadow(canvas, (0, 3), 2, 130)
        if letter:
            text_center(ImageDraw.Draw(canvas),
                        (canvas.size[0] / 2, canvas.size[1] / 2 - self.px(3)), letter,
                        font(self.px(size * 0.6)), (60, 40, 100, 255))
        return canvas

    def coin(self, size=96):
        S = self.px(size)
        img = Image.new("RGBA", (S, S), (0, 0, 0, 0))
        d = ImageDraw.Draw(img)
        p = self.px
        d.ellipse([p(2), p(6), S - p(3), S - p(1)], fill=(196, 120, 10, 255))
        d.ellipse([p(2), p(2), S - p(3), S - p(5)], fill=(255, 196, 36, 255))
        d.ellipse([p(12), p(11), S - p(13), S - p(15)], fill=(246, 170, 20, 255))
        d.ellipse([p(16), p(15), S - p(17), S - p(19)], fill=(255, 210, 60, 255))
        cx, cy, r1, r2 = S / 2, S / 2 - p(2), S * 0.25, S * 0.11
        star = []
        for i in range(10):
            a = -math.pi / 2 + i * math.pi / 5
            r = r1 if i % 2 == 0 else r2
            star.append((cx + r * math.cos(a), cy + r * math.sin(a)))
        d.polygon(star, fill=(214, 130, 8, 255))
        gloss = Image.new("RGBA", img.size, (0, 0, 0, 0))
        ImageDraw.Draw(gloss).chord([p(14), p(8), S - p(15), S * 0.55], 200, 340,
                                    fill=(255, 255, 255, 70))
        img.alpha_composite(gloss)
        return img

    def cross(self, size=64):
        S = self.px(size)
        img = Image.new("RGBA", (S, S), (0, 0, 0, 0))
        d = ImageDraw.Draw(img)
        m = self.px(10)
        for width, colour in ((16, (255, 255, 255, 255)), (9, (220, 30, 60, 255))):
            d.line([(m, m), (S - m, S - m)], fill=colour, width=self.px(width))
            d.line([(S - m, m), (m, S - m)], fill=colour, width=self.px(width))
        return img

    def background(self, w=540, h=960):
        W, H, p = self.px(w), self.px(h), self.px
        img = vertical_gradient((W, H), VIOLET_TOP, VIOLET_BOTTOM).convert("RGBA")
        glow = Image.new("RGBA", (W, H), (0, 0, 0, 0))
        ImageDraw.Draw(glow).ellipse([p(-120), p(80), W + p(120), p(620)],
                                     fill=(255, 255, 255, 40))
        img.alpha_composite(glow.filter(ImageFilter.GaussianBlur(60 * self.k)))
        marks = Image.new("RGBA", (W, H), (0, 0, 0, 0))
        d = ImageDraw.Draw(marks)
        f = font(p(54))
        for row in range(0, h // 120 + 1):
            for col in range(0, w // 120 + 1):
                x = col * 120 + (60 if row % 2 else 0) + 30
                y = row * 120 + 40
                d.text((p(x), p(y)), "?" if (row + col) % 2 else "A", font=f,
                       fill=(255, 255, 255, 14), anchor="mm")
        img.alpha_composite(marks)
        return img

    def panel(self, w=480, h=600):
        pad, p = 14, self.px
        canvas = Image.new("RGBA", (p(w + 2 * pad), p(h + 2 * pad)), (0, 0, 0, 0))
        body = vertical_gradient((p(w), p(h)), (255, 255, 255), (238, 232, 250))
        mask = rounded_mask((p(w), p(h)), p(36))
        panel = Image.new("RGBA", (p(w), p(h)), (0, 0, 0, 0))
        panel.paste(body, (0, 0), mask)
        d = ImageDraw.Draw(panel)
        d.rounded_rectangle([p(2), p(2), p(w) - p(3), p(h) - p(3)], radius=p(36),
                            outline=(122, 84, 196, 255), width=p(6))
        canvas.alpha_composite(panel, (p(pad), p(pad - 4)))
        return self.shadow(canvas, (0, 8), 8, 140)

    def picture_frame(self, size=512, radius=PICTURE_CORNER, width=8, rim=2):
        """The frame laid over a question picture's edge: a white rounded ring with a violet rim
        inside, exactly as large as the picture, clear inside and out. The game rounds the
        picture's corners with the same radius, so the ring hides the cut."""
        p, k = self.px, 4
        S = p(size) * k

        def ring(inset, thickness):
            out = rounded_mask((S, S), p(radius) * k - inset, inset)
            hole = rounded_mask((S, S), max(0, p(radius) * k - inset - thickness),
                                inset + thickness)
            return ImageChops.subtract(out, hole)

        img = Image.new("RGBA", (S, S), (122, 84, 196, 0))
        img.putalpha(ring(0, p(width + rim) * k))
        white = Image.new("RGBA", (S, S), (255, 255, 255, 255))
        img.paste(white, (0, 0), ring(0, p(width) * k))
        # Drawn four times as large and brought down: smooth curves at every density.
        return img.resize((p(size), p(size)), Image.LANCZOS)

    def toast(self, w=460, h=96):
        pad, p = 8, self.px
        canvas = Image.new("RGBA", (p(w + 2 * pad), p(h + 2 * pad)), (0, 0, 0, 0))
        ImageDraw.Draw(canvas).rounded_rectangle([p(pad), p(pad), p(pad + w), p(pad + h)],
                                                 radius=p(h // 2), fill=(30, 20, 60, 225))
        return canvas

    def slot(self, w=64, h=10):
        p = self.px
        img = Image.new("RGBA", (p(w), p(h + 4)), (0, 0, 0, 0))
        ImageDraw.Draw(img).rounded_rectangle([p(2), p(2), p(w) - p(3), p(h + 1)],
                                              radius=p(h // 2), fill=(255, 255, 255, 255))
        return img

    def hint_icons(self):
        size = 128
        # Random letter: a tile with a question mark.
        img = self.round_badge(size, (150, 230, 60), (100, 190, 20))
        paste_center(img, self.tile_image(54, "?"), (self.px(size // 2), self.px(size // 2 - 2)))
        self.save(img, "random_letter", (size, size))
        # First and last: a row of tiles whose two ends are lit.
        img = self.round_badge(size, (130, 110, 220), (86, 62, 180))
        lit = self.tile_image(32, None, (255, 236, 120), (255, 200, 0))
        dim = self.tile_image(32, None, (255, 255, 255), (200, 192, 225))
        for i, t in enumerate((lit, dim, lit)):
            img.alpha_composite(t, (self.px(12 + i * 34), self.px(size // 2 - 22)))
        self.save(img, "first_and_last", (size, size))
        # Remove redundant: a wastebasket.
        self.badge_with_emoji("remove_redundant", "1f5d1", (255, 176, 70), (238, 120, 16),
                              scale=0.56)

    def logo(self, text, name):
        w, h, p = 540, 200, self.px
        img = Image.new("RGBA", (p(w), p(h)), (0, 0, 0, 0))
        d = ImageDraw.Draw(img)
        # The line breaks are chosen at 1x so that every density breaks alike.
        one_line = d.textlength(text, font=font(76)) < w - 40
        lines = [text] if one_line else text.split(" ")
        fsize = 76 if len(lines) == 1 else 64
        f = font(p(fsize))
        y0 = h / 2 - (len(lines) - 1) * fsize * 0.55
        for i, line in enumerate(lines):
            y = y0 + i * fsize * 1.1
            text_center(d, (p(w / 2), p(y + 5)), line, f, (40, 20, 80, 200), stroke=p(8),
                        stroke_fill=(40, 20, 80, 200))
            text_center(d, (p(w / 2), p(y)), line, f, (255, 217, 0, 255), stroke=p(7),
                        stroke_fill=(120, 50, 160, 255))
        self.save(img, name, (w, h))

    def app_icon(self, size=512):
        p = self.px
        S = p(size)
        img = Image.new("RGBA", (S, S), (0, 0, 0, 0))
        body = vertical_gradient((S, S), (124, 72, 220), (62, 36, 140))
        img.paste(body, (0, 0), rounded_mask((S, S), p(96)))
        d = ImageDraw.Draw(img)
        # A framed picture with a question mark tile in front.
        d.rounded_rectangle(self.box(86, 70, 426, 350), radius=p(28), fill=(255, 255, 255, 255))
        d.rounded_rectangle(self.box(108, 92, 404, 328), radius=p(18),
                            fill=(120, 200, 250, 255))
        d.polygon([tuple(self.box(*xy)) for xy in ((108, 328), (210, 190), (300, 328))],
                  fill=(90, 170, 80, 255))
        d.polygon([tuple(self.box(*xy))
                   for xy in ((220, 328), (320, 210), (404, 300), (404, 328))],
                  fill=(60, 140, 60, 255))
        d.ellipse(self.box(320, 112, 376, 168), fill=(255, 210, 40, 255))
        t = self.tile_image(150, "?")
        img.alpha_composite(t, (S // 2 - t.size[0] // 2, p(300)))
        self.save(img, "icon", (size, size))

    def text_badge(self, name, text, top, bottom, size_px=60):
        img = self.round_badge(128, top, bottom)
        text_center(ImageDraw.Draw(img), (self.px(64), self.px(60)), text, font(self.px(size_px)),
                    (255, 255, 255, 255))
        self.save(img, name, (128, 128))

    def close_icon(self):
        img = self.round_badge(96, (255, 110, 110), (210, 40, 60))
        d = ImageDraw.Draw(img)
        for a, b in (((32, 30), (64, 62)), ((64, 30), (32, 62))):
            d.line([tuple(self.box(*a)), tuple(self.box(*b))], fill=(255, 255, 255, 255),
                   width=self.px(10))
        self.save(img, "close", (96, 96))

    def draw_all(self):
        os.makedirs(self.out, exist_ok=True)
        for old in os.listdir(self.out):
            os.remove(os.path.join(self.out, old))
        self.button("button", (92, 170, 255), (40, 104, 214), (30, 80, 170, 255))
        self.button("button_green", (140, 222, 70), (70, 168, 24), (50, 130, 20, 255))
        self.button("button_orange", (255, 190, 70), (240, 122, 18), (190, 90, 10, 255))
        self.button("button_red", (255, 110, 110), (206, 40, 62), (160, 24, 44, 255))
        self.save(self.slot(), "slot", (64, 14))
        self.save(self.cross(), "cross", (64, 64))
        self.save(self.tile_image(), "tile", (80, 80))
        self.save(self.panel(), "panel", (508, 628))
        self.save(self.picture_frame(), "picture_frame", (512, 512))
        self.save(self.toast(), "toast", (476, 112))
        self.save(self.coin(), "coin", (96, 96))
        self.save(self.background(), "background", (540, 960))
        self.hint_icons()
        blue = ((255, 255, 255), (206, 196, 238))
        self.badge_with_emoji("settings", "2699", *blue)
        self.badge_with_emoji("sound_on", "1f50a", *blue)
        self.badge_with_emoji("sound_off", "1f507", *blue)
        self.badge_with_emoji("music_on", "1f3b5", *blue)
        self.badge_with_emoji("music_off", "1f3b5", *blue, slash=True)
        self.badge_with_emoji("menu", "1f3e0", *blue)
        self.badge_with_emoji("share", "1f4e4", (140, 222, 70), (70, 168, 24))
        self.badge_with_emoji("video", "1f3ac", (255, 190, 70), (240, 122, 18))
        self.badge_with_emoji("achievements", "1f3c6", (255, 190, 70), (240, 122, 18))
        self.badge_with_emoji("language", "1f310", *blue)
        self.text_badge("vk", "VK", (90, 140, 210), (60, 100, 170), 48)
        self.text_badge("fb", "f", (90, 120, 220), (50, 80, 170), 76)
        self.close_icon()
        self.logo("Picture Quiz", "logo_en")
        self.logo("Угадай картинку", "logo_ru")
        self.app_icon()


def main():
    for k in sorted(DENSITIES):
        Art(k).draw_all()
    fonts = os.path.join(RES, "fonts")
    os.makedirs(fonts, exist_ok=True)
    for weight in ("Bold", "ExtraBold"):
        shutil.copy(os.path.join(FONT_DIR, f"Manrope-{weight}.ttf"), fonts)
    for k, folder in sorted(DENSITIES.items()):
        out = os.path.join(RES, folder)
        total = sum(os.path.getsize(os.path.join(out, n)) for n in os.listdir(out))
        print(f"{folder}: {len(os.listdir(out))} pictures, {total // 1024} KiB")


if __name__ == "__main__":
    sys.exit(main())
