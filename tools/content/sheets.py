"""Contact sheets: pictures in a grid of 8 by 8, with two lines of text under each (the English
and the Russian answer, or a candidate's name and the reason it was dropped)."""
from functools import lru_cache

from PIL import Image, ImageDraw

from common import font as _font

font = lru_cache(maxsize=None)(_font)

COLUMNS, ROWS = 8, 8
PER_SHEET = COLUMNS * ROWS
THUMB = 120
LABEL = 34


def label_lines(d, text, width, size=12):
    """A label as (line, font) pairs that fit `width`: one line, smaller as needed down to
    size - 2, else broken at spaces (a word that still does not fit is drawn smaller)."""
    for n in range(size, size - 3, -1):
        if d.textlength(text, font=font(n, "Bold")) <= width:
            return [(text, font(n, "Bold"))]
    small = font(size - 1, "Bold")
    lines, line = [], ""
    for word in text.split(" "):
        wider = f"{line} {word}" if line else word
        if line and d.textlength(wider, font=small) > width:
            lines.append(line)
            line = word
        else:
            line = wider
    lines.append(line)
    fitted = []
    for line in lines:
        n = size - 1
        while n > 6 and d.textlength(line, font=font(n, "Bold")) > width:
            n -= 1
        fitted.append((line, font(n, "Bold")))
    return fitted


def sheet(tiles, title="", thumb=THUMB):
    """tiles: (picture, first line, second line) each; at most PER_SHEET of them. A label too
    wide for its picture is drawn smaller or on more lines, never cut."""
    probe = ImageDraw.Draw(Image.new("RGB", (1, 1)))
    labels = [[(label_lines(probe, first, thumb + 6), 0), (label_lines(probe, second, thumb + 6), 1)]
              for _, first, second in tiles]
    lines = max([sum(len(part) for part, _ in label) for label in labels] + [2])
    head = 30 if title else 0
    cell_w, cell_h = thumb + 8, thumb + LABEL + 15 * (lines - 2) + 8
    img = Image.new("RGB", (COLUMNS * cell_w + 8, head + ROWS * cell_h + 8), (250, 250, 252))
    d = ImageDraw.Draw(img)
    if title:
        d.text((10, 6), title, font=font(18, "Bold"), fill=(40, 30, 70))
    for n, ((picture, _, _), label) in enumerate(zip(tiles, labels)):
        x = 8 + (n % COLUMNS) * cell_w
        y = head + 8 + (n // COLUMNS) * cell_h
        img.paste(picture.convert("RGB").resize((thumb, thumb), Image.LANCZOS), (x, y))
        k = 0
        for part, colour in label:
            for line, face in part:
                d.text((x + thumb / 2, y + thumb + 3 + 15 * k), line, font=face,
                       fill=(40, 30, 70) if colour == 0 else (150, 40, 60), anchor="ma")
                k += 1
    return img


def sheets(tiles, title, thumb=THUMB):
    """All the sheets for a list of tiles, PER_SHEET a sheet, titled "title (n/N)"."""
    chunks = [tiles[i:i + PER_SHEET] for i in range(0, len(tiles), PER_SHEET)]
    return [sheet(chunk, f"{title} ({n + 1}/{len(chunks)})", thumb)
            for n, chunk in enumerate(chunks)]
