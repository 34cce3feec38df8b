// The steps from version 10 down to 7 case by case, through the library's mappers on a bound
// session: the version-9 authentication string, the data-type checks, the group-list password,
// export locks and import options, signals without arguments, the password slot of '+' commands
// (in a copy, bounded), and the stand-in's empty aliases.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include <zq/messages.h>

#include "core/session.h"
#include "transport/scrambler.h"
#include "versions/hop_engine.h"
#include "versions/old_steps.h"
#include "zq_stubs.h"
#include "mapper_session.h"

extern "C" void *zqgetlistschemawithalias_7(void *argument, CLIENT *clnt);
extern "C" void *ZqMapResponseFromVersion7(ZqStubProc *stub, void *response);

namespace {

class StepsLo : public vt::MapperSession {
  protected:
};

std::vector<unsigned char> Bytes(const std::string &text) {
    return std::vector<unsigned char>(text.begin(), text.end());
}

TEST(AuthenticationV9, CallerTextAloneAtTheStartWithinTheBytes) {
    struct Case {
        std::string bytes, expected;
    } cases[] = {
        {std::string("5:hello:10.0.0.1\0", 17), std::string("hello\0\0\0\0\0\0\0\0\0\0\0\0", 17)},
        {std::string("0::10.0.0.1\0", 12), std::string(12, '\0')},
        // More than the bytes after the colon: bounded to them.
        {std::string("99:ab", 5), std::string("ab\0\0\0", 5)},
        // Not the version-10 form: unchanged.
        {std::string("hello", 5), std::string("hello", 5)},
        // A sign or other text before the colon counts as no length.
        {std::string("-3:abc\0", 7), std::string(7, '\0')},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bytes);
        std::vector<unsigned char> bytes = Bytes(c.bytes);
        ZqControlStruct6 control = {};
        control.authString.bytes.bytes_len = static_cast<u_int>(bytes.size());
        control.authString.bytes.bytes_val = bytes.data();
        ZQMapV10ControlToV9(&control);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.expected);
        EXPECT_EQ(control.authString.bytes.bytes_len, c.bytes.size());
    }
    ZqControlStruct6 none = {};
    ZQMapV10ControlToV9(&none);  // no bytes: nothing happens
    EXPECT_EQ(none.authString.bytes.bytes_val, nullptr);
}

TEST(DataTypes, WhatServersBeforeNineAndEightLack) {
    struct Case {
        unsigned type;
        bool pre9, pre8;
    } cases[] = {{4, true, true},   {12, false, false}, {13, false, false}, {14, false, false},
                 {37, true, false}, {42, true, false},  {43, true, false},  {999, true, true}};
    for (const Case &c : cases) {
        EXPECT_EQ(IsDataTypeSupportedInPreV9(c.type), c.pre9 ? TRUE : FALSE) << c.type;
        EXPECT_EQ(IsDataTypeSupportedInPreV8(c.type), c.pre8 ? TRUE : FALSE) << c.type;
    }
    EXPECT_TRUE(AreFieldValuesSupportedInPreV9(nullptr));
    ZqFieldValueStruct values[2] = {};
    values[0].value.dataType = 4;
    values[1].value.dataType = 37;
    ZqFieldValueList list = {2, values};
    EXPECT_TRUE(AreFieldValuesSupportedInPreV9(&list));
    EXPECT_FALSE(AreFieldValuesSupportedInPreV8(&list));
    ZqFieldValueList empty = {0, nullptr};
    EXPECT_TRUE(AreFieldValuesSupportedInPreV8(&empty));
}

TEST_F(StepsLo, GroupListPasswordGoesScrambledUnderTheCallsTime) {
    std::vector<unsigned char> auth = Bytes(std::string("2:ok:1.2.3.4\0", 13));
    ZqGetListGroup10In in = {};
    in.control.operationTime = 123456;
    in.control.authString.bytes = {static_cast<u_int>(auth.size()), auth.data()};
    strcpy(in.userName, "Demo");
    char password[] = "secret";
    in.password = password;
    auto *out = static_cast<ZqGetListGroup8In *>(Down(9, "zqgetlistgroup", &in));
    ASSERT_EQ(stub, zqhop::StubAt("zqgetlistgroup", 9));
    ASSERT_NE(out->password, nullptr);
    EXPECT_EQ(strlen(out->password), 30u);
    char back[31];
    memcpy(back, out->password, 31);
    DecryptPassword(123456, back);
    EXPECT_STREQ(back, "secret");
    EXPECT_STREQ(password, "secret");  // the caller's text is never written
    EXPECT_STREQ(out->userName, "Demo");
    EXPECT_EQ(auth[0], 'o');  // the authentication string in the version-9 form

    // No password: an empty password text.
    in.password = nullptr;
    out = static_cast<ZqGetListGroup8In *>(Down(9, "zqgetlistgroup", &in));
    ASSERT_NE(out->password, nullptr);
    EXPECT_STREQ(out->password, "");
}

