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
1f3e0 3 ROOF / КРЫША
1f3ed 3 CHIMNEYS / ТРУБЫ
1f40c 2 SHELL / РАКОВИНА
1f422 0 HEAD / ГОЛОВА
1f426 1 WING / КРЫЛО
1fab0 1 WINGS / КРЫЛЬЯ
1f427 0 FEET / ЛАПЫ
1f454 1 TIE / ГАЛСТУК
1f4f7 2 LENS / ОБЪЕКТИВ
1f5e1 0 BLADE / КЛИНОК
1f6de 2 TIRE / ШИНА
1f947 0 RIBBON / ЛЕНТА
1f6cf 4 PILLOW / ПОДУШКА
1f95b 1 MILK / МОЛОКО
2615 4 COFFEE / КОФЕ
1f951 1 PIT / КОСТОЧКА
1f984 1 MANE / ГРИВА
1f98f 4 HORN / РОГ
1f99e 0 CLAW / КЛЕШНЯ
1fa91 7 SEAT / СИДЕНЬЕ
1f9ed 1 NEEDLE / СТРЕЛКА
1fa9c 2 RUNG / СТУПЕНЬКА
1fab4 0 POT / ГОРШОК
1fabc 0 TENTACLES / ЩУПАЛЬЦА
26f3 2 FLAG / ФЛАГ
260e 0 RECEIVER / ТРУБКА
1fad9 1 LID / КРЫШКА
1f388 0 STRING / НИТКА
1f45e 1 LACES / ШНУРКИ
1f4a3 2 FUSE / ФИТИЛЬ
1f9e2 2 VISOR / КОЗЫРЕК
1faa5 5 BRISTLES / ЩЕТИНА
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
