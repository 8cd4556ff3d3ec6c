#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Asks the running quadrix's "Progetto da banda" window over the real
accessibility bus (AT-SPI); the main window's checks are atspi_check.py's.

  atspi_design.py focus NAME          gives the keyboard focus to the control
                                      named NAME (in any window of the program)
  atspi_design.py text NAME TEXT      the field named NAME holds TEXT
  atspi_design.py designs             the search has ended (its Search button
                                      can be pressed again) with designs in the
                                      table; prints the first row's turns,
                                      edge, spacing and wire, one a line
  atspi_design.py select ROW          selects the table's row ROW (from 0) and
                                      waits for "Usa questo progetto" to be
                                      pressable

Waits (up to QUADRIX_ATSPI_SECONDS, default 20) for the expected state; exits
1 and says what differs otherwise. Run it with Debian's /usr/bin/python3
(python3-pyatspi).
"""
import sys

import pyatspi

import atspi_check

WINDOW = "Progetto da banda"
TABLE = "Progetti trovati"
SEARCH = "Cerca"
USE = "Usa questo progetto"


def window_nodes():
    nodes = atspi_check.app_nodes() or []
    windows = [n for n in nodes if n.getRoleName() in ("dialog", "frame") and n.name == WINDOW]
    if len(windows) != 1:
        return None
    return [node for node, _ in atspi_check.walk(windows[0])]


def one(nodes, name, roles=None):
    found = [n for n in nodes if n.name == name and (roles is None or n.getRoleName() in roles)]
    return found[0] if len(found) == 1 else None


def enabled(node):
    return node.getState().contains(pyatspi.STATE_ENABLED)


def focus(name):
    def check(_):
        nodes = atspi_check.app_nodes() or []
        controls = [n for n in nodes if n.name == name and n.getRoleName() != "label"]
        if len(controls) != 1:
            return ["%d controls named %r, not 1" % (len(controls), name)]
        node = controls[0]
        if node.getState().contains(pyatspi.STATE_FOCUSED):
            return []
        node.queryComponent().grabFocus()
        return ["%r does not have the focus yet" % name]

    return atspi_check.wait_for(check, "the focus in %r" % name)


def text(name, expected):
    def check(_):
        nodes = atspi_check.app_nodes() or []
        node = one(nodes, name, ("text",))
        if node is None:
            return ["no single field named %r" % name]
        got = atspi_check.text_of(node)
        return [] if got == expected else ["%r holds %r, not %r" % (name, got, expected)]

    return atspi_check.wait_for(check, "the text of %r" % name)


def first_row(nodes):
    table_node = one(nodes, TABLE, ("table",))
    if table_node is None:
        return None, ["no table named %r" % TABLE]
    table = table_node.queryTable()
    if table.nRows < 1:
        return None, ["the table %r has no rows" % TABLE]
    cells = [table.getAccessibleAt(0, c) for c in range(4)]
    if None in cells:
        return None, ["the first row of %r has empty cells" % TABLE]
    return [cell.name for cell in cells], []


def designs():
    row = []

    def check(_):
        nodes = window_nodes()
        if nodes is None:
            return ["no window titled %r" % WINDOW]
        search = one(nodes, SEARCH, ("push button",))
        if search is None or not enabled(search):
            return ["the search has not ended (%r cannot be pressed)" % SEARCH]
        cells, problems = first_row(nodes)
        if problems:
            return problems
        row[:] = cells
        return []

    status = atspi_check.wait_for(check, "designs in %r" % TABLE)
    if status == 0:
        print("\n".join(row))
    return status


def select(row):
    def check(_):
        nodes = window_nodes()
        if nodes is None:
            return ["no window titled %r" % WINDOW]
        use = one(nodes, USE, ("push button",))
        if use is None:
            return ["no push button %r" % USE]
        if enabled(use):
            return []
        table_node = one(nodes, TABLE, ("table",))
        if table_node is None:
            return ["no table named %r" % TABLE]
        table_node.queryTable().addRowSelection(row)
        return ["%r cannot be pressed yet" % USE]

    return atspi_check.wait_for(check, "row %d of %r chosen" % (row, TABLE))


def main(argv):
    if len(argv) == 3 and argv[1] == "focus":
        return focus(argv[2])
    if len(argv) == 4 and argv[1] == "text":
        return text(argv[2], argv[3])
    if argv[1:] == ["designs"]:
        return designs()
    if len(argv) == 3 and argv[1] == "select" and argv[2].isdigit():
        return select(int(argv[2]))
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
