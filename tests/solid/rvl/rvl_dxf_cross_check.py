#!/usr/bin/env python3
"""A grooved bar outline written by ezdxf (an independent DXF library) builds the same
revolved profile as the same outline in a profile text file.

    rvl_dxf_cross_check.py RVL_TOOL

The outline: a bar of radius 25 and length 100 with a round groove of radius 5 at
z 40..50, in DXF's XY plane (x axial, y radius), as loose lines and one arc in no order.
Both builds must give the same elements within the grid 0.0001, begin at (0, 0), and a
volume within the chord error of the exact one. Exits 77 when ezdxf is not installed.
"""
import math
import os
import subprocess
import sys
import tempfile

try:
    import ezdxf
except ImportError:
    print("ezdxf is not installed: skipped")
    sys.exit(77)

GRID = 1e-4
PROFILE = """# grooved bar
from 0 0
line 25 0
line 25 40
arcclw 25 50 0 5
line 25 100
line 0 100
"""


def build(tool, kind, path):
    done = subprocess.run([tool, str(kind), path], capture_output=True, check=False)
    if done.returncode != 0:
        raise SystemExit(f"build {kind} {path} failed: {done.stderr.decode(errors='replace')}")
    volume, elements = None, []
    for line in done.stdout.decode().splitlines():
        fields = line.split()
        if fields[0] == "V":
            volume = float(fields[1])
        else:
            elements.append((int(fields[1]), [float(v) for v in fields[2:6]]))
    return volume, elements


def main():
    tool = sys.argv[1]
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        doc = ezdxf.new("R2000")
        msp = doc.modelspace()
        msp.add_line((100, 25), (100, 0))
        msp.add_arc((45, 25), 5, 180, 360)
        msp.add_line((0, 0), (0, 25))
        msp.add_line((50, 25), (100, 25))
        msp.add_line((100, 0), (0, 0))
        msp.add_line((0, 25), (40, 25))
        dxf = os.path.join(folder, "groove.dxf")
        doc.saveas(dxf)
        text = os.path.join(folder, "groove.txt")
        with open(text, "w", encoding="ascii") as f:
            f.write(PROFILE)
        v_dxf, from_dxf = build(tool, 1004, dxf)
        v_text, from_text = build(tool, 1000, text)
    if len(from_dxf) != len(from_text):
        failures.append(f"element counts {len(from_dxf)} (DXF) and {len(from_text)} (text)")
    for i, (a, b) in enumerate(zip(from_dxf, from_text)):
        if a[0] != b[0] or any(abs(p - q) > GRID for p, q in zip(a[1], b[1])):
            failures.append(f"element {i}: DXF {a} text {b}")
    if from_dxf and (abs(from_dxf[0][1][0]) > GRID or abs(from_dxf[0][1][1]) > GRID):
        failures.append(f"DXF profile begins at {from_dxf[0][1][:2]}")
    # Exact: the bar minus a half disc of radius 5 turned about the axis at its centroid.
    centroid = 25 - 4 * 5 / (3 * math.pi)
    exact = math.pi * 25 ** 2 * 100 - (math.pi * 25 / 2) * 2 * math.pi * centroid
    for name, volume in (("DXF", v_dxf), ("text", v_text)):
        if abs(volume - exact) / exact > 2e-3:
            failures.append(f"{name} volume {volume} against {exact}")
    for failure in failures:
        print("FAIL:", failure)
    print("ok" if not failures else f"{len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
