#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Quizzolo authors
# SPDX-License-Identifier: GPL-3.0-or-later
"""The licence facts have one source: each file's own SPDX header, or
.reuse/dep5 for a file that cannot carry one, as reuse reads them.
debian/copyright, which the package ships, must give every file of the tree
the same licence. Usage: licence_facts.py SOURCE-DIR REUSE"""
import fnmatch
import subprocess
import sys

root, reuse = sys.argv[1], sys.argv[2]
spdx = subprocess.run([reuse, "--root", root, "spdx"], capture_output=True, text=True,
                      check=True).stdout
facts = {}
name = None
for line in spdx.splitlines():
    if line.startswith("FileName: "):
        name = line[len("FileName: "):].removeprefix("./")
        facts[name] = set()
    elif line.startswith("LicenseInfoInFile: ") and name is not None:
        facts[name].add(line.split(": ", 1)[1].strip())

# debian/copyright's Files paragraphs, in order: the last that matches holds.
rules = []
with open(root + "/debian/copyright", encoding="utf-8") as copyright:
    for paragraph in copyright.read().split("\n\n"):
        fields, key = {}, None
        for line in paragraph.splitlines():
            if line[:1] in (" ", "\t") and key:
                fields[key] += "\n" + line.strip()
            elif ":" in line:
                key, value = line.split(":", 1)
                fields[key] = value.strip()
        if "Files" in fields:
            rules.append((fields["Files"].split(), fields["License"].splitlines()[0].strip()))


def licence_of(path):
    found = None
    for globs, licence in rules:
        if any(fnmatch.fnmatchcase(path, glob) for glob in globs):
            found = licence
    return found


wrong = ["%s: %s by its header or .reuse/dep5, %s by debian/copyright"
         % (path, " and ".join(sorted(licences)) or "nothing", licence_of(path))
         for path, licences in sorted(facts.items()) if licences != {licence_of(path)}]
if not facts:
    wrong = ["reuse listed no file"]
for line in wrong:
    print("FAIL: " + line)
print("%d files, one licence each, the same in debian/copyright" % len(facts) if not wrong else "")
sys.exit(1 if wrong else 0)
