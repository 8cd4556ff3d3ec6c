#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Asks the running quadrix over the real accessibility bus (AT-SPI).

  atspi_check.py dump                      the tree: role, name, description
  atspi_check.py names it|en               every field, button and group box
                                           has its name and role in that face
  atspi_check.py description NAME TEXT     the field named NAME has the
                                           accessible description TEXT
  atspi_check.py text NAME TEXT            the field named NAME holds TEXT
  atspi_check.py link ADDRESS              a link named ADDRESS is shown
  atspi_check.py press NAME                presses the push button NAME
  atspi_check.py active                    the main window is the active window
                                           (given the keyboard first if not)
  atspi_check.py menu MENU ITEM            chooses ITEM of the main window's
                                           menu MENU with the keys, as a user
                                           would: Alt+F, Right to MENU, Down
                                           to ITEM, Return; each key once the
                                           last one has shown its effect, and
                                           again if it showed none
  atspi_check.py labels                    every editable field is labelled by
                                           its caption (labelled-by / label-for)
                                           and no caption shows twice; no name
                                           holds a tab; the never-shown fields
                                           are neither visible nor hold a value
  atspi_check.py about NAME                the about box is named NAME, and its
                                           two pictures are named
  atspi_check.py rows WINDOW               the table of the window titled
                                           WINDOW is named and its rows are
                                           headed by their quantities
  atspi_check.py graph                     the graph window describes its
                                           ranges; Right arrow in it changes
                                           the readout it announces
  atspi_check.py cell WINDOW ROW COLUMN TEXT
                                           the table of the window titled
                                           WINDOW has, in the row whose first
                                           cell is ROW, TEXT in the cell of
                                           the column headed COLUMN

Waits (up to QUADRIX_ATSPI_SECONDS, default 20) for the program to show on
the bus and for the expected state; exits 1 and says what differs otherwise.
Run it with Debian's /usr/bin/python3 (python3-pyatspi).

