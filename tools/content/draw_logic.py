"""Logic: a rebus of pictures, signs and digits with a question mark where the answer goes;
solved: the answer in its place."""
from PIL import Image, ImageDraw

from common import emoji, font, paste_center
from pictures import ACCENT, INK, SIZE, background, check_badge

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


def chunks(items, n):
    return [items[i:i + n] for i in range(0, len(items), n)]


def group_rows(item, count):
    """count small copies of an emoji in rows of at most five."""
    return chunks([f"s:{item}"] * count, 5)


def template_rows(recipe):
    """The rows of a generated Logic question and what the solved picture shows for "?"."""
    kind = recipe[0]
    if kind == "count":
        _, item, n = recipe
        return group_rows(item, n) + [["t:=", "t:?"]], f"t:{n}"
    if kind == "sum":
        _, item, a, b = recipe
        return group_rows(item, a) + [["t:+"]] + group_rows(item, b) + [["t:=", "t:?"]], \
            f"t:{a + b}"
    if kind == "pattern":
        _, seq, answer = recipe
        cells = [f"e:{c}" for c in seq] + ["t:?"]
        return chunks(cells, 3), f"e:{answer}"
    raise ValueError(f"unknown Logic template {kind}")


def make_odd(recipe):
    """Four pictures, one of which is not like the others; solved: that one ringed."""
    _, items, place = recipe
    img = background("logic")
    centres = [(150, 150), (362, 150), (150, 362), (362, 362)]
    for code, centre in zip(items, centres):
        paste_center(img, emoji(code, 170), centre)
    mark = Image.new("RGBA", img.size, (0, 0, 0, 0))
    d = ImageDraw.Draw(mark)
    d.ellipse([226, 226, 286, 286], fill=(255, 255, 255, 235), outline=INK + (255,), width=4)
    d.text((256, 254), "?", font=font(44), fill=ACCENT + (255,), anchor="mm")
    img.alpha_composite(mark)
    ok = background("logic")
    for code, centre in zip(items, centres):
        paste_center(ok, emoji(code, 170), centre)
    cx, cy = centres[place]
    ImageDraw.Draw(ok).ellipse([cx - 104, cy - 104, cx + 104, cy + 104],
                               outline=ACCENT + (255,), width=10)
    return img, check_badge(ok, center=(452, 452), radius=36)


def make_template(q):
    recipe = q["recipe"]
    if recipe[0] == "odd":
        return make_odd(recipe)
    rows, solved = template_rows(recipe)
    return draw_logic(rows), check_badge(draw_logic(rows, solved), center=(452, 452), radius=36)
