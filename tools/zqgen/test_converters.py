"""Tests of the converter derivation: member classes, the nested table, overrides, the errors that
stop the generator, and the C written for one hop."""

from __future__ import annotations

import sys
import unittest
from pathlib import Path
from unittest import mock

sys.path.insert(0, str(Path(__file__).resolve().parent))

import converters  # noqa: E402
import procedures  # noqa: E402
import xdr_model  # noqa: E402

SCHEMA = """
struct ZqControlStruct12 { int cacheId; string user<>; };
typedef opaque ZqNameType8[255];
struct ZqInnerOld { int a; string text<>; };
struct ZqInnerSame { int b; string words<40>; };
struct ZqInnerNew { int a; string text<>; int added; };
struct ZqThing20In { ZqControlStruct12 control; int kept; ZqNameType8 name; ZqInnerOld inner;
                     int gone; };
struct ZqThing21In { ZqControlStruct12 control; int kept; ZqNameType8 name; ZqInnerNew inner;
                     int fresh; };
struct ZqOther20Out { ZqControlStruct12 control; ZqInnerSame same; };
struct ZqOther21Out { ZqControlStruct12 control; ZqInnerSame same; unsigned int mask; };
"""

TABLE = """
block 20 0
block 21 10
total 20
proc 1 zqthing 20:ZqThing20In/ZqOther20Out 21:ZqThing21In/ZqOther21Out
"""


def plan(nested=None, overrides=None, hops=range(20, 21)):
    schema = xdr_model.parse_text(xdr_model.Schema(), SCHEMA)
    _, _, procs = procedures.parse(TABLE)
    with mock.patch.dict(converters.NESTED, nested or {}, clear=True), \
            mock.patch.dict(converters.OVERRIDES, overrides or {}, clear=True):
        return converters.build(procs, schema, hops), schema


