"""The candidate table: one line per candidate, tab-separated, in a fixed order, so that it
is rebuilt byte for byte from the same sources and review. Scores and recipes are JSON."""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
PATH = os.path.join(HERE, "candidates.tsv")
COLUMNS = ("place", "id", "type", "source", "en", "ru", "familiarity", "difficulty", "verdict",
           "reason", "scores", "recipe")


def cell(value):
    if isinstance(value, (dict, list)) or value is None:
        value = json.dumps(value, ensure_ascii=False, sort_keys=True, separators=(",", ":"))
    text = str(value)
    assert "\t" not in text and "\n" not in text, text
    return text


def write(rows, path=PATH):
    kept = sorted((r for r in rows if r["verdict"] == "keep"), key=lambda r: r["place"])
    dropped = sorted((r for r in rows if r["verdict"] != "keep"),
                     key=lambda r: (r["type"], r["id"], r["source"]))
    with open(path, "w", encoding="utf-8") as f:
        f.write("\t".join(COLUMNS) + "\n")
        for r in kept + dropped:
            f.write("\t".join(cell(r.get(c, "")) for c in COLUMNS) + "\n")


def read(path=PATH):
    rows = []
    with open(path, encoding="utf-8") as f:
        header = f.readline().rstrip("\n").split("\t")
        for line in f:
            r = dict(zip(header, line.rstrip("\n").split("\t")))
            r["scores"] = json.loads(r["scores"])
            r["recipe"] = json.loads(r["recipe"])
            r["place"] = int(r["place"]) if r["place"] else None
            rows.append(r)
    return rows


def catalogue(path=PATH):
    """The kept questions in play order."""
    return sorted((r for r in read(path) if r["verdict"] == "keep"), key=lambda r: r["place"])
