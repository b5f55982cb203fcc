#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Quizzolo authors
# SPDX-License-Identifier: GPL-3.0-or-later
"""A new game begun from Orca's flat review: the review reads the window,
"nuovo" comes by its key, and the review finds "Sì" in the box and clicks
it, as a blind pupil who reads the window line by line does; the new game's
name box is said, and its greeting, first question and verdict are each
heard whole.

The player listens before each key, as a pupil does. Orca's own click
reaches it as a mouse press, which it may handle only after the game has
answered it: it then stops what it has begun to say, takes the window come
up meanwhile silently as its place of focus, or misses that window. That
race is the screen reader's, and not checked here: so "nuovo" is not
clicked in the review (the box would come up, unheard, in some runs).
Orca's click may also hold back the keys for a while, hence the long waits.

Run by driver.py run, with a window manager and --orca."""
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(__file__))
import driver  # noqa: E402
from driver import fail, finished, listen, window, xdo  # noqa: E402

BIN = sys.argv[1]
HOME, ENV = driver.game_home("quizzolo-flat-review-")


def key(*keys):
    for name in keys:
        listen()
        xdo("key", name)


def orca_key(name):
    """A key pressed with Orca's own (Insert)."""
    listen()
    xdo("keydown", "Insert")
    xdo("key", name)
    xdo("keyup", "Insert")


def said_after(start, what, test, timeout=120):
    """Waits for Orca to say, after the start-th utterance, one that passes
    test; returns its place in spoken()."""
    def found():
        spoken = driver.spoken()
        return [i for i in range(start, len(spoken)) if test(spoken[i])][:1]
    return driver.wait_for("Orca to say " + what, found, timeout=timeout)[0]


def heard(start, what, test):
    """Fails unless Orca, after the start-th utterance, said one that passes
    test and the listener heard it whole; returns it."""
    at = said_after(start, what, test)
    listen()
    utterance = driver.spoken()[at]
    if not driver.heard_whole()[at]:
        fail("%s was said, but stopped before its end: %r" % (what, utterance))
    return utterance


def main():
    driver.wait_for("Orca to start", lambda: driver.spoken())
    proc = subprocess.Popen([BIN], env=ENV)
    name_box = window("^Quizzolo$")
    said_after(0, "the name box", lambda u: "Come ti chiami?" in u)
    listen()
    xdo("type", "--delay", "20", "Lia")
    key("Return")
    greeting = window("^Quizzolo$", exclude=[name_box])
    key("Return")
    game = window("tavola pitagorica")
    said_after(0, "the first question", lambda u: u.startswith("Quanto fa"))

    # The review reads the window; "nuovo" by its key.
    key("KP_Subtract")
    orca_key("KP_7")
    mark = len(driver.spoken())
    key("ctrl+n")
    box = window("^INIZIARE NUOVA GARA$")
    said_after(mark, "the box", lambda u: "INIZIAMO UNA NUOVA GARA" in u)

    # In the box, the review's last line holds its buttons: "Sì No".
    key("KP_Subtract")
    orca_key("KP_9")
    mark = len(driver.spoken())
    key("KP_4")
    said_after(mark, "Sì, in the review", lambda u: u == "Sì")
    mark = len(driver.spoken())
    key("KP_Divide")

    # The name box is said, not a blank line: Orca takes the first caret
    # it sees in a window come up after its click for the click's result.
    # Whether its speech is then stopped by its own click, handled late, is
    # Orca's race.
    window("^Quizzolo$", exclude=[name_box, greeting, box])
    at = said_after(mark, "the new name box", lambda u: "Come ti chiami?" in u, timeout=30)
    checks = [driver.spoken()[at]]
    listen()
    xdo("type", "--delay", "20", "Ugo")
    mark = len(driver.spoken())
    key("Return")
    checks.append(heard(mark, "the greeting", lambda u: "Ugo vediamo se sei" in u))
    mark = len(driver.spoken())
    key("Return")
    window("tavola pitagorica", exclude=[game])
    question = heard(mark, "the first question", lambda u: u.startswith("Quanto fa"))
    checks.append(question)
    first, second = map(int, re.findall(r"\d+", question)[:2])
    listen()
    xdo("type", str(first * second))
    mark = len(driver.spoken())
    key("Return")
    checks.append(heard(mark, "the verdict", lambda u: u.startswith("Esatto")))
    key("alt+x")
    if finished(proc) != 0:
        fail("the program did not end with status 0")
    print("said after Sì, clicked in the review, and heard whole after it:")
    for utterance in checks:
        print("  " + utterance)


driver.run(main, HOME)
