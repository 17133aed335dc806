#!/usr/bin/env python3
"""The project's folders are layers: a file may include only files of its own layer and
of the layers it stands on, Qt only where the layer is made of it, and no files may
include each other in a circle. Prints every include that breaks this, naming both files,
and exits 1; exits 0 when all is in order.   Usage: layers.py SOURCE_DIR"""
import os
import re
import sys

# Each folder, and the folders its files may include (its own always). The core, no Qt:
CORE = ["errors", "threads", "numeric", "calc", "files", "cli", "tools", "findings"]
ALLOWED = {
    "errors": [],
    "threads": [],                                      # work on other threads, in order
    "numeric": ["errors"],
    "calc": ["errors", "numeric"],
    "files": ["errors", "numeric"],                     # INI, encodings, files written whole
    "cli": ["errors", "numeric", "files"],              # options, answers, terminal escaping
    "tools": ["errors", "numeric", "calc", "files"],    # the tool library and every pick
    "findings": ["errors", "numeric", "calc", "files", "cli", "tools"],
    # On the core:
    "check": CORE,
    "import": CORE,
    "chart": CORE + ["locale"],
    "locale": CORE,
    "platform": CORE,
    "app": CORE + ["platform", "locale", "chart", "check", "import"],
}
# Folders whose files may include Qt, and which parts of it.
QT = {"platform": "widgets", "app": "widgets", "locale": "painting", "chart": "painting"}
WIDGETS = re.compile(r"^Q(Widget|Application|Dialog|Label|LineEdit|ComboBox|PushButton|CheckBox|"
                     r"RadioButton|GroupBox|MainWindow|AbstractButton|Style|Layout|MessageBox|Frame)")
INCLUDE = re.compile(r'^\s*#\s*include\s+([<"])([^>"]+)[>"]', re.M)

root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else ".")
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
    folder = file.split("/")[0]
    edges[file] = []
    for kind, target in INCLUDE.findall(text):
        if kind == "<":
            if target.startswith("Q"):
                allowed = QT.get(folder)
                if allowed is None:
                    problems.append(f"{file} includes <{target}>: {folder}/ holds no Qt")
                elif allowed == "painting" and WIDGETS.match(target):
                    problems.append(f"{file} includes <{target}>: {folder}/ draws with Qt, never with widgets")
            continue
        top = target.split("/")[0]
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

for p in problems:
    print(p)
if problems:
    sys.exit(1)
print(f"{len(files)} files in {len(ALLOWED)} layers: every include points down, no cycles")
