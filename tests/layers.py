#!/usr/bin/env python3
"""The project's folders are layers: a file may include only files of its own layer and
of the layers it stands on, Qt only where the layer is made of it, and no files may
include each other in a circle. Prints every include that breaks this, naming both files,
and exits 1; exits 0 when all is in order. The layer table below is the only one: with
--table it is printed as docs/architecture.md shows it, and the check fails when that
page shows another.   Usage: layers.py SOURCE_DIR [--table]"""
import os
import re
import sys

# The core, no Qt: command-line programs link it alone.
CORE = ["errors", "threads", "numeric", "calc", "files", "cli", "tools", "findings"]
# Each folder, what it holds, the folders its files may include (its own always), and
# which part of Qt it may use: None, "core", "painting" (Qt Gui, never widgets),
# "widgets", or "printing" (widgets and Qt Print Support). Listed from the bottom up.
# The desktop programs, the only ones on Qt Widgets, live in app/: a folder each, and one
# for what both start with.
LAYERS = [
    ("errors", "the program's errors", [], None),
    ("threads", "work on other threads, in order", [], None),
    ("numeric", "numbers as text for a person, and read with either decimal mark", ["errors"], None),
    ("calc", "the formulas and unit constants", ["errors", "numeric"], None),
    ("files", "INI files, text encodings, edits in place, files written whole", ["errors", "numeric"], None),
    ("cli", "the command-line layer: options, answers, terminal escaping", ["errors", "numeric", "files"], None),
    ("tools", "the tool library: tool and machine files, the folder, every pick, the cut, work materials",
     ["errors", "numeric", "calc", "files"], None),
    ("findings", "what every program reports: a finding, folding, wording",
     ["errors", "numeric", "calc", "files", "cli", "tools"], None),
    ("check", "feedwright-check, the checker", CORE, None),
    ("import", "feedwright-import, the importer", CORE, None),
    ("export", "feedwright-export, the exporter", CORE, None),
    ("locale", "the user's decimal separator", CORE, "core"),
    ("sheet", "feedwright-sheet, the cutting-data chart: its numbers and CSV, its pages", CORE + ["locale"], "painting"),
    ("platform", "the thin layer on Qt Widgets the window's handlers use", CORE, "widgets"),
    ("app/start", "what both desktop programs start with: the launcher's command line, Qt start, the icon",
     CORE, "widgets"),
    ("app/window", "feedwright, the calculator window and its handlers",
     CORE + ["platform", "locale", "app/start"], "widgets"),
    ("app/desktop", "feedwright-desktop: the import and export dialogs, the machine-limits form, printing",
     CORE + ["platform", "locale", "app/start", "sheet", "import", "export"], "printing"),
]
ALLOWED = {folder: allowed for folder, _, allowed, _ in LAYERS}
QT = {folder: qt for folder, _, _, qt in LAYERS}
WIDGETS = re.compile(r"^Q(Widget|Application|Dialog|Label|LineEdit|ComboBox|PushButton|CheckBox|"
                     r"RadioButton|GroupBox|MainWindow|AbstractButton|Style|Layout|MessageBox|Frame|"
                     r"FormLayout|VBoxLayout|HBoxLayout|GridLayout|TableWidget|PlainTextEdit|FileDialog)")
PRINTING = re.compile(r"^(QtPrintSupport|QPrint|QPageSetupDialog|QAbstractPrintDialog)")
GUI = re.compile(r"^Q(Painter|Pdf|Font|Image|Pixmap|Color|Pen|Brush|GuiApplication|"
                 r"TextLayout|RawFont|Transform|Icon|Screen|PageLayout|PageSize)")
INCLUDE = re.compile(r'^\s*#\s*include\s+([<"])([^>"]+)[>"]', re.M)
DOCS = "docs/architecture.md"


def layer_of(path):
    """The layer a path inside the tree belongs to: app/window/MainWindow.h -> app/window."""
    parts = path.split("/")
    return "/".join(parts[:2]) if parts[0] == "app" and len(parts) > 2 else parts[0]


