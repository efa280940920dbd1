#!/usr/bin/python3
"""Cost of a window in play: the game against the smallest SDL2 program that clears and presents
the same window 60 times a second (bench/MinimalSdlWindow.cpp with "idle"), run in turns under one
X server, in two runs a round:

  title and demo  the game left alone for SECONDS (60) from its first presented frame: the title,
                  then, from about 13 s, the attract demo playing its stages. The run counts only
                  when the demo's replay mark was seen in the window.
  stage           the game driven by keys sent with xdotool from the title through the board into
                  stage 1-1, then played (running left and right, jumping) for STAGE_SECONDS (30)
                  from the first grab that shows the stage. The run counts only when the stage's
                  panel shows at its start and its end and the heroine's dot moved on the minimap.

Each run samples the process's CPU time (all threads) and resident memory from /proc twice a
second over its whole length: CPU is the mean in per cent of one core, memory the largest sample.
The minimal program is measured over the same length right after each run. The medians over the
rounds, their ratios and whether each run is within 3 x the minimal program's CPU and 2 x its
resident memory are printed, with the machine's load average before and after; the exit code is
1 when one is not.

usage: idle_compare.py [BIN_FOLDER] [--rounds N] [--seconds S] [--stage-seconds S]
  BIN_FOLDER holds game, data.bin and minimal_sdl_window (default: build/rel/bin of this checkout;
  measure a release build). The game runs from a copy in a fresh folder each time, so its saves
  start empty. Without DISPLAY the script starts its own Xvfb. Needs xdotool and python3-xlib.
"""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "tests", "smoke"))
from startup_compare import ENGINE_STARTED, FIRST_FRAME, SETTLE_SECONDS, machine_load, start_xvfb, stop  # noqa: E402
from title_to_stage import find_window  # noqa: E402

from Xlib import X, display  # noqa: E402

TICKS = os.sysconf("SC_CLK_TCK")
SAMPLE_SECONDS = 0.5
CPU_LIMIT = 3.0
RSS_LIMIT = 2.0
# The attract demo starts after 600 idle frames and a wipe: a shorter run would not reach it.
SHORTEST_TITLE_RUN = 20.0

# Boxes in fractions of the window (the logical screen is 640 x 480): the replay mark's (cell 9 of
# the stage HUD sheet, drawn at 135, 154), and the minimap's in the stage panel.
MARK = (135 / 640, 154 / 480, 345 / 640, 326 / 480)
MINIMAP = (0.77, 0.61, 0.99, 0.92)
# A pixel of the stage panel's deep blue.
PANEL = (0.87, 0.5)


class WrongRun(Exception):
    """The run did not show what it was meant to measure."""


def sample(pid):
    """(CPU seconds of all threads, resident KiB) of a live process, or None once it is gone."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            fields = f.read().rsplit(")", 1)[1].split()
        with open("/proc/%d/status" % pid) as f:
            rss = int(re.search(r"^VmRSS:\s+(\d+)", f.read(), re.M).group(1))
    except (OSError, AttributeError):
        return None
    return (int(fields[11]) + int(fields[12])) / TICKS, rss


def measure(proc, seconds, between=None):
    """Samples the process from now for seconds; between(elapsed) runs after each sample. Returns
    (CPU in per cent of one core over the whole time, largest resident memory in MiB)."""
    start = time.monotonic()
    samples = []
    while True:
        now = time.monotonic()
        s = sample(proc.pid)
        if s is None:
            raise WrongRun("the program ended while it was measured")
        samples.append((now - start, s[0], s[1]))
        if now - start >= seconds:
            break
        if between:
            between(now - start)
        time.sleep(max(0.0, SAMPLE_SECONDS - (time.monotonic() - now)))
    cpu = 100.0 * (samples[-1][1] - samples[0][1]) / (samples[-1][0] - samples[0][0])
    return cpu, max(s[2] for s in samples) / 1024.0


def wait_for(test, seconds, what, proc):
    deadline = time.monotonic() + seconds
    while not test():
        if proc.poll() is not None:
            raise WrongRun("the program ended before " + what)
        if time.monotonic() > deadline:
            raise WrongRun("no %s within %.0f s" % (what, seconds))
        time.sleep(0.01)


class Grabs:
    """Reads parts of the game's window."""

    def __init__(self, d, window):
        self.d = d
        self.window = window
        g = window.get_geometry()
        self.width = g.width
        self.height = g.height

    def box(self, fx0, fy0, fx1, fy1, step=2):
        """(r, g, b) of every step-th pixel of a box given in fractions, row by row."""
        x0, y0 = int(fx0 * self.width), int(fy0 * self.height)
        w, h = max(1, int(fx1 * self.width) - x0), max(1, int(fy1 * self.height) - y0)
        data = self.window.get_image(x0, y0, w, h, X.ZPixmap, 0xFFFFFFFF).data
        stride = len(data) // h
        return [(data[y * stride + x * 4 + 2], data[y * stride + x * 4 + 1], data[y * stride + x * 4])
                for y in range(0, h, step) for x in range(0, w, step)]

    def mark_red(self):
        """Pixels of the replay mark's red (its frame and play triangle) in the mark's box."""
        return sum(1 for r, g, b in self.box(*MARK) if r > 150 and g < 110 and b < 110)

    def panel_shown(self):
        r, g, b = self.box(PANEL[0], PANEL[1], PANEL[0] + 0.002, PANEL[1] + 0.002)[0]
        return b > r + 20

    def minimap(self):
        return self.box(*MINIMAP, step=1)


