#!/usr/bin/env python3
"""Hostile inputs for the importer and the chart, as the adversarial run built them:
names that fit only when cut, presets by the hundred thousand, archives that lie about
their size, a database that computes its columns, a chart of 3.75 million cells.
Usage: make_hostile.py FOLDER   (writes FOLDER/import/*, FOLDER/chart/, FOLDER/cuts/,
FOLDER/names/ and FOLDER/marks/)"""
import io, json, os, sqlite3, sys, zipfile

out = sys.argv[1]
imp = os.path.join(out, "import")
os.makedirs(imp, exist_ok=True)


def tool(presets, dc=6, nof=2, description="Flat"):
    return {"type": "flat end mill", "description": description,
            "geometry": {"DC": dc, "NOF": nof}, "start-values": {"presets": presets}}


def write(name, text):
    with open(os.path.join(imp, name), "w") as f:
        f.write(text)


long = "M" * 250
write("long-name-twice.json", json.dumps({"data": [tool([
    {"n": 10000, "v_f": 500, "material": {"query": long}},
    {"n": 12000, "v_f": 600, "material": {"query": long}}])]}))
write("long-name-twice.csv", "tool,teeth,material,vc,diameter,fz\n" +
      "".join(f"T,2,{long},{100 + i},6,0.05\n" for i in range(2)))
# 100 tools of 1,000 presets of one material, and of 1,000 materials each: 100,000 presets.
write("one-material-100k.json", json.dumps({"data": [tool(
    [{"n": 10000 + p, "v_f": 500, "material": {"query": "Steel"}} for p in range(1000)], dc=1 + t)
    for t in range(100)]}))
write("distinct-materials-100k.json", json.dumps({"data": [tool(
    [{"n": 10000, "v_f": 500, "material": {"query": f"M{p}"}} for p in range(1000)], dc=1 + t)
    for t in range(100)]}))
write("zeros-1mb.json", '{"data":[' + "0," * 500000 + "0]}")
# One tool of the most JSON values a source may have (8,000,000 marks): a tool is parsed
# on its own, so this one is the largest a parser is given.
write("one-tool-8m-values.json",
      '{"data": [{"type": "flat end mill", "x": [0' + ",0" * (8000000 - 8) + "]}]}")
write("bad-rows-1mb.csv", "tool,teeth,material,vc,diameter,fz\n" + "x,y\n" * 300000)
write("rows-1e6.csv", "tool,teeth,material,vc,diameter,fz\n" +
      "".join(f"T{i},2,Steel,100,6,0.05\n" for i in range(1000000)))
# A .tools archive of 64 MiB of "0," (a few KB packed), and one that claims 512 MiB.
packed = io.BytesIO()
with zipfile.ZipFile(packed, "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("lib.json", '{"data":[' + "0," * (32 << 20) + "0]}")
with open(os.path.join(imp, "zeros-64mib.tools"), "wb") as f:
    f.write(packed.getvalue())
