"""Tests of the message list reader: the committed list reads, and each fault of a list is
refused with its line, so the catalogue cannot lose a text the code names."""

from __future__ import annotations

import re
import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

import messages  # noqa: E402

ROOT = Path(__file__).resolve().parents[2]


class CommittedList(unittest.TestCase):
    def test_reads_with_unique_numbers_and_names(self):
        path = ROOT / "catalog" / "messages.txt"
        entries = messages.parse(path.read_text(encoding="utf-8"), str(path))
        self.assertEqual(len({(s, n) for s, n, _, _ in entries}), len(entries))
        names = {name: number for _, number, name, _ in entries}
        self.assertEqual(names["ZQ_ERROR_PASSWORD_TOO_LONG"], 559)
        self.assertEqual(names["ZQ_ERROR_BAD_SESSION_VARIABLE"], 8948)

    @unittest.skipUnless(shutil.which("gencat"), "gencat is not installed")
    def test_gencat_reads_the_written_catalogue_source(self):
        path = ROOT / "catalog" / "messages.txt"
        entries = messages.parse(path.read_text(encoding="utf-8"), str(path))
        with tempfile.TemporaryDirectory() as tmp:
            source = Path(tmp) / "zqsystem.msg"
            source.write_text(messages.render_catalog(entries), encoding="utf-8")
            run = subprocess.run(["gencat", str(Path(tmp) / "zqsystem.cat"), str(source)],
                                 capture_output=True, text=True)
            self.assertEqual(run.returncode, 0, run.stderr)


class Faults(unittest.TestCase):
    CASES = [
        ("1 ZQ_A text\n", "after a $set line"),
        ("$set 7\n1 ZQ_A text\n", "set 7 is not one"),
        ("$set 1\n1 ZQ_A text\n1 ZQ_B other\n", "listed twice"),
        ("$set 1\n1 ZQ_A text\n2 ZQ_A other\n", "given twice"),
        ("$set 1\n1 ZQ_A  \n", "has no text"),
        ("$set 1\n1 ZQ_A " + "x" * 256 + "\n", "longer than a status text"),
        ("$set 1\nabc ZQ_A text\n", "expected 'number name text'"),
    ]

    def test_each_fault_names_its_line(self):
        for text, why in self.CASES:
            with self.subTest(why=why):
                with self.assertRaisesRegex(messages.ListError, f"list:\\d+: .*{re.escape(why)}"):
                    messages.parse(text, "list")

    def test_the_same_number_may_stand_in_two_sets(self):
        entries = messages.parse("$set 1\n84 ZQ_A text\n$set 255\n84 ZQ_B NAME\n", "list")
        self.assertEqual([(s, n) for s, n, _, _ in entries], [(1, 84), (255, 84)])


if __name__ == "__main__":
    unittest.main()
