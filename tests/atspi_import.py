#!/usr/bin/python3
"""The desktop import through the real accessibility bus, as a screen-reader user does
it: `feedwright --import LIBRARY FOLDER` is running; the confirmation dialog is found by
its name, says what will be written in its description, and nothing is written before
its Import button is pressed; the report dialog's text is read; Close opens the window
on the library. With `cancel`, Cancel ends the program with nothing written.
Usage: atspi_import.py FOLDER import|cancel      Exit 0 when all hold, 1 otherwise."""
import os
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def find(role, name, seconds=20):
    """The first object of `role` named `name` in any application, within `seconds`."""
    deadline = time.time() + seconds
    while time.time() < deadline:
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            found = search(app, role, name)
            if found is not None:
                return found
        time.sleep(0.2)
    return None


def search(node, role, name):
    if node is None:
        return None
    try:
        if node.get_role() == role and node.get_name() == name:
            return node
        for i in range(node.get_child_count()):
            found = search(node.get_child_at_index(i), role, name)
            if found is not None:
                return found
    except gi.repository.GLib.Error:  # the object went away meanwhile
        return None
    return None


def press(dialog, label):
    button = search(dialog, Atspi.Role.PUSH_BUTTON, label)
    if button is None:
        return False
    Atspi.Action.do_action(button, 0)
    return True


def main():
    folder, mode = sys.argv[1], sys.argv[2]
    problems = []
    confirm = find(Atspi.Role.DIALOG, "Import tool libraries")
    if confirm is None:
        print("no dialog named 'Import tool libraries' on the accessibility bus")
        return 1
    question = confirm.get_description() or ""
    print(f"the confirmation says: {question}")
    if not question.startswith("Import 1 tool into 1 tool file in "):
        problems.append(f"the confirmation does not say what will be written: {question!r}")
    if os.path.exists(folder):
        problems.append("the library folder exists before Import was pressed")
    if mode == "cancel":
        if not press(confirm, "Cancel"):
            problems.append("no Cancel button")
        time.sleep(2)
        if os.path.exists(folder):
            problems.append("Cancel left the library folder behind")
    else:
        if not press(confirm, "Import"):
            problems.append("no Import button")
        report = find(Atspi.Role.DIALOG, "Import report")
        if report is None:
            problems.append("no dialog named 'Import report'")
        else:
            print(f"the report says: {report.get_description()}")
            text = search(report, Atspi.Role.TEXT, "Import report")
            body = Atspi.Text.get_text(text, 0, -1) if text is not None else ""
            if "imported 1 tool into 1 tool file" not in body:
                problems.append(f"the report's text cannot be read: {body[:200]!r}")
            press(report, "Close")
            # The window is the application's top-level object named "Feedwright".
            window = find(Atspi.Role.FILLER, "Feedwright") or find(Atspi.Role.FRAME, "Feedwright", 1)
            if window is None:
                problems.append("the window did not open after the report was closed")
            tools = [n for n in os.listdir(folder) if n.endswith(".ini")] if os.path.isdir(folder) else []
            if len(tools) != 1:
                problems.append(f"the library holds {tools}, not the one tool file imported")
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
