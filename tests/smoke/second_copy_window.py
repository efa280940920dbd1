#!/usr/bin/python3
"""Two copies of the game on one save folder, on the X display given by DISPLAY (Xvfb in CI): the
first runs in its window; the second shows the player a dialog saying that the game is already
running with that save folder, waits on it, and once it is dismissed (Return, sent with xdotool)
ends with code 1 and the same words on standard error, without a line in the first copy's log or
a change to any other file in save/; another second copy waiting on its dialog ends on SIGTERM,
having nothing to save. The first copy plays on and ends on SIGTERM with code 0. The dialog is
written to screenshots/window_second_copy_dialog.png beside the game binary.

usage: second_copy_window.py <game binary>
"""
import os
import shutil
import signal
import stat
import subprocess
import sys
import time

from Xlib import X, display

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from game_folder import game_and_data, log_of  # noqa: E402
from title_to_stage import (SANITIZER_MARKS, TITLE, ended, focused_window, game_copy, grab,  # noqa: E402
                            start_game, write_png)


def saves(folder):
    """The bytes, inode and time of every file in folder but the log, which the first copy writes on."""
    entries = {}
    for name in sorted(os.listdir(folder)):
        if name == "Log.txt":
            continue
        path = os.path.join(folder, name)
        info = os.lstat(path)
        data = b""
        if stat.S_ISREG(info.st_mode):
            with open(path, "rb") as f:
                data = f.read()
        entries[name] = (info.st_mode, info.st_ino, info.st_mtime_ns, data)
    return entries


def new_window(d, known, deadline):
    """A mapped top-level window named TITLE that is not one of known; None by deadline."""
    name_atom = d.intern_atom("_NET_WM_NAME")
    while time.time() < deadline:
        for w in d.screen().root.query_tree().children:
            if w.id in known:
                continue
            try:
                prop = w.get_full_property(name_atom, 0)
                mapped = w.get_attributes().map_state == X.IsViewable
            except Exception:
                continue
            if mapped and prop is not None and prop.value.startswith(TITLE.encode()):
                return w
        time.sleep(0.1)
    return None


def main():
    game, data_bin = game_and_data(sys.argv)
    if data_bin is None:
        return 0
    shots = os.path.join(os.path.dirname(game), "screenshots")
    os.makedirs(shots, exist_ok=True)
    work = game_copy(game, "second_copy_window_")
    save = os.path.join(work, "save")
    first, first_err = start_game(work)
    d = display.Display()
    failures = []
    second = None
    try:
        w = focused_window(d)
        deadline = time.time() + 40
        while time.time() < deadline and "first frame presented\n" not in log_of(work):
            time.sleep(0.1)
        if w is None or first.poll() is not None:
            print("FAIL: the first copy's window did not appear")
            return 1
        log_before = log_of(work)
        saves_before = saves(save)
        known = {c.id for c in d.screen().root.query_tree().children}

        env = dict(os.environ, SDL_VIDEODRIVER="x11", SDL_AUDIODRIVER="dummy")
        second = subprocess.Popen([os.path.join(work, "game")], cwd="/", env=env, stdin=subprocess.DEVNULL,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        dialog = new_window(d, known, time.time() + 30)
        if dialog is None:
            failures.append("no dialog appeared (the second copy %s)" % (
                "ended with code %d" % second.returncode if second.poll() is not None else "still runs"))
        else:
            time.sleep(0.5)
            rows = grab(dialog)
            write_png(os.path.join(shots, "window_second_copy_dialog.png"), rows)
            print("window_second_copy_dialog: the second copy's dialog (%dx%d)" % (len(rows[0]), len(rows)))
            if second.poll() is not None:
                failures.append("the second copy did not wait on its dialog")
            subprocess.run(["xdotool", "windowfocus", "--sync", str(dialog.id)], check=False, timeout=10)
            subprocess.run(["xdotool", "key", "Return"], check=False, timeout=10)
        try:
            err = second.communicate(timeout=20)[1].decode("utf-8", "replace")
        except subprocess.TimeoutExpired:
            second.kill()
            err = second.communicate()[1].decode("utf-8", "replace")
            failures.append("the second copy did not end once its dialog was dismissed")
        expected = TITLE + ": could not start: the game is already running with the save folder " + save
        print("second copy: exit code %d, standard error:\n%s" % (second.returncode, err))
        if second.returncode != 1 or expected + "\n" not in err:
            failures.append("second copy: exit code %d, not the line expected" % second.returncode)
        reports = [mark for mark in SANITIZER_MARKS if mark in err]
        if reports:
            failures.append("the second copy's standard error holds sanitizer reports (%s)" % ", ".join(reports))
        # A quit signal ends a second copy that waits on its dialog: it has nothing to save.
        known = {c.id for c in d.screen().root.query_tree().children}
        second = subprocess.Popen([os.path.join(work, "game")], cwd="/", env=env, stdin=subprocess.DEVNULL,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if new_window(d, known, time.time() + 30) is None:
            failures.append("no dialog appeared the second time")
        second.send_signal(signal.SIGTERM)
        try:
            code = second.wait(timeout=20)
            print("second copy, SIGTERM while its dialog waits: ended by signal %d" % -code)
            if code != -signal.SIGTERM:
                failures.append("second copy, SIGTERM while its dialog waits: exit code %d" % code)
        except subprocess.TimeoutExpired:
            failures.append("SIGTERM did not end the second copy waiting on its dialog")
        # The first copy only ever adds to its log.
        if not log_of(work).startswith(log_before) or "already running" in log_of(work):
            failures.append("the first copy's log was changed:\n%s" % log_of(work))
        if saves(save) != saves_before:
            failures.append("a file in save/ was changed")
        if first.poll() is not None:
            failures.append("the first copy ended with code %d" % first.returncode)
    finally:
        if second is not None and second.poll() is None:
            second.kill()
            second.wait()
        ended(first, d, first_err, failures)
        shutil.rmtree(work, ignore_errors=True)
    for failure in failures:
        print("FAIL " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
