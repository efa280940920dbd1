#!/usr/bin/python3
"""Starts the game's own binary on a save folder that another process holds and checks that it
ends at once with code 1, says why in the last line of its standard error, and leaves every file
in save/ as it was (kind, bytes, times): the log, a damaged global save that a start would move
aside, the lock file itself. Then:

- with the folder let go of, the same start gets past it (and on to the display it lacks, which
  ends it with code 1 and that reason), writing its log;
- a first copy that runs (SDL's dummy video and audio drivers, asked for explicitly) holds the
  folder itself: a second one is refused the same way, and the first ends on SIGTERM through its
  shutdown with code 0.

The second copies run without a display, so that no dialog waits for a player. The game runs from
a copy of its binary in a temporary folder, with the data set linked in.

usage: second_copy.py <game binary>
"""
import fcntl
import os
import shutil
import signal
import stat
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from game_folder import copy_game, game_and_data, log_of, start_without_display  # noqa: E402

TITLE = "VEXO VEXO NOOK ver1.01"


def snapshot(folder):
    """Every entry of folder: kind, size, inode, modification time and bytes, by name."""
    entries = {}
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        info = os.lstat(path)
        data = b""
        if stat.S_ISREG(info.st_mode):
            with open(path, "rb") as f:
                data = f.read()
        entries[name] = (info.st_mode, info.st_size, info.st_ino, info.st_mtime_ns, data)
    return entries


def main():
    game, data_bin = game_and_data(sys.argv)
    if data_bin is None:
        return 0
    work = copy_game(game, data_bin, "second_copy_")
    failures = []
    first = None
    try:
        save = os.path.join(work, "save")
        os.makedirs(save)
        for name, data in (("Log.txt", b"0: engine started\n"), ("save.dat", b"progress"),
                           ("globalsave.dat", b"\xce\x01\x34\x8b"), ("KeyMap.json", b"{}")):
            with open(os.path.join(save, name), "wb") as f:
                f.write(data)
        refused = TITLE + ": could not start: the game is already running with the save folder " + save

        holder = os.open(os.path.join(save, ".lock"), os.O_RDWR | os.O_CREAT, 0o644)
        fcntl.flock(holder, fcntl.LOCK_EX | fcntl.LOCK_NB)
        before = snapshot(save)
        code, last = start_without_display(work)
        if code != 1 or last != refused:
            failures.append("held folder: exit code %d, last line %r" % (code, last))
        after = snapshot(save)
        for name in sorted(set(before) | set(after)):
            if before.get(name) != after.get(name):
                failures.append("held folder: save/%s changed" % name)
        print("held folder: exit code %d: %s" % (code, last))

        os.close(holder)
        code, last = start_without_display(work)
        if code != 1 or not last.startswith(TITLE + ": could not start: SDL video could not start: no display"):
            failures.append("folder let go of: exit code %d, last line %r" % (code, last))
        if snapshot(save).get("Log.txt") == before["Log.txt"]:
            failures.append("folder let go of: the start wrote no log")
        print("folder let go of: exit code %d: %s" % (code, last))

        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
        first = subprocess.Popen([os.path.join(work, "game")], cwd="/", env=env, stdin=subprocess.DEVNULL,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.time() + 40
        while time.time() < deadline and first.poll() is None and "first frame presented\n" not in log_of(work):
            time.sleep(0.1)
        if first.poll() is not None:
            failures.append("the first copy ended by itself with code %d" % first.returncode)
        else:
            code, last = start_without_display(work)
            if code != 1 or last != refused:
                failures.append("running first copy: exit code %d, last line %r" % (code, last))
            print("running first copy: exit code %d: %s" % (code, last))
            first.send_signal(signal.SIGTERM)
            code = first.wait(timeout=60)
            log = log_of(work)
            if code != 0 or not log.rstrip().endswith("shut down"):
                failures.append("the first copy ended with code %d:\n%s" % (code, log))
    finally:
        if first is not None and first.poll() is None:
            first.kill()
            first.wait()
        shutil.rmtree(work, ignore_errors=True)
    for failure in failures:
        print("FAIL " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
