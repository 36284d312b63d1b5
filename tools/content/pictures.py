"""What every question picture shares: its size, backdrops, the solved badge, saving."""
import os

from PIL import Image, ImageDraw

from common import RES, shadow, vertical_gradient

SIZE = 512
IMAGES = os.path.join(RES, "questions", "images")
MODEL = os.path.join(RES, "questions", "model")
INK = (52, 36, 96)
ACCENT = (240, 122, 18)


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
