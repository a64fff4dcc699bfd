#!/usr/bin/env python3
"""Compiles every source file of the dev build on its own, without the precompiled header and
outside any unity batch, and every header alone, checking syntax only: a file that leans on an
include of the shared header, of a neighbour in its batch or of whoever included it first fails
here with the compiler's message.

    tools/check-units.py            every file (about a minute on 15 cores)
    tools/check-units.py engine/ui  only files below these folders
"""
import json
import os
import shlex
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
BUILD = ROOT / "build" / "check-units"


def configure():
    subprocess.run(["cmake", "--preset", "dev", "-B", str(BUILD), "-DGLOBELENS_UNITY=OFF",
                    "-DGLOBELENS_PCH=OFF", "-DCMAKE_CXX_COMPILER_LAUNCHER="],
                   check=True, stdout=subprocess.DEVNULL)


def syntax_only(entry, header=None):
    args = shlex.split(entry["command"])
    # Drop the object output; everything else (defines, include folders, warnings as errors)
    # stays as the build has it.
    out = args.index("-o")
    del args[out:out + 2]
    args.insert(1, "-fsyntax-only")
    text = None
    if header:
        # A header is checked with the flags of the nearest source file (the same target), from
        # a one-line file that includes it, since a header compiled directly warns of its own
        # #pragma once.
        args[args.index("-c") + 1:] = ["-x", "c++", "-"]
        text = f'#include "{header}"\n'
    done = subprocess.run(args, cwd=entry["directory"], input=text, capture_output=True,
                          text=True)
    return header or entry["file"], done.returncode, done.stderr


def nearest(entries, header):
    """The compile entry whose file shares the longest folder path with `header`."""
    def shared(entry):
        return len(os.path.commonpath([entry["file"], header]))
    return max(entries, key=shared)


def main(folders):
    configure()
    entries = json.loads((BUILD / "compile_commands.json").read_text())
    wanted = [str(ROOT / f).rstrip("/") + "/" for f in folders]
    entries = [e for e in entries if str(ROOT) in e["file"]
               and (not wanted or any(e["file"].startswith(w) for w in wanted))]
    headers = sorted(str(h) for top in ("engine", "tracker", "app", "tests", "tools", "bench", "fuzz")
                     for h in (ROOT / top).rglob("*.h")
                     if not wanted or any(str(h).startswith(w) for w in wanted))
    jobs = [(e, None) for e in entries] + [(nearest(entries, h), h) for h in headers]
    failed = []
    with ThreadPoolExecutor(max_workers=os.cpu_count()) as pool:
        for file, code, errors in pool.map(lambda job: syntax_only(*job), jobs):
            if code != 0:
                failed.append(file)
                sys.stderr.write(errors)
    for file in failed:
        print(f"check-units: {os.path.relpath(file, ROOT)} does not compile on its own",
              file=sys.stderr)
    print(f"check-units: {len(jobs) - len(failed)} of {len(jobs)} files compile on their own")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
