#!/usr/bin/python3
"""Starts the game's own binary where its data cannot be read and checks that it ends before its
window with code 1, the last line of its standard error naming the archive and why: data.bin cut
short, empty, a folder, a FIFO or a link to /dev/zero with no data folder beside it, and nothing
at all beside the game. Where a data folder that holds the data stands beside a broken data.bin,
the start goes on past it (and on to the display it lacks, which ends it with code 1 and that
reason).

The game runs from a copy of its binary in a temporary folder, with no display.

usage: unreadable_data.py <game binary>
"""
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from game_folder import start_without_display  # noqa: E402

TITLE = "VEXO VEXO NOOK ver1.01"
CANNOT_READ = (TITLE + ": could not start: the game's data cannot be read (none of img/bg01.bin, img/dot.bin, "
               "img/system.bin, img/title.bin is found): ")


def write(data):
    def make(path):
        with open(path, "wb") as f:
            f.write(data)
    return make


def main():
    game = os.path.abspath(sys.argv[1])
    data_bin = os.path.join(os.path.dirname(game), "data.bin")
    sources = os.path.join(os.path.dirname(game), "data-src")
    real_start = b""
    if os.path.exists(data_bin):
        with open(data_bin, "rb") as f:
            real_start = f.read(1000)

    def broken(reason):
        return lambda work: CANNOT_READ + "%s/data.bin: %s, and there is no folder %s/data beside it" % (
            work, reason, work)

    cases = [
        ("cut short", write(b"PACK\x01\x00"), broken("not a readable PACK archive (it is 6 bytes, shorter than its "
                                                     "8-byte header)")),
        ("empty", write(b""), broken("not a readable PACK archive (it is empty)")),
        ("a folder", os.mkdir, broken("not a regular file (a folder)")),
        ("a FIFO", os.mkfifo, broken("not a regular file (a FIFO)")),
        ("a link to /dev/zero", lambda path: os.symlink("/dev/zero", path),
         broken("not a regular file (a character device)")),
        ("nothing beside the game", lambda path: None,
         lambda work: CANNOT_READ + work + " holds none of data_win.bin, data_win/, data2.bin, data2/, data.bin, data/"),
    ]
    if len(real_start) >= 8:
        count = int.from_bytes(real_start[4:8], "little")
        cases.append(("the generated archive's first 1000 bytes", write(real_start),
                      broken("not a readable PACK archive (its table of %d entries does not fit its 1000 bytes)"
                             % count)))
    if os.path.isfile(os.path.join(sources, "img", "system.bin")):
        def broken_archive_beside_the_data_folder(path):
            write(b"")(path)
            os.symlink(sources, os.path.join(os.path.dirname(path), "data"))
        cases.append(("the data folder beside an empty data.bin", broken_archive_beside_the_data_folder,
                      lambda work: None))

    failures = []
    for name, make, expected in cases:
        work = tempfile.mkdtemp(prefix="unreadable_data_")
        try:
            shutil.copy2(game, os.path.join(work, "game"))
            make(os.path.join(work, "data.bin"))
            code, last = start_without_display(work)
            wanted = expected(work)
            if wanted is None:
                ok = code == 1 and last.startswith(TITLE + ": could not start: SDL video could not start: no display")
            else:
                ok = code == 1 and last == wanted
            if not ok:
                failures.append("%s: exit code %d, last line:\n  %s\nexpected:\n  %s" % (name, code, last, wanted))
            print("%s: exit code %d: %s" % (name, code, last))
        finally:
            shutil.rmtree(work, ignore_errors=True)
    for failure in failures:
        print("FAIL " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
