"""Shared by the smoke checks that run the game's own binary from a fresh folder: the generated
data set beside the built game, a copy of the game with that data linked in, and the log the
copy writes."""
import os
import shutil
import tempfile


def data_beside(game):
    """The generated data.bin beside the game binary, or None when it has not been generated."""
    data_bin = os.path.join(os.path.dirname(os.path.abspath(game)), "data.bin")
    return data_bin if os.path.exists(data_bin) else None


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
