#!/usr/bin/python3
"""Leaves the game's title alone in a real window on the X display given by DISPLAY (Xvfb in CI)
until its attract demo starts (after 600 idle frames and the blind wipe), and checks that the demo
shows the replay mark: the red-framed "REPLAY" panel drawn over the centre of the 480 x 480 view.
The frame with the most of the mark in it is written to <shots>/window_attract_demo.png, with the
idle title before it as window_attract_title.png.

usage: attract_demo_window.py <game binary>          (run from a copy in a fresh folder)
       attract_demo_window.py --shots <folder> -- <command...>   (any command that starts the
                                                     game, e.g. bash scripts/play.sh)
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from title_to_stage import find_window, game_stderr, grab, sanitizer_reports, write_png  # noqa: E402

from Xlib import display  # noqa: E402

# The replay mark's box on the 640 x 480 screen (cell 9 of the stage HUD sheet, drawn at 135, 154).
MARK = (135 / 640, 154 / 480, 345 / 640, 326 / 480)


def mark_pixels(rows):
    """Pixels of the mark's red (its frame and play triangle) inside the mark's box."""
    h = len(rows)
    w = len(rows[0])
    count = 0
    for y in range(int(MARK[1] * h), int(MARK[3] * h), 2):
        for x in range(int(MARK[0] * w), int(MARK[2] * w), 2):
            r, g, b = rows[y][x]
            if r > 150 and g < 110 and b < 110:
                count += 1
    return count


def main():
    args = sys.argv[1:]
    work = None
    if args and args[0] == "--shots":
        shots = os.path.abspath(args[1])
        command = args[args.index("--") + 1:]
        cwd = os.getcwd()
    else:
        game = os.path.abspath(args[0])
        bin_folder = os.path.dirname(game)
        shots = os.path.join(bin_folder, "screenshots")
        if not os.path.exists(os.path.join(bin_folder, "data.bin")):
            print("SKIP: no generated data beside the game")
            return 0
        work = tempfile.mkdtemp(prefix="attract_demo_")
        shutil.copy2(game, os.path.join(work, "game"))
        os.symlink(os.path.join(bin_folder, "data.bin"), os.path.join(work, "data.bin"))
        command = [os.path.join(work, "game")]
        cwd = "/"
    os.makedirs(shots, exist_ok=True)

    env = dict(os.environ, SDL_VIDEODRIVER="x11", SDL_AUDIODRIVER="dummy")
    err = game_stderr()
    proc = subprocess.Popen(command, cwd=cwd, env=env, stderr=err)
    d = display.Display()
    result = 1
    try:
        # The play script may build first: wait long for its window.
        w = find_window(d, time.time() + (1800 if work is None else 30))
        if w is None:
            print("FAIL: no game window appeared")
            return result
        time.sleep(3.0)
        title = grab(w)
        write_png(os.path.join(shots, "window_attract_title.png"), title)
        before = mark_pixels(title)
        print("title, idle: %d red pixels where the mark goes" % before)

        # 600 idle frames are 10 s at 60 frames a second; then the wipe, the stage's pictures
        # and the mark fading in. Watch for up to 40 s more and keep the clearest frame.
        best = None
        best_count = -1
        deadline = time.time() + 40
        while time.time() < deadline:
            rows = grab(w)
            count = mark_pixels(rows)
            if count > best_count:
                best, best_count = rows, count
            if best_count > 400 and count < best_count / 2:
                break  # past the pulse's brightest: the clearest frame is in hand
            time.sleep(0.25)
        write_png(os.path.join(shots, "window_attract_demo.png"), best)
        print("attract demo: %d red pixels where the mark goes (window_attract_demo.png, %dx%d)"
              % (best_count, len(best[0]), len(best)))
        if best_count < max(200, 4 * before):
            print("FAIL: the attract demo's replay mark never showed")
            return result
        print("the attract demo started on its own and showed the replay mark")
        result = 0
    finally:
        proc.terminate()
        try:
            proc.wait(timeout=60)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()
        if work:
            shutil.rmtree(work, ignore_errors=True)
        # Shown also when a step above failed with an exception.
        reports = sanitizer_reports(err)
    if reports:
        print("FAIL: the game's standard error holds sanitizer reports (%s)" % ", ".join(reports))
        return 1
    print("PASS")
    return result


if __name__ == "__main__":
    sys.exit(main())
