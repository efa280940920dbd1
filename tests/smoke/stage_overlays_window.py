#!/usr/bin/python3
"""Plays the game's own binary in a real window on the X display given by DISPLAY (Xvfb in CI),
with keys sent by xdotool, to picture the stage's overlays where a player meets them:

- a stage clear: 2-5, whose moon pieces all lie to the right, is cleared by holding right; the
  result's gold bars run across the 480 x 480 view and stop at its right edge
  (window_overlays_clear.png);
- a stage start: the clear's unlock notice, raised as the result is left, rises into the next
  stage's view (2-6) and rests in the view's lower right corner, clear of the HUD panel
  (window_overlays_stage_start.png);
- the stage-select board after a save that failed: the stage is left through the pause list
  while save.dat cannot be replaced, and the board shows "NOT SAVED" (window_overlays_board.png).

The game runs from a copy of its binary in a temporary folder (the data set linked in) with a
save that has cleared 1-1 to 1-8 and stands on 2-5, so that world 2 is open.

usage: stage_overlays_window.py <game binary>
"""
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from title_to_stage import (at, ended, focused_window, game_copy, grab, key, shooter, wait_for_grab,  # noqa: E402
                            start_game)

from Xlib import display  # noqa: E402


def save_on_world_2():
    """save.dat as the game writes it, cut short: the version, then the first four members (the
    slots' world and stage, play time, and the clear table, each array holding its leading
    elements only): slot 0 stands on 2-5 and has cleared 1-1 to 1-8. The members left out keep
    their starting values."""
    version = bytes([0xCE, 0x01, 0x34, 0x8B, 0x31])
    world = bytes([0x93, 2, 0, 0])
    stage = bytes([0x93, 5, 0, 0])
    seconds = bytes([0x93, 0, 0, 0])
    # [slot 0: [world 0: [], world 1: [stage 0: 0, stages 1..8: 1]]]
    clears = bytes([0x91, 0x92, 0x90, 0x99, 0] + [1] * 8)
    return version + bytes([0x94]) + world + stage + seconds + clears


def gold(p):
    r, g, b = p
    return r > 180 and g > 130 and b < 110


def light(p):
    return min(p) > 190


def count(rows, fx0, fy0, fx1, fy1, test):
    h = len(rows)
    w = len(rows[0])
    return sum(1 for y in range(int(fy0 * h), int(fy1 * h)) for x in range(int(fx0 * w), int(fx1 * w))
               if test(rows[y][x]))


