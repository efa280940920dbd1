#!/usr/bin/python3
"""Starts the game with hostile files in the place of its data files and checks that each run
starts, refuses what it cannot use with the reason in its log, and ends with code 0 and the
shutdown logged within a few seconds of SIGTERM. The files stand in data_win/, a folder mount
searched before data.bin, so the game finds them first:

- FIFOs in the place of sounds, a loop-point file, the music, pictures and fonts (opening one
  for reading would wait for a writer that never comes);
- sparse 1 GiB files that begin as the real files do (over the size their format allows);
- the title music with 48 MiB of nothing after it (costs one pass, and the music still loads);
- a start-up talk script whose first line would hold the game for ever (a message handler that
  never returns): it ends with its report, and the game goes on to its first frame.

The game runs from a copy of its binary in a temporary folder (with the data set linked in) on
SDL's dummy video and audio drivers, asked for explicitly.

usage: hostile_data.py <game binary>
"""
import os
import shutil
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from game_folder import copy_game, log_of  # noqa: E402

FIFOS = [
    "SE/titlefocus.wav",
    "SE/jump_loop.txt",
    "BGM/title.ogg",
    "img/system/loading.png",
    "img/system/wipe.png",
    "img/title/sheet_323.png",
    "font_30.jqv",
    "font_36.jqv",
]

GIB = 1 << 30
LARGE = {
    "BGM/title.ogg": "sound could not be loaded: BGM/title.ogg: larger than 67108864 bytes (1073741824)",
    "SE/titlefocus.wav": "sound could not be loaded: SE/titlefocus.wav: larger than 268435456 bytes (1073741824)",
    "img/title/sheet_323.png": 'image "img/title/sheet_323.png" not loaded: larger than 268435456 bytes (1073741824)',
    "font_30.jqv": "font font_30.jqv: larger than 67108864 bytes (1073741824)",
}

# The first line of the hostile start-up talk script, and its report in the log.
ENDLESS_TALK_LINE = "xpcall(function() while true do end end, function() while true do end end)"
ENDLESS_TALK_REPORT = ("talk script: ERROR: talk/script/lib.lua:1: the script ran more than 10000000 instructions"
                       " without pausing")


def run(game, data_bin, name, prepare, expected_lines, absent_lines=()):
    """Runs the game once in a fresh folder that prepare(data_win) filled; True when it passed."""
    work = copy_game(game, data_bin, "hostile_data_")
    try:
        data_win = os.path.join(work, "data_win")
        prepare(data_win)
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
        proc = subprocess.Popen([os.path.join(work, "game")], cwd="/", env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            # Everything expected is logged once the title has loaded its sounds.
            deadline = time.time() + 40
            wanted = ["first frame presented"] + [line.replace("{work}", work) for line in expected_lines]
            while time.time() < deadline and proc.poll() is None:
                log = log_of(work)
                if all(line + "\n" in log for line in wanted):
                    break
                time.sleep(0.1)
            if proc.poll() is not None:
                print("FAIL %s: the game ended by itself with code %d:\n%s" % (name, proc.returncode, log_of(work)))
                return False
            proc.send_signal(signal.SIGTERM)
            sent = time.time()
            code = proc.wait(timeout=60)
            took = time.time() - sent
        except subprocess.TimeoutExpired:
            print("FAIL %s: SIGTERM did not end the game within 60 s:\n%s" % (name, log_of(work)))
            return False
        finally:
            if proc.poll() is None:
                proc.kill()
                proc.wait()
        log = log_of(work)
        failures = ["missing line: " + line for line in wanted if line + "\n" not in log]
        failures += ["unexpected line: " + line for line in absent_lines if line in log]
        if code != 0:
            failures.append("exit code %d" % code)
        if "main loop ended; shutting down\n" not in log or not log.rstrip().endswith("shut down"):
            failures.append("the shutdown was not logged")
        if failures:
            print("FAIL %s:\n  %s\nlog:\n%s" % (name, "\n  ".join(failures), log))
            return False
        print("%s: started, logged what it refused, exit code 0 %.1f s after SIGTERM" % (name, took))
        return True
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    game = os.path.abspath(sys.argv[1])
    bin_folder = os.path.dirname(game)
    data_bin = os.path.join(bin_folder, "data.bin")
    sources = os.path.join(bin_folder, "data-src")
    if not os.path.exists(data_bin) or not os.path.isdir(sources):
        print("SKIP: no generated data beside the game")
        return 0

    def fifos(data_win):
        for name in FIFOS:
            os.makedirs(os.path.dirname(os.path.join(data_win, name)), exist_ok=True)
            os.mkfifo(os.path.join(data_win, name))

    def large(data_win):
        for name in LARGE:
            path = os.path.join(data_win, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            shutil.copyfile(os.path.join(sources, name), path)
            os.truncate(path, GIB)

    def junk_after_music(data_win):
        path = os.path.join(data_win, "BGM", "title.ogg")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        shutil.copyfile(os.path.join(sources, "BGM", "title.ogg"), path)
        os.truncate(path, os.path.getsize(path) + (48 << 20))

    def endless_talk_script(data_win):
        path = os.path.join(data_win, "talk", "script", "lib.lua")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(b"\xef\xbb\xbf" + ENDLESS_TALK_LINE.encode() + b"\n")

    fifo_lines = ["data file {work}/data_win/%s refused: not a regular file (a FIFO)" % n for n in FIFOS]
    ok = run(game, data_bin, "FIFOs", fifos, fifo_lines)
    ok = run(game, data_bin, "1 GiB files", large, LARGE.values()) and ok
    ok = run(game, data_bin, "48 MiB after the music", junk_after_music, [],
             ["sound could not be loaded: BGM/title.ogg"]) and ok
    ok = run(game, data_bin, "a start-up talk script that never ends", endless_talk_script,
             [ENDLESS_TALK_REPORT]) and ok
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
