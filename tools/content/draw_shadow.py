"""Shadow: the emoji as one dark silhouette; solved: in colour."""
from common import emoji, paste_center, shadow
from pictures import INK, background, silhouette

def make_shadow(q):
    (code,) = q["recipe"]
    pic = emoji(code, 380)
    img = background("shadow")
    paste_center(img, silhouette(pic, INK))
    ok = background("shadow")
    paste_center(ok, shadow(pic, offset=(0, 6), blur=6, opacity=70))
    return img, ok
