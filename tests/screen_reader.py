#!/usr/bin/python3
"""Reads the editor's accessibility tree through AT-SPI, as a screen reader does.

Usage: screen_reader.py [--do NAME]... -- PROGRAM [ARGUMENT]...

Starts PROGRAM (with Qt's accessibility bridge on), waits for it on the AT-SPI bus, and prints its
tree once: one line per object, indented by depth, as ROLE | NAME | DESCRIPTION. Then, for each
--do NAME in turn, it performs the first action of the object so named (a screen reader user
pressing it) and prints "after NAME: DESCRIPTION" with the description of the canvas once it has
changed (or as it stands after five seconds). Needs a D-Bus session (dbus-run-session).
"""
import os
import subprocess
import sys
import time

import pyatspi


def application(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        child = desktop.getChildAtIndex(i)
        if child is not None and child.name == name and child.childCount > 0:
            return child
    return None


def walk(node, depth=0):
    yield depth, node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child, depth + 1)


def describe(node):
    return f"{node.getRoleName()} | {node.name} | {node.description}"


def main():
    separator = sys.argv.index("--")
    options, program = sys.argv[1:separator], sys.argv[separator + 1:]
    actions = [options[i + 1] for i in range(len(options) - 1) if options[i] == "--do"]
    environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    editor = subprocess.Popen(program, env=environment)
    try:
        app = None
        deadline = time.monotonic() + 20
        while app is None and time.monotonic() < deadline and editor.poll() is None:
            time.sleep(0.1)
            app = application(os.path.basename(program[0]))
        if app is None:
            print("no application on the bus")
            return 1
        nodes = list(walk(app))
        for depth, node in nodes:
            print("  " * depth + describe(node))
        canvas = next((node for _, node in nodes if node.getRoleName() == "canvas"), None)
        for name in actions:
            before = canvas.description if canvas else ""
            target = next((node for _, node in nodes if node.name == name), None)
            if target is None:
                print(f"after {name}: no such object")
                continue
            target.queryAction().doAction(0)
            deadline = time.monotonic() + 5
            while canvas and canvas.description == before and time.monotonic() < deadline:
                time.sleep(0.05)
            print(f"after {name}: {canvas.description if canvas else 'no canvas'}")
        return 0
    finally:
        editor.terminate()
        editor.wait(10)


if __name__ == "__main__":
    sys.exit(main())
