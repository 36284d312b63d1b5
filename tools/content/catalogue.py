"""The question catalogue: every candidate question, its answers and how its picture is made.

Each entry: name, type, difficulty (1 easy .. 10 hard), English answer, Russian answer, and the
picture recipe read by make_pictures.py. Words of an answer are separated by "|"; only Face
questions have two words. Russian answers write Е for Ё.

Entries listed in DROPPED were made, looked at on the contact sheet and judged unfair; they stay
here so the judgement is recorded and the pipeline does not bring them back.
"""

# Shadow: a silhouette of one picture; solved: the picture in colour.
SHADOW = [
    ("apple", 1, "APPLE", "ЯБЛОКО", "1f34e"),
    ("banana", 1, "BANANA", "БАНАН", "1f34c"),
    ("elephant", 2, "ELEPHANT", "СЛОН", "1f418"),
    ("giraffe", 2, "GIRAFFE", "ЖИРАФ", "1f992"),
    ("airplane", 3, "AIRPLANE", "САМОЛЕТ", "2708"),
    ("guitar", 3, "GUITAR", "ГИТАРА", "1f3b8"),
    ("umbrella", 3, "UMBRELLA", "ЗОНТ", "2602"),
    ("scissors", 4, "SCISSORS", "НОЖНИЦЫ", "2702"),
    ("key", 4, "KEY", "КЛЮЧ", "1f511"),
    ("snail", 5, "SNAIL", "УЛИТКА", "1f40c"),
    ("bicycle", 5, "BICYCLE", "ВЕЛОСИПЕД", "1f6b2"),
    ("dinosaur", 6, "DINOSAUR", "ДИНОЗАВР", "1f996"),
    ("camel", 6, "CAMEL", "ВЕРБЛЮД", "1f42b"),
    ("kangaroo", 7, "KANGAROO", "КЕНГУРУ", "1f998"),
    ("cactus", 7, "CACTUS", "КАКТУС", "1f335"),
    ("anchor", 8, "ANCHOR", "ЯКОРЬ", "2693"),
    ("teapot", 8, "TEAPOT", "ЧАЙНИК", "1fad6"),
    ("pineapple", 9, "PINEAPPLE", "АНАНАС", "1f34d"),
]

# Eyes: only a band of the picture shows; band = (centre as a fraction of the height, height).
EYES = [
    ("owl", 2, "OWL", "СОВА", "1f989", (0.26, 0.20)),
    ("frog", 2, "FROG", "ЛЯГУШКА", "1f438", (0.24, 0.20)),
    ("penguin", 3, "PENGUIN", "ПИНГВИН", "1f427", (0.16, 0.20)),
    ("robot", 3, "ROBOT", "РОБОТ", "1f916", (0.41, 0.18)),
    ("koala", 4, "KOALA", "КОАЛА", "1f428", (0.55, 0.18)),
    ("clown", 4, "CLOWN", "КЛОУН", "1f921", (0.33, 0.18)),
    ("ghost", 5, "GHOST", "ПРИВИДЕНИЕ", "1f47b", (0.35, 0.20)),
    ("alien", 5, "ALIEN", "ПРИШЕЛЕЦ", "1f47d", (0.48, 0.20)),
    ("raccoon", 6, "RACCOON", "ЕНОТ", "1f99d", (0.48, 0.16)),
    ("pumpkin", 6, "PUMPKIN", "ТЫКВА", "1f383", (0.43, 0.18)),
    ("hamster", 7, "HAMSTER", "ХОМЯК", "1f439", (0.56, 0.16)),
    ("octopus", 8, "OCTOPUS", "ОСЬМИНОГ", "1f419", (0.57, 0.16)),
]

# Face (two in one): halves of two pictures joined; solved: both side by side.
# mode: "v" = left half of the first and right half of the second, "h" = top and bottom,
# "blend" = the two laid over each other.
FACE = [
    ("cat_dog", 1, "CAT|DOG", "КОШКА|СОБАКА", ("1f431", "1f436"), "v"),
    ("pig_cow", 2, "PIG|COW", "СВИНЬЯ|КОРОВА", ("1f437", "1f42e"), "v"),
    ("fox_wolf", 3, "FOX|WOLF", "ЛИСА|ВОЛК", ("1f98a", "1f43a"), "v"),
    ("monkey_panda", 4, "MONKEY|PANDA", "ОБЕЗЬЯНА|ПАНДА", ("1f435", "1f43c"), "v"),
    ("bear_mouse", 4, "BEAR|MOUSE", "МЕДВЕДЬ|МЫШЬ", ("1f43b", "1f42d"), "v"),
    ("lion_tiger", 5, "LION|TIGER", "ЛЕВ|ТИГР", ("1f981", "1f42f"), "v"),
    ("horse_zebra", 6, "HORSE|ZEBRA", "ЛОШАДЬ|ЗЕБРА", ("1f434", "1f993"), "v"),
    ("orange_lemon", 7, "ORANGE|LEMON", "АПЕЛЬСИН|ЛИМОН", ("1f34a", "1f34b"), "h"),
    ("sun_moon", 8, "SUN|MOON", "СОЛНЦЕ|ЛУНА", ("1f31e", "1f31d"), "v"),
    ("pear_peach", 9, "PEAR|PEACH", "ГРУША|ПЕРСИК", ("1f350", "1f351"), "v"),
]

