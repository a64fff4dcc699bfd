"""What the Mandarin voice says for a text, as pinyin syllables with tone numbers.

espeak-ng's trace (-X) names the pinyin it looks up for every character ("Replace: 著 zhe5")
and every Latin word it reads as pinyin ("Translate 'zhu4ming2'"); letters are spelled
("Found: 'c' [sei55]"). The syllables come out in the order they are spoken, so a reading is a
list of tokens: "zhu4" per syllable (tone 5 is the light tone), "C" per spelled letter.
"""

import re
import subprocess

SYLLABLE = re.compile(r"([a-z]+?)([1-5])")
PINYIN_WORD = re.compile(r"^(?:[a-z]+?[1-5])+$")
_TRANSLATE = re.compile(r"^Translate '(.*)'\s*$")
_FOUND = re.compile(r"^Found: '([^']+)'")
_REPLACE = re.compile(r"^Replace: (\S+)\s+(\S+)")
_HAN = re.compile(r"[\u3400-\u4dbf\u4e00-\u9fff]")


def trace(text, voice):
    return subprocess.run(["espeak-ng", "-v", voice, "-q", "-X", text], check=True,
                          capture_output=True, text=True).stdout


def syllables(word):
    """'zhu4ming2' -> ['zhu4', 'ming2']; a word that is not toned pinyin -> []."""
    if not PINYIN_WORD.match(word):
        return []
    return [a + b for a, b in SYLLABLE.findall(word)]


def read(text, voice):
    """The tokens the voice speaks for text."""
    tokens = []
    for line in trace(text, voice).splitlines():
        m = _TRANSLATE.match(line)
        if m:
            tokens += syllables(m.group(1))
            continue
        m = _FOUND.match(line)
        if m and m.group(1).isascii() and m.group(1).isalpha():
            tokens.append(m.group(1).upper())
    return tokens


class Lexicon:
    """The voice's own syllable for each single character, looked up in batches and kept."""

    def __init__(self, voice):
        self.voice = voice
        self.known = {}

    def learn(self, chars):
        todo = sorted({c for c in chars if c not in self.known and _HAN.match(c)})
        if not todo:
            return
        for c in todo:
            self.known[c] = None
        # Commas keep the characters apart: the voice's word list matches across spaces.
        for line in trace("，".join(todo), self.voice).splitlines():
            m = _REPLACE.match(line)
            if m and len(m.group(1)) == 1 and PINYIN_WORD.match(m.group(2)):
                self.known[m.group(1)] = m.group(2)

    def syllable(self, char):
        if char not in self.known:
            self.learn(char)
        return self.known.get(char)
