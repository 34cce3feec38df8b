// The result file's printers: the frame lines, base types, wrapped lists, values, qualifiers,
// and the names of the server options and statistics.
#include <functional>
#include <vector>

#include "recorder_fixture.h"

namespace {

class Printers : public RecorderTest {
  protected:
    void SetUp() override {
        RecorderTest::SetUp();
        Open(1);
    }
    std::string Printed(const std::function<void()> &print) { return ResultLines(print); }
};

TEST_F(Printers, FrameAndBaseLines) {
    ZQStatusStruct item = {3, 12, const_cast<char *>("text"), nullptr};
    ZQStatusList one = {1, &item};
    ZQCurrencyStruct currency = {};
    strcpy(currency.currencyCode, "EUR");
    currency.conversionDate = 7;
    struct Case {
        std::function<void()> print;
        const char *lines;
    } cases[] = {
        {[] { ZQAPIPrintResReturnCode(4); }, "Return Code: BAD STATUS\n"},
        {[] { ZQAPIPrintResReturnCode(7); }, "Return Code: <unknown return>\n"},
        {[] { ZQAPIPrintResReturnCode(-1); }, "Return Code: <unknown return>\n"},
        {[] { ZQAPIPrintResHeader("ZQGetEntry"); }, "\n   ZQGetEntry results\n"},
        {[&] { ZQAPIPrintResZQStatusList(&one); },
         "Status List: 1 items\nStatus Struct:\n   Message type: <unknown type = 3>\n"
         "   Message number: 12\n   Message: text\n   Appended:\n"},
        {[&] { ZQAPIPrintResZQStatusListIndent("      ", &one); },
         "      Status List : 1 items\n      Status Struct :\n      "
         "   Message type : <unknown type>\n      "
         "   Message number : 12\n         Message: text\n"},
        {[] { ZQAPIPrintResZQBoolean("   Flag:", 2); }, "   Flag: TRUE\n"},
        {[] { ZQAPIPrintResChar("   Label:", ""); }, "   Label: \n"},
        {[&] { ZQAPIPrintResCurrency("   Money:", &currency); },
         "   Money:\n      Value          : <null>\n      Currency Code  : EUR\n"
         "      Conversion Date: 7\n      Functional Currency List: 0 items\n"},
    };
    for (const Case &c : cases) EXPECT_EQ(Printed(c.print), c.lines);
}

TEST_F(Printers, ByteListInGroupsBehindThePrefix) {
    std::vector<unsigned char> bytes(70);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i);
    ZQValueStruct v = {};
    v.dataType = ZQ_DATA_TYPE_BYTES;
    ZQByteList list = {2, 0, 70, bytes.data()};
    v.u.byteListVal = &list;
    std::string out = Printed([&] { ZQAPIPrintResZQValueStruct("", &v); });
    std::string first, second;
    for (size_t i = 0; i < 35; ++i) {
        char hex[3];
        snprintf(hex, sizeof hex, "%02X", static_cast<unsigned>(i));
        first += hex;
        snprintf(hex, sizeof hex, "%02X", static_cast<unsigned>(i + 35));
        second += hex;
    }
    EXPECT_EQ(out, "Value: (bytelist) type - 2 with 70 bytes\n         " + first + "\n         " +
                       second + "\n");
    ZQByteList none = {2, 0, 0, nullptr};
    EXPECT_EQ(Printed([&] { ZQAPIPrintResZQByteList("Bytes", "   ", &none); }),
              "Bytes type - 2 with 0 bytes\n");
}

