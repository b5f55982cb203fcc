#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Quizzolo authors
# SPDX-License-Identifier: GPL-3.0-or-later
"""The end-to-end tests' one driver.

As a module: what the tests do to the real program: wait, find a window,
give it keys, read its labels off the accessibility bus.

As a program, what a real-window test runs in (inside dbus-run-session when
it needs a bus):
  driver.py run [--display WxH] [--wm] [--a11y-bus] [--orca] [--weston] -- CMD...
starts a virtual X display of its own (Xvfb picks a free number; the server
never resets, so a probe leaving does not drop the program), then a window
manager, the accessibility bus, the Orca screen reader (braille off, its
speech sent to a synthesizer that sounds nothing and records each utterance
and each stop in $QUIZZOLO_SPEECH_RECORD, its debug log in $ORCA_LOG) or a
Weston nested in the display ($WAYLAND_DISPLAY), as asked; runs CMD with
them; stops them all; exits with CMD's status.
  driver.py greet NAME [TITLE]
types NAME into the name box and closes the greeting (for bench/compare.sh).
Every wait polls a condition with a deadline; none waits on the clock alone."""
import argparse
import os
import shutil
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


def answer_greeting(name, title="^Quizzolo$"):
    """Types the name into the name box and closes the greeting."""
    name_box = window(title)
    xdo("type", "--delay", "20", name)
    xdo("key", "Return")
    window(title, exclude=[name_box])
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


# Orca's debug log, set while Orca runs; and what it said.
ORCA_LOG = os.environ.get("ORCA_LOG")
SPEECH_RECORD = os.environ.get("QUIZZOLO_SPEECH_RECORD")
# Orca's default rate says about fifteen characters a second: a box heard
# in under ten seconds before its button says at most this many.
SPOKEN_RATE = 15.0
BOX_SPOKEN_BOUND = 150


def _speech():
    """What Orca told its synthesizer so far: speak and stop, with times."""
    import json
    try:
        with open(SPEECH_RECORD, encoding="utf-8") as record:
            return [json.loads(line) for line in record if line.endswith("\n")]
    except FileNotFoundError:
        return []


def spoken():
    """Every utterance Orca said so far, heard whole or not."""
    return [e["text"] for e in _speech() if e["kind"] == "speak"]


def _listened():
    """Each utterance with whether a listener heard it whole, and the time
    the synthesizer falls silent. The synthesizer says one utterance after
    another at Orca's rate; a stop silences the one it is saying and drops
    those waiting."""
    said, waiting, silent = [], [], 0.0
    for event in _speech():
        if event["kind"] == "stop":
            for utterance in waiting:
                if utterance["ends"] > event["t"]:
                    utterance["whole"] = False
            waiting, silent = [], event["t"]
            continue
        starts = max(event["t"], silent)
        silent = starts + len(event["text"]) / SPOKEN_RATE
        utterance = dict(text=event["text"], ends=silent, whole=True)
        said.append(utterance)
        waiting.append(utterance)
    return said, silent


def heard_whole():
    """For each utterance in spoken(), whether a listener has heard it whole
    (once listen() has returned, every one is finished)."""
    said, _ = _listened()
    now = time.monotonic()
    return [u["whole"] and u["ends"] <= now for u in said]


def listen(quiet=1.0, timeout=60.0):
    """Waits as a listener does before the next key: until Orca has said
    all it had to say, and has said nothing more for a moment."""
    def done():
        speech = _speech()
        last = speech[-1]["t"] if speech else 0.0
        now = time.monotonic()
        return now >= _listened()[1] and now >= last + quiet
    wait_for("Orca to fall silent", done, timeout)


def spoken_box(first_words, button="OK"):
    """Waits until Orca has said a box, from the utterance holding
    first_words to its button; returns what it said, in order."""
    def said():
        utterances = spoken()
        starts = [i for i, u in enumerate(utterances) if first_words in u]
        if not starts:
            return None
        for end in range(starts[-1], len(utterances)):
            if button in utterances[end].split():
                return utterances[starts[-1]:end + 1]
        return None
    return wait_for("Orca to say the box " + repr(first_words) + " up to its button", said,
                    timeout=60)


def check_box_length(utterances):
    length = sum(len(u) for u in utterances)
    if length > BOX_SPOKEN_BOUND:
        fail("the box takes %d characters of speech before its button: %r" % (length, utterances))
    return length


def run(main, home):
    """Runs a test's main, then removes the HOME it gave the game. A test
    that fails with the screen reader running shows what it said last."""
    import shutil
    try:
        main()
    except SystemExit as failed:
        if failed.code and SPEECH_RECORD:
            print("Orca's last words (speak, or stop):")
            for event in _speech()[-20:]:
                print("  %.2f %s" % (event["t"], event.get("text", "(stop)")))
        raise
    finally:
        shutil.rmtree(home, ignore_errors=True)


def finished(proc, timeout=20.0):
    try:
        return proc.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        proc.kill()
        fail("the program did not end")


# What a test runs in.

def _answers(command, env=None):
    return subprocess.run(command, capture_output=True, text=True, env=env).returncode == 0


