#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Quizzolo authors
# SPDX-License-Identifier: GPL-3.0-or-later
"""A whole game on the real program, its clock sped up 60 times by faketime:
a name, right answers read off the accessibility bus as a screen reader
would, the farewell and the congratulation; then the record files' bytes and
a second start that shows them.

Run by driver.py run, with an accessibility bus (see tests/e2e/CMakeLists.txt)."""
import os
import re
import subprocess
import sys
import time

import pyatspi

sys.path.insert(0, os.path.dirname(__file__))
import driver  # noqa: E402
from driver import answer_greeting, fail, finished, labels, wait_for, window, xdo  # noqa: E402

BIN = sys.argv[1]
HOME, ENV = driver.game_home("quizzolo-e2e-")
RECORD_DIR = os.path.join(HOME, ".local", "share", "Quizzolo")


def click_menu_entry(caption):
    """Clicks an entry of the menu bar where the accessibility bus places it."""
    def find(node):
        for child in node:
            if child is None:
                continue
            if child.getRoleName() == "menu item" and child.name == caption:
                return child
            found = find(child)
            if found is not None:
                return found
        return None
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "Quizzolo":
            entry = find(app)
            if entry is not None:
                box = entry.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                xdo("mousemove", str(box.x + box.width // 2), str(box.y + box.height // 2),
                    "click", "1")
                return
    fail("no menu entry " + caption)


def start_game(name, sped_up):
    cmd = (["faketime", "-f", "+0 x60"] if sped_up else []) + [BIN]
    proc = subprocess.Popen(cmd, env=ENV)
    answer_greeting(name)
    window("tavola pitagorica")
    wait_for("the first question", lambda: labels().get("primo fattore"))
    return proc


def main():
    game = start_game("Mario", sped_up=True)
    right = 0
    while right < 3:
        shown = labels()
        product = int(shown["primo fattore"]) * int(shown["secondo fattore"])
        xdo("type", str(product))
        xdo("key", "Return")
        verdict = wait_for("the verdict", lambda: labels().get("esito"), timeout=5)
        if verdict != "Esatto, è incredibile!!!":
            fail("verdict %r for %s" % (verdict, product))
        right += 1
        shown = labels()
        counts = (shown.get("risposte esatte"), shown.get("risposte errate"),
                  shown.get("risposte totali"))
        if counts != (str(right), "0", str(right)):
            fail("counts read %r after %d right answers" % (counts, right))
        if not re.fullmatch(r"00:(1[0-4]|0\d):[0-5]\d", shown.get("tempo restante", "")):
            fail("clock reads %r" % shown.get("tempo restante"))
        xdo("key", "Return")
        wait_for("the next question", lambda: labels().get("esito") == "", timeout=5)

    farewell = window("^Data ")
    # The title shows the date in digits; the screen reader is given words.
    import pyatspi

    def dialog_name():
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == "Quizzolo":
                return [w.name for w in app if w is not None and w.name.startswith("Data ")]
        return []
    said = wait_for("the farewell on the bus", dialog_name, timeout=10)[0]
    if not re.fullmatch(r"Data \d{1,2} [a-z]+ \d{4}", said):
        fail("the farewell's title is given to a screen reader as %r" % said)
    xdo("key", "Return")
    window("^Quizzolo$", exclude=[farewell])  # the congratulation
    xdo("key", "Return")
    status = finished(game)
    if status != 0:
        fail("exit status %d" % status)

    with open(os.path.join(RECORD_DIR, "a.txt"), "rb") as f:
        record = f.read()
    with open(os.path.join(RECORD_DIR, "n.txt"), "rb") as f:
        holder = f.read()
    if (record, holder) != (b"3\r\n", b"Mario\r\n"):
        fail("record files hold %r and %r" % (record, holder))

    again = start_game("Bea", sped_up=False)
    shown = labels()
    if (shown.get("record"), shown.get("detentore del record")) != ("3\r\n", "Mario\r\n"):
        fail("second start shows %r" % shown)

    # A new game from the menu: confirmed with Sì, it asks the name again.
    xdo("type", "5")
    xdo("key", "Return")
    wait_for("the verdict", lambda: labels().get("esito"), timeout=5)
    click_menu_entry("nuovo")
    window("^INIZIARE NUOVA GARA$")
    xdo("key", "s")
    answer_greeting("Cleo")
    wait_for("the new game", lambda: labels().get("sfidante") == "Cleo")
    shown = labels()
    counts = (shown.get("risposte esatte"), shown.get("risposte errate"),
              shown.get("risposte totali"), shown.get("esito"))
    if counts != ("0", "0", "0", ""):
        fail("the new game starts with %r" % (counts,))
    xdo("key", "alt+x")
    if finished(again) != 0:
        fail("the program did not end with status 0 after Exit")
    print("whole game: 3 right answers stored and shown at the next start; a new game from the menu")


driver.run(main, HOME)