TEST_F(Printers, WrappedListsBreakBeforeTheirLimit) {
    std::vector<unsigned> ids(30, 123456789);
    ZQInternalIdList idList = {30, ids.data()};
    std::string out = Printed([&] { ZQAPIPrintResZQInternalIdList("   Ids:", "      ", &idList); });
    size_t start = 0, lines = 0;
    for (size_t end; (end = out.find('\n', start)) != std::string::npos; start = end + 1, ++lines) {
        std::string line = out.substr(start, end - start);
        EXPECT_LE(line.size(), 78u) << line;
        if (lines > 0) {
            EXPECT_EQ(line.rfind("      ", 0), 0u) << line;
        }
        if (end + 1 < out.size()) {
            EXPECT_EQ(line.back(), ',') << line;
        }
    }
    EXPECT_GT(lines, 3u);
    EXPECT_EQ(out.rfind("    Ids: (30)  123456789, 123456789,", 0), 0u) << out;

    ZQNameType names[2] = {"first", "second"};
    ZQNameList two = {2, names};
    EXPECT_EQ(Printed([&] { ZQAPIPrintResZQNameList("   Schema List:", "   ", &two); }),
              "    Schema List: (2)  first, second\n");
    ZQNameList empty = {0, nullptr};
    EXPECT_EQ(Printed([&] { ZQAPIPrintResZQNameList("   Schema List:", "   ", &empty); }),
              "    Schema List: (0)  \n");
    std::vector<ZQNameType> many(40);
    for (auto &n : many) strcpy(n, "name_of_twelve");
    ZQNameList long40 = {40, many.data()};
    out = Printed([&] { ZQAPIPrintResZQNameList("   Names:", "      ", &long40); });
    size_t firstBreak = out.find('\n');
    EXPECT_LE(firstBreak, 270u);
    EXPECT_GT(firstBreak, 78u);
    EXPECT_EQ(out[firstBreak - 1], ',');
}