def _started(what, proc, probe, timeout=20.0, log=None):
    """Waits for probe while the process lives."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if probe():
            return
        if proc.poll() is not None:
            if log and os.path.exists(log):
                print(open(log, errors="replace").read())
            fail(what + " ended")
        time.sleep(0.05)
    fail(what + " did not start within %d s" % timeout)


def _display(size, work, env, procs):
    number_file = os.path.join(work, "display")
    with open(number_file, "w") as out:
        server = subprocess.Popen(["Xvfb", "-displayfd", str(out.fileno()), "-screen", "0",
                                   size + "x24", "-nolisten", "tcp", "-noreset"],
                                  pass_fds=(out.fileno(),), stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL)
    procs.append(server)
    _started("Xvfb", server, lambda: os.path.getsize(number_file) > 0)
    env["DISPLAY"] = ":" + open(number_file).read().split()[0]
    # Under load a fresh server may not take clients yet.
    _started("Xvfb", server, lambda: _answers(["xdotool", "getdisplaygeometry"], env))


def _window_manager(work, env, procs):
    log = os.path.join(work, "openbox.log")
    wm = subprocess.Popen(["openbox", "--sm-disable"], env=env, stdout=open(log, "w"),
                          stderr=subprocess.STDOUT)
    procs.append(wm)
    # A window manager announces itself on the root window once it manages it.
    _started("the window manager", wm, lambda: "window id" in subprocess.run(
        ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], capture_output=True, text=True,
        env=env).stdout, log=log)


def _a11y_address(env):
    out = subprocess.run(["dbus-send", "--session", "--print-reply=literal", "--dest=org.a11y.Bus",
                          "/org/a11y/bus", "org.a11y.Bus.GetAddress"], capture_output=True,
                         text=True, env=env).stdout
    return out.replace(" ", "").strip()


def _a11y_bus(env, procs):
    bus = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], env=env)
    procs.append(bus)

    def answers():
        address = _a11y_address(env)
        return address and _answers(["dbus-send", "--bus=" + address, "--print-reply",
                                     "--dest=org.a11y.atspi.Registry",
                                     "/org/a11y/atspi/accessible/root",
                                     "org.freedesktop.DBus.Peer.Ping"], env)
    _started("the accessibility bus", bus, answers)


def _orca(work, env, procs):
    import json
    log = os.path.join(work, "orca.log")
    prefs = os.path.join(work, "prefs")
    os.mkdir(prefs)
    # Orca's own settings, but for its synthesizer: one that records.
    general = {"speechServerFactory": "speech_record", "speechFactoryModules": ["speech_record"],
               "enableSpeech": True, "startingProfile": ["Default", "default"],
               "activeProfile": ["Default", "default"]}
    with open(os.path.join(prefs, "user-settings.conf"), "w") as settings:
        json.dump({"general": general, "pronunciations": {}, "keybindings": {},
                   "profiles": {"default": dict(general, profile=["Default", "default"])}},
                  settings)
    env["QUIZZOLO_SPEECH_RECORD"] = os.path.join(work, "speech.jsonl")
    orca_env = dict(env, HOME=work, PYTHONPATH=os.path.dirname(os.path.abspath(__file__)))
    orca = subprocess.Popen(["orca", "-u", prefs, "-d", "braille", "-d", "braille-monitor",
                             "--debug-file", log],
                            env=orca_env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    procs.append(orca)
    env["ORCA_LOG"] = log

    # The game starts once Orca listens: a focus it missed is never spoken.
    def listens():
        address = _a11y_address(env)
        events = subprocess.run(["dbus-send", "--bus=" + address, "--print-reply",
                                 "--dest=org.a11y.atspi.Registry", "/org/a11y/atspi/registry",
                                 "org.a11y.atspi.Registry.GetRegisteredEvents"],
                                capture_output=True, text=True, env=env).stdout
        return '"Object:StateChanged:Focused"' in events
    _started("Orca", orca, listens, timeout=60.0)


def _weston(work, env, procs):
    runtime = os.path.join(work, "runtime")
    os.mkdir(runtime, 0o700)
    env["XDG_RUNTIME_DIR"] = runtime
    log = os.path.join(runtime, "weston.log")
    weston = subprocess.Popen(["weston", "--backend=x11-backend.so", "--socket=wayland-quizzolo",
                               "--width=1024", "--height=768", "--idle-time=0", "--log=" + log],
                              env=env)
    procs.append(weston)
    _started("weston", weston, lambda: os.path.exists(os.path.join(runtime, "wayland-quizzolo")),
             log=log)
    env["WAYLAND_DISPLAY"] = "wayland-quizzolo"


def _run(args):
    work = tempfile.mkdtemp(prefix="quizzolo-e2e-session-")
    env = dict(os.environ)
    procs = []
    try:
        if args.display:
            _display(args.display, work, env, procs)
        if args.wm:
            _window_manager(work, env, procs)
        if args.a11y_bus or args.orca:
            _a11y_bus(env, procs)
        if args.orca:
            _orca(work, env, procs)
        if args.weston:
            _weston(work, env, procs)
        return subprocess.run(args.command, env=env).returncode
    finally:
        for proc in reversed(procs):
            proc.terminate()
            try:
                proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait()
        shutil.rmtree(work, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(prog="driver.py")
    verbs = parser.add_subparsers(dest="verb", required=True)
    run = verbs.add_parser("run")
    run.add_argument("--display", metavar="WxH")
    run.add_argument("--wm", action="store_true")
    run.add_argument("--a11y-bus", action="store_true")
    run.add_argument("--orca", action="store_true")
    run.add_argument("--weston", action="store_true")
    run.add_argument("command", nargs=argparse.REMAINDER)
    greet = verbs.add_parser("greet")
    greet.add_argument("name")
    greet.add_argument("title", nargs="?", default="^Quizzolo$")
    args = parser.parse_args()
    if args.verb == "greet":
        answer_greeting(args.name, args.title)
        return 0
    if args.command[:1] == ["--"]:
        args.command = args.command[1:]
    if not args.command:
        parser.error("run: no command")
    return _run(args)


if __name__ == "__main__":
    sys.exit(main())
