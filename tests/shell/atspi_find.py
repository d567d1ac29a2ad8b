#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# The program as a screen reader meets it, through AT-SPI (run by
# tests/support/with-x-session.sh --atspi): one top-level object for the main window; after
# "water" and Down in the search field, the list of hits with its rows (水 among them); the card
# pane named, and the glyph of its character card named by the character, its 훈 and reading.
#   atspi_find.py SOLDAON SOLDAON_DICT DICTIONARY_FOLDER
import shutil
import subprocess
import sys
import tempfile
import time

import pyatspi

soldaon, soldaon_dict, shipped = sys.argv[1:4]
# A copy of the dictionaries, which the program may write beside (its words index).
work = tempfile.mkdtemp()
folder = shutil.copytree(shipped, work + "/dict")
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)


def walk(node, depth=0):
    if node is None or depth > 60:
        return
    yield node
    for i in range(node.childCount):
        try:
            child = node.getChildAtIndex(i)
        except Exception:
            continue
        yield from walk(child, depth + 1)


def find_app(name, seconds=20):
    end = time.time() + seconds
    while time.time() < end:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == name:
                return app
        time.sleep(0.2)
    return None


def wait_for(test, seconds=5):
    end = time.time() + seconds
    while time.time() < end:
        value = test()
        if value:
            return value
        time.sleep(0.1)
    return test()


subprocess.run([soldaon_dict, "setup", folder], check=True, stdout=subprocess.DEVNULL)
app_process = subprocess.Popen([soldaon], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
try:
    app = find_app("soldaon")
    if app is None:
        print("the program never appeared on the accessibility bus")
        sys.exit(1)
    frames = wait_for(lambda: [app.getChildAtIndex(i) for i in range(app.childCount)
                               if app.getChildAtIndex(i).getRole() == pyatspi.ROLE_FRAME])
    titles = [f.name for f in frames]
    check(titles.count("솔다온 2.0") == 1, "top-level frames: %r" % titles)

    field = next((n for n in walk(app) if n.name == "찾기"
                  and n.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY)), None)
    if field is None:
        print("no search field in the tree")
        sys.exit(1)
    # A click on the card pane gives the window the keyboard (there is no window manager);
    # Ctrl+F then puts it into the search field.
    pane = next((n for n in walk(app) if n.name == "카드"), None)
    check(pane is not None, "no card pane in the tree")
    frame = frames[0].queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    subprocess.run(["xdotool", "mousemove", str(frame.x + frame.width - 40),
                    str(frame.y + frame.height - 40), "click", "1"], check=True)
    time.sleep(0.3)
    subprocess.run(["xdotool", "key", "ctrl+f"], check=True)
    time.sleep(0.3)
    subprocess.run(["xdotool", "type", "--delay", "80", "water"], check=True)
    time.sleep(0.5)
    subprocess.run(["xdotool", "key", "Down"], check=True)

    def rows():
        for n in walk(app):
            if n.getRole() == pyatspi.ROLE_LIST and n.name == "찾은 항목":
                return [c.name for c in walk(n) if c.getRole() == pyatspi.ROLE_LIST_ITEM]
        return []
    found = wait_for(rows)
    check(any("水" in r for r in found), "the hits of water: %r" % found[:5])

    # The first row "한자  物  물건 물 · 8획 · …" is the card the pane shows.
    first = found[0].split("  ") if found else []
    glyph = (first[1] + " " + first[2].split(" · ")[0]) if len(first) > 2 else None
    names = wait_for(lambda: [n.name for n in walk(app)] if glyph in
                     [n.name for n in walk(app)] else None) or [n.name for n in walk(app)]
    check(glyph is not None and glyph in names, "no glyph named %r" % glyph)
finally:
    app_process.terminate()
    app_process.wait(10)
    shutil.rmtree(work, ignore_errors=True)

for f in failures:
    print("FAILED:", f)
sys.exit(1 if failures else 0)