TEST_F(Printers, ValuesByType) {
    auto value = [](unsigned type) {
        ZQValueStruct v = {};
        v.dataType = type;
        return v;
    };
    ZQValueStruct integer = value(ZQ_DATA_TYPE_INTEGER);
    integer.u.intVal = 5;
    ZQValueStruct real = value(ZQ_DATA_TYPE_REAL);
    real.u.realVal = 1.5;
    ZQValueStruct text = value(ZQ_DATA_TYPE_CHAR);
    text.u.charVal = const_cast<char *>("hello");
    struct Case {
        ZQValueStruct v;
        const char *line;
    } cases[] = {
        {integer, "   Value: (integer) 5\n"},
        {real, "   Value: (real) 1.500000\n"},
        {text, "   Value: (char) hello\n"},
        {value(0), "   Value: NULL\n"},
        {value(99), "   Value: <undefined data type tag = 99>\n"},
        {value(ZQ_DATA_TYPE_TRIM), "   Value: (trim)\n"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Printed([&] { ZQAPIPrintResZQValueStruct("   ", &c.v); }), c.line);

    ZQFieldValueStruct password = {102, text};
    EXPECT_EQ(Printed([&] { ZQAPIPrintResZQFieldValueStruct("", &password); }),
              "Field Value Struct:\n   Field Id: 102\n   Value: (char) ****\n");
}

TEST_F(Printers, QualifierTreeAndSortList) {
    ZQRelOpStruct rel = {};
    rel.operation = 1;
    rel.operandLeft.tag = ZQ_FIELD;
    rel.operandLeft.u.fieldId = 7;
    rel.operandRight.tag = 77;
    ZQQualifierStruct leaf = {};
    leaf.operation = ZQ_COND_OP_REL_OP;
    leaf.u.relOp = &rel;
    ZQQualifierStruct both = {};
    both.operation = ZQ_COND_OP_AND;
    both.u.andor.operandLeft = &leaf;
    both.u.andor.operandRight = &leaf;
    std::string out = Printed([&] { ZQAPIPrintResZQQualifierStruct("", &both); });
    EXPECT_EQ(out.rfind("Qualifier Struct:\n   Operation: AND\n   Qualifier Struct:\n"
                        "      Operation: RELATIONAL OPERATION\n      Relational Operation:\n"
                        "         Operation: EQUAL\n         Field, Value, or Arithmetic Struct:\n"
                        "            Tag: FIELD\n            Field Id: 7\n",
                        0),
              0u)
        << out;
    EXPECT_NE(out.find("   Tag: <undefined tag value = 77>\n"), std::string::npos);

    ZQSortStruct sorts[2] = {{8, 1}, {9, 5}};
    ZQSortList list = {2, sorts};
    EXPECT_EQ(
        Printed([&] { ZQAPIPrintResZQSortList("", &list); }),
        "Sort List: 2 items\n   Sort Struct:\n      Field Id: 8\n      Sort Order: ASCENDING\n"
        "   Sort Struct:\n      Field Id: 9\n      Sort Order: <undefined sort order = 5>\n");
}

TEST_F(Printers, EntryResults) {
    ZQEntryIdType joined[2] = {"000000000000001", "000000000000009"};
    ZQEntryListStruct entry = {{2, joined}, const_cast<char *>("short")};
    ZQEntryListList entries = {1, &entry};
    EXPECT_EQ(Printed([&] { ZQAPIPrintResZQEntryListList(&entries); }),
              "Entry List List: 1 items\n   Entry List Struct:\n"
              "      Entry Id: 000000000000001|000000000000009\n      Short Description: short\n");

    ZQFieldValueStruct field = {};
    field.fieldId = 8;
    field.value.dataType = ZQ_DATA_TYPE_INTEGER;
    field.value.u.intVal = 3;
    ZQFieldValueList fields = {1, &field};
    ZQEntryListFieldValueStruct withFields = {{1, joined}, &fields};
    EXPECT_EQ(Printed([&] { ZQAPIPrintResZQEntryListFieldValueStruct(&withFields); }),
              "Entry List Struct:\n   Entry Id: 000000000000001\n   Entry Field/Value List:\n"
              "   Field Value List: 1 items\n      Field Value Struct:\n"
              "         Field Id: 8\n         Value: (integer) 3\n");

    ZQEntryBlockStruct blocks[2] = {{10, nullptr}, {20, nullptr}};
    ZQEntryBlockList blockList = {2, blocks};
    EXPECT_EQ(Printed([&] { ZQAPIPrintResZQEntryBlockList(&blockList); }),
              "Entry Block List: 2 items\nEntry Block:\n   Block size: 10\n"
              "Entry Block:\n   Block size: 20\n");

    ZQBulkEntryReturn bulk[2] = {};
    bulk[0].entryCallType = 1;
    strcpy(bulk[0].u.createEntryReturn.entryId, "000000000000005");
    bulk[1].entryCallType = 2;
    ZQBulkEntryReturnList bulkList = {2, bulk};
    EXPECT_EQ(Printed([&] { ZQAPIPrintZQBulkEntryReturnList(&bulkList); }),
              "Bulk Entry Result List : 2 items\n   Entry Call Type : 1\n"
              "      Entry id: 000000000000005\n      Status List : 0 items\n"
              "   Entry Call Type : 2\n      Status List : 0 items\n");
    EXPECT_EQ(Printed([] { ZQAPIPrintZQBulkEntryReturnList(nullptr); }), "");

    ZQValueStruct groups[2] = {};
    groups[0].dataType = ZQ_DATA_TYPE_CHAR;
    groups[0].u.charVal = const_cast<char *>("open");
    groups[1].dataType = ZQ_DATA_TYPE_INTEGER;
    groups[1].u.intVal = 2;
    ZQStatisticsResultStruct stat = {{2, groups}, {}};
    stat.result.dataType = ZQ_DATA_TYPE_INTEGER;
    stat.result.u.intVal = 17;
    ZQStatisticsResultList stats = {1, &stat};
    EXPECT_EQ(Printed([&] { ZQAPIPrintResZQStatisticsResultList("", &stats); }),
              "Statistics Result List: 1 items\n   Grouped by Value: (char) open\n"
              "    then by Value: (integer) 2\n      Stat Value: (integer) 17\n");

    // Object change times: no title, one line per object type; a negative time stays signed.
    ZqLogObjectChangeTimes changes[2] = {{1, 100, 200, 0}, {5, 300, 400, -1}};
    EXPECT_EQ(Printed([&] { ZQAPIPrintZQObjectChangeTimestampList(2, changes); }),
              "   Object 1 \tcreated 100\tmodified 200\tdeleted 0\n"
              "   Object 5 \tcreated 300\tmodified 400\tdeleted -1\n");
    EXPECT_EQ(Printed([] { ZQAPIPrintZQObjectChangeTimestampList(3, nullptr); }), "");
}

TEST_F(Printers, Definitions) {
    ZQPropStruct prop = {};
    prop.prop = 20;
    prop.value.dataType = ZQ_DATA_TYPE_CHAR;
    prop.value.u.charVal = const_cast<char *>("Label");
    ZQPropList props = {1, &prop};
    ZQPermissionStruct perms[2] = {{3, 1}, {4, 5}};
    ZQPermissionList permList = {2, perms};
    ZQGroupInfoStruct group = {};
    group.groupId = 12;
    group.groupType = 0;
    ZQAccessNameType groupNames[1] = {"Admins"};
    group.groupName = {1, groupNames};
    ZQGroupInfoList groups = {1, &group};
    ZQCompoundSchema view = {};
    view.schemaType = ZQ_SCHEMA_VIEW;
    strcpy(view.u.view.tableName, "tbl");
    ZQCompoundSchema odd = {};
    odd.schemaType = 9;
    ZQFieldMappingStruct mapping = {};
    mapping.fieldType = 7;
    ZQIndexStruct index = {};
    index.numFields = 1;
    index.fieldIds[0] = 8;
    index.unique = TRUE;
    ZQIndexList indexes = {1, &index};
    struct Case {
        std::function<void()> print;
        const char *lines;
    } cases[] = {
        {[&] { ZQAPIPrintResZQPropList("", &props); },
         "Property List: 1 items\n   Property Struct:\n      Property Tag: 20\n"
         "      Property Value: (char) Label\n"},
        {[&] { ZQAPIPrintResZQPermissionList("", &permList); },
         "Permission List: 2 items\n   Permission Struct:\n      Group id: 3\n"
         "      Permissions: VIEW\n   Permission Struct:\n      Group id: 4\n"
         "      Permissions: <undefined permission = 5>\n"},
        {[&] { ZQAPIPrintResZQGroupInfoList(&groups); },
         "Group Info List: 1 items\n   Group Info Struct:\n      Group id: 12\n"
         "      Group type: <undefined group type = 0>\n       Group name(s): (1)  Admins\n"},
        {[&] { ZQAPIPrintResZQCompoundSchema("   ", &view); },
         "   Compound Schema Info: VIEW\n      View table name tbl\n"},
        {[&] { ZQAPIPrintResZQCompoundSchema("", &odd); },
         "Compound Schema Info: <undefined schema type = 9>\n"},
        {[&] { ZQAPIPrintResZQFieldMapping("", &mapping); },
         "Field Mapping:\n   Field type: <undefined field type tag = 7>\n"},
        {[&] { ZQAPIPrintResZQIndexList("", &indexes); },
         "Index List: 1 items\n   Index Struct:\n      Number of Index Fields: 1\n"
         "      Field Id: 8\n      Unique Flag: TRUE\n"},
    };
    for (const Case &c : cases) EXPECT_EQ(Printed(c.print), c.lines);
}

TEST_F(Printers, DiaryAndStatusHistory) {
    ZQDiaryStruct entries[2] = {};
    strcpy(entries[0].user, "Ann");
    entries[0].timeVal = 100;
    entries[0].value = const_cast<char *>("first");
    strcpy(entries[1].user, "Bob");
    entries[1].timeVal = 200;
    entries[1].value = const_cast<char *>("second");
    ZQDiaryList diary = {2, entries};
    EXPECT_EQ(Printed([&] { ZQAPIPrintResZQDiaryList("   Diary:", &diary); }),
              "   Diary: 2 diary entries\n       100   Ann\n         first\n"
              "       200   Bob\n         second\n");
    std::string deep(50, ' ');
    EXPECT_EQ(Printed([&] { ZQAPIPrintResZQDiaryList(deep.c_str(), &diary); }).substr(deep.size()),
              " 2 diary entries\n 100   Ann\n   first\n 200   Bob\n   second\n");

    ZQStatusHistoryStruct slots[3] = {};
    strcpy(slots[0].user, "Ann");
    slots[0].timeVal = 10;
    strcpy(slots[1].user, "Bob");
    slots[1].timeVal = 20;
    ZQStatusHistoryList history = {3, slots};
    EXPECT_EQ(Printed([&] { ZQAPIPrintResZQStatusHistoryList("", &history); }),
              " 3 stat hist items\n    0 - 10   Ann\n    1 - 20   Bob\n    2 - \n");
}

// Stored texts in field values are decoded before they are listed; one that does not decode
// prints as a failure with the decoder's message.
TEST_F(Printers, StoredDiaryAndStatusHistoryTextsAreDecoded) {
    ZQFieldValueStruct values[3] = {};
    values[0].fieldId = 536870920;
    values[0].value.dataType = ZQ_DATA_TYPE_DIARY;
    values[0].value.u.charVal = const_cast<char *>(
        "100\x04"
        "Ann\x04"
        "first\x03");
    values[1].fieldId = 15;
    values[1].value.dataType = ZQ_DATA_TYPE_CHAR;
    values[1].value.u.charVal = const_cast<char *>(
        "10\x04"
        "Ann\x03\x03");
    values[2].fieldId = 536870921;
    values[2].value.dataType = ZQ_DATA_TYPE_DIARY;
    values[2].value.u.charVal = const_cast<char *>("100 without separators");
    std::string out = Printed([&] {
        for (const ZQFieldValueStruct &v : values) ZQAPIPrintResZQFieldValueStruct("", &v);
    });
    EXPECT_NE(out.find("Value: (diary) 1 diary entries\n"), std::string::npos) << out;
    EXPECT_NE(out.find("    100   Ann\n      first\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Value: 2 stat hist items\n"), std::string::npos) << out;
    EXPECT_NE(out.find("0 - 10   Ann\n"), std::string::npos) << out;
    EXPECT_NE(out.find("(diary)   DECODE DIARY FAILURE\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Message number: " + std::to_string(ZQ_ERROR_BAD_DIARY_STRING)),
              std::string::npos)
        << out;
}

TEST_F(Printers, ServerOptionAndStatisticNames) {
    struct Case {
        unsigned number;
        bool statistic;
        const char *title;
    } cases[] = {
        {4, false, "VERSION"},
        {0, false, "<undefined operation = 0>"},
        {444, false, "<undefined operation = 444>"},
        {262, false, "<undefined operation = 262>"},
        {285, false, "MAXIMUM NUMBER OF CONCURRENT CLIENT MANAGED TRANSACTIONS "},
        {347, false, "SUPRESS SERVER DOMAIN IN URL"},
        {443, false, "RELOAD LOG CONFIG FILE"},
        {52, true, "NUMBER SQL DB OPERTIONS"},
        {73, true, "NUMBER ESCALATION FIELDS-FILTER API ACTIONS"},
        {74, true, "<undefined operation = 74>"},
        {75, true, "<undefined operation = 75>"},
    };
    for (const Case &c : cases) {
        ZQServerInfoStruct item = {};
        item.operation = c.number;
        item.value.dataType = ZQ_DATA_TYPE_INTEGER;
        item.value.u.intVal = 21;
        std::string out = Printed([&] {
            c.statistic ? ZQAPIPrintResZQServerInfoStruct2(&item)
                        : ZQAPIPrintResZQServerInfoStruct(&item);
        });
        EXPECT_EQ(out, std::string("   Server Info Struct: ") + c.title +
                           "\n      Value: (integer) 21\n");
    }
    // Every password option is masked, whatever its value's type.
    for (unsigned op : {10u, 151u, 152u, 153u, 154u, 161u, 163u, 164u, 165u, 318u}) {
        ZQServerInfoStruct item = {};
        item.operation = op;
        item.value.dataType = ZQ_DATA_TYPE_INTEGER;
        item.value.u.intVal = 4242;
        std::string out = Printed([&] { ZQAPIPrintResZQServerInfoStruct(&item); });
        EXPECT_EQ(out.find("4242"), std::string::npos) << op;
        EXPECT_NE(out.find("      Value: (integer) ****\n"), std::string::npos) << out;
    }
}

}  // namespace
