// End-to-end tests of the version steps from 12 down to 7 against zqtestd serving one protocol
// version: the entry calls, a list query and the server information reach the server in that
// version's records (the argument that arrived, decoded with the version's plain routine,
// compared with what the caller passed; members the older form lacks noted), the answers come
// back mapped up to what the caller reads, and the calls an older server cannot take are refused
// before anything is sent.
#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <vector>

#include <zq/zq.h>

#include "e2e_session.h"
#include "stubs/stub_call.h"
#include "text/native_fixture.h"
#include "zq_plain.h"
#include "zq_schema_samples.inc"
#include "zqtestd_harness.h"

namespace {

constexpr const char *kForm = "HelpDesk";

const ZqSchemaSample *SampleOf(const char *record) {
    for (const ZqSchemaSample &s : kSchemaSamples)
        if (strcmp(s.record, record) == 0) return &s;
    return nullptr;
}

const ZqStubDescriptor *StubNamed(const std::string &name) {
    for (unsigned i = 0; i < kZqStubDescriptorCount; ++i)
        if (name == kZqStubDescriptors[i].name) return &kZqStubDescriptors[i];
    return nullptr;
}

// A record of the given form decoded from bytes with its plain routine, released at the end.
template <typename R>
struct Decoded {
    R r = {};
    xdrproc_t plain = nullptr;
    bool ok = false;
    Decoded(const std::vector<char> &bytes, const char *record) {
        const ZqSchemaSample *s = SampleOf(record);
        if (s == nullptr || s->size != sizeof(R)) return;
        plain = s->plain;
        std::vector<char> copy = bytes;
        XDR x;
        xdrmem_create(&x, copy.data(), static_cast<u_int>(copy.size()), XDR_DECODE);
        ok = plain(&x, &r, 0);
        xdr_destroy(&x);
    }
    ~Decoded() {
        if (plain) xdr_free(plain, reinterpret_cast<char *>(&r));
    }
};

class VersionsLoE2E : public ::testing::TestWithParam<unsigned> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(zqtest::OpenSession(
            server, {"--version", std::to_string(GetParam()), "--encrypt-policy", "2"}, "Demo",
            &control, &status));
    }
    void TearDown() override {
        Reset();
        if (control.sessionId) ZQTermination(&control, &status);
        Reset();
        EXPECT_EQ(server.Stop(), 0);
    }
    void Reset() { FreeZQStatusList(&status, FALSE); }
    std::string Messages() const {
        std::string all;
        for (unsigned i = 0; i < status.numItems; ++i)
            all += std::to_string(status.statusList[i].messageNum) + "; ";
        return all;
    }
    bool Has(int number) const {
        for (unsigned i = 0; i < status.numItems; ++i)
            if (status.statusList[i].messageNum == number) return true;
        return false;
    }
    // The argument of the latest call of the procedure that reached the server.
    std::vector<char> Argument(unsigned proc) const { return server.LastArgument(proc); }
    int Calls(unsigned proc) const {
        return server.CountCalls({"proc=" + std::to_string(proc) + " "});
    }
    // The record a procedure sends at the served version.
    std::string ArgumentRecord(const char *procedure) const {
        const ZqStubDescriptor *d =
            StubNamed(std::string(procedure) + "_" + std::to_string(GetParam()));
        return d ? d->argRecord : "";
    }
    std::string ResultRecord(const char *procedure) const {
        const ZqStubDescriptor *d =
            StubNamed(std::string(procedure) + "_" + std::to_string(GetParam()));
        return d ? d->resultRecord : "";
    }

    zqtest::TestServer server;
    ZQControlStruct control;
    ZQStatusList status = {0, nullptr};
};

ZQFieldValueStruct Char(ZQInternalId id, const char *text) {
    ZQFieldValueStruct f = {};
    f.fieldId = id;
    f.value.dataType = ZQ_DATA_TYPE_CHAR;
    f.value.u.charVal = const_cast<char *>(text);
    return f;
}

