#!/usr/bin/python3
"""Starts the game in a real window on the X display given by DISPLAY (Xvfb in CI) and checks:
the window appears with the game's title, the title shows the measured frame rate within two
seconds, and both a window-manager close request and SIGTERM end the process with code 0 after
the shutdown steps ran (the log ends with "shut down").

usage: window_smoke.py <game binary>
"""
import os
import re
import signal
import subprocess
import sys
import time

from Xlib import X, display, protocol

TITLE = "VEXO VEXO NOOK ver1.01"


def find_window(d, pid_deadline):
    root = d.screen().root
    while time.time() < pid_deadline:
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


def run_once(game, how):
    folder = os.path.dirname(os.path.abspath(game))
    proc = subprocess.Popen([game], cwd="/")
    d = display.Display()
    try:
        w = find_window(d, time.time() + 20)
        if w is None:
            print("FAIL: no game window appeared")
            return False
        # The first measurement covers the time since the clock started and shows about 0;
        # the one a second later shows the real rate.
        appeared = time.time()
        rate = None
        while time.time() - appeared < 2.0:
            m = re.fullmatch(re.escape(TITLE) + r" FPS\[(\d+)\]", title_of(w))
            if m and int(m.group(1)) > 0:
                rate = int(m.group(1))
                break
            time.sleep(0.05)
        title = title_of(w)
        # A loaded machine may drop frames; the pacing itself is tested exactly elsewhere.
        if rate is None or not 30 <= rate <= 62:
            print("FAIL: window title two seconds after it appeared: %r" % title)
            return False
        print("title: %s" % title)
        if how == "close":
            request_close(d, w)
        else:
            proc.send_signal(signal.SIGTERM)
        code = proc.wait(timeout=20)
    except subprocess.TimeoutExpired:
        print("FAIL: the game did not end after the %s request" % how)
        proc.kill()
        return False
    finally:
        d.close()
        if proc.poll() is None:
            proc.kill()
    if code != 0:
        print("FAIL: exit code %d after %s" % (code, how))
        return False
    log = open(os.path.join(folder, "save", "Log.txt"), encoding="utf-8", errors="replace").read()
    if not log.rstrip().endswith("shut down"):
        print("FAIL: the log does not end with the shutdown:\n" + log)
        return False
    print("%s: exit code 0, shutdown logged" % how)
    return True


def main():
    game = sys.argv[1]
    ok = run_once(game, "close") and run_once(game, "SIGTERM")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
