#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Quizzolo authors
# SPDX-License-Identifier: GPL-3.0-or-later
"""A first game on the real program: name, greeting, a wrong answer judged
as wrong with the right product shown, the counts, then Exit with status 0.
The window's class is the one the menu entry names for X11 desktops.

Run by driver.py run, with an accessibility bus (see tests/e2e/CMakeLists.txt)."""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(__file__))
import driver  # noqa: E402
from driver import answer_greeting, fail, finished, labels, wait_for, window, xdo  # noqa: E402

BIN = sys.argv[1]
HOME, ENV = driver.game_home("quizzolo-first-")
ENTRY = os.path.join(os.path.dirname(__file__), "../../assets/it.quizzolo.Quizzolo.desktop")


def main():
    proc = subprocess.Popen([BIN], env=ENV)
    answer_greeting("Mario")
    game = window("tavola pitagorica")

    with open(ENTRY, encoding="utf-8") as entry:
        wm_class = [line.split("=", 1)[1].strip() for line in entry
                    if line.startswith("StartupWMClass=")]
    shown = subprocess.run(["xprop", "-id", game, "WM_CLASS"], capture_output=True,
                           text=True).stdout.strip()
    if shown != 'WM_CLASS(STRING) = "%s", "Quizzolo"' % wm_class[0]:
        fail("window class %r, the menu entry says %r" % (shown, wm_class))

    shown = wait_for("the first question", lambda: labels().get("primo fattore") and labels())
    product = int(shown["primo fattore"]) * int(shown["secondo fattore"])
    xdo("type", "--delay", "30", str(product + 1))
    xdo("key", "Return")
    verdict = wait_for("the verdict", lambda: labels().get("esito"))
    if verdict != "Sbagliato!! %d" % product:
        fail("verdict %r for %d, the product being %d" % (verdict, product + 1, product))
    shown = labels()
    counts = (shown.get("risposte esatte"), shown.get("risposte errate"),
              shown.get("risposte totali"))
    if counts != ("0", "1", "1"):
        fail("counts read %r after one wrong answer" % (counts,))
    xdo("key", "alt+x")
    if finished(proc) != 0:
        fail("the program did not end with status 0")
    print("first game: a wrong answer judged wrong, counted, and Exit with status 0")


driver.run(main, HOME)
