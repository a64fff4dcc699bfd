#!/usr/bin/env python3
"""Makes the narration clips of the topic modules from their content tables.

Per object of each table File/Json/<code>.json it writes Sources/<code>/<key>/<n>.ogg:
  1  the Chinese name (Mandarin voice)
  2  the English name (English voice)
  3  the introduction (Mandarin voice)
  5  where the topic uses it: a creature sound (cries.json) or an extra line (narration.json)
For the quiz (BK) it writes Sources/BK/<key>.ogg per question of its bank: the question, then
"A, ..., B, ..., C, ..." (Mandarin voice).

Output is mono OGG Vorbis at 22.05 kHz. The same inputs always give the same bytes, and a
clip whose inputs have not changed since it was made (clips.lock.json) is skipped, so the
tool can be run after every table edit. Clips of objects that left a table are removed.

  make-narration.py [CODE...]      make what is missing or out of date
  make-narration.py --check        exit 1 if any clip is missing or out of date
  make-narration.py --force        make every clip again

The Mandarin text is spoken as speech.py turns it (numbers, speech-fixes.json, the tones of 一
and 不); check-readings.py compares what the voice says with the expected readings.
"""

import argparse
import concurrent.futures
import hashlib
import json
import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

sys.dont_write_bytecode = True  # keep the tool folder free of caches
sys.path.insert(0, str(Path(__file__).resolve().parent))

import content_tables as ct  # noqa: E402
import cries  # noqa: E402
import speech  # noqa: E402
import voice_reading  # noqa: E402

# Bump when the way clips are rendered changes, so every clip is made again.
PIPELINE_VERSION = 1
LOCK_PATH = ct.TOOL_DIR / "clips.lock.json"
CRIES_PATH = ct.TOOL_DIR / "cries.json"


def clip_jobs(codes, config, fixes, cry_book, lexicon):
    """Every clip of the given topics as (path, recipe); the recipe fully decides the bytes."""
    enc = config["encode"]
    voices = config["voices"]
    jobs = []
    for path, lang, text in ct.speech_texts(codes, config):
        spoken = speech.for_mandarin(text, fixes, lexicon) if lang == "zh" else text
        jobs.append((path, {"type": "speech", "voice": voices[lang], "text": spoken}))
    for code in codes:
        topic = config["topics"][code]
        if topic.get("quiz") or topic.get("clip5") != "cry":
            continue
        for entry in ct.load_table(code):
            key = entry["key"]
            book = cry_book["recipes"].get(code + "/" + key) or cry_book["defaults"][code]
            chains, post = cries.layers(book)
            jobs.append((ct.clip_path(code, key, 5), {"type": "cry", "layers": chains,
                                                      "post": post}))
    for _, recipe in jobs:
        recipe["encode"] = enc
        recipe["pipeline"] = PIPELINE_VERSION
    return jobs


def stamp(recipe):
    return hashlib.sha256(json.dumps(recipe, sort_keys=True, ensure_ascii=False)
                          .encode("utf-8")).hexdigest()


def run(cmd):
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def encode_args(enc):
    return ["-r", str(enc["rate"]), "-c", "1", "-C", str(enc["quality"])]


def render(path, recipe):
    enc = recipe["encode"]
    with tempfile.TemporaryDirectory(prefix="narration-") as tmp:
        tmp = Path(tmp)
        if recipe["type"] == "speech":
            v = recipe["voice"]
            (tmp / "text.txt").write_text(recipe["text"], encoding="utf-8")
            run(["espeak-ng", "-v", v["voice"], "-s", str(v["speed"]), "-p", str(v["pitch"]),
                 "-f", str(tmp / "text.txt"), "-w", str(tmp / "voice.wav")])
            src = [str(tmp / "voice.wav")]
            effects = ["highpass", "70", "norm", "-1", "pad", "0.05", "0.3"]
        else:
            src = []
            for i, chain in enumerate(recipe["layers"]):
                layer = tmp / ("layer%d.wav" % i)
                run(["sox", "-R", "-r", str(enc["rate"]), "-n", "-b", "16", str(layer)] + chain)
                src.append(str(layer))
            if len(src) > 1:
                run(["sox", "-R", "-m"] + src + [str(tmp / "mix.wav")])
                src = [str(tmp / "mix.wav")]
            effects = recipe["post"] + ["norm", "-3", "pad", "0.05", "0.3"]
        out = tmp / "clip.ogg"
        run(["sox", "-R"] + src + encode_args(enc) + [str(out)] + effects)
        path.parent.mkdir(parents=True, exist_ok=True)
        shutil.move(str(out), str(path))


def load_lock():
    if LOCK_PATH.exists():
        with open(LOCK_PATH, encoding="utf-8") as f:
            return json.load(f)
    return {}


def save_lock(lock):
    with open(LOCK_PATH, "w", encoding="utf-8") as f:
        json.dump(dict(sorted(lock.items())), f, indent=1, ensure_ascii=False)
        f.write("\n")


def rel(path):
    return path.relative_to(ct.ASSETS).as_posix()


def stale_files(codes, wanted):
    """Clips under the topics' folders that no table entry asks for any more."""
    for code in codes:
        folder = ct.ASSETS / "Sources" / code
        if folder.is_dir():
            for p in sorted(folder.rglob("*.ogg")):
                if p not in wanted:
                    yield p


def prune_empty_dirs(codes):
    for code in codes:
        folder = ct.ASSETS / "Sources" / code
        if folder.is_dir():
            for d in sorted(folder.rglob("*"), reverse=True):
                if d.is_dir() and not any(d.iterdir()):
                    d.rmdir()


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[1])
    ap.add_argument("codes", nargs="*", help="topic codes (default: all)")
    ap.add_argument("--check", action="store_true", help="only report; exit 1 if out of date")
    ap.add_argument("--force", action="store_true", help="make every clip again")
    ap.add_argument("-j", "--jobs", type=int, default=os.cpu_count() or 2)
    args = ap.parse_args()

    config = ct.load_config()
    codes = args.codes or ct.spoken_codes(config)
    for c in codes:
        if c not in config["topics"]:
            ap.error("%s has no clip plan in narration.json" % c)
    fixes = speech.load_fixes()
    lexicon = voice_reading.Lexicon(config["voices"]["zh"]["voice"])
    cry_book = json.loads(CRIES_PATH.read_text(encoding="utf-8"))
    jobs = clip_jobs(codes, config, fixes, cry_book, lexicon)
    lock = load_lock()
    todo = [(p, r) for p, r in jobs
            if args.force or not p.exists() or lock.get(rel(p)) != stamp(r)]
    stale = list(stale_files(codes, {p for p, _ in jobs}))

    if args.check:
        for p, _ in todo:
            print("out of date: %s" % rel(p))
        for p in stale:
            print("not in any table: %s" % rel(p))
        if todo or stale:
            print("run tools/narration/make-narration.py and commit the clips and clips.lock.json")
            return 1
        return 0

    for p in stale:
        p.unlink()
        lock.pop(rel(p), None)
    prune_empty_dirs(codes)

    done = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        futures = {pool.submit(render, p, r): (p, r) for p, r in todo}
        try:
            for fut in concurrent.futures.as_completed(futures):
                p, r = futures[fut]
                try:
                    fut.result()
                except subprocess.CalledProcessError as e:
                    sys.stderr.write("failed: %s\n%s\n" % (rel(p), e.stderr.decode(errors="replace")))
                    raise
                lock[rel(p)] = stamp(r)
                done += 1
        finally:
            save_lock(lock)
    print("narration: %d clips, %d made, %d removed" % (len(jobs), done, len(stale)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
