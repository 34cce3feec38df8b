// End-to-end tests of what a hostile or broken server cannot make a call do, clear and encrypted:
// chunked answers that never end, run their request ids backwards or bring more than they
// announced end with an error and hand nothing out; more entry lists than ids asked for are
// refused; compressed
// list answers that inflate to more than their record, or past the session's bound, are
// refused; a later chunk's error in the list of entries keeps what arrived, and a refused chunk
// that brings nothing ends it with what arrived.
#include <gtest/gtest.h>
#include <stdio.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include <zq/zq.h>

#include "core/connection.h"
#include "core/session.h"
#include "e2e_session.h"
#include "e2e_values.h"
#include "zqtestd_harness.h"

namespace {

using zqtest::Char;
using zqtest::Int;
using zqtest::Messages;
using zqtest::Mode;

constexpr const char *kForm = "HelpDesk";
constexpr int kSmallChunk = 60;    // below the settings' least, so that a few entries take chunks
constexpr int kLeastChunk = 4096;  // the answer bound is 2048 of these: 8 MiB

class BoundedAnswersE2E : public zqtest::Session {
  protected:
    void SetUp() override {
        Open();
        for (int i = 0; i < 6; ++i) {
            std::string text = "entry text number " + std::to_string(i);
            ids.push_back(Create({Int(7, i), Char(8, text.c_str())}));
        }
    }
    void TearDown() override {
        Session::TearDown();
        // A clean exit: the server's own sanitizer found nothing in what it served.
        if (server.pid() > 0) {
            EXPECT_EQ(server.Stop(), 0);
        }
    }
    // A call that returned rc was refused with message and handed nothing out (*count).
    void ExpectRefused(int rc, const unsigned *count, int message = ZQ_ERROR_INVALID_DATA) {
        EXPECT_EQ(rc, 2);
        EXPECT_TRUE(Has(message)) << Messages(status);
        if (count) {
            EXPECT_EQ(*count, 0u);
        }
    }
    void ChunkSize(int size) {
        GetSessionControlBlockPtr(&control, nullptr)->chunkResponseSize = size;
    }
    std::string Create(std::vector<ZQFieldValueStruct> values) {
        ZQFieldValueList list = {static_cast<unsigned>(values.size()), values.data()};
        ZQEntryIdType id = {};
        Reset();
        EXPECT_EQ(ZQCreateEntry(&control, const_cast<char *>(kForm), &list, id, &status), 0)
            << Messages(status);
        return id;
    }
    // ZQGetListEntry: rc, *count the entries handed out.
    int ListEntries(unsigned *count, unsigned *matches) {
        ZQEntryListList list = {0, nullptr};
        Reset();
        int rc = ZQGetListEntry(&control, const_cast<char *>(kForm), nullptr, nullptr, nullptr, 0,
                                0, FALSE, &list, matches, &status);
        *count = list.numItems;
        FreeZQEntryListList(&list, FALSE);
        return rc;
    }
    int ListWithFields(unsigned *count, unsigned *matches) {
        ZQEntryListFieldStruct shown = {8, 10, " "};
        ZQEntryListFieldList fields = {1, &shown};
        ZQEntryListFieldValueList list = {0, nullptr};
        Reset();
        int rc = ZQGetListEntryWithFields(&control, const_cast<char *>(kForm), nullptr, &fields,
                                          nullptr, 0, 0, FALSE, &list, matches, &status);
        *count = list.numItems;
        FreeZQEntryListFieldValueList(&list, FALSE);
        return rc;
    }
    int Multiple(size_t asked, unsigned *count) {
        std::vector<ZQEntryIdType> idBuf(asked);
        std::vector<ZQEntryIdList> lists;
        for (size_t i = 0; i < asked; ++i) {
            memset(idBuf[i], 0, sizeof idBuf[i]);
            strncpy(idBuf[i], ids[i % ids.size()].c_str(), ZQ_MAX_ENTRYID_SIZE);
            lists.push_back({1, &idBuf[i]});
        }
        ZQEntryIdListList entryIds = {static_cast<unsigned>(lists.size()), lists.data()};
        ZQBooleanList exist = {0, nullptr};
        ZQFieldValueListList values = {0, nullptr};
        Reset();
        int rc = ZQGetMultipleEntries(&control, const_cast<char *>(kForm), &entryIds, nullptr,
                                      &exist, &values, &status);
        *count = exist.numItems + values.numItems;
        free(exist.booleanList);
        FreeZQFieldValueListList(&values, FALSE);
        return rc;
    }
    int SupportFile(unsigned *count) {
        Reset();
        FILE *out = tmpfile();
        int rc = ZQGetSupportFile(&control, 1, const_cast<char *>("HelpDesk"), 7, 1, out, nullptr,
                                  &status);
        *count = static_cast<unsigned>(ftell(out));
        fclose(out);
        return rc;
    }
    void StoreSupportFile(const std::string &bytes) {
        FILE *in = tmpfile();
        fwrite(bytes.data(), 1, bytes.size(), in);
        rewind(in);
        Reset();
        ASSERT_EQ(ZQSetSupportFile(&control, 1, const_cast<char *>("HelpDesk"), 7, 1, in, &status),
                  0)
            << Messages(status);
        fclose(in);
    }

