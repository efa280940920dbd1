"""Shared by the smoke checks that run the game's own binary from a fresh folder: the generated
data set beside the built game, a copy of the game with that data linked in, the log the copy
writes, and a run of the copy without a display."""
import os
import shutil
import subprocess
import tempfile


def game_and_data(argv):
    """The game binary named first on the command line and the generated data.bin beside it; the
    data is None, SKIP said, when it has not been generated."""
    game = os.path.abspath(argv[1])
    data_bin = os.path.join(os.path.dirname(game), "data.bin")
    if not os.path.exists(data_bin):
        print("SKIP: no generated data beside the game")
        return game, None
    return game, data_bin


def copy_game(game, data_bin, prefix):
    """A fresh temporary folder holding a copy of the game as "game" and data.bin linked in; the
    caller removes it."""
    work = tempfile.mkdtemp(prefix=prefix)
    shutil.copy2(game, os.path.join(work, "game"))
    os.symlink(data_bin, os.path.join(work, "data.bin"))
    return work


def log_of(work):
    """What the copy in work has logged so far."""
    try:
        with open(os.path.join(work, "save", "Log.txt"), encoding="utf-8", errors="replace") as f:
            return f.read()
    except OSError:
        return ""


def start_without_display(work):
    """Runs the copy in work with no display; its exit code and the last line of its standard error."""
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
    proc = subprocess.run([os.path.join(work, "game")], cwd="/", env=env, stdin=subprocess.DEVNULL,
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=60)
    lines = proc.stderr.decode("utf-8", "replace").rstrip("\n").split("\n")
    return proc.returncode, lines[-1]