# Missing: one real part of the picture removed (indices of top-level shapes of the SVG).
MISSING = [
    ("candles", 2, "CANDLES", "СВЕЧИ", "1f382", (6, 7, 8, 9, 10, 11)),
    ("trunk", 2, "TRUNK", "ХОБОТ", "1f418", (1,)),
    ("wheel", 3, "WHEEL", "КОЛЕСО", "1f697", (2, 3)),
    ("tail", 3, "TAIL", "ХВОСТ", "1f41f", (0,)),
    ("hands", 4, "HANDS", "СТРЕЛКИ", "23f0", (6,)),
    ("handle", 4, "HANDLE", "РУЧКА", "2602", (0,)),
    ("sail", 5, "SAIL", "ПАРУС", "26f5", (3,)),
    ("screen", 5, "SCREEN", "ЭКРАН", "1f4fa", (3,)),
    ("yellow", 6, "YELLOW", "ЖЕЛТЫЙ", "1f6a6", (2,)),
    ("horn", 6, "HORN", "РОГ", "1f984", (6, 7)),
    ("eraser", 7, "ERASER", "ЛАСТИК", "270f", (1,)),
    ("petals", 8, "PETALS", "ЛЕПЕСТКИ", "1f33b", (1,)),
    ("beard", 8, "BEARD", "БОРОДА", "1f385", (6,)),
]

# Country: a flag (flag-icons code).
COUNTRY = [
    ("japan", 1, "JAPAN", "ЯПОНИЯ", "jp"),
    ("canada", 2, "CANADA", "КАНАДА", "ca"),
    ("usa", 2, "USA", "США", "us"),
    ("brazil", 3, "BRAZIL", "БРАЗИЛИЯ", "br"),
    ("germany", 3, "GERMANY", "ГЕРМАНИЯ", "de"),
    ("italy", 4, "ITALY", "ИТАЛИЯ", "it"),
    ("china", 4, "CHINA", "КИТАЙ", "cn"),
    ("india", 5, "INDIA", "ИНДИЯ", "in"),
    ("spain", 5, "SPAIN", "ИСПАНИЯ", "es"),
    ("switzerland", 6, "SWITZERLAND", "ШВЕЙЦАРИЯ", "ch"),
    ("greece", 6, "GREECE", "ГРЕЦИЯ", "gr"),
    ("sweden", 7, "SWEDEN", "ШВЕЦИЯ", "se"),
    ("mexico", 8, "MEXICO", "МЕКСИКА", "mx"),
    ("south_korea", 9, "SOUTH KOREA", "ЮЖНАЯ КОРЕЯ", "kr"),
]

# Logic: a small rebus or sum. Each row is a list of items: an emoji code ("e:1f34e"), text
# ("t:+"), or a small emoji ("s:1f34e"). "?" marks the answer; the solved picture shows `solved`
# (an item) in its place.
LOGIC = [
    ("three_apples", 1, "THREE", "ТРИ",
     [["e:1f34e", "t:+", "e:1f34e", "t:+", "e:1f34e"], ["t:=", "t:?"]], "t:3"),
    ("hands_sum", 2, "SEVEN", "СЕМЬ", [["e:1f590", "t:+", "e:270c"], ["t:=", "t:?"]], "t:7"),
    ("caterpillar", 3, "BUTTERFLY", "БАБОЧКА", [["e:1f41b", "t:→", "t:?"]], "e:1f98b"),
    ("egg_chick", 3, "CHICKEN", "КУРИЦА", [["e:1f95a", "t:→", "e:1f423"], ["t:→", "t:?"]],
     "e:1f414"),
    ("sun_rain", 4, "RAINBOW", "РАДУГА", [["e:2600", "t:+", "e:1f327"], ["t:=", "t:?"]],
     "e:1f308"),
    ("ice_fire", 4, "WATER", "ВОДА", [["e:1f9ca", "t:+", "e:1f525"], ["t:=", "t:?"]], "e:1f4a7"),
    ("bee_flower", 5, "HONEY", "МЕД", [["e:1f41d", "t:+", "e:1f33c"], ["t:=", "t:?"]], "e:1f36f"),
    ("lemonade", 6, "LEMONADE", "ЛИМОНАД",
     [["e:1f34b", "t:+", "e:1f4a7", "t:+", "e:1f9ca"], ["t:=", "t:?"]], "e:1f964"),
    ("fruit_sum", 7, "FOUR", "ЧЕТЫРЕ",
     [["s:1f34e", "t:+", "s:1f34e", "t:=", "t:10"], ["s:1f34c", "t:+", "s:1f34e", "t:=", "t:9"],
      ["s:1f34c", "t:=", "t:?"]], "t:4"),
    ("doubling", 8, "SIXTEEN", "ШЕСТНАДЦАТЬ", [["t:1", "t:2", "t:4"], ["t:8", "t:?"]], "t:16"),
]