def main():
    game = os.path.abspath(sys.argv[1])
    bin_folder = os.path.dirname(game)
    shots = os.path.join(bin_folder, "screenshots")
    os.makedirs(shots, exist_ok=True)
    if not os.path.exists(os.path.join(bin_folder, "data.bin")) or \
            not os.path.exists(os.path.join(bin_folder, "data-src", "stage", "2_5.dsm")):
        print("SKIP: no generated data beside the game")
        return 0

    work = game_copy(game, "stage_overlays_")
    save_folder = os.path.join(work, "save")
    os.makedirs(save_folder)
    save_dat = os.path.join(save_folder, "save.dat")
    with open(save_dat, "wb") as f:
        f.write(save_on_world_2())

    proc, err = start_game(work)
    d = display.Display()
    failures = []
    blocked = None
    try:
        w = focused_window(d)
        if w is None:
            print("FAIL: no game window appeared")
            return 1
        wid = str(w.id)
        shot = shooter(w, shots, "window_overlays_")

        def press_until(name, test, what, seconds=45, tries=2):
            """The key pressed (long enough for a slow frame rate to see it), and pressed once
            more when test has not passed within seconds (a press lost on a loaded machine); a
            failure when it never passes."""
            for _ in range(tries):
                key(wid, name, 0.25)
                rows = wait_for_grab(w, test, seconds)
                if rows is not None:
                    return rows
            failures.append(what)
            return None

        def moon_shown(rows):
            r, g, b = at(rows, 0.884, 0.129)  # the moon over the title's name
            return r > 200 and g > 200 and b > 120

        def cursor_on(world, stage):
            # The top edge of the board cursor's pale gold frame on that cell.
            x = 40 * (stage - 1) + 171
            y = 40 * (world - 1) + 97
            pale_gold = lambda p: p[0] > 200 and p[1] > 160 and p[0] > p[2] + 40  # noqa: E731
            return lambda rows: count(rows, (x + 4) / 640, y / 480, (x + 54) / 640, (y + 6) / 480, pale_gold) > 60

        def hud_shown(rows):
            # The HUD panel's gold "WORLD" label at its top left.
            return count(rows, 490 / 640, 14 / 480, 556 / 640, 32 / 480, gold) > 30

        def bars_shown(rows):
            # The result's upper row of bars: y 90 to 96, from x 10 across the view.
            return count(rows, 0.0, 91 / 480, 0.75, 95 / 480, gold) > 600

        def emblem_shown(rows):
            # The notice's panel is 270 x 88, 10 px inside the view's lower right corner: its
            # gold emblem at (246, 438).
            return count(rows, 226 / 640, 425 / 480, 266 / 640, 451 / 480, gold) > 100

        def pause_shown(rows):
            # The pause list's gold "PAUSE" heading.
            return count(rows, 110 / 640, 84 / 480, 190 / 640, 102 / 480, gold) > 40

        def not_saved_shown(rows):
            # The board's notice rests 10 px inside the screen's lower right corner; its words
            # are red.
            return count(rows, 370 / 640, 432 / 480, 630 / 640, 456 / 480,
                         lambda p: p[0] > 200 and 90 < p[1] < 170 and p[2] < 150) > 80

        def steps():
            nonlocal blocked
            if wait_for_grab(w, moon_shown, 60) is None:
                failures.append("the title never showed")
                return
            time.sleep(1.0)
            if press_until("Return", cursor_on(2, 5), "start did not lead to the board on 2-5") is None:
                return
            time.sleep(0.5)
            if press_until("Return", hud_shown, "2-5 never started") is None:
                return
            time.sleep(1.0)

            # Right held until the last moon piece is taken (about 3 s at full speed).
            subprocess.run(["xdotool", "keydown", "--window", wid, "Right"], check=False)
            clear = wait_for_grab(w, bars_shown, 60)
            subprocess.run(["xdotool", "keyup", "--window", wid, "Right"], check=False)
            if clear is None:
                failures.append("2-5 was not cleared, or its result shows no bars")
                return
            time.sleep(1.0)  # every bar in
            clear = shot("clear", "2-5 cleared: the result's bars across the view")
            inside = count(clear, 0.0, 91 / 480, 0.75, 95 / 480, gold)
            past = count(clear, 0.755, 91 / 480, 1.0, 95 / 480, gold)
            print("  bars: %d gold pixels in the view's row, %d beyond its right edge" % (inside, past))
            if past:
                failures.append("the result's bars run past the view into the HUD panel")

            # Leaving the result raises the unlock notice; the board, then 2-6.
            if press_until("Return", cursor_on(2, 6), "the result did not lead back to the board") is None:
                return
            time.sleep(0.5)
            if press_until("Return", hud_shown, "2-6 never started") is None:
                return
            if wait_for_grab(w, emblem_shown, 20) is None:
                failures.append("no notice in the view's lower right corner at 2-6's start")
            time.sleep(0.5)  # risen and at rest
            start = shot("stage_start", "2-6 starting: the unlock notice in the view's lower right corner")
            if count(start, 330 / 640, 412 / 480, 460 / 640, 456 / 480, light) < 100:
                failures.append("no words on the notice")

            # A save that cannot replace save.dat (a folder stands in its place) on the way back to
            # the board: pause, down to the stage-select row, decide.
            os.replace(save_dat, save_dat + ".kept")
            os.mkdir(save_dat)
            blocked = save_dat
            if press_until("v", pause_shown, "the pause list never opened", 10) is None:
                return
            key(wid, "Down", 0.25)
            time.sleep(0.3)
            if press_until("Return", not_saved_shown, "the board shows no NOT SAVED notice", tries=1) is None:
                return
            time.sleep(0.5)
            shot("board", "the board after a save that failed: NOT SAVED in its lower right corner")

        steps()
    finally:
        if blocked:
            os.rmdir(blocked)  # room again: the shutdown's saves go through
            os.replace(blocked + ".kept", blocked)
        ended(proc, d, err, failures)
    shutil.rmtree(work, ignore_errors=True)
    for f in failures:
        print("FAIL: " + f)
    if not failures:
        print("PASS")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
