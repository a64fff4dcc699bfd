"""Reading the topic content tables and working out which narration clips each object needs.

Shared by make-narration.py and check-content.py so both agree on the clip plan.
"""

import json
import re
from pathlib import Path

TOOL_DIR = Path(__file__).resolve().parent
REPO = TOOL_DIR.parent.parent
ASSETS = REPO / "assets"
CONFIG_PATH = TOOL_DIR / "narration.json"
LIST_PATH = ASSETS / "File" / "Json" / "Topics.json"

# Object keys become scene-object names and clip folder names, so keep them plain.
KEY_PATTERN = re.compile(r"^[A-Za-z0-9_-]+$")
ENTRY_MEMBERS = ("index", "ChineseName", "EnglishName", "Introduce")


class TableError(Exception):
    pass


def load_config():
    with open(CONFIG_PATH, encoding="utf-8") as f:
        return json.load(f)


def family_codes():
    """The codes of the topics with content tables and narration (the ordinary topics and the
    weather topic's places), from the list of topics, in its order."""
    with open(LIST_PATH, encoding="utf-8") as f:
        return [t["code"] for t in json.load(f)["Topics"] if "family" in t or "markers" in t]


def spoken_codes(config):
    """The topics with narration: the family's, then the quiz."""
    return family_codes() + [c for c, t in config["topics"].items() if t.get("quiz")]


def table_path(code):
    return ASSETS / "File" / "Json" / (code + ".json")


def key_text(index):
    """The content key of an entry: a string as it is, a whole number in decimal form."""
    if isinstance(index, bool):
        raise TableError("index must be a string or a number, not %r" % index)
    if isinstance(index, str):
        return index
    if isinstance(index, int):
        return str(index)
    if isinstance(index, float) and index.is_integer():
        return str(int(index))
    raise TableError("index must be a string or a whole number, got %r" % (index,))


def load_table(code):
    """Entries of one topic table, in order, each a dict with an added "key"."""
    path = table_path(code)
    raw = path.read_bytes()
    try:
        text = raw.decode("utf-8")
    except UnicodeDecodeError as e:
        raise TableError("%s is not valid UTF-8: %s" % (path, e))
    try:
        root = json.loads(text)
    except json.JSONDecodeError as e:
        raise TableError("%s is not valid JSON: %s" % (path, e))
    member = code + "s"
    if not isinstance(root, dict) or not isinstance(root.get(member), list):
        raise TableError("%s: root must be an object with an array %r" % (path, member))
    entries = []
    for n, entry in enumerate(root[member]):
        if not isinstance(entry, dict):
            raise TableError("%s: entry %d is not an object" % (path, n))
        for m in ENTRY_MEMBERS:
            if m not in entry:
                raise TableError("%s: entry %d has no %r" % (path, n, m))
        for m in ENTRY_MEMBERS[1:]:
            if not isinstance(entry[m], str):
                raise TableError("%s: entry %d: %r must be a string" % (path, n, m))
        e = dict(entry)
        e["key"] = key_text(entry["index"])
        entries.append(e)
    return entries


def clip_numbers(topic_config):
    """Clip numbers an object of this topic has: 1, 2, 3 and, where the topic uses it, 5."""
    return [1, 2, 3] + ([5] if topic_config.get("clip5") else [])


def speech_texts(codes, config):
    """Every spoken clip of the given topics as (path, language, display text)."""
    for code in codes:
        topic = config["topics"][code]
        if topic.get("quiz"):
            for key, question, options in load_bank(code):
                yield quiz_clip_path(code, key), "zh", quiz_reading(question, options)
            continue
        for entry in load_table(code):
            key = entry["key"]
            fields = dict(entry)
            fields["index"] = key
            texts = {1: ("zh", entry["ChineseName"]), 2: ("en", entry["EnglishName"]),
                     3: ("zh", entry["Introduce"])}
            if topic.get("clip5") == "line":
                texts[5] = ("zh", topic["line"].format(**fields))
            for n in clip_numbers(topic):
                if n in texts:
                    yield (clip_path(code, key, n),) + texts[n]


def clip_path(code, key, n):
    """Resource "Sources/<code>/<key>/<n>", stored as an OGG file."""
    return ASSETS / "Sources" / code / key / ("%d.ogg" % n)


def han_count(text):
    return sum(1 for ch in text if "\u4e00" <= ch <= "\u9fff" or "\u3400" <= ch <= "\u4dbf")


def load_bank(code):
    """The quiz's questions in order, each (key, question, [option texts present])."""
    root = json.loads(table_path(code).read_text(encoding="utf-8"))
    out = []
    for q in root[code + "s"]:
        options = [q[letter + "."] for letter in "ABC" if q.get(letter + ".", "") != ""]
        out.append((q["index"], q["topic"], options))
    return out


def quiz_clip_path(code, key):
    """Resource "Sources/<code>/<key>", the question read aloud with its options."""
    return ASSETS / "Sources" / code / (key + ".ogg")


def quiz_reading(question, options):
    """What the quiz clip says: the question, then "A, ..., B, ..., C, ..."."""
    return question + "".join(" %s，%s。" % (letter, text) for letter, text in zip("ABC", options))
