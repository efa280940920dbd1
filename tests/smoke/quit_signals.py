#!/usr/bin/python3
"""Ends the running game with each quit signal and checks what is left: SIGINT, SIGTERM and SIGHUP
(a closed terminal) each end it through its shutdown (exit code 0, globalsave.dat written), with
the signal and its sender in the log. Then a shutdown that hangs after the saves are written (the
sound device stuck writing into a FIFO that nobody reads) must still end within its bound, with
the code the shutdown would have had and one line on standard error saying why, while an exit
held after the shutdown (as a leak check holds it on a loaded machine) is not cut short.

The game runs from a copy of its binary in a temporary folder (the data set linked in) on SDL's
dummy video driver, asked for explicitly.

usage: quit_signals.py <game binary> <library that holds the exit (slow_exit.c)>
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from game_folder import copy_game, game_and_data, log_of  # noqa: E402

TITLE = "VEXO VEXO NOOK ver1.01"
TEARDOWN_LINE = TITLE + ": the shutdown did not finish within 5 s of writing the saves; the process ends with code 0"


def run(game, data_bin, name, sig, audio, check, preload=None):
    """Starts the game (with the library preload preloaded), sends sig once its title shows, and
    hands code, log, standard error and the seconds it took to end to check, which returns the
    failures."""
    work = copy_game(game, data_bin, "quit_signals_")
    reader = None
    try:
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
        if audio == "stuck":
            fifo = os.path.join(work, "audio.fifo")
            os.mkfifo(fifo)
            # Held open and never read: the device's writes stop once the pipe is full.
            reader = os.open(fifo, os.O_RDONLY | os.O_NONBLOCK)
            env.update(SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=fifo)
        if preload:
            # The sanitizer runtime would otherwise insist on coming first.
            asan = env.get("ASAN_OPTIONS", "")
            env.update(LD_PRELOAD=preload, ASAN_OPTIONS=(asan + ":" if asan else "") + "verify_asan_link_order=0")
        err = tempfile.TemporaryFile()
        proc = subprocess.Popen([os.path.join(work, "game")], cwd="/", env=env,
                                stdout=subprocess.DEVNULL, stderr=err)
        try:
            deadline = time.time() + 40
            while time.time() < deadline and proc.poll() is None and "first frame presented\n" not in log_of(work):
                time.sleep(0.1)
            if proc.poll() is not None:
                print("FAIL %s: the game ended by itself with code %d:\n%s" % (name, proc.returncode, log_of(work)))
                return False
            # A few frames in, so that the sound device has filled the pipe.
            time.sleep(1.0)
            proc.send_signal(sig)
            sent = time.time()
            code = proc.wait(timeout=60)
            took = time.time() - sent
        except subprocess.TimeoutExpired:
            print("FAIL %s: the game did not end within 60 s of %s:\n%s" % (name, sig.name, log_of(work)))
            return False
        finally:
            if proc.poll() is None:
                proc.kill()
                proc.wait()
        err.seek(0)
        stderr = err.read().decode("utf-8", "replace")
        log = log_of(work)
        failures = check(code, log, stderr, took)
        saved = os.path.join(work, "save", "globalsave.dat")
        if not os.path.exists(saved) or os.path.getmtime(saved) < sent - 1:
            failures.append("globalsave.dat was not written at the shutdown")
        if failures:
            print("FAIL %s:\n  %s\nlog:\n%s\nstandard error:\n%s" % (name, "\n  ".join(failures), log, stderr))
            return False
        print("%s: exit code %d %.1f s after %s" % (name, code, took, sig.name))
        return True
    finally:
        if reader is not None:
            os.close(reader)
        shutil.rmtree(work, ignore_errors=True)


def signal_ends_the_game(sig):
    def check(code, log, stderr, took):
        failures = []
        if code != 0:
            failures.append("exit code %d" % code)
        reason = "the game ends: %s from process %d\n" % (sig.name, os.getpid())
        if reason not in log or "main loop ended; shutting down\n" not in log.split(reason, 1)[-1]:
            failures.append("missing, or not before the shutdown: " + reason.strip())
        if not log.rstrip().endswith("shut down"):
            failures.append("the shutdown was not logged")
        return failures
    return check


def stuck_teardown(code, log, stderr, took):
    failures = []
    if code != 0:
        failures.append("exit code %d, not the 0 of a shutdown whose saves were written" % code)
    if stderr.rstrip().splitlines()[-1:] != [TEARDOWN_LINE]:
        failures.append("the last line on standard error is not: " + TEARDOWN_LINE)
    if TEARDOWN_LINE + "\n" not in log:
        failures.append("the log does not say why the process ended")
    return failures


HELD_EXIT_LINE = "slow_exit: the exit was held for 7 s"


def held_exit(code, log, stderr, took):
    failures = signal_ends_the_game(signal.SIGTERM)(code, log, stderr, took)
    if TEARDOWN_LINE in stderr:
        failures.append("the bound on the teardown ended the process after the shutdown was over")
    elif stderr.rstrip().splitlines()[-1:] != [HELD_EXIT_LINE]:
        failures.append("the preloaded library did not hold the exit: no line " + HELD_EXIT_LINE)
    return failures


def main():
    game, data_bin = game_and_data(sys.argv)
    if not data_bin:
        return 0
    ok = True
    for sig in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
        ok = run(game, data_bin, sig.name, sig, "dummy", signal_ends_the_game(sig)) and ok
    ok = run(game, data_bin, "sound device stuck at shutdown", signal.SIGTERM, "stuck", stuck_teardown) and ok
    ok = run(game, data_bin, "exit held after the shutdown", signal.SIGTERM, "dummy", held_exit,
             preload=os.path.abspath(sys.argv[2])) and ok
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
