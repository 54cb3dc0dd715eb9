#!/usr/bin/env python3
"""Runs each program of comp_programs.txt through the reference interpreter (rs274 of the
linuxcnc-uspace package; its tool table read in inches, so the diameter 8 mm is written as
8/25.4) and writes one line per tool-centre move after the start point: program, move number,
kind (line or arc), end X and Y, and for arcs the centre X and Y.
Usage: rs274_comp.py > rs274_comp.txt"""
import re
import subprocess
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent))
from rs274_programs import programs  # noqa: E402

LINE = re.compile(r"STRAIGHT_(?:FEED|TRAVERSE)\(([^,]+), ([^,]+), ([^,]+),")
ARC = re.compile(r"ARC_FEED\(([^,]+), ([^,]+), ([^,]+), ([^,]+),")


def main():
    here = Path(__file__).parent
    with tempfile.TemporaryDirectory() as tmp:
        table = Path(tmp) / "tool.tbl"
        table.write_text("T1 P1 D%.10f\n" % (8.0 / 25.4))
        for name, lines in programs(here / "comp_programs.txt"):
            ngc = Path(tmp) / (name + ".ngc")
            head = ["G21 G17 G90 G40 G64", "T1 M6", "G00 X-20. Y-20. Z5.", "G01 Z-1. F200."]
            ngc.write_text("\n".join(head + lines + ["M2", ""]))
            out = subprocess.run(["rs274", "-t", str(table), "-g", str(ngc)], capture_output=True, text=True).stdout
            moves, started = [], False
            for text in out.splitlines():
                if "compensation on" in text:
                    started = True
                if not started:
                    continue
                m = LINE.search(text)
                if m:
                    moves.append(("line", float(m.group(1)), float(m.group(2))))
                    continue
                m = ARC.search(text)
                if m:
                    moves.append(("arc", float(m.group(1)), float(m.group(2)), float(m.group(3)), float(m.group(4))))
            for i, move in enumerate(moves):
                print(name, i, " ".join(str(v) for v in move))


if __name__ == "__main__":
    sys.exit(main())
