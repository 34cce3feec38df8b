"""Tests of the barrier generator: the committed map and headers give one thunk per export with
the failure return of its shape, and every mismatch between the two lists (or a prototype the
generator cannot read) is refused, so no exported name can be left without its barrier."""

from __future__ import annotations

import re
import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

import barrier  # noqa: E402

ROOT = Path(__file__).resolve().parents[2]


def committed():
    headers = sorted((ROOT / "include" / "zq").glob("*.h"))
    return ((ROOT / "src" / "zqapi.map").read_text(encoding="utf-8"),
            [(str(h), h.read_text(encoding="utf-8")) for h in headers])


def thunk_of(text: str, name: str) -> str:
    start = text.index(f"{name}(", text.index(f"{barrier.PREFIX}{name}(") + 1)
    return text[start:text.index("\n}\n", start)]


MAP = """ZQAPI_1 {
  global:
    ZQGetThing; /* a comment */
    FreeZQThing;
  local:
    *;
};
"""
HEADER = """/* ZQ_EXPORT int ZQInAComment(void); */
#define ZQ_EXPORT __attribute__((visibility("default")))
ZQ_EXPORT int ZQGetThing(ZQControlStruct *control, char *name,
                         ZQStatusList *status);
ZQ_EXPORT void FreeZQThing(ZQThing *value, ZQBoolean freeStruct);
"""


class CommittedExports(unittest.TestCase):
    def setUp(self):
        map_text, headers = committed()
        self.items = barrier.exports(map_text, headers)
        self.thunks = barrier.render_thunks(self.items)
        self.names = barrier.render_names(self.items)

    def test_every_name_of_the_map_has_its_thunk_and_renaming(self):
        map_text, _ = committed()
        listed = barrier.map_names(map_text)
        self.assertEqual([e.name for e in self.items], listed)
        defined = re.findall(r"^#define (\w+) zqimpl_(\w+)$", self.names, re.M)
        self.assertEqual([a for a, _ in defined], listed)
        self.assertTrue(all(a == b for a, b in defined))
        for name in listed:
            self.assertIn(f"{name}(", self.thunks)

    def test_failure_returns_follow_the_shape_of_the_call(self):
        cases = [
            ("ZQGetEntry", "return zqapi::BarrierFailure(ZQ_ERROR_NO_MEMORY, status);"),
            ("ZQSetGetEntry",
             "return zqapi::BarrierFailure(ZQ_ERROR_NO_MEMORY, seStatus, geStatus);"),
            ("ZQDecodeZQQualifierStruct",
             "return zqapi::BarrierFailure(ZQ_ERROR_COPY_NO_MEMORY, status);"),
            ("ZQGetTextForErrorMessage", "return nullptr;"),
            ("FreeZQValueStruct", "return;"),
        ]
        for name, statement in cases:
            with self.subTest(name=name):
                body = thunk_of(self.thunks, name)
                self.assertIn("catch (const std::bad_alloc &)", body)
                self.assertIn(statement, body)
                self.assertIn("catch (...)", body)

    def test_calls_with_status_lists_fold_in_what_their_lists_lost(self):
        cases = [
            ("ZQGetEntry", "return zqapi::CallLosses::Fold(zqimpl_ZQGetEntry(", ", status);"),
            ("ZQSetGetEntry", "return zqapi::CallLosses::Fold(zqimpl_ZQSetGetEntry(",
             ", seStatus, geStatus);"),
            ("FreeZQStatusList", None, None),
            ("ZQGetTextForErrorMessage", None, None),
        ]
        for name, start, end in cases:
            with self.subTest(name=name):
                body = thunk_of(self.thunks, name)
                if start is None:
                    self.assertNotIn("CallLosses", body)
                    continue
                self.assertIn("    zqapi::CallLosses losses;\n    try {", body)
                line = next(l.strip() for l in body.splitlines() if start in l)
                self.assertTrue(line.endswith(end), line)

    def test_the_tables_name_only_exports(self):
        barrier.check_tables(self.items)
        small = barrier.exports(MAP, [("thing.h", HEADER)])
        with self.assertRaises(barrier.BarrierError):
            barrier.check_tables(small)

    def test_the_thunks_are_compiled_without_the_renamings(self):
        self.assertIn("#ifndef ZQ_BARRIER_THUNKS", self.names)


class Refusals(unittest.TestCase):
    def test_a_small_pair_reads(self):
        items = barrier.exports(MAP, [("thing.h", HEADER)])
        self.assertEqual([(e.name, e.ret) for e in items],
                         [("ZQGetThing", "int"), ("FreeZQThing", "void")])
        self.assertEqual(items[0].statuses(), ["status"])

    def test_each_mismatch_stops_the_build(self):
        cases = [
            ("a map name without prototype", MAP.replace("FreeZQThing;", "FreeZQThing;\n    ZQLost;"),
             HEADER, "without a ZQ_EXPORT prototype: ZQLost"),
            ("a prototype the map does not list", MAP,
             HEADER + "ZQ_EXPORT int ZQExtra(ZQStatusList *status);\n",
             "the map does not list: ZQExtra"),
            ("a name declared twice", MAP, HEADER + HEADER, "declared ZQ_EXPORT twice"),
            ("a name listed twice", MAP.replace("FreeZQThing;", "FreeZQThing;\n    ZQGetThing;"),
             HEADER, "lists ZQGetThing twice"),
            ("an int call without a status list", MAP,
             HEADER.replace("ZQStatusList *status", "int *status"), "without a status list"),
            ("a parameter it cannot read", MAP,
             HEADER.replace("char *name", "int (*callback)(void *)"), "cannot read"),
            ("a return type without a failure value", MAP,
             HEADER.replace("ZQ_EXPORT int", "ZQ_EXPORT double"), "no failure return"),
        ]
        for what, map_text, header, message in cases:
            with self.subTest(what=what):
                with self.assertRaises(barrier.BarrierError) as err:
                    items = barrier.exports(map_text, [("thing.h", header)])
                    barrier.render_thunks(items)
                self.assertIn(message, str(err.exception))


if __name__ == "__main__":
    unittest.main()