// What a create-entry record of any form from 7 to 11 carries past its control record.
template <typename R>
void ExpectCreateArgument(const std::vector<char> &bytes, const char *record) {
    Decoded<R> d(bytes, record);
    ASSERT_TRUE(d.ok) << record;
    EXPECT_STREQ(d.r.schema, kForm);
    ASSERT_EQ(d.r.fieldList.ZqFieldValueList_len, 2u);
    const ZqFieldValueStruct &first = d.r.fieldList.ZqFieldValueList_val[0];
    EXPECT_EQ(first.fieldId, 8u);
    ASSERT_EQ(first.value.dataType, static_cast<unsigned>(ZQ_DATA_TYPE_CHAR));
    EXPECT_STREQ(first.value.ZqValueStruct_u.charVal, "Printer on fire");
}

template <typename R>
void ExpectDeleteArgument(const std::vector<char> &bytes, const char *record, const char *id) {
    Decoded<R> d(bytes, record);
    ASSERT_TRUE(d.ok) << record;
    EXPECT_STREQ(d.r.schema, kForm);
    ASSERT_EQ(d.r.entryId.ZqEntryIdList_len, 1u);
    EXPECT_STREQ(d.r.entryId.ZqEntryIdList_val[0], id);
    EXPECT_EQ(d.r.deleteOption, 2u);
}

// The entry id of a create-entry result sample, as the caller reads it.
template <typename R>
std::string SampleEntryId(const char *record) {
    const ZqSchemaSample *s = SampleOf(record);
    if (s == nullptr) return "?";
    Decoded<R> d(std::vector<char>(s->bytes, s->bytes + s->length), record);
    return d.ok ? std::string(d.r.entryId, strnlen(d.r.entryId, sizeof d.r.entryId)) : "?";
}

TEST_P(VersionsLoE2E, CreateAndDeleteEntryArriveInTheServersRecords) {
    const unsigned v = GetParam();
    std::vector<ZQFieldValueStruct> values = {Char(8, "Printer on fire"), Char(2, "Demo")};
    ZQFieldValueList list = {2, values.data()};
    ZQEntryIdType id = {};
    ASSERT_EQ(ZQCreateEntry(&control, const_cast<char *>(kForm), &list, id, &status), 0)
        << Messages();
    EXPECT_EQ(Calls(3), 1);
    std::string record = ArgumentRecord("zqcreateentry");
    std::vector<char> arrived = Argument(3);
    if (v == 11)
        ExpectCreateArgument<ZqCreateEntry11In>(arrived, record.c_str());
    else if (v >= 8)
        ExpectCreateArgument<ZqCreateEntry8In>(arrived, record.c_str());
    else
        ExpectCreateArgument<ZqCreateEntry6In>(arrived, record.c_str());
    // The caller's values are its own again afterwards.
    EXPECT_STREQ(values[0].value.u.charVal, "Printer on fire");
    // The answer, mapped up: the sample's entry id.
    std::string result = ResultRecord("zqcreateentry");
    std::string expected = v == 11 ? SampleEntryId<ZqCreateEntry11Out>(result.c_str())
                                   : SampleEntryId<ZqCreateEntry6Out>(result.c_str());
    EXPECT_EQ(std::string(id), expected);

    Reset();
    ZQEntryIdType one = "000000000000042";
    ZQEntryIdList ids = {1, &one};
    ASSERT_EQ(ZQDeleteEntry(&control, const_cast<char *>(kForm), &ids, 2, &status), 0)
        << Messages();
    record = ArgumentRecord("zqdeleteentry");
    arrived = Argument(4);
    if (v == 11)
        ExpectDeleteArgument<ZqDeleteEntry11In>(arrived, record.c_str(), one);
    else if (v >= 8)
        ExpectDeleteArgument<ZqDeleteEntry8In>(arrived, record.c_str(), one);
    else
        ExpectDeleteArgument<ZqDeleteEntry6In>(arrived, record.c_str(), one);
}

