#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Quizzolo authors
# SPDX-License-Identifier: GPL-3.0-or-later
"""Three questions played by ear: two right answers and a wrong one.

Without ORCA_LOG: after each question is posed and after each answer is
judged, the focused control, as the accessibility bus shows it, says the
question, or the verdict and the counts, and the bus announced it.

With ORCA_LOG (the real screen reader running): the test plays as a blind
player would, learning each question from what Orca says; Orca must say each
question, each verdict with the counts, and never the clock.

Run by driver.py run, with an accessibility bus (and --orca for the screen reader)."""
import os
import re
import subprocess
import sys
import time

from gi.repository import GLib

sys.path.insert(0, os.path.dirname(__file__))
import driver  # noqa: E402
from driver import fail, finished, window, xdo  # noqa: E402

ORCA_LOG = os.environ.get("ORCA_LOG")
if not ORCA_LOG:
    # Orca alone listens on the bus in its test, as for a real player.
    import pyatspi

BIN = sys.argv[1]
HOME, ENV = driver.game_home("quizzolo-spoken-")
announced = []  # (event type, name, description) as the bus sent them


def pump():
    context = GLib.MainContext.default()
    while context.iteration(False):
        pass


def wait_for(what, probe, timeout=20.0):
    return driver.wait_for(what, probe, timeout, pump=None if ORCA_LOG else pump)


def game():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "Quizzolo":
            return app
    return None


def walk(node):
    for child in node or ():
        if child is not None:
            yield child
            yield from walk(child)


def labels():
    return {n.description: n.name for n in walk(game()) if n.getRoleName() == "label" and n.description}


def focused():
    for node in walk(game()):
        if node.getState().contains(pyatspi.STATE_FOCUSED):
            return node
    return None


def says():
    node = focused()
    return (node.name, node.description) if node is not None else None


def on_event(event):
    try:
        announced.append((event.type, event.source.name, event.source.description))
    except Exception:  # the source may be gone already
        pass


spoken = driver.spoken


# What Orca says of the verdict's button after its name and role (its
# description): a second of speech at most.
BUTTON_AFTER_NAME = int(driver.SPOKEN_RATE)


def heard_announcement(what):
    return wait_for("the bus to announce " + what,
                    lambda: any(what in (name or "") + " " + (description or "")
                                for _, name, description in announced), timeout=10)


