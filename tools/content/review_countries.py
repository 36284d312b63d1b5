"""The reviewer's judgements on countries: names where world-countries' common name is not
what a player says or does not fit, and how famous each country is. The fame tiers order the
Country questions (word frequency would not: JORDAN and CHAD are common words for other
reasons) and decide which flag of a look-alike pair stays.

Tier 1: every player knows it. 2: most know it. 3: a player who follows the news. 4: few.
"""

# cca2 -> (EN, RU), or a reason it is left out. Russian writes Е for Ё.
NAMES = {
    "us": ("USA", "США"),
    "gb": ("BRITAIN", "БРИТАНИЯ"),
    "tr": ("TURKEY", "ТУРЦИЯ"),
    "za": ("SOUTH AFRICA", "ЮЖНАЯ АФРИКА"),
    "ba": ("BOSNIA", "БОСНИЯ"),
    "bs": ("BAHAMAS", "БАГАМЫ"),
    "cg": ("CONGO", "КОНГО"),
    "va": ("VATICAN", "ВАТИКАН"),
    "by": ("BELARUS", "БЕЛОРУССИЯ"),
}
# Words a player knows that the word lists lack, each with why it is fair.
KNOWN_WORDS = {
    "США": "the usual Russian name of the USA (an abbreviation, which hunspell-ru leaves out)",
}
LEFT_OUT = {
    "cd": "its Russian name is 32 characters; CONGO is the other Congo's answer",
    "kp": "СЕВЕРНАЯ КОРЕЯ is 14 characters",
    "nz": "НОВАЯ ЗЕЛАНДИЯ is 14 characters",
    "sa": "САУДОВСКАЯ АРАВИЯ is 17 characters",
    "ae": "no short name in both languages (UAE/ОАЭ are abbreviations)",
}

TIERS_TEXT = """
1: us ca mx br ar gb fr de it es pt ru cn jp in au kr eg tr gr se ch nl ua pl za
2: no fi dk ie be at cz hu il ir iq th vn id ph pk ng ke ma co pe cl cu jm is kz mn af
   sa ve bo ec uy py hr rs ro bg by sk si ee lv lt ge am az sg my np bd lk sy lb jo kw qa
   dz tn ly et so sd gh sn cm tz ug zw cg mg ma ba al me mc va lu cy mt nz kp ae bs ht
3: ao mz zm na bw ml ne td mr er dj rw bi mw ls sz gn lr sl ci bj tg bf ga gq cf ss uz tj
   kg tm kh la mm bt bn om ye bh md mk ad sm li gt hn sv ni cr pa do tt bb gy sr bz fj pg
4: ki tv nr vu ws to dm gd lc vc kn ag mh fm pw sb sc mv km cv st tl mu
"""


def tiers():
    out = {}
    tier = None
    for token in TIERS_TEXT.split():
        if token.endswith(":"):
            tier = int(token[:-1])
        else:
            out.setdefault(token, tier)
    return out


TIERS = tiers()