    // ZQGetListEntryWithMultiSchemaFields over the one form: rc, *count the rows handed out.
    int MultiForm(unsigned *count) {
        zqtest::OneFormQuery query(kForm, 8);
        ZQMultiSchemaFieldFuncValueListList rows = {0, nullptr};
        unsigned matches = 0;
        Reset();
        int rc = ZQGetListEntryWithMultiSchemaFields(&control, &query.from, &query.fields, nullptr,
                                                     nullptr, 0, 0, FALSE, nullptr, nullptr, &rows,
                                                     &matches, &status);
        *count = rows.numItems;
        FreeZQMultiSchemaFieldFuncValueListList(&rows, FALSE);
        return rc;
    }
    // ZQGetMultipleImages of every image, their bytes only: rc, *count the bytes handed out.
    int Images(unsigned *count) {
        ZQImageDataList data = {0, nullptr};
        Reset();
        int rc = ZQGetMultipleImages(&control, 0, nullptr, nullptr, nullptr, nullptr, nullptr,
                                     nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                     &data, &status);
        *count = 0;
        for (unsigned i = 0; i < data.numItems; ++i) *count += data.imageList[i].numItems;
        FreeZQImageDataList(&data, FALSE);
        return rc;
    }
    void StoreImage(const std::string &bytes) {
        std::vector<unsigned char> b(bytes.begin(), bytes.end());
        ZQImageDataStruct data = {static_cast<unsigned>(b.size()), b.data()};
        Reset();
        ASSERT_EQ(ZQCreateImage(&control, const_cast<char *>("picture"), &data,
                                const_cast<char *>("png"), nullptr, nullptr,
                                const_cast<char *>("Demo"), nullptr, nullptr, nullptr, &status),
                  0)
            << Messages(status);
    }
    int Calls(const char *proc) const {
        return server.CountCalls({std::string("proc=") + proc + " "});
    }

