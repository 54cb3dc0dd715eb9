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
            with open(os.path.join(root, "engine", "handlers", "planes.cpp"), "w") as f:
                f.write("long ncSelectPlane(int plane) { return plane; }\n")
            with open(os.path.join(root, "README.md"), "w") as f:
                f.write("`ncSelectPlane` in `handlers/planes.cpp`, its output `job.wrk`,\n"
                        "the batch's `CUT`, and the gone `ncOldPlane(a,\n b)` and `handlers/gone.cpp`.\n")
            result = run(root)
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stdout.splitlines(),
                         ["README.md:2: name ncOldPlane", "README.md:3: path handlers/gone.cpp"])


if __name__ == "__main__":
    unittest.main()