class Derivation(unittest.TestCase):
    def test_a_pair_without_a_row_stops_the_generator(self):
        with self.assertRaisesRegex(converters.ConverterError,
                                    "no nested converter for ZqInnerNew -> ZqInnerOld"):
            plan()

    def test_member_classes_and_names(self):
        rows = {("ZqInnerNew", "ZqInnerOld"): "V21ToV20ZqInner",
                ("ZqInnerOld", "ZqInnerNew"): "V20ToV21ZqInner"}
        p, _ = plan(rows)
        by_name = {c.name: c for c in p.converters}
        self.assertEqual(set(by_name), {"V21ToV20ZqThingIn", "V20ToV21ZqThingIn",
                                        "V20ToV21ZqOtherOut", "V21ToV20ZqOtherOut"})
        down = {s.name: s for s in by_name["V21ToV20ZqThingIn"].steps}
        self.assertEqual(down["control"].kind, "same")
        self.assertEqual(down["name"].kind, "same")
        self.assertEqual((down["inner"].kind, down["inner"].nested), ("converted", "V21ToV20ZqInner"))
        self.assertEqual(down["gone"].kind, "new")
        self.assertEqual(down["fresh"].kind, "dropped")
        up = {s.name: s.kind for s in by_name["V20ToV21ZqOtherOut"].steps}
        self.assertEqual(up, {"control": "same", "same": "same", "mask": "new"})
        self.assertEqual([r.name for r in p.resets], ["ResetV20ZqThingIn"])
        self.assertEqual([s.name for s in p.resets[0].copies], ["control", "kept", "name"])
        # A record built by a converter is cleaned by releasing what the converter built.
        cleans = {c.name: c.builder.name for c in p.cleans}
        self.assertEqual(cleans, {"CleanV21ZqThingIn": "V20ToV21ZqThingIn",
                                  "CleanV21ZqOtherOut": "V20ToV21ZqOtherOut"})

    def test_rule_rows_name_the_forward_converters_and_their_buffers(self):
        rows = {("ZqInnerNew", "ZqInnerOld"): "V21ToV20ZqInner",
                ("ZqInnerOld", "ZqInnerNew"): "V20ToV21ZqInner"}
        p, _ = plan(rows)
        _, _, procs = procedures.parse(TABLE)
        text = converters.render_rows(p, procs, 20).splitlines()[1:]
        self.assertEqual(text, [
            'ZQ_HOP_ARGUMENT_ROW("zqthing", V21ToV20ZqThingIn, ZqGenReleaseV21ToV20ZqThingIn, '
            '"ptrZqThing20In", nullptr, ZqThing20In)',
            'ZQ_HOP_RESULT_ROW("zqthing", V20ToV21ZqOtherOut, ZqGenReleaseV20ToV21ZqOtherOut, '
            '"ptrZqOther21Out", ZqGenReleaseV21ToV20ZqOtherOut, ZqOther21Out)'])
        # A change without a generated converter is named, never left out silently.
        with mock.patch.dict(converters.HAND_WRITTEN, {"V21ToV20ZqThingIn": "by hand"}):
            p, _ = plan(rows)
        self.assertIn('ZQ_HOP_OTHER_ROW(ARGUMENT, "zqthing", V21ToV20ZqThingIn)',
                      converters.render_rows(p, procs, 20))

    def test_layout_equal_types_are_block_copied(self):
        schema = SCHEMA.replace("struct ZqInnerNew { int a; string text<>; int added; };",
                                "struct ZqInnerNew { int a; string text<99>; };")
        with mock.patch.object(sys.modules[__name__], "SCHEMA", schema):
            p, s = plan()
        conv = next(c for c in p.converters if c.name == "V21ToV20ZqThingIn")
        step = next(x for x in conv.steps if x.name == "inner")
        self.assertEqual(step.kind, "equal")
        text = "\n".join(converters.render_converter(converters.Layouts(s), conv))
        self.assertIn("_Static_assert(sizeof poDest->inner == sizeof poSrc->inner", text)
        self.assertIn("memcpy(&poDest->inner, &poSrc->inner, sizeof poDest->inner);", text)

    def test_pending_nested_converters_leave_the_converter_out(self):
        rows = {("ZqInnerNew", "ZqInnerOld"): converters.Pending("V21ToV20ZqInner"),
                ("ZqInnerOld", "ZqInnerNew"): "V20ToV21ZqInner"}
        p, s = plan(rows)
        down = next(c for c in p.converters if c.name == "V21ToV20ZqThingIn")
        self.assertTrue(down.left_out)
        self.assertIn("left-out needs V21ToV20ZqInner", converters.render_names(p))
        self.assertNotIn("int V21ToV20ZqThingIn(", converters.render_header(p))

    def test_overrides_must_name_a_converter_and_a_member(self):
        rows = {("ZqInnerNew", "ZqInnerOld"): "A", ("ZqInnerOld", "ZqInnerNew"): "B"}
        with self.assertRaisesRegex(converters.ConverterError, "which no hop has"):
            plan(rows, {"V21ToV20ZqNothingIn": {"refuse_if_set": ("x", 1)}})
        with self.assertRaisesRegex(converters.ConverterError, "not such a member"):
            plan(rows, {"V21ToV20ZqThingIn": {"nested": {"missing": "C"}}})

    def test_steps_run_in_order_and_the_latest_failure_wins(self):
        rows = {("ZqInnerNew", "ZqInnerOld"): "V21ToV20ZqInner",
                ("ZqInnerOld", "ZqInnerNew"): "V20ToV21ZqInner"}
        p, s = plan(rows, {"V21ToV20ZqThingIn": {"refuse_if_set": ("fresh", 288)}})
        conv = next(c for c in p.converters if c.name == "V21ToV20ZqThingIn")
        lines = converters.render_converter(converters.Layouts(s), conv)
        text = "\n".join(lines)
        refuse = text.index("if (poSrc->fresh != 0) return 288;")
        copy = text.index("poDest->kept = poSrc->kept;")
        nested = text.index("if ((r = V21ToV20ZqInner(&poSrc->inner, &poDest->inner)) != 0) result = r;")
        zero = text.index("memset(&poDest->gone, 0, sizeof poDest->gone);")
        self.assertLess(refuse, copy)
        self.assertLess(copy, nested)
        self.assertLess(nested, zero)


if __name__ == "__main__":
    unittest.main()
