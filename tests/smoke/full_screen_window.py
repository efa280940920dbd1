#!/usr/bin/python3
"""Chooses full screen in the game's settings on an X display that no window manager runs on
(Xvfb as the test run starts it), where nothing makes a window full screen: the window keeps its
size and shows the whole picture in it. The game's own binary is driven by keys sent by xdotool:
a first run on a desktop of 1280 x 1024 opens a window of 1280 x 960 on the title
(window_full_screen_0_title.png); in the settings, screen size 2 makes it a 640 x 480 window
(window_full_screen_1_window.png), then "1280x960 FULL" leaves it so
(window_full_screen_2_not_granted.png); started again in that mode, the game opens a window of
1280 x 960 on the title (window_full_screen_3_started.png). Each pair shows the same picture at
the same size, whether the window was asked for as a window or as full screen; a frame laid out
for the screen's size would show only its top-left part.

usage: full_screen_window.py <game binary>
"""
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from game_folder import log_of  # noqa: E402
from title_to_stage import (at, difference, ended, focused_window, game_copy, grab, shooter,  # noqa: E402
                            start_game, wait_for_grab)

from Xlib import display  # noqa: E402


# The game's log line when full screen is asked for and nothing grants it.
NOT_GRANTED = "no window manager here makes windows full screen"


def wait_for_size(w, width, height, seconds):
    """The window's size once it is width x height, or as it is after seconds."""
    end = time.time() + seconds
    while True:
        g = w.get_geometry()
        if (g.width, g.height) == (width, height) or time.time() >= end:
            return g.width, g.height
        time.sleep(0.1)


def press(wid, name):
    """A tenth of a second of name, its release in the same xdotool call: on a loaded machine a
    second call can start late enough for the key to repeat (held 20 frames in the settings)."""
    subprocess.run(["xdotool", "keydown", "--window", wid, name, "sleep", "0.1", "keyup", "--window", wid, name],
                   check=False, timeout=30)


def press_until(w, wid, name, shown, tries=3):
    """name pressed until shown(grab) says it acted; a loaded machine can hold the game's frames
    up past a press. Whether it did."""
    for _ in range(tries):
        press(wid, name)
        end = time.time() + 8
        while time.time() < end:
            try:
                rows = grab(w)
            except Exception:  # the window changing size under the grab
                rows = None
            if rows and shown(rows):
                time.sleep(0.3)  # the highlight's fade-in
                return True
            time.sleep(0.2)
    return False


def press_changing(w, wid, name):
    """name pressed until the window's picture changes (a cursor or marker moved)."""
    time.sleep(0.3)
    before = grab(w)
    return press_until(w, wid, name, lambda rows: len(rows) != len(before) or difference(before, rows) > 0.002)


def moon_shown(rows):
    r, g, b = at(rows, 0.884, 0.129)  # the moon over the game's name
    return r > 200 and g > 200 and b > 120


def gold(p):
    r, g, b = p
    return r > 180 and g > 140 and b < 110


def cursor_on_settings(rows):
    """The title's cursor arrow at the settings row, no longer at start's."""
    return gold(at(rows, 0.3016, 0.7167)) and not gold(at(rows, 0.3016, 0.5917))


def settings_shown(rows):
    """The settings panel's gold heading at the upper left."""
    h = len(rows)
    w = len(rows[0])
    return sum(1 for y in range(int(0.03 * h), int(0.07 * h)) for x in range(int(0.04 * w), int(0.18 * w))
               if gold(rows[y][x])) > 20


def same_picture(name, a, b, failures):
    if len(a) != len(b) or len(a[0]) != len(b[0]):
        failures.append("%s: the window is %dx%d, not %dx%d" % (name, len(b[0]), len(b), len(a[0]), len(a)))
    elif difference(a, b) > 0.05:
        failures.append("%s: another picture than before at this size (%.0f%% of it differs)"
                        % (name, 100 * difference(a, b)))


def main():
    game = os.path.abspath(sys.argv[1])
    bin_folder = os.path.dirname(game)
    shots = os.path.join(bin_folder, "screenshots")
    os.makedirs(shots, exist_ok=True)
    if not os.path.exists(os.path.join(bin_folder, "data.bin")):
        print("SKIP: no generated data beside the game")
        return 0

    work = game_copy(game, "full_screen_window_")
    failures = []
    # The first run ends with the screen size chosen in its settings written; the second starts so.
    for run in (1, 2):
        proc, err = start_game(work)
        d = display.Display()
        try:
            w = focused_window(d)
            if w is None:
                failures.append("run %d: no game window appeared" % run)
                break
            wid = str(w.id)
            shot = shooter(w, shots, "window_full_screen_")
            if wait_for_grab(w, moon_shown, 60) is None:
                failures.append("run %d: the title did not come up" % run)
            # The fade-in is over and the cursor has come up to its row.
            time.sleep(2.0)
            if run == 2:
                same_picture("started full screen", title,
                             shot("3_started", "started in 1280x960 FULL: the title in a window of 1280 x 960"),
                             failures)
                break
            title = shot("0_title", "a first run: the title in a window of 1280 x 960")
            if not press_until(w, wid, "Down", cursor_on_settings):
                failures.append("the title's cursor did not move to the settings")
                break
            if not press_until(w, wid, "Return", settings_shown):
                failures.append("the settings did not open")
                break
            # The screen-size row, two steps right: size 2, a 640 x 480 window.
            for name in ("Down", "Down", "Down", "Right", "Right"):
                if not press_changing(w, wid, name):
                    failures.append("%s in the settings went unseen" % name)
            if not press_until(w, wid, "Return", lambda rows: (len(rows[0]), len(rows)) == (640, 480)):
                failures.append("size 2 left the window at %dx%d" % wait_for_size(w, 640, 480, 0))
                break
            time.sleep(1.0)
            window = shot("1_window", "size 2: the settings in a window of 640 x 480")
            # One step left: "1280x960 FULL", which nothing here grants. What it changes on the
            # screen is the fault looked for: that it was chosen is read in the log.
            press_changing(w, wid, "Left")
            if not press_until(w, wid, "Return", lambda rows: NOT_GRANTED in log_of(work)
                               or len(rows) != len(window) or difference(window, rows) > 0.05):
                failures.append("1280x960 FULL was not chosen")
            time.sleep(1.0)
            same_picture("1280x960 FULL chosen", window,
                         shot("2_not_granted", "1280x960 FULL chosen: the same settings, the window as it was"),
                         failures)
        finally:
            ended(proc, d, err, failures)
    shutil.rmtree(work, ignore_errors=True)
    for f in failures:
        print("FAIL: " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
