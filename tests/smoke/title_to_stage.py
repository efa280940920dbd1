#!/usr/bin/python3
"""Plays the game in a real window on the X display given by DISPLAY (Xvfb in CI), driven by
keys sent with xdotool as a player would press them: the title, start, the stage-select board,
and into a stage, where the heroine runs. A screenshot of the window is taken at each step and
written to screenshots/ beside the game binary (window_title_*.png); each is checked to show
what that step shows. The game runs from a copy of its binary in a temporary folder (with the
data set linked in), so its saves and log start empty and never touch the build folder.

usage: title_to_stage.py <game binary>
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zlib

from Xlib import X, display

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from game_folder import copy_game, log_of  # noqa: E402

TITLE = "VEXO VEXO NOOK ver1.01"
# What a sanitizer build writes to standard error when it finds a leak or a memory fault.
SANITIZER_MARKS = ("LeakSanitizer", "ERROR: AddressSanitizer")


def game_stderr():
    """A file for the game's standard error, read back by sanitizer_reports once it has ended."""
    return tempfile.TemporaryFile(mode="w+", encoding="utf-8", errors="replace")


def sanitizer_reports(err):
    """Passes on what the game wrote to standard error and names the sanitizer reports in it."""
    err.seek(0)
    text = err.read()
    sys.stderr.write(text)
    return [mark for mark in SANITIZER_MARKS if mark in text]


def find_window(d, deadline):
    root = d.screen().root
    while time.time() < deadline:
        stack = [root]
        while stack:
            w = stack.pop()
            try:
                name = w.get_wm_name()
                children = w.query_tree().children
            except Exception:
                continue
            if isinstance(name, bytes):
                name = name.decode("utf-8", "replace")
            if name and name.startswith(TITLE):
                return w
            stack.extend(children)
        time.sleep(0.1)
    return None


def grab(w):
    """The window's pixels as rows of (r, g, b) tuples."""
    g = w.get_geometry()
    image = w.get_image(0, 0, g.width, g.height, X.ZPixmap, 0xFFFFFFFF)
    data = image.data
    stride = len(data) // g.height
    rows = []
    for y in range(g.height):
        line = data[y * stride:y * stride + g.width * 4]
        rows.append([(line[i + 2], line[i + 1], line[i]) for i in range(0, g.width * 4, 4)])
    return rows


def wait_for_grab(w, test, seconds):
    """The first grab of w that passes test within seconds (loading takes longer on a loaded
    machine), or None."""
    end = time.time() + seconds
    while time.time() < end:
        rows = grab(w)
        if test(rows):
            return rows
        time.sleep(0.2)
    return None


def write_png(path, rows):
    height = len(rows)
    width = len(rows[0])
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 6)))
        f.write(chunk(b"IEND", b""))


def at(rows, fx, fy):
    """The pixel at a fraction of the window's width and height (the logical screen is 640 x 480)."""
    return rows[int(fy * len(rows))][int(fx * len(rows[0]))]


def difference(a, b):
    """The share of pixels that differ clearly between two grabs of the same size."""
    changed = 0
    total = 0
    for ra, rb in zip(a[::4], b[::4]):
        for pa, pb in zip(ra[::4], rb[::4]):
            total += 1
            if sum(abs(x - y) for x, y in zip(pa, pb)) > 60:
                changed += 1
    return changed / max(1, total)


def changed_in(a, b, fx0, fy0, fx1, fy1):
    """The number of pixels that differ between two grabs inside a box given in fractions."""
    h = len(a)
    w = len(a[0])
    count = 0
    for y in range(int(fy0 * h), int(fy1 * h)):
        for x in range(int(fx0 * w), int(fx1 * w)):
            if a[y][x] != b[y][x]:
                count += 1
    return count


def game_copy(game, prefix):
    """A fresh folder holding a copy of the game's binary, with its data set linked in."""
    return copy_game(game, os.path.join(os.path.dirname(game), "data.bin"), prefix)


def start_game(work):
    """The copy in work started on DISPLAY (SDL's x11 video, silent audio), and the file that
    keeps its standard error for sanitizer_reports."""
    env = dict(os.environ, SDL_VIDEODRIVER="x11", SDL_AUDIODRIVER="dummy")
    err = game_stderr()
    return subprocess.Popen([os.path.join(work, "game")], cwd="/", env=env, stderr=err), err


def focused_window(d):
    """The game's window once it has appeared, given the keyboard; None after 30 s without."""
    w = find_window(d, time.time() + 30)
    if w is not None:
        subprocess.run(["xdotool", "windowfocus", "--sync", str(w.id)], check=False, timeout=10)
    return w


def shooter(w, shots, prefix):
    """A function that grabs the window, writes it as <shots>/<prefix><name>.png, says what it
    shows and returns its rows."""
    def shot(name, what):
        rows = grab(w)
        write_png(os.path.join(shots, "%s%s.png" % (prefix, name)), rows)
        print("%s: %s (%dx%d)" % (name, what, len(rows[0]), len(rows)))
        return rows
    return shot


