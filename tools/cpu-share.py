#!/usr/bin/env python3
"""The app's CPU share in a real window on a virtual display.

Starts Xvfb, runs globelens in a window on it with a fresh data folder, lets it settle, then
reads the process's CPU time (all its threads) over a measuring span and prints one line:

    menu: 3.1% of one core over 10.0 s (window 1280x720, release build)

Cases: `menu` (the first launch's main menu, left alone) and `topic` (the JZ topic through the
synthetic camera: the tracker worker and the camera picture redrawn at every new frame).

    tools/cpu-share.py [menu|topic ...] [--seconds 10] [--settle 6] [--program PATH]
                       [--shots DIR]

With --shots, the virtual screen at the end of each case is saved as DIR/CASE.png.
"""

import argparse
import os
import pathlib
import shutil
import signal
import subprocess
import sys
import struct
import tempfile
import time
import zlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
TOPIC_SCRIPT = """wait-scene Main
tap AgreenBtn
tap MainStartBtn
wait-scene Choose
tap EarthContent[0]
tap ChooseContent[JZ]
wait-scene JZ
wait-active JZEarth 30
measure topic-reached
wait 100000
"""


def cpu_seconds(pid):
    # utime and stime, fields 14 and 15, count every thread of the process.
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def save_screen(fbdir, png):
    # Xvfb keeps its screen as an XWD file: a header of big-endian words, the window name,
    # the colour map, then rows of 32-bit pixels.
    data = (fbdir / "Xvfb_screen0").read_bytes()
    header = struct.unpack(">25I", data[:100])
    header_size, width, height = header[0], header[4], header[5]
    bytes_per_line, ncolors = header[12], header[19]
    start = header_size + ncolors * 12
    rows = []
    for y in range(height):
        row = data[start + y * bytes_per_line:start + y * bytes_per_line + width * 4]
        rgb = bytearray(width * 3)
        rgb[0::3], rgb[1::3], rgb[2::3] = row[2::4], row[1::4], row[0::4]
        rows.append(b"\0" + bytes(rgb))

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    png.parent.mkdir(parents=True, exist_ok=True)
    png.write_bytes(b"\x89PNG\r\n\x1a\n" +
                    chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                    chunk(b"IDAT", zlib.compress(b"".join(rows), 6)) + chunk(b"IEND", b""))


def start_display(fbdir):
    read, write = os.pipe()
    xvfb = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x720x24", "-nolisten", "tcp",
         "-fbdir", str(fbdir)],
        pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read, 16)
        if not chunk:
            xvfb.kill()
            sys.exit("cpu-share: Xvfb did not start")
        number += chunk
    os.close(read)
    return xvfb, ":" + number.decode().strip()


def measure(case, program, seconds, settle, display, fbdir, shots):
    work = pathlib.Path(tempfile.mkdtemp(prefix="globelens-cpu-"))
    env = dict(os.environ, DISPLAY=display)
    env.pop("WAYLAND_DISPLAY", None)
    args = [str(program), "--data-dir", str(work / "data"), "--log", str(work / "log.txt")]
    if case == "topic":
        script = work / "topic.script"
        script.write_text(TOPIC_SCRIPT)
        args += ["--camera", "synthetic", "--packaged-dataset", "--script", str(script)]
    app = subprocess.Popen(args, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        deadline = time.monotonic() + 60
        if case == "topic":
            while "topic-reached" not in read_log(work):
                if app.poll() is not None or time.monotonic() > deadline:
                    sys.exit(f"cpu-share: the topic was not reached (log in {work})")
                time.sleep(0.2)
        time.sleep(settle)
        if app.poll() is not None:
            sys.exit(f"cpu-share: the app ended early (log in {work})")
        before, start = cpu_seconds(app.pid), time.monotonic()
        time.sleep(seconds)
        used, span = cpu_seconds(app.pid) - before, time.monotonic() - start
        if shots:
            save_screen(fbdir, shots / f"{case}.png")
    finally:
        app.send_signal(signal.SIGTERM)
        try:
            app.wait(10)
        except subprocess.TimeoutExpired:
            app.kill()
            app.wait()
    shutil.rmtree(work, ignore_errors=True)
    return 100.0 * used / span, span


def read_log(work):
    try:
        return (work / "log.txt").read_text(errors="replace")
    except FileNotFoundError:
        return ""


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("cases", nargs="*", metavar="CASE", help="menu, topic (default both)")
    parser.add_argument("--seconds", type=float, default=10.0)
    parser.add_argument("--settle", type=float, default=6.0)
    parser.add_argument("--shots", type=pathlib.Path)
    parser.add_argument("--program", type=pathlib.Path,
                        default=ROOT / "build" / "release" / "app" / "globelens")
    opts = parser.parse_args()
    opts.cases = opts.cases or ["menu", "topic"]
    for case in opts.cases:
        if case not in ("menu", "topic"):
            parser.error(f"no case {case!r}: menu or topic")
    if not opts.program.exists():
        sys.exit(f"cpu-share: no program at {opts.program} (cmake --build --preset release)")
    fbdir = pathlib.Path(tempfile.mkdtemp(prefix="globelens-screen-"))
    xvfb, display = start_display(fbdir)
    try:
        for case in opts.cases:
            share, span = measure(case, opts.program, opts.seconds, opts.settle, display, fbdir,
                                  opts.shots)
            print(f"{case}: {share:.1f}% of one core over {span:.1f} s "
                  f"(window 1280x720 on {display}, {opts.program.parent.parent.name} build)",
                  flush=True)
    finally:
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(fbdir, ignore_errors=True)


if __name__ == "__main__":
    main()
