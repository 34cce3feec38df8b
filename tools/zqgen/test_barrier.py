"""Tests of the barrier's generator: the committed map and headers give one thunk per export, a
name on one side only stops the build, and each shape of call gets its failure return."""

from __future__ import annotations

import re
import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

import barrier  # noqa: E402

ROOT = Path(__file__).resolve().parents[2]

MAP = """/* exports */
ZQAPI_1 {
  global:
    ZQOne;   /* a call */
    ZQTwo;
    FreeZQThing;
    ZQText;
  local: *;
};
"""

HEADER = """/* a header */
#define ZQ_EXPORT __attribute__((visibility("default")))
ZQ_EXPORT int ZQOne(ZQControlStruct *control, const char *name,
                    ZQStatusList *status);
ZQ_EXPORT int ZQTwo(ZQControlStruct *control, ZQStatusList *first, ZQStatusList *second);
ZQ_EXPORT void FreeZQThing(ZQThing *thing, ZQBoolean freeStruct);
ZQ_EXPORT char *ZQText(int msgId);
int NotExported(int x);
"""


def committed() -> tuple[str, list[tuple[str, str]]]:
    headers = sorted((ROOT / "include" / "zq").glob("*.h"))
    return ((ROOT / "src" / "zqapi.map").read_text(encoding="utf-8"),
            [(str(h), h.read_text(encoding="utf-8")) for h in headers])


class CommittedExports(unittest.TestCase):
    def test_every_name_of_the_map_has_a_thunk(self):
        map_text, headers = committed()
        items = barrier.exports(map_text, headers)
        self.assertEqual([e.name for e in items], barrier.map_names(map_text))
        thunks = barrier.render_thunks(items)
        names = barrier.render_names(items)
        for e in items:
            with self.subTest(e.name):
                self.assertTrue(re.search(rf"^\S.*[ *]{e.name}\(.*\) {{$", thunks, re.M))
                self.assertTrue(f"#define {e.name} {barrier.PREFIX}{e.name}\n" in names)

    def test_the_two_status_lists_of_set_get_entry_both_carry_the_message(self):
        items = {e.name: e for e in barrier.exports(*committed())}
        self.assertEqual(barrier.failure(items["ZQSetGetEntry"], "M"),
                         "return zqapi::BarrierFailure(M, seStatus, geStatus);")


class Shapes(unittest.TestCase):
    def test_each_shape_gets_its_failure_return(self):
        items = {e.name: e for e in barrier.exports(MAP, [("x.h", HEADER)])}
        cases = [
            ("ZQOne", "return zqapi::BarrierFailure(M, status);"),
            ("ZQTwo", "return zqapi::BarrierFailure(M, first, second);"),
            ("FreeZQThing", "return;"),
            ("ZQText", "return nullptr;"),
        ]
        for name, expected in cases:
            with self.subTest(name=name):
                self.assertEqual(barrier.failure(items[name], "M"), expected)

    def test_thunks_pass_every_argument_on(self):
        thunks = barrier.render_thunks(barrier.exports(MAP, [("x.h", HEADER)]))
        self.assertIn("int ZQOne(ZQControlStruct *control, const char *name, ZQStatusList *status)",
                      thunks)
        self.assertIn("return zqimpl_ZQOne(control, name, status);", thunks)
        self.assertIn("zqimpl_FreeZQThing(thing, freeStruct);", thunks)
        self.assertIn("catch (const std::bad_alloc &)", thunks)
        self.assertIn(barrier.OTHER_FAILURE, thunks)


class Refusals(unittest.TestCase):
    def refuses(self, map_text: str, header: str, words: str) -> None:
        with self.assertRaises(barrier.BarrierError) as caught:
            items = barrier.exports(map_text, [("x.h", header)])
            for e in items:
                barrier.failure(e, "M")
        self.assertIn(words, str(caught.exception))

    def test_mismatches_and_unreadable_declarations_stop_the_build(self):
        cases = [
            ("a name of the map without a prototype",
             MAP.replace("ZQText;", "ZQText;\n    ZQGone;"), HEADER, "ZQGone"),
            ("a prototype the map does not list",
             MAP, HEADER + "ZQ_EXPORT int ZQExtra(ZQStatusList *status);\n", "ZQExtra"),
            ("a name listed twice", MAP.replace("ZQTwo;", "ZQTwo;\n    ZQOne;"), HEADER, "twice"),
            ("a parameter it cannot read", MAP,
             HEADER.replace("const char *name", "int (*hook)(void)"), "cannot read"),
            ("an int call without a status list", MAP,
             HEADER.replace("ZQControlStruct *control, ZQStatusList *first, ZQStatusList *second",
                            "int a"), "FAILURE_CODES"),
        ]
        for what, map_text, header, words in cases:
            with self.subTest(what):
                self.refuses(map_text, header, words)


if __name__ == "__main__":
    unittest.main()
