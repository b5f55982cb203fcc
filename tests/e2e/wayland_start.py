#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Quizzolo authors
# SPDX-License-Identifier: GPL-3.0-or-later
"""A whole start on Wayland: name, greeting, a question answered right, Exit
with status 0. The game gets no X display, so nothing of it can use X11.

Run by driver.py run --weston: a D-Bus session, Xvfb and a nested Weston."""
import os
import re
import subprocess
import sys
import tempfile
import time

import pyatspi

sys.path.insert(0, os.path.dirname(__file__))
import driver  # noqa: E402
from driver import fail, finished, wait_for  # noqa: E402

BIN = sys.argv[1]
HOME = tempfile.mkdtemp(prefix="quizzolo-wayland-")
ENTRY = os.path.join(os.path.dirname(__file__), "../../assets/it.quizzolo.Quizzolo.desktop")
DESKTOP_ID = os.path.basename(ENTRY)[:-len(".desktop")]
ENV = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
ENV.update(HOME=HOME, QT_QPA_PLATFORM="wayland", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
           QT_ACCESSIBILITY="1")


def keys(*names):
    """Real key presses on Weston's window, which hands them to the client
    that has the keyboard focus."""
    subprocess.run(["xdotool", "mousemove", "200", "200"], check=True)
    subprocess.run(["xdotool", "key", "--delay", "40", *names], check=True)


def game():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "Quizzolo":
            return app
    return None


def find(node, test):
    for child in node or ():
        if child is None:
            continue
        if test(child):
            return child
        found = find(child, test)
        if found is not None:
            return found
    return None


def labels():
    out = {}
    def walk(node):
        for child in node or ():
            if child is None:
                continue
            if child.getRoleName() == "label" and child.description:
                out[child.description] = child.name
            walk(child)
    walk(game())
    return out


def showing_text(fragment):
    return find(game(), lambda n: n.getRoleName() == "label" and fragment in n.name)


def has_keys(node):
    """The control has the keyboard: its window is the compositor's active
    one, so keys sent now reach it (a box on the bus may not have it yet)."""
    return node is not None and node.getState().contains(pyatspi.STATE_FOCUSED)


def ready(what, test):
    """Waits for a control that test picks and that has the keyboard."""
    return wait_for(what + " ready for keys", lambda: find(game(), lambda n: test(n) and has_keys(n)))


def main():
    # The protocol log shows the app id the game announces.
    protocol = open(os.path.join(HOME, "wayland.log"), "w+")
    proc = subprocess.Popen([BIN], env=dict(ENV, WAYLAND_DEBUG="client"), stderr=protocol)
    ready("the name box", lambda n: n.getRoleName() in ("text", "entry"))
    keys("L", "i", "a", "Return")
    wait_for("the greeting", lambda: showing_text("Lia vediamo se sei un vero campione"))
    ready("the greeting's button", lambda n: n.getRoleName() == "push button")
    keys("Return")
    wait_for("the first question", lambda: labels().get("primo fattore"))
    ready("the answer box", lambda n: n.getRoleName() in ("text", "entry"))
    shown = labels()
    if shown.get("sfidante") != "Lia":
        fail("the player's name reads %r" % shown.get("sfidante"))
    product = int(shown["primo fattore"]) * int(shown["secondo fattore"])
    keys(*str(product), "Return")
    verdict = wait_for("the verdict", lambda: labels().get("esito"), timeout=10)
    if verdict != "Esatto, è incredibile!!!":
        fail("verdict %r for %d" % (verdict, product))
    if labels().get("risposte esatte") != "1":
        fail("the score reads %r" % labels().get("risposte esatte"))
    keys("alt+x")
    if finished(proc) != 0:
        fail("the program did not end with status 0")
    protocol.seek(0)
    app_ids = set(re.findall(r'set_app_id\("([^"]*)"\)', protocol.read()))
    if app_ids != {DESKTOP_ID}:
        fail("app ids %r, the menu entry is %r" % (app_ids, DESKTOP_ID))
    print("Wayland: name, greeting, a right answer and Exit with status 0")


driver.run(main, HOME)