def main():
    if ORCA_LOG:
        wait_for("Orca to start", lambda: os.path.exists(ORCA_LOG) and os.path.getsize(ORCA_LOG) > 0)
    else:
        pyatspi.Registry.registerEventListener(
            on_event, "object:state-changed:focused", "object:property-change:accessible-name",
            "object:property-change:accessible-description")
    # A record frozen by the teacher (read-only): the start warns, and the
    # warning names the file, not its whole path, which a reader would spell.
    data = os.path.join(HOME, ".local", "share", "Quizzolo")
    os.makedirs(data)
    for name in ("a.txt", "n.txt"):
        with open(os.path.join(data, name), "w") as f:
            f.write("")
    os.chmod(os.path.join(data, "a.txt"), 0o444)
    proc = subprocess.Popen([BIN], env=ENV)
    name_box = window("^Quizzolo$")
    xdo("type", "--delay", "20", "Lia")
    xdo("key", "Return")
    greeting = window("^Quizzolo$", exclude=[name_box])
    xdo("key", "Return")
    window("^Quizzolo$", exclude=[name_box, greeting])
    warning = "il record di questa partita non potrà essere registrato. Premi OK per giocare"
    if ORCA_LOG:
        # A short sentence, heard before its button; what is wrong, paths
        # and all, is in the details for the teacher.
        said = driver.spoken_box(warning)
        print("the warning, before its button: %d characters" % driver.check_box_length(said))
        if any("/" in u or "sola lettura" in u for u in said):
            fail("the warning says what the details hold: %r" % said)
    else:
        said = wait_for("the warning's sentence on the bus",
                        lambda: [n.name for n in walk(game()) if warning in (n.name or "")])
        if "/" in said[0] or "sola lettura" in said[0]:
            fail("the warning's sentence holds what the details hold: %r" % said[0])
    xdo("key", "Return")
    main_window = window("tavola pitagorica")

    verdicts = ["Esatto, è incredibile!!!", "Sbagliato!! %d", "Esatto, è incredibile!!!"]
    right = wrong = 0
    for n, verdict in enumerate(verdicts):
        if ORCA_LOG:
            question = wait_for("Orca to say question %d" % (n + 1),
                                lambda: [u for u in spoken() if u.startswith("Quanto fa")][n:n + 1],
                                timeout=60)[0]
            first, second = map(int, re.findall(r"\d+", question)[:2])
        else:
            shown = wait_for("question %d" % (n + 1),
                             lambda: labels().get("primo fattore") and labels())
            first, second = int(shown["primo fattore"]), int(shown["secondo fattore"])
            question = "Quanto fa %d per %d?" % (first, second)
            wait_for("the box to say " + question, lambda: (says() or ("",))[0] == question)
            heard_announcement(question)

        product = first * second
        typed = product if "%d" not in verdict else product + 1
        since = len(announced)
        xdo("type", str(typed))
        xdo("key", "Return")
        if "%d" in verdict:
            verdict = verdict % product
            wrong += 1
        else:
            right += 1
        counts = "Esatte %d, errate %d, totali %d." % (right, wrong, right + wrong)
        if ORCA_LOG:
            # The verdict and counts first, before the button's own words.
            wait_for("Orca to say %r with %r first" % (verdict, counts),
                     lambda: any(u.startswith(verdict) and counts in u for u in spoken()),
                     timeout=60)
            # What the button says after its name is over at once: the pupil
            # hears it at every question.
            driver.listen()
            said = spoken()
            at = max(i for i, u in enumerate(said) if u.startswith(verdict) and counts in u)
            after = " ".join(said[at:]).split("Nuovo calcolo", 1)[-1]
            after = after.replace("push button", "", 1).strip(" .")
            if len(after) > BUTTON_AFTER_NAME:
                fail("after its name the button says %r, %.1f s of speech"
                     % (after, len(after) / driver.SPOKEN_RATE))
        else:
            wait_for("the verdict first in the focused control's name",
                     lambda: says() is not None and says()[0].startswith(verdict)
                     and counts in says()[0])
            heard_announcement(verdict)
            # On the bus as on screen: the verdict changes, then the counts.
            total = str(right + wrong)

            def changes():
                return [(description, name) for kind, name, description in announced[since:]
                        if kind.endswith("accessible-name") and description in (
                            "esito", "risposte esatte", "risposte errate", "risposte totali")]
            wait_for("the total to change on the bus",
                     lambda: ("risposte totali", total) in changes(), timeout=10)
            order = changes()
            if order[0] != ("esito", verdict):
                fail("the bus heard %r before the verdict" % (order[:order.index(("esito", verdict))]
                                                               if ("esito", verdict) in order
                                                               else order))
        xdo("key", "Return")
        if not ORCA_LOG:
            wait_for("the next question", lambda: labels().get("esito") == "", timeout=10)

    if ORCA_LOG:
        clock = [u for u in spoken() if re.search(r"\d\d:\d\d:\d\d", u)]
        if clock:
            fail("Orca read the clock: %r" % clock)

    # "nuovo" by keyboard alone: F10 to the menu bar, Right to "nuovo", Enter;
    # the box asks, and Escape answers No.
    xdo("key", "F10")
    xdo("key", "Right")
    if ORCA_LOG:
        wait_for("Orca to say the menu nuovo", lambda: any("nuovo" in u for u in spoken()),
                 timeout=60)
    xdo("key", "Return")
    box = window("^INIZIARE NUOVA GARA$")
    if ORCA_LOG:
        wait_for("Orca to say the box's question",
                 lambda: any("INIZIAMO UNA NUOVA GARA" in u for u in spoken()), timeout=60)
    questions_said = len([u for u in spoken() if u.startswith("Quanto fa")]) if ORCA_LOG else 0
    xdo("key", "Escape")
    wait_for("the box to close", lambda: box not in xdo("search", "--onlyvisible", "--name", "."))
    driver.focus(main_window)  # a window manager's part: there is none here
    # Back where the player was, heard, and the next answer is judged.
    if ORCA_LOG:
        question = wait_for("Orca to say the question again",
                            lambda: [u for u in spoken() if u.startswith("Quanto fa")][
                                questions_said:], timeout=60)[0]
        first, second = map(int, re.findall(r"\d+", question)[:2])
    else:
        wait_for("the box to have the keyboard again",
                 lambda: (says() or ("",))[0].startswith("Quanto fa"))
        shown = labels()
        first, second = int(shown["primo fattore"]), int(shown["secondo fattore"])
    xdo("type", str(first * second))
    xdo("key", "Return")
    if ORCA_LOG:
        wait_for("Orca to say the verdict after nuovo",
                 lambda: any(u.startswith("Esatto") and "totali 4" in u for u in spoken()),
                 timeout=60)
    else:
        wait_for("the verdict after nuovo", lambda: labels().get("esito", "").startswith("Esatto"))

    # The time left and the record, by the screen reader's status-bar
    # command (Orca: its key with where-am-I, twice).
    record = "Non c'è ancora un record."
    if ORCA_LOG:
        xdo("keydown", "Insert")
        xdo("key", "--delay", "100", "KP_Enter", "KP_Enter")
        xdo("keyup", "Insert")
        wait_for("Orca to say the time left and the record",
                 lambda: any(u.startswith("Restano") for u in spoken())
                 and any(record in u for u in spoken()), timeout=60)
    else:
        def status_bar():
            bars = [n for n in walk(game()) if n.getRoleName() == "status bar"]
            if not bars or not bars[0].getState().contains(pyatspi.STATE_SHOWING):
                return None
            return [child.name for child in bars[0]]
        said = wait_for("a status bar on the bus", status_bar)
        if not (said[0].startswith("Restano ") and said[1] == record):
            fail("the status bar says %r" % said)
    xdo("key", "alt+x")
    if finished(proc) != 0:
        fail("the program did not end with status 0")
    if ORCA_LOG:
        print("Orca said:")
        for utterance in spoken():
            if re.search("Quanto fa|Esatt|Sbagliato|scrivi|push button|nuovo|NUOVA|Attenzione|"
                         "Restano|record",
                         utterance):
                print("  " + utterance)
        print("three questions and three verdicts, then nuovo from the keyboard, spoken by Orca")
    else:
        print("three questions and three verdicts, each on the focused control and announced")


driver.run(main, HOME)