// The same buffers serve the next call: a second create sends the second call's values.
TEST_P(VersionsLoE2E, SecondCallReusesTheBuffersWithItsOwnValues) {
    for (const char *text : {"first", "second call"}) {
        std::vector<ZQFieldValueStruct> values = {Char(8, text), Char(2, "Demo")};
        ZQFieldValueList list = {2, values.data()};
        Reset();
        ASSERT_EQ(ZQCreateEntry(&control, const_cast<char *>(kForm), &list, nullptr, &status), 0)
            << Messages();
    }
    std::vector<char> arrived = Argument(3);
    std::string record = ArgumentRecord("zqcreateentry");
    const ZqSchemaSample *s = SampleOf(record.c_str());
    ASSERT_NE(s, nullptr);
    // The text of the second call is in what arrived last.
    std::string bytes(arrived.begin(), arrived.end());
    EXPECT_NE(bytes.find("second call"), std::string::npos);
    EXPECT_EQ(bytes.find("first"), std::string::npos);
    EXPECT_EQ(Calls(3), 2);
}

TEST_P(VersionsLoE2E, GetEntryAsksForTheEntryAndReadsTheAnswer) {
    const unsigned v = GetParam();
    // The session's time-out arrives in the control record of the form the server reads.
    ZQValueStruct seconds = {};
    seconds.dataType = ZQ_DATA_TYPE_INTEGER;
    seconds.u.intVal = 77;
    ASSERT_EQ(ZQSetSessionConfiguration(&control, ZQ_SESS_TIMEOUT_NORMAL, &seconds, &status), 0);
    Reset();
    ZQEntryIdType one = "000000000000007";
    ZQEntryIdList ids = {1, &one};
    ZQInternalId wanted[] = {1, 8};
    ZQInternalIdList idList = {2, wanted};
    ZQFieldValueList got = {0, nullptr};
    ASSERT_EQ(ZQGetEntry(&control, const_cast<char *>(kForm), &ids, &idList, &got, &status), 0)
        << Messages();
    std::string record = ArgumentRecord("zqgetentry");
    auto check = [&](auto *tag) {
        using R = std::remove_pointer_t<decltype(tag)>;
        Decoded<R> d(Argument(1), record.c_str());
        ASSERT_TRUE(d.ok);
        EXPECT_EQ(d.r.control.timeout, 77u);
        EXPECT_STREQ(d.r.schema, kForm);
        ASSERT_EQ(d.r.entryId.ZqEntryIdList_len, 1u);
        EXPECT_STREQ(d.r.entryId.ZqEntryIdList_val[0], one);
        ASSERT_EQ(d.r.idList.ZqInternalIdList_len, 2u);
        EXPECT_EQ(d.r.idList.ZqInternalIdList_val[1], 8u);
    };
    if (v == 11)
        check(static_cast<ZqGetEntry11In *>(nullptr));
    else if (v >= 8)
        check(static_cast<ZqGetEntry8In *>(nullptr));
    else
        check(static_cast<ZqGetEntry6In *>(nullptr));
    // The sample's values reach the caller.
    std::string result = ResultRecord("zqgetentry");
    const ZqSchemaSample *s = SampleOf(result.c_str());
    ASSERT_NE(s, nullptr);
    std::vector<char> sample(s->bytes, s->bytes + s->length);
    unsigned expected = 0;
    if (v == 11) {
        Decoded<ZqGetEntry11Out> d(sample, result.c_str());
        expected = d.r.fieldList.ZqFieldValueList_len;
    } else {
        Decoded<ZqGetEntry6Out> d(sample, result.c_str());
        expected = d.r.fieldList.ZqFieldValueList_len;
    }
    EXPECT_EQ(got.numItems, expected);
    FreeZQFieldValueList(&got, FALSE);
}

