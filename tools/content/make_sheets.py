#!/usr/bin/python3
"""Contact sheets of the catalogue for review by eye: every question picture in play order,
64 a sheet, its place and English answer under it and the Russian answer below, as small
JPEGs in docs/content/; and docs/content/README.md with the counts per type and the drop
table's counts by reason.

Usage: make_sheets.py [OUT]   (default: docs/content of the repository)
       make_sheets.py --missing-proposals OUT   (sheets of the parts a reviewer may name)
"""
import os
import re
import sys

from PIL import Image

import sheets
import table
from common import ROOT
from pictures import IMAGES

QUALITY = 62
THUMB = 96  # the committed sheets are kept small; review sheets use the larger default


REVIEW_KINDS = (  # words of a reviewer's reason -> the kind of reason it is
    (("not picked",), "not picked among the proposed parts"),
    (("still looks whole", "reads as a white horse"), "the object still looks whole"),
    (("not an eye", "not eyes", "spots, not", "highlights"), "the shapes found are not eyes"),
    (("animal fits", "animal of that colour", "any face", "any small", "OCTOPUS fits",
      "which guard", "band tells too little"), "the eyes tell too little"),
    (("fits as well", "fit as well", "general word"), "another word fits the outline as well"),
    (("plain", "shapeless", "blob", "lump", "reads as", "tells little", "nothing says",
      "could be", "spool", "bits"), "the outline tells too little"),
    (("share an outline",), "the halves do not share an outline"),
    (("alcohol", "religion", "death", "smoking", "crude", "gambling", "family game",
      "toy gun"), "not for this game"),
    (("a smiley", "a symbol", "a sign", "a chart", "a gesture"), "a symbol, sign or smiley"),
    (("hyphen",), "its name has a hyphen"),
    (("characters", "too long"), "its name is too long"),
    (("few know", "rare", "unknown", "obscure"), "too little known"),
    (("Japanese", "Chinese", "Indian", "proper name"), "known in one culture only"),
    (("differ", "not the same", "not HERB", "now means", "a БИНТ", "ПРЯЖА", "is any box",
      "electric socket", "also a weight", "not what one sees", "is the "),
     "the names differ in meaning, or one is another question's answer"),
    (("no shared", "no short", "no one name", "two words", "no shared name"),
     "no one short name in both languages"),
)


def reason_kind(reason):
    """The kind of a drop's reason, without the names and figures that make each its own."""
    if reason.startswith("review: "):
        text = reason[8:]
        for words, kind in REVIEW_KINDS:
            if any(w in text for w in words):
                return "review: " + kind
        return "review: " + text.split(":")[0]
    if reason.startswith("left-out group: "):
        return reason.split("/")[0]
    kind = re.sub(r"'[^']*'", "'…'", reason)
    kind = re.sub(r"\b[a-z]+(_[a-z0-9]+)+\b", "…", kind)
    kind = re.sub(r"\d+(\.\d+)?%?", "N", kind)
    kind = re.sub(r"\b[A-ZА-Я][A-ZА-Я ]+\b", "…", kind)
    return kind


def missing_proposals(out):
    """Review sheets of every fair removal of every named emoji: the picture without the
    part, "CODE SHAPE" and the share of pixels that changed under it."""
    import review_names
    import shapes
    from draw_missing import without_shapes

    from common import svg_bytes_to_image

    tiles = []
    for code in sorted(review_names.NAMES):
        for p in shapes.fair_removals(code):
            img = without_shapes(code, [p["shape"]])
            # The part taken away shows as a faint red ghost, so the sheet tells what it is.
            part = svg_bytes_to_image(shapes.only(shapes.read_svg(code), {p["shape"]}), 420)
            ghost = Image.new("RGBA", part.size, (230, 0, 40, 0))
            ghost.putalpha(part.getchannel("A").point(lambda a: a * 45 // 100))
            img.alpha_composite(ghost, (46, 46))
            tiles.append((img, f"{code} {p['shape']}",
                          f"{review_names.NAMES[code][0]} {p['changed']:.0%}"))
    os.makedirs(out, exist_ok=True)
    for n, img in enumerate(sheets.sheets(tiles, "Missing: proposed parts")):
        img.save(os.path.join(out, f"missing-proposals-{n + 1:02d}.jpg"), "JPEG", quality=80)
    print(len(tiles), "proposals")
    return 0


def main(argv):
    if len(argv) > 2 and argv[1] == "--missing-proposals":
        return missing_proposals(argv[2])
    out = argv[1] if len(argv) > 1 else os.path.join(ROOT, "docs", "content")
    os.makedirs(out, exist_ok=True)
    for old in os.listdir(out):
        if old.startswith("catalogue-") and old.endswith(".jpg"):
            os.remove(os.path.join(out, old))
    rows = table.read()
    kept = sorted((r for r in rows if r["verdict"] == "keep"), key=lambda r: r["place"])
    tiles = []
    for r in kept:
        with Image.open(os.path.join(IMAGES, r["id"] + ".jpg")) as img:
            tiles.append((img.copy(), f"{r['place']}. {r['en'].replace('|', ' + ')}",
                          r["ru"].replace("|", " + ")))
    for n, img in enumerate(sheets.sheets(tiles, "Picture Quiz catalogue", THUMB)):
        img.save(os.path.join(out, f"catalogue-{n + 1:02d}.jpg"), "JPEG", quality=QUALITY,
                 optimize=True)
    per_type, reasons = {}, {}
    for r in kept:
        per_type[r["type"]] = per_type.get(r["type"], 0) + 1
    for r in rows:
        if r["verdict"] == "drop":
            key = (r["type"], reason_kind(r["reason"]))
            reasons[key] = reasons.get(key, 0) + 1
    with open(os.path.join(out, "README.md"), "w", encoding="utf-8") as f:
        f.write("# The question catalogue\n\n")
        f.write("`tools/content/make_sheets.py` makes these sheets from "
                "`tools/content/candidates.tsv`, the candidate table that "
                "`scripts/make-content` builds the catalogue from. Each sheet shows 64 "
                "question pictures in play order with the English and the Russian answer.\n\n")
        f.write(f"{len(kept)} questions:\n\n| type | questions |\n|---|---|\n")
        for t in sorted(per_type):
            f.write(f"| {t} | {per_type[t]} |\n")
        f.write(f"\n{sum(reasons.values())} candidates dropped, by reason (the table gives "
                "each one's own reason):\n\n| type | reason | dropped |\n|---|---|---|\n")
        for (t, kind), n in sorted(reasons.items(), key=lambda kv: (kv[0][0], -kv[1], kv[0])):
            f.write(f"| {t} | {kind.replace('|', '/')} | {n} |\n")
    print(f"{(len(tiles) + sheets.PER_SHEET - 1) // sheets.PER_SHEET} sheets in {out}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
