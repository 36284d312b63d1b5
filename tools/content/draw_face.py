"""Face (two in one): the left half of one emoji and the right half of another (or top and
bottom); solved: both side by side."""
from PIL import Image, ImageDraw

from common import emoji, paste_center
from pictures import SIZE, background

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
