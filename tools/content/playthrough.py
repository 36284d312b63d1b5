#!/usr/bin/python3
"""Plays the whole catalogue to the end on the headless game, in each locale, typing every
answer right, and checks that it ends on the game-completed dialog with 200 coins plus one a
slot of every answer. Or stops at one question and takes a screenshot of it.

Usage: playthrough.py GAME [--resources DIR] [--lang en|ru ...]
       playthrough.py GAME --shot NUMBER FILE [--lang CODE] [--resources DIR]

The headless runner takes scripts of at most 8 KiB, so the play is cut into scripts that run
one after another over the same data folder: the saved progress carries on from one to the
next.
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile

from check_content import WORD_SEPARATOR, read_properties

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
START_COINS = 200
RATE_QUESTION = 40  # the menu asks for a rating from this question number on
SCRIPT_LIMIT = 8 * 1024 - 256


def texts(resources, locale):
    table = {}
    folder = os.path.join(resources, "languages", locale)
    for name in sorted(os.listdir(folder)):
        with open(os.path.join(folder, name), "rb") as f:
            read_properties(f.read(), table, name)
    return {key: value for key, (value, _, _) in table.items()}


def catalogue(resources, locale):
    with open(os.path.join(resources, "questions", "model", "questions.json"),
              encoding="utf-8") as f:
        questions = json.load(f)["questions"]
    table = texts(resources, locale)
    # A key the table lacks is shown as the key itself, as the game does.
    return [(q, table.get(q["words"], q["words"])) for q in questions]


def letters(answer):
    """What is typed: the letters of every word, in order."""
    return answer.replace(WORD_SEPARATOR, "").replace(" ", "")


def slots(answer):
    """The answer's slots: one a character of each word, a space inside a word included."""
    return len(answer.replace(WORD_SEPARATOR, ""))


def run(game, resources, locale, data, script_text):
    with tempfile.NamedTemporaryFile("w", suffix=".script", encoding="utf-8",
                                     delete=False) as f:
        f.write(script_text)
        path = f.name
    try:
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
        done = subprocess.run([game, "--headless", "--lang", locale, "--data-dir", data,
                               "--resources", resources, "--script", path],
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env)
    finally:
        os.remove(path)
    if done.returncode != 0:
        sys.exit(f"{locale}: the game failed ({done.returncode}):\n"
                 f"{done.stderr.decode(errors='replace')[-2000:]}")
    return [json.loads(line) for line in done.stdout.decode().splitlines() if line.strip()]


def answer_steps(answer):
    return f"type {letters(answer)}\nwait 3\ntap nextButton\nframes 2\n"


def head(index, asked):
    """The start of a script that finds the menu with `index` questions done. From question
    RATE_QUESTION on, the menu asks for a rating once ever (`asked`: it did already); the back
    key closes that dialog."""
    close = "back\nframes 2\n" if index + 1 >= RATE_QUESTION and not asked else ""
    return f"frames 2\n{close}tap playButton\nframes 2\n", asked or bool(close)


def scripts(questions, first=0, last=None):
    """The play of questions[first:last] as scripts of at most SCRIPT_LIMIT bytes each, run
    one after another over one data folder that starts fresh."""
    last = len(questions) if last is None else last
    current, asked = head(first, False)
    out = []
    for index in range(first, last):
        step = answer_steps(questions[index][1])
        if len((current + step).encode()) > SCRIPT_LIMIT:
            out.append(current + "dump\n")
            current, asked = head(index, asked)
        current += step
    out.append(current + "dump\n")
    return out, asked


def play(game, resources, locale):
    questions = catalogue(resources, locale)
    with tempfile.TemporaryDirectory() as data:
        dumps = []
        for text in scripts(questions)[0]:
            dumps = run(game, resources, locale, data, text)
        final = dumps[-1]
    expected = START_COINS + sum(slots(a) for _, a in questions)
    progress = final.get("progress", {})
    dialogs = final.get("dialogs", [])
    problems = []
    if progress.get("question") != len(questions):
        problems.append(f"progress {progress.get('question')}, {len(questions)} expected")
    if progress.get("money") != expected:
        problems.append(f"coins {progress.get('money')}, {expected} expected")
    title = texts(resources, locale)["Dialog_game_completed_title"]
    shown = [o.get("text") for o in final.get("objects", [])]
    if dialogs != ["OneButtonDialog"] or title not in shown:
        problems.append(f"the game-completed dialog ('{title}') is not on top: {dialogs}")
    print(f"{locale}: {progress.get('question')} of {len(questions)} questions, "
          f"{progress.get('money')} coins (200 + {expected - START_COINS} slots), "
          f"dialogs {dialogs}")
    return problems


def shot(game, resources, locale, number, path):
    """Answers the questions before `number`, then shows it and takes a screenshot."""
    questions = catalogue(resources, locale)
    with tempfile.TemporaryDirectory() as data:
        texts, asked = scripts(questions, 0, number - 1) if number > 1 else ([], False)
        for text in texts:
            run(game, resources, locale, data, text)
        run(game, resources, locale, data,
            head(number - 1, asked)[0] + f"frames 2\nscreenshot {os.path.abspath(path)}\n")


def main(argv):
    parser = argparse.ArgumentParser()
    parser.add_argument("game")
    parser.add_argument("--resources", default=os.path.join(ROOT, "resources"))
    parser.add_argument("--lang", action="append")
    parser.add_argument("--shot", nargs=2, metavar=("NUMBER", "FILE"))
    args = parser.parse_args(argv[1:])
    if args.shot:
        shot(args.game, args.resources, (args.lang or ["en"])[0], int(args.shot[0]),
             args.shot[1])
        return 0
    problems = []
    for locale in args.lang or ["en", "ru"]:
        problems += [f"{locale}: {p}" for p in play(args.game, args.resources, locale)]
    for p in problems:
        print("FAULT:", p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
