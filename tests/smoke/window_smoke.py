#!/usr/bin/python3
"""Starts the game in a real window on the X display given by DISPLAY (Xvfb in CI) and checks:
the window appears with the game's title and is the only window the game shows (it is not
destroyed and made again), the title shows the measured frame rate (a second after loading, which
takes longer on a loaded machine), and both a window-manager close request and SIGTERM end the process with code 0 after the shutdown steps
ran (the log ends with "shut down"), the log naming which of the two ended it.

usage: window_smoke.py <game binary>
"""
import os
import re
import signal
import subprocess
import sys
import time

from Xlib import X, display, error, protocol

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from title_to_stage import TITLE, find_window, game_stderr, sanitizer_reports  # noqa: E402


def title_of(w):
    name = w.get_wm_name()
    return name.decode("utf-8", "replace") if isinstance(name, bytes) else (name or "")


def request_close(d, w):
    """Sends WM_DELETE_WINDOW the way a window manager's close button does."""
    protocols = d.intern_atom("WM_PROTOCOLS")
    delete = d.intern_atom("WM_DELETE_WINDOW")
    event = protocol.event.ClientMessage(window=w, client_type=protocols, data=(32, [delete, X.CurrentTime, 0, 0, 0]))
    w.send_event(event, event_mask=X.NoEventMask)
    d.flush()


def run_once(d, game, how):
    folder = os.path.dirname(os.path.abspath(game))
    # Every window shown on the screen from here on is reported.
    d.sync()
    while d.pending_events():
        d.next_event()
    err = game_stderr()
    proc = subprocess.Popen([game], cwd="/", stderr=err)
    try:
        w = find_window(d, time.time() + 20)
        if w is None:
            print("FAIL: no game window appeared")
            return False
        # The first measurement covers the time since the clock started and shows about 0;
        # the one a second later shows the real rate.
        appeared = time.time()
        rate = None
        try:
            while time.time() - appeared < 30.0:
                m = re.fullmatch(re.escape(TITLE) + r" FPS\[(\d+)\]", title_of(w))
                if m and int(m.group(1)) > 0:
                    rate = int(m.group(1))
                    break
                time.sleep(0.05)
            title = title_of(w)
        except error.BadWindow:
            print("FAIL: the window that appeared was destroyed while the game ran")
            return False
        shown = set()
        while d.pending_events():
            event = d.next_event()
            if event.type == X.MapNotify:
                shown.add(event.window.id)
        if shown != {w.id}:
            print("FAIL: the game showed the windows %s, not only its own 0x%x"
                  % (sorted(hex(i) for i in shown), w.id))
            return False
        # A loaded machine draws fewer frames, as few as it can: only a rate above the pacing's
        # 60 is wrong here. The pacing itself is tested exactly elsewhere, on the virtual clock.
        if rate is None or not 0 < rate <= 62:
            print("FAIL: window title thirty seconds after it appeared: %r" % title)
            return False
        print("title: %s" % title)
        if how == "close":
            request_close(d, w)
        else:
            proc.send_signal(signal.SIGTERM)
        code = proc.wait(timeout=60)
    except subprocess.TimeoutExpired:
        print("FAIL: the game did not end after the %s request" % how)
        proc.kill()
        return False
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()
        reports = sanitizer_reports(err)
    if reports:
        print("FAIL: the game's standard error holds sanitizer reports (%s) after %s" % (", ".join(reports), how))
        return False
    if code != 0:
        print("FAIL: exit code %d after %s" % (code, how))
        return False
    log = open(os.path.join(folder, "save", "Log.txt"), encoding="utf-8", errors="replace").read()
    if not log.rstrip().endswith("shut down"):
        print("FAIL: the log does not end with the shutdown:\n" + log)
        return False
    reason = "the game ends: " + ("its window was closed" if how == "close" else "SIGTERM from process %d" % os.getpid())
    if reason + "\n" not in log:
        print("FAIL: the log does not say why the game ended (%s):\n%s" % (reason, log))
        return False
    print("%s: exit code 0, shutdown logged" % how)
    return True


def main():
    game = sys.argv[1]
    # One connection for both runs: an X server left without clients resets and may refuse the
    # next one.
    d = display.Display()
    d.screen().root.change_attributes(event_mask=X.SubstructureNotifyMask)
    try:
        ok = run_once(d, game, "close") and run_once(d, game, "SIGTERM")
    finally:
        d.close()
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
