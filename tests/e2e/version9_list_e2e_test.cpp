// The field-list query against servers of protocol versions 9 and 8, whose answer is a field-value
// list per entry in chunks, entries cut between chunks (a character value cut in two): the joined
// list equals the one a version-21 server sends as its serialized list, for several chunk sizes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <zq/zq.h>

#include "core/session.h"
#include "e2e_session.h"

namespace {

constexpr const char *kForm = "Filled";
constexpr ZQInternalId kFirstField = 536870913u;

// "id: f=v f=v; ..." of a list with fields.
std::string Text(const ZQEntryListFieldValueList &list) {
    std::string out;
    for (unsigned e = 0; e < list.numItems; ++e) {
        const ZQEntryListFieldValueStruct &entry = list.entryList[e];
        out += std::string(entry.entryId.entryIdList[0]) + ":";
        for (unsigned i = 0; entry.entryValues && i < entry.entryValues->numItems; ++i) {
            const ZQFieldValueStruct &f = entry.entryValues->fieldValueList[i];
            out += " ";
            out += std::to_string(f.fieldId) + "=";
            if (f.value.dataType == ZQ_DATA_TYPE_CHAR) out += f.value.u.charVal;
            if (f.value.dataType == ZQ_DATA_TYPE_INTEGER) out += std::to_string(f.value.u.intVal);
        }
        out += "; ";
    }
    return out;
}

// The list of every entry's four fields from a server of the version, at a chunk size.
std::string Listed(unsigned version, int chunk, unsigned *matches, int *calls) {
    zqtest::TestServer server;
    ZQControlStruct control = {};
    ZQStatusList status = {0, nullptr};
    EXPECT_TRUE(zqtest::OpenSession(server,
                                    {"--version", std::to_string(version), "--encrypt-policy", "2",
                                     "--fill", std::string(kForm) + ",5,4"},
                                    "Demo", &control, &status));
    if (chunk > 0) GetSessionControlBlockPtr(&control, nullptr)->chunkResponseSize = chunk;
    ZQEntryListFieldStruct fields[4];
    for (unsigned i = 0; i < 4; ++i) fields[i] = {kFirstField + i, 10, ' '};
    ZQEntryListFieldList getListFields = {4, fields};
    ZQQualifierStruct all = {};
    ZQEntryListFieldValueList list = {0, nullptr};
    int rc = ZQGetListEntryWithFields(&control, const_cast<char *>(kForm), &all, &getListFields,
                                      nullptr, 0, 0, FALSE, &list, matches, &status);
    std::string text = Text(list);
    for (unsigned i = 0; i < status.numItems; ++i)
        text += " [" + std::to_string(status.statusList[i].messageNum) + "]";
    EXPECT_EQ(rc, 0) << version << ": " << text;
    *calls = server.CountCalls({"proc=73 "});
    FreeZQEntryListFieldValueList(&list, FALSE);
    FreeZQStatusList(&status, FALSE);
    ZQTermination(&control, &status);
    FreeZQStatusList(&status, FALSE);
    return text;
}

TEST(Version9List, JoinedChunksEqualTheSerializedList) {
    unsigned matches21 = 0;
    int calls = 0;
    std::string expected = Listed(21, 0, &matches21, &calls);
    ASSERT_NE(expected.find("value 4.3"), std::string::npos) << expected;
    for (unsigned version : {9u, 8u})
        for (int chunk : {0, 23, 40, 100}) {
            unsigned matches = 0;
            std::string got = Listed(version, chunk, &matches, &calls);
            EXPECT_EQ(got, expected) << "version " << version << ", chunk " << chunk;
            EXPECT_EQ(matches, matches21) << "version " << version << ", chunk " << chunk;
            if (chunk == 23) {
                EXPECT_GT(calls, 5);  // entries and values were cut across chunks
            }
        }
}

}  // namespace
