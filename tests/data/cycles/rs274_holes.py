#!/usr/bin/env python3
"""Runs each program of drill_programs.txt through the reference interpreter (rs274 of the
linuxcnc-uspace package) and writes one line per hole: program, hole number, X, Y, R level,
bottom and the level the hole ends at. Usage: rs274_holes.py > rs274_holes.txt"""
import re
import subprocess
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent))
from rs274_programs import programs  # noqa: E402

MOVE = re.compile(r"(STRAIGHT_TRAVERSE|STRAIGHT_FEED)\(([^,]+), ([^,]+), ([^,]+),")


def holes(moves):
    """A hole starts where the tool, above its last hole, moves in the plane."""
    out, hole, pos = [], None, None
    for kind, x, y, z in moves:
        if pos and (abs(x - pos[0]) > 1e-9 or abs(y - pos[1]) > 1e-9):
            if hole:
                out.append(hole)
            hole = None
        if pos and abs(x - pos[0]) <= 1e-9 and abs(y - pos[1]) <= 1e-9 and z < pos[2]:
            if hole is None:  # a feed from where the tool stands starts at the R level already
                r = pos[2] if kind == "STRAIGHT_FEED" else z
                hole = {"x": x, "y": y, "r": r, "bottom": z, "end": z}
            hole["bottom"] = min(hole["bottom"], z)
        if hole is not None:
            hole["end"] = z
        pos = (x, y, z)
    if hole:
        out.append(hole)
    return out


def main():
    here = Path(__file__).parent
    for name, lines in programs(here / "drill_programs.txt"):
        with tempfile.NamedTemporaryFile("w", suffix=".ngc", delete=False) as f:
            f.write("G17 G21\n" + "\n".join(lines) + "\nM2\n")
        text = subprocess.run(["rs274", "-g", f.name], capture_output=True, text=True).stdout
        moves = [(m.group(1), float(m.group(2)), float(m.group(3)), float(m.group(4)))
                 for m in MOVE.finditer(text)]
        for i, h in enumerate(holes(moves)):
            sys.stdout.write(f"{name} {i + 1} {h['x']:.6f} {h['y']:.6f} {h['r']:.6f} "
                             f"{h['bottom']:.6f} {h['end']:.6f}\n")


if __name__ == "__main__":
    main()