TEST_P(VersionsLoE2E, ListOfEntriesReachesTheServer) {
    const unsigned v = GetParam();
    ZQEntryListList entries = {0, nullptr};
    unsigned int matches = 0;
    int rc = ZQGetListEntry(&control, const_cast<char *>(kForm), nullptr, nullptr, nullptr, 3, 25,
                            FALSE, &entries, &matches, &status);
    EXPECT_LT(rc, 2) << Messages();
    ASSERT_GE(Calls(5), 1);
    std::string record = ArgumentRecord("zqgetlistentry");
    std::vector<char> arrived = Argument(5);
    if (v == 11) {
        Decoded<ZqGetListEntry11In> d(arrived, record.c_str());
        ASSERT_TRUE(d.ok);
        EXPECT_STREQ(d.r.schema, kForm);
        EXPECT_EQ(d.r.firstRetrieve, 3u);
    } else if (v >= 10) {
        Decoded<ZqGetListEntry10In> d(arrived, record.c_str());
        ASSERT_TRUE(d.ok);
        EXPECT_STREQ(d.r.schema, kForm);
        EXPECT_EQ(d.r.firstRetrieve, 3u);
    } else if (v >= 8) {
        Decoded<ZqGetListEntry8In> d(arrived, record.c_str());
        ASSERT_TRUE(d.ok);
        EXPECT_STREQ(d.r.schema, kForm);
        EXPECT_EQ(d.r.firstRetrieve, 3u);  // useLocale is not carried below 10
    } else {
        Decoded<ZqGetListEntry6In> d(arrived, record.c_str());
        ASSERT_TRUE(d.ok);
        EXPECT_STREQ(d.r.schema, kForm);  // version 7 has no first entry to retrieve
    }
    FreeZQEntryListList(&entries, FALSE);
}

TEST_P(VersionsLoE2E, ServerInformationIsAnsweredAndMappedUp) {
    unsigned int options[] = {4};
    ZQServerInfoRequestList request = {1, options};
    ZQServerInfoList info = {0, nullptr};
    ASSERT_EQ(ZQGetServerInfo(&control, &request, &info, &status), 0) << Messages();
    ASSERT_EQ(info.numItems, 1u);
    EXPECT_EQ(info.serverInfoList[0].operation, 4u);
    ASSERT_EQ(info.serverInfoList[0].value.dataType, static_cast<unsigned>(ZQ_DATA_TYPE_CHAR));
    EXPECT_STREQ(info.serverInfoList[0].value.u.charVal, "9.1.00");
    FreeZQServerInfoList(&info, FALSE);
}

// A value of a data type the server's version lacks is refused before anything is sent.
TEST_P(VersionsLoE2E, DataTypesAnOldServerLacksAreRefusedLocally) {
    const unsigned v = GetParam();
    ZQFieldValueStruct date = {};
    date.fieldId = 536870913;
    date.value.dataType = ZQ_DATA_TYPE_DATE;
    date.value.u.dateVal = 2451545;
    ZQFieldValueList list = {1, &date};
    int before = Calls(3);
    int rc = ZQCreateEntry(&control, const_cast<char *>(kForm), &list, nullptr, &status);
    if (v >= 9) {
        EXPECT_EQ(rc, 0) << Messages();
        EXPECT_EQ(Calls(3), before + 1);
    } else {
        EXPECT_EQ(rc, 2);
        EXPECT_TRUE(Has(ZQ_ERROR_DATA_TYPE_NOT_SUPPORTED)) << Messages();
        EXPECT_EQ(Calls(3), before);
    }
}

// The user, schema name and owner of the argument that arrived, by the form the served version
// sends.
struct Arrived {
    std::string user, schema, owner;
};

template <typename R>
Arrived ArrivedIn(const std::vector<char> &bytes, const std::string &record) {
    Decoded<R> d(bytes, record.c_str());
    if (!d.ok) return {"?", "?", "?"};
    Arrived a;
    a.user.assign(d.r.control.user, strnlen(d.r.control.user, sizeof d.r.control.user));
    if constexpr (requires { d.r.owner; })
        a.owner = d.r.owner ? d.r.owner : "";
    else
        a.schema = d.r.schema ? d.r.schema : "";
    return a;
}

