"""Questions' own titles: the game shows the title of a question's type over its picture
("QuestionType_logic" = "What does it make?"), unless the text tables hold a title of the
question's own under "QuestionTitle_" + its name. Logic questions are of several kinds, and
the type's title fits only the rebuses ("A + B = ?"): the others get the title of their kind.

make_pictures.py writes the titles into languages/*/titles.properties; check_content.py checks
that each names a question and fits the chip over the picture."""

from check_content import TITLE_PREFIX as KEY_PREFIX

FILE = "titles.properties"

# kind -> (English, Russian): short enough for the chip on one line in both languages.
TITLES = {
    "odd": ("Which is the odd one out?", "Что здесь лишнее?"),
    "next": ("What comes next?", "Что дальше?"),
    "count": ("How many?", "Сколько?"),
}

# The kind of a generated Logic question, by its source in the candidate table.
SOURCE_KINDS = {
    "template:odd-one-out": "odd",
    "template:pattern": "next",
    "template:count": "count",
    "template:sum": "count",
    "template:difference": "count",
}

# The kind of a Logic question of the first 84 (their source is "first84"); the others there
# are rebuses and keep the type's title.
FIRST84_KINDS = {
    "logic_three_apples": "count",
    "logic_hands_sum": "count",
    "logic_caterpillar": "next",
    "logic_egg_chick": "next",
    "logic_doubling": "next",
}


def kind(row):
    """The kind of a question whose type's title does not fit it, or None."""
    if row["type"] != "Logic":
        return None
    return SOURCE_KINDS.get(row["source"]) or FIRST84_KINDS.get(row["id"])


def entries(questions, locale):
    """(key, title) of every question that has its own title, in play order."""
    column = 0 if locale == "en" else 1
    return [(KEY_PREFIX + q["id"], TITLES[kind(q)][column]) for q in questions if kind(q)]
