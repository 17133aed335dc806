#!/usr/bin/env python3
"""Builds the benchmark's tool folders. Usage: make_folders.py KIND FOLDER
  dense  500 tools of 8 materials x 19 sizes, 3 feed columns, and a 18,000 rpm machine
  links  1,001 hard links to one 4 MiB file that names no tool
  keys   one tool file of 400,000 short keys in [Materials] (4 MiB)
  fusion a Fusion 360 tool library of 3,600 tools (180 lines of 20 diameters), 6
         presets each, as FOLDER/library.json (about 15.5 MB, within the importer's 16 MiB)
  export 500 tools of 5 materials x 20 sizes and 3 cut types, each size its own T
         number: 10,000 sizes to export, with a 24,000 rpm machine"""
import os
import random
import sys

kind, folder = sys.argv[1], sys.argv[2]
if kind == "dense":
    random.seed(1)
    materials = ["Steel C45", "Steel 42CrMo4", "Stainless 1.4301", "Cast iron GG25",
                 "Aluminium 6082", "Brass CuZn39", "Copper", "Plastic POM"]
    sizes = [1, 1.5, 2, 2.5, 3, 4, 5, 6, 8, 10, 12, 14, 16, 18, 20, 25, 32, 40, 50]
    for t in range(500):
        lines = ["[DATA]", f"Name=Dense tool {t}", "cutting_edges=3", "[Materials]"]
        for i, m in enumerate(materials):
            lines.append(f"{m}={random.choice([60, 80, 120, 150, 250, 350, 600])},{i % 3 + 1}")
        lines.append("[Feed Table]")
        for d in sizes:
            lines.append(f"{d}={0.004 * d:.4f},{0.006 * d:.4f},{0.008 * d:.4f}")
        with open(os.path.join(folder, f"t{t:03d}.ini"), "w") as f:
            f.write("\n".join(lines) + "\n")
    with open(os.path.join(folder, "CNC_Para.ini"), "w") as f:
        f.write("[PARAMETERS]\nMAX_RPM=18000\nMIN_RPM=100\n")
elif kind == "export":
    materials = ["Steel C45", "Stainless 1.4301", "Cast iron GG25", "Aluminium 6082", "Brass"]
    sizes = [1 + 1.5 * i for i in range(20)]
    for t in range(500):
        lines = ["[DATA]", f"Name=Export tool {t}", "cutting_edges=3", "[Materials]"]
        lines += [f"{m}={80 + 40 * i},{i % 3 + 1}" for i, m in enumerate(materials)]
        lines.append("[Feed Table]")
        lines += [f"{d:g}={0.004 * d:.4f},{0.006 * d:.4f},{0.008 * d:.4f}" for d in sizes]
        lines += ["[Cut Type_AE_AP]", "Slot=1xD,0.5xD", "Shoulder=0.3xD,1xD", "Finish=0.05xD,1.5xD"]
        lines.append("[Tool Numbers]")
        lines += [f"{d:g}={t * 20 + i + 1}" for i, d in enumerate(sizes)]
        with open(os.path.join(folder, f"t{t:03d}.ini"), "w") as f:
            f.write("\n".join(lines) + "\n")
    with open(os.path.join(folder, "CNC_Para.ini"), "w") as f:
        f.write("[PARAMETERS]\nMAX_RPM=24000\nSPINDLE_POWER=5.5\n")
elif kind == "links":
    first = os.path.join(folder, "a0000.ini")
    with open(first, "w") as f:
        f.write("[Notes]\n" + ";" * ((4 << 20) - 9) + "\n")
    for i in range(1, 1001):
        os.link(first, os.path.join(folder, f"a{i:04d}.ini"))
elif kind == "keys":
    lines = ["[DATA]", "Name=Many keys", "cutting_edges=2", "[Feed Table]", "8=0.03", "[Materials]"]
    size = sum(len(line) + 1 for line in lines)
    i = 0
    while size < (4 << 20) - 20:
        lines.append(f"k{i}=90,1")
        size += len(lines[-1]) + 1
        i += 1
    with open(os.path.join(folder, "t.ini"), "w") as f:
        f.write("\n".join(lines) + "\n")
elif kind == "fusion":
    import json
    import math
    materials = ["Aluminum 6061", "Steel C45", "Stainless 304", "Cast iron", "Brass", "Titanium"]
    speeds = [350, 150, 80, 120, 200, 50]
    tools = []
    for line in range(180):
        for d in range(1, 21):
            presets = []
            for m, vc in zip(materials, speeds):
                fz = 0.004 * d
                n = vc * 1000 / (math.pi * d)
                presets.append({"name": m + " roughing", "description": "", "guid": f"{line}-{d}-{m}",
                                "material": {"category": "metal", "query": m, "use-hardness": False},
                                "v_c": vc, "f_z": fz, "n": n, "v_f": n * 4 * fz, "n_ramp": n,
                                "v_f_plunge": 300, "v_f_ramp": 500, "v_f_leadIn": 1000,
                                "v_f_leadOut": 1000, "stepdown": d * 0.5, "stepover": d * 0.3,
                                "use-stepdown": True, "use-stepover": True, "tool-coolant": "flood"})
            tools.append({"type": "flat end mill", "unit": "millimeters",
                          "description": f"Series {line} {d}mm 4FL", "vendor": "Bench Tools",
                          "product-id": f"BT-{line}-{d}", "BMC": "carbide", "GRADE": "Mill Generic",
                          "guid": f"tool-{line}-{d}",
                          "geometry": {"DC": d, "NOF": 4, "LCF": d * 3, "OAL": d * 6 + 30, "SFDM": d,
                                       "CSP": False, "HAND": True, "shoulder-length": d * 3.5,
                                       "tip-diameter": 0, "tip-length": 0, "tip-offset": 0},
                          "post-process": {"number": d, "turret": 0, "live": True,
                                           "diameter-offset": d, "length-offset": d,
                                           "break-control": False, "manual-tool-change": False,
                                           "comment": ""},
                          "start-values": {"presets": presets}})
    with open(os.path.join(folder, "library.json"), "w") as f:
        json.dump({"version": 13, "data": tools}, f, indent=1)
else:
    sys.exit(__doc__)
