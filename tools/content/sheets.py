"""Contact sheets: pictures in a grid of 8 by 8, with two lines of text under each (the English
and the Russian answer, or a candidate's name and the reason it was dropped)."""
from PIL import Image, ImageDraw

from common import font

COLUMNS, ROWS = 8, 8
PER_SHEET = COLUMNS * ROWS
THUMB = 120
LABEL = 34


def sheet(tiles, title="", thumb=THUMB):
    """tiles: (picture, first line, second line) each; at most PER_SHEET of them."""
    head = 30 if title else 0
    cell_w, cell_h = thumb + 8, thumb + LABEL + 8
    img = Image.new("RGB", (COLUMNS * cell_w + 8, head + ROWS * cell_h + 8), (250, 250, 252))
    d = ImageDraw.Draw(img)
    if title:
        d.text((10, 6), title, font=font(18, "Bold"), fill=(40, 30, 70))
    small = font(12, "Bold")
    for n, (picture, first, second) in enumerate(tiles):
        x = 8 + (n % COLUMNS) * cell_w
        y = head + 8 + (n // COLUMNS) * cell_h
        img.paste(picture.convert("RGB").resize((thumb, thumb), Image.LANCZOS), (x, y))
        for k, line in enumerate((first, second)):
            while line and d.textlength(line, font=small) > thumb + 6:
                line = line[:-1]
            d.text((x + thumb / 2, y + thumb + 3 + 15 * k), line, font=small,
                   fill=(40, 30, 70) if k == 0 else (150, 40, 60), anchor="ma")
    return img


def sheets(tiles, title, thumb=THUMB):
    """All the sheets for a list of tiles, PER_SHEET a sheet, titled "title (n/N)"."""
    chunks = [tiles[i:i + PER_SHEET] for i in range(0, len(tiles), PER_SHEET)]
    return [sheet(chunk, f"{title} ({n + 1}/{len(chunks)})", thumb)
            for n, chunk in enumerate(chunks)]
