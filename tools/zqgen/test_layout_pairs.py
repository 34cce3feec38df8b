"""Tests of the layout pairs: the @caller marks, the checks they give and the faults they catch."""

from __future__ import annotations

import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

import layout_pairs  # noqa: E402
import xdr_model  # noqa: E402

ROOT = Path(__file__).resolve().parents[2]

BASE = """
typedef opaque ZqIdType[16];
struct ZqBytes { unsigned int type; opaque bytes<>; };
struct ZqItem { unsigned int id; string text<>; ZqIdType key; opaque raw<>; };
typedef ZqItem ZqItemList<>;  /* @caller CItemList numItems items */
"""


def pairs_of(text: str) -> list[layout_pairs.Pair]:
    return layout_pairs.build(xdr_model.parse_text(xdr_model.Schema(), text))


class LayoutPairTest(unittest.TestCase):
    def test_members_in_order_with_lists_as_count_and_array(self):
        pairs = pairs_of(BASE.replace(
            "opaque raw<>; };", "opaque raw<>; };  /* @caller CItem id text key rawLen raw */"))
        item = next(p for p in pairs if p.wire == "ZqItem")
        self.assertEqual([(c.caller, c.wire) for c in item.checks],
                         [("id", "id"), ("text", "text"), ("key", "key"),
                          ("rawLen", "raw.raw_len"), ("raw", "raw.raw_val")])
        lst = next(p for p in pairs if p.wire == "ZqItemList")
        self.assertEqual([(c.caller, c.wire) for c in lst.checks],
                         [("numItems", "ZqItemList_len"), ("items", "ZqItemList_val")])

    def test_faults_of_the_marks(self):
        cases = {
            # a list whose element record is not paired
            "unpaired element": BASE,
            "too few names": BASE.replace(
                "opaque raw<>; };", "opaque raw<>; };  /* @caller CItem id text key */"),
            "too many names": BASE.replace(
                "opaque raw<>; };", "opaque raw<>; };  /* @caller CItem id text key a b c */"),
            "converted member that does not exist": BASE.replace(
                "opaque raw<>; };", "opaque raw<>; };  /* @caller CItem id text key a b */")
            + "union ZqU switch (unsigned int t) { case 1: ZqBytes *b; };"
              "  /* @caller CU t u !nothing */",
        }
        for name, text in cases.items():
            with self.subTest(name), self.assertRaises(layout_pairs.PairError):
                pairs_of(text)

    def test_a_converted_arm_needs_no_pair(self):
        text = ("struct ZqBytes { unsigned int type; opaque bytes<>; };"
                "union ZqU switch (unsigned int t) { case 0: void; case 1: ZqBytes *b;"
                " case 2: int i; };  /* @caller CU kind u !b */")
        (pair,) = pairs_of(text)
        self.assertEqual(pair.converted, ["b"])
        self.assertEqual(pair.arms, ["i"])
        with self.assertRaises(layout_pairs.PairError):
            pairs_of(text.replace(" !b", ""))

    def test_checks_compile_and_catch_a_disagreeing_member(self):
        """The generated header against C records that agree, and against one that does not."""
        schema = xdr_model.parse_text(xdr_model.Schema(), BASE.replace(
            "opaque raw<>; };", "opaque raw<>; };  /* @caller CItem id text key rawLen raw */"))
        header = layout_pairs.render(layout_pairs.build(schema))
        wire = ("#include <stdint.h>\ntypedef char ZqIdType[16];\n"
                "typedef struct { unsigned int id; char *text; ZqIdType key;"
                " struct { unsigned int raw_len; char *raw_val; } raw; } ZqItem;\n"
                "typedef struct { unsigned int ZqItemList_len; ZqItem *ZqItemList_val; }"
                " ZqItemList;\n")
        good = ("typedef struct { unsigned int id; char *text; char key[16];"
                " unsigned int rawLen; char *raw; } CItem;\n"
                "typedef struct { unsigned int numItems; CItem *items; } CItemList;\n")
        bad = good.replace("unsigned int rawLen;", "uint64_t rawLen;")
        with tempfile.TemporaryDirectory() as d:
            results = {}
            for name, caller in (("good", good), ("bad", bad)):
                folder = Path(d) / name
                (folder / "zq").mkdir(parents=True)
                (folder / "zq" / "zq.h").write_text(caller)
                (folder / "zq_schema.h").write_text(wire)
                (folder / "pairs.h").write_text(header)
                (folder / "t.cpp").write_text('#include "pairs.h"\n')
                run = subprocess.run(["c++", "-std=c++20", "-fsyntax-only", "-I", str(folder),
                                      str(folder / "t.cpp")], capture_output=True, text=True)
                results[name] = run
        self.assertEqual(results["good"].returncode, 0, results["good"].stderr)
        self.assertNotEqual(results["bad"].returncode, 0)
        self.assertIn("CItem.rawLen and ZqItem.raw.raw_len differ", results["bad"].stderr)

    def test_the_schema_pairs_hold_together(self):
        schema = xdr_model.load(sorted((ROOT / "schema").glob("*.x")))
        pairs = {p.wire: p for p in layout_pairs.build(schema)}
        self.assertIn("ZqFieldValueList", pairs)
        self.assertIn("byteListVal", pairs["ZqValueStruct"].converted)


if __name__ == "__main__":
    unittest.main()
