#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Quizzolo authors
# SPDX-License-Identifier: GPL-3.0-or-later
"""A full disk at the end of a game, as a file size limit makes it: the store
fails, the error box names the file and the system's reason, the program ends
with status 1, and the old record pair is intact byte for byte; the next
start shows the old record.

The stored record is -1, which any score beats: the game's clock runs 60
times faster (faketime) and nobody answers.
Run by driver.py run, with an accessibility bus."""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(__file__))
import driver  # noqa: E402
from driver import answer_greeting, fail, finished, labels, wait_for, window, xdo  # noqa: E402

BIN = sys.argv[1]
HOME, ENV = driver.game_home("quizzolo-limit-", LC_ALL="C")
RECORD_DIR = os.path.join(HOME, ".local", "share", "Quizzolo")
OLD = {"a.txt": b"-1\r\n", "n.txt": b"Zeno\r\n"}


def main():
    os.makedirs(RECORD_DIR)
    for name, content in OLD.items():
        with open(os.path.join(RECORD_DIR, name), "wb") as f:
            f.write(content)

    # In the game's process only (not faketime's own set-up): every write
    # past 0 bytes fails with EFBIG, and SIGXFSZ is ignored.
    limited = ["sh", "-c", "trap '' XFSZ; ulimit -f 0; exec \"$0\"", BIN]
    game = subprocess.Popen(["faketime", "-f", "+0 x60", *limited], env=ENV,
                            stderr=subprocess.PIPE, text=True)
    answer_greeting("Mario")
    window("tavola pitagorica")
    farewell = window("^Data ", )
    xdo("key", "Return")
    window("^Quizzolo$", exclude=[farewell])  # the error box
    xdo("key", "Return")
    status = finished(game, timeout=30)
    report = game.stderr.read()
    if status != 1:
        fail("exit status %d after a failed store" % status)
    if "record.lock" not in report and "a.txt" not in report and "journal" not in report:
        fail("the report names no file: %r" % report)
    if "File too large" not in report:
        fail("the report lacks the system's reason: %r" % report)
    for name, content in OLD.items():
        with open(os.path.join(RECORD_DIR, name), "rb") as f:
            if f.read() != content:
                fail(name + " changed")
    left = sorted(os.listdir(RECORD_DIR))
    if left != ["a.txt", "n.txt"]:
        fail("left beside the record: %r" % left)

    again = subprocess.Popen([BIN], env=ENV)
    answer_greeting("Bea")
    window("tavola pitagorica")
    shown = wait_for("the record", lambda: labels().get("record") is not None and labels())
    if (shown.get("record"), shown.get("detentore del record")) != ("-1\r\n", "Zeno\r\n"):
        fail("the next start shows %r" % ((shown.get("record"), shown.get("detentore del record")),))
    xdo("key", "alt+x")
    if finished(again) != 0:
        fail("the next start did not end with status 0")
    print("size limit: report %r, status 1, old pair intact and shown" % report.strip())


driver.run(main, HOME)