TEST_F(StepsLo, ExportLocksAreRefusedAndImportOptionsKeepFourBits) {
    ZqExport10In exp = {};
    exp.lockInfo.lockType = 1;
    Down(9, "zqexport", &exp);
    EXPECT_TRUE(Refused(ZQ_ERROR_EXPORT_LOCK_NOT_SUPPORTED));
    exp.lockInfo.lockType = 0;
    exp.vuiType = 3;
    auto *sent = static_cast<ZqExport8In *>(Down(9, "zqexport", &exp));
    EXPECT_EQ(stub, zqhop::StubAt("zqexport", 9));
    EXPECT_EQ(sent->vuiType, 3u);

    ZqImport8In imp = {};
    imp.importOption = 0x13;
    auto *out = static_cast<ZqImport8In *>(Down(9, "zqimport", &imp));
    EXPECT_EQ(out->importOption, 0x3u);
    EXPECT_EQ(imp.importOption, 0x13u);
}

TEST_F(StepsLo, CallsVersionNineLacksAreRefused) {
    for (const char *p : {"zqunimport", "zqgetmultipleentrypoints", "zqgetlistrole", "zqbulkentry",
                          "zqgetmultiplevuis"}) {
        char record[4096] = {};
        Down(9, p, record);
        EXPECT_TRUE(Refused(ZQ_ERROR_CALL_NOT_SUPPORTED)) << p;
    }
    // The calls new at 9 pass the step to 9 and are refused by the step to 8.
    ZqXmlGetEntryIn xml = {};
    void *r = Down(9, "zqxmlgetentry", &xml);
    EXPECT_EQ(r, &xml);
    EXPECT_EQ(stub, zqhop::StubAt("zqxmlgetentry", 9));
    Down(8, "zqxmlgetentry", &xml);
    EXPECT_TRUE(Refused(ZQ_ERROR_CALL_NOT_SUPPORTED));
}

TEST_F(StepsLo, SignalsReachVersionEightWithoutArguments) {
    ZqSignalStruct9 signals[3] = {{1, const_cast<char *>("a")}, {2, nullptr}, {7, nullptr}};
    ZqSignal9In in = {};
    in.signalList = {3, signals};
    auto *out = static_cast<ZqSignalIn *>(Down(8, "zqsignal", &in));
    ASSERT_EQ(stub, zqhop::StubAt("zqsignal", 8));
    ASSERT_EQ(out->signalList.ZqSignalList_len, 3u);
    EXPECT_EQ(out->signalList.ZqSignalList_val[0], 1);
    EXPECT_EQ(out->signalList.ZqSignalList_val[2], 7);
    // The second signal call reuses the buffer and releases the first call's array.
    in.signalList = {1, signals};
    out = static_cast<ZqSignalIn *>(Down(8, "zqsignal", &in));
    EXPECT_EQ(out->signalList.ZqSignalList_len, 1u);
}

TEST_F(StepsLo, PlusCommandsCarryThePasswordInACopy) {
    const std::string tail = "select * from t where x = 1";
    std::string command = "+" + std::string(30, '.') + tail;
    ZqGetListSQL6In in = {};
    in.control.operationTime = 99;
    memcpy(in.control.password, "pw", 3);
    in.sqlCommand = command.data();
    auto *out = static_cast<ZqGetListSQL6In *>(Down(7, "zqgetlistsql", &in));
    ASSERT_EQ(stub, zqhop::StubAt("zqgetlistsql", 7));
    ASSERT_NE(out, &in);
    EXPECT_EQ(command, std::string("+").append(30, '.') + tail);  // the caller's text is unchanged
    std::string sent = out->sqlCommand;
    ASSERT_EQ(sent.size(), command.size());
    EXPECT_EQ(sent.substr(31), tail);
    EXPECT_NE(sent.substr(1, 30), std::string(30, '.'));
    // An empty password: 30 spaces.
    memset(in.control.password, 0, sizeof in.control.password);
    out = static_cast<ZqGetListSQL6In *>(Down(7, "zqgetlistsql", &in));
    EXPECT_EQ(std::string(out->sqlCommand).substr(1, 30), std::string(30, ' '));
    // A '+' command without room for the password, and a plain one, go as they stand.
    for (std::string text : {std::string("+short"), tail}) {
        in.sqlCommand = text.data();
        EXPECT_EQ(Down(7, "zqgetlistsql", &in), &in);
        EXPECT_EQ(stub, zqhop::StubAt("zqgetlistsql", 7));
    }
}