    std::vector<std::string> ids;
};

ZQTEST_IN_BOTH_MODES(BoundedAnswersE2E);

// A server that never says done, or names its chunks under ever earlier request ids, ends every
// chunked read with 233 and nothing handed out. Each fault gives up after 50 replies, so that a
// client without the bound ends too (with a wrong answer) instead of asking forever.
TEST_P(BoundedAnswersE2E, ChunkLoopsEndWithoutProgress) {
    StoreSupportFile(std::string(500, 's'));
    ChunkSize(kSmallChunk);
    struct Read {
        const char *proc;
        std::function<int(unsigned *)> run;
        bool streamed = false;  // written to the caller's stream as it arrives
    };
    unsigned matches = 0;
    const Read reads[] = {
        {"5", [&](unsigned *n) { return ListEntries(n, &matches); }},
        {"73", [&](unsigned *n) { return ListWithFields(n, &matches); }},
        {"67", [&](unsigned *n) { return Multiple(5, n); }},
        {"68", [&](unsigned *n) { return SupportFile(n); }, true},
    };
    for (const Read &read : reads) {
        for (const char *fault : {"neverdone", "backid"}) {
            SCOPED_TRACE(std::string(fault) + " on proc " + read.proc);
            server.SetControl(std::string(fault) + ",proc=" + read.proc + ",count=50\n");
            unsigned got = 99;
            EXPECT_EQ(read.run(&got), 2) << Messages(status);
            EXPECT_TRUE(Has(ZQ_ERROR_INVALID_DATA)) << Messages(status);
            if (!read.streamed) {
                EXPECT_EQ(got, 0u);
            }
        }
    }
    // Without the faults every read holds its whole answer.
    server.SetControl("# honest\n");
    for (const Read &read : reads) {
        unsigned got = 0;
        EXPECT_EQ(read.run(&got), 0) << read.proc << ": " << Messages(status);
        EXPECT_GT(got, 0u) << read.proc;
    }
}

// More entries than the first reply said match and more entry lists than ids asked for: 233,
// nothing handed out.
TEST_P(BoundedAnswersE2E, MoreThanAnnouncedIsRefused) {
    ChunkSize(kSmallChunk);
    unsigned count = 99, matches = 99;
    server.SetControl("undercount,proc=5,num=2\n");
    ExpectRefused(ListEntries(&count, &matches), &count);
    // Without the count asked for, nothing was announced.
    EXPECT_EQ(ListEntries(&count, nullptr), 0) << Messages(status);
    EXPECT_EQ(count, ids.size());

    server.SetControl("undercount,proc=73,num=2\n");
    count = 99;
    ExpectRefused(ListWithFields(&count, &matches), &count);

    server.SetControl("extralists,proc=67,num=197\n");
    count = 99;
    ExpectRefused(Multiple(3, &count), &count);
}

// A compressed list answer must be its record and nothing more: zeros that decode as an empty
// list, or bytes after an honest list, are 233; one that would inflate past the session's bound is
// refused before it is inflated.
TEST_P(BoundedAnswersE2E, CompressionBombsAndTrailingBytesAreRefused) {
    ChunkSize(kLeastChunk);
    unsigned count = 99, matches = 0;
    server.SetControl("trailing,proc=73,num=7\n");
    ExpectRefused(ListWithFields(&count, &matches), &count);
    // 16 MiB of zeros: past the 8 MiB the least chunk size bounds an answer to.
    server.SetControl("zerobomb,proc=73,num=16777216\n");
    ExpectRefused(ListWithFields(&count, &matches), &count, ZQ_ERROR_DECOMPRESS_FAILED);

    ZQEntryListFieldStruct shown = {7, 5, " "};
    ZQEntryListFieldList fields = {1, &shown};
    for (const char *fault : {"zerobomb,proc=135,num=1000000\n", "trailing,proc=135,num=4\n"}) {
        SCOPED_TRACE(fault);
        server.SetControl(fault);
        ZQEntryBlockList blocks = {0, nullptr};
        Reset();
        ASSERT_EQ(
            ZQGetListEntryBlocks(&control, const_cast<char *>(kForm), nullptr, &fields, nullptr, 10,
                                 0, 0, FALSE, &blocks, nullptr, nullptr, &status),
            0)
            << Messages(status);
        ASSERT_EQ(blocks.numItems, 1u);
        ZQEntryListFieldValueList list = {0, nullptr};
        EXPECT_EQ(ZQGetEntryBlock(&blocks, 0, &list, &status), 2);
        EXPECT_TRUE(Has(ZQ_ERROR_INVALID_DATA)) << Messages(status);
        EXPECT_EQ(list.numItems, 0u);
        FreeZQEntryListFieldValueList(&list, FALSE);
        FreeZQEntryBlockList(&blocks, FALSE);
    }
}

// An error in a later chunk of the list of entries is merged and the query goes on: the caller
// gets return code 2 with every entry and the count. The field-list query stops with nothing.
TEST_P(BoundedAnswersE2E, LaterChunkErrorKeepsTheListOfEntries) {
    ChunkSize(kSmallChunk);
    server.SetControl("status,proc=5,num=9999,skip=1,count=1\n");
    unsigned count = 0, matches = 0;
    EXPECT_EQ(ListEntries(&count, &matches), 2);
    EXPECT_TRUE(Has(9999)) << Messages(status);
    EXPECT_EQ(count, ids.size());
    EXPECT_EQ(matches, ids.size());
    EXPECT_GT(server.CountCalls({"proc=5 "}), 2);  // it went on after the refused chunk

    server.SetControl("status,proc=73,num=9999,skip=1,count=1\n");
    count = 99;
    matches = 99;
    ExpectRefused(ListWithFields(&count, &matches), &count, 9999);
}

// A refused chunk that brings nothing, while the list of entries is not complete, ends it as the
// server's last word: return code 2 with the server's message alone (no 233 on top of it), the
// entries of the chunks before it and the count of the first reply.
TEST_P(BoundedAnswersE2E, RefusedEmptyChunkEndsTheListOfEntriesWithWhatArrived) {
    ChunkSize(kSmallChunk);
    const unsigned all = static_cast<unsigned>(ids.size());
    struct Case {
        const char *fault;
        bool some;         // the first chunk's entries arrived before the refusal (not all)
        unsigned matches;  // the count of the first reply
        int calls;
    };
    const Case cases[] = {
        {"errorpiece,proc=5,num=9999,skip=1,count=1\n", true, all, 2},
        {"errorpiece,proc=5,num=9999,count=1\n", false, 0, 1},  // refused at once
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fault);
        server.SetControl(c.fault);
        const int before = Calls("5");
        unsigned count = 99, matches = 99;
        EXPECT_EQ(ListEntries(&count, &matches), 2);
        EXPECT_TRUE(Has(9999)) << Messages(status);
        EXPECT_FALSE(Has(ZQ_ERROR_INVALID_DATA)) << Messages(status);
        if (c.some) {
            EXPECT_GT(count, 0u);
            EXPECT_LT(count, all);
        } else {
            EXPECT_EQ(count, 0u);
        }
        EXPECT_EQ(matches, c.matches);
        EXPECT_EQ(Calls("5") - before, c.calls);
    }
}

