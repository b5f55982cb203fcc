#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Quizzolo authors
# SPDX-License-Identifier: GPL-3.0-or-later
"""A record folder that cannot be made: after the name and the greeting the
real program reports the failure in plain words and ends with status 1. A
misspelt key in the system setting is named on stderr as the game starts.
With ORCA_LOG (the real screen reader running), the report is heard in a
short sentence before its button; what failed waits in its details.

Run on a display of its own: driver.py run --display ... [--orca] -- error_report.py BIN"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(__file__))
import driver  # noqa: E402
from driver import fail, finished, window, xdo  # noqa: E402

BIN = sys.argv[1]
HOME, ENV = driver.game_home("quizzolo-e2e-")
if not driver.ORCA_LOG:
    # No accessibility bus here: the report goes to the box and to stderr.
    for name in ("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "QT_ACCESSIBILITY"):
        ENV.pop(name)


def main():
    config = os.path.join(HOME, "etc")
    os.makedirs(os.path.join(config, "Quizzolo"))
    with open(os.path.join(config, "Quizzolo", "Quizzolo.conf"), "w") as f:
        f.write("# la classe\nRecordFoldr=/srv/quizzolo\n")
    ENV["XDG_CONFIG_DIRS"] = config
    os.makedirs(os.path.join(HOME, ".local", "share"))
    with open(os.path.join(HOME, ".local", "share", "Quizzolo"), "w") as f:
        f.write("not a folder\n")
    proc = subprocess.Popen([BIN], env=ENV, stderr=subprocess.PIPE, text=True)
    name_box = window("^Quizzolo$")
    xdo("type", "--delay", "20", "Ugo")
    xdo("key", "Return")
    greeting = window("^Quizzolo$", exclude=[name_box])
    xdo("key", "Return")
    window("^Quizzolo$", exclude=[name_box, greeting])  # the error report
    if driver.ORCA_LOG:
        said = driver.spoken_box("Si è verificato un errore")
        print("the report, before its button: %d characters" % driver.check_box_length(said))
        if any("Impossibile" in u or "/" in u for u in said):
            fail("the report says what its details hold: %r" % said)
    xdo("key", "Return")
    status = finished(proc)
    stderr = proc.stderr.read()
    print(stderr, end="")
    if status != 1:
        fail("exit status %d, not 1" % status)
    if "Quizzolo: Impossibile creare la cartella" not in stderr:
        fail("the report does not say what failed")
    if os.path.join(HOME, ".local", "share", "Quizzolo") not in stderr:
        fail("the report does not name the folder")
    if ("quizzolo: impostazione ignorata: " + os.path.join(config, "Quizzolo", "Quizzolo.conf")
            + ", riga 2: chiave sconosciuta «RecordFoldr»") not in stderr:
        fail("the misspelt key of the setting is not named on stderr")
    print("error reported, exit status 1")


driver.run(main, HOME)
