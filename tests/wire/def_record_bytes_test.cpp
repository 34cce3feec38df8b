// Encodings of the definition and object call records against the sizes and layouts their
// record tables state: fixed index records, archive targets, the view arm of the compound schema,
// the six-word block of the SQL menu on streams with and without an inline buffer, optional arms,
// bounds that differ between layouts, one-character members and the layouts that differ by a
// trailing word. Records without a control record are checked against the plain reference too.
#include "wire_fixture.h"

namespace wiretest {
namespace {

// Pastes the record name onto the xdr_ prefix and casts the routine to the generic pointer type
// that Encode, Decode and Free take. The cast drops the record type, so nothing at compile time
// ties a routine to the record passed with it: the two must be matched by hand in each call.
#define PROC(name) reinterpret_cast<xdrproc_t>(xdr_##name)
// The same cast for the reference routine of the same record, so that a PROC and PLAIN pair with
// one name describes one layout.
#define PLAIN(name) reinterpret_cast<xdrproc_t>(zqplain_xdr_##name)

// Stands for an empty text wherever a record member is a non-const char pointer, which a string
// literal cannot initialise. It is shared by several tests, so it must stay a single zero byte. On
// the wire it becomes a length word of 0 and nothing more.
char gEmpty[1] = "";

// Builds a counted text: a length word, the characters, then zeros up to a multiple of four. The
// length leaves the padding out, so "Link" takes 8 bytes and "db1" also takes 8, with the length 3
// and one zero after it.
Bytes Text(const std::string &s) {
    Bytes out = Words({static_cast<uint32_t>(s.size())});
    out.insert(out.end(), s.begin(), s.end());
    while (out.size() % 4) out.push_back(0);
    return out;
}

// A fixed buffer of n bytes on the wire: the text, zeros, padding to a multiple of four.
Bytes Fixed(const std::string &s, size_t n) {
    // The text must not be longer than n: a longer one would run into the padding or be cut by the
    // resize, and the expected bytes would then be wrong.
    Bytes out(s.begin(), s.end());
    // The outer remainder keeps a size that is already a multiple of four from gaining four bytes.
    // The sizes used here give 31 to 32, 65 to 68 and 255 to 256.
    out.resize(n + (4 - n % 4) % 4, 0);
    return out;
}

// Adds two helpers to the wire fixture: one for records that must encode, compared with the
// reference, and one for records that must be refused. Records built by hand point at locals of
// the test and are never freed; only decoded records go to Free.
class DefRecordBytes : public WireTest {
  protected:
    // Encodes one record through both routines, expects equal bytes and returns those of the first
    // for further checks. The expectations do not stop the test, so after a failure the caller
    // still goes on with whatever was written. Agreement alone would not show that the layout is
    // right, which is why callers also compare with words written out by hand.
    template <class T>
    Bytes Both(xdrproc_t ours, xdrproc_t plain, T *record) {
        Bytes a, b;
        EXPECT_TRUE(Encode(ours, record, &a));
        EXPECT_TRUE(Encode(plain, record, &b));
        EXPECT_EQ(ToHex(a), ToHex(b));
        return a;
    }
    // True when the encoding is refused. It does not tell which member was at fault, so a bound is
    // shown by pairing the refused record with one that passes and differs only in the length of
    // the text or in the layout.
    template <class T>
    bool Fails(xdrproc_t proc, T *record) {
        Bytes out;
        return !Encode(proc, record, &out);
    }
};

TEST_F(DefRecordBytes, IndexRecordsHaveTheirFixedSizes) {
    // The braces zero the whole record. That matters here because the thirteen ids past numFields
    // are sent as well, and the expected bytes count on them being zero.
    ZqIndexStruct index{};
    index.numFields = 3;
    index.fieldIds[0] = 1;
    index.fieldIds[1] = 2;
    index.fieldIds[2] = 536870913;
    index.unique = 1;
    Bytes wire = Both(PROC(ZqIndexStruct), PLAIN(ZqIndexStruct), &index);
    // One count word, sixteen id words and one flag word: 18 words of 4 bytes.
    EXPECT_EQ(wire.size(), 72u);
    // all sixteen field-id words travel, then the unique flag
    EXPECT_EQ(ToHex(wire), ToHex(Cat({Words({3, 1, 2, 536870913}), Bytes(13 * 4, 0), Words({1})})));

    ZqIndexStruct10 index10{};
    index10.numFields = 1;
    index10.fieldIds[0] = 8;
    strcpy(index10.indexName, "ix_status");
    index10.dataMappingUsageCnt = 2;
    wire = Both(PROC(ZqIndexStruct10), PLAIN(ZqIndexStruct10), &index10);
    // The first 72 bytes are laid out as in the older record, then come 256 bytes of name (255 and
    // one of padding) and the usage count: 72 + 256 + 4.
    ASSERT_EQ(wire.size(), 332u);
    EXPECT_EQ(ToHex(Bytes(wire.begin() + 72, wire.end())),
              ToHex(Cat({Fixed("ix_status", 255), Words({2})})));

    // A name filling the whole buffer goes out as its 255 bytes, with no zero byte.
    memset(index10.indexName, 'n', sizeof index10.indexName);
    // The size stays at 332 although the name has grown from 9 to 255 characters, because the
    // buffer is sent at a fixed size without a length word.
    wire = Both(PROC(ZqIndexStruct10), PLAIN(ZqIndexStruct10), &index10);
    ASSERT_EQ(wire.size(), 332u);
    EXPECT_EQ(wire[72 + 254], 'n');
    EXPECT_EQ(wire[72 + 255], 0);  // padding
}

TEST_F(DefRecordBytes, ArchiveTargetArms) {
    ZqArchiveTarget target{};
    // Tags 0 and 2 select arms without data, so the tag word is the whole record and the contents
    // of the union do not matter.
    for (uint32_t tag : {0u, 2u}) {
        target.tag = tag;
        EXPECT_EQ(ToHex(Both(PROC(ZqArchiveTarget), PLAIN(ZqArchiveTarget), &target)),
                  ToHex(Words({tag})));
    }
    for (uint32_t tag : {1u, 3u}) {
        target.tag = tag;
        strcpy(target.ZqArchiveTarget_u.formName, "Archive Form");
        EXPECT_EQ(ToHex(Both(PROC(ZqArchiveTarget), PLAIN(ZqArchiveTarget), &target)),
                  ToHex(Cat({Words({tag}), Fixed("Archive Form", 255)})));
    }
    std::string path(256, 'p');
    // Each round takes a new record because the union of the one above still holds the characters
    // of a form name, while these tags read a pointer from it.
    for (uint32_t tag : {4u, 8u}) {
        ZqArchiveTarget dir{};
        dir.tag = tag;
        // The record borrows the string's own buffer, which is writable and ends with a zero byte.
        // The string must therefore outlive the encoding and must not be changed without thought
        // for the pointer.
        dir.ZqArchiveTarget_u.dirPath = path.data();
        EXPECT_EQ(ToHex(Both(PROC(ZqArchiveTarget), PLAIN(ZqArchiveTarget), &dir)),
                  ToHex(Cat({Words({tag}), Text(path)})));
    }
    std::string tooLong(257, 'p');
    ZqArchiveTarget dir{};
    dir.tag = 8;
    dir.ZqArchiveTarget_u.dirPath = tooLong.data();
    EXPECT_TRUE(Fails(PROC(ZqArchiveTarget), &dir));
    // The bound is that of the text on the wire: two-byte characters count twice.
    UseIconv();
    std::string latin(129, '\xE9');  // 129 characters, 258 bytes in UTF-8
    dir.ZqArchiveTarget_u.dirPath = latin.data();
    EXPECT_TRUE(Fails(PROC(ZqArchiveTarget), &dir));
    // The record is not given a new pointer: the test relies on the string shrinking in place,
    // with its terminator moved. The 128 letters left make 256 bytes of UTF-8, exactly the bound.
    latin.resize(128);
    Bytes out;
    EXPECT_TRUE(Encode(PROC(ZqArchiveTarget), &dir, &out));
    // Tag, length word and text; 256 is a multiple of four, so no padding follows.
    EXPECT_EQ(out.size(), 4 + 4 + 256u);
}

TEST_F(DefRecordBytes, EmptyListsAndTheLastWordsOfSmallRecords) {
    ZqAssociationToFollow21 follow{};
    EXPECT_EQ(ToHex(Both(PROC(ZqAssociationToFollow21), PLAIN(ZqAssociationToFollow21), &follow)),
              ToHex(Words({0, 0})));

    ZqDisplayInstanceList display{};
    ZqPropStruct prop{};
    prop.prop = 20;
    prop.value.dataType = 2;
    prop.value.ZqValueStruct_u.intVal = 5;
    // A list is a count and a pointer. Its single element goes out as property 20, data type 2 and
    // value 5, and the last 0 on the wire belongs to the next member, which is left empty.
    display.commonProps = {1, &prop};
    EXPECT_EQ(ToHex(Both(PROC(ZqDisplayInstanceList), PLAIN(ZqDisplayInstanceList), &display)),
              ToHex(Words({1, 20, 2, 5, 0})));

    // The leading 0 on the wire is the member ahead of the result, left empty here; the data type
    // 2 and the value 42 follow it.
    ZqStatisticsResultStruct row{};
    row.result.dataType = 2;
    row.result.ZqValueStruct_u.intVal = 42;
    EXPECT_EQ(ToHex(Both(PROC(ZqStatisticsResultStruct), PLAIN(ZqStatisticsResultStruct), &row)),
              ToHex(Words({0, 2, 42})));

    ZqArchiveInfoStruct21 archive{};
    archive.description = gEmpty;
    Bytes wire = Both(PROC(ZqArchiveInfoStruct21), PLAIN(ZqArchiveInfoStruct21), &archive);
    // enable, options, target 0, four day words, qualifier 0, 256 name bytes, three words, length 0
    EXPECT_EQ(wire.size(), (2 + 1 + 4 + 1) * 4 + 256 + 4 * 4u);
    EXPECT_EQ(ToHex(Bytes(wire.end() - 4, wire.end())), "00000000");
}

TEST_F(DefRecordBytes, TheViewArmOfTheCompoundSchema) {
    ZqCompoundSchema8 schema{};
    schema.schemaType = 3;
    strcpy(schema.ZqCompoundSchema8_u.view.tableName, "T_1");
    strcpy(schema.ZqCompoundSchema8_u.view.keyField, "Request ID");
    Bytes wire = Both(PROC(ZqCompoundSchema8), PLAIN(ZqCompoundSchema8), &schema);
    // The tag takes 4 bytes, the 256 characters of the table name 4 bytes each, and the 255-byte
    // key field 256 with its padding: 1284 in all.
    ASSERT_EQ(wire.size(), 4 + 1024 + 256u);
    Bytes table = Words({'T', '_', '1'});
    table.resize(1024, 0);  // every one of the 256 characters is a word of its own
    EXPECT_EQ(ToHex(wire), ToHex(Cat({Words({3}), table, Fixed("Request ID", 255)})));

    // The table name is never converted: a windows-1252 byte travels as the char it is.
    UseIconv();
    schema.ZqCompoundSchema8_u.view.tableName[0] = '\xE9';
    Bytes converted;
    ASSERT_TRUE(Encode(PROC(ZqCompoundSchema8), &schema, &converted));
    // Each character is widened to a signed integer before it is sent. Where plain char is signed,
    // the byte E9 is -23, hence ffffffe9 and not 000000e9.
    EXPECT_EQ(ToHex(Bytes(converted.begin() + 4, converted.begin() + 8)), "ffffffe9");

    // These kinds carry no data of their own, so only the tag is expected.
    for (uint32_t kind : {0u, 1u, 4u}) {
        ZqCompoundSchema8 plain{};
        plain.schemaType = kind;
        EXPECT_EQ(ToHex(Both(PROC(ZqCompoundSchema8), PLAIN(ZqCompoundSchema8), &plain)),
                  ToHex(Words({kind})));
    }

    // The join arm is the same record in the layouts of protocols 8 and 12.
    ZqCompoundSchema12 join12{};
    // Conversion is still switched on from the step above, but the member names are ASCII, which
    // is the same bytes in both code sets, so it has no influence on this comparison.
    join12.schemaType = 2;
    strcpy(join12.ZqCompoundSchema12_u.join.memberA, "A");
    strcpy(join12.ZqCompoundSchema12_u.join.memberB, "B");
    ZqCompoundSchema8 join8{};
    join8.schemaType = 2;
    // Plain assignment compiles because both unions declare the join arm with one type; the
    // encodings then show that the tag and the arm are also sent alike.
    join8.ZqCompoundSchema8_u.join = join12.ZqCompoundSchema12_u.join;
    EXPECT_EQ(ToHex(Both(PROC(ZqCompoundSchema12), PLAIN(ZqCompoundSchema12), &join12)),
              ToHex(Both(PROC(ZqCompoundSchema8), PLAIN(ZqCompoundSchema8), &join8)));
}

// One record goes through two kinds of stream and must give the same hand-built bytes each time.
// That covers both ways of handling the six index words: as one inline block, and one after the
// other.
TEST_F(DefRecordBytes, TheSqlMenuIndexBlockWithAndWithoutAnInlineBuffer) {
    ZqCharMenuSQLStruct8 sql{};
    strcpy(sql.server, "db1");
    char command[] = "SELECT a, b FROM t";
    sql.sqlCommand = command;
    for (int i = 0; i < 5; ++i) sql.labelIndex[i] = i + 1;
    sql.valueIndex = -1;
    // The 65-byte server name takes 68 bytes, the 18-character command 24 with its length and
    // padding, and the six words 24, which makes 116. The value index -1 is sent as all one bits.
    const Bytes expected =
        Cat({Fixed("db1", 65), Text(command), Words({1, 2, 3, 4, 5, 0xFFFFFFFF})});

    Bytes aligned = Both(PROC(ZqCharMenuSQLStruct8), PLAIN(ZqCharMenuSQLStruct8), &sql);
    EXPECT_EQ(ToHex(aligned), ToHex(expected));

    // A memory stream on an unaligned buffer offers no inline block: the words go one by one.
    std::vector<char> buffer(expected.size() + 8);
    XDR xdrs;
    // Starting one byte into the vector puts the stream on an odd address; the spare 8 bytes make
    // room for the shift. The stream is given exactly the expected size, so a routine that wrote
    // more would fail.
    xdrmem_create(&xdrs, buffer.data() + 1, static_cast<u_int>(expected.size()), XDR_ENCODE);
    // Proves the premise of this part: if the stream did hand out an inline block, the encoding
    // below would repeat the aligned case and test nothing new.
    ASSERT_EQ(xdr_inline(&xdrs, 4), nullptr);
    // The probe above must not count as output, so the record is made to start at position zero.
    xdr_setpos(&xdrs, 0);
    ASSERT_TRUE(xdr_ZqCharMenuSQLStruct8(&xdrs, &sql));
    // A full stream shows that no word was left out, before the bytes themselves are compared.
    EXPECT_EQ(xdr_getpos(&xdrs), expected.size());
    xdr_destroy(&xdrs);
    EXPECT_EQ(ToHex(Bytes(buffer.begin() + 1, buffer.begin() + 1 + expected.size())),
              ToHex(expected));

    // Decoding from the unaligned copy takes the word-by-word road to the same record.
    ZqCharMenuSQLStruct8 back{};
    xdrmem_create(&xdrs, buffer.data() + 1, static_cast<u_int>(expected.size()), XDR_DECODE);
    // The record was zeroed first: by the usual XDR rule a null text pointer makes decoding
    // allocate the text, which Free then releases below. An uninitialised pointer would be written
    // through instead.
    ASSERT_TRUE(xdr_ZqCharMenuSQLStruct8(&xdrs, &back));
    xdr_destroy(&xdrs);
    EXPECT_STREQ(back.sqlCommand, command);
    EXPECT_EQ(back.labelIndex[4], 5);
    EXPECT_EQ(back.valueIndex, -1);
    Free(PROC(ZqCharMenuSQLStruct8), &back);

    // Generation 2 sends one label word.
    ZqCharMenuSQLStruct sql2{};
    sql2.sqlCommand = command;
    sql2.labelIndex = 1;
    sql2.valueIndex = 2;
    EXPECT_EQ(ToHex(Both(PROC(ZqCharMenuSQLStruct), PLAIN(ZqCharMenuSQLStruct), &sql2)),
              ToHex(Cat({Fixed("", 65), Text(command), Words({1, 2})})));
}

TEST_F(DefRecordBytes, MenuItemsAndLabels) {
    ZqCharMenuItemStruct item2{};
    strcpy(item2.menuLabel, "Label");
    Bytes wire = Both(PROC(ZqCharMenuItemStruct), PLAIN(ZqCharMenuItemStruct), &item2);
    EXPECT_EQ(ToHex(wire), ToHex(Cat({Fixed("Label", 31), Words({0})})));

    ZqCharMenuItemStruct15 item15{};
    strcpy(item15.menuLabel, "Label");
    item15.menuUnion.menuType = 2;  // a child menu that is absent: its flag word 0
    wire = Both(PROC(ZqCharMenuItemStruct15), PLAIN(ZqCharMenuItemStruct15), &item15);
    EXPECT_EQ(ToHex(wire), ToHex(Cat({Text("Label"), Words({2, 0})})));

    // One character past the bound of the leaf value; cut to 256 below, the same text passes, so
    // the length alone makes the difference.
    std::string value(257, 'v');
    ZqCharMenuUnion10 leaf{};
    leaf.menuType = 1;
    leaf.ZqCharMenuUnion10_u.menuValue = value.data();
    EXPECT_TRUE(Fails(PROC(ZqCharMenuUnion10), &leaf));
    value.resize(256);
    // The pointer is taken again after the resize, so the record does not depend on where the
    // string keeps its characters.
    leaf.ZqCharMenuUnion10_u.menuValue = value.data();
    EXPECT_FALSE(Fails(PROC(ZqCharMenuUnion10), &leaf));

    ZqCharMenuStruct10 emptyList{};
    emptyList.menuType = 1;
    EXPECT_EQ(ToHex(Both(PROC(ZqCharMenuStruct10), PLAIN(ZqCharMenuStruct10), &emptyList)),
              ToHex(Words({1, 0})));

    ZqCharMenuDDStruct dd{};
    EXPECT_EQ(ToHex(Both(PROC(ZqCharMenuDDStruct), PLAIN(ZqCharMenuDDStruct), &dd)),
              ToHex(Cat({Fixed("", 65), Words({0, 0, 0})})));
}

TEST_F(DefRecordBytes, AssignmentsOptionalArmsAndBounds) {
    ZqAssignStruct8 absent{};
    absent.assignType = 2;  // a field assignment whose record is absent
    EXPECT_EQ(ToHex(Both(PROC(ZqAssignStruct8), PLAIN(ZqAssignStruct8), &absent)),
              ToHex(Words({2, 0})));
    ZqAssignStruct8 decoded{};
    ASSERT_TRUE(Decode(PROC(ZqAssignStruct8), Words({2, 0}), &decoded));
    EXPECT_EQ(decoded.ZqAssignStruct8_u.field, nullptr);

    // The expected words are type 8, the flag 1 for a record that is present, 256 bytes of service
    // name, and two zero words for the members left empty.
    ZqAssignFilterApiStruct api{};
    strcpy(api.serviceName, "Svc");
    ZqAssignStruct8 filterApi{};
    filterApi.assignType = 8;
    filterApi.ZqAssignStruct8_u.filterApi = &api;
    EXPECT_EQ(ToHex(Both(PROC(ZqAssignStruct8), PLAIN(ZqAssignStruct8), &filterApi)),
              ToHex(Cat({Words({8, 1}), Fixed("Svc", 255), Words({0, 0})})));
    ZqAssignStruct4 old{};
    old.assignType = 8;  // no filter API arm before protocol 8
    // A type that has no arm in this layout fails the encoding; it is not sent as a bare tag in
    // the way an arm without data is.
    EXPECT_TRUE(Fails(PROC(ZqAssignStruct4), &old));

    std::string process(256, 'c');
    ZqAssignStruct4 command{};
    command.assignType = 3;
    command.ZqAssignStruct4_u.process = process.data();
    EXPECT_EQ(ToHex(Both(PROC(ZqAssignStruct4), PLAIN(ZqAssignStruct4), &command)),
              ToHex(Cat({Words({3}), Text(process)})));
    process += 'c';
    // Appending may move the string to a larger buffer, so the old pointer cannot be used again.
    command.ZqAssignStruct4_u.process = process.data();
    EXPECT_TRUE(Fails(PROC(ZqAssignStruct4), &command));

    // arithmetic over arithmetic: the tree comes back whole
    ZqArithOpAssignStruct8 inner{};
    inner.operation = 2;
    inner.operandLeft.assignType = 1;
    inner.operandLeft.ZqAssignStruct8_u.value.dataType = 2;
    inner.operandLeft.ZqAssignStruct8_u.value.ZqValueStruct_u.intVal = 7;
    ZqArithOpAssignStruct8 outer{};
    outer.operation = 1;
    outer.operandLeft.assignType = 4;
    outer.operandLeft.ZqAssignStruct8_u.arithOp = &inner;
    ZqAssignStruct8 tree{};
    tree.assignType = 4;
    tree.ZqAssignStruct8_u.arithOp = &outer;
    Bytes wire = Both(PROC(ZqAssignStruct8), PLAIN(ZqAssignStruct8), &tree);
    // Read from the left: 4, 1, 1 is the outer node (arithmetic, present, operation 1); 4, 1, 2
    // the inner one in its left operand; 1, 2, 7 a value of data type 2. The two zeros at the end
    // are the right operands, the inner one first, both left as the void assignment.
    EXPECT_EQ(ToHex(wire), ToHex(Words({4, 1, 1, 4, 1, 2, 1, 2, 7, 0, 0})));
    ZqAssignStruct8 back{};
    ASSERT_TRUE(Decode(PROC(ZqAssignStruct8), wire, &back));
    const ZqArithOpAssignStruct8 *o = back.ZqAssignStruct8_u.arithOp;
    ASSERT_NE(o, nullptr);
    ASSERT_NE(o->operandLeft.ZqAssignStruct8_u.arithOp, nullptr);
    EXPECT_EQ(o->operandLeft.ZqAssignStruct8_u.arithOp->operandLeft.ZqAssignStruct8_u.value
                  .ZqValueStruct_u.intVal,
              7);
    // Only the decoded tree is freed, since decoding allocated its nodes. The nodes of the tree
    // that was encoded are locals of this test.
    Free(PROC(ZqAssignStruct8), &back);

    ZqDDEStruct dde{gEmpty, gEmpty, gEmpty, 5, gEmpty, gEmpty};
    EXPECT_EQ(ToHex(Both(PROC(ZqDDEStruct), PLAIN(ZqDDEStruct), &dde)),
              ToHex(Words({0, 0, 0, 5, 0, 0})));
}

TEST_F(DefRecordBytes, NotifyLayoutsAndActionBounds) {
    // At 300 characters this text is over the bound in the older layouts below and accepted in the
    // newer ones, so the same buffer serves both sides of each comparison.
    std::string text(300, 't');
    char user[] = "Demo";
    ZqFilterActionNotify4 n4{user, text.data(), 1, 1, 0, gEmpty, 0, {0, nullptr}};
    EXPECT_TRUE(Fails(PROC(ZqFilterActionNotify4), &n4));
    ZqFilterActionNotify8 n8{user, text.data(), 1, 1, 0, gEmpty, 0, {0, nullptr}};
    EXPECT_FALSE(Fails(PROC(ZqFilterActionNotify8), &n8));
    // With the notify text already shown to pass in layout 8, the 257 characters of the subject
    // are what makes the next encoding fail.
    std::string subject(257, 's');
    n8.subjectText = subject.data();
    EXPECT_TRUE(Fails(PROC(ZqFilterActionNotify8), &n8));

    ZqFilterActionNotify9 n9{};
    n9.user = user;
    n9.notifyText = text.data();
    n9.subjectText = gEmpty;
    Bytes wire = Both(PROC(ZqFilterActionNotify9), PLAIN(ZqFilterActionNotify9), &n9);
    // The last of these three words is the presence flag of the advanced part, 0 while its pointer
    // is null. Setting the pointer turns that same word into 1.
    EXPECT_EQ(ToHex(Bytes(wire.end() - 12, wire.end())), ToHex(Words({0, 0, 0})));
    ZqFilterActionNotifyAdvanced advanced{};
    advanced.from = advanced.replyTo = advanced.cc = advanced.bcc = advanced.organization =
        advanced.mailboxName = advanced.headerTemplate = advanced.footerTemplate =
            advanced.contentTemplate = gEmpty;
    advanced.reserved3 = 9;
    n9.notifyAdvanced = &advanced;
    Bytes withAdvanced = Both(PROC(ZqFilterActionNotify9), PLAIN(ZqFilterActionNotify9), &n9);
    // The flag word was sent before too, so the record grows only by the advanced part: nine empty
    // texts at one length word each and three numbers, of which reserved3 is the last.
    EXPECT_EQ(withAdvanced.size(), wire.size() + 12 * 4u);
    EXPECT_EQ(ToHex(Bytes(withAdvanced.end() - 13 * 4, withAdvanced.end())),
              ToHex(Words({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9})));

    // The bound is tested from both sides, with 128 characters accepted and 129 refused. The wait
    // title below is treated the same way at 64 and 65.
    std::string label(128, 'l');
    ZqGotoGuideLabelStruct6 gotoLabel{label.data()};
    EXPECT_FALSE(Fails(PROC(ZqGotoGuideLabelStruct6), &gotoLabel));
    label += 'l';
    gotoLabel.label = label.data();
    EXPECT_TRUE(Fails(PROC(ZqGotoGuideLabelStruct6), &gotoLabel));

    std::string title(64, 'w');
    ZqWaitStruct6 wait{title.data()};
    EXPECT_FALSE(Fails(PROC(ZqWaitStruct6), &wait));
    title += 'w';
    wait.continueButtonTitle = title.data();
    EXPECT_TRUE(Fails(PROC(ZqWaitStruct6), &wait));

    // The process text is bounded up to layout 13, free from 14.
    ZqActiveLinkActionStruct13 process13{};
    process13.action = 3;
    process13.ZqActiveLinkActionStruct13_u.process = text.data();
    EXPECT_TRUE(Fails(PROC(ZqActiveLinkActionStruct13), &process13));
    ZqActiveLinkActionStruct14 process14{};
    process14.action = 3;
    process14.ZqActiveLinkActionStruct14_u.process = text.data();
    EXPECT_FALSE(Fails(PROC(ZqActiveLinkActionStruct14), &process14));

    // Close window: the kind alone in layout 6, with its flag from layout 8.
    ZqActiveLinkActionStruct6 close6{};
    close6.action = 12;
    EXPECT_EQ(
        ToHex(Both(PROC(ZqActiveLinkActionStruct6), PLAIN(ZqActiveLinkActionStruct6), &close6)),
        ToHex(Words({12})));
    ZqActiveLinkActionStruct8 close8{};
    close8.action = 12;
    close8.ZqActiveLinkActionStruct8_u.closeWnd.closeAll = 1;
    EXPECT_EQ(
        ToHex(Both(PROC(ZqActiveLinkActionStruct8), PLAIN(ZqActiveLinkActionStruct8), &close8)),
        ToHex(Words({12, 1})));

    // One name of 32 characters is too long for layout 4 and accepted by layout 10.
    std::string menu(32, 'm');
    ZqFieldCharacteristics4 chars4{};
    chars4.charMenu = menu.data();
    EXPECT_TRUE(Fails(PROC(ZqFieldCharacteristics4), &chars4));
    ZqFieldCharacteristics10 chars10{};
    chars10.charMenu = menu.data();
    EXPECT_FALSE(Fails(PROC(ZqFieldCharacteristics10), &chars10));
}

TEST_F(DefRecordBytes, FieldLimitsAndMappings) {
    ZqFieldLimitStruct7 mask7{};
    mask7.dataType = 8;  // a bit-mask field of generation 7: a plain name list
    EXPECT_EQ(ToHex(Both(PROC(ZqFieldLimitStruct7), PLAIN(ZqFieldLimitStruct7), &mask7)),
              ToHex(Words({8, 0})));
    ZqFieldLimitStruct8 query{};
    query.dataType = 6;
    query.ZqFieldLimitStruct8_u.enumLimits.listStyle = 3;
    // Two selectors come first: data type 6 picks the enumeration limits, and list style 3 the arm
    // holding a 255-byte and a 65-byte buffer. Those take 256 and 68 bytes, and three zero words
    // follow.
    EXPECT_EQ(ToHex(Both(PROC(ZqFieldLimitStruct8), PLAIN(ZqFieldLimitStruct8), &query)),
              ToHex(Cat({Words({6, 3}), Fixed("", 255), Fixed("", 65), Words({0, 0, 0})})));
    for (uint32_t type : {0u, 7u, 9u}) {
        ZqFieldLimitStruct15 none{};
        none.dataType = type;
        EXPECT_EQ(ToHex(Both(PROC(ZqFieldLimitStruct15), PLAIN(ZqFieldLimitStruct15), &none)),
                  ToHex(Words({type})));
    }
    ZqCurrencyLimitsStruct currency{gEmpty, gEmpty, 2, {0, nullptr}, {0, nullptr}};
    EXPECT_EQ(ToHex(Both(PROC(ZqCurrencyLimitsStruct), PLAIN(ZqCurrencyLimitsStruct), &currency)),
              ToHex(Words({0, 0, 2, 0, 0})));

    ZqFieldMappingStruct10 join{};
    join.fieldType = 2;
    join.ZqFieldMappingStruct10_u.join = {1, 536870915};
    EXPECT_EQ(ToHex(Both(PROC(ZqFieldMappingStruct10), PLAIN(ZqFieldMappingStruct10), &join)),
              ToHex(Words({2, 1, 536870915})));
    ZqFieldMappingStruct view7{};
    view7.fieldType = 3;
    strcpy(view7.ZqFieldMappingStruct_u.view.fieldName, "col");
    EXPECT_EQ(ToHex(Both(PROC(ZqFieldMappingStruct), PLAIN(ZqFieldMappingStruct), &view7)),
              ToHex(Cat({Words({3}), Fixed("col", 31)})));
}

TEST_F(DefRecordBytes, OneCharacterMembersOfTheInternalCalls) {
    ZqIAddTimedCall12In timed{};
    timed.timeToCall = 77;
    Bytes wire;
    // This record starts with a control record, 100 zero bytes here, so it is compared with
    // hand-built bytes only and not with the reference.
    ASSERT_TRUE(Encode(PROC(ZqIAddTimedCall12In), &timed, &wire));
    EXPECT_EQ(ToHex(wire), ToHex(Cat({Bytes(100, 0), Words({0, 0, 0, 77})})));

    char input[] = "$USER$ and more";
    ZqICheckStringForKeyword12In check{};
    check.inputString = input;
    check.defaultVal.dataType = 0;
    wire = Both(PROC(ZqICheckStringForKeyword12In), PLAIN(ZqICheckStringForKeyword12In), &check);
    // The member is sent as a pointer to a single character: the flag 1, then '$' in a word of its
    // own. The two zeros stand for the null expandedString and for data type 0 of the default
    // value.
    EXPECT_EQ(ToHex(wire), ToHex(Words({1, '$', 0, 0})));  // the first character alone

    ZqICheckStringForKeyword12In back{};
    ASSERT_TRUE(Decode(PROC(ZqICheckStringForKeyword12In), wire, &back));
    ASSERT_NE(back.inputString, nullptr);
    // Decoding brings back one character without a terminator, so it is compared as a character
    // and must not be read as a string.
    EXPECT_EQ(*back.inputString, '$');
    EXPECT_EQ(back.expandedString, nullptr);
    Free(PROC(ZqICheckStringForKeyword12In), &back);
}

TEST_F(DefRecordBytes, LayoutsThatDifferByATrailingWord) {
    char name[] = "Task 1";
    ZqCommitTask15In commit15{};
    commit15.name = name;
    ZqCommitTask16In commit16{};
    commit16.name = name;
    commit16.mask = 5;
    Bytes a, b;
    ASSERT_TRUE(Encode(PROC(ZqCommitTask15In), &commit15, &a));
    ASSERT_TRUE(Encode(PROC(ZqCommitTask16In), &commit16, &b));
    // Adding the mask word to the older encoding gives the newer one, which shows that nothing
    // ahead of the mask has changed.
    EXPECT_EQ(ToHex(Cat({a, Words({5})})), ToHex(b));

    ZqGetTask15In get15{};
    get15.name = name;
    get15.mask = -1;
    ZqGetTask16In get16{};
    get16.name = name;
    get16.mask = 0xFFFFFFFFu;
    ASSERT_TRUE(Encode(PROC(ZqGetTask15In), &get15, &a));
    ASSERT_TRUE(Encode(PROC(ZqGetTask16In), &get16, &b));
    // A mask of -1 in one layout and 0xFFFFFFFF in the other are the same four bytes on the wire,
    // so here the two layouts cannot be told apart.
    EXPECT_EQ(ToHex(a), ToHex(b));

    ZqIWfSetEntry12In set12{name, {0, nullptr}, {0, nullptr}};
    ZqIWfSetEntry13In set13{name, {0, nullptr}, {0, nullptr}, 2};
    EXPECT_EQ(
        ToHex(Cat({Both(PROC(ZqIWfSetEntry12In), PLAIN(ZqIWfSetEntry12In), &set12), Words({2})})),
        ToHex(Both(PROC(ZqIWfSetEntry13In), PLAIN(ZqIWfSetEntry13In), &set13)));

    // Layout 10 of the entry-list argument puts the useLocale flag before the mask.
    char form[] = "HPD";
    ZqGetListEntry8In list8{};
    list8.schema = form;
    list8.mask = 1;
    ZqGetListEntry10In list10{};
    list10.schema = form;
    list10.useLocale = 1;
    list10.mask = 1;
    ASSERT_TRUE(Encode(PROC(ZqGetListEntry8In), &list8, &a));
    ASSERT_TRUE(Encode(PROC(ZqGetListEntry10In), &list10, &b));
    // The mask is the last word, so the flag goes in four bytes before the end. Both are 1 here,
    // as is the value inserted.
    a.insert(a.end() - 4, {0, 0, 0, 1});
    EXPECT_EQ(ToHex(a), ToHex(b));

    ZqIFlushSQL12Out flush{};
    EXPECT_EQ(ToHex(Both(PROC(ZqIFlushSQL12Out), PLAIN(ZqIFlushSQL12Out), &flush)),
              ToHex(Words({0})));

    // A field-id list the caller does not give travels as the flag word 0; an empty one as the
    // flag 1 and the count 0.
    ZqGetMultipleSchemas15In multiple{};
    ASSERT_TRUE(Encode(PROC(ZqGetMultipleSchemas15In), &multiple, &a));
    EXPECT_EQ(ToHex(Bytes(a.end() - 8, a.end())), ToHex(Words({0, 0})));  // empty typeList, flag 0
    ZqInternalIdList none{0, nullptr};
    multiple.fieldIdList = &none;
    ASSERT_TRUE(Encode(PROC(ZqGetMultipleSchemas15In), &multiple, &b));
    EXPECT_EQ(ToHex(Bytes(b.end() - 12, b.end())), ToHex(Words({0, 1, 0})));
}

TEST_F(DefRecordBytes, TimesMappingsAndReferences) {
    ZqEscalationTmStruct interval{};
    interval.escalationTmType = 1;
    interval.ZqEscalationTmStruct_u.interval = 300;
    EXPECT_EQ(ToHex(Both(PROC(ZqEscalationTmStruct), PLAIN(ZqEscalationTmStruct), &interval)),
              ToHex(Words({1, 300})));
    ZqEscalationTmStruct date{};
    date.escalationTmType = 2;
    // The four members go out in the order of this list, and the negative one as its two's
    // complement word.
    date.ZqEscalationTmStruct_u.date = {1, 2, -1, 30};
    EXPECT_EQ(ToHex(Both(PROC(ZqEscalationTmStruct), PLAIN(ZqEscalationTmStruct), &date)),
              ToHex(Words({2, 1, 2, 0xFFFFFFFF, 30})));

    ZqAssociationMapping21 direct{};
    direct.associationType = 1;
    EXPECT_EQ(ToHex(Both(PROC(ZqAssociationMapping21), PLAIN(ZqAssociationMapping21), &direct)),
              ToHex(Words({1, 0})));
    ZqAssociationMapping21 indirect{};
    indirect.associationType = 2;
    char form[] = "Link";
    indirect.ZqAssociationMapping21_u.associationFormMapping.associationFormName = form;
    EXPECT_EQ(ToHex(Both(PROC(ZqAssociationMapping21), PLAIN(ZqAssociationMapping21), &indirect)),
              ToHex(Cat({Words({2}), Text("Link"), Words({0, 0, 0})})));

    // The tag stays 0 from the braces, and that selects the arm with the name.
    ZqReferenceUnion8 reference{};
    strcpy(reference.ZqReferenceUnion8_u.name, "Schema A");
    EXPECT_EQ(ToHex(Both(PROC(ZqReferenceUnion8), PLAIN(ZqReferenceUnion8), &reference)),
              ToHex(Cat({Words({0}), Fixed("Schema A", 255)})));
    ZqReferenceUnion reference7{};
    EXPECT_EQ(Both(PROC(ZqReferenceUnion), PLAIN(ZqReferenceUnion), &reference7).size(), 4 + 32u);
}

TEST_F(DefRecordBytes, NameAndOwnerBoundsOfTheCallRecords) {
    // The lengths lie around the two bounds: 32 is just past the older 31, 255 is the longest
    // accepted by the later layouts, and 256 is one too many.
    std::string name32(32, 'n'), name255(255, 'n'), name256(256, 'n');
    ZqNameMask6In mask6{};
    mask6.name = name32.data();
    EXPECT_TRUE(Fails(PROC(ZqNameMask6In), &mask6));
    ZqNameMask12In mask12{};
    mask12.name = name255.data();
    EXPECT_FALSE(Fails(PROC(ZqNameMask12In), &mask12));
    mask12.name = name256.data();
    Bytes out;
    // Encode is called directly instead of Fails because the bytes sent before the failure are
    // examined next. A refused encoding still leaves its first members in the output.
    EXPECT_FALSE(Encode(PROC(ZqNameMask12In), &mask12, &out));
    EXPECT_EQ(out.size(), 100u);  // the control record went out; neither name nor mask did

    // The owner keeps the bound 31 up to layout 11.
    ZqSetFilter11In filter11{};
    filter11.name = name255.data();
    filter11.owner = name32.data();
    EXPECT_TRUE(Fails(PROC(ZqSetFilter11In), &filter11));
    ZqSetFilter12In filter12{};
    // The same name and the same 32-character owner as in layout 11, so only the change of layout
    // can explain why this record passes.
    filter12.name = name255.data();
    filter12.owner = name32.data();
    EXPECT_FALSE(Fails(PROC(ZqSetFilter12In), &filter12));

    // The begin-transaction result of layout 14 ends with the first status list, whose texts
    // are bounded.
    std::string longText(257, 'x');
    // The list borrows this local element, whose text is one character past 256. Layout 18 below
    // receives the same text in its own status record and accepts it.
    ZqStatusStruct status14{2, 1, longText.data()};
    ZqBeginTransaction14Out begin14{};
    begin14.status = {1, &status14};
    EXPECT_TRUE(Fails(PROC(ZqBeginTransaction14Out), &begin14));
    ZqStatusStruct6 status18{2, 1, longText.data(), gEmpty};
    ZqBeginTransaction18Out begin18{};
    begin18.status = {1, &status18};
    EXPECT_FALSE(Fails(PROC(ZqBeginTransaction18Out), &begin18));
}

TEST_F(DefRecordBytes, EntryBlocksPassUntouchedOnlyWithTheBytesCounterRaised) {
    // Compressed bytes hold zeros and bytes above 0x7F. The record has no guards of its own:
    // read as counted text under conversion they are cut at the first zero and transcoded, which
    // is why the entry-block calls and the packaging raise the bytes counter around the records.
    UseIconv();
    // Five bytes from a list of characters, so no terminator is added and sizeof gives the count
    // that is sent.
    char compressed[] = {'\x78', '\xE9', '\0', '\x01', '\x02'};
    ZqEntryBlockStruct block{sizeof compressed, compressed};
    ZqEntryBlockList list{1, &block};
    Bytes transcoded;
    ASSERT_TRUE(Encode(PROC(ZqEntryBlockList), &list, &transcoded));
    // Reading stops at the third byte, a zero. The two bytes before it become 78 c3 a9, and the
    // terminator is counted with them: length 4, and the last two bytes of the block are lost.
    EXPECT_EQ(ToHex(transcoded), ToHex(Cat({Words({1, 4}), Hex("78c3a900")})));

    // The counter is raised for the encoding and stays raised for the decoding, which converts
    // counted data as well and would otherwise not return the same five bytes.
    block_->wire.skipSvrClntBytesConversion = 1;
    Bytes raw;
    ASSERT_TRUE(Encode(PROC(ZqEntryBlockList), &list, &raw));
    // The count is now the true 5, and the three zeros after the data are padding up to eight
    // bytes.
    EXPECT_EQ(ToHex(raw), ToHex(Cat({Words({1, 5}), Hex("78e9000102000000")})));
    ZqEntryBlockList back{};
    ASSERT_TRUE(Decode(PROC(ZqEntryBlockList), raw, &back));
    ASSERT_EQ(back.ZqEntryBlockList_len, 1u);
    EXPECT_EQ(back.ZqEntryBlockList_val[0].entryBlock.entryBlock_len, 5u);
    // Compared by length because of the zero inside the data: a string comparison would stop after
    // two bytes.
    EXPECT_EQ(memcmp(back.ZqEntryBlockList_val[0].entryBlock.entryBlock_val, compressed, 5), 0);
    Free(PROC(ZqEntryBlockList), &back);
    block_->wire.skipSvrClntBytesConversion = 0;
}

}  // namespace
}  // namespace wiretest