// The multi-form query and the bulk read of images are measured too: a server that never says
// done ends them with 233 at the first chunk that brings nothing, long before the fault gives up;
// an honest answer in many chunks under one request id still arrives whole.
TEST_P(BoundedAnswersE2E, NeverDoneEndsTheMultiFormQueryAndTheImageRead) {
    StoreImage(std::string(500, 'p'));
    ChunkSize(kSmallChunk);
    struct Read {
        const char *proc;
        std::function<int(unsigned *)> run;
    };
    const Read reads[] = {
        {"171", [&](unsigned *n) { return MultiForm(n); }},
        {"166", [&](unsigned *n) { return Images(n); }},
    };
    for (const Read &read : reads) {
        SCOPED_TRACE(read.proc);
        int before = Calls(read.proc);
        unsigned got = 0;
        EXPECT_EQ(read.run(&got), 0) << Messages(status);
        EXPECT_GT(got, 0u);
        const int honest = Calls(read.proc) - before;
        EXPECT_GT(honest, 1);

        server.SetControl(std::string("neverdone,proc=") + read.proc + ",count=50\n");
        before = Calls(read.proc);
        got = 99;
        EXPECT_EQ(read.run(&got), 2) << Messages(status);
        EXPECT_TRUE(Has(ZQ_ERROR_INVALID_DATA)) << Messages(status);
        EXPECT_EQ(got, 0u);
        // The honest pieces, the last of them not done, then the first empty one.
        EXPECT_EQ(Calls(read.proc) - before, honest + 1);
        server.SetControl("# honest\n");
    }
}

}  // namespace

