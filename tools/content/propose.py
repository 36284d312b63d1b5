#!/usr/bin/python3
"""Builds the candidate table (tools/content/candidates.tsv) from the sources and the
reviewer's judgements: every candidate question of every type with its source, its names in
both languages, its automatic scores, its verdict (keep or drop, with the reason for a drop)
and, for those kept, its difficulty and its place in play. make_pictures.py draws the
pictures, the catalogue and the answer tables from that table alone.

Answers are handed out type by type, so that a word is never the answer of two questions: the
84 questions of before first (their places are fixed), then countries, Missing parts, Eyes,
Face pairs, scenes, silhouettes, and Logic last, which takes what is left. The gate bars an
answer used twice, and an answer is the whole answer: a one-word Eyes answer (TIGER) is not the
two-word Face answer LION|TIGER, so an Eyes question may name an animal that is half of a Face
pair. Every other type still keeps clear of any word already used, each word of a pair too.
"""
import math
import random
import sys

import first84
import metrics
import review_countries
import review_drops
import review_eyes
import review_logic
import review_missing
import review_names
import review_overall
import shapes
import sources
import table
import words

EMOJI_GROUPS = ("animals-nature", "food-drink", "travel-places", "activities", "objects")
EXTRA_SUBGROUPS = ("face-costume", "body-parts")
EYES_SUBGROUPS = ("animal-mammal", "animal-bird", "animal-amphibian", "animal-reptile",
                  "animal-marine", "animal-bug", "face-costume")
EYES_EXTRA = ("1f383", "2603", "26c4")
PEOPLE = ("person", "person-role", "person-fantasy")
MAP_MIN_AREA = 300000
MAP_MAX = 60
FLAG_LOOKALIKE = 0.095
SHADOW_FILL = 0.85
SHADOW_OVERLAP = 0.85
FACE_OVERLAP = 0.70
FACE_MAX = 60
EYES_MAX = 60
EYES_COLOURS = 3
PATTERNS_MAX = 45
# Subgroups whose pictures a player sees as one kind of thing: the three alike of an odd one out.
ALIKE = ("animal-mammal", "animal-bird", "animal-marine", "animal-bug", "animal-reptile",
         "plant-flower", "food-fruit", "food-vegetable", "food-sweet", "drink",
         "transport-ground", "transport-air", "transport-water", "sport", "musical-instrument",
         "clothing", "tool", "phone", "computer", "science", "medical", "writing",
         "face-costume", "place-geographic", "money")
ODD_MAX = 45
NUMBERS = ["ZERO", "ONE", "TWO", "THREE", "FOUR", "FIVE", "SIX", "SEVEN", "EIGHT", "NINE", "TEN",
           "ELEVEN", "TWELVE", "THIRTEEN", "FOURTEEN", "FIFTEEN", "SIXTEEN", "SEVENTEEN",
           "EIGHTEEN", "NINETEEN", "TWENTY"]
NUMBERS_RU = ["НОЛЬ", "ОДИН", "ДВА", "ТРИ", "ЧЕТЫРЕ", "ПЯТЬ", "ШЕСТЬ", "СЕМЬ", "ВОСЕМЬ",
              "ДЕВЯТЬ", "ДЕСЯТЬ", "ОДИННАДЦАТЬ", "ДВЕНАДЦАТЬ", "ТРИНАДЦАТЬ", "ЧЕТЫРНАДЦАТЬ",
              "ПЯТНАДЦАТЬ", "ШЕСТНАДЦАТЬ", "СЕМНАДЦАТЬ", "ВОСЕМНАДЦАТЬ", "ДЕВЯТНАДЦАТЬ",
              "ДВАДЦАТЬ"]
# How hard each type is before the answer's own difficulty is counted.
TYPE_BASE = {"Shadow": 0.0, "Country": 0.8, "Face": 1.0, "Overall": 1.0, "Logic": 1.2,
             "Eyes": 1.8, "Missing": 1.6}
BLOCK = 10
PER_TYPE_IN_BLOCK = 3


