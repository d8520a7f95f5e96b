#!/usr/bin/env python3
"""Finds the controls of Klavo's windows through the accessibility bus
(AT-SPI) and works them with the real pointer (xdotool), as a user who
clicks or dwells would.

Usage: atspi_ui.py COMMAND ARGS...
  wait ROLE NAME [SECONDS]   wait until a showing control of that role and
                             name exists (exit 1 on timeout)
  gone ROLE NAME [SECONDS]   wait until no showing control matches
  click ROLE NAME            move the pointer to the control's centre, click
  checked ROLE NAME          print 1 when checked or selected, else 0
  enabled ROLE NAME          print 1 when enabled (sensitive), else 0
  tabs [WINDOW]              print the page tabs, one per line (only those
                             of the window with that title)
  selected-tab               print the selected page tab's name
  extents ROLE NAME          print x y width height on the screen
  choose NAME ITEM           open the list named NAME and click its item
  value ROLE NAME            print the control's text (a list: its item)
  menu [SECONDS]             print the entries of the open pop-up menu, one
                             per line: ROLE, NAME and 1 when checked, else 0,
                             separated by tabs (exit 1 when none opens)
  dump                       print the tree of the program's windows
ROLE is an AT-SPI role name ("push button", "check box", "radio button",
"combo box", "page tab", "text", "frame"); NAME is matched exactly.
The program is found by its name "klavo" (KLAVO_APP_NAME overrides).
"""
import os
import subprocess
import sys
import time

import pyatspi

APP_NAME = os.environ.get("KLAVO_APP_NAME", "klavo")


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == APP_NAME:
            return app
    return None


def showing(acc):
    try:
        states = acc.getState()
        return states.contains(pyatspi.STATE_SHOWING) and states.contains(pyatspi.STATE_VISIBLE)
    except Exception:
        return False


def walk(acc, depth=0):
    yield acc, depth
    try:
        count = acc.childCount
    except Exception:
        return
    # A list's popup menu holds every item: it is searched too, but only
    # showing controls are ever clicked.
    for i in range(count):
        try:
            child = acc.getChildAtIndex(i)
        except Exception:
            continue
        if child is not None:
            yield from walk(child, depth + 1)


def find(role, name, only_showing=True):
    app = application()
    if app is None:
        return None
    for acc, _ in walk(app):
        try:
            if acc.getRoleName() == role and acc.name == name and (not only_showing or showing(acc)):
                return acc
        except Exception:
            continue
    return None


def wait_for(role, name, seconds):
    end = time.time() + seconds
    while time.time() < end:
        acc = find(role, name)
        if acc is not None:
            return acc
        time.sleep(0.2)
    return None


def extents(acc):
    e = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return e.x, e.y, e.width, e.height


def click(acc):
    x, y, w, h = extents(acc)
    subprocess.run(["xdotool", "mousemove", "--sync", str(x + w // 2), str(y + h // 2)], check=True)
    time.sleep(0.15)
    subprocess.run(["xdotool", "click", "1"], check=True)


def need(role, name, seconds=10):
    acc = wait_for(role, name, seconds)
    if acc is None:
        sys.stderr.write("atspi_ui: no showing %s named %r\n" % (role, name))
        sys.exit(1)
    return acc


MENU_ROLES = ("menu item", "check menu item", "radio menu item", "separator")


def open_menu_entries():
    """The entries of the showing pop-up menu: (role, name, checked)."""
    app = application()
    if app is None:
        return []
    for acc, _ in walk(app):
        try:
            if acc.getRoleName() != "menu" or not showing(acc):
                continue
            entries = []
            for i in range(acc.childCount):
                child = acc.getChildAtIndex(i)
                role = child.getRoleName()
                if role not in MENU_ROLES or not showing(child):
                    continue
                checked = child.getState().contains(pyatspi.STATE_CHECKED)
                entries.append((role, child.name, 1 if checked else 0))
            if entries:
                return entries
        except Exception:
            continue
    return []


def main(argv):
    if len(argv) < 2:
        sys.stderr.write(__doc__)
        return 2
    cmd, args = argv[1], argv[2:]
    if cmd == "wait":
        seconds = float(args[2]) if len(args) > 2 else 10
        return 0 if wait_for(args[0], args[1], seconds) is not None else 1
    if cmd == "gone":
        seconds = float(args[2]) if len(args) > 2 else 10
        end = time.time() + seconds
        while time.time() < end:
            if find(args[0], args[1]) is None:
                return 0
            time.sleep(0.2)
        return 1
    if cmd == "click":
        click(need(args[0], args[1]))
        return 0
    if cmd == "checked":
        states = need(args[0], args[1]).getState()
        on = states.contains(pyatspi.STATE_CHECKED) or states.contains(pyatspi.STATE_SELECTED)
        print(1 if on else 0)
        return 0
    if cmd == "enabled":
        states = need(args[0], args[1]).getState()
        print(1 if states.contains(pyatspi.STATE_SENSITIVE) else 0)
        return 0
    if cmd in ("tabs", "selected-tab"):
        root = application()
        if root is None:
            return 1
        if cmd == "tabs" and args:
            root = find("frame", args[0])
            if root is None:
                return 1
        for acc, _ in walk(root):
            try:
                if acc.getRoleName() != "page tab":
                    continue
                if cmd == "tabs" and showing(acc):
                    print(acc.name)
                elif cmd == "selected-tab" and acc.getState().contains(pyatspi.STATE_SELECTED) and showing(acc):
                    print(acc.name)
            except Exception:
                continue
        return 0
    if cmd == "extents":
        print("%d %d %d %d" % extents(need(args[0], args[1])))
        return 0
    if cmd == "choose":
        click(need("combo box", args[0]))
        item = wait_for("menu item", args[1], 5)
        if item is None:
            sys.stderr.write("atspi_ui: the list %r has no item %r\n" % (args[0], args[1]))
            return 1
        click(item)
        return 0
    if cmd == "value":
        acc = need(args[0], args[1])
        if args[0] == "combo box":
            # The list's value is its selected item.
            try:
                selection = acc.querySelection()
                if selection.nSelectedChildren > 0:
                    print(selection.getSelectedChild(0).name)
                    return 0
            except NotImplementedError:
                pass
        try:
            text = acc.queryText()
            print(text.getText(0, text.characterCount))
        except NotImplementedError:
            print(acc.name)
        return 0
    if cmd == "menu":
        seconds = float(args[0]) if args else 10
        end = time.time() + seconds
        while time.time() < end:
            entries = open_menu_entries()
            if entries:
                for role, name, checked in entries:
                    print("%s\t%s\t%d" % (role, name, checked))
                return 0
            time.sleep(0.2)
        return 1
    if cmd == "dump":
        app = application()
        if app is None:
            print("no application named %r" % APP_NAME)
            return 1
        for acc, depth in walk(app):
            try:
                print("%s%s %r%s" % ("  " * depth, acc.getRoleName(), acc.name, "" if showing(acc) else " (hidden)"))
            except Exception:
                pass
        return 0
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
