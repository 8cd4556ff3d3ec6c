#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The measurement's checks over the real accessibility bus (AT-SPI), beside
scripts/atspi_check.py, whose helpers it uses.

  atspi_measure.py near WINDOW ROW COLUMN VALUE TOLERANCE
                                   the table of the window titled WINDOW has,
                                   in the row whose first cell is ROW and the
                                   column headed COLUMN, a number within
                                   TOLERANCE of VALUE ("0.1%" is relative);
                                   prints it
  atspi_measure.py context KEY ITEM
                                   opens the context menu of the window that
                                   has the keyboard with KEY (as shift+F10)
                                   and chooses ITEM in it with the keys: Down
                                   to it, Return; each key once the last one
                                   has shown its effect, and again if it
                                   showed none; a check item already checked
                                   is left so (Escape), so that a step can be
                                   given again

Waits (up to QUADRIX_ATSPI_SECONDS, default 20) for the expected state;
exits 1 and says what differs otherwise. Run it with Debian's
/usr/bin/python3 (python3-pyatspi).
"""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import atspi_check as bus  # noqa: E402  (after the path is set)
import pyatspi  # noqa: E402


def cell_text(window, row, column):
    """The text of the cell, or raises LookupError saying what is missing."""
    nodes = bus.app_nodes() or []
    windows = [n for n in nodes if n.getRoleName() in ("dialog", "frame") and n.name == window]
    if len(windows) != 1:
        raise LookupError("%d windows titled %r, not 1" % (len(windows), window))
    tables = [n for n, _ in bus.walk(windows[0]) if n.getRoleName() == "table"]
    if len(tables) != 1:
        raise LookupError("%d tables in %r, not 1" % (len(tables), window))
    table = tables[0].queryTable()
    headers = [table.getColumnDescription(c) for c in range(table.nColumns)]
    if column not in headers:
        raise LookupError("no column headed %r (headers: %r)" % (column, headers))
    c = headers.index(column)
    for r in range(table.nRows):
        first = table.getAccessibleAt(r, 0)
        if first is not None and first.name == row:
            cell = table.getAccessibleAt(r, c)
            return None if cell is None else cell.name
    raise LookupError("no row %r in %r" % (row, window))


def near(window, row, column, value, tolerance):
    want = float(value)
    if tolerance.endswith("%"):
        allowed = abs(want) * float(tolerance[:-1]) / 100
    else:
        allowed = float(tolerance)
    seen = []

    def check(_):
        try:
            text = cell_text(window, row, column)
        except LookupError as error:
            return [str(error)]
        try:
            got = float(text)
        except (TypeError, ValueError):
            return ["%r, %r is %r, not a number" % (row, column, text)]
        if abs(got - want) > allowed:
            return ["%r, %r is %s, not within %s of %s" % (row, column, text, tolerance, value)]
        seen.append(text)
        return []

    if bus.wait_for(check, "the cell %r, %r of %r near %s" % (row, column, window, value)) != 0:
        return 1
    print(seen[-1])
    return 0


def context(opener, item):
    """context KEY ITEM: see the module's text."""
    # A context menu is a popup window: Qt leaves it out of the application's
    # children, so it is found as a screen reader finds it, by the events of
    # its showing and of its items taking the focus.
    from gi.repository import GLib

    popups = []

    def heard(event):
        try:
            role = event.source.getRoleName()
            if event.detail1 and role == "popup menu":
                popups.append(event.source)
            elif event.detail1 and "menu item" in role:
                popups.append(event.source.parent)
        except Exception:  # gone already
            pass

    pyatspi.Registry.registerEventListener(heard, "object:state-changed:showing", "object:state-changed:focused")
    context_loop = GLib.MainContext.default()

    def pump():
        while context_loop.iteration(False):
            pass

    deadline = time.monotonic() + bus.SECONDS
    pressed, when, last = None, 0.0, None
    problem = "no context menu shown"
    while time.monotonic() < deadline:
        pump()
        menu = popups[-1] if popups else None
        try:
            showing = menu is not None and menu.getState().contains(pyatspi.STATE_SHOWING)
            items = [menu.getChildAtIndex(i) for i in range(menu.childCount)] if showing else []
            items = [n for n in items if n is not None and "menu item" in n.getRoleName()]
            names = [bus.plain(n.name) for n in items]
            current = ([bus.plain(n.name) for n in items if n.getState().contains(pyatspi.STATE_FOCUSED)]
                       or [None])[0]
            checked = [n for n in items if bus.plain(n.name) == item and n.getState().contains(pyatspi.STATE_CHECKED)]
        except Exception as error:  # the menu went while it was read
            showing, names, current, checked = False, [], None, []
            problem = "%s: %s" % (type(error).__name__, error)
        if pressed in ("Return", "Escape") and not showing:
            return 0
        if showing and item not in names:
            print("atspi: FAILED: no item %r in the context menu (items: %r)" % (item, names), file=sys.stderr)
            bus.key("Escape")
            return 1
        state = (showing, current)
        # A key is given once the last one has changed what is shown, or again
        # after two seconds without a change.
        if pressed is not None and state == last and time.monotonic() - when < 2:
            time.sleep(0.05)
            continue
        if not showing:
            press = opener
        elif checked:  # a check item chosen already: left as it is
            press = "Escape"
        elif current != item:
            press = "Down"
        else:
            press = "Return"
        if os.environ.get("QUADRIX_ATSPI_VERBOSE"):
            print("atspi: %s (menu %s, on %r)" % (press, "shown" if showing else "not shown", current),
                  file=sys.stderr)
        bus.key(press)
        pressed, when, last = press, time.monotonic(), state
    print("atspi: FAILED: the context menu's %r" % item, file=sys.stderr)
    print("  " + problem, file=sys.stderr)
    return 1


def main(argv):
    if len(argv) == 7 and argv[1] == "near":
        return near(*argv[2:])
    if len(argv) == 4 and argv[1] == "context":
        return context(argv[2], argv[3])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