def slug(text):
    return "".join(c if c.isalnum() else "_" for c in text.lower()).strip("_")


class Builder:
    def __init__(self):
        self.rows = []
        self.taken = {}  # "en:WORD" / "ru:WORD" -> the kept rows whose answers hold it
        self.used_emoji = {}  # code -> id of the kept question that names it
        self.names, self.name_drops = review_names.NAMES, review_names.DROPS
        self.emoji = sources.emoji()
        answers = list(self.names.values()) + [(c["en"], c["ru"]) for c in self.countries()]
        answers += list(review_eyes.NAMES.values())
        answers += [(en, ru) for en, ru, *_ in review_overall.SCENES.values()]
        answers += list(review_missing.PARTS.values())
        answers += [(h[1], h[2]) for h in review_logic.HAND]
        answers += [(f[3], f[4]) for f in first84.FIRST]
        answers += list(zip(NUMBERS, NUMBERS_RU))
        self.words = words.Checker(answers, review_countries.KNOWN_WORDS)

    # --- bookkeeping -------------------------------------------------------------------------

    def add(self, id_, type_, source, en, ru, scores=None, recipe=None, fault=None,
            claim=True, emoji_codes=(), familiarity=None):
        """Adds a candidate; unless `fault` already drops it, the word gates, the reviewer's
        drop list and the answers already handed out may. Returns True when it is kept."""
        row = {"id": id_, "type": type_, "source": source, "en": en, "ru": ru,
               "familiarity": familiarity if familiarity is not None else
               words.familiarity(en), "scores": scores or {}, "recipe": recipe,
               "verdict": "keep", "reason": ""}
        fault = fault or (self.words.fault(en, ru) if en else None)
        if fault is None and id_ in review_drops.DROPS:
            fault = "review: " + review_drops.DROPS[id_]
        if fault is None and claim:
            clash = self.clash(type_, en, ru)
            if clash:
                fault = f"answer {clash[0][3:]} is taken by {clash[1]['id']}"
        if fault is None and any(self.used_emoji.get(c) for c in emoji_codes
                                 if type_ in ("Shadow", "Eyes")):
            fault = "picture used by " + next(self.used_emoji[c] for c in emoji_codes
                                              if self.used_emoji.get(c))
        if fault:
            row["verdict"], row["reason"] = "drop", fault
        elif claim:
            for key in self.answer_keys(en, ru):
                self.taken.setdefault(key, []).append(row)
        if not fault and type_ in ("Shadow", "Eyes"):
            for c in emoji_codes:
                self.used_emoji[c] = id_
        self.rows.append(row)
        return not fault

    @staticmethod
    def answer_keys(en, ru):
        return [f"en:{w}" for w in en.split("|")] + [f"ru:{w}" for w in ru.split("|")]

    def clash(self, type_, en, ru):
        """(word key, kept row) of the first answer the candidate's answer may not share a
        word with, or None."""
        for key in self.answer_keys(en, ru):
            for other in self.taken.get(key, ()):
                if not shares_word_fairly(type_, en, other["type"], other["en"]):
                    return key, other
        return None

    def free(self, en, ru, type_=None):
        return self.clash(type_, en, ru) is None

    def named(self, people=False):
        """Emoji the reviewer named, in emojibase order: (code, EN, RU); people only when
        asked for (their faces make Eyes questions, their outlines and halves nothing)."""
        codes = sorted(self.names, key=lambda c: (self.emoji[c]["order"], c))
        return [(c, *self.names[c]) for c in codes
                if people or self.emoji[c]["subgroup"] not in PEOPLE]

    # --- the 84 questions of before ----------------------------------------------------------

    def first(self):
        for name, type_, difficulty, en, ru, recipe in first84.FIRST:
            scores = {"difficulty": difficulty}
            fault = None
            if type_ == "Eyes":
                found = shapes.eye_band(recipe[0])
                fault = None if found else "no eyes found"
                if found:
                    scores["colours"] = eye_colours(recipe[0], found[0])
            if not self.add(name, type_, "first84", en, ru, scores, recipe, fault,
                            emoji_codes=[recipe[0]] if type_ in ("Shadow", "Eyes") else ()):
                # Saved progress is an index into the catalogue: a gap would move every
                # player who is past it onto another question.
                sys.exit(f"{name}: a question of the first 84 fails a gate: "
                         f"{self.rows[-1]['reason']}")
            self.rows[-1]["place"] = len([r for r in self.rows if "place" in r]) + 1

    # --- countries -----------------------------------------------------------------------------

    def countries(self):
        out = []
        world = sources.countries()
        _, paths = sources.world_map()
        for cca2 in sorted(world):
            c = world[cca2]
            if not c.get("unMember"):
                continue
            en = c["name"]["common"].upper()
            ru = c["translations"]["rus"]["common"].upper().replace("Ё", "Е")
            en, ru = review_countries.NAMES.get(cca2, (en, ru))
            out.append({"cca2": cca2, "en": en, "ru": ru, "area": c["area"],
                        "tier": review_countries.TIERS.get(cca2, 4), "map": cca2 in paths})
        return out

    def country(self):
        first = {f[5][0] for f in first84.FIRST if f[1] == "Country"}
        pool = [c for c in self.countries() if c["cca2"] not in first]
        pool.sort(key=lambda c: (c["tier"], -c["area"], c["cca2"]))
        maps = [c for c in pool if c["area"] >= MAP_MIN_AREA and c["map"] and c["tier"] <= 3
                and c["cca2"] not in review_countries.LEFT_OUT
                and not self.words.fault(c["en"], c["ru"])][:MAP_MAX]
        map_codes = {c["cca2"] for c in maps}
        for c in maps:
            self.add("map_" + slug(c["en"]), "Country", "svg-maps:" + c["cca2"], c["en"],
                     c["ru"], {"tier": c["tier"], "area": c["area"]}, ["map", c["cca2"]],
                     familiarity=c["tier"])
        flags = [c for c in pool if c["cca2"] not in map_codes]
        fame = {c["cca2"]: (c["tier"], -c["area"]) for c in self.countries()}
        lookalike = {}
        codes = sorted(first | {c["cca2"] for c in flags})
        for i, a in enumerate(codes):
            for b in codes[i + 1:]:
                d = metrics.flag_distance(a, b)
                if d < FLAG_LOOKALIKE:
                    # The question of before stays; else the better known flag does.
                    stronger, weaker = sorted((a, b), key=lambda k: (k not in first, fame[k]))
                    if weaker not in first:
                        lookalike.setdefault(weaker, (stronger, d))
        for c in flags:
            fault = None
            if c["cca2"] in review_countries.LEFT_OUT:
                fault = "review: " + review_countries.LEFT_OUT[c["cca2"]]
            elif c["cca2"] in lookalike:
                other, d = lookalike[c["cca2"]]
                fault = (f"flag looks like {other.upper()}'s (distance {d:.3f} at 32x24), "
                         "the better known")
            nearest = min(metrics.flag_distance(c["cca2"], o) for o in codes if o != c["cca2"])
            self.add("country_" + slug(c["en"]), "Country", "flag-icons:" + c["cca2"], c["en"],
                     c["ru"], {"tier": c["tier"], "nearest_flag": round(nearest, 3)},
                     [c["cca2"]], fault, familiarity=c["tier"])

    # --- Missing -------------------------------------------------------------------------------

    def missing(self):
        for (code, drop), (en, ru) in sorted(review_missing.PARTS.items()):
            props = {p["shape"]: p for p in shapes.removal_proposals(code)}
            changed = sum(props[s]["changed"] for s in drop if s in props)
            self.add(f"missing_{slug(en)}", "Missing", "twemoji:" + code, en, ru,
                     {"changed": round(changed, 3)}, [code, list(drop)])
        picked = set(review_missing.PARTS) | set(review_missing.DROPS)
        for code, _, _ in self.named():
            for p in shapes.fair_removals(code):
                key = (code, (p["shape"],))
                if key in picked:
                    continue
                self.add(f"missing_{code}_{p['shape']}", "Missing", "twemoji:" + code, "", "",
                         {"changed": round(p["changed"], 3), "compact": round(p["compact"], 3)},
                         [code, [p["shape"]]], "review: not picked (the object still looks "
                         "whole, or the part has no short name in both languages)", claim=False)
        for (code, drop), reason in sorted(review_missing.DROPS.items()):
            self.add(f"missing_{code}_{'_'.join(map(str, drop))}", "Missing", "twemoji:" + code,
                     "", "", {}, None, "review: " + reason, claim=False)

    # --- Eyes ----------------------------------------------------------------------------------

    def eyes(self):
        kept = sum(1 for r in self.rows if r["type"] == "Eyes" and r["verdict"] == "keep")
        faces = self.named(people=True) + [(c, *n) for c, n in review_eyes.NAMES.items()]
        faces.sort(key=lambda f: (self.emoji[f[0]]["order"], f[0]))
        for code, en, ru in faces:
            e = self.emoji[code]
            if e["subgroup"] not in EYES_SUBGROUPS + PEOPLE and code not in EYES_EXTRA:
                continue
            if not self.free(en, ru, "Eyes") or code in self.used_emoji:
                continue
            found = shapes.eye_band(code)
            context = review_eyes.CONTEXT.get(code)
            recipe = [code, list(context)] if context else [code]
            fault, scores = None, {}
            if found is None:
                fault = "no pair of eyes (nor a side view's eye) found in its shapes"
            else:
                scores = {"layers": found[1],
                          "colours": eye_colours(code, found[0], context)}
                if scores["colours"] < EYES_COLOURS:
                    fault = f"{scores['colours']} colours in the band, {EYES_COLOURS} wanted"
            if fault is None and kept >= EYES_MAX:
                fault = f"Eyes has its {EYES_MAX}"
            if self.add("eyes_" + slug(en), "Eyes", "twemoji:" + code, en, ru, scores, recipe,
                        fault, emoji_codes=[code]):
                kept += 1

    # --- Face ----------------------------------------------------------------------------------

    def face(self):
        # A tile (a picture that fills its square, a landscape) overlaps any other tile: only
        # pictures with an outline of their own make a pair.
        pool = [(c, en, ru) for c, en, ru in self.named()
                if self.free(en, ru) and c not in self.used_emoji
                and metrics.silhouette(c)["fill"] <= SHADOW_FILL]
        codes = [p[0] for p in pool]
        iou = metrics.overlap_matrix(codes)
        pairs = []
        for i in range(len(pool)):
            for j in range(i + 1, len(pool)):
                ei, ej = self.emoji[codes[i]], self.emoji[codes[j]]
                if iou[i, j] >= FACE_OVERLAP and pool[i][1] != pool[j][1] and \
                        ei["subgroup"] == ej["subgroup"]:
                    same = ei["subgroup"] == ej["subgroup"]
                    pairs.append((not same, -round(float(iou[i, j]), 3), i, j))
        pairs.sort()
        kept = 0
        for _, neg_iou, i, j in pairs:
            (a, ena, rua), (b, enb, rub) = pool[i], pool[j]
            if not (self.free(ena, rua) and self.free(enb, rub)) or \
                    a in self.used_emoji or b in self.used_emoji:
                continue
            if kept >= FACE_MAX:
                break
            en, ru = f"{ena}|{enb}", f"{rua}|{rub}"
            if self.add(f"face_{slug(ena)}_{slug(enb)}", "Face", f"twemoji:{a}+{b}", en, ru,
                        {"overlap": -neg_iou}, [[a, b], "v"],
                        familiarity=max(words.familiarity(ena), words.familiarity(enb))):
                kept += 1
                self.used_emoji[a] = self.used_emoji[b] = self.rows[-1]["id"]

    # --- Overall -------------------------------------------------------------------------------

    def overall(self):
        members = {}
        for code in sorted(self.emoji, key=lambda c: (self.emoji[c]["order"], c)):
            if not scene_fit(self.emoji[code]) or unfit_content(self.name_drops.get(code)):
                continue
            for tag in self.emoji[code]["tags"]:
                members.setdefault(tag, []).append(code)
        for tag in sorted(review_overall.SCENES):
            en, ru, top, bottom, chosen = review_overall.SCENES[tag]
            have = [c for c in members.get(tag, [])
                    if self.names.get(c, ("", ""))[0] != en and not shapes.flat_bottom(c)]
            codes = list(chosen) if chosen else have[:5]
            fault = None
            if len(codes) < 5:
                fault = f"only {len(codes)} pictures carry the tag '{tag}'"
            elif any(c not in members.get(tag, []) for c in codes):
                fault = "a chosen picture does not carry the tag"
            self.add("overall_" + slug(en), "Overall", "emojibase-tag:" + tag, en, ru,
                     {"members": len(members.get(tag, []))},
                     [codes, [list(top), list(bottom)]], fault)

    # --- Shadow --------------------------------------------------------------------------------

    def shadow(self):
        pool = [(c, en, ru) for c, en, ru in self.named()
                if self.free(en, ru) and c not in self.used_emoji]
        pool.sort(key=lambda p: (words.familiarity(p[1]), self.emoji[p[0]]["order"]))
        scores = {c: metrics.silhouette(c) for c, _, _ in pool}
        first_codes = [f[5][0] for f in first84.FIRST if f[1] == "Shadow"]
        codes = first_codes + [c for c, _, _ in pool]
        iou = metrics.overlap_matrix(codes)
        kept_index = list(range(len(first_codes)))
        for k, (code, en, ru) in enumerate(pool):
            i = len(first_codes) + k
            s = dict(scores[code])
            fault = None
            if s["fill"] > SHADOW_FILL:
                fault = f"fills {s['fill']:.0%} of its box"
            elif metrics.is_disc(s):
                fault = "its outline is close to a disc"
            else:
                like = [j for j in kept_index if iou[i, j] > SHADOW_OVERLAP]
                if like:
                    j = like[0]
                    fault = (f"outline overlaps {self.id_of_code(codes[j])}'s by "
                             f"{iou[i, j]:.0%} (IoU at 48 px)")
            near = max((float(iou[i, j]) for j in kept_index), default=0.0)
            s["nearest"] = round(near, 3)
            if not self.free(en, ru):
                fault = fault or "answer taken"
            if self.add("shadow_" + slug(en), "Shadow", "twemoji:" + code, en, ru, s, [code],
                        fault, emoji_codes=[code]):
                kept_index.append(i)

    def id_of_code(self, code):
        return self.used_emoji.get(code, code)

    # --- Logic ---------------------------------------------------------------------------------

    def logic(self):
        rng = random.Random(26)  # the sums' split
        count_items = ["1f34e", "2b50", "1f986", "1f388", "1f33c", "1f41f", "1f36a", "1f697",
                       "1f353", "1f41e", "1f352", "1f95a", "1f344", "1f98b", "1f381", "1f34b",
                       "1f3c0", "1f352", "1f407", "1f9c1", "1f30d"]
        for n in range(len(NUMBERS)):
            en, ru = NUMBERS[n], NUMBERS_RU[n]
            item = count_items[n]
            if n == 0:
                recipe = [[[f"e:{item}", "t:−", f"e:{item}"], ["t:=", "t:?"]], f"t:{n}"]
                kind = "difference"
            elif n <= 10:
                recipe = ["count", item, n]
                kind = "count"
            else:
                a = n // 2 + rng.randint(-2, 2)
                recipe = ["sum", item, a, n - a]
                kind = "sum"
            self.add(f"logic_{slug(en)}", "Logic", "template:" + kind, en, ru,
                     {"number": n}, recipe, familiarity=1 + n * 40)
        for name, en, ru, a, b, result in review_logic.HAND:
            self.add("logic_" + name, "Logic", "hand", en, ru, {},
                     [[[f"e:{a}", "t:+", f"e:{b}"], ["t:=", "t:?"]], f"e:{result}"])
        leftovers = [(c, en, ru) for c, en, ru in self.named()
                     if self.free(en, ru) and c not in self.used_emoji]
        leftovers.sort(key=lambda p: (words.familiarity(p[1]), p[0]))
        # The three alike of an odd one out come from a group a player sees as one kind of
        # thing; members that do not look like the rest of their group stay out of it.
        by_group = {}
        for c, _, _ in self.named():
            if c not in review_logic.NOT_ALIKE:
                by_group.setdefault(self.emoji[c]["subgroup"], []).append(c)
        patterns = odd = 0
        for k, (code, en, ru) in enumerate(leftovers):
            if not self.free(en, ru):
                continue
            # Each question draws from a generator of its own, so that a question dropped or
            # added leaves the pictures of the others as they were.
            if k % 2 == 0 and patterns < PATTERNS_MAX:
                rng = random.Random("pattern:" + code)
                group = self.emoji[code]["subgroup"]
                # The other picture of the row is of another kind, so it is never taken for
                # the answer (a mouse beside a rat).
                others = [c for c in sorted(self.names) if c != code
                          and self.names[c][0] != en and self.emoji[c]["subgroup"] != group]
                a = others[rng.randrange(len(others))]
                shape = rng.choice(["ab", "aab", "abb"])
                seq = {"ab": [a, code, a, code, a], "aab": [a, a, code, a, a],
                       "abb": [a, code, code, a, code]}[shape]
                id_ = f"logic_next_{slug(en)}"
                if self.add(id_, "Logic", "template:pattern", en, ru,
                            {"pattern": shape}, ["pattern", seq, code]) or \
                        id_ in review_drops.DROPS:
                    # A question dropped after looking is not made up for by a rarer word.
                    patterns += 1
            elif odd < ODD_MAX:
                rng = random.Random("odd:" + code)
                group = self.emoji[code]["subgroup"]
                others = [g for g in sorted(by_group) if g != group and len(by_group[g]) >= 3
                          and g in ALIKE
                          and self.emoji[by_group[g][0]]["group"] != self.emoji[code]["group"]]
                g = others[rng.randrange(len(others))]
                three = rng.sample(by_group[g], 3)
                place = rng.randrange(4)
                items = three[:place] + [code] + three[place:]
                id_ = f"logic_odd_{slug(en)}"
                if self.add(id_, "Logic", "template:odd-one-out", en, ru,
                            {"others": g}, ["odd", items, place]) or id_ in review_drops.DROPS:
                    odd += 1

    # --- emoji no type could use ---------------------------------------------------------------

    def left_out(self):
        for code in sorted(self.emoji, key=lambda c: (self.emoji[c]["order"], c)):
            e = self.emoji[code]
            if code in review_eyes.NAMES and any(r["source"] == "twemoji:" + code
                                                 for r in self.rows):
                continue
            if code in self.names:
                if e["subgroup"] in PEOPLE and not any(r["source"] == "twemoji:" + code
                                                       for r in self.rows):
                    self.rows.append({"id": "emoji_" + code, "type": "-",
                                      "source": "twemoji:" + code, "en": e["en"],
                                      "ru": e["ru"], "familiarity": "", "scores": {},
                                      "recipe": None, "verdict": "drop",
                                      "reason": "a person: used for Eyes only"})
                continue
            if code in self.name_drops:
                reason = "review: " + self.name_drops[code]
            elif e["subgroup"] == "time" and ("o’clock" in e["en"] or "thirty" in e["en"]):
                reason = "a clock face (clocks are left out)"
            elif "200d" in code:
                reason = "a person or animal variant (ZWJ sequence)"
            elif e["group"] not in EMOJI_GROUPS and e["subgroup"] not in EXTRA_SUBGROUPS:
                reason = f"left-out group: {e['group']}/{e['subgroup']}"
            else:
                reason = "not named by the review (no one short name in both languages)"
            self.rows.append({"id": "emoji_" + code, "type": "-", "source": "twemoji:" + code,
                              "en": e["en"], "ru": e["ru"], "familiarity": "", "scores": {},
                              "recipe": None, "verdict": "drop", "reason": reason})


