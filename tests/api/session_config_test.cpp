// The calls on the session alone: session variables through their table, the text of a message
// number and the logging request.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <zq/zq.h>

#include "core/session_fixture.h"

namespace {

// Checks that a value written to a session variable comes back by type, range and length, and that
// refused calls return the expected code and messages. Values are built with the type tag that the
// table checks, written through Set, read back through Get or GetText, and in places compared with
// the session's own block. The fixture's status list is shared by these helpers, which empty it
// before each call, so what a test finds there belongs to the latest call.
ZQValueStruct Int(int v) {
    ZQValueStruct value{};
    value.dataType = ZQ_DATA_TYPE_INTEGER;
    value.u.intVal = v;
    return value;
}

ZQValueStruct Text(const char *t) {
    ZQValueStruct value{};
    value.dataType = ZQ_DATA_TYPE_CHAR;
    value.u.charVal = const_cast<char *>(t);
    return value;
}

class SessionConfigTest : public SessionTest {
  protected:
    int Set(unsigned id, ZQValueStruct value) {
        FreeZQStatusList(&status, FALSE);
        return ZQSetSessionConfiguration(&control, id, &value, &status);
    }
    // The value starts zeroed, so a refused read that writes nothing yields a null pointer or 0
    // instead of stack contents. The result code is handed out only when the caller asks for it.
    ZQValueStruct Get(unsigned id, int *rc = nullptr) {
        FreeZQStatusList(&status, FALSE);
        ZQValueStruct value{};
        int r = ZQGetSessionConfiguration(&control, id, &value, &status);
        if (rc) *rc = r;
        return value;
    }
    std::string GetText(unsigned id) {
        ZQValueStruct v = Get(id);
        EXPECT_EQ(v.dataType, unsigned{ZQ_DATA_TYPE_CHAR});
        std::string s = v.u.charVal ? v.u.charVal : "<none>";
        free(v.u.charVal);
        return s;
    }
};

}  // namespace

TEST_F(SessionConfigTest, NumbersRoundTripAndDefaults) {
    // Defaults have to be read first, because the table below overwrites both variables.
    EXPECT_EQ(Get(ZQ_SESS_TIMEOUT_NORMAL).u.intVal, 120);
    EXPECT_EQ(Get(ZQ_SESS_CHUNK_RESPONSE_SIZE).u.intVal, 500000);
    struct Case {
        unsigned id;
        int value;
    } cases[] = {{ZQ_SESS_CHUNK_RESPONSE_SIZE, 8192},
                 {ZQ_SESS_TIMEOUT_NORMAL, 5},
                 {ZQ_SESS_TIMEOUT_LONG, 6},
                 {ZQ_SESS_TIMEOUT_XLONG, 7},
                 {ZQ_SESS_POOLED, 1},
                 {ZQ_SESS_CLIENT_TYPE, 4000},
                 {ZQ_SESS_VUI_TYPE, 3},
                 {ZQ_SESS_OVERRIDE_PREV_IP, 1},
                 {ZQ_SESS_GRANULAR_OVERLAY_MODE, 2}};
    for (const Case &c : cases) {
        EXPECT_EQ(Set(c.id, Int(c.value)), 0) << c.id;
        ZQValueStruct v = Get(c.id);
        EXPECT_EQ(v.dataType, unsigned{ZQ_DATA_TYPE_INTEGER});
        EXPECT_EQ(v.u.intVal, c.value) << c.id;
    }
    Set(ZQ_SESS_POOLED, Int(0));
    // Int() would tag the value as an integer, which this variable refuses with 2, so the unsigned
    // long is built by hand.
    ZQValueStruct program{};
    program.dataType = ZQ_DATA_TYPE_ULONG;
    program.u.ulongVal = 390620;
    EXPECT_EQ(Set(ZQ_SESS_PRIVATE_RPC_SOCKET, program), 0);
    EXPECT_EQ(Get(ZQ_SESS_PRIVATE_RPC_SOCKET).u.ulongVal, 390620u);
}

// A chunk size the chunked calls cannot work with (0 allocates nothing, tiny chunks loop an
// import) is brought into 4096..10000000.
TEST_F(SessionConfigTest, ChunkSizeIsKeptInItsRange) {
    struct Case {
        int given, kept;
    } cases[] = {{0, 4096},
                 {-5, 4096},
                 {1, 4096},
                 {4095, 4096},
                 {4096, 4096},
                 {10000000, 10000000},
                 {10000001, 10000000},
                 {2147483647, 10000000},
                 {65536, 65536}};
    for (const Case &c : cases) {
        EXPECT_EQ(Set(ZQ_SESS_CHUNK_RESPONSE_SIZE, Int(c.given)), 0) << c.given;
        EXPECT_EQ(Get(ZQ_SESS_CHUNK_RESPONSE_SIZE).u.intVal, c.kept) << c.given;
        // Looking at the block as well shows that the limited value is what gets stored: 4095 is
        // held as 4096, not merely reported so.
        EXPECT_EQ(block()->chunkResponseSize, c.kept) << c.given;
    }
}

