"""Questions' own titles: the game shows the title of a question's type over its picture
("QuestionType_logic" = "What does it make?"), unless the question's catalogue record names a
title of its own ("title", a text key of languages/*/main.properties). Logic questions are of
several kinds, and the type's title fits the rebuses and sums; the odd ones out and the rows
that go on get the title of their kind."""

# kind -> the text key of its title.
KEYS = {
    "odd": "QuestionTitle_odd_one_out",
    "next": "QuestionTitle_what_comes_next",
}

# The kind of a generated Logic question, by its source in the candidate table.
SOURCE_KINDS = {
    "template:odd-one-out": "odd",
    "template:pattern": "next",
}

# The kind of a Logic question of the first 84 (their source is "first84") that is a row to go
# on; the others there are rebuses and sums and keep the type's title.
FIRST84_KINDS = {
    "logic_caterpillar": "next",
    "logic_egg_chick": "next",
    "logic_doubling": "next",
}


def kind(row):
    """The kind of a question whose type's title does not fit it, or None."""
    if row["type"] != "Logic":
        return None
    return SOURCE_KINDS.get(row["source"]) or FIRST84_KINDS.get(row["id"])


def key(row):
    """The text key of a question's own title, or None where its type's title stands."""
    k = kind(row)
    return KEYS[k] if k else None
