"""Tests of zqgen's schema model, its wire samples, and of the committed schema itself."""

import glob
import re
import struct
import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

import wire_sample  # noqa: E402
import xdr_model  # noqa: E402

ROOT = Path(__file__).resolve().parents[2]
SCHEMA_FILES = sorted(glob.glob(str(ROOT / "schema" / "*.x")))


def parse(text):
    schema = xdr_model.parse_text(xdr_model.Schema(), text, "t.x")
    schema.check_references()
    return schema


class ParserTest(unittest.TestCase):
    def test_forms_of_every_declaration(self):
        s = parse("""
            const MAXN = 31;
            typedef opaque ZqName[MAXN];
            typedef opaque ZqText<>;
            typedef ZqName ZqNameList<>;
            struct ZqRec {
                unsigned int count;
                int delta;
                unsigned char flag;
                string label<255>;
                string note<>;
                double real;
                char vector[8];
                ZqRec *next;
                ZqNameList names;
            };
        """)
        forms = [m.wire_form() for m in s.records["ZqRec"].members]
        self.assertEqual(forms, ["u_int", "int", "u_char", "string<255>", "string", "double",
                                 "char[8]", "ZqRec optional", "ZqNameList"])
        self.assertEqual(s.records["ZqName"].body.wire_form(), "opaque[31]")
        self.assertEqual(s.records["ZqText"].body.wire_form(), "bytes")
        self.assertEqual(s.records["ZqNameList"].body.wire_form(), "ZqName list")
        self.assertEqual(s.constants["MAXN"], 31)

    def test_union_arms_and_shared_cases(self):
        s = parse("""
            union ZqU switch (unsigned int tag) {
            case 0: case 30:
                void;
            case 1: case 0x0C:
                unsigned int fieldId;
            case 2:
                string text<>;
            };
        """)
        u = s.records["ZqU"]
        self.assertEqual(u.discriminant.name, "tag")
        self.assertEqual([a.cases for a in u.arms], [[0, 30], [1, 12], [2]])
        self.assertEqual(u.arm_for(12).name, "fieldId")
        self.assertIsNone(u.arm_for(7))
        self.assertEqual(u.arm_for(30).kind, "void")

    def test_header_only_records_are_handwritten(self):
        s = parse("""
            #ifdef RPC_XDR
            %#include "hooks.h"
            #endif
            #ifdef RPC_HDR
            typedef opaque ZqName15[255];   /* @wire string<254> */
            struct ZqGuard {                /* @wire none */
                int junk;
            };
            #else
            typedef int ZqRoutineOnly;
            #endif
            struct ZqBuf {
                opaque buffer<>;            /* @wire bytes, unconverted */
            };
        """)
        self.assertEqual([r.name for r in s.handwritten()], ["ZqName15", "ZqGuard"])
        self.assertNotIn("ZqRoutineOnly", s.records)
        self.assertEqual(s.records["ZqName15"].wire, "string<254>")
        self.assertEqual(s.records["ZqGuard"].wire, "none")
        self.assertEqual(s.records["ZqBuf"].members[0].wire_form(), "bytes, unconverted")

    def test_enum(self):
        s = parse("enum ZqKind { ZQ_A = 1, ZQ_B = 2 };\nconst ZQ_C = ZQ_B;")
        self.assertEqual(s.records["ZqKind"].values, {"ZQ_A": 1, "ZQ_B": 2})
        self.assertEqual(s.constants["ZQ_C"], 2)

    def test_errors_name_file_and_line(self):
        cases = [
            ("struct A { int x; };\nstruct A { int y; };", r"t\.x:2: A already defined"),
            ("union U switch (int d) {\ncase 1: int a;\ncase 1: int b;\n};", r"case 1 of U"),
            ("struct A { ZqMissing m; };", r"unknown type ZqMissing"),
            ("struct A { B b; };\nstruct B { int x; };", r"uses B before its definition"),
            ("#ifdef RPC_HDR\nstruct A { int x; };", r"unterminated"),
            ("#ifdef SOMETHING\n#endif", r"only RPC_HDR and RPC_XDR"),
            ("struct A { string s; };", r"needs a size"),
            ("struct A { int x };", r"expected ';'"),
        ]
        for text, message in cases:
            with self.subTest(text=text):
                with self.assertRaisesRegex(xdr_model.SchemaError, message):
                    parse(text)

    def test_optional_member_may_name_a_later_record(self):
        s = parse("struct A { B *b; };\nstruct B { A *a; };")
        self.assertEqual(s.records["A"].members[0].wire_form(), "B optional")


