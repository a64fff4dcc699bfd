"""Turning display text into text that the Mandarin voice reads correctly.

The voice reads Arabic numbers wrongly above 9999 and drops decimal points, and it reads
many polyphonic characters with their most common sound. So numbers are spelled out in
Chinese here, and words from speech-fixes.json are swapped for homophones before speaking.
The display text in the tables is never changed.
"""

import json
import re
from pathlib import Path

DIGITS = "零一二三四五六七八九"
FIXES_PATH = Path(__file__).resolve().parent / "speech-fixes.json"


def _below_10000(n):
    """Reading of 0 < n < 10000 with inner zeros, e.g. 1009 -> 一千零九."""
    out = []
    zero = False
    for value, unit in ((1000, "千"), (100, "百"), (10, "十"), (1, "")):
        d = n // value % 10
        if d == 0:
            if out:
                zero = True
            continue
        if zero:
            out.append("零")
            zero = False
        out.append(DIGITS[d] + unit)
    return "".join(out)


def int_to_zh(n):
    if n == 0:
        return "零"
    yi, rest = divmod(n, 100000000)
    wan, low = divmod(rest, 10000)
    parts = []
    if yi:
        parts.append(int_to_zh(yi) + "亿")
    if wan:
        if yi and wan < 1000:
            parts.append("零")
        parts.append(_below_10000(wan) + "万")
    elif yi and low:
        parts.append("零")
    if low:
        if wan and low < 1000:
            parts.append("零")
        parts.append(_below_10000(low))
    s = "".join(parts)
    # 10..19 at the front are read 十X, not 一十X.
    if s.startswith("一十"):
        s = s[1:]
    # A leading 2 before a large unit is read 两 (两百, 两千, 两万, 两亿).
    if len(s) > 1 and s[0] == "二" and s[1] in "百千万亿":
        s = "两" + s[1:]
    return s


def number_to_zh(text):
    """'8848.86' -> 八千八百四十八点八六."""
    if "." in text:
        whole, frac = text.split(".", 1)
        return int_to_zh(int(whole)) + "点" + "".join(DIGITS[int(c)] for c in frac)
    return int_to_zh(int(text))


def year_to_zh(text):
    return "".join("〇" if c == "0" else DIGITS[int(c)] for c in text).replace("〇", "零")


_YEAR = re.compile(r"(?<![\d.])(\d{4})年(?![前后多左的里间内来])")
_PERCENT = re.compile(r"(\d+(?:\.\d+)?)%")
_NUMBER = re.compile(r"\d+(?:\.\d+)?")
# After these a bare 2 is read 二 (dates, ordinals, decimals).
_KEEP_ER_AFTER = "月日号点"


def _number(match):
    text = match.group(0)
    s = number_to_zh(text)
    if text == "2":
        after = match.string[match.end():match.end() + 1]
        before = match.string[match.start() - 1:match.start()] if match.start() else ""
        if after and "\u4e00" <= after <= "\u9fff" and after not in _KEEP_ER_AFTER and before != "第":
            s = "两"
    return s


class Fixes:
    """Word swaps made in one pass, longest word first, so a swapped word is never swapped
    again and a longer word wins over a word inside it ("转凉" keeps its 转)."""

    def __init__(self, table):
        self.table = dict(table)
        words = sorted(self.table, key=lambda w: (-len(w), w))
        self.pattern = re.compile("|".join(map(re.escape, words))) if words else None

    def apply(self, text):
        if self.pattern is None:
            return text
        return self.pattern.sub(lambda m: self.table[m.group(0)], text)


def load_fixes():
    with open(FIXES_PATH, encoding="utf-8") as f:
        return Fixes(json.load(f)["fixes"])


def for_mandarin(text, fixes):
    text = fixes.apply(text)
    text = text.replace("·", "")
    text = _PERCENT.sub(lambda m: "百分之" + number_to_zh(m.group(1)), text)
    text = _YEAR.sub(lambda m: year_to_zh(m.group(1)) + "年", text)
    text = _NUMBER.sub(_number, text)
    return text


if __name__ == "__main__":
    import sys

    fx = load_fixes()
    for arg in sys.argv[1:]:
        print(for_mandarin(arg, fx))
