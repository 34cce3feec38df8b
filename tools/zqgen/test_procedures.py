"""Tests of the procedure table reader and the stub, lookup and descriptor writers."""

from __future__ import annotations

import re
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

import procedures  # noqa: E402
import xdr_model  # noqa: E402

ROOT = Path(__file__).resolve().parents[2]

SCHEMA = """
struct ZqStatusStruct6 { unsigned int messageType; int messageNum; string messageText<>;
                         string appendedText<256>; };
typedef ZqStatusStruct6 ZqStatusList6<>;
struct ZqStatusStruct { unsigned int messageType; int messageNum; string messageText<256>; };
typedef ZqStatusStruct ZqStatusList<>;
struct ZqA1In { int a; };
struct ZqA1Out { int a; ZqStatusList6 status; };
struct ZqA2Out { int a; ZqStatusList6 status; int after; };
struct ZqOldOut { ZqStatusList status; };
struct ZqTwoOut { ZqStatusList6 first; ZqStatusList6 second; };
struct ZqEnvelope { opaque out<>; unsigned int errorCode; };
"""

TABLE = """
block 2 0 reserved
block 20 10
block 21 16
block tail 22 reserved
total 24
proc 1 zqone 20:ZqA1In/ZqA1Out 21:ZqA1In/ZqA2Out
proc 2 zqtwo until=20 20:ZqA1In/ZqMissingOut
proc 3 zqthree clear 20:ZqA1In/ZqStatusList6
proc 4 zqfour 21:ZqA1In/ZqOldOut
proc 5 zqfive status=second 20:ZqA1In/ZqTwoOut
proc 6 zqsix status=none 20:ZqA1In/ZqEnvelope
"""


def schema():
    return xdr_model.parse_text(xdr_model.Schema(), SCHEMA)


