#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Quizzolo authors
# SPDX-License-Identifier: GPL-3.0-or-later
"""Every text a player, teacher or administrator reads is marked for Qt's
translation (tr, QCoreApplication::translate, QT_TR_NOOP and the like), and
the Italian catalogue holds every marked text, no more.

A text is a string literal of the product's code with two words in it, or
an Italian sign (an accent, «»), or one of the words below that stand
alone. Literals that are not read by a person (font names, formats, the
journal's own lines) are named below too.
argv: the source folder, lupdate."""
import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

root, lupdate = sys.argv[1], sys.argv[2]
LAYERS = ["core", "records", "ui", "game"]
CATALOGUE = os.path.join(root, "translations", "quizzolo_it.ts")
OPTIONS = ["-source-language", "it_IT", "-target-language", "it_IT", "-locations", "none",
           "-no-obsolete"]

# Literals no person reads as a sentence.
NOT_TEXT = {
    "MS Sans Serif", "Microsoft Sans Serif", "Liberation Sans", "Arial Black",
    "d MMMM yyyy", "yyyy-MM-dd HH:mm", "dd/MM/yyyy HH:mm",
    "<table border=1 cellspacing=0 cellpadding=4><thead><tr>",  # a printed table's markup
    "QUIZZOLO RECORD JOURNAL 1\\n",  # the journal's own first line
    "«([^»]*/[^»]*)»",  # a pattern that finds paths in a text
}
# Words a person reads alone: a state, an answer, "none".
WORDS = {"possibile", "nessuna", "nessuno", "registrato", "vuoto", "manca", "illeggibile"}
MARKS = {"tr", "translate", "QT_TR_NOOP", "QT_TRANSLATE_NOOP", "QT_TR_N_NOOP",
         "QT_TRANSLATE_N_NOOP"}


def sources():
    files = [os.path.join(root, "main.cpp")]
    for layer in LAYERS:
        folder = os.path.join(root, layer)
        files += [os.path.join(folder, f) for f in sorted(os.listdir(folder))
                  if f.endswith((".cpp", ".h"))]
    return files


def literals(text):
    """Each string literal with its line and whether it stands in the
    arguments of a marking call."""
    found, calls = [], []  # calls: for each open parenthesis, its callee
    i, line = 0, 1
    word = re.compile(r"[A-Za-z_][A-Za-z0-9_]*$")
    while i < len(text):
        c = text[i]
        if text.startswith("//", i):
            i = text.find("\n", i)
            i = len(text) if i < 0 else i
            continue
        if text.startswith("/*", i):
            end = text.find("*/", i)
            line += text.count("\n", i, end)
            i = end + 2
            continue
        if text.startswith("#include", i):
            i = text.find("\n", i)
            continue
        if c == "'":
            end = i + 1
            while text[end] != "'":
                end += 2 if text[end] == "\\" else 1
            i = end + 1
            continue
        if c == '"':
            end = i + 1
            while text[end] != '"':
                end += 2 if text[end] == "\\" else 1
            found.append((line, text[i + 1:end], any(callee in MARKS for callee in calls)))
            i = end + 1
            continue
        if c == "(":
            before = word.search(text[:i].rstrip())
            calls.append(before.group(0) if before else "")
        elif c == ")" and calls:
            calls.pop()
        elif c == "\n":
            line += 1
        i += 1
    return found


def reads_as_text(literal):
    if literal in NOT_TEXT:
        return False
    if literal in WORDS:
        return True
    if re.search(r"[àèéìòùÀÈÉÌÒÙ«»]", literal):
        return True
    return re.search(r"[A-Za-z]{2,}[^\\%]* [^\\%]*[A-Za-z]{2,}", literal) is not None


unmarked = []
for path in sources():
    with open(path, encoding="utf-8") as f:
        for line, literal, marked in literals(f.read()):
            if not marked and reads_as_text(literal):
                unmarked.append("%s:%d: «%s»" % (os.path.relpath(path, root), line, literal))

with tempfile.TemporaryDirectory() as tmp:
    extracted = os.path.join(tmp, "extracted.ts")
    ui = [os.path.join(root, "ui", f) for f in os.listdir(os.path.join(root, "ui"))
          if f.endswith(".ui")]
    subprocess.run([lupdate, *OPTIONS, *[p for p in sources() if p.endswith(".cpp")], *ui,
                    "-ts", extracted], check=True, capture_output=True)

    def texts(ts):
        return {(c.findtext("name"), m.findtext("source"))
                for c in ET.parse(ts).getroot().iter("context") for m in c.iter("message")}

    wanted, held = texts(extracted), texts(CATALOGUE)

failed = False
if unmarked:
    failed = True
    print("texts not marked for translation:")
    print("\n".join(unmarked))
for what, missing in (("marked, not in the catalogue", wanted - held),
                      ("in the catalogue, no longer marked", held - wanted)):
    if missing:
        failed = True
        print("%s (cmake --build build --target update_translations):" % what)
        print("\n".join("  %s: «%s»" % pair for pair in sorted(missing)))
if failed:
    sys.exit(1)
print("%d texts marked, all in the catalogue" % len(wanted))