# Overall: a scene made of several pictures; background colours (top, bottom).
OVERALL = [
    ("beach", 2, "BEACH", "ПЛЯЖ", ["26f1", "2600", "1f30a", "1f980", "1f41a"],
     ((120, 196, 246), (200, 232, 252)), "sea"),
    ("winter", 2, "WINTER", "ЗИМА", ["2744", "1f6f7", "1f9e3", "1f9e4", "1f3bf"],
     ((200, 226, 250), (250, 252, 255))),
    ("school", 3, "SCHOOL", "ШКОЛА", ["1f3eb", "1f4da", "1f392", "1f4d0", "1f58d"],
     ((200, 232, 255), (232, 246, 210))),
    ("space", 3, "SPACE", "КОСМОС", ["1f680", "1f30d", "1f319", "2b50", "1fa90"],
     ((20, 24, 70), (60, 40, 110))),
    ("hospital", 4, "HOSPITAL", "БОЛЬНИЦА", ["1f3e5", "1f691", "1f489", "1f48a", "1fa7a"],
     ((220, 240, 250), (250, 250, 250))),
    ("forest", 4, "FOREST", "ЛЕС", ["1f332", "1f333", "1f344", "1f994", "1f332"],
     ((200, 236, 200), (120, 180, 110))),
    ("farm", 5, "FARM", "ФЕРМА", ["1f69c", "1f404", "1f416", "1f413", "1f33e"],
     ((170, 220, 250), (200, 230, 150))),
    ("kitchen", 6, "KITCHEN", "КУХНЯ", ["1f373", "1f944", "1f52a", "1f372", "1f9c2"],
     ((255, 240, 220), (240, 220, 200))),
    ("party", 6, "PARTY", "ПРАЗДНИК", ["1f389", "1f388", "1f381", "1f38a", "1f973"],
     ((255, 220, 240), (250, 240, 200))),
    ("music", 7, "MUSIC", "МУЗЫКА", ["1f3bc", "1f3b9", "1f941", "1f3a4", "1f3b7"],
     ((240, 226, 255), (220, 210, 250))),
    ("travel", 8, "TRAVEL", "ПУТЕШЕСТВИЕ", ["1f9f3", "1f5fa", "1f6eb", "1f3d6", "1f4f8"],
     ((190, 230, 255), (240, 250, 255))),
    ("sport", 7, "SPORT", "СПОРТ", ["1f3c6", "26bd", "1f3c0", "1f3be", "1f947"],
     ((210, 240, 210), (160, 210, 150))),
]

# Names of candidates judged unfair on the contact sheet (see the module's doc string).
DROPPED = {
    "eyes_ghost",  # two dots on a pale band: could be any face
    "eyes_hamster",  # two eyes on yellow: any small yellow animal
    "eyes_octopus",  # two dots on purple: any purple creature
    "missing_horn",
    "missing_screen",  # a TV without its screen looks like a TV that is switched off  # without its horn the unicorn reads as a horse, so nothing seems missing
}

TYPE_OF = {"shadow": "Shadow", "eyes": "Eyes", "face": "Face", "missing": "Missing",
           "country": "Country", "logic": "Logic", "overall": "Overall"}


def all_questions():
    """Every kept candidate as a dict, in play order (easy to hard, types interleaved)."""
    groups = [("shadow", SHADOW), ("country", COUNTRY), ("face", FACE), ("eyes", EYES),
              ("logic", LOGIC), ("missing", MISSING), ("overall", OVERALL)]
    out = []
    for order, (prefix, items) in enumerate(groups):
        for position, item in enumerate(items):
            name = f"{prefix}_{item[0]}"
            if name in DROPPED:
                continue
            out.append({"name": name, "prefix": prefix, "type": TYPE_OF[prefix],
                        "difficulty": item[1], "en": item[2], "ru": item[3], "recipe": item[4:],
                        "key": (item[1], position, order)})
    out.sort(key=lambda q: q["key"])
    return out
