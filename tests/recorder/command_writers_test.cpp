// The command file's line and record writers, the masking of secrets, and the grammar table read
// back row by row by the replay reader.
#include <vector>

#include "core/connection.h"
#include "recorder/call_grammar.h"
#include "recorder/recorded_call.h"
#include "recorder_fixture.h"
#include "replay_reader.h"

namespace {

class CommandWriters : public RecorderTest {
  protected:
    void SetUp() override {
        RecorderTest::SetUp();
        Open(1);
    }
};

TEST_F(CommandWriters, ByteListWritesLowerCaseHexAndAnEmptyLine) {
    unsigned char bytes[] = {0x0A, 0xFF, 0x00};
    ZQByteList list = {1, 0, 3, bytes};
    EXPECT_EQ(CommandLines([&] { LogByteList(&list); }), "1\n3\na\nff\n0\n\n");
    ZQByteList none = {1, 0, 0, nullptr};
    EXPECT_EQ(CommandLines([&] { LogByteList(&none); }), "1\n0\n");
}

TEST_F(CommandWriters, LongTextIsOneLineCutAtTheLimit) {
    std::string text;
    while (text.size() < 2000) text += "abc\ndef\r";
    std::string line = CommandLines([&] { LogTruncateChar(text.c_str()); });
    ASSERT_EQ(line.size(), 1024u);
    EXPECT_EQ(line.back(), '\n');
    EXPECT_EQ(line.find_first_of("\r"), std::string::npos);
    EXPECT_EQ(line.find('\n'), 1023u);
    EXPECT_EQ(line.substr(0, 8), "abc def ");
    // A plain char line is written as it stands: a line feed in it breaks the line (documented).
    EXPECT_EQ(CommandLines([] { LogPrintCharLine("a\nb"); }), "a\nb\n");
}

TEST_F(CommandWriters, AbsentRecordsHaveTheirOwnLines) {
    struct Case {
        const char *what;
        void (*write)();
        const char *lines;
    } cases[] = {
        {"qualifier", [] { LogQualifierStruct(nullptr); }, "0\n"},
        {"qualifier list", [] { LogQualifierList(nullptr); }, ""},
        {"name list", [] { LogNameList(nullptr); }, "0\n"},
        {"id list", [] { LogInternalIdList(nullptr); }, "0\n"},
        {"char line", [] { LogPrintCharLine(nullptr); }, "\n"},
        {"flagged char", [] { LogBooleanChar(nullptr); }, "F\n"},
        {"flagged number", [] { LogBooleanNumber(nullptr); }, "F\n"},
        {"value", [] { LogValueStruct(nullptr); }, ""},
        {"locator", [] { LogLocator(nullptr); }, "<Call was made with NULL locator>\n"},
    };
    for (const Case &c : cases) EXPECT_EQ(CommandLines(c.write), c.lines) << c.what;
}

TEST_F(CommandWriters, PasswordFieldsAndOptionsAreMasked) {
    ZQFieldValueStruct fields[3] = {};
    fields[0].fieldId = 102;
    fields[0].value.dataType = ZQ_DATA_TYPE_CHAR;
    fields[0].value.u.charVal = const_cast<char *>("FieldSecret1");
    fields[1].fieldId = 123;
    fields[1].value.dataType = ZQ_DATA_TYPE_INTEGER;
    fields[1].value.u.intVal = 31337;
    fields[2].fieldId = 8;
    fields[2].value.dataType = ZQ_DATA_TYPE_CHAR;
    fields[2].value.u.charVal = const_cast<char *>("shown");
    ZQFieldValueList list = {3, fields};
    EXPECT_EQ(CommandLines([&] { LogFieldValueList(&list); }),
              "3\n102\n4\n****\n123\n4\n****\n8\n4\nshown\n");

    std::vector<ZQServerInfoStruct> options;
    for (unsigned op : {10u, 151u, 152u, 153u, 154u, 161u, 163u, 164u, 165u, 318u, 4u}) {
        ZQServerInfoStruct s = {};
        s.operation = op;
        s.value.dataType = ZQ_DATA_TYPE_CHAR;
        s.value.u.charVal = const_cast<char *>(op == 4 ? "9.1" : "OptionSecret");
        options.push_back(s);
    }
    ZQServerInfoList info = {static_cast<unsigned>(options.size()), options.data()};
    std::string lines = CommandLines([&] { LogServerInfoList(&info); });
    EXPECT_EQ(lines.find("OptionSecret"), std::string::npos) << lines;
    EXPECT_NE(lines.find("\n4\n4\n9.1\n"), std::string::npos);

    EXPECT_EQ(CommandLines([] { LogGetListGroup("someone"); }),
              "#\n# ZQGetListGroup\n#\nglg\nT\nsomeone\n<password here>\n");
    EXPECT_EQ(CommandLines([] { LogGetListGroup(nullptr); }), "#\n# ZQGetListGroup\n#\nglg\nF\n");
}

// A redirected command carries the user's password right after its "+": 30 characters for a
// server below protocol version 12, 120 from 12 on, the longer when no server is known yet.
TEST_F(CommandWriters, PlusCommandPasswordIsMasked) {
    std::string short30(30, 'S'), long120(120, 'L');
    struct Case {
        unsigned version;  // 0: no server record
        std::string text, expected;
    } cases[] = {
        {0, "+" + long120 + "rest of it", "+<password here>rest of it"},
        {21, "+" + long120 + " -x", "+<password here> -x"},
        {11, "+" + short30 + "cmd arg", "+<password here>cmd arg"},
        {21, "+" + short30, "+<password here>"},
        {11, "plain command", "plain command"},
    };
    for (const Case &c : cases) {
        ZQServerSocket socket = {};
        socket.rpcVersion = c.version;
        block()->serverSocketPtr = c.version ? &socket : nullptr;
        std::string lines = CommandLines([&] { LogExecuteProcess(c.text.c_str(), nullptr); });
        block()->serverSocketPtr = nullptr;
        EXPECT_EQ(lines, "#\n# ZQExecuteProcess\n#\nproc\n" + c.expected + "\nF\n") << c.version;
        EXPECT_EQ(lines.find("SSS"), std::string::npos);
        EXPECT_EQ(lines.find("LLL"), std::string::npos);
    }
}

TEST_F(CommandWriters, ReservedProcessNamesAreNotRecorded) {
    struct Case {
        const char *name;
        unsigned index;
        bool recorded;
    } cases[] = {
        {"xMorvelDeleteAlert", 9999, false},
        {"!MorvelApplicationCommand", 9999, false},
        {"_MorvelDeleteUserCentralFile", 9999, false},
        {"xMorvelDeleteAlert", 3, true},
        {"MorvelDeleteAlert", 9999, true},
        {"", 9999, true},
        {nullptr, 9999, true},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ZQLogRecordsProcessForActiveLink(c.name, c.index), c.recorded) << c.name;
        std::string lines = CommandLines([&] {
            LogExecuteProcessForActiveLink(c.name, c.index, 3, 0, 0, nullptr, nullptr, nullptr,
                                           FALSE);
        });
        EXPECT_EQ(!lines.empty(), c.recorded) << c.name;
    }
    // The call then writes no result block either: a recording that never started ends silent.
    std::string results = ResultLines([&] {
        ZQRecordedCall call(&control);
        call.End(ZQ_RETURN_OK, &status);
    });
    EXPECT_EQ(results, "");
}

