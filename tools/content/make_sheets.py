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


REVIEW_KINDS = (  # words of a reviewer's reason -> the kind of reason it is, in a sentence
    (("fits as well", "fit as well", "general word"), "Another word fits the picture as well."),
    (("'s answer",), "Its answer is already another question's answer."),
    (("asked as",), "It is asked as a question of another type."),
    (("not picked",), "A reviewer did not pick this part among the ones proposed."),
    (("still looks whole", "reads as a white horse"),
     "Without the part, the object still looks whole."),
    (("not an eye", "not eyes", "spots, not", "highlights"), "The shapes found are not eyes."),
    (("animal fits", "animal of that colour", "any face", "any small", "OCTOPUS fits",
      "which guard", "band tells too little"),
     "The eyes tell too little: other animals or faces fit as well."),
    (("plain", "shapeless", "blob", "lump", "reads as", "tells little", "nothing says",
      "could be", "spool", "bits"), "The outline tells too little."),
    (("share an outline",), "The two halves do not share an outline."),
    (("alcohol", "religion", "death", "smoking", "crude", "gambling", "family game",
      "toy gun"), "Not for a family game (alcohol, religion, death, smoking, gambling, guns)."),
    (("a smiley", "a symbol", "a sign", "a chart", "a gesture"),
     "A symbol, a sign or a smiley, not a thing one names."),
    (("hyphen",), "Its name has a hyphen."),
    (("characters", "too long"), "Its name is too long."),
    (("few know", "few Russians", "rare", "unknown", "obscure"), "Too little known."),
    (("Japanese", "Chinese", "Indian", "proper name", "a currency"),
     "Known in one culture only."),
    (("differ", "not the same", "not HERB", "now means", "a БИНТ", "ПРЯЖА", "is any box",
      "electric socket", "also a weight", "not what one sees", "is the "),
     "The English and the Russian name differ in meaning, or one is another question's "
     "answer."),
    (("no shared", "no short", "no one name", "two words", "no shared name", "neither is sure",
      "not both sure"), "No one short name that is sure in both languages."),
)

LANGUAGES = {"en": "English", "ru": "Russian"}

GATE_KINDS = (  # the automatic gates' reasons -> the same in a sentence
    (r"left-out group: flags", "Flag emoji are left out: countries have questions of their own."),
    (r"left-out group: symbols", "Symbols are left out."),
    (r"left-out group: smileys-emotion", "Smileys and hearts are left out."),
    (r"left-out group: people-body", "People, body parts and gestures are left out."),
    (r"left-out group: component", "Skin tones and hair styles are left out: they are parts "
     "of other emoji."),
    (r"a person or animal variant", "Variants of another emoji (a man's or a woman's form, a "
     "skin tone, emoji joined into one) are left out."),
    (r"a clock face", "Clock faces are left out."),
    (r"(en|ru): '.*' is longer than \d+ characters", "The {lang} name is longer than 12 "
     "letters."),
    (r"(en|ru): '.*' uses .*not among the pool's letters", "The {lang} name has a hyphen or an "
     "apostrophe, which the letter tiles do not have."),
    (r"(en): .* is rare", "The English word is rare: not among the 20,000 most used words "
     "(SUBTLEX-US) nor in the common word list (SCOWL 50)."),
    (r"(ru): .* is not in hunspell-ru", "The Russian word is not in the Russian dictionary "
     "(hunspell-ru)."),
    (r"flag looks like", "Its flag looks like the flag of a better-known country."),
    (r"no pair of eyes", "No eyes were found in its shapes."),
    (r".* colours in the band", "The eye band has fewer than three colours."),
    (r"answer ", "Its answer is already another question's answer."),
    (r"only \d+ pictures carry the tag", "Fewer than five pictures carry its tag, too few for "
     "a scene."),
    (r"fills .* of its box", "Its silhouette fills more than 85% of its box."),
    (r"its outline is close to a disc", "Its outline is close to a disc."),
)


def reason_kind(reason):
    """The kind of a drop's reason in a plain sentence, without the names and figures that make
    each its own."""
    if reason.startswith("review: "):
        text = reason[8:]
        for words, kind in REVIEW_KINDS:
            if any(w in text for w in words):
                return kind
        raise ValueError(f"a reviewer's reason of no known kind: {reason!r}")
    for pattern, kind in GATE_KINDS:
        m = re.match(pattern, reason)
        if m:
            return kind.format(lang=LANGUAGES.get(m.group(1)) if m.groups() else "")
    raise ValueError(f"a gate's reason of no known kind: {reason!r}")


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
        f.write(f"\n{sum(reasons.values())} candidates dropped, by reason (the candidate table "
                "gives each one's own reason; a type of \"any\" is a drop before a type was "
                "chosen):\n\n| type | reason | dropped |\n|---|---|---|\n")
        for (t, kind), n in sorted(reasons.items(), key=lambda kv: (kv[0][0], -kv[1], kv[0])):
            f.write(f"| {'any' if t == '-' else t} | {kind.replace('|', '/')} | {n} |\n")
    print(f"{(len(tiles) + sheets.PER_SHEET - 1) // sheets.PER_SHEET} sheets in {out}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
