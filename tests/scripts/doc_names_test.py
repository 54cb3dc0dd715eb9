#!/usr/bin/env python3
"""scripts/check-doc-names over the tree itself, and over a small tree with planted faults."""

import os
import subprocess
import sys
import tempfile
import unittest

SOURCE = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else
                         os.path.join(os.path.dirname(__file__), "..", ".."))
CHECK = os.path.join(SOURCE, "scripts", "check-doc-names")


def run(root):
    return subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)


class DocNames(unittest.TestCase):
    def test_the_tree_names_only_what_it_has(self):
        result = run(SOURCE)
        self.assertEqual(result.returncode, 0, result.stdout)

    def test_planted_names(self):
        with tempfile.TemporaryDirectory() as root:
            os.makedirs(os.path.join(root, "engine", "handlers"))
            with open(os.path.join(root, "engine", "handlers", "plane_state.cpp"), "w") as f:
                f.write("struct PlaneState { long ncSelectPlane(int plane) { return plane; } };\n"
                        "TEST(PlaneRun, SelectsTheXyPlane) {}\n")
            with open(os.path.join(root, "README.md"), "w") as f:
                f.write("`PlaneState::ncSelectPlane` in `handlers/plane_state.cpp` (`plane_state`),\n"
                        "its output `job.wrk`, the batch's `CUT`, tests `PlaneRun.SelectsTheXyPlane`\n"
                        "and `PlaneRun.Selects*`; gone: `ncOldPlane(a,\n b)`, `handlers/gone.cpp`,\n"
                        "`OldState::ncSelectPlane`, `PlaneWords`, `plane_rows`, `PlaneRun.SelectsTheYzPlane`,\n"
                        "`PlaneRun.Picks*`, `OldRun.SelectsTheXyPlane`.\n")
            result = run(root)
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stdout.splitlines(),
                         ["README.md:3: name ncOldPlane", "README.md:4: path handlers/gone.cpp",
                          "README.md:5: name OldState::ncSelectPlane", "README.md:5: name PlaneWords",
                          "README.md:5: name plane_rows", "README.md:5: test PlaneRun.SelectsTheYzPlane",
                          "README.md:6: test PlaneRun.Picks*", "README.md:6: test OldRun.SelectsTheXyPlane"])


if __name__ == "__main__":
    unittest.main()
