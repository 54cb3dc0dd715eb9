#!/usr/bin/env python3
"""scripts/check-layers over a scratch copy of the tree: clean, and with planted faults."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

SOURCE = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else
                         os.path.join(os.path.dirname(__file__), "..", ".."))
SUFFIXES = (".h", ".hpp", ".inc", ".c", ".cpp")


def libraries(order_text):
    return [line.strip()[1:-1] for line in order_text.splitlines() if line.strip().startswith("[")]


def peers(order_text):
    """The first two folders that one line of the order declares peers: (library, a, b)."""
    lib = None
    for line in order_text.splitlines():
        text = line.split("#", 1)[0].split()
        if len(text) == 1 and text[0].startswith("["):
            lib = text[0][1:-1]
        elif len(text) >= 2:
            return lib, text[0], text[1]
    return None


class LayeringCheck(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with open(os.path.join(SOURCE, "cmake/layers.txt"), encoding="utf-8") as order:
            cls.order = order.read()

    def setUp(self):
        self.scratch = tempfile.mkdtemp(prefix="check-layers-")
        self.addCleanup(shutil.rmtree, self.scratch)
        keep_sources = lambda folder, names: [
            name for name in names
            if not name.endswith(SUFFIXES) and not os.path.isdir(os.path.join(folder, name))]
        for lib in libraries(self.order):
            shutil.copytree(os.path.join(SOURCE, lib), os.path.join(self.scratch, lib), ignore=keep_sources)
        for path in ("cmake/layers.txt", "cmake/layers-upward.txt", "scripts/check-layers"):
            os.makedirs(os.path.join(self.scratch, os.path.dirname(path)), exist_ok=True)
            shutil.copy(os.path.join(SOURCE, path), os.path.join(self.scratch, path))

    def write(self, path, text, append=False):
        full = os.path.join(self.scratch, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "a" if append else "w", encoding="utf-8") as out:
            out.write(text)

    def run_check(self):
        run = subprocess.run([sys.executable, os.path.join(self.scratch, "scripts/check-layers"),
                              "--root", self.scratch], capture_output=True, text=True)
        return run.returncode, run.stdout + run.stderr

    def test_the_tree_as_it_stands_passes(self):
        status, output = self.run_check()
        self.assertEqual(status, 0, output)

    def test_planted_faults_fail_with_the_file_named(self):
        lib, first, second = peers(self.order)
        cases = [
            # (what is planted, files to write, exception lines to add, words the failure holds)
            ("an include from core up to session, a new cycle",
             {"engine/session/planted_top.h": "",
              "engine/core/planted.cpp": '#include "session/planted_top.h"\n'},
             "", ['engine/core/planted.cpp: includes "session/planted_top.h" from engine/session, above it',
                  "closes the cycle core -> session -> core"]),
            ("an include between peers",
             {f"{lib}/{second}/planted_peer.h": "",
              f"{lib}/{first}/planted.cpp": f'#include "{second}/planted_peer.h"\n'},
             "", [f'{lib}/{first}/planted.cpp: includes "{second}/planted_peer.h" from {lib}/{second}, beside it']),
            ("a folder the order does not place",
             {"engine/planted/planted.cpp": '#include "core/planted_low.h"\n', "engine/core/planted_low.h": ""},
             "", ["engine/planted: a folder cmake/layers.txt does not place in [engine]"]),
            ("an exception whose include runs downward",
             {"engine/core/planted_low.h": "", "engine/session/planted.cpp": '#include "core/planted_low.h"\n'},
             "engine/session/planted.cpp -> core/planted_low.h\n",
             ["engine/session/planted.cpp -> core/planted_low.h no longer runs upward: delete the line"]),
            ("an exception whose include is gone",
             {}, "engine/core/planted_gone.cpp -> session/planted_top.h\n",
             ["engine/core/planted_gone.cpp -> session/planted_top.h no longer runs upward"]),
            ("an exception line of another form",
             {}, "engine/core/planted.cpp includes session/planted_top.h\n",
             ["not of the form `from-file -> included-header`"]),
        ]
        for name, files, exceptions, expected in cases:
            with self.subTest(name):
                self.setUp()
                for path, text in files.items():
                    self.write(path, text)
                if exceptions:
                    self.write("cmake/layers-upward.txt", exceptions, append=True)
                status, output = self.run_check()
                self.assertEqual(status, 1, output)
                for words in expected:
                    self.assertIn(words, output)

    def test_a_listed_upward_include_passes_and_its_removal_asks_for_the_line(self):
        self.plant_library("top\nmiddle\nbottom\n")
        self.write("planted/top/top.h", '#include "bottom/bottom.h"\n')
        self.write("planted/bottom/bottom.h", "")
        self.write("planted/bottom/planted.cpp", '#include "top/top.h"\n')
        self.write("cmake/layers-upward.txt",
                   "planted/bottom/planted.cpp -> top/top.h\ncycle planted: bottom top\n", append=True)
        status, output = self.run_check()
        self.assertEqual(status, 0, output)
        self.write("planted/bottom/planted.cpp", "// the include is gone\n")
        status, output = self.run_check()
        self.assertEqual(status, 1, output)
        self.assertIn("planted/bottom/planted.cpp -> top/top.h no longer runs upward", output)
        self.assertIn("cycle planted: bottom top no longer closes: delete the line", output)

    def plant_library(self, folders):
        """A library of our own in the scratch tree, so the cycles are exactly the planted ones."""
        self.write("cmake/layers.txt", "\n[planted]\n" + folders, append=True)

    def test_cycles_between_folders(self):
        # top -> bottom runs downward; bottom -> top is listed; the cases add to that
        listed_up = "planted/bottom/planted.cpp -> top/top.h\n"
        cases = [
            # (what is planted, files to write, lines to list, words the failure holds)
            ("a listed upward include whose cycle is not listed", {}, listed_up,
             ["planted: the folders bottom top include each other: bottom -> top -> bottom",
              'planted/bottom/planted.cpp includes "top/top.h"', "it is a new cycle",
              "not listed as `cycle planted: bottom top`"]),
            ("a downward include that widens a listed cycle",
             {"planted/top/more.cpp": '#include "middle/middle.h"\n',
              "planted/middle/middle.h": '#include "bottom/bottom.h"\n'},
             listed_up + "cycle planted: bottom top\n",
             ["planted: the folders bottom middle top include each other",
              "it widens the cycle listed at cmake/layers-upward.txt:"]),
            ("a listed cycle that has shrunk",
             {"planted/middle/middle.h": '#include "bottom/bottom.h"\n'},
             listed_up + "cycle planted: bottom middle top\n",
             ["cycle planted: bottom middle top no longer closes: the folders still in a cycle are bottom top"]),
            ("a listed cycle of one folder", {}, listed_up + "cycle planted: bottom top\ncycle planted: top\n",
             ["a cycle joins two folders at least"]),
        ]
        for name, files, lines, expected in cases:
            with self.subTest(name):
                self.setUp()
                self.plant_library("top\nmiddle\nbottom\n")
                self.write("planted/top/top.h", '#include "bottom/bottom.h"\n')
                self.write("planted/bottom/bottom.h", "")
                self.write("planted/bottom/planted.cpp", '#include "top/top.h"\n')
                for path, text in files.items():
                    self.write(path, text)
                self.write("cmake/layers-upward.txt", lines, append=True)
                status, output = self.run_check()
                self.assertEqual(status, 1, output)
                for words in expected:
                    self.assertIn(words, output)

    def test_a_function_defined_outside_the_folder_that_declares_it_fails(self):
        # core is the engine's lowest folder and session its highest
        cases = [
            # (what is planted, files to write, words the failure holds)
            ("a free function declared in core, defined in session",
             {"engine/core/planted.h": "long plantedCount(int channel);\n",
              "engine/session/planted.cpp": '#include "core/planted.h"\nlong plantedCount(int channel) { return channel; }\n'},
             ["engine/core/planted.h: declares plantedCount, which engine/core does not define",
              "engine/session/planted.cpp (engine/session, above it)"]),
            ("a member function of a core record, defined in session",
             {"engine/core/planted.h": "struct PlantedRecord {\n    long Size() const;\n};\n",
              "engine/session/planted.cpp": '#include "core/planted.h"\nlong PlantedRecord::Size() const { return 0; }\n'},
             ["engine/core/planted.h: declares PlantedRecord::Size"]),
            ("a namespaced function whose definition names its namespace",
             {"engine/core/planted.h": "namespace planted {\nvoid Reset();\n}\n",
              "engine/session/planted.cpp": '#include "core/planted.h"\nvoid planted::Reset() {}\n'},
             ["engine/core/planted.h: declares planted::Reset"]),
            ("a call by name up past the includes: declared in the calling file",
             {"engine/core/planted.cpp": "long plantedCut(int move);\nlong plantedMove() { return plantedCut(1); }\n",
              "engine/session/planted.cpp": "long plantedCut(int move) { return move; }\n"},
             ["engine/core/planted.cpp: declares plantedCut"]),
            ("a definition below its declaration",
             {"engine/session/planted.h": "void plantedLow();\n",
              "engine/core/planted.cpp": "void plantedLow() {}\n"},
             ["engine/session/planted.h: declares plantedLow", "(engine/core, below it)"]),
        ]
        for name, files, expected in cases:
            with self.subTest(name):
                self.setUp()
                for path, text in files.items():
                    self.write(path, text)
                status, output = self.run_check()
                self.assertEqual(status, 1, output)
                for words in expected:
                    self.assertIn(words, output)

    def test_what_a_folder_may_declare_without_defining_it_passes(self):
        files = {
            # a slot: the lower folder declares and defines the entry, the upper one installs it
            "engine/core/planted_slot.h": "using PlantedSink = long (*)(int);\nPlantedSink& plantedSink();\n"
                                          "long plantedThroughSink(int value);\n",
            "engine/core/planted_slot.cpp": '#include "core/planted_slot.h"\n'
                                            "PlantedSink& plantedSink() { static PlantedSink sink = nullptr; return sink; }\n"
                                            "long plantedThroughSink(int value) { return plantedSink()(value); }\n",
            "engine/session/planted_install.cpp": '#include "core/planted_slot.h"\nnamespace {\n'
                                                  "long plantedCutAll(int value) { return value; }\n"
                                                  "const bool g_installed = (plantedSink() = plantedCutAll, true);\n}\n",
            # the library's public header: its functions are defined where they are built
            "engine/include/planted_api.h": "long plantedExport(int value);\n",
            "engine/session/planted_api.cpp": "long plantedExport(int value) { return value; }\n",
            # another library's function, or a declaration of one nobody defines
            "engine/core/planted_other.h": "long slPlantedElsewhere(int value);\n",
            # a file's own helpers take no declaration's name from another folder
            "engine/core/planted_own.h": "long plantedOwn(int value);\n",
            "engine/core/planted_own.cpp": '#include "core/planted_own.h"\n'
                                           "long plantedOwn(int value) { return value; }\n",
            "engine/session/planted_helpers.cpp": "namespace {\nlong plantedOwn(int value) { return -value; }\n}\n"
                                                  "static long plantedOwn(int a, int b) { return a + b; }\n",
            # words that only look like a declaration or would unbalance the braces
            "engine/core/planted_text.cpp": "// long plantedCommented(int value);\n"
                                            'const char* plantedBrace() { return "{ long plantedQuoted(int); "; }\n'
                                            "#define PLANTED_MACRO(x) long plantedMacro(int x);\n",
            "engine/session/planted_text.cpp": "long plantedCommented(int value) { return value; }\n"
                                               "long plantedQuoted(int value) { return value; }\n"
                                               "long plantedMacro(int value) { return value; }\n",
        }
        for path, text in files.items():
            self.write(path, text)
        status, output = self.run_check()
        self.assertEqual(status, 0, output)

    def test_a_listed_include_between_peers_fails(self):
        self.plant_library("top\nleft right\nbottom\n")
        self.write("planted/right/right.h", "")
        self.write("planted/left/planted.cpp", '#include "right/right.h"\n')
        self.write("cmake/layers-upward.txt", "planted/left/planted.cpp -> right/right.h\n", append=True)
        status, output = self.run_check()
        self.assertEqual(status, 1, output)
        self.assertIn("planted/left/planted.cpp -> right/right.h is an include between peers", output)


if __name__ == "__main__":
    unittest.main()
