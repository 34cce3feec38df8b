// Code-set conversion of the wire primitives: windows-1252 client to UTF-8 server and back, the
// ZQCHECKCONVERSION switches, the counted-text count rule, the 255-byte name and table-name
// limits, fixed buffers, guards and counters, field 102, and pairs that cannot be converted.
#include "wire_fixture.h"

namespace wiretest {
namespace {

#define PROC(name) reinterpret_cast<xdrproc_t>(xdr_##name)

class Conversion : public WireTest {};

TEST_F(Conversion, StringsTravelInTheServersCodeSetAndComeBackInTheClients) {
    UseIconv();
    char cafe[] = "caf\xE9";  // windows-1252
    ZqStatusStruct6 msg{0, 1, cafe, cafe};
    Bytes wire;
    ASSERT_TRUE(Encode(PROC(ZqStatusStruct6), &msg, &wire));
    const Bytes text = Hex("00000005 636166c3a9 000000");
    EXPECT_EQ(ToHex(wire), ToHex(Cat({Words({0, 1}), text, text})));
    EXPECT_STREQ(msg.messageText, "caf\xE9");  // the caller's string is not changed

    ZqStatusStruct6 back{};
    ASSERT_TRUE(Decode(PROC(ZqStatusStruct6), wire, &back));
    EXPECT_STREQ(back.messageText, "caf\xE9");
    EXPECT_STREQ(back.appendedText, "caf\xE9");
    Free(PROC(ZqStatusStruct6), &back);
}

TEST_F(Conversion, TheBuiltInStepAgreesWithIconv) {
    // The library's own converter, not a stand-in, gives the bytes iconv gives.
    char cafe[] = "caf\xE9 \x80 na\xEFve";  // windows-1252
    ZqStatusStruct6 msg{0, 1, cafe, cafe};
    UseIconv();
    Bytes expected;
    ASSERT_TRUE(Encode(PROC(ZqStatusStruct6), &msg, &expected));
    ZqWireSetConverter(nullptr);
    SetCodeSets(0, ZQ_CODESET_UTF8);
    Bytes wire;
    ASSERT_TRUE(Encode(PROC(ZqStatusStruct6), &msg, &wire));
    EXPECT_EQ(ToHex(wire), ToHex(expected));
    ZqStatusStruct6 back{};
    ASSERT_TRUE(Decode(PROC(ZqStatusStruct6), wire, &back));
    EXPECT_STREQ(back.messageText, cafe);
    Free(PROC(ZqStatusStruct6), &back);
}

TEST_F(Conversion, TheCheckSwitchesOnTextForAUtf8Server) {
    // Stand-ins for a converter that leaves the text as long as before, and one whose result
    // is not UTF-8; both "succeed".
    static const ZqWireConverter sameLength = {[](const char *src, int, char *dst, size_t, int) {
        strcpy(dst, src);
        return 1;
    }};
    struct Case {
        const char *setting;  // nullptr: unset
        bool sameLengthPasses, invalidPasses;
    };
    const Case cases[] = {
        {nullptr, true, true}, {"0", true, true},     {"1", false, true},   {"2", true, false},
        {"3", false, false},   {"0x3", false, false}, {"03", false, false}, {"0x2", true, false},
    };
    char text[] = "\xE9t\xE9";  // 3 bytes with the top bit set; as is, not valid UTF-8
    for (const Case &c : cases) {
        SCOPED_TRACE(c.setting ? c.setting : "unset");
        if (c.setting)
            setenv("ZQCHECKCONVERSION", c.setting, 1);
        else
            unsetenv("ZQCHECKCONVERSION");
        SetCodeSets(0, ZQ_CODESET_UTF8);
        ZqWireSetConverter(&sameLength);
        char *p = text;
        Bytes wire;
        EXPECT_EQ(static_cast<bool>(Encode(reinterpret_cast<xdrproc_t>(Zq_xdr_string), &p, &wire)),
                  c.sameLengthPasses && c.invalidPasses);
        // With iconv the text grows and is valid: it passes whatever the switches say.
        ZqWireSetConverter(&kIconvConverter);
        EXPECT_TRUE(Encode(reinterpret_cast<xdrproc_t>(Zq_xdr_string), &p, &wire));
    }
    setenv("ZQCHECKCONVERSION", "1", 1);
    ZqWireSetConverter(&sameLength);
    char ascii[] = "plain";  // no byte with the top bit: switch 1 does not apply
    char *p = ascii;
    Bytes wire;
    EXPECT_TRUE(Encode(reinterpret_cast<xdrproc_t>(Zq_xdr_string), &p, &wire));
    setenv("ZQCHECKCONVERSION", "2", 1);
    EXPECT_EQ(checkConversion(), 2);
}

TEST_F(Conversion, ATextInvalidInTheClientCodeSetFailsTheWholeCall) {
    UseIconv(ZQ_CODESET_UTF8, 0);
    char bad[] = "\xC3(";
    ZqControlStruct12 control{};
    control.user = bad;
    Bytes wire;
    EXPECT_FALSE(Encode(PROC(ZqControlStruct12), &control, &wire));
}

TEST_F(Conversion, CountedTextCarriesItsZeroOutAndLosesItComingBack) {
    UseIconv();
    char abc[] = "abc";
    ZqTextString text{3, abc};
    Bytes wire;
    ASSERT_TRUE(Encode(PROC(ZqTextString), &text, &wire));
    EXPECT_EQ(ToHex(wire), "0000000461626300");
    EXPECT_EQ(text.ZqTextString_len, 3u);  // the caller's count is not changed

    ZqTextString back{};
    ASSERT_TRUE(Decode(PROC(ZqTextString), wire, &back));
    EXPECT_EQ(back.ZqTextString_len, 3u);
    EXPECT_STREQ(back.ZqTextString_val, "abc");
    Free(PROC(ZqTextString), &back);

    // A count without a zero byte inside it: only the counted bytes are read.
    char unterminated[4] = {'x', 'y', 'z', '!'};
    ZqTextString three{3, unterminated};
    ASSERT_TRUE(Encode(PROC(ZqTextString), &three, &wire));
    EXPECT_EQ(ToHex(wire), "0000000478797a00");
}

TEST_F(Conversion, NamesOf255BytesPassAt254AndFailAt255) {
    // 127 windows-1252 letters e-acute give 254 bytes of UTF-8; one more ASCII letter 255.
    std::string fits(127, '\xE9'), over = fits + "a";
    UseIconv();
    for (auto proc : {PROC(ZqNameType15), PROC(ZqAccessNameType15)}) {
        ZqNameType15 name{};
        memcpy(name, fits.data(), fits.size());
        Bytes wire;
        ASSERT_TRUE(Encode(proc, name, &wire));
        EXPECT_EQ(wire.size(), 4 + 256u);
        memcpy(name, over.data(), over.size());
        EXPECT_FALSE(Encode(proc, name, &wire));

        // Received from a windows-1252 server by a UTF-8 client: 127 letters fit, 128 do not.
        UseIconv(ZQ_CODESET_UTF8, 0);
        std::string wire127(127, '\xE9'), wire128(128, '\xE9');
        ZqNameType15 got{};
        ASSERT_TRUE(Decode(
            proc, Cat({Words({127}), Bytes(wire127.begin(), wire127.end()), Bytes(1, 0)}), got));
        EXPECT_EQ(strlen(got), 254u);
        EXPECT_FALSE(Decode(proc, Cat({Words({128}), Bytes(wire128.begin(), wire128.end())}), got));
        UseIconv();
    }
    // Unconverted, a full 255-byte buffer has no zero byte inside it: it cannot be sent.
    SetCodeSets(ZQ_CODESET_UTF8, ZQ_CODESET_UTF8);
    ZqNameType15 full;
    memset(full, 'n', sizeof full);
    Bytes wire;
    EXPECT_FALSE(Encode(PROC(ZqNameType15), full, &wire));
    full[254] = '\0';
    EXPECT_TRUE(Encode(PROC(ZqNameType15), full, &wire));
}

TEST_F(Conversion, FixedBuffersAreCutGoingOutAndCutToWholeCharactersComingBack) {
    mbSetNativeCodeSetForTest(ZQ_CODESET_UTF8);
    UseIconv();
    // 20 letters e-acute become 40 bytes of UTF-8: the first 31 go out, no zero byte.
    ZqNameType name{};
    memset(name, '\xE9', 20);
    Bytes wire;
    ASSERT_TRUE(Encode(PROC(ZqNameType), name, &wire));
    ASSERT_EQ(wire.size(), 32u);
    std::string expected;
    for (int i = 0; i < 16; ++i) expected += "c3a9";
    EXPECT_EQ(ToHex(wire), expected.substr(0, 62) + "00");

    // Received by a UTF-8 client from a windows-1252 server: 31 letters would take 62 bytes;
    // the buffer keeps 15 whole characters and ends with a zero byte.
    UseIconv(ZQ_CODESET_UTF8, 0);
    Bytes incoming(31, 0xE9);
    incoming.push_back(0);
    ZqNameType got;
    memset(got, 'z', sizeof got);
    ASSERT_TRUE(Decode(PROC(ZqNameType), incoming, got));
    EXPECT_EQ(strlen(got), 30u);
    EXPECT_EQ(got[30], '\0');
    mbSetNativeCodeSetForTest(ZQ_CODESET_DEFAULT);
}

TEST_F(Conversion, TableNamesMustStayUnder2048BytesConverted) {
    UseIconv();
    ZqViewSchema12 view{};
    memset(view.tableName, 'a', 2045);
    view.tableName[2045] = '\xE9';  // 2047 bytes after conversion
    Bytes wire;
    ASSERT_TRUE(Encode(PROC(ZqViewSchema12), &view, &wire));
    EXPECT_EQ(wire.size(), 8192 + 256u);
    ZqViewSchema12 back{};
    ASSERT_TRUE(Decode(PROC(ZqViewSchema12), wire, &back));
    EXPECT_EQ(strlen(back.tableName), 2046u);
    view.tableName[2046] = 'b';  // 2048 bytes: fails
    EXPECT_FALSE(Encode(PROC(ZqViewSchema12), &view, &wire));
    ZqVendorSchema12 vendor{};
    memcpy(vendor.tableName, view.tableName, 2048);
    EXPECT_FALSE(Encode(PROC(ZqVendorSchema12), &vendor, &wire));
}

TEST_F(Conversion, GuardedBinaryGoesUnconvertedAndTheCountersComeBack) {
    UseIconv();
    char binary[] = "\xE9\xE9";
    char *arr = binary;
    u_int len = 2;
    std::vector<char> buffer(64);
    XDR xdrs;
    xdrmem_create(&xdrs, buffer.data(), 64, XDR_ENCODE);
    ASSERT_TRUE(xdr_ZqsGuardOpaqueOn(&xdrs, nullptr));  // no record: sends nothing
    EXPECT_EQ(xdr_getpos(&xdrs), 0u);
    ASSERT_TRUE(Zq_xdr_bytes(&xdrs, &arr, &len, ~0u));
    ASSERT_TRUE(xdr_ZqsGuardOpaqueOff(&xdrs, nullptr));
    EXPECT_EQ(ToHex(Bytes(buffer.begin(), buffer.begin() + xdr_getpos(&xdrs))), "00000002e9e90000");
    EXPECT_EQ(block_->wire.skipSvrClntBytesConversion, 0);
    EXPECT_EQ(block_->wire.skipSvrClntCharStrConversion, 0);

    // Never below zero, never wrapping past 255.
    ASSERT_TRUE(xdr_ZqsGuardOpaqueOff(&xdrs, nullptr));
    EXPECT_EQ(block_->wire.skipSvrClntBytesConversion, 0);
    block_->wire.skipSvrClntCharStrConversion = 255;
    ZqsGuardOpaqueOn on{7};
    ASSERT_TRUE(xdr_ZqsGuardOpaqueOn(&xdrs, &on));
    EXPECT_EQ(block_->wire.skipSvrClntCharStrConversion, 255);
    EXPECT_EQ(on.junk, 0);
    xdr_destroy(&xdrs);

    ZqWireCounters saved = ZqWireSaveCounters(&block_->wire);
    block_->wire.skipSvrClntCharStrConversion = 3;
    ZqWireRestoreCounters(&block_->wire, saved);
    EXPECT_EQ(block_->wire.skipSvrClntCharStrConversion, 255);
}

// A record of the guarded shape whose binary member fails: the routine returns before Off.
struct Guarded {
    ZqsGuardOpaqueOn on;
    ZqTextString data;
    ZqsGuardOpaqueOff off;
};
bool_t xdr_Guarded(XDR *xdrs, Guarded *g) {
    if (!xdr_ZqsGuardOpaqueOn(xdrs, &g->on)) return FALSE;
    if (!xdr_ZqTextString(xdrs, &g->data)) return FALSE;
    return xdr_ZqsGuardOpaqueOff(xdrs, &g->off);
}

TEST_F(Conversion, ARecordRunKeepsTheCountersWhenAGuardedStretchFails) {
    UseIconv();
    block_->wire.skipSvrClntBytesConversion = 2;
    Guarded g{};
    Bytes cut = Words({8, 1});  // eight bytes announced, four received
    XDR xdrs;
    xdrmem_create(&xdrs, reinterpret_cast<char *>(cut.data()), 8, XDR_DECODE);
    EXPECT_FALSE(ZqWireRunRecord(&xdrs, reinterpret_cast<xdrproc_t>(xdr_Guarded), &g));
    xdr_destroy(&xdrs);
    EXPECT_EQ(block_->wire.skipSvrClntBytesConversion, 2);
    EXPECT_EQ(block_->wire.skipSvrClntCharStrConversion, 0);
    Free(reinterpret_cast<xdrproc_t>(xdr_Guarded), &g);
    EXPECT_EQ(block_->wire.skipSvrClntBytesConversion, 2);  // On and Off balance when freeing
}

TEST_F(Conversion, Field102LeavesUnconvertedAndReturnsConverted) {
    UseIconv();
    char secret[] = "p\xE9";
    ZqFieldValueStruct fv[2]{};
    fv[0].fieldId = 102;
    fv[1].fieldId = 8;
    for (auto &f : fv) {
        f.value.dataType = 4;
        f.value.ZqValueStruct_u.charVal = secret;
    }
    ZqFieldValueList list{2, fv};
    Bytes wire;
    ASSERT_TRUE(Encode(PROC(ZqFieldValueList), &list, &wire));
    EXPECT_EQ(
        ToHex(wire),
        ToHex(Cat({Words({2, 102, 4, 2}), Hex("70e90000"), Words({8, 4, 3}), Hex("70c3a900")})));
    EXPECT_EQ(block_->wire.skipSvrClntCharStrConversion, 0);

    ZqFieldValueList back{};
    ASSERT_TRUE(
        Decode(PROC(ZqFieldValueList), Cat({Words({1, 102, 4, 3}), Hex("70c3a900")}), &back));
    EXPECT_STREQ(back.ZqFieldValueList_val[0].value.ZqValueStruct_u.charVal, "p\xE9");
    Free(PROC(ZqFieldValueList), &back);
}

TEST_F(Conversion, ThePasswordBeforeProtocol12GoesAsTheCallerHoldsIt) {
    UseIconv();
    ZqControlStruct6 control{};
    strcpy(control.user, "\xE9");
    strcpy(control.password, "\xE9");
    Bytes wire;
    ASSERT_TRUE(Encode(PROC(ZqControlStruct6), &control, &wire));
    EXPECT_EQ(ToHex(Bytes(wire.begin() + 8, wire.begin() + 11)), "c3a900");
    EXPECT_EQ(ToHex(Bytes(wire.begin() + 40, wire.begin() + 42)), "e900");
    EXPECT_EQ(block_->wire.skipSvrClntCharStrConversion, 0);
}

TEST_F(Conversion, APairThatCannotBeConvertedFailsTheMember) {
    SetCodeSets(0, ZQ_CODESET_UTF16);  // the library converts no text to or from UTF-16
    char text[] = "name";
    ZqStatusStruct6 msg{0, 1, text, text};
    Bytes wire;
    EXPECT_FALSE(Encode(PROC(ZqStatusStruct6), &msg, &wire));
    ZqStatusStruct6 back{};
    EXPECT_FALSE(Decode(PROC(ZqStatusStruct6),
                        Cat({Words({0, 1}), Hex("00000001 61000000"), Words({0})}), &back));
    Free(PROC(ZqStatusStruct6), &back);  // the received text stays in the record until freed
    // Empty texts need no conversion, and counted bytes under a raised counter go unconverted.
    msg.messageText = msg.appendedText = nullptr;
    EXPECT_TRUE(Encode(PROC(ZqStatusStruct6), &msg, &wire));
    ZqNameType empty{};
    EXPECT_TRUE(Encode(PROC(ZqNameType), empty, &wire));
}

TEST_F(Conversion, ALongerTextAfterConversionStaysWhole) {
    UseIconv(ZQ_CODESET_UTF8, 0);
    std::string sent(256, '\xE9');  // at the bound of messageText as sent
    ZqStatusStruct back{};
    ASSERT_TRUE(Decode(PROC(ZqStatusStruct),
                       Cat({Words({0, 1, 256}), Bytes(sent.begin(), sent.end())}), &back));
    EXPECT_EQ(strlen(back.messageText), 512u);
    Free(PROC(ZqStatusStruct), &back);
}

TEST_F(Conversion, ProtocolVersionAndAddressBound) {
    SetServerVersion(19);
    EXPECT_EQ(Zq_xdr_server_protocol_vers(), 19);
    EXPECT_EQ(ipaddrmaxlen(), 47);
    SetServerVersion(18);
    EXPECT_EQ(ipaddrmaxlen(), 16);
    SetServerVersion(0);  // no current server record: as without a session
    EXPECT_EQ(Zq_xdr_server_protocol_vers(), 8);
    Unbind();
    EXPECT_EQ(Zq_xdr_server_protocol_vers(), 8);
    EXPECT_EQ(ipaddrmaxlen(), 16);
    ZqsGuardOpaqueOn on{};
    XDR xdrs;
    char buf[8];
    xdrmem_create(&xdrs, buf, 8, XDR_ENCODE);
    EXPECT_FALSE(xdr_ZqsGuardOpaqueOn(&xdrs, &on));
}

}  // namespace
}  // namespace wiretest
