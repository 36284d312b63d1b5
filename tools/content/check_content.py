#!/usr/bin/python3
"""Checks the game's content for the faults that would break or spoil play.

Usage: check_content.py [RESOURCES]   (default: the repository's resources/)

Checked: the catalogue parses and names known question types; every words key and every key
the game asks for (required_keys.txt) is in both locales; the text tables read without
duplicate keys or broken escapes and their format placeholders are well formed; every answer
fits the slots and the letter pool (words of 2..12 code units, at most 20 letters without
spaces, only letters of the locale's alphabet except its last, never-drawn character); every
picture and its "_ok" variant is a decodable 512x512 baseline JPEG; every audio clip is an OGG
Vorbis file; the UI art decodes, and its 2x and 3x sets hold the same pictures at exactly twice
and three times the size; every question's own title key (its optional "title") is a text of
every table, and every title, the types' and the questions' own, fits the chip over the
picture on one line. Exits 1 and lists every fault when any is found.
"""
import json
import os
import re
import sys
import unicodedata

HERE = os.path.dirname(os.path.abspath(__file__))
LOCALES = ("en", "ru")
QUESTION_TYPES = ("Logic", "Country", "Eyes", "Face", "Shadow", "Missing", "Overall")
MIN_QUESTIONS = 600
MIN_PER_TYPE = 25
MAX_WORD_UNITS = 12
MAX_POOL_LETTERS = 20
WORD_SEPARATOR = "|"
PICTURE_SIZE = (512, 512)
AUDIO = ("music_game", "sound_click", "sound_dialog", "sound_put", "sound_clean",
         "sound_correctly", "sound_draw", "sound_game_over")
UI = ("button", "button_green", "slot", "cross", "tile", "panel", "coin", "random_letter",
      "first_and_last", "remove_redundant", "icon")
TITLE_PREFIX = "QuestionTitle_"
TYPE_TITLE_PREFIX = "QuestionType_"
# The title chip of the game scene (src/scenes/GameScene.cpp): its text's line height and the
# width the text may take, in the same units. The text wraps beyond that width, and a second
# line does not fit the chip.
CHIP_LINE = 0.24
CHIP_TEXT_WIDTH = 3.1 - 0.3


class PropertiesError(Exception):
    pass


def is_space(ch):
    return ch in "\t\n\x0b\x0c\r \x85\xa0" or unicodedata.category(ch) in ("Zs", "Zl", "Zp")


def utf16_len(text):
    return len(text.encode("utf-16-le")) // 2


def decode_text(data):
    boms = ((b"\xff\xfe\x00\x00", "utf-32-le"), (b"\x00\x00\xfe\xff", "utf-32-be"),
            (b"\xef\xbb\xbf", "utf-8"), (b"\xff\xfe", "utf-16-le"), (b"\xfe\xff", "utf-16-be"))
    for bom, encoding in boms:
        if data.startswith(bom):
            return data[len(bom):].decode(encoding, errors="replace")
    return data.decode("utf-8", errors="replace")


def read_properties(data, table, source):
    """Reads one properties file into table the way the game's reader does; a key that the
    table already holds is an error (the game's load stops there)."""
    text = decode_text(data)
    NONE, SLASH, UNICODE, CONTINUE, KEYDONE, IGNORE = range(6)
    buf, key_len, mode, line_start = [], -1, NONE, True
    code, digits = 0, 0
    line_no = 1

    def store():
        k = key_len if key_len >= 0 else len(buf)
        key, value = "".join(buf[:k]), "".join(buf[k:])
        if key in table:
            raise PropertiesError(f"{source}:{line_no}: duplicate key '{key}'")
        table[key] = (value, source, line_no)

    i, n = 0, len(text)
    while i < n:
        c = text[i]
        i += 1
        if mode == SLASH:
            if c == "\n":
                mode = IGNORE
                line_no += 1
            elif c == "\r":
                mode = CONTINUE
                line_no += 1
            elif c == "u":
                mode, code, digits = UNICODE, 0, 0
            else:
                buf.append({"b": "\b", "f": "\f", "n": "\n", "r": "\r", "t": "\t"}.get(c, c))
                mode = NONE
                line_start = False
            continue
        if mode == UNICODE:
            if c not in "0123456789abcdefABCDEF":
                raise PropertiesError(f"{source}:{line_no}: Invalid Unicode sequence: "
                                      "illegal character")
            code, digits = code * 16 + int(c, 16), digits + 1
            if digits == 4:
                buf.append(chr(code))
                mode = NONE
            continue
        if c in "#!" and line_start:
            while i < n and text[i] not in "\r\n":
                i += 1
            continue
        if c == "\n" and mode == CONTINUE:
            mode = IGNORE
            continue
        if c in "\r\n":
            if buf or key_len == 0:
                store()
            buf, key_len, mode, line_start = [], -1, NONE, True
            line_no += 1
            continue
        if c == "\\":
            if mode == KEYDONE:
                key_len = len(buf)
            mode = SLASH
            continue
        if c in ":=" and key_len == -1:
            key_len, mode = len(buf), NONE
            continue
        if is_space(c):
            if mode == CONTINUE:
                mode = IGNORE
            if mode == IGNORE or not buf or len(buf) == key_len:
                continue
            if key_len == -1:
                mode = KEYDONE
                continue
            buf.append(c)
            continue
        if mode in (IGNORE, CONTINUE):
            mode = NONE
        elif mode == KEYDONE:
            key_len, mode = len(buf), NONE
        buf.append(c)
        line_start = False
    if mode == UNICODE:
        raise PropertiesError(f"{source}: Invalid Unicode sequence: expected format \\uxxxx")
    if mode == SLASH:
        buf.append("\0")
    if buf or key_len == 0:
        store()