// One sample argument for each kind of item: every row of the grammar is written with them and
// read back by the replay reader, which must land on each next call and give the samples back.
struct Samples {
    unsigned number = 7;
    int signedNumber = -3;
    const char *text = "abc def";
    ZQBoolean yes = TRUE;
    ZQValueStruct value = {};
    unsigned ids[2] = {1, 536870913};
    ZQInternalIdList idList = {2, ids};
    ZQEntryIdType entryIds[2] = {"000000000000001", "000000000000002"};
    ZQEntryIdList entryIdList = {2, entryIds};
    ZQEntryIdListList entryIdListList = {1, &entryIdList};
    ZQNameType names[2] = {"first", "second"};
    ZQNameList nameList = {2, names};
    ZQTimestamp times[1] = {1700000000};
    ZQTimestampList timestampList = {1, times};
    ZQFieldValueStruct fields[1] = {};
    ZQFieldValueList fieldList = {1, fields};
    ZQServerInfoStruct options[1] = {};
    ZQServerInfoList serverInfo = {1, options};
    ZQPropStruct props[1] = {};
    ZQPropList propList = {1, props};
    ZQSortStruct sorts[1] = {{8, 2}};
    ZQSortList sortList = {1, sorts};
    ZQEntryListFieldStruct listFields[1] = {{8, 20, " |"}};
    ZQEntryListFieldList listFieldList = {1, listFields};
    int32_t types[2] = {1, 3};
    ZQContainerTypeList containerTypes = {2, types};
    ZQReferenceTypeList referenceTypes = {2, types};
    ZQContainerOwnerObj owners[2] = {{1, ""}, {2, "Form"}};
    ZQContainerOwnerObjList ownerList = {2, owners};
    ZQDiaryStruct diary[1] = {{"Ann", 100, const_cast<char *>("note")}};
    ZQDiaryList diaryList = {1, diary};
    ZQStatusHistoryStruct history[1] = {{"Bob", 200}};
    ZQStatusHistoryList historyList = {1, history};
    ZQFullTextInfoStruct fullText[1] = {};
    ZQFullTextInfoList fullTextList = {1, fullText};
    ZQLocalizedRequestStruct request = {};
    ZQLogSchemaType schemaType = {1024 + 4, "Joined"};
    ZQSignalStruct signals[2] = {{1, const_cast<char *>("arg")}, {2147483600, nullptr}};
    ZQSignalList signalList = {2, signals};
    ZQAssignFieldStruct assignField = {};
    ZQAssignStruct fromField = {}, arguments[2] = {}, assignment = {};
    ZQFunctionAssignStruct function = {};
    ZQRelOpStruct relOp = {};
    ZQQualifierStruct rel = {}, qualifier = {};
    ZQFieldValueOrArithStruct operand = {};

