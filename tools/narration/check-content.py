#!/usr/bin/env python3
"""Checks the committed topic content tables and their narration clips.

For every topic of narration.json: the table File/Json/<code>.json is valid UTF-8 JSON in the
loader's format (root member "<code>s", entries with index, ChineseName, EnglishName and
Introduce), keys are unique and usable as names, there are at least 8 objects, names are
filled in, each introduction has 60 to 200 Chinese characters, and every clip the object
needs exists as Sources/<code>/<key>/<n>.ogg. Prints each problem and exits 1 if any.

  check-content.py [CODE...]
"""

import sys
from pathlib import Path

sys.dont_write_bytecode = True  # keep the tool folder free of caches
sys.path.insert(0, str(Path(__file__).resolve().parent))

import content_tables as ct  # noqa: E402

MIN_OBJECTS = 8
INTRO_HAN = (60, 200)


def check_topic(code, topic):
    problems = []
    try:
        entries = ct.load_table(code)
    except (OSError, ct.TableError) as e:
        return ["%s: %s" % (code, e)]
    if len(entries) < MIN_OBJECTS:
        problems.append("%s: %d objects, want at least %d" % (code, len(entries), MIN_OBJECTS))
    seen = set()
    for e in entries:
        key = e["key"]
        where = "%s/%s" % (code, key)
        if key in seen:
            problems.append("%s: index used twice" % where)
        seen.add(key)
        if not ct.KEY_PATTERN.match(key):
            problems.append("%s: index must be letters, digits, '_' or '-'" % where)
        if ct.han_count(e["ChineseName"]) == 0:
            problems.append("%s: ChineseName has no Chinese characters" % where)
        if not e["EnglishName"].strip() or not e["EnglishName"].isascii():
            problems.append("%s: EnglishName must be plain English text" % where)
        for m in ("ChineseName", "EnglishName", "Introduce"):
            if e[m] != e[m].strip():
                problems.append("%s: %s has leading or trailing spaces" % (where, m))
        n = ct.han_count(e["Introduce"])
        if not INTRO_HAN[0] <= n <= INTRO_HAN[1]:
            problems.append("%s: introduction has %d Chinese characters, want %d to %d"
                            % (where, n, INTRO_HAN[0], INTRO_HAN[1]))
        for clip in ct.clip_numbers(topic):
            p = ct.clip_path(code, key, clip)
            if not p.is_file() or p.stat().st_size == 0:
                problems.append("%s: clip %s is missing" % (where, p.relative_to(ct.ASSETS)))
            elif p.read_bytes()[:4] != b"OggS":
                problems.append("%s: clip %s is not an OGG file" % (where, p.relative_to(ct.ASSETS)))
    return problems


def main(argv):
    config = ct.load_config()
    codes = argv or ct.family_codes()
    problems = []
    objects = 0
    for code in codes:
        if code not in config["topics"]:
            problems.append("%s: not a topic of narration.json" % code)
            continue
        problems += check_topic(code, config["topics"][code])
        try:
            objects += len(ct.load_table(code))
        except (OSError, ct.TableError):
            pass
    for p in problems:
        print(p)
    print("check-content: %d topics, %d objects, %d problems" % (len(codes), objects, len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