CONTENT_LEFT_OUT = ("alcohol", "religion", "death", "smoking", "crude", "gambling",
                    "not for a family game", "a toy gun", "a smiley", "a symbol", "a sign")


def unfit_content(reason):
    return bool(reason) and reason.startswith(CONTENT_LEFT_OUT)


def scene_fit(e):
    return (e["group"] in EMOJI_GROUPS or e["subgroup"] in EXTRA_SUBGROUPS) and \
        "200d" not in e["code"]


def eye_colours(code, box, context=None):
    from draw_eyes import eyes_band  # the band as the picture shows it

    band, _ = eyes_band(code, box, context)
    return metrics.colours(band)


def shares_word_fairly(type_, en, other_type, other_en):
    """Whether a candidate may share a word with a kept answer: only a one-word Eyes answer
    with a two-word Face answer (EYES TIGER and FACE LION|TIGER are different answers)."""
    return type_ == "Eyes" and "|" not in en and other_type == "Face" and "|" in other_en


def difficulty(row):
    s = row["scores"]
    base = TYPE_BASE[row["type"]]
    if row["type"] == "Country":
        fame = (int(row["familiarity"]) - 1) * 1.2
        picture = 0.8 if row["id"].startswith("map_") else 0.0
        if s.get("nearest_flag", 1.0) < 0.15:
            picture += 0.4
    else:
        fame = 3.0 * math.log10(max(10, int(row["familiarity"]))) / math.log10(20000)
        picture = 0.0
        if row["type"] == "Shadow":
            picture = 0.8 * max(0.0, s.get("fill", 0.5) - 0.5) + s.get("nearest", 0.0)
        elif row["type"] == "Face":
            picture = 0.5 * (1.0 - s.get("overlap", 0.7))
        elif row["type"] == "Logic" and "number" in s:
            picture = s["number"] / 10.0
    letters = len(row["en"].replace("|", "").replace(" ", ""))
    return round(base + fame + picture + 0.08 * max(0, letters - 4), 3)