// A server whose accept queue is full drops every connection attempt: a call gives up after the
// session's time-out with error 90 and the reason, waits only once, and so does the next call.
TEST(ConnectTimeoutE2E, ConnectThatIsNeverAcceptedTimesOut) {
    zqtest::TestServer server;
    ZQControlStruct control;
    ZQStatusList status = {0, nullptr};
    ASSERT_TRUE(zqtest::OpenSession(server, {"--no-accept", "1"}, "Demo", &control, &status));
    constexpr int kTimeout = 2;
    ZQSessionControlBlock *s = GetSessionControlBlockPtr(&control, nullptr);
    s->timeoutNormal = s->timeoutLong = s->timeoutXLong = kTimeout;
    for (int call = 0; call < 2; ++call) {
        SCOPED_TRACE(call);
        auto start = std::chrono::steady_clock::now();
        ZQEntryListList list = {0, nullptr};
        EXPECT_EQ(ZQGetListEntry(&control, const_cast<char *>(kForm), nullptr, nullptr, nullptr, 0,
                                 0, FALSE, &list, nullptr, &status),
                  2);
        double waited =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ASSERT_GE(status.numItems, 1u);
        EXPECT_EQ(status.statusList[0].messageNum, ZQ_ERROR_CANNOT_CONNECT) << Messages(status);
        EXPECT_NE(
            std::string(status.statusList[0].appendedText ? status.statusList[0].appendedText : "")
                .find("timed out"),
            std::string::npos)
            << Messages(status);
        // One wait of the time-out, not one per attempt (nor the system's two minutes).
        EXPECT_GE(waited, kTimeout - 0.5);
        EXPECT_LT(waited, 1.5 * kTimeout + 1);
        FreeZQStatusList(&status, FALSE);
    }
    ZQTermination(&control, &status);
    FreeZQStatusList(&status, FALSE);
    EXPECT_EQ(server.Stop(), 0);
}

// The empty record of the null procedure.
static bool_t NoRecord(XDR *, void *) {
    return TRUE;
}

// Without a fixed port the port mapper is asked as the RPC library asks it (rpcbind's GETADDR,
// version 4, else 3, over "tcp" or "tcp6"): the client reaches the port it gives; a program or
// version it does not give, or a server that is no port mapper, is "not registered", the error
// the dispatcher steps down on.
TEST(PortMapperE2E, AskedMapperGivesTheServersPortOrNotRegistered) {
    struct Server {
        std::vector<std::string> options;
        const char *host;
        bool mapper;
    };
    const Server servers[] = {
        {{"--port-mapper", "4"}, "127.0.0.1", true},
        {{"--port-mapper", "3"}, "127.0.0.1", true},
        {{"--port-mapper", "4", "--listen", "6"}, "::1", true},
        {{}, "127.0.0.1", false},
    };
    struct Ask {
        unsigned program, version;
        bool served;
    };
    const Ask asks[] = {{390620, 21, true}, {390620, 20, false}, {390699, 21, false}};
    for (const Server &srv : servers) {
        SCOPED_TRACE(srv.options.empty() ? "no port mapper" : srv.options[1] + " " + srv.host);
        zqtest::TestServer server;
        ASSERT_TRUE(server.Start(srv.options)) << server.error();
        for (const Ask &ask : asks) {
            SCOPED_TRACE(std::to_string(ask.program) + " version " + std::to_string(ask.version));
            CLIENT *client =
                ClientConnByPortMapper(srv.host, ask.program, ask.version, server.port());
            ASSERT_EQ(client != nullptr, srv.mapper && ask.served) << clnt_spcreateerror("");
            if (client == nullptr) {
                EXPECT_EQ(rpc_createerr.cf_stat, RPC_PROGNOTREGISTERED) << clnt_spcreateerror("");
                continue;
            }
            struct timeval timeout = {10, 0};
            EXPECT_EQ(clnt_call(client, NULLPROC, reinterpret_cast<xdrproc_t>(NoRecord), nullptr,
                                reinterpret_cast<xdrproc_t>(NoRecord), nullptr, timeout),
                      RPC_SUCCESS);
            clnt_destroy(client);
        }
        EXPECT_EQ(server.Stop(), 0);
    }
}

