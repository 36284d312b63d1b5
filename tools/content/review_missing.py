"""The reviewer's Missing questions: among the parts propose.py suggests (one top-level shape
of an emoji whose removal changes 3-30% of its pixels in one compact place), those where the
picture plainly lacks something a person names, with that name in both languages. Each line:
"CODE SHAPE[,SHAPE] EN / RU"; or "CODE SHAPE - reason" for a suggestion judged unfit. Every
other suggestion was looked at on the review sheets (make_sheets.py --missing-proposals) and
not picked: without its part the object still looks whole, or the part has no short name the
two languages share, or its name is another question's answer."""

PARTS_TEXT = """
1f339 0 STEM / СТЕБЕЛЬ
1f308 1 RED / КРАСНЫЙ
1f308 4 GREEN / ЗЕЛЕНЫЙ
1f37d 3 FORK / ВИЛКА
1f422 0 HEAD / ГОЛОВА
1f427 0 FEET / ЛАПЫ
1f454 1 TIE / ГАЛСТУК
1f6de 2 TIRE / ШИНА
1f947 2 MEDAL / МЕДАЛЬ
1f6cf 4 PILLOW / ПОДУШКА
1f95b 1 MILK / МОЛОКО
2615 4 COFFEE / КОФЕ
1f984 1 MANE / ГРИВА
1f98f 4 HORN / РОГ
26f3 4 FLAG / ФЛАГ
260e 0 RECEIVER / ТРУБКА
1f388 0 STRING / НИТКА
1f4a3 2 FUSE / ФИТИЛЬ
1fabc 0 TENTACLES / ЩУПАЛЬЦА
1f5e1 0,1 BLADE / КЛИНОК
1f40c 2,3 SHELL / РАКОВИНА
1f4f7 2,3,4,6 LENS / ОБЪЕКТИВ
1fa9c 2,3 RUNG / СТУПЕНЬКА
1f3ed 0,1,4 CHIMNEYS / ТРУБЫ
1f3a9 2 RIBBON / ЛЕНТА
1f992 3 SPOTS / ПЯТНА
1f3c6 0 HANDLES / РУЧКИ
2708 1 WINGS / КРЫЛЬЯ
1f407 0,1,2,3 EARS / УШИ
1f988 2 FIN / ПЛАВНИК
1fa91 7 - the seat only pales: the chair still looks whole
1fab0 1 - the wings are faint already: the fly still looks whole
1f951 1 - the pit stays: the avocado still looks whole
1fad9 1 - the lid stays: the jar still looks whole
1f45e 1 - the laces stay: the shoe still looks whole
1faa5 5 - the bristles stay: the toothbrush still looks whole
1f9e2 2 - the visor stays: the cap still looks whole
1f3e0 3 - the roof's lines stay: the house still looks whole
1f426 1 - the wing stays: the bird still looks whole
1f9ed 1 - the needle stays: the compass still looks whole
1fab4 0 - the pot stays: the plant still looks whole
1f99e 0 - both claws stay: the lobster still looks whole
1f993 7 - without its stripes the zebra reads as a white horse
"""


def parse(text):
    parts, drops = {}, {}
    for line in text.strip().splitlines():
        code, shapes, rest = line.split(" ", 2)
        key = (code, tuple(int(s) for s in shapes.split(",")))
        if rest.startswith("- "):
            drops[key] = rest[2:]
        else:
            en, ru = (p.strip() for p in rest.split(" / "))
            parts[key] = (en, ru)
    return parts, drops


PARTS, DROPS = parse(PARTS_TEXT)
