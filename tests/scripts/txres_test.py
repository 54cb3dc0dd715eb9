#!/usr/bin/env python3
"""scripts/txres: what a resource file becomes, and the planted faults that stop the build."""

import os
import subprocess
import sys
import tempfile
import unittest

SOURCE = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else
                         os.path.join(os.path.dirname(__file__), "..", ".."))
TXRES = os.path.join(SOURCE, "scripts", "txres")
KINDS = os.path.join(SOURCE, "platform", "mfc", "include", "dialog_form.h")

GOOD = """# the dialog's texts
strings kStrings
D::IDD "Drawings"   # the caption
kFirst+1 "Step \\"up\\"\\n"
end
strings kLater lazy
7 "Entered by the code"
end
form kItems D::IDD kTitle
D::kLoad PushButton D::kLoad 0 0
D::kList List 0 1 0 3 4
G::kValues[2] Edit kFirst+1 2 1 1 1 0
end
menu kCommands
popup "&File"
ID_OPEN "&Open..." "Ctrl+O"
separator
ID_EXIT "E&xit"
end
"""


def run(text, target=None):
    with tempfile.TemporaryDirectory() as folder:
        source = os.path.join(folder, "sample_dlg.txres")
        target = target or os.path.join(folder, "out", "sample_dlg.txres.inc")
        with open(source, "w", encoding="utf-8") as f:
            f.write(text)
        result = subprocess.run([sys.executable, TXRES, source, target, KINDS], capture_output=True, text=True)
        written = None
        if os.path.exists(target):
            with open(target, encoding="utf-8") as f:
                written = f.read()
        return result, written


class Resources(unittest.TestCase):
    def test_the_tables_as_cpp(self):
        result, written = run(GOOD)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(written.splitlines()[1:], [
            "constexpr TxStringEntry kStrings[] = {",
            '    {D::IDD, L"Drawings"},',
            '    {kFirst+1, L"Step \\"up\\"\\n"},',
            "};",
            "constexpr TxStringEntry kLater[] = {",
            '    {7, L"Entered by the code"},',
            "};",
            "constexpr TxFormItem kItems[] = {",
            "    {D::kLoad, TxFormKind::PushButton, D::kLoad, 0, 0},",
            "    {D::kList, TxFormKind::List, 0, 1, 0, 3, 4},",
            "    {G::kValues[2], TxFormKind::Edit, kFirst+1, 2, 1, 1, 1, 0},",
            "};",
            "constexpr TxMenuCommand kCommands[] = {",
            '    {L"&File", ID_OPEN, L"&Open...", "Ctrl+O"},',
            '    {L"&File", 0, nullptr, nullptr},',
            '    {L"&File", ID_EXIT, L"E&xit", nullptr},',
            "};",
            "[[maybe_unused]] const bool g_sample_dlg_resources = "
            "(AfxAddStrings(kStrings), AfxAddFormLayout({D::IDD, kTitle, kItems}), true);",
        ])

    def test_planted_faults_name_the_line(self):
        cases = [
            ('strings kS\n1 "open\nend\n', "2: a text is not closed by a quote"),
            ('strings kS\n1 "a" "b"\nend\n', '2: a string row is an id and one quoted text: ID "text"'),
            ('strings kS\n1 "a"\n1 "b"\nend\n', "3: the id `1` has a text already (line 2)"),
            ('strings kS\nk First "a"\nend\n', '2: a string row is an id and one quoted text'),
            ('strings kS\n1 "a"\n', "1: the strings block `kS` has no `end`"),
            ('strings kS\nend\n', "2: the strings block `kS` is empty"),
            ('strings kS later\n1 "a"\nend\n', "1: `later` after the table's name: only `lazy` may stand there"),
            ('dialog kS\n', "1: `dialog` starts no block: strings, form or menu"),
            ('form kI IDD\n', "1: a form block starts: form NAME [TEMPLATE-ID TITLE-STRING-ID ...]"),
            ('form kI IDD 0\n1 Button 0 0 0\nend\n', "2: `Button` is not a form control kind"),
            ('form kI IDD 0\n1 Edit 0 0\nend\n', "2: a control row is: id kind string-id row column"),
            ('form kI IDD 0\n1 Edit 0 0 0 2\nend\n', "2: a control row is: id kind string-id row column"),
            ('form kI IDD 0\n1 Edit 0 x.y 0\nend\n', "2: the row `x.y` is not a name or a number"),
            ('menu kM\nID_A "a"\nend\n', '2: a menu row before the first `popup "title"`'),
            ('menu kM\npopup "&F"\nID_A "a" "b" "c"\nend\n', '3: a menu row is `separator` or: ID "text" ["shortcut"]'),
            ('strings kS\n1 "a"\nend\nmenu kS\n', "4: the table `kS` is defined twice"),
            ('# nothing\n', "1: no strings, form or menu block"),
        ]
        for text, message in cases:
            with self.subTest(message=message):
                with tempfile.TemporaryDirectory() as folder:
                    # a stale output from the last good run must not survive a bad file
                    target = os.path.join(folder, "stale.inc")
                    with open(target, "w") as f:
                        f.write("stale")
                    result, written = run(text, target)
                self.assertEqual(result.returncode, 1)
                self.assertIn("sample_dlg.txres:" + message, result.stderr)
                self.assertIsNone(written)


if __name__ == "__main__":
    unittest.main()