// Under the longest time-out the question to the port mapper still waits for its answer: what
// is left of the deadline reaches the RPC library as a wait it keeps (one it ignores would leave
// the fresh handle waiting nothing).
TEST(PortMapperE2E, LateMapperAnswerUnderTheLongestTimeOut) {
    zqtest::TestServer server;
    ZQControlStruct control;
    ZQStatusList status = {0, nullptr};
    ASSERT_TRUE(zqtest::OpenSession(
        server, {"--port-mapper", "4", "--fault", "delay,prog=100000,proc=3,ms=300"}, "Demo",
        &control, &status));
    GetSessionControlBlockPtr(&control, nullptr)->timeoutNormal = INT_MAX;
    CLIENT *client = ClientConnByPortMapper("127.0.0.1", 390620, 21, server.port());
    EXPECT_NE(client, nullptr) << clnt_spcreateerror("");
    if (client) clnt_destroy(client);
    ZQTermination(&control, &status);
    FreeZQStatusList(&status, FALSE);
    EXPECT_EQ(server.Stop(), 0);
}

// A port mapper whose host drops connection attempts holds the lookup for the session's
// time-out, not the system's two minutes, and says the connection timed out, as the fixed port's
// connect does.
TEST(PortMapperE2E, MapperThatNeverAcceptsTimesOut) {
    zqtest::TestServer server;
    ZQControlStruct control;
    ZQStatusList status = {0, nullptr};
    ASSERT_TRUE(zqtest::OpenSession(server, {"--no-accept", "1"}, "Demo", &control, &status));
    constexpr int kTimeout = 2;
    GetSessionControlBlockPtr(&control, nullptr)->timeoutNormal = kTimeout;
    auto start = std::chrono::steady_clock::now();
    CLIENT *client = ClientConnByPortMapper("127.0.0.1", 390620, 21, server.port());
    double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(client, nullptr);
    EXPECT_EQ(rpc_createerr.cf_stat, RPC_SYSTEMERROR);
    EXPECT_NE(std::string(clnt_spcreateerror("")).find("Connection timed out"), std::string::npos)
        << clnt_spcreateerror("");
    EXPECT_GE(waited, kTimeout - 0.5);
    EXPECT_LT(waited, 1.5 * kTimeout + 1);
    ZQTermination(&control, &status);
    FreeZQStatusList(&status, FALSE);
    EXPECT_EQ(server.Stop(), 0);
}

// An attachment value (data type 50, the layout of protocols 8 to 11, which always carries a
// buffer) in a server-information answer reaches the caller as an attachment whose release frees
// all of it: the bytes for a buffer, the name for a file, nothing for another location.
TEST_P(BoundedAnswersE2E, AttachmentValueInServerInformation) {
    const std::string bytes = "zqtestd-9.1.00";
    for (unsigned locType : {0u, unsigned{ZQ_LOC_FILENAME}, unsigned{ZQ_LOC_BUFFER}}) {
        SCOPED_TRACE(locType);
        server.SetControl("attachinfo,proc=36,num=" + std::to_string(locType) + "\n");
        unsigned int asked[] = {ZQ_SERVER_INFO_VERSION};
        ZQServerInfoRequestList request = {1, asked};
        ZQServerInfoList info = {0, nullptr};
        Reset();
        ASSERT_LT(ZQGetServerInfo(&control, &request, &info, &status), 2) << Messages(status);
        ASSERT_EQ(info.numItems, 1u);
        const ZQValueStruct &v = info.serverInfoList[0].value;
        ASSERT_EQ(v.dataType, unsigned{ZQ_DATA_TYPE_ATTACH});
        ASSERT_NE(v.u.attachVal, nullptr);
        const ZQAttachStruct &a = *v.u.attachVal;
        EXPECT_STREQ(a.name, "version.txt");
        EXPECT_EQ(a.loc.locType, locType);
        if (locType == ZQ_LOC_BUFFER) {
            EXPECT_EQ(
                std::string(reinterpret_cast<char *>(a.loc.u.buf.buffer), a.loc.u.buf.bufSize),
                bytes);
        } else if (locType == ZQ_LOC_FILENAME) {
            EXPECT_STREQ(a.loc.u.filename, bytes.c_str());
        }
        FreeZQServerInfoList(&info, FALSE);
    }
}
