#!/usr/bin/env python3
"""Writes readings.json: the expected Mandarin reading of every text the narration speaks.

The reading comes from npm pinyin-pro (reads words in context, with the tone changes of 一 and
不), which this installs into tools/narration/pronounce/node_modules on first use (git ignores
it). Run it after adding or editing a Chinese text, then check-readings.py; commit both
readings.json and any fix the check asks for.

  make-readings.py
"""

import argparse
import json
import subprocess
import sys
from pathlib import Path

sys.dont_write_bytecode = True  # keep the tool folder free of caches
sys.path.insert(0, str(Path(__file__).resolve().parent))

import content_tables as ct  # noqa: E402
import pronunciation as pr  # noqa: E402
import speech  # noqa: E402

NODE_DIR = ct.TOOL_DIR / "pronounce"


def converter(written_texts):
    if not (NODE_DIR / "node_modules" / "pinyin-pro").is_dir():
        subprocess.run(["npm", "ci", "--no-audit", "--no-fund", "--silent"], cwd=NODE_DIR,
                       check=True)
    out = subprocess.run(["node", "to-pinyin.js"], cwd=NODE_DIR, check=True,
                         input=json.dumps(written_texts, ensure_ascii=False),
                         capture_output=True, text=True).stdout
    return json.loads(out)


_DIGITS = "零〇一二三四五六七八九"


def numbers_as_said(written, syllables):
    """The converter's 一 in numbers as they are said: yī as an ordinal (第一), among digits
    read one by one (years) and before a decimal point; yì or yí before 百 千 万 亿 (it keeps
    yī there after a number, 一万一千)."""
    out = list(syllables)
    han = [i for i, c in enumerate(written) if not c.isascii() and pr.units(c)]
    for k, i in enumerate(han):
        if written[i] != "一":
            continue
        prev = written[i - 1] if i else ""
        nxt = written[i + 1:i + 2]
        after = written[i + 2:i + 3]
        if prev == "第":
            out[k] = "yi1"
        elif nxt in ("百", "千"):
            out[k] = "yi4"
        elif nxt in ("万", "亿"):
            out[k] = "yi2"
        elif (prev and prev in _DIGITS) or (nxt and nxt in _DIGITS) or (
                nxt == "点" and after and after in _DIGITS + "十"):
            out[k] = "yi1"
    return out


# Words in which 得 is dé; elsewhere the converter's dé after a character is the particle de
# (跑得快, 开得正美), which it does not know.
_DE2_BEFORE = "获取赢难心所习博求夺值"
_DE2_AFTER = "到名分奖出知以意失"


def particles_as_said(written, syllables):
    out = list(syllables)
    han = [i for i, c in enumerate(written) if not c.isascii() and pr.units(c)]
    for k, i in enumerate(han):
        if written[i] == "得" and out[k] == "de2" and i and pr.units(written[i - 1]) \
                and written[i - 1] not in _DE2_BEFORE and written[i + 1:i + 2] not in _DE2_AFTER:
            out[k] = "de5"
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[1])
    ap.parse_args()
    config = ct.load_config()
    texts = sorted({t for _, lang, t in ct.speech_texts(ct.spoken_codes(config), config)
                    if lang == "zh"})
    written = [speech.written(t) for t in texts]
    readings = {}
    for text, w, chars in zip(texts, written, converter(written)):
        if [c for c, _ in chars] != pr.hanzi(w):
            sys.exit("make-readings: the converter and this tool see other characters in %r"
                     % text)
        said = particles_as_said(w, numbers_as_said(w, [s for _, s in chars]))
        readings[text] = " ".join(pr.tokens_from_converter(w, said))
    before = pr.load_readings()
    pr.save_readings(readings)
    added = sum(1 for t in readings if t not in before)
    changed = sum(1 for t in readings if t in before and before[t] != readings[t])
    removed = sum(1 for t in before if t not in readings)
    print("readings: %d texts, %d new, %d changed, %d removed" % (len(readings), added,
                                                                 changed, removed))
    return 0


if __name__ == "__main__":
    sys.exit(main())
