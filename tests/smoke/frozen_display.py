#!/usr/bin/python3
"""Runs the game against X servers that do not answer and checks that it never stays alive unseen:

- silent: a server that accepts the connection and never says a word (a socket of the test's
  own on the loopback): the start ends within its bound with code 1 and, last on standard
  error, one line saying why;
- stopped: the X server given by DISPLAY (Xvfb in CI) stopped with SIGSTOP under the running
  game: SIGTERM still ends the game through its shutdown (globalsave.dat written, code 0)
  within a few seconds, and the log says what happened.

The game runs from a copy of its binary in a temporary folder with the data set linked in.

usage: frozen_display.py <game binary>
"""
import os
import shutil
import signal
import socket
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from game_folder import copy_game, game_and_data, log_of  # noqa: E402

TITLE = "VEXO VEXO NOOK ver1.01"
SILENT_LINE = TITLE + ": could not start: the window did not open within 10 s (the display does not answer)"


def silent_server():
    """A listening socket on the loopback at an X display's port; returns it and the display."""
    for number in range(40, 100):
        listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        try:
            listener.bind(("127.0.0.1", 6000 + number))
        except OSError:
            listener.close()
            continue
        # The kernel completes the connection; nobody ever accepts or answers it.
        listener.listen(8)
        return listener, "127.0.0.1:%d" % number
    raise RuntimeError("no free X display port on the loopback")


def silent(game, data_bin):
    work = copy_game(game, data_bin, "frozen_display_")
    listener, display = silent_server()
    try:
        env = dict(os.environ, DISPLAY=display, SDL_VIDEODRIVER="x11", SDL_AUDIODRIVER="dummy")
        started = time.time()
        try:
            done = subprocess.run([os.path.join(work, "game")], cwd="/", env=env, stdin=subprocess.DEVNULL,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=40)
        except subprocess.TimeoutExpired:
            print("FAIL silent: the game was still starting after 40 s")
            return False
        took = time.time() - started
        stderr = done.stderr.decode("utf-8", "replace")
        last = stderr.rstrip().splitlines()[-1:]
        if done.returncode != 1 or last != [SILENT_LINE]:
            print("FAIL silent: exit code %d after %.1f s; standard error:\n%s" % (done.returncode, took, stderr))
            return False
        print("silent: exit code 1 after %.1f s: %s" % (took, last[0]))
        return True
    finally:
        listener.close()
        shutil.rmtree(work, ignore_errors=True)


def server_pid():
    """The process of the X server named by DISPLAY (":99"), from the lock file it keeps."""
    number = os.environ["DISPLAY"].split(":")[-1].split(".")[0]
    with open("/tmp/.X%s-lock" % number) as f:
        return int(f.read().strip())


def stopped(game, data_bin):
    work = copy_game(game, data_bin, "frozen_display_")
    server = server_pid()
    env = dict(os.environ, SDL_VIDEODRIVER="x11", SDL_AUDIODRIVER="dummy")
    proc = subprocess.Popen([os.path.join(work, "game")], cwd="/", env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    try:
        deadline = time.time() + 40
        while time.time() < deadline and proc.poll() is None and "first frame presented\n" not in log_of(work):
            time.sleep(0.1)
        if proc.poll() is not None or "first frame presented\n" not in log_of(work):
            print("FAIL stopped: the game did not show its title:\n%s" % log_of(work))
            return False
        time.sleep(0.5)
        os.kill(server, signal.SIGSTOP)
        # The game goes on until its next call that waits for the server's answer.
        time.sleep(1.0)
        proc.send_signal(signal.SIGTERM)
        sent = time.time()
        try:
            code = proc.wait(timeout=30)
        except subprocess.TimeoutExpired:
            print("FAIL stopped: the game did not end within 30 s of SIGTERM:\n%s" % log_of(work))
            return False
        took = time.time() - sent
        log = log_of(work)
        failures = []
        if code != 0:
            failures.append("exit code %d" % code)
        saved = os.path.join(work, "save", "globalsave.dat")
        if not os.path.exists(saved) or os.path.getmtime(saved) < sent - 1:
            failures.append("globalsave.dat was not written at the shutdown")
        for line in ("the game ends: SIGTERM from process %d" % os.getpid(), "main loop ended; shutting down"):
            if line + "\n" not in log:
                failures.append("missing line: " + line)
        if "has not answered" not in log and "did not finish within" not in log:
            failures.append("the log does not say that the X server stopped answering")
        if took > 15:
            failures.append("it took %.1f s" % took)
        if failures:
            stderr = proc.stderr.read().decode("utf-8", "replace")
            print("FAIL stopped:\n  %s\nlog:\n%s\nstandard error:\n%s" % ("\n  ".join(failures), log, stderr))
            return False
        print("stopped: exit code 0 %.1f s after SIGTERM, globalsave.dat written" % took)
        return True
    finally:
        os.kill(server, signal.SIGCONT)
        if proc.poll() is None:
            proc.kill()
            proc.wait()
        shutil.rmtree(work, ignore_errors=True)


def main():
    game, data_bin = game_and_data(sys.argv)
    if not data_bin:
        return 0
    ok = silent(game, data_bin)
    ok = stopped(game, data_bin) and ok
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
