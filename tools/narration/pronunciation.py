"""Expected readings of the Mandarin narration texts and how they are compared with the voice.

A reading is a list of tokens: one toned pinyin syllable per Chinese character ("zhu4", tone
5 the light tone, "v" for ü) and one capital per Latin letter ("C"), of the text as written
with its numbers spelled out (speech.written). readings.json holds the converter's reading of
every text the voice says, keyed by the display text; make-readings.py writes it.
Reviewed exceptions (speech-fixes.json, "readings") give the reading of a word where the
voice rightly says something else than the converter.
"""

import difflib
import json
import re

import content_tables as ct
import speech

READINGS_PATH = ct.TOOL_DIR / "readings.json"
_UNIT = re.compile(r"[\u3400-\u4dbf\u4e00-\u9fff]|[A-Za-z]")


class ReadingError(Exception):
    pass


def units(written):
    """The spans of the written text that are spoken as one token each."""
    return [(m.start(), m.end()) for m in _UNIT.finditer(written)]


def hanzi(written):
    return [written[a:b] for a, b in units(written) if not written[a:b].isascii()]


def tokens_from_converter(written, syllables):
    """The reading of written from the converter's syllables of its Chinese characters."""
    syllables = iter(syllables)
    out = []
    for a, b in units(written):
        ch = written[a:b]
        out.append(ch.upper() if ch.isascii() else next(syllables))
    return out


def load_readings(path=READINGS_PATH):
    if not path.exists():
        return {}
    with open(path, encoding="utf-8") as f:
        return json.load(f)["readings"]


def save_readings(readings, path=READINGS_PATH):
    root = {"comment": "Expected Mandarin reading of every narration text, from the converter "
                       "(npm pinyin-pro) with the tones of 一 and 不 as spoken; written by "
                       "make-readings.py, do not edit. check-readings.py compares the voice "
                       "with it.",
            "readings": dict(sorted(readings.items()))}
    with open(path, "w", encoding="utf-8") as f:
        json.dump(root, f, indent=1, ensure_ascii=False)
        f.write("\n")


def load_exceptions(path=speech.FIXES_PATH):
    """Reviewed exceptions: word -> its tokens as the voice rightly says them."""
    with open(path, encoding="utf-8") as f:
        table = json.load(f).get("readings", {})
    out = {}
    for word, entry in table.items():
        if not entry.get("why"):
            raise ReadingError("speech-fixes.json: the exception %r has no reason ('why')" % word)
        out[word] = entry["says"].split()
    return out


def expected(text, committed, exceptions):
    """The tokens the voice should say for text, or raises ReadingError."""
    written = speech.written(text)
    spans = units(written)
    tokens = committed.split()
    if len(tokens) != len(spans):
        raise ReadingError("the committed reading has %d syllables, the text %d"
                           % (len(tokens), len(spans)))
    # Each exception word's characters take its reviewed reading, one token a character; a
    # longer word wins over a word inside it.
    for word, says in sorted(exceptions.items(), key=lambda e: (len(e[0]), e[0])):
        w = speech.written(word)
        for m in re.finditer(re.escape(w), written):
            inside = [i for i, (a, b) in enumerate(spans) if a >= m.start() and b <= m.end()]
            if len(inside) != len(says):
                raise ReadingError("the exception %r has %d syllables for %d characters"
                                   % (word, len(says), len(inside)))
            for i, t in zip(inside, says):
                tokens[i] = t
    return tokens, written


def differences(written, want, got):
    """Each stretch where the voice says something else, as (characters in context, wanted
    tokens, said tokens)."""
    spans = units(written)
    out = []
    sm = difflib.SequenceMatcher(a=want, b=got, autojunk=False)
    for op, a0, a1, b0, b1 in sm.get_opcodes():
        if op == "equal":
            continue
        start = spans[a0][0] if a0 < len(spans) else len(written)
        end = spans[a1 - 1][1] if a1 > a0 else start
        before = written[max(0, start - 4):start]
        after = written[end:end + 4]
        where = "%s[%s]%s" % (before, written[start:end], after)
        out.append((where.replace("\n", " "), want[a0:a1], got[b0:b1]))
    return out
