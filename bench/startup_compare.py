#!/usr/bin/python3
"""Time to the first presented frame: the game against the smallest SDL2 program that opens the
same window (bench/MinimalSdlWindow.cpp), run several times each, interleaved, under a few sound
set-ups. Both report the time since their process started, on the same clock (the game in the
"first frame presented" line of save/Log.txt, the small program on standard output); the script
prints the medians and their ratio, and the machine's load average before and after, which says
whether the figures can be trusted (on a shared machine, measure when it is quiet).

usage: startup_compare.py [BIN_FOLDER] [--runs N]
  BIN_FOLDER holds game and minimal_sdl_window (default: build/rel/bin of this checkout; measure
  a release build). Without DISPLAY the script starts its own Xvfb.
"""
import argparse
import os
import re
import signal
import statistics
import subprocess
import sys
import time

FIRST_FRAME = re.compile(r"^(\d+): first frame presented$", re.M)
ENGINE_STARTED = re.compile(r"engine started: (\d+)x(\d+) (windowed|full screen)")

# (what the case shows, variables added to the environment)
CASES = [
    ("as this machine is", {}),
    ("no sound device (ALSA opening a device that does not exist)",
     {"SDL_AUDIODRIVER": "alsa", "AUDIODEV": "nosuchdevice"}),
    ("no sound device (an audio driver that does not exist)", {"SDL_AUDIODRIVER": "nosuchdriver"}),
    ("a working sound device (SDL's disk driver into /dev/null)",
     {"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": "/dev/null"}),
]


def machine_load():
    """A line on how busy the machine was: other work moves these figures by tens of per cent."""
    one, five, _ = os.getloadavg()
    cores = os.cpu_count() or 1
    note = "" if five <= cores / 2 else "; busy: the figures are not to be trusted"
    return "load average %.1f (1 min), %.1f (5 min) on %d cores%s" % (one, five, cores, note)


def start_xvfb():
    read, write = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1920x1080x24", "-nolisten", "tcp"],
                            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read, 16)
        if not chunk:
            raise SystemExit("Xvfb did not start")
        number += chunk
    os.close(read)
    os.environ["DISPLAY"] = ":" + number.decode().strip()
    return xvfb


def stop(proc):
    """Asks the process to end (the game shuts down on SIGTERM), then insists."""
    if proc.poll() is None:
        proc.send_signal(signal.SIGTERM)
        try:
            proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


# An X server that has just seen a client go is still tidying up after it; a new client then
# connects more slowly, so every start waits this long first, the game's and the small program's.
SETTLE_SECONDS = 0.3


def run_game(game, env):
    time.sleep(SETTLE_SECONDS)
    log = os.path.join(os.path.dirname(game), "save", "Log.txt")
    if os.path.exists(log):
        os.remove(log)
    proc = subprocess.Popen([game], cwd="/", env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    deadline = time.monotonic() + 30
    text = ""
    try:
        while time.monotonic() < deadline:
            if os.path.exists(log):
                with open(log, encoding="utf-8", errors="replace") as f:
                    text = f.read()
                if FIRST_FRAME.search(text):
                    break
            if proc.poll() is not None:
                break
            time.sleep(0.002)
    finally:
        stop(proc)
    found = FIRST_FRAME.search(text)
    if not found:
        raise SystemExit("the game showed no first frame; its log:\n" + text)
    size = ENGINE_STARTED.search(text)
    window = (size.group(1), size.group(2), "1" if size.group(3) == "windowed" else "0") if size else None
    return int(found.group(1)), window


def run_minimal(minimal, env, window):
    time.sleep(SETTLE_SECONDS)
    out = subprocess.run([minimal, *window], env=env, capture_output=True, text=True, timeout=30)
    found = FIRST_FRAME.search(out.stdout)
    if not found:
        raise SystemExit("the minimal program showed no first frame:\n" + out.stdout + out.stderr)
    return int(found.group(1))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser()
    parser.add_argument("bin", nargs="?", default=os.path.join(here, "..", "build", "rel", "bin"))
    parser.add_argument("--runs", type=int, default=9)
    args = parser.parse_args()
    game = os.path.abspath(os.path.join(args.bin, "game"))
    minimal = os.path.abspath(os.path.join(args.bin, "minimal_sdl_window"))
    for program in (game, minimal):
        if not os.access(program, os.X_OK):
            raise SystemExit("missing " + program)

    xvfb = None if os.environ.get("DISPLAY") else start_xvfb()
    try:
        print(machine_load())
        print("time to the first presented frame, ms since the process started (median of %d)" % args.runs)
        print("%-62s %8s %8s %6s" % ("case", "game", "minimal", "ratio"))
        for name, extra in CASES:
            env = dict(os.environ, **extra)
            # One unmeasured pair: the first start pays for cold file caches.
            _, window = run_game(game, env)
            window = window or ("640", "480", "1")
            run_minimal(minimal, env, window)
            games, minimals = [], []
            for _ in range(args.runs):
                games.append(run_game(game, env)[0])
                minimals.append(run_minimal(minimal, env, window))
            g, m = statistics.median(games), statistics.median(minimals)
            print("%-62s %8.0f %8.0f %6.2f" % (name, g, m, g / m if m else float("inf")))
            print("    game    %s" % " ".join(str(v) for v in games))
            print("    minimal %s" % " ".join(str(v) for v in minimals))
            sys.stdout.flush()
        print(machine_load())
    finally:
        if xvfb:
            xvfb.terminate()
            xvfb.wait()


if __name__ == "__main__":
    main()
