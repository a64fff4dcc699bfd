#!/usr/bin/env python3
"""Checks that the Mandarin voice says every narration text as its expected reading says.

Each text is turned into what the voice is given (speech.py: numbers, speech-fixes.json, the
tones of 一 and 不) and the voice's own trace of it is read back as pinyin (voice_reading.py).
That must equal the text's reading in readings.json (the converter's, from make-readings.py),
except where speech-fixes.json records a reviewed exception. Fails on a text without a reading
(run make-readings.py), on a reading for a text no longer spoken, and on every difference,
naming the clip, the words, the expected and the spoken reading. Needs espeak-ng, not npm.

  check-readings.py [--texts FILE] [--readings FILE] [--fixes FILE]

--texts takes a JSON list of {"clip": name, "text": Chinese text} instead of the tables.
"""

import argparse
import concurrent.futures
import json
import os
import sys
from pathlib import Path

sys.dont_write_bytecode = True  # keep the tool folder free of caches
sys.path.insert(0, str(Path(__file__).resolve().parent))

import content_tables as ct  # noqa: E402
import pronunciation as pr  # noqa: E402
import speech  # noqa: E402
import voice_reading  # noqa: E402


def spoken_texts(config, texts_file):
    """(clip name, display text) of every Mandarin clip."""
    if texts_file:
        with open(texts_file, encoding="utf-8") as f:
            return [(t["clip"], t["text"]) for t in json.load(f)]
    return [(p.relative_to(ct.ASSETS / "Sources").with_suffix("").as_posix(), text)
            for p, lang, text in ct.speech_texts(ct.spoken_codes(config), config)
            if lang == "zh"]


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[1])
    ap.add_argument("--texts", type=Path)
    ap.add_argument("--readings", type=Path, default=pr.READINGS_PATH)
    ap.add_argument("--fixes", type=Path, default=speech.FIXES_PATH)
    args = ap.parse_args()

    config = ct.load_config()
    voice = config["voices"]["zh"]["voice"]
    fixes = speech.load_fixes(args.fixes)
    exceptions = pr.load_exceptions(args.fixes)
    committed = pr.load_readings(args.readings)
    clips = spoken_texts(config, args.texts)
    lexicon = voice_reading.Lexicon(voice)
    lexicon.learn(ch for _, t in clips for ch in t)

    by_text = {}
    for clip, text in clips:
        by_text.setdefault(text, []).append(clip)

    def said(text):
        spoken = speech.for_mandarin(text, fixes, lexicon)
        return spoken, voice_reading.read(spoken, voice)

    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        voice_says = dict(zip(by_text, pool.map(said, by_text)))

    problems = []
    differing = 0
    for text, names in by_text.items():
        where = names[0] + ("" if len(names) == 1 else " (and %d more)" % (len(names) - 1))
        if text not in committed:
            problems.append("%s: no committed reading for %r; run tools/narration/"
                            "make-readings.py" % (where, text))
            continue
        try:
            want, written = pr.expected(text, committed[text], exceptions)
        except pr.ReadingError as e:
            problems.append("%s: %s; run tools/narration/make-readings.py" % (where, e))
            continue
        spoken, got = voice_says[text]
        diffs = pr.differences(written, want, got)
        if diffs:
            differing += 1
            problems.append("%s: %s\n  the voice is given: %s\n%s" % (
                where, text, spoken,
                "\n".join("  %s expected %s, the voice says %s"
                          % (c, " ".join(w) or "nothing", " ".join(g) or "nothing")
                          for c, w, g in diffs)))
    for text in committed:
        if text not in by_text:
            problems.append("readings.json: %r is no longer spoken; run tools/narration/"
                            "make-readings.py" % text)
    for p in problems:
        print(p)
    if differing:
        print("A word the voice says wrongly needs a fix in speech-fixes.json (\"fixes\": a homophone "
              "or toned pinyin); where the voice is right and the converter is not, a reviewed "
              "exception (\"readings\": what it says and why).")
    print("check-readings: %d texts, %d read differently, %d problems"
          % (len(by_text), differing, len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