class TableTest(unittest.TestCase):
    def test_slots_follow_blocks_and_procedure_order(self):
        table = procedures.build(TABLE, schema())
        slots = {s.name: s.slot for s in table.stubs}
        self.assertEqual(slots, {"zqone_20": 10, "zqthree_20": 12, "zqfive_20": 13,
                                 "zqsix_20": 14, "zqone_21": 16, "zqthree_21": 17,
                                 "zqfour_21": 18, "zqfive_21": 19, "zqsix_21": 20})
        # The stub whose record is missing is left out and keeps its slot free.
        self.assertEqual(table.skipped, [("zqtwo_20", "ZqMissingOut")])
        self.assertEqual([(b.name, b.size) for b in table.blocks],
                         [("2", 10), ("20", 6), ("21", 6), ("tail", 2)])
        one = {s.version: (s.argument, s.result) for s in table.stubs if s.procedure.number == 1}
        self.assertEqual(one, {20: ("ZqA1In", "ZqA1Out"), 21: ("ZqA1In", "ZqA2Out")})

    def test_strict_fails_on_an_unknown_record(self):
        with self.assertRaisesRegex(procedures.TableError, "zqtwo_20 names the unknown record"):
            procedures.build(TABLE, schema(), strict=True)

    def test_status_members(self):
        table = procedures.build(TABLE, schema())
        status = {s.name: s.status for s in table.stubs}
        self.assertEqual(status["zqone_21"], "status")  # also with members after it
        self.assertEqual(status["zqthree_20"], "")  # the bare list is the record itself
        self.assertIsNone(status["zqfour_21"])  # the older layout is not the caller's list
        self.assertEqual(status["zqfive_20"], "second")
        self.assertIsNone(status["zqsix_20"])

    def test_table_faults_are_reported(self):
        cases = {
            "5 stubs in 3 slots": TABLE.replace("block 21 16", "block 21 13"),
            "procedure 1 also": TABLE + "proc 1 zqagain 20:ZqA1In/ZqA1Out\n",
            "no block": TABLE + "proc 9 zqnine 19:ZqA1In/ZqA1Out\n",
            "unknown word": TABLE + "proc 9 zqnine fast 20:ZqA1In/ZqA1Out\n",
            "no total": TABLE.replace("total 24", ""),
            "after the last version": TABLE + "proc 9 zqnine until=20 21:ZqA1In/ZqA1Out\n",
            "must rise": TABLE.replace("block 21 16", "block 21 9"),
        }
        for message, text in cases.items():
            with self.subTest(message):
                with self.assertRaisesRegex(procedures.TableError, message):
                    procedures.build(text, schema())

    def test_written_c_has_one_function_per_stub_and_a_lookup_per_version(self):
        table = procedures.build(TABLE, schema())
        stubs = procedures.render_stubs(table)
        self.assertEqual(stubs.count("\n{\n"), len(table.stubs))
        self.assertIn("ZqA2Out *zqone_21(ZqA1In *argp, CLIENT *clnt)", stubs)
        self.assertIn("ZqRunClearStub(argp, clnt, 3u,", stubs)
        self.assertIn("ZqRunStub(argp, clnt, 1u, (xdrproc_t)xdr_ZqA1In, (xdrproc_t)xdr_ZqA2Out, "
                      "sizeof(ZqA2Out), 16, ZQ_STUB_SLOT_TOTAL)", stubs)
        lookup = procedures.render_lookup(table)
        self.assertIn("ZQStatusList *ZQGetStatus20(", lookup)
        self.assertIn("->second : NULL;", lookup)
        self.assertIn("if (rpcProc == (ZqStubProc)zqthree_21) return (ZQStatusList *)parmOut;",
                      lookup)
        # The newest version is asked first.
        self.assertLess(lookup.index("ZQGetStatus21(rpcProc, parmOut)) != NULL"),
                        lookup.index("ZQGetStatus20(rpcProc, parmOut)) != NULL"))
        header = procedures.render_header(table)
        self.assertIn("#define ZQ_STUB_SLOT_TOTAL 24", header)
        table_c = procedures.render_descriptors(table)
        self.assertIn('"zqtwo_20: ZqMissingOut",', table_c)

    def test_stub_index_is_written_whole(self):
        table = procedures.build(TABLE + "proc 7 zqa 21:ZqA1In/ZqA1Out\n", schema())
        header = procedures.render_header(table)
        self.assertIn("#define ZQ_STUB_PROCEDURE_LIMIT 8", header)
        self.assertIn("#define ZQ_STUB_VERSION_LIMIT 22", header)
        # zqtwo has no stub (its record is missing): no name for it.
        self.assertIn("#define ZQ_STUB_PROCEDURE_COUNT 6", header)
        table_c = procedures.render_descriptors(table)
        names = re.findall(r'^    \{"(\w+)", (\d+)u\},$', table_c, re.M)
        self.assertEqual(names, [("zqa", "7"), ("zqfive", "5"), ("zqfour", "4"), ("zqone", "1"),
                                 ("zqsix", "6"), ("zqthree", "3")])
        index = [s.name for s in table.stubs]
        row = re.search(r"^    \[1\] = \{(.*)\},$", table_c, re.M).group(1)
        self.assertEqual(row, f"[20] = &kZqStubDescriptors[{index.index('zqone_20')}], "
                              f"[21] = &kZqStubDescriptors[{index.index('zqone_21')}]")
        self.assertNotRegex(table_c, r"^    \[2\] = ")

    def test_command_writes_the_four_files(self):
        import zqgen
        with tempfile.TemporaryDirectory() as tmp:
            x, t = Path(tmp) / "s.x", Path(tmp) / "p.txt"
            x.write_text(SCHEMA)
            t.write_text(TABLE)
            self.assertEqual(zqgen.main(["stubs", "--table", str(t), "--out-dir", tmp, str(x)]), 0)
            for name in zqgen.STUB_OUTPUTS:
                self.assertTrue((Path(tmp) / name).exists(), name)
            self.assertEqual(zqgen.main(["stubs", "--strict", "--table", str(t), "--out-dir", tmp,
                                         str(x)]), 1)


class CommittedTableTest(unittest.TestCase):
    """schema/procedures.txt against the committed schema."""

    @classmethod
    def setUpClass(cls):
        files = sorted((ROOT / "schema").glob("*.x"))
        cls.table = procedures.build((ROOT / "schema" / "procedures.txt").read_text(),
                                     xdr_model.load(files))

    def test_clear_procedures_and_envelope(self):
        clear = {p.number for p in self.table.procedures if p.clear}
        self.assertEqual(clear, {95, 96, 97})
        self.assertEqual([b.size for b in self.table.blocks if b.reserved], [343, 5, 16])

    def test_every_result_the_lookup_answers_is_the_callers_layout(self):
        for s in self.table.stubs:
            if s.status is None:
                self.assertIn(s.procedure.name, ("zqencryptrpc", "zqbegintransaction"), s.name)


if __name__ == "__main__":
    unittest.main()
