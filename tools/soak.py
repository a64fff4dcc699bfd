#!/usr/bin/env python3
"""Visits topics one after another in one headless run and prints what each visit cost.

    tools/soak.py                     50 visits round the ordinary topics, release build
    tools/soak.py --visits 12 --dwell 2 --topics JQ,DW
    tools/soak.py --program build/dev/app/globelens

The run looks through the synthetic camera (the packaged targets shown in turn, tracked by the
OpenCV tracker) and drives the app with a generated journey script: into a topic from the
chooser, wait until the topic's globe hangs on a found target, measure DWELL seconds of
frames, leave, open the globe styles and close them again, and count the message handlers. One row a visit:
wall-clock milliseconds a frame and tracker milliseconds a frame over the dwell, resident
memory at its end, and the handlers at the chooser after it. Exit status 1 when the run fails
(a visit that shows no content within the limit fails it, unless --no-content).
"""

import argparse
import json
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# The ordinary topics of the list of topics, in its order.
with open(os.path.join(ROOT, "assets", "File", "Json", "Topics.json"), encoding="utf-8") as _f:
    TOPICS = ",".join(t["code"] for t in json.load(_f)["Topics"] if "family" in t)
ROW = re.compile(
    r"measure (?P<label>\S+): (?P<frames>\d+) frames, (?P<frame>[\d.]+) ms a frame, "
    r"tracker (?P<tracker>[\d.]+) ms a frame, (?P<rss>[\d.]+) MB resident, "
    r"(?P<handlers>\d+) handlers")


def journey(codes, visits, dwell, content, limit):
    lines = [
        "wait-scene Main",
        "tap AgreenBtn",
        "tap MainStartBtn",
        "wait-scene Choose",
        "tap EarthContent[0]",
        "measure chooser/0",
    ]
    for n in range(1, visits + 1):
        code = codes[(n - 1) % len(codes)]
        lines += [
            f"tap ChooseContent[{code}]",
            f"wait-scene {code} 30",
            f"wait-active {code}Earth {limit}" if content else f"wait {limit}",
            "measure skip",
            f"wait {dwell}",
            f"measure visit/{n}/{code}",
            f"tap {code}NormalExitBtn",
            "wait-scene Choose 30",
            # A look at the globe styles and back, as a child does now and then.
            "tap ChooseEarthBtn",
            "tap EarthExitBtn",
            f"measure chooser/{n}",
        ]
    return "\n".join(lines) + "\n"


def percent(before, after):
    return f"{(after - before) / before * 100:+.1f}%" if before else "-"


def median(rows, key):
    values = sorted(float(r[key]) for r in rows)
    mid = len(values) // 2
    return values[mid] if len(values) % 2 else (values[mid - 1] + values[mid]) / 2


def pinned():
    """The last core this process may run on, as tools/bench.sh pins to, when taskset works."""
    cores = sorted(os.sched_getaffinity(0))
    if not cores:
        return []
    pin = ["taskset", "-c", str(cores[-1])]
    try:
        ok = subprocess.run(pin + ["true"], stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL).returncode == 0
    except OSError:
        ok = False
    return pin if ok else []


def build_release():
    subprocess.run(["cmake", "--preset", "release"], cwd=ROOT, check=True,
                   stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", "--preset", "release", "-j", str(os.cpu_count() or 2),
                    "--target", "globelens"], cwd=ROOT, check=True, stdout=subprocess.DEVNULL)
    return os.path.join(ROOT, "build", "release", "app", "globelens")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--visits", type=int, default=50)
    parser.add_argument("--topics", default=TOPICS, help="topic codes, visited in turn")
    parser.add_argument("--dwell", type=float, default=4.0,
                        help="seconds of game time measured in each topic")
    parser.add_argument("--limit", type=float, default=10.0,
                        help="seconds a topic has to show its content")
    parser.add_argument("--no-content", dest="content", action="store_false",
                        help="do not wait for content: wait LIMIT seconds and measure anyway")
    parser.add_argument("--program", help="the globelens program (default: build the release)")
    parser.add_argument("--keep", help="keep the script, data folder and log in this folder")
    args = parser.parse_args()
    codes = [c.strip() for c in args.topics.split(",") if c.strip()]
    if args.visits < 1 or not codes:
        parser.error("needs at least one visit and one topic")

    program = args.program or build_release()
    work = args.keep or tempfile.mkdtemp(prefix="globelens-soak-")
    os.makedirs(work, exist_ok=True)
    script = os.path.join(work, "soak.script")
    with open(script, "w", encoding="utf-8") as out:
        out.write(journey(codes, args.visits, args.dwell, args.content, args.limit))
    log = os.path.join(work, "soak.log")
    data = os.path.join(work, "data")
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="dummy")
    frames = int((args.visits * (args.dwell + args.limit + 40) + 60) * 60)
    run = subprocess.run(pinned() + [program, "--headless", "--camera", "synthetic", "--data-dir", data,
                          "--log", log, "--max-frames", str(frames), "--script", script],
                         env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)

    rows = []
    chooser = {}
    with open(log, encoding="utf-8", errors="replace") as entries:
        for entry in entries:
            m = ROW.search(entry)
            if not m:
                continue
            label = m["label"].split("/")
            if label[0] == "visit":
                rows.append((int(label[1]), label[2], m))
            elif label[0] == "chooser":
                chooser[int(label[1])] = int(m["handlers"])

    print(f"{'visit':>5} {'topic':>5} {'frames':>6} {'ms/frame':>9} {'tracker ms':>10} "
          f"{'RSS MB':>7} {'handlers':>8}")
    print(f"{'0':>5} {'-':>5} {'':>6} {'':>9} {'':>10} {'':>7} {chooser.get(0, ''):>8}")
    for n, code, m in rows:
        print(f"{n:>5} {code:>5} {m['frames']:>6} {m['frame']:>9} {m['tracker']:>10} "
              f"{m['rss']:>7} {chooser.get(n, '-'):>8}")
    if len(rows) >= 2:
        # The first visit warms up; one visit against another is at the mercy of a busy
        # machine, so whole rounds of the topics are compared by their medians too.
        second, last = rows[1][2], rows[-1][2]
        span = len(codes)
        first_round = [r[2] for r in rows[1:1 + span]]
        last_round = [r[2] for r in rows[-span:]] if len(rows) >= 2 * span + 1 else []
        for key, what in (("frame", "frame time"), ("tracker", "tracker time"), ("rss", "RSS")):
            a, b = float(second[key]), float(last[key])
            line = f"{what}: visit {rows[-1][0]} against visit 2: {percent(a, b)}"
            if last_round:
                line += (f"; median of visits {rows[-span][0]}-{rows[-1][0]} against "
                         f"visits 2-{span + 1}: "
                         f"{percent(median(first_round, key), median(last_round, key))}")
            print(line)
    for line in run.stderr.splitlines():
        if line.startswith("globelens:"):
            print(line, file=sys.stderr)
    print(f"the script, data and log are in {work}", file=sys.stderr)
    return 0 if run.returncode == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