// A name too long for the older record arrives as the whole characters that fit its field: the
// user's in every control record below version 12 (30 bytes), an owner (31 bytes at version 11,
// whose bound the older records keep), a form name at version 7 (30 bytes; from version 8 on
// form names have room for 254).
class VersionsLoNamesE2E : public VersionsLoE2E {
  protected:
    // A create-entry of the form and a create-filter of the owner under the session's user.
    void Send(const std::string &user, std::string form, std::string owner) {
        snprintf(control.user, sizeof control.user, "%s", user.c_str());
        std::vector<ZQFieldValueStruct> values = {Char(8, "Printer on fire")};
        ZQFieldValueList list = {1, values.data()};
        ASSERT_EQ(ZQCreateEntry(&control, form.data(), &list, nullptr, &status), 0) << Messages();
        Reset();
        ZQNameType connected = "HelpDesk";
        ZQNameList forms = {1, &connected};
        ZQWorkflowConnectStruct connect = {ZQ_WORKFLOW_CONNECT_SCHEMA_LIST, {&forms}};
        ZQFilterActionStruct log = {};
        log.action = ZQ_FILTER_ACTION_LOG;
        log.u.logFile = const_cast<char *>("/tmp/filter.log");
        ZQFilterActionList logs = {1, &log};
        // The server answers from the sample of the result record, whose messages are errors:
        // what matters here is what arrived.
        int before = Calls(23);
        ZQCreateFilter(&control, const_cast<char *>("Long names"), 5, &connect, 3, 1, nullptr,
                       &logs, nullptr, nullptr, owner.data(), nullptr, nullptr, 0, nullptr, nullptr,
                       &status);
        ASSERT_EQ(Calls(23), before + 1) << Messages();
        Reset();
    }
    Arrived Entry() const {
        std::vector<char> b = Argument(3);
        std::string r = ArgumentRecord("zqcreateentry");
        if (GetParam() == 11) return ArrivedIn<ZqCreateEntry11In>(b, r);
        if (GetParam() >= 8) return ArrivedIn<ZqCreateEntry8In>(b, r);
        return ArrivedIn<ZqCreateEntry6In>(b, r);
    }
    Arrived Filter() const {
        std::vector<char> b = Argument(23);
        std::string r = ArgumentRecord("zqcreatefilter");
        switch (GetParam()) {
            case 11:
                return ArrivedIn<ZqCreateFilter11In>(b, r);
            case 10:
                return ArrivedIn<ZqCreateFilter10In>(b, r);
            case 9:
                return ArrivedIn<ZqCreateFilter9In>(b, r);
            case 8:
                return ArrivedIn<ZqCreateFilter8In>(b, r);
            default:
                return ArrivedIn<ZqCreateFilter7In>(b, r);
        }
    }
};

TEST_P(VersionsLoNamesE2E, LongNamesArriveCutToTheOlderFields) {
    const std::string user(40, 'u'), form(40, 'F'), owner(100, 'o');
    Send(user, form, owner);
    Arrived entry = Entry(), filter = Filter();
    EXPECT_EQ(entry.user, user.substr(0, 30));
    EXPECT_EQ(entry.schema, GetParam() == 7 ? form.substr(0, 30) : form);
    EXPECT_EQ(filter.user, user.substr(0, 30));
    EXPECT_EQ(filter.owner, owner.substr(0, 31));
    // Names that fit arrive whole.
    Send(user.substr(0, 30), form.substr(0, 30), owner.substr(0, 31));
    EXPECT_EQ(Entry().user, user.substr(0, 30));
    EXPECT_EQ(Entry().schema, form.substr(0, 30));
    EXPECT_EQ(Filter().owner, owner.substr(0, 31));
}

// In a multibyte code set the cut falls before the character that would cross the field's
// bound, never inside it.
TEST_P(VersionsLoNamesE2E, MultibyteNamesAreCutOnACharacterBoundary) {
    NativeCodeSet utf8(ZQ_CODESET_UTF8);
    strcpy(control.localeInfo.charSet, "UTF-8");
    const std::string e = "\xc3\xa9";  // U+00E9, two bytes
    std::string user = "a", form = "F", owner = "oo";
    for (int i = 0; i < 20; ++i) user += e, form += e, owner += e;
    Send(user, form, owner);
    // Bytes 30 and 31 of the user and the form are one character, bytes 31 and 32 of the owner.
    Arrived entry = Entry(), filter = Filter();
    EXPECT_EQ(entry.user, user.substr(0, 29));
    EXPECT_EQ(entry.schema, GetParam() == 7 ? form.substr(0, 29) : form);
    EXPECT_EQ(filter.owner, owner.substr(0, 30));
}

INSTANTIATE_TEST_SUITE_P(Versions, VersionsLoNamesE2E, ::testing::Values(11u, 10u, 9u, 8u, 7u),
                         [](const auto &info) { return "V" + std::to_string(info.param); });

