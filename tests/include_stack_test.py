#!/usr/bin/env python3
"""The include-stack check fails on each kind of include against the stack.

Each case writes one file into a small tree of the real folders and runs
the check on it; the clean tree must pass.
"""
import pathlib
import subprocess
import sys
import tempfile
import unittest

CHECK = pathlib.Path(__file__).resolve().parent.parent / "scripts" / "check-include-stack"

# (file, its text, whether the check must refuse it)
CASES = [
    ("common/Fine.h", '#include "common/Errors.h"\n#include <vector>\n#include <fmt/format.h>\n', False),
    ("make/Fine.cpp", '#include "setup/HeaderItems.h"\n', False),
    ("cli/Fine.cpp", '#include "import/Trajectory.h"\n', False),
    ("viewer/Fine.cpp", "#include <QWidget>\n", False),
    ("common/Up.h", '#include "make/MakePage.h"\n', True),
    ("common/UpAngled.h", "#include <make/MakePage.h>\n", True),
    ("qzformat/Qt.h", "#include <QString>\n", True),
    ("qzformat/QtLowercase.h", "#include <qglobal.h>\n", True),
    ("runframe/QtModule.cpp", "#include <QtCore/QObject>\n", True),
    ("cli/Window.cpp", '#include "app/MainUnit.h"\n', True),
    ("viewer/Make.cpp", '#include "make/MakePage.h"\n', True),
    ("qtsupport/Dialog.cpp", "#include <dialogs/ProgressUnit.h>\n", True),
]


def run_check(root):
    return subprocess.run([sys.executable, str(CHECK), str(root)], capture_output=True, text=True)


class IncludeStackCheck(unittest.TestCase):
    def test_each_case(self):
        for path, text, refused in CASES:
            with self.subTest(path=path), tempfile.TemporaryDirectory() as tree:
                source = pathlib.Path(tree) / path
                source.parent.mkdir(parents=True)
                source.write_text(text)
                result = run_check(tree)
                self.assertEqual(result.returncode != 0, refused, result.stdout + result.stderr)
                if refused:
                    self.assertIn(path, result.stdout)

    def test_the_source_tree_keeps_the_stack(self):
        result = run_check(CHECK.parent.parent)
        self.assertEqual(result.returncode, 0, result.stdout)


if __name__ == "__main__":
    unittest.main()