    Samples() {
        value.dataType = ZQ_DATA_TYPE_INTEGER;
        value.u.intVal = -5;
        fields[0].fieldId = 536870920;
        fields[0].value = value;
        options[0].operation = 4;
        options[0].value = value;
        props[0].prop = 90015;
        props[0].value = value;
        relOp.operation = 1;
        relOp.operandLeft.tag = ZQ_FIELD;
        relOp.operandLeft.u.fieldId = 7;
        relOp.operandRight.tag = ZQ_VALUE;
        relOp.operandRight.u.value = value;
        rel.operation = ZQ_COND_OP_REL_OP;
        rel.u.relOp = &relOp;
        qualifier.operation = ZQ_COND_OP_NOT;
        qualifier.u.notQual = &rel;
        operand.tag = ZQ_FIELD;
        operand.u.fieldId = 9;
        fullText[0].infoType = 1;
        fullText[0].u.value = value;
        strcpy(request.name, "Form");
        request.messageType = 14;
        request.u.fieldId = 8;
        strcpy(assignField.server, "srv");
        strcpy(assignField.schema, "Form");
        assignField.tag = ZQ_FIELD;
        assignField.u.fieldId = 7;
        fromField.assignType = 2;
        fromField.u.field = &assignField;
        arguments[0] = fromField;
        arguments[1].assignType = 1;
        arguments[1].u.value = value;
        function = {15, 0, 2, arguments};
        assignment.assignType = 5;
        assignment.u.function = &function;
    }
    const void *For(ZQLogItem kind) const {
        switch (kind) {
            case ZQ_LOG_ITEM_NUMBER:
            case ZQ_LOG_ITEM_OPT_NUMBER:
                return &number;
            case ZQ_LOG_ITEM_SIGNED:
                return &signedNumber;
            case ZQ_LOG_ITEM_CHAR:
            case ZQ_LOG_ITEM_LONG_TEXT:
            case ZQ_LOG_ITEM_OPT_CHAR:
            case ZQ_LOG_ITEM_OPT_LONG_TEXT:
            case ZQ_LOG_ITEM_USER_AND_PASSWORD:
                return text;
            case ZQ_LOG_ITEM_BOOLEAN:
            case ZQ_LOG_ITEM_PRESENCE:
                return &yes;
            case ZQ_LOG_ITEM_EMPTY_LINE:
            case ZQ_LOG_ITEM_FILE:
                return nullptr;
            case ZQ_LOG_ITEM_QUALIFIER:
            case ZQ_LOG_ITEM_OPT_QUALIFIER:
                return &qualifier;
            case ZQ_LOG_ITEM_FIELD_VALUE_OR_ARITH:
                return &operand;
            case ZQ_LOG_ITEM_VALUE_STRUCT:
                return &value;
            case ZQ_LOG_ITEM_INTERNAL_ID_LIST:
            case ZQ_LOG_ITEM_OPT_INTERNAL_ID_LIST:
            case ZQ_LOG_ITEM_SERVER_INFO_REQUEST_LIST:
            case ZQ_LOG_ITEM_FULL_TEXT_INFO_REQUEST_LIST:
                return &idList;
            case ZQ_LOG_ITEM_ENTRY_ID_LIST:
                return &entryIdList;
            case ZQ_LOG_ITEM_ENTRY_ID_LIST_LIST:
                return &entryIdListList;
            case ZQ_LOG_ITEM_NAME_LIST:
            case ZQ_LOG_ITEM_OPT_NAME_LIST:
                return &nameList;
            case ZQ_LOG_ITEM_TIMESTAMP_LIST:
                return &timestampList;
            case ZQ_LOG_ITEM_SERVER_INFO_LIST:
                return &serverInfo;
            case ZQ_LOG_ITEM_FIELD_VALUE_LIST:
                return &fieldList;
            case ZQ_LOG_ITEM_PROP_LIST:
            case ZQ_LOG_ITEM_OPT_PROP_LIST:
                return &propList;
            case ZQ_LOG_ITEM_CONTAINER_TYPE_LIST:
                return &containerTypes;
            case ZQ_LOG_ITEM_REFERENCE_TYPE_LIST:
                return &referenceTypes;
            case ZQ_LOG_ITEM_CONTAINER_OWNER_LIST:
                return &ownerList;
            case ZQ_LOG_ITEM_DIARY_LIST:
                return &diaryList;
            case ZQ_LOG_ITEM_STATUS_HISTORY_LIST:
                return &historyList;
            case ZQ_LOG_ITEM_FULL_TEXT_INFO_LIST:
                return &fullTextList;
            case ZQ_LOG_ITEM_LOCALIZED_REQUEST:
                return &request;
            case ZQ_LOG_ITEM_SCHEMA_TYPE:
                return &schemaType;
            case ZQ_LOG_ITEM_SIGNAL_LIST:
                return &signalList;
            case ZQ_LOG_ITEM_ASSIGNMENT:
                return &assignment;
            case ZQ_LOG_ITEM_SORT_LIST:
                return &sortList;
            case ZQ_LOG_ITEM_ENTRY_LIST_FIELD_LIST:
                return &listFieldList;
            case ZQ_LOG_ITEM_COUNT:
                break;
        }
        return nullptr;
    }
};