class SampleTest(unittest.TestCase):
    def test_name_list_of_the_string_form(self):
        s = parse("""
            #ifdef RPC_HDR
            typedef opaque ZqName15[255];   /* @wire string<254> */
            #endif
            typedef ZqName15 ZqNameList15<>;
        """)
        data = wire_sample.SampleWriter(s).record(s.records["ZqNameList15"], 0)
        # count 2, then each name as length 2, "ab" and two padding bytes
        self.assertEqual(data.hex(), "00000002" "00000002" "61620000" "00000002" "61620000")

    def test_union_sample_per_arm_and_recursion_ends(self):
        s = parse("""
            union ZqQ switch (unsigned int op) {
            case 0: void;
            case 3: ZqQ *notQual;
            case 5: unsigned int fieldId;
            };
        """)
        samples = [d for name, label, d in wire_sample.samples(s)]
        self.assertEqual(samples[0], struct.pack(">I", 0))
        words = struct.unpack(">%dI" % (len(samples[1]) // 4), samples[1])
        # not, present, not, present, ... down to the depth limit, then absent.
        self.assertEqual(words, (3, 1) * wire_sample.OPTIONAL_DEPTH + (3, 0))
        self.assertEqual(samples[2], struct.pack(">II", 5, 1))


class PlainHeaderTest(unittest.TestCase):
    def test_every_routine_is_renamed_and_declared_as_rpcgen_declares_it(self):
        import tempfile
        import zqgen
        with tempfile.TemporaryDirectory() as tmp:
            x = Path(tmp) / "t.x"
            x.write_text("typedef opaque ZqName[31];\nstruct ZqRec { ZqName n; };\n")
            names, decls = Path(tmp) / "names.h", Path(tmp) / "decls.h"
            self.assertEqual(zqgen.main(["plain", "--names", str(names), "--decls", str(decls),
                                         str(x)]), 0)
            self.assertIn("#define xdr_ZqRec zqplain_xdr_ZqRec", names.read_text())
            text = decls.read_text()
            self.assertIn("bool_t zqplain_xdr_ZqName(XDR *, ZqName);", text)
            self.assertIn("bool_t zqplain_xdr_ZqRec(XDR *, ZqRec *);", text)
            x.write_text("struct ZqRec { ZqMissing m; };\n")
            self.assertEqual(zqgen.main(["records", str(x)]), 1)


class CommittedSchemaTest(unittest.TestCase):
    """The schema in schema/*.x as the build sees it."""

    @classmethod
    def setUpClass(cls):
        cls.schema = xdr_model.load(SCHEMA_FILES)

    def test_records_of_every_family_are_present(self):
        expected = """ZqBoolean ZqNameType15 ZqNameList15 ZqTextStringList ZqLocaleList12
            ZqValueStruct ZqAttachStruct8 ZqLocStruct11 ZqPropListList ZqCurrencyStruct
            ZqPasswordTypePre12 ZqFieldValueStruct ZqViewSchema12 ZqVendorSchema12
            ZqControlStruct6 ZqControlStruct11 ZqControlStruct12 ZqStatusList6
            ZqStatusListList6 ZqMessageStruct ZqQualifierStruct8 ZqFieldValueOrArithStruct8
            ZqQueryValueStruct ZqWorkflowConnectList8 ZqEntryListFieldValueList6
            ZqGetEntry12In ZqGetEntry12Out ZqMergeEntry18In ZqSetGetEntry15Out
            ZqStatusOnly6Out ZqStatusOnly11Out ZqStatusOnly12Out ZqGetEntryBLOB6In
            ZqRandomBytes ZqPreMasterKey ZqsGuardOpaqueOn ZqsGuardOpaqueOff""".split()
        missing = [name for name in expected if name not in self.schema.records]
        self.assertEqual(missing, [])

    def test_handwritten_records_have_routines_in_src_wire(self):
        sources = "".join(p.read_text() for p in (ROOT / "src" / "wire").glob("*.cpp"))
        defined = set(re.findall(r"bool_t (xdr_Zq\w+)\(", sources))
        handwritten = {"xdr_" + r.name for r in self.schema.handwritten()}
        self.assertEqual(handwritten - defined, set())
        generated = {"xdr_" + r.name for r in self.schema.generated()}
        self.assertEqual(generated & defined, set(), "a generated routine is also written by hand")

    def test_call_records_carry_the_control_record_of_their_layout(self):
        # Layouts up to 10 carry the version-6 control record, 11 its own, 12 on the version-12
        # one. Only internal server calls (ZqI...) and the user and group calls, which begin with
        # the source machine, may go without one; results carry a status list (not always as
        # their last member).
        bare = re.compile(r"ZqI[A-Z]\w*|Zq(Create|Delete)(User|Group)\d+In")
        for r in self.schema.records.values():
            m = re.fullmatch(r"Zq\w+?(\d+)(In|Out)", r.name)
            if not m or r.kind != "struct":
                continue
            layout = int(m.group(1))
            if layout <= 10:
                control = "ZqControlStruct6"
            elif layout == 11:
                control = "ZqControlStruct11"
            else:
                control = "ZqControlStruct12"
            with self.subTest(record=r.name):
                if r.members[0].name != "control":
                    self.assertTrue(bare.fullmatch(r.name), "no control record")
                else:
                    self.assertEqual(r.members[0].type, control)
                    if m.group(2) == "Out":
                        self.assertTrue(
                            any(x.type.startswith("ZqStatusList") for x in r.members),
                            "no status list")
                schema = [x for x in r.members if x.name == "schema" and x.type == "string"]
                if schema:
                    self.assertEqual(schema[0].bound, 31 if layout in (6, 7) else 255)

    def test_unions_have_no_default_arm(self):
        for r in self.schema.records.values():
            if r.kind == "union":
                self.assertIsNone(r.default, r.name)

    def test_every_record_has_a_sample(self):
        names = {name for name, _, _ in wire_sample.samples(self.schema)}
        self.assertEqual(names, set(self.schema.records))


if __name__ == "__main__":
    unittest.main()
