"""Turning display text into text that the Mandarin voice reads correctly.

The voice reads Arabic numbers wrongly above 9999 and drops decimal points, it reads many
polyphonic characters with their most common sound, and it never changes the tone of 一 and 不.
So numbers are spelled out in Chinese here, words from speech-fixes.json are swapped for
homophones or toned pinyin (which the voice reads as such), and 一 and 不 are given the tone a
teacher says. The display text in the tables is never changed.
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
# A digit after a small letter is the tone of pinyin that a fix wrote.
_NUMBER = re.compile(r"(?<![a-z\d])\d+(?:\.\d+)?")
# A number written after a capital is a designation (C919), read digit by digit.
_DESIGNATION = re.compile(r"(?<=[A-Z])\d+")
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


def load_fixes(path=FIXES_PATH):
    with open(path, encoding="utf-8") as f:
        return Fixes(json.load(f)["fixes"])


# A spoken syllable: a character, or a syllable of toned pinyin that a fix wrote.
_UNIT = re.compile(r"[\u3400-\u4dbf\u4e00-\u9fff]|[a-z]+?[1-5]")
_NUMERALS = "零〇一二三四五六七八九十百千万亿两"
_DIGITS = "零〇一二三四五六七八九十"
# 一 at the end of these words keeps its own tone (统一, 唯一, 之一, 初一, 星期一 ...).
_YI_ENDS = "统唯之初期周专单划合如"


def _yi_tone(prev, nxt, after, tone_after):
    if nxt is None:
        return 1
    if nxt not in "百千万亿":
        if prev is not None and (prev in _NUMERALS or prev in "第点" or prev in _YI_ENDS):
            return 1  # 第一, 十一, 统一
        if nxt in _DIGITS or nxt in "月号" or (nxt == "点" and after is not None
                                                and after in _DIGITS):
            return 1  # 一九四九年, 一月, 一点五
    if prev is not None and prev == nxt:
        return 5  # 看一看
    if tone_after == 4:
        return 2
    return 4 if tone_after in (1, 2, 3) else 1


def _bu_tone(prev, nxt, tone_after):
    if nxt is None:
        return 4
    if prev is not None and prev == nxt:
        return 5  # 是不是
    return 2 if tone_after == 4 else 4


def _syllables(text, lexicon):
    """The text as pieces: [character or None, syllable] per spoken syllable (None for a syllable
    a fix wrote), and the text between them (punctuation, spaces, letters) as plain strings."""
    pieces = []
    last = 0
    for m in _UNIT.finditer(text):
        if m.start() > last:
            pieces.append(text[last:m.start()])
        unit = m.group(0)
        if len(unit) == 1:
            pieces.append([unit, lexicon.syllable(unit)])
        else:
            pieces.append([None, unit])
        last = m.end()
    if last < len(text):
        pieces.append(text[last:])
    return pieces


def _tone_sandhi(pieces):
    """一 and 不 with the tone they take before the next syllable; punctuation and spaces end a
    stretch of syllables."""

    def near(j):
        return pieces[j] if 0 <= j < len(pieces) and not isinstance(pieces[j], str) else None

    def char(piece):
        return None if piece is None else (piece[0] or piece[1])

    for i, piece in enumerate(pieces):
        if isinstance(piece, str) or piece[0] not in ("一", "不"):
            continue
        prev, nxt = near(i - 1), near(i + 1)
        after = near(i + 2) if nxt else None
        tone_after = int(nxt[1][-1]) if nxt and nxt[1] else None
        if piece[0] == "一":
            piece[1] = "yi%d" % _yi_tone(char(prev), char(nxt), char(after), tone_after)
        else:
            piece[1] = "bu%d" % _bu_tone(char(prev), char(nxt), tone_after)


def _spell(pieces):
    out = []
    for i, piece in enumerate(pieces):
        if isinstance(piece, str):
            out.append(piece)
        else:
            if i and not isinstance(pieces[i - 1], str):
                out.append(" ")
            out.append(piece[1] or piece[0])
    return "".join(out)


def for_mandarin(text, fixes, lexicon=None):
    """The text the voice is given: with the voice's own syllables (lexicon) every character is
    written as the toned pinyin it is to say, which also keeps the voice from its word list
    (it says the last character of a listed word twice). Without a lexicon: the text as
    written, with its numbers spelled out."""
    text = fixes.apply(text)
    text = text.replace("·", "")
    text = _PERCENT.sub(lambda m: "百分之" + number_to_zh(m.group(1)), text)
    text = _YEAR.sub(lambda m: year_to_zh(m.group(1)) + "年", text)
    text = _DESIGNATION.sub(lambda m: year_to_zh(m.group(0)), text)
    text = _NUMBER.sub(_number, text)
    if lexicon is None:
        return text
    lexicon.learn(text)
    pieces = _syllables(text, lexicon)
    _tone_sandhi(pieces)
    return _spell(pieces)


def written(text):
    """The text as written with its numbers spelled out: what the expected reading is of."""
    return for_mandarin(text, Fixes({}))


if __name__ == "__main__":
    import sys

    sys.dont_write_bytecode = True
    sys.path.insert(0, str(Path(__file__).resolve().parent))
    import voice_reading

    fx = load_fixes()
    lex = voice_reading.Lexicon("cmn-latn-pinyin")
    for arg in sys.argv[1:]:
        print(for_mandarin(arg, fx, lex))