void ExpectSample(const Samples &s, const replay::Item &item, const std::string &where) {
    SCOPED_TRACE(where);
    if (item.kind != ZQ_LOG_ITEM_SCHEMA_TYPE) {
        EXPECT_TRUE(item.present);
    }
    switch (item.kind) {
        case ZQ_LOG_ITEM_NUMBER:
        case ZQ_LOG_ITEM_OPT_NUMBER:
            EXPECT_EQ(item.number, s.number);
            break;
        case ZQ_LOG_ITEM_SIGNED:
            EXPECT_EQ(item.signedNumber, s.signedNumber);
            break;
        case ZQ_LOG_ITEM_CHAR:
        case ZQ_LOG_ITEM_LONG_TEXT:
        case ZQ_LOG_ITEM_OPT_CHAR:
        case ZQ_LOG_ITEM_OPT_LONG_TEXT:
            EXPECT_EQ(item.text, s.text);
            break;
        case ZQ_LOG_ITEM_USER_AND_PASSWORD:
            EXPECT_EQ(item.text, s.text);
            EXPECT_TRUE(item.masked);
            break;
        case ZQ_LOG_ITEM_QUALIFIER:
        case ZQ_LOG_ITEM_OPT_QUALIFIER:
            EXPECT_EQ(item.tokens, (replay::Tokens{"3", "4", "1", "1", "7", "2", "2:-5:"}));
            break;
        case ZQ_LOG_ITEM_FIELD_VALUE_OR_ARITH:
            EXPECT_EQ(item.tokens, (replay::Tokens{"1", "9"}));
            break;
        case ZQ_LOG_ITEM_VALUE_STRUCT:
            EXPECT_EQ(item.value.type, s.value.dataType);
            EXPECT_EQ(item.value.integer, s.value.u.intVal);
            break;
        case ZQ_LOG_ITEM_INTERNAL_ID_LIST:
        case ZQ_LOG_ITEM_OPT_INTERNAL_ID_LIST:
        case ZQ_LOG_ITEM_SERVER_INFO_REQUEST_LIST:
        case ZQ_LOG_ITEM_FULL_TEXT_INFO_REQUEST_LIST:
            EXPECT_EQ(item.numbers, (std::vector<unsigned>{1, 536870913}));
            break;
        case ZQ_LOG_ITEM_TIMESTAMP_LIST:
            EXPECT_EQ(item.numbers, (std::vector<unsigned>{1700000000}));
            break;
        case ZQ_LOG_ITEM_ENTRY_ID_LIST:
            EXPECT_EQ(item.texts, (std::vector<std::string>{"000000000000001", "000000000000002"}));
            break;
        case ZQ_LOG_ITEM_ENTRY_ID_LIST_LIST:
            ASSERT_EQ(item.textLists.size(), 1u);
            EXPECT_EQ(item.textLists[0].size(), 2u);
            break;
        case ZQ_LOG_ITEM_NAME_LIST:
        case ZQ_LOG_ITEM_OPT_NAME_LIST:
            EXPECT_EQ(item.texts, (std::vector<std::string>{"first", "second"}));
            break;
        case ZQ_LOG_ITEM_CONTAINER_TYPE_LIST:
        case ZQ_LOG_ITEM_REFERENCE_TYPE_LIST:
            EXPECT_EQ(item.numbers, (std::vector<unsigned>{1, 3}));
            break;
        case ZQ_LOG_ITEM_CONTAINER_OWNER_LIST:
            EXPECT_EQ(item.numbers, (std::vector<unsigned>{1, 2}));
            EXPECT_EQ(item.texts, (std::vector<std::string>{"Form"}));
            break;
        case ZQ_LOG_ITEM_DIARY_LIST:
            EXPECT_EQ(item.texts, (std::vector<std::string>{"Ann", "note"}));
            EXPECT_EQ(item.numbers, (std::vector<unsigned>{100}));
            break;
        case ZQ_LOG_ITEM_STATUS_HISTORY_LIST:
            EXPECT_EQ(item.texts, (std::vector<std::string>{"Bob"}));
            EXPECT_EQ(item.numbers, (std::vector<unsigned>{200}));
            break;
        case ZQ_LOG_ITEM_SCHEMA_TYPE:
            EXPECT_EQ(item.number, 1028u);
            EXPECT_EQ(item.text, "Joined");
            break;
        case ZQ_LOG_ITEM_ASSIGNMENT:
            // A function (LOWER) of a field of another form and a value.
            EXPECT_EQ(item.tokens, (replay::Tokens{"5", "15", "2", "2", "srv", "Form", "1", "7",
                                                   "0", "0", "0", "1", "2:-5:"}));
            break;
        case ZQ_LOG_ITEM_SIGNAL_LIST:
            // A type past the limit is two empty lines: it reads back as 0 and no argument.
            EXPECT_EQ(item.numbers, (std::vector<unsigned>{1, 0}));
            EXPECT_EQ(item.texts, (std::vector<std::string>{"arg", ""}));
            break;
        case ZQ_LOG_ITEM_LOCALIZED_REQUEST:
            EXPECT_EQ(item.number, 14u);
            EXPECT_EQ(item.text, "Form");
            EXPECT_EQ(item.numbers, (std::vector<unsigned>{8}));
            break;
        case ZQ_LOG_ITEM_SERVER_INFO_LIST:
        case ZQ_LOG_ITEM_FIELD_VALUE_LIST:
        case ZQ_LOG_ITEM_FULL_TEXT_INFO_LIST:
        case ZQ_LOG_ITEM_PROP_LIST:
        case ZQ_LOG_ITEM_OPT_PROP_LIST: {
            ASSERT_EQ(item.numbered.size(), 1u);
            unsigned number = item.kind == ZQ_LOG_ITEM_SERVER_INFO_LIST      ? 4u
                              : item.kind == ZQ_LOG_ITEM_FULL_TEXT_INFO_LIST ? 1u
                              : item.kind == ZQ_LOG_ITEM_FIELD_VALUE_LIST    ? 536870920u
                                                                             : 90015u;
            EXPECT_EQ(item.numbered[0].number, number);
            EXPECT_EQ(item.numbered[0].value.integer, -5);
            break;
        }
        case ZQ_LOG_ITEM_SORT_LIST:
            EXPECT_EQ(item.pairs, (std::vector<std::pair<unsigned, unsigned>>{{8, 2}}));
            break;
        case ZQ_LOG_ITEM_ENTRY_LIST_FIELD_LIST:
            EXPECT_EQ(item.pairs, (std::vector<std::pair<unsigned, unsigned>>{{8, 20}}));
            EXPECT_EQ(item.texts, (std::vector<std::string>{" |"}));
            break;
        default:
            break;
    }
}

