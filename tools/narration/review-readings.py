#!/usr/bin/env python3
"""Lists how the narration says the polyphonic characters of the given topics' texts, one line a
character in its context, for a read by eye: check-readings.py cannot see a word that the voice
and the converter both misread.

  review-readings.py [CODE...]     (default: every topic with narration)
"""

import sys
from pathlib import Path

sys.dont_write_bytecode = True  # keep the tool folder free of caches
sys.path.insert(0, str(Path(__file__).resolve().parent))

import content_tables as ct  # noqa: E402
import pronunciation as pr  # noqa: E402

POLYPHONES = set("长重行得了只几都藏还着种数量差处调为便传背弹角发中称似会血曾薄厦乐朝和少"
                 "好空没参降华分更教干应相结转要看难假间奇冲当恶露片吐卷地觉省给尽系劲缝模"
                 "脉哄折扎晕率宿倒扇场冠漂挑蒙兴撒泊殖散铺壳担期喷")


def main(argv):
    config = ct.load_config()
    codes = argv or ct.spoken_codes(config)
    committed = pr.load_readings()
    exceptions = pr.load_exceptions()
    for path, lang, text in ct.speech_texts(codes, config):
        if lang != "zh":
            continue
        clip = path.relative_to(ct.ASSETS / "Sources").with_suffix("").as_posix()
        if text not in committed:
            print("%s: no committed reading; run make-readings.py" % clip)
            continue
        tokens, written = pr.expected(text, committed[text], exceptions)
        hits = ["%s[%s]%s %s" % (written[max(0, a - 2):a], written[a:b], written[b:b + 2], t)
                for (a, b), t in zip(pr.units(written), tokens) if written[a:b] in POLYPHONES]
        if hits:
            print("%s: %s" % (clip, "  ".join(hits)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