// A form name of 31 bytes or more goes to version 7 cut to its first 30; a missing one is
// refused.
TEST_F(StepsLo, NamesTooLongAreCutMissingOnesRefusedByVersionSeven) {
    ZqGetEntry8In in = {};
    std::string name(31, 'N');
    in.schema = name.data();
    auto *out = static_cast<ZqGetEntry6In *>(Down(7, "zqgetentry", &in));
    ASSERT_EQ(stub, zqhop::StubAt("zqgetentry", 7));
    EXPECT_EQ(std::string(out->schema), name.substr(0, 30));
    EXPECT_EQ(name, std::string(31, 'N'));  // the caller's name is its own
    in.schema = nullptr;
    Down(7, "zqgetentry", &in);
    EXPECT_TRUE(Refused(ZQ_ERROR_INVALID_DATA));
    name.resize(30);
    in.schema = name.data();
    out = static_cast<ZqGetEntry6In *>(Down(7, "zqgetentry", &in));
    ASSERT_EQ(stub, zqhop::StubAt("zqgetentry", 7));
    EXPECT_STREQ(out->schema, name.c_str());
    EXPECT_NE(out->schema, name.data());
}

TEST_F(StepsLo, StandInAnswersGetAnEmptyAliasPerName) {
    ZqGetListSchemaWithAliasIn in = {};
    Down(7, "zqgetlistschemawithalias", &in);
    EXPECT_EQ(stub, reinterpret_cast<ZqStubProc>(zqgetlistschemawithalias_7));
    ZqTextString names[2] = {};
    ZqGetListSchemaWithAliasOut out = {};
    out.nameList = {2, names};
    void *r = ZqMapResponseFromVersion7(&stub, &out);
    EXPECT_EQ(r, &out);
    EXPECT_EQ(stub, zqhop::StubAt("zqgetlistschemawithalias", 8));
    ASSERT_EQ(out.aliasList.ZqTextStringList_len, 2u);
    EXPECT_EQ(out.aliasList.ZqTextStringList_val[1].ZqTextString_len, 0u);
    free(out.aliasList.ZqTextStringList_val);
}

}  // namespace

namespace {

// The reply's control record is released once its copy for the version above is made.
TEST_F(StepsLo, ReplyControlRecordsAreReleasedAfterTheirCopy) {
    ZqStatusOnly11Out reply = {};
    reply.control.authString.bytes.bytes_val = static_cast<u_char *>(calloc(1, 4));
    reply.control.authString.bytes.bytes_len = 4;
    stub = zqhop::StubAt("zqsetentry", 11);
    void *up = ZqVersionMappers.responseFromVersion[11 - ZQ_MAPPED_VERSION_OLDEST](&stub, &reply);
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(stub, zqhop::StubAt("zqsetentry", 12));
    EXPECT_EQ(reply.control.authString.bytes.bytes_val, nullptr);
    // The caller takes the whole result.
    xdr_free(reinterpret_cast<xdrproc_t>(xdr_ZqStatusOnly12Out), static_cast<char *>(up));
    ZqStatusOnly6Out old = {};
    old.control.authString.bytes.bytes_val = static_cast<u_char *>(calloc(1, 4));
    old.control.authString.bytes.bytes_len = 4;
    stub = zqhop::StubAt("zqsetentry", 10);
    up = ZqVersionMappers.responseFromVersion[10 - ZQ_MAPPED_VERSION_OLDEST](&stub, &old);
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(old.control.authString.bytes.bytes_val, nullptr);
    xdr_free(reinterpret_cast<xdrproc_t>(xdr_ZqStatusOnly11Out), static_cast<char *>(up));
}

}  // namespace