TEST_F(SessionConfigTest, TypeAndValueChecks) {
    EXPECT_EQ(Set(ZQ_SESS_TIMEOUT_NORMAL, Text("9")), 2);
    EXPECT_EQ(status.numItems, 0u);  // refused without a message
    // The value is checked as well as the type: 1 is accepted for this variable, 2 is not.
    EXPECT_EQ(Set(ZQ_SESS_OVERRIDE_PREV_IP, Int(2)), 2);
    EXPECT_EQ(Set(ZQ_SESS_PRIVATE_RPC_SOCKET, Int(390620)), 2);
    // An id that cannot be set gives one message with the id in decimal as its appended text, so
    // 18 gives "18". The last id can still be read, as the Texts test does.
    for (unsigned id : {0u, 18u, 1959u, 1963u, unsigned{ZQ_SESS_API_CMD_LOG}}) {
        EXPECT_EQ(Set(id, Int(1)), 2) << id;
        ASSERT_EQ(status.numItems, 1u);
        EXPECT_EQ(status.statusList[0].messageNum, ZQ_ERROR_BAD_SESSION_VARIABLE);
        EXPECT_EQ(std::string(status.statusList[0].appendedText), std::to_string(id));
    }
    int rc = 0;
    Get(ZQ_SESS_END_CLIENT_IP, &rc);  // can be set, not read
    EXPECT_EQ(rc, 2);
    EXPECT_EQ(status.statusList[0].messageNum, ZQ_ERROR_BAD_SESSION_VARIABLE);
}

TEST_F(SessionConfigTest, Texts) {
    std::string long300(300, 'o');
    // Overlong text is cut without an error: 300 characters become 254 here and 30 for the tenant
    // id. Writing under one id and reading under its ALT counterpart shows that both reach the
    // same value.
    EXPECT_EQ(Set(ZQ_SESS_DESIGN_OVERLAYGROUP, Text(long300.c_str())), 0);
    EXPECT_EQ(GetText(ZQ_SESS_DESIGN_OVERLAYGROUP_ALT), std::string(254, 'o'));
    EXPECT_EQ(Set(ZQ_SESS_OVERLAYGROUP_ALT, Text("grp")), 0);
    EXPECT_EQ(GetText(ZQ_SESS_OVERLAYGROUP), "grp");
    EXPECT_EQ(Set(ZQ_SESS_TENANT_ID, Text(long300.c_str())), 0);
    EXPECT_EQ(GetText(ZQ_SESS_TENANT_ID), std::string(30, 'o'));
    EXPECT_EQ(Set(ZQ_SESS_OVERLAYGROUP, Text(nullptr)), 0);
    EXPECT_EQ(GetText(ZQ_SESS_OVERLAYGROUP), "");

    EXPECT_EQ(Set(ZQ_SESS_MACHINE_SOURCE_ID, Text("machine-7")), 0);
    EXPECT_EQ(GetText(ZQ_SESS_MACHINE_SOURCE_ID), "machine-7");
    EXPECT_STREQ(block()->ipAddress, "machine-7");
    // Clearing the source id does not clear the block's address, which keeps the last text given.
    EXPECT_EQ(Set(ZQ_SESS_MACHINE_SOURCE_ID, Text(nullptr)), 0);
    EXPECT_EQ(GetText(ZQ_SESS_MACHINE_SOURCE_ID), "");
    EXPECT_STREQ(block()->ipAddress, "machine-7");

    EXPECT_EQ(GetText(ZQ_SESS_API_CMD_LOG), "<none>");  // not recording: no text, result 0
    EXPECT_EQ(Set(ZQ_SESS_SERVICE_MESSAGE, Text("svc")), 0);
    EXPECT_STREQ(block()->serviceMsg, "svc");
}

TEST_F(SessionConfigTest, NoSessionAndNoStatus) {
    // A zeroed control has no session and gives 3; a null status list on a live session gives 4.
    ZQControlStruct none{};
    ZQValueStruct v = Int(1);
    EXPECT_EQ(ZQSetSessionConfiguration(&none, 2, &v, &status), 3);
    EXPECT_EQ(ZQGetSessionConfiguration(&none, 2, &v, &status), 3);
    FreeZQStatusList(&status, FALSE);
    EXPECT_EQ(ZQSetSessionConfiguration(&control, 2, &v, nullptr), 4);
    EXPECT_EQ(ZQSetLogging(&control, 1, 1, stdout, nullptr), 4);
    EXPECT_EQ(ZQSetLogging(&none, 1, 1, stdout, &status), 3);
    FreeZQStatusList(&status, FALSE);
    // The first number is the one that lands in logTypeMask, and the stream is kept as the same
    // pointer.
    EXPECT_EQ(ZQSetLogging(&control, 0x11, 0x2, stdout, &status), 0);
    EXPECT_EQ(block()->zqLoggingInfo.logTypeMask, 0x11u);
    EXPECT_EQ(block()->zqLoggingInfo.filePtr, stdout);
}

TEST(ErrorMessageText, NewBufferWithCatalogueText) {
    // The C library replaces %N with the catalogue's name, so the path must be in place before the
    // lookup opens it.
    setenv("NLSPATH", ZQ_TEST_CATALOG_DIR "/%N", 1);
    char *text = ZQGetTextForErrorMessage(161);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "Test no session");
    free(text);
}
