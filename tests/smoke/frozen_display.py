#!/usr/bin/python3
"""Runs the game against X servers that do not answer, or answer slowly, and checks that it never
stays alive unseen, and that a slow display is not taken for one that does not answer:

- silent: a server that accepts the connection and never says a word (a socket of the test's
  own on the loopback): the start ends within its bound with code 1 and, last on standard
  error, one line saying why;
- slow: the X server given by DISPLAY (Xvfb in CI) behind a display of the test's own that
  holds its answers back and lets them through every 2.5 s, so that the window has not opened
  when the start's bound of 10 s is over: the start goes on, the game shows its title once the
  answers flow, and SIGTERM ends it with code 0;
- fell silent: the same display lets the answers through once, then never again: the start
  ends with code 1 and the line of a silent server;
- slow teardown: the game on that display, its answers flowing, ended by SIGTERM while they are
  held back and let through every 2.5 s: the teardown after the saves takes longer than its
  bound of 5 s, and is not cut short (code 0, and no line saying it was);
- stopped: the X server given by DISPLAY stopped with SIGSTOP under the running game: SIGTERM
  still ends the game through its shutdown (globalsave.dat written, code 0) once its bound has
  passed with nothing at work, and the log says what happened. How long that takes is not
  checked: the game's own threads may first finish what they were at, slowly on a loaded machine.

The game runs from a copy of its binary in a temporary folder with the data set linked in.

usage: frozen_display.py <game binary>
"""
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from game_folder import copy_game, game_and_data, log_of  # noqa: E402
from held_display import HeldDisplay, write_authority  # noqa: E402

TITLE = "VEXO VEXO NOOK ver1.01"
SILENT_LINE = TITLE + ": could not start: the window did not open within 10 s (the display does not answer)"
TEARDOWN_LINE = "the shutdown did not finish within 5 s of writing the saves"
# How long the held display keeps its answers back at a time: well within either bound.
HOLD_STEP = 2.5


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


class HeldGame:
    """A copy of the game started on a held display (flowing or held, as asked); closing it kills
    what is left of it and removes its folder and the display."""

    def __init__(self, game, data_bin, flowing):
        self.display = HeldDisplay(os.environ["DISPLAY"])
        if flowing:
            self.display.flow()
        self.work = copy_game(game, data_bin, "frozen_display_")
        env = dict(os.environ, DISPLAY=self.display.display, SDL_VIDEODRIVER="x11", SDL_AUDIODRIVER="dummy")
        # The X server's cookie, for the held display's number too.
        authority = os.path.join(self.work, "Xauthority")
        if "XAUTHORITY" in os.environ and write_authority(os.environ["XAUTHORITY"], authority):
            env["XAUTHORITY"] = authority
        self.err = tempfile.TemporaryFile()
        self.proc = subprocess.Popen([os.path.join(self.work, "game")], cwd="/", env=env, stdin=subprocess.DEVNULL,
                                     stdout=subprocess.DEVNULL, stderr=self.err)

    def log(self):
        return log_of(self.work)

    def stderr(self):
        self.err.seek(0)
        return self.err.read().decode("utf-8", "replace")

    def release_every_step(self, count):
        for _ in range(count):
            time.sleep(HOLD_STEP)
            self.display.release()

    def wait_for(self, line):
        """True once the log has line, False when the game ended or 40 s passed without it."""
        deadline = time.time() + 40
        while time.time() < deadline and self.proc.poll() is None and line not in self.log():
            time.sleep(0.05)
        return line in self.log()

    def wait(self):
        """The exit code, None when the game has not ended within 60 s."""
        try:
            return self.proc.wait(timeout=60)
        except subprocess.TimeoutExpired:
            return None

    def report(self, name, failures):
        print("FAIL %s:\n  %s\nlog:\n%s\nstandard error:\n%s"
              % (name, "\n  ".join(failures), self.log(), self.stderr()))
        return False

    def close(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        self.display.close()
        shutil.rmtree(self.work, ignore_errors=True)


def shutdown_failures(game, code):
    """What is wrong with an end by SIGTERM: it goes through the shutdown, with code 0, and no bound
    cuts it short."""
    failures = []
    if code != 0:
        failures.append("exit code %s" % code)
    if "main loop ended; shutting down\n" not in game.log():
        failures.append("no shutdown in the log")
    if TEARDOWN_LINE in game.stderr() or TEARDOWN_LINE in game.log():
        failures.append("the teardown was cut short")
    return failures


def slow(game, data_bin):
    held = HeldGame(game, data_bin, flowing=False)
    try:
        # Past the start's bound the window has had four of the hundreds of answers it waits for.
        held.release_every_step(4)
        time.sleep(HOLD_STEP / 2)
        if held.proc.poll() is not None:
            return held.report("slow", ["the start ended with code %d while its display answered"
                                        % held.proc.returncode])
        if "engine started" in held.log():
            return held.report("slow", ["the window opened while its display was held back"])
        held.display.flow()
        if not held.wait_for("first frame presented\n"):
            return held.report("slow", ["no title once the display answered freely"])
        held.proc.send_signal(signal.SIGTERM)
        failures = shutdown_failures(held, held.wait())
        if failures:
            return held.report("slow", failures)
        print("slow: the start outlasted its bound, the title came once the display answered freely; "
              "code 0 on SIGTERM")
        return True
    finally:
        held.close()


def fell_silent(game, data_bin):
    held = HeldGame(game, data_bin, flowing=False)
    try:
        held.release_every_step(1)
        code = held.wait()
        last = held.stderr().rstrip().splitlines()[-1:]
        if code != 1 or last != [SILENT_LINE]:
            return held.report("fell silent", ["exit code %s, not 1 with the line of a silent display" % code])
        print("fell silent: exit code 1: %s" % last[0])
        return True
    finally:
        held.close()


def slow_teardown(game, data_bin):
    held = HeldGame(game, data_bin, flowing=True)
    try:
        if not held.wait_for("first frame presented\n"):
            return held.report("slow teardown", ["the game did not show its title"])
        time.sleep(0.5)
        held.display.hold()
        held.proc.send_signal(signal.SIGTERM)
        # A frame may wait for an answer: until the main loop has ended, they come every second,
        # well before an unanswered quit would cut the connection.
        released = time.time()
        deadline = released + 40
        while held.proc.poll() is None and time.time() < deadline \
                and "main loop ended; shutting down\n" not in held.log():
            time.sleep(0.05)
            if time.time() > released + 1:
                held.display.release()
                released = time.time()
        if "main loop ended; shutting down\n" not in held.log():
            return held.report("slow teardown", ["the game did not begin its shutdown"])
        # The teardown after the saves waits for about ten answers; three come in its first 7.5 s.
        held.release_every_step(3)
        held.display.flow()
        failures = shutdown_failures(held, held.wait())
        if failures:
            return held.report("slow teardown", failures)
        print("slow teardown: code 0, not cut short")
        return True
    finally:
        held.close()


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
            code = proc.wait(timeout=60)
        except subprocess.TimeoutExpired:
            print("FAIL stopped: the game did not end within 60 s of SIGTERM:\n%s" % log_of(work))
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
    # Each of these waits on its own display for most of its time: they run side by side. The
    # stopped server would stop the held displays' too, so it comes after them.
    results = {}
    checks = [threading.Thread(target=lambda check=check: results.update({check: check(game, data_bin)}))
              for check in (silent, fell_silent, slow, slow_teardown)]
    for check in checks:
        check.start()
    for check in checks:
        check.join()
    ok = all(results.values())
    ok = stopped(game, data_bin) and ok
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
