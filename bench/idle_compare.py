#!/usr/bin/python3
"""Idle cost in a real window: the game left alone on its title against the smallest SDL2 program
that clears and presents the same window 60 times a second (bench/MinimalSdlWindow.cpp with
"idle"), run in turns under one X server. For each run the script samples the process's CPU time
(all threads) and resident memory from /proc twice a second, counted from its first presented
frame, and reports two windows of that time:

  title         2 s to 8 s after the first frame: the title menu, before the attract demo
                (which starts after 600 idle frames);
  whole run     the first SECONDS after the first frame: the title, then the attract demo
                playing its stages.

CPU is in per cent of one core; resident memory is the largest sample in the window. The
medians over the rounds, their ratios and whether the title is within 3 x the minimal program's
CPU and 2 x its resident memory are printed.

usage: idle_compare.py [BIN_FOLDER] [--rounds N] [--seconds S]
  BIN_FOLDER holds game and minimal_sdl_window (default: build/rel/bin of this checkout; measure
  a release build). Without DISPLAY the script starts its own Xvfb.
"""
import argparse
import os
import re
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from startup_compare import ENGINE_STARTED, FIRST_FRAME, SETTLE_SECONDS, start_xvfb, stop  # noqa: E402

TICKS = os.sysconf("SC_CLK_TCK")
SAMPLE_SECONDS = 0.5
TITLE_WINDOW = (2.0, 8.0)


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


def watch(proc, first_frame, seconds):
    """Samples from the first presented frame on (first_frame() tells when that was, or None
    while it has not happened) until seconds later. [(time since the first frame, cpu, rss)]"""
    deadline = time.monotonic() + 60
    start = None
    while start is None:
        if proc.poll() is not None or time.monotonic() > deadline:
            raise SystemExit("no first frame within a minute")
        start = first_frame()
        if start is None:
            time.sleep(0.01)
    samples = []
    while True:
        now = time.monotonic()
        s = sample(proc.pid)
        if s is None:
            raise SystemExit("the program ended while it was measured")
        samples.append((now - start, s[0], s[1]))
        if now - start >= seconds:
            return samples
        time.sleep(SAMPLE_SECONDS)


def window_figures(samples, begin, end):
    inside = [s for s in samples if begin <= s[0] <= end]
    if len(inside) < 2:
        raise SystemExit("too few samples between %.1f and %.1f s" % (begin, end))
    cpu = 100.0 * (inside[-1][1] - inside[0][1]) / (inside[-1][0] - inside[0][0])
    return cpu, max(s[2] for s in inside) / 1024.0


def run_game(game, env, seconds):
    time.sleep(SETTLE_SECONDS)
    log = os.path.join(os.path.dirname(game), "save", "Log.txt")
    if os.path.exists(log):
        os.remove(log)
    proc = subprocess.Popen([game], cwd="/", env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    seen = {}

    def first_frame():
        # The log line comes right after the present; a poll every 10 ms is close enough.
        if "at" not in seen and os.path.exists(log):
            with open(log, encoding="utf-8", errors="replace") as f:
                text = f.read()
            if FIRST_FRAME.search(text):
                seen["at"] = time.monotonic()
                seen["text"] = text
        return seen.get("at")

    try:
        samples = watch(proc, first_frame, seconds)
    finally:
        stop(proc)
    size = ENGINE_STARTED.search(seen.get("text", ""))
    window = (size.group(1), size.group(2), "1" if size.group(3) == "windowed" else "0") if size else ("640", "480", "1")
    return samples, window


def run_minimal(minimal, env, window, seconds):
    time.sleep(SETTLE_SECONDS)
    proc = subprocess.Popen([minimal, *window, "idle"], env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                            text=True)
    seen = {}

    def first_frame():
        # The program prints its line once and then only presents: a blocking read is fine.
        if "at" not in seen:
            line = proc.stdout.readline()
            if FIRST_FRAME.search(line):
                seen["at"] = time.monotonic()
        return seen.get("at")

    try:
        return watch(proc, first_frame, seconds)
    finally:
        stop(proc)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser()
    parser.add_argument("bin", nargs="?", default=os.path.join(here, "..", "build", "rel", "bin"))
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--seconds", type=float, default=30.0)
    args = parser.parse_args()
    if args.seconds < TITLE_WINDOW[1]:
        raise SystemExit("--seconds must be at least %.0f" % TITLE_WINDOW[1])
    game = os.path.abspath(os.path.join(args.bin, "game"))
    minimal = os.path.abspath(os.path.join(args.bin, "minimal_sdl_window"))
    for program in (game, minimal):
        if not os.access(program, os.X_OK):
            raise SystemExit("missing " + program)

    xvfb = None if os.environ.get("DISPLAY") else start_xvfb()
    env = dict(os.environ, LIBGL_ALWAYS_SOFTWARE="1")
    windows = {"title": TITLE_WINDOW, "whole run": (0.0, args.seconds)}
    figures = {(who, name): ([], []) for who in ("game", "minimal") for name in windows}
    try:
        for round_ in range(args.rounds):
            game_samples, window = run_game(game, env, args.seconds)
            minimal_samples = run_minimal(minimal, env, window, args.seconds)
            for who, samples in (("game", game_samples), ("minimal", minimal_samples)):
                for name, (begin, end) in windows.items():
                    cpu, rss = window_figures(samples, begin, end)
                    figures[(who, name)][0].append(cpu)
                    figures[(who, name)][1].append(rss)
            print("round %d: game title %.0f %% %.0f MiB, minimal %.0f %% %.0f MiB" % (
                round_ + 1, figures[("game", "title")][0][-1], figures[("game", "title")][1][-1],
                figures[("minimal", "title")][0][-1], figures[("minimal", "title")][1][-1]))
            sys.stdout.flush()
    finally:
        if xvfb:
            xvfb.terminate()
            xvfb.wait()

    print("medians of %d rounds, window %sx%s; CPU in %% of one core, resident memory in MiB" % (
        args.rounds, window[0], window[1]))
    print("%-10s %10s %10s %7s %10s %10s %7s" % ("window", "game CPU", "minimal", "ratio", "game RSS", "minimal",
                                                  "ratio"))
    for name in windows:
        g_cpu, g_rss = (statistics.median(v) for v in figures[("game", name)])
        m_cpu, m_rss = (statistics.median(v) for v in figures[("minimal", name)])
        print("%-10s %10.0f %10.0f %7.2f %10.0f %10.0f %7.2f" % (name, g_cpu, m_cpu, g_cpu / m_cpu, g_rss, m_rss,
                                                               g_rss / m_rss))
    g_cpu, g_rss = (statistics.median(v) for v in figures[("game", "title")])
    m_cpu, m_rss = (statistics.median(v) for v in figures[("minimal", "title")])
    cpu_ok = g_cpu <= 3 * m_cpu
    rss_ok = g_rss <= 2 * m_rss
    print("title: CPU %s 3 x the minimal program's, resident memory %s 2 x its" % (
        "within" if cpu_ok else "ABOVE", "within" if rss_ok else "ABOVE"))


if __name__ == "__main__":
    main()
