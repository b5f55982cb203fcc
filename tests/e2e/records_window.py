#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Quizzolo authors
# SPDX-License-Identifier: GPL-3.0-or-later
"""The teacher's window, driven as a teacher does, by keyboard, read off the
accessibility bus: a folder per class, each in another state (stored,
empty, a store under way, a file where the folder should be, a FIFO at
n.txt, a holder with control and direction characters, a class with no
folder, a share that hangs). Each row says what it should; a pupil's store
in another process appears without a restart; the hung share's row says
what it waits for while the window answers a key; once the share answers,
its row shows its record; the rows saved as CSV read back whole; nothing in
any class folder changed. The hung share is the disk shim's (HANG_IN), the
pupil's store the store program's; given as "-" (the installed package has
neither), no share hangs and the pupil's pair is put in place by hand, as
another computer's store puts it.
Run by driver.py run, with a window manager and an accessibility bus."""
import csv
import os
import stat
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
import driver  # noqa: E402
from driver import fail, finished, wait_for, window, xdo  # noqa: E402

BIN, SHIM, STORE = sys.argv[1], sys.argv[2], sys.argv[3]
HOME, ENV = driver.game_home("quizzolo-records-")
SCHOOL = os.path.join(HOME, "scuola")
GATE = os.path.join(HOME, "gate")
CSV_PATH = os.path.join(HOME, "record delle classi.csv")
JOURNAL = b"QUIZZOLO RECORD JOURNAL 1\n3\n9\r\n5\nUgo\r\nEND\n"
CLASSES = ["2H", "3A", "4B", "5C", "6D", "7E", "8F", "9G"]
# How often the window reads again (the status line says so too).
PERIOD = 2.0
hangs = SHIM != "-"


def put(path, data):
    with open(path, "wb") as f:
        f.write(data)


def school():
    folders = {
        "2H": {"a.txt": b"30\r\n", "n.txt": b"Lia\r\n"},
        "3A": {"a.txt": b"42\r\n", "n.txt": "Anna Nicolò\r\n".encode()},
        "4B": {"a.txt": b"", "n.txt": b""},
        "5C": {"a.txt": b"5\r\n", "n.txt": b"Zeno\r\n", "record.journal": JOURNAL},
        "7E": {"a.txt": b"8\r\n"},
        "8F": {"a.txt": b"17\r\n", "n.txt": "Bea\x1b[31m\u202eX\r\n".encode()},
    }
    for name, files in folders.items():
        os.makedirs(os.path.join(SCHOOL, name))
        for file, data in files.items():
            put(os.path.join(SCHOOL, name, file), data)
    os.mkfifo(os.path.join(SCHOOL, "7E", "n.txt"))
    put(os.path.join(SCHOOL, "6D"), b"a file where the class folder should be\n")
    os.makedirs(os.path.join(HOME, "etc", "Quizzolo"))
    put(os.path.join(HOME, "etc", "Quizzolo", "Quizzolo.conf"),
        ("RecordFolder=%s/%%g\n" % SCHOOL).encode())


def snapshot():
    """Every name under the school's folder with what it is, never opening one."""
    seen = {}
    for top, dirs, files in os.walk(SCHOOL):
        for name in dirs + files:
            path = os.path.join(top, name)
            st = os.lstat(path)
            seen[os.path.relpath(path, SCHOOL)] = (stat.S_IFMT(st.st_mode), st.st_mode, st.st_ino,
                                                   st.st_size, st.st_mtime_ns, st.st_ctime_ns)
    return seen


def table():
    """The teacher's table on the bus, or None."""
    import pyatspi
    for app in pyatspi.Registry.getDesktop(0):
        if app is None or app.name != "Quizzolo":
            continue

        def walk(node):
            for child in node:
                if child is None:
                    continue
                if child.getRoleName() == "table":
                    return child
                found = walk(child)
                if found:
                    return found
            return None
        return walk(app)
    return None


def rows():
    """class -> {header: value} as a screen reader reads each cell."""
    found = table()
    if not found:
        return {}
    cells = found.queryTable()
    out = {}
    for row in range(cells.nRows):
        fields = {}
        for column in range(cells.nColumns):
            header, _, value = cells.getAccessibleAt(row, column).name.partition(": ")
            fields[header] = value
        out[fields.get("Classe")] = fields
    return out


def current_row():
    cells = table().queryTable()
    selected = cells.getSelectedRows()
    return selected[0] if selected else None


def expect(shown, name, **fields):
    row = shown.get(name)
    if row is None:
        fail("no row for %s in %r" % (name, sorted(shown)))
    for header, value in fields.items():
        if header == "Nota_has":
            if value not in row.get("Nota", ""):
                fail("%s's note is %r, not one with %r" % (name, row.get("Nota"), value))
        elif row.get(header) != value:
            fail("%s's %s is %r, not %r (the row: %r)" % (name, header, row.get(header), value,
                                                           row))


