#!/usr/bin/python3
"""End to end through the real accessibility bus: finds the running Feedwright window
over AT-SPI and checks what a screen reader hears: every number field and list is named
in words with its unit and labelled by its caption; the tool list's description holds
the teeth; a new diameter is announced by a notification that is shown, holding the new
spindle speed, and a diameter of 0 by one that says why nothing was computed; a pick with
Down on a closed list (material, then tool) is said once, whole, and sends few events
(a screen reader drops a flood). Exit 0 when all hold, 1 otherwise."""
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

# Number fields by their spoken names; their captions carry the same spoken name.
FIELDS = [
    "Spindle speed n, per minute",
    "Cutting speed vc, metres per minute",
    "Table feed vf, millimetres per minute",
    "Diameter D, millimetres",
    "Number of teeth z",
    "Feed per tooth fz, millimetres",
]
# A list is named by its current item; what it chooses is its label's spoken name.
LISTS = ["Tool", "Work material", "Size, diameter in millimetres"]
# A screen reader prunes its queue when one key floods it: a pick stays well below.
MAX_PICK_EVENTS = 30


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


def shown_notifications(seconds):
    """The names of notification objects shown within `seconds`."""
    said = []

    def heard(event):
        if event.detail1 == 1 and event.source.get_role() == Atspi.Role.NOTIFICATION:
            said.append(event.source.get_name())

    listener = Atspi.EventListener.new(heard)
    listener.register("object:state-changed:showing")
    context = GLib.MainContext.default()
    deadline = time.time() + seconds
    while time.time() < deadline and not said:
        while context.pending():
            context.iteration(False)
        time.sleep(0.02)
    listener.deregister("object:state-changed:showing")
    return said


def announcements(diameter):
    """Types a diameter, then 0, through the field's text interface; what is said."""
    if diameter is None:
        return ["no diameter field to type into"]
    problems = []
    for text, expected in (("12", "spindle speed "), ("0", "no spindle speed: the diameter is 0")):
        Atspi.EditableText.set_text_contents(diameter, text)
        said = shown_notifications(5)
        if not said or not said[-1].startswith(expected):
            problems.append(f"after a diameter of {text}: heard {said}, not {expected!r}...")
    return problems


def pump(seconds):
    """Lets the accessibility events of `seconds` arrive."""
    context = GLib.MainContext.default()
    deadline = time.time() + seconds
    while time.time() < deadline:
        while context.pending():
            context.iteration(False)
        time.sleep(0.02)


def pick_events(combo, seconds=3):
    """Picks the next item of `combo` with Down, as a user on the closed list does; the
    accessibility events the window sends for it, and the notifications shown."""
    events, said = [], []

    def heard(event):
        events.append(event.type)
        if (event.type == "object:state-changed:showing" and event.detail1 == 1
                and event.source.get_role() == Atspi.Role.NOTIFICATION):
            said.append(event.source.get_name())

    listener = Atspi.EventListener.new(heard)
    kinds = ["object:state-changed", "object:text-changed", "object:text-caret-moved",
             "object:property-change", "object:children-changed", "object:selection-changed",
             "object:active-descendant-changed", "object:value-changed",
             "object:text-selection-changed", "object:visible-data-changed", "focus:"]
    # Xvfb has no window manager to give the window the keyboard: xdotool does, as a
    # window manager would; a click into the list's text part gives it the focus, as a
    # user's would, without opening it.
    subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Feedwright$", "windowfocus",
                    "--sync"], check=False, timeout=10, capture_output=True)
    box = Atspi.Component.get_extents(combo, Atspi.CoordType.SCREEN)
    subprocess.run(["xdotool", "mousemove", str(box.x + 20), str(box.y + box.height // 2), "click", "1"],
                   check=False, timeout=10)
    pump(1)
    for kind in kinds:
        listener.register(kind)
    subprocess.run(["xdotool", "key", "Down"], check=False, timeout=10)
    pump(seconds)
    for kind in kinds:
        listener.deregister(kind)
    return events, said


def main():
    app = find_app(time.time() + 20)
    if app is None:
        print("feedwright did not appear on the accessibility bus")
        return 1
    nodes = []
    walk(app, nodes)
    problems = []
    texts = {n.get_name(): n for n in nodes if n.get_role() == Atspi.Role.TEXT}
    for name in FIELDS:
        node = texts.get(name)
        if node is None:
            problems.append(f"no text field named {name!r}: {sorted(texts)}")
        elif name not in labels_of(node):
            problems.append(f"{name!r} is not labelled by its caption: {labels_of(node)}")
    combos = [n for n in nodes if n.get_role() == Atspi.Role.COMBO_BOX]
    heard = [labels_of(c) for c in combos]
    for caption in LISTS:
        if not any(caption in labels for labels in heard):
            problems.append(f"no list labelled by {caption!r}: {heard}")
    tool_list = [c for c in combos if "Tool" in labels_of(c)]
    if not tool_list or not (tool_list[0].get_description() or "").startswith("Teeth: "):
        problems.append("the tool list's description does not hold the teeth: "
                        + repr(tool_list[0].get_description() if tool_list else None))
    problems += announcements(texts.get("Diameter D, millimetres"))
    for caption in ("Work material", "Tool"):
        combo = [c for c in combos if caption in labels_of(c)]
        if not combo:
            continue
        events, said = pick_events(combo[0])
        print(f"a pick with Down on the closed list {caption!r}: {len(events)} accessibility "
              f"events, said {said}")
        if len(events) > MAX_PICK_EVENTS:
            problems.append(f"a pick sends {len(events)} events, more than {MAX_PICK_EVENTS}: "
                            + ", ".join(sorted(set(events))))
        if len(said) != 1 or ": " not in said[0] or " teeth, diameter " not in said[0]:
            problems.append(f"a pick is not said once, whole: {said}")
    for problem in problems:
        print(problem)
    print(f"{len(nodes)} accessible objects, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
