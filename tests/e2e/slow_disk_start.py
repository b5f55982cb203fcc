#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Quizzolo authors
# SPDX-License-Identifier: GPL-3.0-or-later
"""A start never waits for the disk. A store cut short left its journal in
the player's folder; the start finishes it, and the disk holds that store's
first flush for as long as the test says (the disk shim's gate, counting
only what is flushed in the record folder). Meanwhile the window shows,
answers the accessibility bus and shows the journal's pair, and the first
answer is judged; once the disk lets go, the pair is on disk and the
journal gone. Run by driver.py run, with an accessibility bus."""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(__file__))
import driver  # noqa: E402
from driver import answer_greeting, fail, finished, labels, wait_for, window, xdo  # noqa: E402

BIN, SHIM = sys.argv[1], sys.argv[2]
HOME, ENV = driver.game_home("quizzolo-slow-", LC_ALL="C")
RECORD_DIR = os.path.join(HOME, ".local", "share", "Quizzolo")
GATE = os.path.join(HOME, "gate")
JOURNAL = b"QUIZZOLO RECORD JOURNAL 1\n3\n9\r\n5\nUgo\r\nEND\n"


def read(name):
    with open(os.path.join(RECORD_DIR, name), "rb") as f:
        return f.read()


def main():
    os.makedirs(RECORD_DIR)
    for name, content in {"a.txt": b"5\r\n", "n.txt": b"Zeno\r\n",
                          "record.journal": JOURNAL}.items():
        with open(os.path.join(RECORD_DIR, name), "wb") as f:
            f.write(content)
    env = dict(ENV, LD_PRELOAD=SHIM, HOLD_GATE=GATE, HOLD_IN=RECORD_DIR)
    game = subprocess.Popen([BIN], env=env)
    try:
        play(game)
    finally:
        # A game held at the gate never ends by itself.
        open(GATE + ".go", "a").close()
        if game.poll() is None:
            game.kill()
            game.wait()


def play(game):
    answer_greeting("Bea")
    window("tavola pitagorica")
    wait_for("the start's store held by the disk", lambda: os.path.exists(GATE + ".held"))
    # The window answers while the disk holds the store: the bus reads its
    # labels, and they show the pair the cut store meant to write.
    shown = wait_for("the record shown", lambda: labels().get("record") is not None and labels())
    if (shown.get("record"), shown.get("detentore del record")) != ("9\r\n", "Ugo\r\n"):
        fail("the start shows %r" % ((shown.get("record"), shown.get("detentore del record")),))
    xdo("type", "--delay", "20", "1")
    xdo("key", "Return")
    wait_for("the answer judged", lambda: labels().get("risposte totali") == "1")
    if read("a.txt") != b"5\r\n" or not os.path.exists(GATE + ".held"):
        fail("the store went on while the disk held it")
    open(GATE + ".go", "w").close()
    wait_for("the store finished on disk",
             lambda: read("a.txt") == b"9\r\n" and read("n.txt") == b"Ugo\r\n"
             and not os.path.exists(os.path.join(RECORD_DIR, "record.journal")))
    xdo("key", "alt+x")
    if finished(game) != 0:
        fail("the game did not end with status 0")
    print("slow disk: the window answered while the start's store waited for the disk")


driver.run(main, HOME)