def format_fault(text):
    """None when text is a well-formed format ({n}, {{ and }}), else what is wrong."""
    i = 0
    while i < len(text):
        c = text[i]
        if c == "{":
            if text.startswith("{{", i):
                i += 2
                continue
            m = re.match(r"\{(\d+)(,-?\d+)?(:[^{}]*)?\}", text[i:])
            if not m:
                return f"bad placeholder at {i}"
            i += m.end()
            continue
        if c == "}":
            if text.startswith("}}", i):
                i += 2
                continue
            return f"stray '}}' at {i}"
        i += 1
    return None


def jpeg_frame_kind(data):
    """The SOF marker of a JPEG stream (0xC0 baseline, 0xC2 progressive...), or None."""
    if not data.startswith(b"\xff\xd8"):
        return None
    i = 2
    while i + 4 <= len(data):
        if data[i] != 0xFF:
            return None
        marker = data[i + 1]
        if marker == 0xFF:
            i += 1
            continue
        if marker in (0xD8, 0x01) or 0xD0 <= marker <= 0xD7:
            i += 2
            continue
        length = int.from_bytes(data[i + 2:i + 4], "big")
        if 0xC0 <= marker <= 0xCF and marker not in (0xC4, 0xC8, 0xCC):
            return marker
        i += 2 + length
    return None