def table():
    lines = ["| folder | holds | may include | Qt |", "|---|---|---|---|"]
    for folder, holds, allowed, qt in LAYERS:
        below = ", ".join(f"`{a}/`" for a in allowed) if allowed != CORE else "the core"
        if allowed != CORE and set(CORE) <= set(allowed):
            below = "the core, " + ", ".join(f"`{a}/`" for a in allowed if a not in CORE)
        lines.append(f"| `{folder}/` | {holds} | {below or '—'} | "
                     + {None: "none", "core": "Qt Core", "painting": "Qt Gui, never widgets",
                        "widgets": "Qt Widgets", "printing": "Qt Widgets, Qt Print Support"}[qt] + " |")
    return "\n".join(lines) + "\n"


root = os.path.abspath(next((a for a in sys.argv[1:] if not a.startswith("--")), "."))
if "--table" in sys.argv:
    sys.stdout.write(table())
    sys.exit(0)

files = {}
for folder in ALLOWED:
    path = os.path.join(root, folder)
    if not os.path.isdir(path):
        continue
    for name in sorted(os.listdir(path)):
        if name.endswith((".h", ".cpp")):
            with open(os.path.join(path, name), encoding="utf-8", errors="replace") as f:
                files[f"{folder}/{name}"] = f.read()

problems = []
edges = {}
for file, text in files.items():
    folder = layer_of(file)
    edges[file] = []
    for kind, target in INCLUDE.findall(text):
        if kind == "<":
            if target.startswith("Q"):
                allowed = QT.get(folder)
                if allowed is None:
                    problems.append(f"{file} includes <{target}>: {folder}/ holds no Qt")
                elif PRINTING.match(target) and allowed != "printing":
                    problems.append(f"{file} includes <{target}>: only app/desktop/ prints")
                elif allowed in ("core", "painting") and WIDGETS.match(target):
                    problems.append(f"{file} includes <{target}>: {folder}/ never uses widgets")
                elif allowed == "core" and GUI.match(target):
                    problems.append(f"{file} includes <{target}>: {folder}/ uses Qt Core alone")
            continue
        top = layer_of(target)
        if "/" not in target or top not in ALLOWED:
            continue
        edges[file].append(target)
        if top != folder and top not in ALLOWED[folder]:
            problems.append(f"{file} includes {target}: {folder}/ may include only "
                            + ", ".join(f + "/" for f in ALLOWED[folder] + [folder]))

# Include cycles between files, a header and its source counted as one unit.
def unit(path):
    return re.sub(r"\.(h|cpp)$", "", path)

graph = {}
for file, targets in edges.items():
    graph.setdefault(unit(file), set()).update(unit(t) for t in targets if unit(t) != unit(file))
state = {}
def visit(node, trail):
    state[node] = "open"
    for nxt in sorted(graph.get(node, ())):
        if state.get(nxt) == "open":
            cycle = trail[trail.index(nxt):] + [nxt] if nxt in trail else [node, nxt]
            problems.append("include cycle: " + " -> ".join(cycle))
        elif nxt not in state:
            visit(nxt, trail + [nxt])
    state[node] = "done"
sys.setrecursionlimit(10000)
for node in sorted(graph):
    if node not in state:
        visit(node, [node])

if not files or any(not any(f.startswith(folder + "/") for f in files) for folder in ALLOWED):
    empty = [folder for folder in ALLOWED if not any(f.startswith(folder + "/") for f in files)]
    problems.append(f"no source files found in {', '.join(empty)} under {root}: nothing was checked")

# A folder of sources that no layer names is a layer nobody checks.
for parent in (".", "app"):
    base = os.path.join(root, parent)
    for entry in sorted(os.listdir(base)) if os.path.isdir(base) else []:
        folder = os.path.normpath(os.path.join(parent, entry))
        path = os.path.join(root, folder)
        if (os.path.isdir(path) and folder not in ALLOWED and folder != "app"
                and entry not in ("tests", "bench", "fuzz", "cmake")
                and not entry.startswith((".", "build"))
                and any(n.endswith((".h", ".cpp")) for n in os.listdir(path))):
            problems.append(f"{folder}/ holds sources but is no layer of tests/layers.py")

docs = os.path.join(root, DOCS)
if files and os.path.isfile(docs):
    with open(docs, encoding="utf-8") as f:
        if table() not in f.read():
            problems.append(f"{DOCS} shows another layer table than this one: "
                            "paste the output of tests/layers.py --table")

for p in problems:
    print(p)
if problems:
    sys.exit(1)
print(f"{len(files)} files in {len(ALLOWED)} layers: every include points down, no cycles")