Keys go through xdotool to the X display. The main window is given the
keyboard by xdotool windowfocus, or under weston (QUADRIX_WESTON_WINDOW, the
compositor's X window) by a click on its title bar, found in weston's scene
graph (weston-debug).
"""
import os
import re
import subprocess
import sys
import time

import pyatspi

SECONDS = float(os.environ.get("QUADRIX_ATSPI_SECONDS", "20"))

# The 25 fields: (Italian name, English name, takes typing).
FIELDS = [
    ("Telaio, Numero spire", "Frame, Number of turns", True),
    ("Telaio, Lato telaio [cm]", "Frame, Edge length [cm]", True),
    ("Telaio, Distanza spire centro-centro [mm]", "Frame, Turns spacing [mm]", True),
    ("Telaio, Diametro filo [mm]", "Frame, Wire diameter [mm]", True),
    ("Telaio, Filo occorrente [m]", "Frame, Wire length required [m]", False),
    ("Telaio, Ampiezza avvolgimento [cm]", "Frame, Loop width [cm]", False),
    ("Telaio, Resistenza avvolgimento [Ohm]", "Frame, Loop resistance [Ohm]", False),
    ("Telaio, Capacità avvolgimento [pF]", "Frame, Loop capacitance [pF]", False),
    ("Telaio, Induttanza L [µH]", "Frame, Inductance [µH]", True),
    ("Frequenza minima, Capacità max [pF]", "Lowest frequency, Hi capacitance [pF]", True),
    ("Frequenza minima, Frequenza, dato teorico [kHz]", "Lowest frequency, Frequency, theoretical [kHz]", True),
    ("Frequenza minima, Lung. d'onda, dato teorico [m]", "Lowest frequency, Wave length, theoretical [m]", True),
    ("Frequenza minima, Fattore di merito Q, dato teorico", "Lowest frequency, Q factor, theoretical", False),
    ("Frequenza minima, Frequenza, dato reale [kHz]", "Lowest frequency, Frequency, real [kHz]", False),
    ("Frequenza minima, Lung. d'onda, dato reale [m]", "Lowest frequency, Wave length, real [m]", False),
    ("Frequenza minima, Fattore di merito Q, dato reale", "Lowest frequency, Q factor, real", False),
    ("Frequenza minima, Capacità max, dato reale [pF]", "Lowest frequency, Hi capacitance, real [pF]", False),
    ("Frequenza massima, Capacità min [pF]", "Highest frequency, Lo capacitance [pF]", True),
    ("Frequenza massima, Frequenza, dato teorico [kHz]", "Highest frequency, Frequency, theoretical [kHz]", True),
    ("Frequenza massima, Lung. d'onda, dato teorico [m]", "Highest frequency, Wave length, theoretical [m]", True),
    ("Frequenza massima, Fattore di merito Q, dato teorico", "Highest frequency, Q factor, theoretical", False),
    ("Frequenza massima, Frequenza, dato reale [kHz]", "Highest frequency, Frequency, real [kHz]", False),
    ("Frequenza massima, Lung. d'onda, dato reale [m]", "Highest frequency, Wave length, real [m]", False),
    ("Frequenza massima, Fattore di merito Q, dato reale", "Highest frequency, Q factor, real", False),
    ("Frequenza massima, Capacità min, dato reale [pF]", "Highest frequency, Lo capacitance, real [pF]", False),
]

BUTTONS = {
    "it": ["Calcola Induttanza", "Calcola Frequenza Minima", "Calcola Frequenza Massima",
           "Capacità max dalla frequenza minima (FL -->)", "Capacità min dalla frequenza massima (FL -->)",
           "Induttanza dalla frequenza minima e dalla capacità max (FCmax -->)"],
    "en": ["Calculate Inductance", "Calculate Lowest Frequency", "Calculate Highest Frequency",
           "Hi capacitance from the lowest frequency (FL -->)", "Lo capacitance from the highest frequency (FL -->)",
           "Inductance from the lowest frequency and the hi capacitance (FCmax -->)"],
}
GROUPS = {
    "it": ["Telaio", "Frequenza minima", "Frequenza massima"],
    "en": ["Frame", "Lowest frequency", "Highest frequency"],
}


def app():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        child = desktop.getChildAtIndex(i)
        if child is not None and child.name == "quadrix":
            return child
    return None


def walk(node, depth=0):
    """Every accessible below node, with its depth."""
    yield node, depth
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child, depth + 1)


def text_of(node):
    try:
        text = node.queryText()
    except NotImplementedError:
        return None
    return text.getText(0, text.characterCount)


def main_window(root):
    if root is None:
        return None
    for i in range(root.childCount):  # a top-level window, as a rule
        node = root.getChildAtIndex(i)
        if node is not None and node.getRoleName() in ("dialog", "frame") and node.name.startswith("Trevalis Quadrix"):
            return node
    for node, _ in walk(root):
        if node.getRoleName() in ("dialog", "frame") and node.name.startswith("Trevalis Quadrix"):
            return node
    return None


def snapshot():
    root = app()
    if root is None:
        return None
    window = main_window(root)
    if window is None:
        return None
    return [node for node, _ in walk(window)]


def wait_for(check, what):
    """Runs check() until it returns no problems or time runs out."""
    deadline = time.monotonic() + SECONDS
    problems = ["quadrix is not on the accessibility bus"]
    while time.monotonic() < deadline:
        try:
            nodes = snapshot()
            problems = check(nodes) if nodes is not None else ["no main window on the accessibility bus"]
        except Exception as error:  # the tree may change while it is walked
            problems = ["%s: %s" % (type(error).__name__, error)]
        if not problems:
            return 0
        time.sleep(0.3)
    print("atspi: FAILED: %s" % what, file=sys.stderr)
    for problem in problems:
        print("  " + problem, file=sys.stderr)
    return 1


def by_name(nodes, name):
    return [node for node in nodes if node.name == name]


def check_names(language):
    column = 0 if language == "it" else 1

    def check(nodes):
        problems = []
        for row in FIELDS:
            name = row[column]
            found = by_name(nodes, name)
            if len(found) != 1:
                problems.append("%d accessibles named %r, not 1" % (len(found), name))
                continue
            node = found[0]
            if node.getRoleName() != "text":
                problems.append("%r has the role %r, not 'text'" % (name, node.getRoleName()))
            editable = node.getState().contains(pyatspi.STATE_EDITABLE)
            if editable != row[2]:
                problems.append("%r is %s" % (name, "editable" if editable else "not editable"))
            if text_of(node) is None:
                problems.append("%r has no text" % name)
        for name in BUTTONS[language]:
            if not [n for n in by_name(nodes, name) if n.getRoleName() == "push button"]:
                problems.append("no push button named %r" % name)
        # A group box is named by its title, which before the first switch is
        # the template's ("Frequenza Minima").
        for name in GROUPS[language]:
            if not [n for n in nodes if n.name.lower() == name.lower() and n.getRoleName() in ("panel", "grouping")]:
                problems.append("no group box named %r" % name)
        for node in nodes:
            if node.getRoleName() in ("text", "push button") and not node.name:
                problems.append("a %s without a name" % node.getRoleName())
        return problems

    return wait_for(check, "names and roles of the %s face" % language)


def check_field(name, expected, what):
    def check(nodes):
        found = by_name(nodes, name)
        if len(found) != 1:
            return ["%d accessibles named %r, not 1" % (len(found), name)]
        got = found[0].description if what == "description" else text_of(found[0])
        return [] if got == expected else ["%s of %r is %r, not %r" % (what, name, got, expected)]

    return wait_for(check, "%s of %r" % (what, name))


def app_nodes():
    root = app()
    return None if root is None else [node for node, _ in walk(root)]


def check_link(address):
    def check(_):
        nodes = app_nodes() or []
        links = [n for n in nodes if n.getRoleName() == "link"]
        if [n for n in links if n.name == address]:
            return []
        return ["no link named %r (links: %r)" % (address, [n.name for n in links])]

    return wait_for(check, "the link %r" % address)


def press(name):
    def check(_):
        nodes = app_nodes() or []
        buttons = [n for n in nodes if n.getRoleName() == "push button" and n.name == name]
        if not buttons:
            return ["no push button named %r" % name]
        action = buttons[0].queryAction()
        for i in range(action.nActions):
            if action.getName(i) in ("Press", "press", "click"):
                action.doAction(i)
                return []
        return ["the push button %r cannot be pressed" % name]

    return wait_for(check, "press %r" % name)


def only_table(window):
    """The one table of the one window titled window, or None and what is wrong."""
    nodes = app_nodes() or []
    windows = [n for n in nodes if n.getRoleName() in ("dialog", "frame") and n.name == window]
    if len(windows) != 1:
        return None, ["%d windows titled %r, not 1" % (len(windows), window)]
    tables = [n for n, _ in walk(windows[0]) if n.getRoleName() == "table"]
    if len(tables) != 1:
        return None, ["%d tables in %r, not 1" % (len(tables), window)]
    return tables[0], []


def check_cell(window, row, column, expected):
    def check(_):
        node, problems = only_table(window)
        if node is None:
            return problems
        table = node.queryTable()
        headers = [table.getColumnDescription(c) for c in range(table.nColumns)]
        if column not in headers:
            return ["no column headed %r (headers: %r)" % (column, headers)]
        c = headers.index(column)
        for r in range(table.nRows):
            first = table.getAccessibleAt(r, 0)
            if first is not None and first.name == row:
                cell = table.getAccessibleAt(r, c)
                got = None if cell is None else cell.name
                return [] if got == expected else ["%r, %r is %r, not %r" % (row, column, got, expected)]
        return ["no row %r in %r" % (row, window)]

    return wait_for(check, "the cell %r, %r of %r" % (row, column, window))


MAIN_TITLE = "Trevalis Quadrix - Calcolo Antenne a Telaio"


def run(*command):
    try:
        return subprocess.run(command, timeout=10, check=False, capture_output=True, text=True).stdout
    except subprocess.TimeoutExpired:
        return ""


def key(name):
    run("xdotool", "key", name)


def weston_windows():
    """[(title, (x, y, right, bottom))] of weston's top-level windows."""
    scene = run("weston-debug", "scene-graph")
    pattern = (r"role xdg_toplevel,[^\n]*?top-level window(?: '(.*)')? of [^\n]*\n"
               r"\s*position: \((-?\d+), (-?\d+)\) -> \((-?\d+), (-?\d+)\)")
    return [(found.group(1) or "", tuple(int(v) for v in found.groups()[1:]))
            for found in re.finditer(pattern, scene)]


def title_bar_point(windows, title):
    """A point of the title bar of the window titled title that no other window covers, or None."""
    mine = [rect for name, rect in windows if name == title]
    if not mine:
        return None
    x, y, right, _ = mine[0]
    others = [rect for name, rect in windows if name != title]
    # Clear of the window's icon on the left and its buttons on the right.
    for px in range(x + 60, right - 110, 20):
        py = y + 14
        if not [r for r in others if r[0] <= px < r[2] and r[1] <= py < r[3]]:
            return px, py
    return None


def activate():
    """Gives the main window the keyboard."""
    weston = os.environ.get("QUADRIX_WESTON_WINDOW")
    if weston:
        point = title_bar_point(weston_windows(), MAIN_TITLE)
        if point:
            run("xdotool", "mousemove", "--window", weston, str(point[0]), str(point[1]), "click", "1",
                "mousemove", "--window", weston, "1", "1")
        else:  # covered: the next window, by weston's window switcher
            key("super+Tab")
        return
    for window in run("xdotool", "search", "--onlyvisible", "--name", "^%s" % re.escape(MAIN_TITLE)).split():
        run("xdotool", "windowfocus", "--sync", window)


def is_active(window):
    return window.getState().contains(pyatspi.STATE_ACTIVE)


def check_active():
    last = [0.0]

    def check(_):
        window = main_window(app())
        if window is None:
            return ["no main window on the accessibility bus"]
        if is_active(window):
            return []
        if time.monotonic() - last[0] > 2:
            activate()
            last[0] = time.monotonic()
        return ["the main window is not active"]

    return wait_for(check, "the main window active")


def plain(text):
    """A menu text as shown: no mnemonic mark, no shortcut."""
    return text.split("\t")[0].replace("&", "")


def menu_state():
    """(main window, [(title, popup)], title of the shown menu, its items, name of its current item)."""
    root = app()
    if root is None:
        raise ProcessLookupError("quadrix is not on the accessibility bus")
    window = main_window(root)
    if window is None:
        raise LookupError("no main window on the accessibility bus")
    children = [window.getChildAtIndex(i) for i in range(window.childCount)]
    bar = next((n for n in children if n is not None and n.getRoleName() == "menu bar"), None)
    if bar is None:
        bar = next((n for n, _ in walk(window) if n.getRoleName() == "menu bar"), None)
    if bar is None:
        raise LookupError("no menu bar")
    menus = []
    for i in range(bar.childCount):
        title = bar.getChildAtIndex(i)
        if title is not None and title.childCount:
            menus.append((plain(title.name), title.getChildAtIndex(0)))
    for title, popup in menus:
        if popup is not None and popup.getState().contains(pyatspi.STATE_SHOWING):
            items = [popup.getChildAtIndex(i) for i in range(popup.childCount)]
            items = [n for n in items if n is not None and n.getRoleName() != "separator"]
            current = [plain(n.name) for n in items if n.getState().contains(pyatspi.STATE_FOCUSED)]
            return window, menus, title, [plain(n.name) for n in items], (current or [None])[0]
    return window, menus, None, [], None


def choose(menu, item):
    """menu ITEM: see the module's text."""
    deadline = time.monotonic() + SECONDS
    pressed, when, last = None, 0.0, None
    problem = "no menu state read"
    while time.monotonic() < deadline:
        try:
            window, menus, shown, items, current = menu_state()
        except ProcessLookupError as error:
            if pressed == "Return":  # the command ended the program
                return 0
            problem = str(error)
            time.sleep(0.1)
            continue
        except Exception as error:  # the tree may change while it is walked
            problem = "%s: %s" % (type(error).__name__, error)
            time.sleep(0.1)
            continue
        state = (shown, current)
        if pressed == "Return":
            if shown is None:
                return 0
            problem = "the menu %r stayed open after Return" % shown
        # A key is given once the last one has changed what is shown, or again
        # after two seconds without a change.
        if pressed is not None and state == last and time.monotonic() - when < 2:
            time.sleep(0.05)
            continue
        if shown is None:
            if menu not in [title for title, _ in menus]:
                problem = "no menu %r (menus: %r)" % (menu, [title for title, _ in menus])
                time.sleep(0.3)
                continue
            if not is_active(window):
                problem = "the main window is not active"
                if time.monotonic() - when > 2:
                    activate()
                    when = time.monotonic()
                time.sleep(0.1)
                continue
            press = "alt+f"
        elif shown != menu:
            press = "Right"
        elif item not in items:
            problem = "no item %r in the menu %r (items: %r)" % (item, menu, items)
            print("atspi: FAILED: %s" % problem, file=sys.stderr)
            key("Escape")
            return 1
        elif current != item:
            press = "Down"
        else:
            press = "Return"
        key(press)
        pressed, when, last = press, time.monotonic(), state
    print("atspi: FAILED: %s > %s" % (menu, item), file=sys.stderr)
    print("  " + problem, file=sys.stderr)
    return 1


def dump():
    root = app()
    if root is None:
        print("quadrix is not on the accessibility bus", file=sys.stderr)
        return 1
    for node, depth in walk(root):
        print("%s%s %r %r %r" % ("  " * depth, node.getRoleName(), node.name, node.description, text_of(node)))
    return 0


# The two fields that are never shown (totals of the tuning capacitance).
NEVER_SHOWN = [row for row in FIELDS if ", dato reale [pF]" in row[0]]


def relation_targets(node, kind):
    targets = []
    for relation in node.getRelationSet():
        if relation.getRelationType() == kind:
            targets += [relation.getTarget(i) for i in range(relation.getNTargets())]
    return targets


def check_labels():
    def check(nodes):
        problems = []
        captions = []
        for node in nodes:
            if "\t" in (node.name or ""):
                problems.append("the name %r holds a tab" % node.name)
            if node.getRoleName() != "text" or not node.getState().contains(pyatspi.STATE_EDITABLE):
                continue
            labels = relation_targets(node, pyatspi.RELATION_LABELLED_BY)
            if len(labels) != 1:
                problems.append("%r is labelled by %d accessibles, not 1" % (node.name, len(labels)))
                continue
            label = labels[0]
            if node not in relation_targets(label, pyatspi.RELATION_LABEL_FOR):
                problems.append("the caption %r of %r is not its label" % (label.name, node.name))
            captions.append(label.name)
        # A caption read on its own as well as the field's label would be
        # read twice: no other label may carry its text.
        for caption in set(captions):
            alone = [n for n in nodes if n.getRoleName() == "label" and n.name == caption
                     and not relation_targets(n, pyatspi.RELATION_LABEL_FOR)]
            if alone:
                problems.append("the caption %r shows %d more times" % (caption, len(alone)))
        # Menus are on the bus under the main window too.
        for row in NEVER_SHOWN:
            for node in by_name(nodes, row[0]) + by_name(nodes, row[1]):
                state = node.getState()
                if state.contains(pyatspi.STATE_VISIBLE) or state.contains(pyatspi.STATE_SHOWING):
                    problems.append("the never-shown field %r is visible" % node.name)
                if text_of(node):
                    problems.append("the never-shown field %r holds %r" % (node.name, text_of(node)))
        return problems

    return wait_for(check, "captions as labels, names without tabs, never-shown fields out of sight")


def check_about(name):
    def check(_):
        nodes = app_nodes() or []
        boxes = [n for n in nodes if n.getRoleName() in ("dialog", "frame", "window") and n.name == name]
        if len(boxes) != 1:
            return ["%d windows named %r, not 1" % (len(boxes), name)]
        pictures = [n for n, _ in walk(boxes[0]) if n.getRoleName() in ("image", "icon")]
        problems = [] if len(pictures) == 2 else ["%d pictures in the about box, not 2" % len(pictures)]
        problems += ["a picture without a name" for n in pictures if not n.name]
        return problems

    return wait_for(check, "the about box named %r with its pictures" % name)


def check_rows(window):
    def check(_):
        node, problems = only_table(window)
        if node is None:
            return problems
        problems = [] if node.name else ["the table of %r has no name" % window]
        table = node.queryTable()
        for r in range(table.nRows):
            header = table.getRowDescription(r)
            first = table.getAccessibleAt(r, 0)
            if not header or header.isdigit() or (first is not None and header != first.name):
                problems.append("row %d is headed %r, not by its quantity" % (r, header))
        return problems

    return wait_for(check, "the table of %r named, its rows headed by quantities" % window)


GRAPH_TITLE = "Quadrix - Grafico"


def graph_nodes():
    nodes = app_nodes() or []
    windows = [n for n in nodes if n.getRoleName() in ("dialog", "frame") and n.name == GRAPH_TITLE]
    if len(windows) != 1:
        raise LookupError("%d graph windows on the bus, not 1" % len(windows))
    return windows[0], [n for n, _ in walk(windows[0])][1:]


def check_graph():
    def described(_):
        window, _children = graph_nodes()
        text = window.description or ""
        # Both axes with their two ends, and the ends of the curve.
        numbers = re.findall(r"\d+\.\d{3}", text)
        if "pF" not in text or "kHz" not in text or len(numbers) < 8:
            return ["the graph window's description %r does not give its ranges" % text]
        return []

    if wait_for(described, "the graph window's description") != 0:
        return 1

    def readout():
        _window, children = graph_nodes()
        named = [n for n in children if n.name]
        return named[0].name if named else None

    before = readout()
    if os.environ.get("QUADRIX_WESTON_WINDOW") is None:
        for window in run("xdotool", "search", "--onlyvisible", "--name", "^%s$" % re.escape(GRAPH_TITLE)).split():
            run("xdotool", "windowfocus", "--sync", window)
    seen = [before]

    def moved(_):
        now = readout()
        if now != seen[-1] and now is not None and now.startswith("C = "):
            seen.append(now)
            return []
        key("Right")
        return ["Right arrow did not change the readout %r" % now]

    if wait_for(moved, "the readout announced after Right arrow") != 0:
        return 1
    first = seen[-1]
    if wait_for(moved, "the readout announced after a second Right arrow") != 0:
        return 1
    if seen[-1] == first:
        print("atspi: FAILED: the readout stayed %r" % first, file=sys.stderr)
        return 1
    print("atspi: graph readout %r, then %r" % (first, seen[-1]))
    return 0


def main(argv):
    if argv[1:2] == ["dump"]:
        return dump()
    if len(argv) == 3 and argv[1] == "names" and argv[2] in ("it", "en"):
        return check_names(argv[2])
    if len(argv) == 4 and argv[1] in ("description", "text"):
        return check_field(argv[2], argv[3], argv[1])
    if len(argv) == 3 and argv[1] == "link":
        return check_link(argv[2])
    if len(argv) == 3 and argv[1] == "press":
        return press(argv[2])
    if argv[1:] == ["active"]:
        return check_active()
    if len(argv) == 4 and argv[1] == "menu":
        return choose(argv[2], argv[3])
    if argv[1:] == ["labels"]:
        return check_labels()
    if len(argv) == 3 and argv[1] == "about":
        return check_about(argv[2])
    if len(argv) == 3 and argv[1] == "rows":
        return check_rows(argv[2])
    if argv[1:] == ["graph"]:
        return check_graph()
    if len(argv) == 6 and argv[1] == "cell":
        return check_cell(argv[2], argv[3], argv[4], argv[5])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