class Checker:
    def __init__(self, resources):
        self.res = resources
        self.faults = []
        self.tables = {}

    def fault(self, message):
        self.faults.append(message)

    def load_tables(self):
        for locale in LOCALES:
            folder = os.path.join(self.res, "languages", locale)
            table = {}
            self.tables[locale] = table
            if not os.path.isdir(folder):
                self.fault(f"{locale}: no text folder {folder}")
                continue
            for name in sorted(os.listdir(folder)):
                path = os.path.join(folder, name)
                with open(path, "rb") as f:
                    data = f.read()
                try:
                    read_properties(data, table, os.path.relpath(path, self.res))
                except PropertiesError as e:
                    self.fault(f"{locale}: {e}")

    def alphabet(self, locale):
        entry = self.tables[locale].get("alphabet")
        if not entry or len(entry[0]) < 2:
            return None
        letters = entry[0]
        # The pool never draws the last character.
        return set(letters[:-1])

    def check_tables(self):
        required_path = os.path.join(HERE, "required_keys.txt")
        with open(required_path, encoding="utf-8") as f:
            required = [line.strip() for line in f if line.strip() and not line.startswith("#")]
        for locale in LOCALES:
            table = self.tables[locale]
            for key in required:
                if key not in table:
                    self.fault(f"{locale}: missing key '{key}' that the game asks for")
            for key, (value, source, line) in sorted(table.items()):
                problem = format_fault(value)
                if problem:
                    self.fault(f"{source}:{line}: '{key}' is not a valid format text: {problem}")
                if not value.strip():
                    self.fault(f"{source}:{line}: '{key}' has an empty text")
            share = table.get("ShareMessage_text")
            if share and not ("{0}" in share[0] and "{1}" in share[0]):
                self.fault(f"{locale}: ShareMessage_text needs both {{0}} and {{1}}")
            alphabet = table.get("alphabet", ("",))[0]
            if len(set(alphabet)) != len(alphabet):
                self.fault(f"{locale}: alphabet repeats a character")
            if any(is_space(c) for c in alphabet[:-1]):
                self.fault(f"{locale}: alphabet holds white space")
        a, b = (set(self.tables[loc]) for loc in LOCALES)
        for key in sorted(a ^ b):
            where = LOCALES[0] if key in a else LOCALES[1]
            self.fault(f"key '{key}' is only in {where}")

    def load_catalogue(self):
        path = os.path.join(self.res, "questions", "model", "questions.json")
        try:
            with open(path, encoding="utf-8") as f:
                doc = json.load(f)
        except (OSError, ValueError) as e:
            self.fault(f"catalogue {path}: {e}")
            return []
        questions = doc.get("questions") if isinstance(doc, dict) else None
        if not isinstance(questions, list):
            self.fault("catalogue: no \"questions\" array")
            return []
        good = []
        for i, q in enumerate(questions, 1):
            members = ("name", "questionType", "spriteName", "words")
            if not isinstance(q, dict) or not all(isinstance(q.get(m), str) for m in members):
                self.fault(f"catalogue: question {i} lacks one of the string members {members}")
                continue
            if q["questionType"] not in QUESTION_TYPES:
                self.fault(f"catalogue: question {i} '{q['name']}' has unknown type "
                           f"'{q['questionType']}'")
                continue
            good.append(q)
        return good

    def check_catalogue(self, questions):
        if len(questions) < MIN_QUESTIONS:
            self.fault(f"catalogue: {len(questions)} questions, at least {MIN_QUESTIONS} wanted")
        for t in QUESTION_TYPES:
            count = sum(1 for q in questions if q["questionType"] == t)
            if count < MIN_PER_TYPE:
                self.fault(f"catalogue: {count} questions of type {t}, at least {MIN_PER_TYPE}")
        # Saved progress is an index into the catalogue: the questions of before keep their
        # places at its start.
        sys.path.insert(0, HERE)
        import first84

        names = [q["name"] for q in questions[:len(first84.FIRST)]]
        for place, (want, have) in enumerate(zip([f[0] for f in first84.FIRST], names), 1):
            if want != have:
                self.fault(f"catalogue: place {place} holds '{have}', '{want}' was there before")
                break
        for member in ("name", "spriteName", "words"):
            seen = set()
            for q in questions:
                if q[member] in seen:
                    self.fault(f"catalogue: {member} '{q[member]}' is used twice")
                seen.add(q[member])

    def check_titles(self, questions):
        for q in questions:
            title = q.get("title")
            if title is None:
                continue
            if not isinstance(title, str):
                self.fault(f"catalogue: '{q['name']}' has a title that is not a text key")
                continue
            for locale in LOCALES:
                if title not in self.tables[locale]:
                    self.fault(f"{locale}: {q['name']}: title key '{title}' missing")
        fonts = os.path.join(self.res, "fonts")
        ttf = sorted(f for f in os.listdir(fonts) if f.endswith(".ttf")) \
            if os.path.isdir(fonts) else []
        measure = None
        if ttf:
            from PIL import ImageFont

            # The game draws with the first font of the folder, its size chosen so that a line
            # is the text's line height; measured large, so rounding does not count.
            probe = ImageFont.truetype(os.path.join(fonts, ttf[0]), 100)
            points = round(100 * 100 / probe.font.height)
            big = ImageFont.truetype(os.path.join(fonts, ttf[0]), points)
            measure = lambda text: big.getlength(text) / 100 * CHIP_LINE  # noqa: E731
        for locale in LOCALES:
            for key, (value, source, line) in sorted(self.tables[locale].items()):
                if key.startswith((TITLE_PREFIX, TYPE_TITLE_PREFIX)) and measure:
                    width = measure(value)
                    if width > CHIP_TEXT_WIDTH:
                        self.fault(f"{source}:{line}: title '{value}' is {width:.2f} units wide, "
                                   f"the chip over the picture holds {CHIP_TEXT_WIDTH:.2f} on "
                                   "one line")

    def check_answer(self, q, locale):
        entry = self.tables[locale].get(q["words"])
        label = f"{locale}: {q['name']} ({q['words']})"
        if entry is None:
            self.fault(f"{label}: words key missing")
            return
        text = entry[0]
        words = text.split(WORD_SEPARATOR)
        expected = 2 if q["questionType"] == "Face" else 1
        if len(words) != expected:
            self.fault(f"{label}: '{text}' has {len(words)} words, {expected} expected for "
                       f"{q['questionType']}")
        alphabet = self.alphabet(locale)
        letters = 0
        for word in words:
            bare = word.replace(" ", "")
            letters += len(bare)
            if not bare:
                self.fault(f"{label}: empty word in '{text}'")
                continue
            if len(bare) == 1:
                self.fault(f"{label}: one-letter word '{word}' (the pool could never hide it)")
            if utf16_len(word) > MAX_WORD_UNITS:
                self.fault(f"{label}: word '{word}' is {utf16_len(word)} code units, at most "
                           f"{MAX_WORD_UNITS}")
            if word != word.strip(" ") or "  " in word:
                self.fault(f"{label}: word '{word}' has a leading, trailing or double space")
            if alphabet is not None:
                bad = sorted({c for c in bare if c not in alphabet})
                if bad:
                    self.fault(f"{label}: '{word}' uses {''.join(bad)!r}, not in the alphabet "
                               "(or only as its never-drawn last character)")
        if letters > MAX_POOL_LETTERS:
            self.fault(f"{label}: '{text}' has {letters} letters, the pool holds "
                       f"{MAX_POOL_LETTERS}")

    def check_picture(self, name):
        from PIL import Image

        path = os.path.join(self.res, "questions", "images", name + ".jpg")
        if not os.path.isfile(path):
            self.fault(f"picture {name}.jpg missing")
            return
        with open(path, "rb") as f:
            data = f.read()
        kind = jpeg_frame_kind(data)
        if kind is None:
            self.fault(f"picture {name}.jpg is not a JPEG stream")
            return
        if kind != 0xC0:
            self.fault(f"picture {name}.jpg is not baseline (frame marker 0x{kind:02X})")
        try:
            with Image.open(path) as img:
                img.load()
                if img.size != PICTURE_SIZE:
                    self.fault(f"picture {name}.jpg is {img.size[0]}x{img.size[1]}, "
                               f"{PICTURE_SIZE[0]}x{PICTURE_SIZE[1]} wanted")
        except Exception as e:  # any decoder failure is the fault being looked for
            self.fault(f"picture {name}.jpg does not decode: {e}")

    def check_audio(self):
        for name in AUDIO:
            path = os.path.join(self.res, "audio", name + ".ogg")
            try:
                with open(path, "rb") as f:
                    head = f.read(64)
            except OSError:
                self.fault(f"audio {name}.ogg missing")
                continue
            if not head.startswith(b"OggS") or b"\x01vorbis" not in head:
                self.fault(f"audio {name}.ogg is not OGG Vorbis")

    def check_ui(self):
        from PIL import Image

        for name in UI:
            path = os.path.join(self.res, "ui", name + ".png")
            try:
                with Image.open(path) as img:
                    img.load()
            except Exception as e:
                self.fault(f"ui {name}.png: {e}")
        # The denser sets hold the same pictures at exactly 2 and 3 times the pixels, so a
        # renderer can take either in place of the 1x one at the same size on screen.
        base = os.path.join(self.res, "ui")
        names = sorted(n for n in os.listdir(base) if n.endswith(".png")) \
            if os.path.isdir(base) else []
        for k in (2, 3):
            folder = os.path.join(self.res, f"ui@{k}x")
            have = sorted(n for n in os.listdir(folder)) if os.path.isdir(folder) else []
            if have != names:
                self.fault(f"ui@{k}x holds {len(have)} pictures, not the {len(names)} of ui")
            for name in set(have) & set(names):
                try:
                    with Image.open(os.path.join(base, name)) as one, \
                            Image.open(os.path.join(folder, name)) as dense:
                        dense.load()
                        if dense.size != (one.size[0] * k, one.size[1] * k):
                            self.fault(f"ui@{k}x/{name} is {dense.size[0]}x{dense.size[1]}, "
                                       f"{k} times {one.size[0]}x{one.size[1]} wanted")
                except Exception as e:
                    self.fault(f"ui@{k}x/{name}: {e}")
        fonts = os.path.join(self.res, "fonts")
        if not os.path.isdir(fonts) or not any(f.endswith(".ttf") for f in os.listdir(fonts)):
            self.fault("no .ttf font in fonts/")

    def run(self):
        self.load_tables()
        self.check_tables()
        questions = self.load_catalogue()
        self.check_catalogue(questions)
        self.check_titles(questions)
        for q in questions:
            for locale in LOCALES:
                self.check_answer(q, locale)
            self.check_picture(q["spriteName"])
            self.check_picture(q["spriteName"] + "_ok")
        self.check_audio()
        self.check_ui()
        return questions


def main(argv):
    resources = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.dirname(HERE)),
                                                           "resources")
    checker = Checker(resources)
    questions = checker.run()
    for message in checker.faults:
        print("FAULT:", message)
    print(f"check-content: {len(questions)} questions, {len(checker.faults)} faults")
    return 1 if checker.faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