TEST_F(CommandWriters, EveryRowReadsBackToItsArguments) {
    Samples s;
    unsigned count = 0;
    const ZQLogCallRow *rows = ZQLogCallRows(&count);
    ASSERT_GT(count, 0u);
    std::string text = CommandLines([&] {
        for (unsigned r = 0; r < count; ++r) {
            std::vector<const void *> args = {rows[r].header == ZQ_LOG_HEADER_NUMBER
                                                  ? static_cast<const void *>(&s.number)
                                                  : "header name"};
            for (unsigned i = 0; i < rows[r].numItems; ++i) args.push_back(s.For(rows[r].items[i]));
            ZQLogWriteCall(&rows[r], args.data());
        }
    });
    std::vector<replay::Call> calls;
    std::string error;
    ASSERT_TRUE(replay::ReadCommandText(text, &calls, &error)) << error;
    ASSERT_EQ(calls.size(), count);
    for (unsigned r = 0; r < count; ++r) {
        const ZQLogCallRow &row = rows[r];
        ASSERT_EQ(calls[r].row, &row) << row.call;
        if (row.header == ZQ_LOG_HEADER_NUMBER) {
            EXPECT_EQ(calls[r].number, s.number) << row.call;
        } else if (row.header != ZQ_LOG_HEADER_NONE) {
            EXPECT_EQ(calls[r].name, "header name") << row.call;
        }
        ASSERT_EQ(calls[r].items.size(), row.numItems);
        for (unsigned i = 0; i < row.numItems; ++i) {
            if (row.unreplayed & ZQ_LOG_UNREPLAYED_ITEM(i)) continue;
            ExpectSample(s, calls[r].items[i],
                         std::string(row.call) + " item " + std::to_string(i));
        }
    }
}

