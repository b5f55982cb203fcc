# SPDX-FileCopyrightText: 2026 The Quizzolo authors
# SPDX-License-Identifier: GPL-3.0-or-later
"""What the end-to-end tests do to the real program: wait, find a window,
give it keys, read its labels off the accessibility bus."""
import os
import subprocess
import sys
import tempfile
import time


def game_home(prefix, **extra):
    """A fresh HOME for the game, and its environment on X11 with the
    accessibility bus on; extra variables join it."""
    home = tempfile.mkdtemp(prefix=prefix)
    env = dict(os.environ, HOME=home, QT_QPA_PLATFORM="xcb",
               QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1", **extra)
    return home, env


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


def wait_for(what, probe, timeout=20.0, pump=None):
    """Polls probe until it gives something true; pump, if given, runs
    before each probe (to deliver events to a listener)."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if pump:
            pump()
        value = probe()
        if value:
            return value
        time.sleep(0.05)
    fail("timed out waiting for " + what)


def xdo(*args):
    return subprocess.run(["xdotool", *args], capture_output=True, text=True).stdout.split()


def window(title_regex, exclude=()):
    """Waits for a visible window whose title matches, and focuses it."""
    def probe():
        found = [w for w in xdo("search", "--onlyvisible", "--name", title_regex) if w not in exclude]
        return found[-1] if found else None
    wid = wait_for("a window titled " + title_regex, probe)
    focus(wid)
    return wid


def focus(wid):
    """Gives the window the keyboard and waits until the display says it
    has it."""
    def probe():
        xdo("windowfocus", "--sync", wid)
        return xdo("getwindowfocus") == [wid]
    wait_for("the keyboard in window " + wid, probe)


def answer_greeting(name):
    """Types the name into the name box and closes the greeting."""
    name_box = window("^Quizzolo$")
    xdo("type", "--delay", "20", name)
    xdo("key", "Return")
    window("^Quizzolo$", exclude=[name_box])
    xdo("key", "Return")


def labels(app_name="Quizzolo"):
    """description -> text of every label of the game's window."""
    import pyatspi
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == app_name:
            out = {}

            def walk(node):
                for child in node:
                    if child is None:
                        continue
                    if child.getRoleName() == "label" and child.description:
                        out[child.description] = child.name
                    walk(child)
            walk(app)
            return out
    return {}


def run(main, home):
    """Runs a test's main, then removes the HOME it gave the game."""
    import shutil
    try:
        main()
    finally:
        shutil.rmtree(home, ignore_errors=True)


def finished(proc, timeout=20.0):
    try:
        return proc.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        proc.kill()
        fail("the program did not end")
