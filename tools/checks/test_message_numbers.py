"""Tests of the message-number check: each way of writing a message number in place of its name
is found, a name without a catalogue text is found, and the committed sources pass."""

from __future__ import annotations

import contextlib
import io
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

import message_numbers  # noqa: E402

ROOT = Path(__file__).resolve().parents[2]
LIST = ROOT / "catalog" / "messages.txt"

# (file under src/, code, what the check reports; None: nothing)
CASES = [
    ("check/a.cpp", "return Fail(status, 8974);", "Fail with message number 8974"),
    ("check/a.cpp", "return FailId(status, 9983, ref.fieldId);", "FailId with message number 9983"),
    ("check/a.cpp", "return Then(rc, status, esclFlag ? 284 : ZQ_ERROR_NO_MEMORY);",
     "Then with message number 284"),
    ("check/a.cpp", "return EmptyList(nullOK, 106, status);", "EmptyList with message number 106"),
    ("check/a.cpp", "Named(value->serverName, 159, kServerWidth, status);",
     "Named with message number 159"),
    ("check/a.cpp", "return ComList(l, n, nullOK, ZQ_ERROR_NO_MEMORY, 8709, status, f);",
     "ComList with message number 8709"),
    ("check/a.cpp", "InRange(ZQ_DATA_TYPE_COLUMN, ZQ_AT(columnLimits.dataSource), 0, 4, 118),",
     "InRange with message number 118"),
    ("check/a.cpp", "InRange(ZQ_DATA_TYPE_COLUMN, ZQ_AT(columnLimits.colLength), 0, 255),", None),
    ("check/a.cpp", "if (Empty(value->name)) return 102;", "message number 102"),
    ("check/a.cpp", "int own = Empty(m.macroName) ? 196 : 0;", "message number 196"),
    ("check/a.cpp", "number = 197;", "message number 197"),
    ("check/a.cpp", "{&ZQFilterActionNotifyAdvanced::from, 8974},", "message number 8974"),
    ("check/a.cpp", "{ZQ_FILTER_ACTION_MESSAGE, 46, FilterMessage},", "message number 46"),
    ("check/a.cpp", "{ZQ_FILTER_ACTION_LOG, 0, FilterLog},", None),
    ("check/a.cpp", "constexpr int kNoUser = 149, kNoServer = 150;", "local message number"),
    ("check/a.cpp", "constexpr size_t kNameWidth = 255;", None),
    ("check/a.cpp", "// a count without its array is 165: Fail(status, 165)", None),
    ("check/a.cpp", "return Fail(status, ZQ_ERROR_NO_MEMORY);", None),
    ("core/a.cpp", "ZQAddErrorMessage(status, ZQ_RETURN_ERROR, 623, \"\");",
     "ZQAddErrorMessage with message number 623"),
    ("core/a.cpp", "a.fail(90, server);", "fail with message number 90"),
    ("core/a.cpp", "AddCutText(status, 91, text);", "AddCutText with message number 91"),
    ("codec/a.cpp", "return c.Fail(402, \"(bad)\");", "Fail with message number 402"),
    ("codec/a.cpp", "return c.Fail(ZQ_ERROR_BAD_TEXT_FORMAT, \"(%s)\", start, 220);", None),
    ("core/a.cpp", "return Fail(s, 3);", None),  # not a check step outside src/check
    ("core/a.cpp", "constexpr int kMsgNoUser = ZQ_ERROR_NO_USER;", "local message number"),
    ("core/a.cpp", "#define ZQ_ERR_NO_MEMORY 300", "local message number"),
    ("core/a.cpp", "return ZQ_ERROR_NOT_A_LISTED_NAME;",
     "ZQ_ERROR_NOT_A_LISTED_NAME has no text in the message list"),
    ("core/a.cpp", "return ZQ_ERROR_NO_MEMORY + ZQ_MSG_SET_MESSAGES;", None),
]