// An absent flagged item is the line "F" alone; the reader stays in step after it.
TEST_F(CommandWriters, AbsentFlaggedItemsReadBackAbsent) {
    Samples s;
    unsigned count = 0;
    const ZQLogCallRow *rows = ZQLogCallRows(&count);
    std::string text = CommandLines([&] {
        for (unsigned r = 0; r < count; ++r) {
            std::vector<const void *> args = {rows[r].header == ZQ_LOG_HEADER_NUMBER
                                                  ? static_cast<const void *>(&s.number)
                                                  : "header name"};
            for (unsigned i = 0; i < rows[r].numItems; ++i)
                args.push_back(ZQLogFlaggedItem(rows[r].items[i]) == ZQ_LOG_ITEM_COUNT
                                   ? s.For(rows[r].items[i])
                                   : nullptr);
            ZQLogWriteCall(&rows[r], args.data());
        }
    });
    std::vector<replay::Call> calls;
    std::string error;
    ASSERT_TRUE(replay::ReadCommandText(text, &calls, &error)) << error;
    ASSERT_EQ(calls.size(), count);
    unsigned flagged = 0;
    for (unsigned r = 0; r < count; ++r)
        for (unsigned i = 0; i < rows[r].numItems; ++i)
            if (ZQLogFlaggedItem(rows[r].items[i]) != ZQ_LOG_ITEM_COUNT) {
                EXPECT_FALSE(calls[r].items[i].present) << rows[r].call << " item " << i;
                ++flagged;
            }
    EXPECT_GT(flagged, 0u);
}

