#!/usr/bin/python3
"""Takes the X display away from the running game, on the display given by DISPLAY (Xvfb in CI),
and checks that it ends as if its window was closed: exit code 0, globalsave.dat written, the
loss, the reason the game ended and the shutdown logged. Two ways, each run twice (Xlib noticed the loss inside a GL call
or outside it by chance):

- xdotool windowkill: the X server closes the game's connection;
- xdotool windowclose: another client destroys the game's window under it.

The game runs from a copy of its binary in a temporary folder with the data set linked in.

usage: display_lost.py <game binary>
"""
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from game_folder import copy_game, game_and_data, log_of  # noqa: E402

TITLE = "VEXO VEXO NOOK ver1.01"
EXPECTED = {
    "windowkill": "display lost: the connection to the X server broke; the game ends as if its window was closed",
    "windowclose": "display lost: the window was destroyed by another X client; the game ends as if its window "
    "was closed",
}

REASON = {
    "windowkill": "the game ends: the display was lost (the connection to the X server broke)",
    "windowclose": "the game ends: the display was lost (the window was destroyed by another X client)",
}


def run(game, data_bin, how):
    work = copy_game(game, data_bin, "display_lost_")
    try:
        env = dict(os.environ, SDL_VIDEODRIVER="x11", SDL_AUDIODRIVER="dummy")
        proc = subprocess.Popen([os.path.join(work, "game")], cwd="/", env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        try:
            deadline = time.time() + 30
            while time.time() < deadline and "first frame presented\n" not in log_of(work):
                time.sleep(0.1)
            # A few frames later, so that the title is drawing.
            time.sleep(0.5)
            found = subprocess.run(["xdotool", "search", "--name", "^" + TITLE], capture_output=True, text=True)
            windows = found.stdout.split()
            if not windows:
                print("FAIL %s: no game window appeared" % how)
                return False
            subprocess.run(["xdotool", how, windows[0]], check=False)
            code = proc.wait(timeout=60)
        except subprocess.TimeoutExpired:
            print("FAIL %s: the game did not end after its display was lost:\n%s" % (how, log_of(work)))
            return False
        finally:
            if proc.poll() is None:
                proc.kill()
                proc.wait()
        stderr = proc.stderr.read().decode("utf-8", "replace")
        log = log_of(work)
        failures = []
        if code != 0:
            failures.append("exit code %d" % code)
        if not os.path.exists(os.path.join(work, "save", "globalsave.dat")):
            failures.append("globalsave.dat was not written")
        if EXPECTED[how] + "\n" not in log:
            failures.append("the loss was not logged")
        if REASON[how] + "\n" not in log:
            failures.append("the log does not say why the game ended")
        if not log.rstrip().endswith("shut down"):
            failures.append("the shutdown was not logged")
        if failures:
            print("FAIL %s: %s\nlog:\n%s\nstandard error:\n%s" % (how, "; ".join(failures), log, stderr))
            return False
        print("%s: exit code 0, globalsave.dat written, loss and shutdown logged" % how)
        return True
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    game, data_bin = game_and_data(sys.argv)
    if not data_bin:
        return 0
    ok = True
    for how in ("windowkill", "windowclose", "windowkill", "windowclose"):
        ok = run(game, data_bin, how) and ok
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