# Numbers behind names, and helpers found by their bodies: ({file under src/: code}, what the
# check reports as "file:line: ..."; None: nothing).
NAMED_CASES = [
    ({"versions/conv.h": "#define ZQ_CONV_BAD_TAG 310\n",
      "versions/a.cpp": "int f() {\n  return ZqAddWireStatus(s, 2, ZQ_CONV_BAD_TAG);\n}\n"},
     "a.cpp:2: ZqAddWireStatus with message number ZQ_CONV_BAD_TAG (= 310)"),
    ({"versions/conv.h": "#define ZQ_CONV_QUERY_TOO_NEW (9995)\n",
      "api/a.cpp": "constexpr int kCannotCarry = ZQ_CONV_QUERY_TOO_NEW;\n"
                   "int f() { return ZQAddErrorMessage(s, 2, kCannotCarry, \"\"); }\n"},
     "a.cpp:2: ZQAddErrorMessage with message number kCannotCarry (= 9995)"),
    ({"versions/conv.h": "#define ZQ_CONV_BAD_TAG ZQ_ERROR_NO_MEMORY\n",
      "versions/a.cpp": "int f() {\n  return ZqAddWireStatus(s, 2, ZQ_CONV_BAD_TAG);\n}\n"},
     None),
    ({"api/a.cpp": "int Refuse(ZQStatusList *status, int number) {\n"
                   "    return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, number, \"\");\n}\n"
                   "int Again(ZQStatusList *status, const char *t, int n) { return Refuse(status, n); }\n"
                   "int f() { return Again(s, \"x\", 8401); }\n"},
     "a.cpp:5: Again with message number 8401"),
    ({"api/a.cpp": "int f() {\n  return ZQAddErrorMessageF(s, 2, 9004, \"%u\", id);\n}\n"},
     "a.cpp:2: ZQAddErrorMessageF with message number 9004"),
    ({"check/a.cpp": "constexpr size_t kWidth = 255, kShort = 20;\n"
                     "int f() { return Named(v, ZQ_ERROR_NO_MEMORY, kWidth, status); }\n"},
     None),
    ({"api/b.cpp": "constexpr int kLimit = 310;\n",
      "api/a.cpp": "int f(int kLimit) { return ZQAddErrorMessage(s, 2, kLimit, \"\"); }\n"},
     None),
    ({"core/steps.h": "inline int Refused(ZQStatusList *s, int n) { return ZQAddErrorId(s, 2, n); }\n",
      "core/a.cpp": "int f() {\n  return Refused(s, 91);\n}\n",
      "api/a.cpp": "int f() {\n  return Refused(s, 91);\n}\n"},
     "core/a.cpp:2: Refused with message number 91"),
]


def run(src: Path, listing: Path):
    out = io.StringIO()
    with contextlib.redirect_stdout(out):
        rc = message_numbers.main(str(src), str(listing))
    return rc, out.getvalue()


class Findings(unittest.TestCase):
    def assertFinds(self, files: dict, expected: str | None):
        """The check over files ({path under src/: code}) reports expected alone, or nothing."""
        with tempfile.TemporaryDirectory() as tmp:
            for where, code in files.items():
                path = Path(tmp) / where
                path.parent.mkdir(parents=True, exist_ok=True)
                path.write_text(code, encoding="utf-8")
            rc, out = run(Path(tmp), LIST)
        if expected is None:
            self.assertEqual((rc, out), (0, ""))
        else:
            self.assertEqual(rc, 1)
            self.assertIn(expected, out)

    def test_each_form(self):
        for where, code, expected in CASES:
            with self.subTest(code=code):
                self.assertFinds({where: f"int f() {{\n{code}\n}}\n"},
                                 expected and f"a.cpp:2: {expected}")

    def test_named_numbers_and_found_helpers(self):
        for files, expected in NAMED_CASES:
            with self.subTest(files=files):
                self.assertFinds(files, expected)


class CommittedSources(unittest.TestCase):
    def test_pass(self):
        self.assertEqual(run(ROOT / "src", LIST), (0, ""))

    def test_fail_when_a_used_name_loses_its_text(self):
        lines = LIST.read_text(encoding="utf-8").splitlines(keepends=True)
        kept = [l for l in lines if " ZQ_ERROR_BAD_NOTIFY_PRIORITY " not in l]
        self.assertEqual(len(kept), len(lines) - 1)
        with tempfile.TemporaryDirectory() as tmp:
            listing = Path(tmp) / "messages.txt"
            listing.write_text("".join(kept), encoding="utf-8")
            rc, out = run(ROOT / "src", listing)
        self.assertEqual(rc, 1)
        self.assertIn("action_checks.cpp", out)
        self.assertIn("ZQ_ERROR_BAD_NOTIFY_PRIORITY has no text in the message list", out)


if __name__ == "__main__":
    unittest.main()