def game_copy(game):
    """A fresh folder with a copy of the game and its data, so that every run starts unsaved."""
    work = tempfile.mkdtemp(prefix="idle_compare_")
    shutil.copy2(game, os.path.join(work, "game"))
    os.symlink(os.path.join(os.path.dirname(game), "data.bin"), os.path.join(work, "data.bin"))
    return work


def start_game(game, env):
    """(process, work folder, a test that is true once its first frame was presented, log text)."""
    time.sleep(SETTLE_SECONDS)
    work = game_copy(game)
    proc = subprocess.Popen([os.path.join(work, "game")], cwd="/", env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    log = os.path.join(work, "save", "Log.txt")
    seen = {}

    def first_frame():
        if "text" not in seen and os.path.exists(log):
            with open(log, encoding="utf-8", errors="replace") as f:
                text = f.read()
            if FIRST_FRAME.search(text):
                seen["text"] = text
        return "text" in seen

    return proc, work, first_frame, seen


def window_size(text):
    size = ENGINE_STARTED.search(text)
    return (size.group(1), size.group(2), "1" if size.group(3) == "windowed" else "0") if size else ("640", "480", "1")


def key(wid, name, seconds=0.1):
    subprocess.run(["xdotool", "keydown", "--window", wid, name], check=False)
    time.sleep(seconds)
    subprocess.run(["xdotool", "keyup", "--window", wid, name], check=False)


def run_title_and_demo(game, env, d, seconds):
    proc, work, first_frame, seen = start_game(game, env)
    try:
        wait_for(first_frame, 60, "first frame", proc)
        grabs = Grabs(d, find_window(d, time.time() + 10))
        marks = {"title": None, "best": 0}

        def look(elapsed):
            # The idle title's own red in the mark's box, then the demo's mark over it.
            if marks["title"] is None and elapsed >= 3:
                marks["title"] = grabs.mark_red()
            elif marks["title"] is not None and marks["best"] < max(200, 4 * marks["title"]):
                marks["best"] = max(marks["best"], grabs.mark_red())

        figures = measure(proc, seconds, look)
        if marks["title"] is None or marks["best"] < max(200, 4 * marks["title"]):
            raise WrongRun("the attract demo's replay mark never showed (%s red pixels on the title, at most %d after)"
                           % (marks["title"], marks["best"]))
        return figures, window_size(seen["text"])
    finally:
        stop(proc)
        shutil.rmtree(work, ignore_errors=True)


def run_stage(game, env, d, seconds):
    proc, work, first_frame, seen = start_game(game, env)
    stop_keys = threading.Event()
    keys = None
    try:
        wait_for(first_frame, 60, "first frame", proc)
        w = find_window(d, time.time() + 10)
        wid = str(w.id)
        grabs = Grabs(d, w)
        subprocess.run(["xdotool", "windowfocus", "--sync", wid], check=False, timeout=10)
        # The title's fade-in, start, the board's wipe, then stage 1-1 chosen.
        time.sleep(2.0)
        key(wid, "Return")
        time.sleep(2.5)
        key(wid, "Return")
        wait_for(grabs.panel_shown, 30, "stage panel", proc)
        time.sleep(1.0)
        before = grabs.minimap()

        def play():
            # Runs right and left in turn, jumping now and then.
            turn = 0
            while not stop_keys.is_set():
                key(wid, "Right" if turn % 2 == 0 else "Left", 1.2)
                key(wid, "x", 0.2)
                turn += 1

        keys = threading.Thread(target=play)
        keys.start()
        moved = {"yes": False}

        def look(elapsed):
            if not moved["yes"] and elapsed >= 2:
                moved["yes"] = grabs.minimap() != before

        figures = measure(proc, seconds, look)
        if not grabs.panel_shown():
            raise WrongRun("the stage panel was gone at the end of the stage run")
        if not moved["yes"]:
            raise WrongRun("the heroine's dot never moved on the minimap")
        return figures, window_size(seen["text"])
    finally:
        stop_keys.set()
        if keys:
            keys.join()
        stop(proc)
        shutil.rmtree(work, ignore_errors=True)


def run_minimal(minimal, env, window, seconds):
    time.sleep(SETTLE_SECONDS)
    proc = subprocess.Popen([minimal, *window, "idle"], env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                            text=True)
    try:
        # The program prints its line once and then only presents.
        line = proc.stdout.readline()
        if not FIRST_FRAME.search(line):
            raise WrongRun("the minimal program showed no first frame")
        return measure(proc, seconds)
    finally:
        stop(proc)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("bin", nargs="?", default=os.path.join(HERE, "..", "build", "rel", "bin"))
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--seconds", type=float, default=60.0)
    parser.add_argument("--stage-seconds", type=float, default=30.0)
    args = parser.parse_args()
    if args.seconds < SHORTEST_TITLE_RUN:
        raise SystemExit("--seconds must be at least %.0f to reach the attract demo" % SHORTEST_TITLE_RUN)
    if args.stage_seconds < 5:
        raise SystemExit("--stage-seconds must be at least 5")
    game = os.path.abspath(os.path.join(args.bin, "game"))
    minimal = os.path.abspath(os.path.join(args.bin, "minimal_sdl_window"))
    for program in (game, minimal):
        if not os.access(program, os.X_OK):
            raise SystemExit("missing " + program)
    if not os.path.exists(os.path.join(args.bin, "data.bin")):
        raise SystemExit("missing the generated data beside the game")
    if not shutil.which("xdotool"):
        raise SystemExit("needs xdotool")

    xvfb = None if os.environ.get("DISPLAY") else start_xvfb()
    env = dict(os.environ, LIBGL_ALWAYS_SOFTWARE="1", SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="x11")
    d = display.Display()
    runs = {"title and demo": (run_title_and_demo, args.seconds), "stage": (run_stage, args.stage_seconds)}
    figures = {(who, name): ([], []) for who in ("game", "minimal") for name in runs}
    window = None
    print(machine_load())
    try:
        for round_ in range(args.rounds):
            for name, (run, seconds) in runs.items():
                try:
                    (cpu, rss), window = run(game, env, d, seconds)
                    m_cpu, m_rss = run_minimal(minimal, env, window, seconds)
                except WrongRun as e:
                    raise SystemExit("round %d, %s: %s: the run measured something else" % (round_ + 1, name, e))
                for who, (c, r) in (("game", (cpu, rss)), ("minimal", (m_cpu, m_rss))):
                    figures[(who, name)][0].append(c)
                    figures[(who, name)][1].append(r)
                print("round %d, %s: game %.0f %% %.0f MiB, minimal %.0f %% %.0f MiB" % (
                    round_ + 1, name, cpu, rss, m_cpu, m_rss))
                sys.stdout.flush()
    finally:
        d.close()
        if xvfb:
            xvfb.terminate()
            xvfb.wait()

    print(machine_load())
    print("medians of %d rounds, window %sx%s; CPU in %% of one core, resident memory in MiB" % (
        args.rounds, window[0], window[1]))
    print("%-15s %9s %8s %6s %9s %8s %6s  %s" % ("run", "game CPU", "minimal", "ratio", "game RSS", "minimal", "ratio",
                                                  "within %g x CPU, %g x memory" % (CPU_LIMIT, RSS_LIMIT)))
    all_within = True
    for name in runs:
        g_cpu, g_rss = (statistics.median(v) for v in figures[("game", name)])
        m_cpu, m_rss = (statistics.median(v) for v in figures[("minimal", name)])
        within = g_cpu <= CPU_LIMIT * m_cpu and g_rss <= RSS_LIMIT * m_rss
        all_within = all_within and within
        print("%-15s %9.0f %8.0f %6.2f %9.0f %8.0f %6.2f  %s" % (
            name, g_cpu, m_cpu, g_cpu / m_cpu, g_rss, m_rss, g_rss / m_rss, "within" if within else "NOT within"))
    return 0 if all_within else 1


if __name__ == "__main__":
    sys.exit(main())
