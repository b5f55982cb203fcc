#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Quizzolo authors
# SPDX-License-Identifier: GPL-3.0-or-later
"""The teacher's window heard with the real screen reader: it opens on its
first row, said once, whenever the rows are read; moving to a row,
Orca reads it as one line, each cell with its column's name once (Orca names
no header while it reads a whole row), heard whole; the best record says
so, and a holder's control characters are never spoken.
Run by driver.py run, with a window manager and the Orca screen reader."""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(__file__))
import driver  # noqa: E402
from driver import fail, finished, heard_whole, listen, spoken, wait_for, window, xdo  # noqa: E402

BIN = sys.argv[1]
HOME, ENV = driver.game_home("quizzolo-records-orca-")
SCHOOL = os.path.join(HOME, "scuola")
HEADERS = ["Classe", "Record", "Campione", "Data", "Stato", "Nota"]


def put(path, data):
    with open(path, "wb") as f:
        f.write(data)


def main():
    for name, record, holder in (("3A", b"42\r\n", "Anna Nicolò\r\n"),
                                 ("4B", b"57\r\n", "Zeno\x1b[31m\r\n")):
        os.makedirs(os.path.join(SCHOOL, name))
        put(os.path.join(SCHOOL, name, "a.txt"), record)
        put(os.path.join(SCHOOL, name, "n.txt"), holder.encode())
    os.makedirs(os.path.join(HOME, "etc", "Quizzolo"))
    put(os.path.join(HOME, "etc", "Quizzolo", "Quizzolo.conf"),
        ("RecordFolder=%s/%%g\n" % SCHOOL).encode())
    proc = subprocess.Popen([BIN, "--records-window"],
                            env=dict(ENV, XDG_CONFIG_DIRS=os.path.join(HOME, "etc")))
    window("Record delle classi")
    wait_for("Orca to say the first row", lambda: any("Classe: 3A" in u for u in spoken()),
             timeout=60)
    listen()
    before = len(spoken())
    # The window opens on the first row, said once.
    if [u for u in spoken() if "Classe: 3A" in u] != ["Classe: 3A."]:
        fail("the first row is said %r" % spoken())
    xdo("key", "Down")
    wait_for("Orca to say the next row", lambda: any("Classe: 4B" in u
                                                    for u in spoken()[before:]), timeout=60)
    listen()
    said = spoken()[before:]
    line = " ".join(said)
    for header in HEADERS[:-1]:
        if line.count(header) != 1:
            fail("the row says %r %d times: %r" % (header, line.count(header), said))
    if "Nota" in line:
        fail("an empty note is said: %r" % said)
    for words in ("Classe: 4B", "Record: 57, il più alto", "Campione: Zeno\ufffd[31m",
                  "Stato: registrato"):
        if words not in line:
            fail("the row does not say %r: %r" % (words, said))
    if "\x1b" in line:
        fail("a control character is spoken: %r" % said)
    if not all(heard_whole()[before:]):
        fail("the row was cut: %r" % said)
    print("Orca read the row: %r" % said)
    xdo("key", "ctrl+w")
    if finished(proc) != 0:
        fail("the window did not close with status 0")


driver.run(main, HOME)
