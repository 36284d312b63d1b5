#!/usr/bin/python3
"""Makes every question picture and its solved variant, the catalogue (with the own title of
each question that has one, see titles.py) and both words tables from the kept rows of the
candidate table (candidates.tsv), in their places.

Pictures are 512x512 baseline JPEGs composed with Pillow from Twemoji SVGs (CC-BY 4.0),
flag-icons SVGs (MIT) and @svg-maps/world outlines (CC-BY 4.0), rasterised by librsvg.
"""
import json
import os
import sys

import draw_country
import draw_eyes
import draw_face
import draw_logic
import draw_missing
import draw_overall
import draw_shadow
import table
import titles
from common import RES
from pictures import IMAGES, MODEL, save_jpeg

LOGIC_TEMPLATES = ("count", "sum", "pattern", "odd")


def draw(q):
    """The picture and the solved picture of one question."""
    t, recipe = q["type"], q["recipe"]
    if t == "Shadow":
        return draw_shadow.make_shadow(q)
    if t == "Eyes":
        return draw_eyes.make_eyes(q)
    if t == "Face":
        return draw_face.make_face(q)
    if t == "Missing":
        return draw_missing.make_missing(q)
    if t == "Country":
        return draw_country.make_map(q) if recipe[0] == "map" else draw_country.make_country(q)
    if t == "Logic":
        if isinstance(recipe[0], str) and recipe[0] in LOGIC_TEMPLATES:
            return draw_logic.make_template(q)
        return draw_logic.make_logic(q)
    if t == "Overall":
        return draw_overall.make_overall(q)
    raise ValueError(f"{q['id']}: no drawing for type {t}")


def write_properties(path, header, entries):
    with open(path, "w", encoding="utf-8") as f:
        f.write(header)
        for key, value in entries:
            f.write(f"{key}={value}\n")


def main():
    os.makedirs(IMAGES, exist_ok=True)
    os.makedirs(MODEL, exist_ok=True)
    for old in os.listdir(IMAGES):
        os.remove(os.path.join(IMAGES, old))
    questions = table.catalogue()
    records = []
    for q in questions:
        img, ok = draw(q)
        save_jpeg(img, q["id"])
        save_jpeg(ok, q["id"] + "_ok")
        record = {"name": q["id"], "questionType": q["type"], "spriteName": q["id"],
                  "words": "words_" + q["id"]}
        if titles.key(q):
            record["title"] = titles.key(q)
        records.append(record)
    with open(os.path.join(MODEL, "questions.json"), "w", encoding="utf-8") as f:
        json.dump({"questions": records}, f, ensure_ascii=False, indent=2)
        f.write("\n")
    headers = {
        "en": "# Answers of the questions, one key per question; \"|\" separates two words.\n",
        "ru": "# Ответы на вопросы, по ключу на вопрос; \"|\" разделяет два слова. Ё пишется как Е.\n",
    }
    for locale in ("en", "ru"):
        write_properties(os.path.join(RES, "languages", locale, "words.properties"),
                         headers[locale], [("words_" + q["id"], q[locale]) for q in questions])
    print(len(questions), "questions")


if __name__ == "__main__":
    sys.exit(main())