def order(rows):
    """Places after the 84: easiest first, mixing the types within each block of ten (at most
    PER_TYPE_IN_BLOCK of a type, the same type never twice in a row where it can be helped)."""
    fixed = [r for r in rows if "place" in r]
    queue = sorted((r for r in rows if r["verdict"] == "keep" and "place" not in r),
                   key=lambda r: (r["difficulty"], r["id"]))
    place = len(fixed)
    last = max(fixed, key=lambda r: r["place"])["type"] if fixed else None
    while queue:
        block, rest, counts = [], [], {}
        for r in queue:
            if len(block) < BLOCK and counts.get(r["type"], 0) < PER_TYPE_IN_BLOCK:
                block.append(r)
                counts[r["type"]] = counts.get(r["type"], 0) + 1
            else:
                rest.append(r)
        arranged = []
        while block:
            # The type with the most left in the block goes first, so that the others are
            # left to come between its questions (easiest first among equals).
            left = {}
            for r in block:
                left[r["type"]] = left.get(r["type"], 0) + 1
            options = [r for r in block if r["type"] != last] or block
            pick = max(options, key=lambda r: left[r["type"]])
            block.remove(pick)
            arranged.append(pick)
            last = pick["type"]
        for r in arranged:
            place += 1
            r["place"] = place
        queue = rest


def main():
    b = Builder()
    b.first()
    b.country()
    b.missing()
    b.eyes()
    b.face()
    b.overall()
    b.shadow()
    b.logic()
    b.left_out()
    for r in b.rows:
        if r["verdict"] == "keep":
            r["difficulty"] = r["scores"].get("difficulty") if r["source"] == "first84" \
                else difficulty(r)
    order(b.rows)
    table.write(b.rows)
    kept = [r for r in b.rows if r["verdict"] == "keep"]
    counts = {}
    for r in kept:
        counts[r["type"]] = counts.get(r["type"], 0) + 1
    print(f"{len(kept)} kept of {len(b.rows)} candidates:",
          ", ".join(f"{t} {n}" for t, n in sorted(counts.items())))


if __name__ == "__main__":
    sys.exit(main())
