"""Shared helpers of the content scripts: paths, SVG rasterising, fonts, drawing."""
import os

import cairo
import gi
from PIL import Image, ImageDraw, ImageFilter, ImageFont

gi.require_version("Rsvg", "2.0")
from gi.repository import Rsvg  # noqa: E402 (the version must be chosen first)

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
RES = os.path.join(ROOT, "resources")
NODE = os.environ.get("PICQUIZ_NODE_MODULES", os.path.join(HERE, "node_modules"))
TWEMOJI = os.path.join(NODE, "@twemoji", "svg")
FLAGS = os.path.join(NODE, "flag-icons", "flags")
FONT_DIR = "/usr/share/fonts/truetype/manrope"


def font(size, weight="ExtraBold"):
    return ImageFont.truetype(os.path.join(FONT_DIR, f"Manrope-{weight}.ttf"), size)


def svg_bytes_to_image(svg, width, height=None):
    """Rasterises an SVG document with librsvg, in this process (as rsvg-convert would, pixel
    for pixel, but without a process per picture)."""
    height = height or width
    handle = Rsvg.Handle.new_from_data(svg)
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, width, height)
    viewport = Rsvg.Rectangle()
    viewport.x, viewport.y, viewport.width, viewport.height = 0, 0, width, height
    handle.render_document(cairo.Context(surface), viewport)
    surface.flush()
    # Cairo keeps premultiplied BGRA in native order; "BGRa" undoes the premultiplication.
    return Image.frombuffer("RGBA", (width, height), bytes(surface.get_data()), "raw", "BGRa",
                            surface.get_stride(), 1).copy()


def emoji_path(code):
    return os.path.join(TWEMOJI, code + ".svg")


def emoji(code, size):
    with open(emoji_path(code), "rb") as f:
        return svg_bytes_to_image(f.read(), size)


def flag(code, width, height):
    with open(os.path.join(FLAGS, "4x3", code + ".svg"), "rb") as f:
        return svg_bytes_to_image(f.read(), width, height)


def vertical_gradient(size, top, bottom):
    w, h = size
    img = Image.new("RGBA", size)
    px = ImageDraw.Draw(img)
    for y in range(h):
        t = y / max(1, h - 1)
        c = tuple(int(round(top[i] + (bottom[i] - top[i]) * t)) for i in range(len(top)))
        px.line([(0, y), (w, y)], fill=c if len(c) == 4 else c + (255,))
    return img


def rounded_mask(size, radius, inset=0):
    mask = Image.new("L", size, 0)
    ImageDraw.Draw(mask).rounded_rectangle(
        [inset, inset, size[0] - 1 - inset, size[1] - 1 - inset], radius=radius, fill=255)
    return mask


def shadow(img, offset=(0, 6), blur=6, opacity=110):
    """Puts a soft shadow of img's alpha under it, on a canvas of the same size."""
    alpha = img.getchannel("A").point(lambda a: a * opacity // 255)
    sh = Image.new("RGBA", img.size, (0, 0, 0, 0))
    sh.putalpha(alpha)
    sh = sh.filter(ImageFilter.GaussianBlur(blur))
    out = Image.new("RGBA", img.size, (0, 0, 0, 0))
    out.alpha_composite(sh, offset)
    out.alpha_composite(img)
    return out


def paste_center(base, img, center=None):
    cx, cy = center or (base.size[0] // 2, base.size[1] // 2)
    base.alpha_composite(img, (int(cx - img.size[0] / 2), int(cy - img.size[1] / 2)))


def text_center(draw, center, text, fnt, fill, stroke=0, stroke_fill=None):
    draw.text(center, text, font=fnt, fill=fill, anchor="mm", stroke_width=stroke,
              stroke_fill=stroke_fill)
