// Encodings of the base, value, control, qualifier and entry records compared with the bytes
// their record tables give, each also checked against the plain reference, and the unions'
// failing tags and the attachment layouts by server version.
#include "wire_fixture.h"

namespace wiretest {
namespace {

#define PROC(name) reinterpret_cast<xdrproc_t>(xdr_##name)
#define PLAIN(name) reinterpret_cast<xdrproc_t>(zqplain_xdr_##name)

class RecordBytes : public WireTest {
  protected:
    // Encodes with our routine, checks the plain reference gives the same bytes, returns them.
    template <class T>
    Bytes Both(xdrproc_t ours, xdrproc_t plain, T *record) {
        Bytes a, b;
        EXPECT_TRUE(Encode(ours, record, &a));
        EXPECT_TRUE(Encode(plain, record, &b));
        EXPECT_EQ(ToHex(a), ToHex(b));
        return a;
    }
};

Bytes Text(const char *s) {
    size_t n = strlen(s);
    Bytes out = Words({static_cast<uint32_t>(n)});
    out.insert(out.end(), s, s + n);
    while (out.size() % 4) out.push_back(0);
    return out;
}

TEST_F(RecordBytes, BaseTypes) {
    ZqBoolean flag = 1;
    EXPECT_EQ(ToHex(Both(PROC(ZqBoolean), PLAIN(ZqBoolean), &flag)), "00000001");

    ZqNameType8 name{};
    strcpy(name, "Form");
    Bytes wire = Both(PROC(ZqNameType8), PLAIN(ZqNameType8), name);
    ASSERT_EQ(wire.size(), 256u);
    EXPECT_EQ(ToHex(Bytes(wire.begin(), wire.begin() + 5)), "466f726d00");
    EXPECT_EQ(std::count(wire.begin() + 4, wire.end(), 0), 252);

    ZqNameType15 names[2]{};
    strcpy(names[0], "ab");
    strcpy(names[1], "cdefg");
    ZqNameList15 list{2, names};
    EXPECT_EQ(ToHex(Both(PROC(ZqNameList15), PLAIN(ZqNameList15), &list)),
              "00000002"
              "00000002"
              "61620000"
              "00000005"
              "6364656667000000");

    ZqNameList15 empty{0, nullptr};
    EXPECT_EQ(ToHex(Both(PROC(ZqNameList15), PLAIN(ZqNameList15), &empty)), "00000000");
    ZqNameList15 decoded{};
    ASSERT_TRUE(Decode(PROC(ZqNameList15), Words({0}), &decoded));
    EXPECT_EQ(decoded.ZqNameList15_val, nullptr);

    char text[] = "abc";
    ZqTextString counted{4, text};  // equal code sets: the caller's count goes unchanged
    EXPECT_EQ(ToHex(Both(PROC(ZqTextString), PLAIN(ZqTextString), &counted)), "0000000461626300");
}

// Empty texts as the plain reference needs them (it refuses NULL strings).
char gEmpty[1] = "";
void EmptyLocale(ZqLocalizationInfo &l) {
    l.locale = l.charSet = l.timeZone = l.customDateFormat = l.customTimeFormat = l.separators =
        gEmpty;
}

TEST_F(RecordBytes, TheEmptyControlRecords) {
    // NULL texts go out as empty strings: 25 words, every one zero.
    ZqControlStruct12 c12{};
    Bytes ours;
    ASSERT_TRUE(Encode(PROC(ZqControlStruct12), &c12, &ours));
    EXPECT_EQ(ToHex(ours), ToHex(Bytes(100, 0)));
    // The platform primitive refuses NULL (and the sanitizer's wrapper reads it), so the plain
    // reference is given empty texts.
    c12.user = c12.password = c12.impersonation = gEmpty;
    EmptyLocale(c12.localeInfo);
    EXPECT_EQ(ToHex(Both(PROC(ZqControlStruct12), PLAIN(ZqControlStruct12), &c12)), ToHex(ours));

    ZqControlStruct11 c11{};
    EmptyLocale(c11.localeInfo);
    Bytes wire = Both(PROC(ZqControlStruct11), PLAIN(ZqControlStruct11), &c11);
    // user, password and impersonation take 32 bytes each whatever their length
    EXPECT_EQ(wire.size(), 2 * 4 + 32 + 32 + 8 + 32 + 6 * 4 + 4 * 4 + 4 + 4 + 4 * 4 + 4 + 4u);

    ZqControlStruct6 c6{};
    strcpy(c6.user, "Demo");
    wire = Both(PROC(ZqControlStruct6), PLAIN(ZqControlStruct6), &c6);
    EXPECT_EQ(wire.size(), 8 + 32 + 32 + 16 + 8 + 4 * 4 + 4 + 4 * 4 + 4 + 4u);
    EXPECT_EQ(ToHex(Bytes(wire.begin() + 8, wire.begin() + 12)), "44656d6f");
}

TEST_F(RecordBytes, StatusResultsAndBounds) {
    char text[] = "Entry created";
    ZqStatusStruct6 message{0, 8, text, gEmpty};
    ZqStatusList6 list{1, &message};
    const Bytes expected = Cat({Words({1, 0, 8}), Text("Entry created"), Words({0})});
    EXPECT_EQ(ToHex(Both(PROC(ZqStatusList6), PLAIN(ZqStatusList6), &list)), ToHex(expected));
    message.appendedText = nullptr;  // a NULL text goes out as the empty string
    Bytes out;
    ASSERT_TRUE(Encode(PROC(ZqStatusList6), &list, &out));
    EXPECT_EQ(ToHex(out), ToHex(expected));

    std::string longText(257, 'x');
    ZqStatusStruct old{2, 1, longText.data()};
    EXPECT_FALSE(Encode(PROC(ZqStatusStruct), &old, &out));
    ZqStatusStruct6 six{2, 1, longText.data(), gEmpty};
    EXPECT_TRUE(Encode(PROC(ZqStatusStruct6), &six, &out));
    six.appendedText = longText.data();
    EXPECT_FALSE(Encode(PROC(ZqStatusStruct6), &six, &out));
}

TEST_F(RecordBytes, QualifiersOfProtocol8) {
    ZqRelOpStruct8 rel{};
    rel.operation = 1;
    rel.operandLeft.tag = 1;
    rel.operandLeft.ZqFieldValueOrArithStruct8_u.fieldId = 7;
    rel.operandRight.tag = 2;
    rel.operandRight.ZqFieldValueOrArithStruct8_u.value.dataType = 2;
    rel.operandRight.ZqFieldValueOrArithStruct8_u.value.ZqValueStruct_u.intVal = 5;
    ZqQualifierStruct8 q{};
    q.operation = 4;
    q.ZqQualifierStruct8_u.relOp = &rel;
    EXPECT_EQ(ToHex(Both(PROC(ZqQualifierStruct8), PLAIN(ZqQualifierStruct8), &q)),
              ToHex(Words({4, 1, 1, 1, 7, 2, 2, 5})));

    ZqQualifierStruct8 none{};
    EXPECT_EQ(ToHex(Both(PROC(ZqQualifierStruct8), PLAIN(ZqQualifierStruct8), &none)), "00000000");
    ZqQualifierStruct8 notMissing{};
    notMissing.operation = 3;
    EXPECT_EQ(ToHex(Both(PROC(ZqQualifierStruct8), PLAIN(ZqQualifierStruct8), &notMissing)),
              ToHex(Words({3, 0})));

    ZqQualifierStruct8 decoded{};
    ASSERT_TRUE(Decode(PROC(ZqQualifierStruct8), Words({4, 1, 1, 1, 7, 2, 2, 5}), &decoded));
    ASSERT_NE(decoded.ZqQualifierStruct8_u.relOp, nullptr);
    EXPECT_EQ(decoded.ZqQualifierStruct8_u.relOp->operandLeft.ZqFieldValueOrArithStruct8_u.fieldId,
              7u);
    Free(PROC(ZqQualifierStruct8), &decoded);
}

TEST_F(RecordBytes, TagsTheFormOfProtocol7Lacks) {
    struct Case {
        Bytes wire;
        bool in7, in8;
    };
    // operand tags, sent inside a relational qualifier: 4, present, equal, left, right (field 1)
    auto rel = [](uint32_t tag, Bytes arm) {
        return Cat({Words({4, 1, 1, tag}), arm, Words({1, 1})});
    };
    const Case cases[] = {
        // currency field: present, then the part (fieldId, partTag, currency code "USD")
        {rel(6, Cat({Words({1, 7, 1}), Hex("55534400")})), false, true},
        {rel(13, Words({7})), true, true},   // 12 to 23 name a field
        {rel(25, Words({7})), false, true},  // 24 to 26 only from protocol 8
        {rel(9, Words({7})), false, false},
        {rel(100, Words({7})), false, false},
        {Words({5, 7}), false, true},  // qualifier operation 5: a field
        {Words({6}), false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(ToHex(c.wire));
        const Bytes &wire = c.wire;
        ZqQualifierStruct q7{};
        ZqQualifierStruct8 q8{};
        EXPECT_EQ(static_cast<bool>(Decode(PROC(ZqQualifierStruct), wire, &q7)), c.in7);
        EXPECT_EQ(static_cast<bool>(Decode(PROC(ZqQualifierStruct8), wire, &q8)), c.in8);
        Free(PROC(ZqQualifierStruct), &q7);
        Free(PROC(ZqQualifierStruct8), &q8);
    }
}

TEST_F(RecordBytes, ValuesOfEveryScalarKind) {
    char letter[] = "a";
    ZqValueStruct v{};
    v.dataType = 4;
    v.ZqValueStruct_u.charVal = letter;
    EXPECT_EQ(ToHex(Both(PROC(ZqValueStruct), PLAIN(ZqValueStruct), &v)),
              "00000004"
              "00000001"
              "61000000");
    for (uint32_t type : {0u, 30u, 31u, 32u}) {
        ZqValueStruct null{};
        null.dataType = type;
        EXPECT_EQ(Both(PROC(ZqValueStruct), PLAIN(ZqValueStruct), &null), Words({type}));
    }
    unsigned char three[] = {1, 2, 3};
    ZqByteList bl{5, {3, three}};
    ZqValueStruct bytes{};
    bytes.dataType = 9;
    bytes.ZqValueStruct_u.byteListVal = &bl;
    EXPECT_EQ(Both(PROC(ZqValueStruct), PLAIN(ZqValueStruct), &bytes),
              Words({9, 1, 5, 3, 1, 2, 3}));
    for (uint32_t type : {15u, 29u, 35u, 36u, 37u, 44u, 48u, 51u}) {
        Bytes wire = Words({type, 0, 0});
        ZqValueStruct bad{};
        EXPECT_FALSE(Decode(PROC(ZqValueStruct), wire, &bad)) << type;
        Free(PROC(ZqValueStruct), &bad);
    }
    ZqPropList props{0, nullptr};
    EXPECT_EQ(ToHex(Both(PROC(ZqPropList), PLAIN(ZqPropList), &props)), "00000000");
}

// An attachment named "f" with a three-byte buffer, in each layout.
struct Attachment {
    char name[2] = "f";
    char data[3] = {'x', 'y', 'z'};
    ZqAttachStruct8 a8{};
    ZqAttachStruct11 a11{};
    ZqAttachStruct6 a6{};
    unsigned char data6[3] = {'x', 'y', 'z'};
    Attachment() {
        a8 = {name, 3, 3, {2, {}}};
        a8.loc.ZqLocStruct8_u.buf.buffer = {3, data};
        a11 = {name, 3, 3, {2, {{3, data}}}};
        a6 = {name, 3, 3, {2, {{3, data6}}}};
    }
};

TEST_F(RecordBytes, AttachmentsTravelInTheLayoutOfTheServer) {
    const Bytes head = Cat({Text("f"), Words({3, 3, 2})});
    const Bytes buffer = Cat({Words({3}), Hex("78797a00")});
    const Bytes words6 = Words({3, 'x', 'y', 'z'});
    struct Case {
        unsigned version;
        Bytes wire;
    };
    const Case cases[] = {
        {7, Cat({Words({11, 1}), head, words6})},
        {9, Cat({Words({49, 1}), head, buffer})},
        {12, Cat({Words({49, 1}), head, buffer})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.version);
        SetServerVersion(c.version);
        zqplain_set_protocol_version(static_cast<int>(c.version));
        Attachment at;
        ZqValueStruct v{};
        v.dataType = 11;
        if (c.version < 8)
            v.ZqValueStruct_u.attachVal = &at.a6;
        else if (c.version <= 11)
            v.ZqValueStruct_u.attchVal11 = &at.a11;
        else
            v.ZqValueStruct_u.attachVal8 = &at.a8;
        EXPECT_EQ(ToHex(Both(PROC(ZqValueStruct), PLAIN(ZqValueStruct), &v)), ToHex(c.wire));
        EXPECT_EQ(v.dataType, 11u);  // the caller's record reads 11 again

        ZqValueStruct back{};
        ASSERT_TRUE(Decode(PROC(ZqValueStruct), c.wire, &back));
        EXPECT_EQ(back.dataType, 11u);
        SetServerVersion(c.version < 12 ? 21 : 9);  // another server is current by the free
        Free(PROC(ZqValueStruct), &back);           // freed in the layout it was decoded in
    }
    // 50 is the layout of protocols 8 to 11 from any server, and reads as 11.
    SetServerVersion(21);
    ZqValueStruct fifty{};
    ASSERT_TRUE(Decode(PROC(ZqValueStruct), Cat({Words({50, 1}), head, buffer}), &fifty));
    EXPECT_EQ(fifty.dataType, 11u);
    ASSERT_NE(fifty.ZqValueStruct_u.attchVal11, nullptr);
    EXPECT_EQ(fifty.ZqValueStruct_u.attchVal11->loc.buf.buffer.buffer_len, 3u);
    Free(PROC(ZqValueStruct), &fifty);

    // A failed attachment arm still leaves 11, and frees what it decoded.
    ZqValueStruct broken{};
    Bytes cut = Cat({Words({49, 1}), Text("f"), Words({3})});
    EXPECT_FALSE(Decode(PROC(ZqValueStruct), cut, &broken));
    EXPECT_EQ(broken.dataType, 11u);
    Free(PROC(ZqValueStruct), &broken);

    // A locator type other than 0, 1 and 2 fails.
    ZqValueStruct badLoc{};
    EXPECT_FALSE(
        Decode(PROC(ZqValueStruct), Cat({Words({49, 1}), Text("f"), Words({3, 3, 7})}), &badLoc));
    Free(PROC(ZqValueStruct), &badLoc);
}

TEST_F(RecordBytes, EntryCallRecords) {
    std::string form(40, 'F');
    ZqGetEntry8In get8{};
    get8.schema = form.data();
    ZqGetEntry6In get6{};
    get6.schema = form.data();  // the suffix-6 layout carries ZqControlStruct6: no strings
    Bytes out8, out6;
    EXPECT_TRUE(Encode(PROC(ZqGetEntry8In), &get8, &out8));
    EXPECT_FALSE(Encode(PROC(ZqGetEntry6In), &get6, &out6));
    // the bound of the suffix-6 layout stops at the form name; nothing after it is sent
    EXPECT_EQ(out6.size(), 8 + 32 + 32 + 16 + 8 + 4 * 4 + 4 + 4 * 4 + 4 + 4u);

    ZqMergeEntry12In m12{};
    ZqMergeEntry18In m18{};
    char name[] = "F";
    m12.schema = m18.schema = name;
    for (ZqControlStruct12 *c : {&m12.control, &m18.control}) {
        c->user = c->password = c->impersonation = gEmpty;
        EmptyLocale(c->localeInfo);
    }
    m12.mergeType = m18.mergeType = 3;
    m18.query.operation = 0;
    m18.multiMatchOption = 9;
    Bytes a = Both(PROC(ZqMergeEntry12In), PLAIN(ZqMergeEntry12In), &m12);
    Bytes b = Both(PROC(ZqMergeEntry18In), PLAIN(ZqMergeEntry18In), &m18);
    ASSERT_EQ(b.size(), a.size() + 8);
    EXPECT_TRUE(std::equal(a.begin(), a.end(), b.begin()));
    EXPECT_EQ(ToHex(Bytes(b.end() - 8, b.end())), "0000000000000009");

    ZqCreateEntry12Out created{};
    created.control.user = created.control.password = created.control.impersonation = gEmpty;
    EmptyLocale(created.control.localeInfo);
    strcpy(created.entryId, "000000000000001");
    Bytes wire = Both(PROC(ZqCreateEntry12Out), PLAIN(ZqCreateEntry12Out), &created);
    EXPECT_EQ(wire.size(), 100 + 16 + 4u);  // the id always travels as its fixed 16 bytes

    // Two independent status lists: a message in geStatus alone leaves seStatus empty.
    char text[] = "x";
    ZqStatusStruct6 msg{1, 2, text, gEmpty};
    ZqSetGetEntry15Out sg{};
    sg.control.user = sg.control.password = sg.control.impersonation = gEmpty;
    EmptyLocale(sg.control.localeInfo);
    sg.geStatus = {1, &msg};
    Bytes sgWire = Both(PROC(ZqSetGetEntry15Out), PLAIN(ZqSetGetEntry15Out), &sg);
    ZqSetGetEntry15Out back{};
    ASSERT_TRUE(Decode(PROC(ZqSetGetEntry15Out), sgWire, &back));
    EXPECT_EQ(back.seStatus.ZqStatusList6_len, 0u);
    ASSERT_EQ(back.geStatus.ZqStatusList6_len, 1u);
    EXPECT_STREQ(back.geStatus.ZqStatusList6_val[0].messageText, "x");
    Free(PROC(ZqSetGetEntry15Out), &back);
}

}  // namespace
}  // namespace wiretest