def stop_game(proc):
    """SIGTERM to the game if it still runs; its exit code (-1 when it had to be killed)."""
    if proc.poll() is None:
        proc.terminate()
    try:
        return proc.wait(timeout=60)
    except subprocess.TimeoutExpired:
        proc.kill()
        return -1


def ended(proc, d, err, failures):
    """Ends the game (SIGTERM) and the display connection; a non-zero exit code and any sanitizer
    report in the game's standard error are added to failures."""
    code = stop_game(proc)
    d.close()
    reports = sanitizer_reports(err)
    if code != 0:
        failures.append("exit code %d" % code)
    if reports:
        failures.append("the game's standard error holds sanitizer reports (%s)" % ", ".join(reports))


def key(wid, name, seconds=0.15):
    subprocess.run(["xdotool", "keydown", "--window", wid, name], check=False)
    time.sleep(seconds)
    subprocess.run(["xdotool", "keyup", "--window", wid, name], check=False)


def main():
    game = os.path.abspath(sys.argv[1])
    bin_folder = os.path.dirname(game)
    shots = os.path.join(bin_folder, "screenshots")
    os.makedirs(shots, exist_ok=True)
    stage_11 = os.path.join(bin_folder, "data-src", "stage", "1_1.dsm")
    if not os.path.exists(os.path.join(bin_folder, "data.bin")) or not os.path.exists(stage_11):
        print("SKIP: no generated data beside the game")
        return 0

    work = game_copy(game, "title_to_stage_")
    proc, err = start_game(work)
    d = display.Display()
    failures = []
    try:
        w = focused_window(d)
        if w is None:
            print("FAIL: no game window appeared")
            return 1
        wid = str(w.id)
        shot = shooter(w, shots, "window_title_")

        def moon_shown(rows):
            r, g, b = at(rows, 0.884, 0.129)  # the moon over the game's name
            return r > 200 and g > 200 and b > 120

        def hud_shown(rows):
            r, g, b = at(rows, 0.87, 0.5)  # the HUD panel's deep blue
            return b > r + 20

        # The fade-in from black is over and the cursor has come up to its row.
        wait_for_grab(w, moon_shown, 30)
        time.sleep(2.0)
        title = shot("1_title", "the title with its menu, the cursor on the first row")
        if not moon_shown(title):
            failures.append("title: no moon at the upper right: %r" % (at(title, 0.884, 0.129),))

        # Each step waits for what it brings, however slowly a loaded machine draws.
        key(wid, "Down")
        wait_for_grab(w, lambda rows: difference(title, rows) >= 0.002, 30)
        moved = shot("2_title_settings_row", "the cursor moved down to the settings row")
        if difference(title, moved) < 0.002:
            failures.append("title: the cursor did not move")
        key(wid, "Up")
        wait_for_grab(w, lambda rows: difference(moved, rows) >= 0.002, 30)

        def cursor_shown(rows):
            r, g, b = at(rows, 0.31, 0.26)  # the cursor's gold frame on the first cell
            return r > 180 and g > 140

        key(wid, "Return", 0.1)
        feeding = shot("3_start_wipe", "start chosen: the feed wipe covers the title column by column")
        time.sleep(2.0)
        # The board's pictures load in the background, behind a dark screen, for longer on a
        # loaded machine (a sanitised build draws its frames more slowly too).
        wait_for_grab(w, cursor_shown, 30)
        board = shot("4_board", "the stage-select board, the cursor on world 1, stage 1")
        if difference(title, board) < 0.3:
            failures.append("start: the board did not replace the title")
        if not cursor_shown(board):
            failures.append("board: no cursor on the first cell: %r" % (at(board, 0.31, 0.26),))

        key(wid, "Return", 0.1)
        shot("5_board_wipe", "the stage chosen: the blind wipe closes over the board")
        time.sleep(2.0)
        wait_for_grab(w, hud_shown, 30)
        stage = shot("6_stage", "stage 1-1: the room, the HUD panel on the right")
        if difference(board, stage) < 0.3:
            failures.append("board: the stage did not replace the board")
        if not hud_shown(stage):
            failures.append("stage: no HUD panel at the right: %r" % (at(stage, 0.87, 0.5),))

        subprocess.run(["xdotool", "keydown", "--window", wid, "Right"], check=False)
        time.sleep(1.0)
        wait_for_grab(w, lambda rows: changed_in(stage, rows, 0.77, 0.61, 0.99, 0.92) > 0, 30)
        subprocess.run(["xdotool", "keyup", "--window", wid, "Right"], check=False)
        ran = shot("7_stage_ran", "after a second of right held: the heroine's dot moved on the minimap")
        # The minimap (the panel's lower box) shows the heroine's dot where she stands.
        if changed_in(stage, ran, 0.77, 0.61, 0.99, 0.92) == 0:
            failures.append("stage: the heroine's dot did not move while right was held")
        del feeding
    finally:
        # Also when a step above failed with an exception (the window gone, say).
        ended(proc, d, err, failures)
    log = log_of(work)
    if not log.rstrip().endswith("shut down"):
        failures.append("the log does not end with the shutdown")
    shutil.rmtree(work, ignore_errors=True)
    for f in failures:
        print("FAIL: " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