TEST_F(CommandWriters, FormListTypesAndSignals) {
    auto write = [&](unsigned type, const char *name) {
        ZQLogSchemaType t = {type, name};
        ZQInternalIdList none = {0, nullptr};
        unsigned changedSince = 0;
        const void *args[] = {&changedSince, &t, "vui", &none};
        return CommandLines([&] { ZQLogWriteCall(ZQLogFindMnemonic("glsa"), args); });
    };
    const std::string head = "#\n# ZQGetListSchemaWithAlias\n#\nglsa\n0\n";
    EXPECT_EQ(write(1025, "x"), head + "1\nT\nvui\n0\n");
    EXPECT_EQ(write(4, "Base"), head + "4\nF\nBase\nvui\n0\n");
    EXPECT_EQ(write(1029, nullptr), head + "5\nT\n\nvui\n0\n");

    ZQSignalStruct signals[2] = {{2147483600, const_cast<char *>("dropped")}, {3, nullptr}};
    ZQSignalList list = {2, signals};
    EXPECT_EQ(CommandLines([&] { LogSignalList(&list); }), "2\n\n\n3\n\n");
    EXPECT_EQ(CommandLines([] { LogSignalList(nullptr); }), "0\n");
}

TEST_F(CommandWriters, MnemonicsAndCallsAreUnique) {
    unsigned count = 0;
    const ZQLogCallRow *rows = ZQLogCallRows(&count);
    for (unsigned i = 0; i < count; ++i) {
        EXPECT_EQ(ZQLogFindMnemonic(rows[i].mnemonic), &rows[i]) << rows[i].mnemonic;
        EXPECT_EQ(ZQLogFindCall(rows[i].call), &rows[i]) << rows[i].call;
        EXPECT_LE(rows[i].numItems, unsigned{ZQ_LOG_MAX_ITEMS});
    }
}

}  // namespace
