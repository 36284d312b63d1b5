"""The gates every answer passes before a person looks at its picture: it fits the slots and
the pool as the game lays them out, uses only letters the pool can draw, and each of its words
is one a player knows: a SUBTLEX-US rank of at most 20,000 or a SCOWL class of at most 50 in
English, a word hunspell-ru knows in Russian."""
import os

import sources
from check_content import MAX_POOL_LETTERS, MAX_WORD_UNITS, WORD_SEPARATOR, read_properties
from common import RES

MAX_RANK = 20000
MAX_SCOWL = 50


def alphabet(locale):
    """The letters the pool draws from: the locale's alphabet but its last character."""
    table = {}
    with open(os.path.join(RES, "languages", locale, "main.properties"), "rb") as f:
        read_properties(f.read(), table, "main.properties")
    return set(table["alphabet"][0][:-1])


ALPHABETS = {"en": alphabet("en"), "ru": alphabet("ru")}


def plain_words(answer):
    """The separate words of an answer: split at the word separator and at spaces."""
    return [w for part in answer.split(WORD_SEPARATOR) for w in part.split(" ") if w]


def layout_fault(answer, locale):
    """Why the answer does not fit the game's slots and pool, or None."""
    parts = answer.split(WORD_SEPARATOR)
    letters = 0
    for part in parts:
        bare = part.replace(" ", "")
        letters += len(bare)
        if len(bare) < 2:
            return f"'{part}' is shorter than two letters"
        if len(part.encode("utf-16-le")) // 2 > MAX_WORD_UNITS:
            return f"'{part}' is longer than {MAX_WORD_UNITS} characters"
        if part != part.strip() or "  " in part:
            return f"'{part}' has stray spaces"
        foreign = sorted({c for c in bare if c not in ALPHABETS[locale]})
        if foreign:
            return f"'{part}' uses {''.join(foreign)}, not among the pool's letters"
    if letters > MAX_POOL_LETTERS:
        return f"'{answer}' has {letters} letters, the pool holds {MAX_POOL_LETTERS}"
    return None


def english_rank(word):
    """The SUBTLEX-US rank of the word, or None when it is not in the list."""
    return sources.subtlex_ranks().get(word.lower())


def english_known(word):
    rank = english_rank(word)
    scowl = sources.scowl_classes().get(word.lower())
    return (rank is not None and rank <= MAX_RANK) or (scowl is not None and scowl <= MAX_SCOWL)


def familiarity(en):
    """The rarest word's SUBTLEX rank (a missing word counts as 60,000): lower is better."""
    ranks = [english_rank(w) or 60000 for w in plain_words(en)]
    return max(ranks) if ranks else 60000


class Checker:
    """Word gates over many answers at once (hunspell is asked once for every Russian word).
    `known` are words the reviewer vouches for that the lists lack."""

    def __init__(self, answers, known=()):
        words = {w for _, ru in answers for w in plain_words(ru)}
        self.unknown_ru = sources.hunspell_unknown(words) - set(known)

    def fault(self, en, ru):
        for answer, locale in ((en, "en"), (ru, "ru")):
            problem = layout_fault(answer, locale)
            if problem:
                return f"{locale}: {problem}"
        rare = [w for w in plain_words(en) if not english_known(w)]
        if rare:
            return f"en: {' '.join(rare)} is rare (SUBTLEX rank > {MAX_RANK}, not in SCOWL 50)"
        unknown = [w for w in plain_words(ru) if w in self.unknown_ru]
        if unknown:
            return f"ru: {' '.join(unknown)} is not in hunspell-ru"
        return None