packed = io.BytesIO()
with zipfile.ZipFile(packed, "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("lib.json", '{"data":[]}' + " " * 500)
lying = bytearray(packed.getvalue())
lying[22:26] = (512 << 20).to_bytes(4, "little")
central = lying.find(b"PK\x01\x02")
lying[central + 24:central + 28] = (512 << 20).to_bytes(4, "little")
with open(os.path.join(imp, "claims-512mib.tools"), "wb") as f:
    f.write(lying)
# A database whose tool table computes a column on every row read.
db = sqlite3.connect(os.path.join(imp, "generated-column.vtdb"))
db.executescript("""
CREATE TABLE tool_geometry (id TEXT, name_format TEXT, tool_type INTEGER, units INTEGER,
  diameter REAL, num_flutes INTEGER, slow AS (length(hex(zeroblob(1000000)))));
CREATE TABLE tool_cutting_data (id TEXT, rate_units INTEGER, feed_rate REAL, plunge_rate REAL,
  spindle_speed INTEGER, stepdown REAL, stepover REAL);
CREATE TABLE tool_entity (id TEXT, material_id TEXT, machine_id TEXT, tool_geometry_id TEXT,
  tool_cutting_data_id TEXT);
CREATE TABLE material (id TEXT, name TEXT);
""")
db.executemany("INSERT INTO tool_geometry VALUES (?, 'E', 1, 0, 6, 2)", [(f"g{i}",) for i in range(10000)])
db.executemany("INSERT INTO tool_cutting_data VALUES (?, 1, 3600, 1000, 18000, 3, 2.4)", [(f"c{i}",) for i in range(10000)])
db.executemany("INSERT INTO tool_entity VALUES (?, 'm', NULL, ?, ?)", [(f"e{i}", f"g{i}", f"c{i}") for i in range(10000)])
db.execute("INSERT INTO material VALUES ('m', 'MDF')")
db.commit()
db.close()


def vectric(name):
    db = sqlite3.connect(os.path.join(imp, name))
    db.executescript("""
CREATE TABLE tool_geometry (id TEXT, name_format TEXT, tool_type INTEGER, units INTEGER,
  diameter REAL, num_flutes INTEGER);
CREATE TABLE tool_cutting_data (id TEXT, rate_units INTEGER, feed_rate REAL, plunge_rate REAL,
  spindle_speed INTEGER, stepdown REAL, stepover REAL);
CREATE TABLE tool_entity (id TEXT, material_id TEXT, machine_id TEXT, tool_geometry_id TEXT,
  tool_cutting_data_id TEXT);
CREATE TABLE material (id TEXT, name TEXT);
CREATE TABLE machine (id TEXT, name TEXT);
""")
    return db


# A machine id written 300 ways ('1', '01', ...), the first named with 1,000,000 bytes.
db = vectric("machine-name-1mb.vtdb")
db.execute("INSERT INTO tool_geometry VALUES ('g', 'End Mill', 1, 0, 6, 2)")
db.execute("INSERT INTO tool_cutting_data VALUES ('c', 1, 3600, 1000, 18000, 3, 2.4)")
db.execute("INSERT INTO material VALUES ('m', 'MDF')")
for i in range(300):
    db.execute("INSERT INTO tool_entity VALUES (?, 'm', ?, 'g', 'c')", (f"e{i}", "0" * i + "1"))
    db.execute("INSERT INTO machine VALUES (?, ?)", ("0" * i + "1", "N" * (1000000 if i == 0 else 3000)))
db.commit()
db.close()
# A material of 1,000,000 bytes named by 2,000 rows of one tool (SQLite sorted 2 GB).
db = vectric("material-name-1mb.vtdb")
db.execute("INSERT INTO tool_geometry VALUES ('g', 'End Mill', 1, 0, 6, 2)")
db.execute("INSERT INTO material VALUES ('m', ?)", ("M" * 1000000,))
for i in range(2000):
    db.execute("INSERT INTO tool_cutting_data VALUES (?, 1, 3600, 1000, ?, 3, 2.4)", (f"c{i}", 10000 + i))
    db.execute("INSERT INTO tool_entity VALUES (?, 'm', NULL, 'g', ?)", (f"e{i}", f"c{i}"))
db.commit()
db.close()

# A library of exactly the 16 MiB a source may have, spent on what costs most: long
# names, five presets a tool with everything a preset can carry, a tool file each.
tools = []
for t in range(4330):
    presets = [{"name": f"P{p}" + "x" * 190, "material": {"query": f"M{t % 50}-{p}" + "m" * 190},
                "n": 10000 + p, "v_f": 500 + t % 100, "v_f_plunge": 200, "v_f_ramp": 300,
                "stepdown": 1.5, "stepover": 2.5, "v_f_leadIn": 400, "v_f_leadOut": 400,
                "v_f_transition": 400} for p in range(5)]
    tools.append({"type": "flat end mill", "unit": "millimeters",
                  "description": f"D{t // 10} " + "d" * 190, "vendor": "V" * 100,
                  "product-id": "p" * 150, "BMC": "carbide",
                  "geometry": {"DC": 1 + t % 10, "NOF": 2, "LCF": 10, "OAL": 50, "SFDM": 6, "LB": 20},
                  "post-process": {"number": t + 1, "comment": "c" * 200},
                  "start-values": {"presets": presets}})
text = json.dumps({"data": tools})
write("largest-16mib.json", text + " " * ((16 << 20) - len(text)))

# The chart: 500 tools of 50 materials and 50 sizes.
chart = os.path.join(out, "chart")
os.makedirs(chart, exist_ok=True)
for t in range(500):
    with open(os.path.join(chart, f"t{t:03}.ini"), "w") as f:
        f.write(f"[DATA]\nName=Tool {t}\ncutting_edges=4\n[Materials]\n")
        f.writelines(f"Mat{m}={100 + m},{m + 1}\n" for m in range(50))
        f.write("[Feed Table]\n")
        f.writelines(f"{d + 1}=" + ",".join("0.05" for _ in range(50)) + "\n" for d in range(50))

# Cut types that multiply the work: 500 tools of 50 materials, 50 sizes and 50 cut types
# (2 MB of files), with a spindle power so every cut's power is reckoned.
def folder(name):
    path = os.path.join(out, name)
    os.makedirs(path, exist_ok=True)
    return path
cuts = folder("cuts")
for t in range(500):
    with open(os.path.join(cuts, f"t{t:03}.ini"), "w") as f:
        f.write(f"[DATA]\nName=Tool {t}\ncutting_edges=2\n[Materials]\n")
        f.writelines(f"Steel {m}={100 + m},1\n" for m in range(50))
        f.write("[Feed Table]\n")
        f.writelines(f"{2 + d}=0.05\n" for d in range(50))
        f.write("[Cut Type_AE_AP]\n")
        f.writelines(f"C{c}={0.1 + c * 0.01:.2f}xD,0.5xD\n" for c in range(50))
with open(os.path.join(cuts, "CNC_Para.ini"), "w") as f:
    f.write("[PARAMETERS]\nMAX_RPM=24000\nSPINDLE_POWER=2.2\n")

# A shop table of 10,000 names of one first word, and 20 tools whose material is that word
# 2,700 times (16 KiB).
names = folder("names")
with open(os.path.join(names, "CNC_Materials.ini"), "w") as f:
    f.write("[Shop]\nKC11=2000\nMC=0.2\nNAMES=" + ", ".join(f"Steel x{i}" for i in range(10000)) + "\n")
for t in range(20):
    with open(os.path.join(names, f"t{t}.ini"), "w") as f:
        f.write(f"[DATA]\nName=T{t}\ncutting_edges=2\n[Materials]\n{'Steel ' * 2700}{t}=100,1\n"
                "[Feed Table]\n6=0.05\n[Cut Type_AE_AP]\nSlot=1xD,1xD\n")
with open(os.path.join(names, "CNC_Para.ini"), "w") as f:
    f.write("[PARAMETERS]\nMAX_RPM=24000\nSPINDLE_POWER=2.2\n")

# 500 tools named with a letter under 1,000 combining marks.
marks = folder("marks")
for t in range(500):
    with open(os.path.join(marks, f"t{t:03}.ini"), "w", encoding="utf-8") as f:
        f.write(f"[DATA]\nName=Tool {t} a{chr(0x301) * 1000}\ncutting_edges=2\n[Materials]\n"
                "Steel=100,1\n[Feed Table]\n6=0.05\n")

# Tools whose lists multiply: 20 files of 10 KB, each 50 materials x 1,000 sizes x 50 cut
# types (2.5 million cuts a tool, once 570 MB for one), and one at the limits a chart
# computes (100 materials x 1,000 sizes: 100,000 picks), each size its T number.
wide = folder("wide")
for t in range(21):
    materials, sizes, cuts = (100, 1000, 0) if t == 20 else (50, 1000, 50)
    lines = [f"[DATA]\nName=Wide {t}\ncutting_edges=3\n[Materials]"]
    lines += [f"M{m}={100 + m},1" for m in range(materials)]
    lines.append("[Feed Table]")
    lines += [f"{d + 2}=0.05" for d in range(sizes)]
    lines.append("[Cut Type_AE_AP]")
    lines += [f"C{c}=0.{c + 1:02}xD,1" for c in range(cuts)]
    lines.append("[Tool Numbers]")
    lines += [f"{d + 2}={t * 1000 + d + 1}" for d in range(sizes)]
    with open(os.path.join(wide, f"w{t:02}.ini"), "w") as f:
        f.write("\n".join(lines) + "\n")
