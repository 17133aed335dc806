#!/usr/bin/python3
"""End to end through the real accessibility bus: finds the running Feedwright window
over AT-SPI and checks what a screen reader hears: every number field and list is named
and labelled by its caption. Exit 0 when all hold, 1 otherwise."""
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

EXPECTED = {  # control name -> caption that labels it
    "RPM": "RPM",
    "VC Cutting speed (M/min)": "VC Cutting speed (M/min)",
    "VF Feed speed (mm/min)": "VF Feed speed (mm/min)",
    "Diameter (mm)": "Diameter (mm)",
    "Number of teeth": "Number of teeth",
    "Feed per tooth (mm)": "Feed per tooth (mm)",
}
LISTS = ["Tool Name", "Material", "Size"]


def find_app(deadline):
    while time.time() < deadline:
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is not None and app.get_name() == "feedwright":
                return app
        time.sleep(0.2)
    return None


def walk(node, found):
    if node is None:
        return
    found.append(node)
    for i in range(node.get_child_count()):
        walk(node.get_child_at_index(i), found)


def labels_of(node):
    names = []
    for relation in node.get_relation_set() or []:
        if relation.get_relation_type() == Atspi.RelationType.LABELLED_BY:
            for i in range(relation.get_n_targets()):
                names.append(relation.get_target(i).get_name())
    return names


def main():
    app = find_app(time.time() + 20)
    if app is None:
        print("feedwright did not appear on the accessibility bus")
        return 1
    nodes = []
    walk(app, nodes)
    problems = []
    texts = {n.get_name(): n for n in nodes if n.get_role() == Atspi.Role.TEXT}
    for name, caption in EXPECTED.items():
        node = texts.get(name)
        if node is None:
            problems.append(f"no text field named {name!r}")
        elif caption not in labels_of(node):
            problems.append(f"{name!r} is not labelled by {caption!r}: {labels_of(node)}")
    combos = [n for n in nodes if n.get_role() == Atspi.Role.COMBO_BOX]
    heard = [labels_of(c) for c in combos]
    for caption in LISTS:
        if not any(caption in labels for labels in heard):
            problems.append(f"no list labelled by {caption!r}: {heard}")
    for problem in problems:
        print(problem)
    print(f"{len(nodes)} accessible objects, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