// The schema name of the argument that arrived, by the form the served version sends.
template <typename R11, typename R8, typename R6>
std::string SchemaOf(unsigned v, const std::vector<char> &bytes, const std::string &record) {
    if (v == 11) {
        Decoded<R11> d(bytes, record.c_str());
        return d.ok && d.r.schema ? d.r.schema : "?";
    }
    if (v >= 8) {
        Decoded<R8> d(bytes, record.c_str());
        return d.ok && d.r.schema ? d.r.schema : "?";
    }
    Decoded<R6> d(bytes, record.c_str());
    return d.ok && d.r.schema ? d.r.schema : "?";
}

TEST_P(VersionsLoE2E, SetMergeAndMultipleEntriesArriveForTheirForm) {
    const unsigned v = GetParam();
    std::vector<ZQFieldValueStruct> values = {Char(8, "changed")};
    ZQFieldValueList list = {1, values.data()};
    ZQEntryIdType one = "000000000000003";
    ZQEntryIdList ids = {1, &one};
    ASSERT_EQ(ZQSetEntry(&control, const_cast<char *>(kForm), &ids, &list, 0, 0, &status), 0)
        << Messages();
    EXPECT_EQ((SchemaOf<ZqSetEntry11In, ZqSetEntry8In, ZqSetEntry6In>(
                  v, Argument(2), ArgumentRecord("zqsetentry"))),
              kForm);
    Reset();
    ZQEntryIdType id = {};
    ASSERT_EQ(ZQMergeEntry(&control, const_cast<char *>(kForm), &list, 2, nullptr, 0, id, &status),
              0)
        << Messages();
    EXPECT_EQ((SchemaOf<ZqMergeEntry11In, ZqMergeEntry8In, ZqMergeEntry6In>(
                  v, Argument(37), ArgumentRecord("zqmergeentry"))),
              kForm);
    Reset();
    ZQEntryIdList idsOfOne[1] = {{1, &one}};
    ZQEntryIdListList many = {1, idsOfOne};
    ZQBooleanList exist = {0, nullptr};
    ZQFieldValueListList got = {0, nullptr};
    ZQInternalIdList all = {0, nullptr};
    // The sample answer holds another number of entries than asked for, which the call refuses
    // (233) after the server has answered: what matters here is what arrived.
    ZQGetMultipleEntries(&control, const_cast<char *>(kForm), &many, &all, &exist, &got, &status);
    EXPECT_EQ(Calls(67), 1);
    EXPECT_EQ((SchemaOf<ZqGetMultipleEntries11In, ZqGetMultipleEntries8In, ZqGetMultipleEntries6In>(
                  v, Argument(67), ArgumentRecord("zqgetmultipleentries"))),
              kForm);
    FreeZQBooleanList(&exist, FALSE);
    FreeZQFieldValueListList(&got, FALSE);
}

// The list of entries with fields reaches every version; below 10 the server answers with the
// structured list of version 9, which the call reads as it is.
TEST_P(VersionsLoE2E, ListWithFieldsReachesEveryVersion) {
    ZQEntryListFieldValueList entries = {0, nullptr};
    ZQGetListEntryWithFields(&control, const_cast<char *>(kForm), nullptr, nullptr, nullptr, 0, 10,
                             FALSE, &entries, nullptr, &status);
    EXPECT_EQ(Calls(73), 1);
    EXPECT_FALSE(Has(ZQ_ERROR_CALL_NOT_SUPPORTED)) << Messages();
    if (GetParam() < 10) {
        std::string record = ArgumentRecord("zqgetlistentrywithfields");
        EXPECT_EQ((SchemaOf<ZqGetListEntry11In, ZqGetListEntry8In, ZqGetListEntry6In>(
                      GetParam(), Argument(73), record)),
                  kForm);
    }
    FreeZQEntryListFieldValueList(&entries, FALSE);
}

INSTANTIATE_TEST_SUITE_P(Versions, VersionsLoE2E, ::testing::Values(11u, 10u, 9u, 8u, 7u),
                         [](const auto &info) {
                             std::string name = "V";
                             return name += std::to_string(info.param);
                         });

}  // namespace