def pupil_stores(folder, record, holder):
    """A store from another computer: each file written aside and renamed."""
    if STORE != "-":
        stored = subprocess.run([STORE, folder + "/", record, holder], capture_output=True,
                                text=True, env=dict(ENV, LD_PRELOAD=""))
        if stored.returncode != 0 or "stored" not in stored.stdout:
            fail("the pupil's store: %r %r" % (stored.stdout, stored.stderr))
        return
    for name, data in (("a.txt", record), ("n.txt", holder)):
        put(os.path.join(folder, ".new-" + name), (data + "\r\n").encode())
        os.rename(os.path.join(folder, ".new-" + name), os.path.join(folder, name))


def main():
    school()
    before = snapshot()
    env = dict(ENV, XDG_CONFIG_DIRS=os.path.join(HOME, "etc"))
    if SHIM != "-":
        env.update(LD_PRELOAD=SHIM, HANG_IN=os.path.join(SCHOOL, "2H"), HOLD_GATE=GATE)
    else:
        print("no disk shim: no share hangs")
    proc = subprocess.Popen([BIN, "--records-window"] + CLASSES, env=env)
    try:
        look(proc, before)
    finally:
        open(GATE + ".go", "a").close()
        if proc.poll() is None:
            proc.kill()
            proc.wait()


def look(proc, before):
    window("Record delle classi")
    if hangs:
        wait_for("the hung share's read", lambda: os.path.exists(GATE + ".held"))
    state = "in attesa" if hangs else "registrato"
    shown = wait_for("every class's row, 2H's " + state,
                     lambda: rows().get("2H", {}).get("Stato") == state and rows())
    if hangs:
        expect(shown, "2H", Stato="in attesa", Nota_has="aspetto che il disco risponda, dalle ")
    expect(shown, "3A", Record="42, il più alto", Campione="Anna Nicolò", Stato="registrato")
    expect(shown, "4B", Record="nessuno", Campione="nessuno", Stato="vuoto")
    expect(shown, "5C", Record="9", Campione="Ugo", Stato="in corso")
    expect(shown, "6D", Stato="illeggibile", Nota_has="6D")
    expect(shown, "7E", Stato="non pronta", Nota_has="n.txt è una FIFO")
    expect(shown, "8F", Record="17", Campione="Bea\ufffd[31m\ufffdX", Stato="registrato")
    expect(shown, "9G", Stato="manca", Nota_has="la cartella non c'è")
    if list(shown) != ["2H", "3A", "4B", "5C", "6D", "7E", "8F", "9G"]:
        fail("rows in the order %r, not by class" % list(shown))
    if snapshot() != before:
        fail("the window changed a class folder")

    # The window answers a key (while the share hangs).
    row = current_row()
    started = time.monotonic()
    xdo("key", "Down")
    wait_for("the next row to be current", lambda: current_row() == (row or 0) + 1, timeout=1.0)
    print("a key answered in %.2f s%s" % (time.monotonic() - started,
                                           " while a share hangs" if hangs else ""))

    # A pupil stores in 4B from another process: the row follows.
    pupil_stores(os.path.join(SCHOOL, "4B"), "57", "Zeno")
    started = time.monotonic()
    wait_for("4B's new record", lambda: rows().get("4B", {}).get("Record") == "57, il più alto",
             timeout=2 * PERIOD + 5)
    print("a pupil's store shown after %.1f s (read every %.0f s)"
          % (time.monotonic() - started, PERIOD))
    expect(rows(), "3A", Record="42")
    after_store = snapshot()

    # The share answers again.
    if hangs:
        open(GATE + ".go", "w").close()
    wait_for("2H's record once its share answers",
             lambda: rows().get("2H", {}).get("Stato") == "registrato", timeout=2 * PERIOD + 5)
    expect(rows(), "2H", Record="30", Campione="Lia")

    # Saved as CSV, by keyboard: Ctrl+S, the file's name, Enter.
    xdo("key", "ctrl+s")
    dialog = window("Salva i record come CSV")
    xdo("key", "ctrl+a")
    xdo("type", "--delay", "10", CSV_PATH)
    xdo("key", "Return")
    wait_for("the CSV file", lambda: os.path.exists(CSV_PATH))
    wait_for("the save dialog gone", lambda: dialog not in xdo("search", "--onlyvisible",
                                                                "--name", "Salva i record"))
    with open(CSV_PATH, encoding="utf-8-sig", newline="") as f:
        saved = list(csv.DictReader(f))
    by_class = {r["Classe"]: r for r in saved}
    if [r["Classe"] for r in saved] != CLASSES:
        fail("the CSV holds %r" % [r["Classe"] for r in saved])
    if (by_class["3A"]["Campione"], by_class["4B"]["Record"], by_class["8F"]["Campione"]) != \
            ("Anna Nicolò", "57", "Bea\ufffd[31m\ufffdX"):
        fail("the CSV's rows: %r" % saved)

    xdo("key", "ctrl+w")
    if finished(proc) != 0:
        fail("the window did not close with status 0")
    if snapshot() != after_store:
        fail("the window changed a class folder")
    print("teacher's window: %d classes, a store followed,%s CSV whole"
          % (len(CLASSES), " a hung share waited for," if hangs else ""))


driver.run(main, HOME)
