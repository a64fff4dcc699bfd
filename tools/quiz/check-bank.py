#!/usr/bin/env python3
"""Checks the quiz's question bank File/Json/BK.

The bank is a JSON object whose "BKs" array holds the questions; each question object has
exactly the keys index, topic, "A.", "B.", "C." and Answer, all strings. Fails on: a missing or
extra key, a value that is not a string, a repeated index, a gap in BK1..BK129 (the questions
the quiz goes through), an Answer that is not one of the options present ("C." empty when the
Answer is C), an empty option A or B, an option text repeated within a question, and a
question over 60 characters, and a question without its read-aloud clip Sources/BK/<index>.ogg
(tools/narration/make-narration.py makes them). Prints each problem and exits 1 if any.

  check-bank.py [BANK.json]     (default: assets/File/Json/BK.json)
"""

import json
import sys
from pathlib import Path

ASSETS = Path(__file__).resolve().parents[2] / "assets"
BANK = ASSETS / "File" / "Json" / "BK.json"
CLIPS = ASSETS / "Sources" / "BK"
KEYS = ("index", "topic", "A.", "B.", "C.", "Answer")
ASKED = 129
LONGEST = 60


def check(bank):
    if not isinstance(bank, dict) or not isinstance(bank.get("BKs"), list):
        return ['the root must be an object with an array "BKs"'], 0
    problems = []
    seen = set()
    for n, q in enumerate(bank["BKs"]):
        where = "question %d" % n
        if not isinstance(q, dict):
            problems.append("%s is not an object" % where)
            continue
        if isinstance(q.get("index"), str):
            where = q["index"]
        missing = [k for k in KEYS if k not in q]
        extra = sorted(k for k in q if k not in KEYS)
        if missing:
            problems.append("%s: missing %s" % (where, ", ".join(missing)))
        if extra:
            problems.append("%s: unknown %s" % (where, ", ".join(extra)))
        wrong = [k for k in KEYS if k in q and not isinstance(q[k], str)]
        if wrong:
            problems.append("%s: not text: %s" % (where, ", ".join(wrong)))
        if missing or wrong:
            continue
        if q["index"] in seen:
            problems.append("%s: index used twice" % where)
        seen.add(q["index"])
        options = {letter: q[letter + "."] for letter in "ABC" if q[letter + "."] != ""}
        for letter in "AB":
            if letter not in options:
                problems.append("%s: option %s is empty" % (where, letter))
        if q["Answer"] not in options:
            problems.append("%s: Answer %r is not one of the options %s"
                            % (where, q["Answer"], ", ".join(sorted(options)) or "(none)"))
        texts = [t.strip() for t in options.values()]
        if len(set(texts)) != len(texts):
            problems.append("%s: an option text is repeated" % where)
        if len(q["topic"]) > LONGEST:
            problems.append("%s: the question has %d characters, at most %d"
                            % (where, len(q["topic"]), LONGEST))
        if not q["topic"].strip():
            problems.append("%s: the question is empty" % where)
        clip = CLIPS / (q["index"] + ".ogg")
        if not clip.is_file() or clip.read_bytes()[:4] != b"OggS":
            problems.append("%s: no read-aloud clip %s" % (where, clip.relative_to(ASSETS)))
    gaps = [n for n in range(1, ASKED + 1) if "BK%d" % n not in seen]
    if gaps:
        problems.append("no question %s" % ", ".join("BK%d" % n for n in gaps))
    return problems, len(bank["BKs"])


def main(argv):
    path = Path(argv[0]) if argv else BANK
    try:
        bank = json.loads(path.read_text(encoding="utf-8"))
    except (OSError, UnicodeDecodeError, json.JSONDecodeError) as e:
        print("%s: %s" % (path, e))
        return 1
    problems, count = check(bank)
    for p in problems:
        print("%s: %s" % (path.name, p))
    print("check-bank: %d questions, %d problems" % (count, len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
