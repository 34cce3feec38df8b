// The command file's line and record writers, the masking of secrets, and the grammar table read
// back row by row by the replay reader.
#include <vector>

#include "core/connection.h"
#include "recorder/call_grammar.h"
#include "recorder/recorded_call.h"
#include "recorder_fixture.h"
#include "replay_reader.h"

namespace {

// A recording is open before each test. The tests call the writers directly, and CommandLines
// gives back just the lines that its lambda wrote, so several captures in one test do not mix.
class CommandWriters : public RecorderTest {
  protected:
    void SetUp() override {
        RecorderTest::SetUp();
        Open(1);
    }
};

TEST_F(CommandWriters, ByteListWritesLowerCaseHexAndAnEmptyLine) {
    // Each byte has a line of its own with no leading zero: 0x0A is "a" and 0x00 is "0". An empty
    // line closes the bytes, and the list without bytes leaves that line out and ends at its
    // count.
    unsigned char bytes[] = {0x0A, 0xFF, 0x00};
    ZQByteList list = {1, 0, 3, bytes};
    EXPECT_EQ(CommandLines([&] { LogByteList(&list); }), "1\n3\na\nff\n0\n\n");
    ZQByteList none = {1, 0, 0, nullptr};
    EXPECT_EQ(CommandLines([&] { LogByteList(&none); }), "1\n0\n");
}

TEST_F(CommandWriters, LongTextIsOneLineCutAtTheLimit) {
    // The eight-character pattern mixes line feeds and carriage returns into the text, and the
    // loop stops at 2000 characters, well past the cut.
    std::string text;
    while (text.size() < 2000) text += "abc\ndef\r";
    std::string line = CommandLines([&] { LogTruncateChar(text.c_str()); });
    // The 1024 characters are 1023 of text and the closing line feed. The first line feed is found
    // at 1023, so none of those in the text got through; blanks stand in their place, as in "abc
    // def ".
    ASSERT_EQ(line.size(), 1024u);
    EXPECT_EQ(line.back(), '\n');
    EXPECT_EQ(line.find_first_of("\r"), std::string::npos);
    EXPECT_EQ(line.find('\n'), 1023u);
    EXPECT_EQ(line.substr(0, 8), "abc def ");
    // A plain char line is written as it stands: a line feed in it breaks the line (documented).
    EXPECT_EQ(CommandLines([] { LogPrintCharLine("a\nb"); }), "a\nb\n");
}

TEST_F(CommandWriters, AbsentRecordsHaveTheirOwnLines) {
    // There is no single form for an absent record. Lists of names and ids and a single qualifier
    // write 0, flagged items write F, a character line stays as an empty line, and a qualifier
    // list or a value writes nothing. A reader that counts lines depends on these differences.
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
    // Field 123 holds an integer here, yet its lines are 4 and ****: the mask takes over the data
    // type as well as the value, so not even the kind of value shows. Field 8 passes unchanged.
    fields[1].value.u.intVal = 31337;
    fields[2].fieldId = 8;
    fields[2].value.dataType = ZQ_DATA_TYPE_CHAR;
    fields[2].value.u.charVal = const_cast<char *>("shown");
    ZQFieldValueList list = {3, fields};
    EXPECT_EQ(CommandLines([&] { LogFieldValueList(&list); }),
              "3\n102\n4\n****\n123\n4\n****\n8\n4\nshown\n");

    std::vector<ZQServerInfoStruct> options;
    // Operation 4 is the control: its value "9.1" must still be written, which shows that the
    // writer masks by operation number and does not blank the whole list.
    for (unsigned op : {10u, 151u, 152u, 153u, 154u, 161u, 163u, 164u, 165u, 318u, 4u}) {
        ZQServerInfoStruct s = {};
        s.operation = op;
        s.value.dataType = ZQ_DATA_TYPE_CHAR;
        s.value.u.charVal = const_cast<char *>(op == 4 ? "9.1" : "OptionSecret");
        options.push_back(s);
    }
    // The list borrows the vector's storage, so nothing may be added to the vector after this
    // line.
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
    // The passwords are runs of one letter, so even a short leftover shows up in the searches for
    // SSS and LLL below.
    std::string short30(30, 'S'), long120(120, 'L');
    // With version 11 the writer drops 30 characters after the plus and keeps "cmd arg". With
    // version 21 it drops up to 120, so a text of just 30 characters is masked to its end. With no
    // plus in front, the text is written unchanged.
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
        // A null socket pointer stands for the state in which no server is known, and the longer
        // length then applies.
        block()->serverSocketPtr = c.version ? &socket : nullptr;
        std::string lines = CommandLines([&] { LogExecuteProcess(c.text.c_str(), nullptr); });
        // The socket is a local of this loop pass, so the pointer has to be cleared before the
        // block outlives it.
        block()->serverSocketPtr = nullptr;
        EXPECT_EQ(lines, "#\n# ZQExecuteProcess\n#\nproc\n" + c.expected + "\nF\n") << c.version;
        EXPECT_EQ(lines.find("SSS"), std::string::npos);
        EXPECT_EQ(lines.find("LLL"), std::string::npos);
    }
}

// The presence lines of the block query: the count of matches first, then the count of rows,
// whichever of the two the caller gave.
TEST_F(CommandWriters, BlockQueryPresenceLinesInTheirOrder) {
    // The two numbers are never compared. What the lines tell is whether each pointer was given,
    // so T or F is expected and no 0 from here.
    unsigned rows = 0, matches = 0;
    struct Case {
        const unsigned *rows, *matches;
        const char *lines;  // numMatches, numReturnedRows, useLocale
    } cases[] = {
        {&rows, nullptr, "F\nT\nF\n"},
        {nullptr, &matches, "T\nF\nF\n"},
        {&rows, &matches, "T\nT\nF\n"},
    };
    for (const Case &c : cases) {
        std::string lines = CommandLines([&] {
            // The call takes rows before matches, while the lines come the other way round. With
            // rows alone the result is F for the matches and then T for the rows.
            LogGetListEntryBlocks("Form", nullptr, nullptr, nullptr, 3, 1, 9, c.rows, c.matches,
                                  FALSE);
        });
        EXPECT_EQ(
            lines,
            std::string("#\n# ZQGetListEntryBlocks\n#\ngleb\nForm\n0\n0\n0\n3\n1\n9\n") + c.lines)
            << (c.rows ? "rows " : "") << (c.matches ? "matches" : "");
    }
}

TEST_F(CommandWriters, ReservedProcessNamesAreNotRecorded) {
    // A name is left out when it is one of the reserved ones with a character in front and the
    // index is 9999. The same name with index 3 is recorded, and so is the name without its
    // leading character. Empty and null names are recorded too.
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
        // The predicate and the writer are checked side by side, because a caller that asks the
        // one must get what the other does.
        EXPECT_EQ(ZqLogRecordsProcessForActiveLink(c.name, c.index), c.recorded) << c.name;
        std::string lines = CommandLines([&] {
            LogExecuteProcessForActiveLink(c.name, c.index, 3, 0, 0, nullptr, nullptr, nullptr,
                                           FALSE);
        });
        EXPECT_EQ(!lines.empty(), c.recorded) << c.name;
    }
    // The call then writes no result block either: a recording that never started ends silent.
    std::string results = ResultLines([&] {
        // This recorded call is ended without any start in between, so End finds nothing to close
        // and must leave the result file as it was.
        ZqRecordedCall call(&control);
        call.End(ZQ_RETURN_OK, &status);
    });
    EXPECT_EQ(results, "");
}

// One sample argument for each kind of item: every row of the grammar is written with them and
// read back by the replay reader, which must land on each next call and give the samples back.
struct Samples {
    // Many members point at others in the same object, such as idList at ids and function at
    // arguments. A copy would keep pointing into the original, so the tests make one object and
    // pass it by reference.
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
    // The writer splits 1024 off as a flag: 1028 is written as 4 and T, followed by the name, and
    // the reader joins the two again into 1028.
    ZqLogSchemaType schemaType = {1024 + 4, "Joined"};
    // The second type lies past the limit for a signal, so that this case is covered by the round
    // trip as well.
    ZQSignalStruct signals[2] = {{1, const_cast<char *>("arg")}, {2147483600, nullptr}};
    ZQSignalList signalList = {2, signals};
    ZQAssignFieldStruct assignField = {};
    ZQAssignStruct fromField = {}, arguments[2] = {}, assignment = {};
    ZQFunctionAssignStruct function = {};
    ZQRelOpStruct relOp = {};
    ZQQualifierStruct rel = {}, qualifier = {};
    ZQFieldValueOrArithStruct operand = {};
    // definitions
    unsigned dataType = ZQ_DATA_TYPE_INTEGER;
    ZQFieldLimitStruct limit = {};
    ZQLocStruct locator = {};
    ZQCompoundSchema compound = {};
    ZQPermissionStruct permissionItems[1] = {{3, 1}};
    ZQPermissionList permissions = {1, permissionItems};
    ZQIndexStruct indexItems[1] = {};
    ZQIndexList indexes = {1, indexItems};
    ZQArchiveInfoStruct archive = {};
    ZQAssociationsToFollowInfoStruct follow = {};
    ZQAuditInfoStruct audit = {};
    ZQFieldMappingStruct mapping = {};
    ZQFieldMappingList mappings = {1, &mapping};
    // The null second pointer makes the list hold one given and one absent element, written as T
    // with the record and as F. Most pointer lists below are built the same way.
    ZQFieldMappingStruct *mappingPtrs[2] = {&mapping, nullptr};
    ZQFieldMappingPtrList mappingPtrList = {2, mappingPtrs};
    ZQDisplayInstanceStruct displayItems[1] = {};
    ZQDisplayInstanceList display = {};
    ZQDisplayInstanceList *displayPtrs[1] = {&display};
    ZQDisplayInstanceListPtrList displayPtrList = {1, displayPtrs};
    char *textPtrs[2] = {const_cast<char *>("one"), nullptr};
    ZQNamePtrList namePtrList = {2, textPtrs};
    ZQAccessNamePtrList accessNamePtrList = {2, textPtrs};
    ZQTextStringList textStringList = {2, textPtrs};
    unsigned uints[2] = {4, 5};
    ZQUnsignedIntList uintList = {2, uints};
    // Here the absent element comes first, so the reader must carry on correctly from F to a given
    // element: 2, F, T, 5.
    unsigned *uintPtrs[2] = {nullptr, &uints[1]};
    ZQUnsignedIntPtrList uintPtrList = {2, uintPtrs};
    ZQBoolean booleans[2] = {TRUE, FALSE};
    ZQBooleanList booleanList = {2, booleans};
    ZQValueStruct *valuePtrs[2] = {&value, nullptr};
    ZQValuePtrList valuePtrList = {2, valuePtrs};
    ZQPermissionList *permissionPtrs[1] = {&permissions};
    ZQPermissionListPtrList permissionPtrList = {1, permissionPtrs};
    ZQFieldLimitStruct *limitPtrs[2] = {&limit, nullptr};
    ZQFieldLimitPtrList limitPtrList = {2, limitPtrs};
    unsigned formTypes[2] = {1, 1024 + 2};
    ZQUnsignedIntList schemaTypes = {2, formTypes};
    unsigned char imageBytes[2] = {0x89, 0x50};
    ZQImageDataStruct image = {2, imageBytes};
    ZQReferenceStruct referenceItems[1] = {};
    ZQReferenceList referenceList = {1, referenceItems};
    // TRUE is the remove flag, which is written after the references themselves.
    ZqLogReferences references = {&referenceList, TRUE};
    // menus and workflow
    ZQCharMenuItemStruct menuItems[1] = {};
    ZQCharMenuStruct menu = {};
    ZQCharMenuSSStruct searchMenu = {};
    ZQWorkflowConnectStruct connect = {};
    ZQFieldAssignStruct fieldAssigns[1] = {};
    ZQFilterActionStruct filterActions[2] = {};
    ZQFilterActionList filterActionList = {2, filterActions};
    ZQActiveLinkActionStruct linkActions[3] = {};
    ZQActiveLinkActionList linkActionList = {3, linkActions};
    ZqLogEscalationTime escalationTime = {};
    // export, overlays, associations, localized values, multi-form queries
    ZQStructItemStruct structItems[2] = {};
    ZQStructItemList structItemList = {2, structItems};
    ZqLogExportItems exportItems = {&structItemList, "Default", 1};
    ZqLogWorkflowLock lock = {};
    ZQOverlaidStruct overlaid = {}, object = {};
    ZqLogOverlayPair overlayPair = {&overlaid, &object};
    unsigned associationType = ZQ_ASSOCIATION_FORM;
    ZQPKFKMappingInfoStruct keys[1] = {{536870913, 536870914}};
    ZQAssociationMappingInfoStruct associationMapping = {};
    ZqLogAssociation association = {};
    ZQLocalizedRequestList requestList = {1, &request};
    ZQMultiSchemaRelOpStruct multiRelOp = {};
    ZQMultiSchemaQualifierStruct multiQualifier = {};
    ZQMultiSchemaFieldFuncStruct funcs[1] = {{"A", 8, 2}};
    ZQMultiSchemaFieldFuncList funcList = {1, funcs};
    ZQMultiSchemaSortStruct multiSorts[1] = {{{"B", 9}, 2}};
    ZQMultiSchemaSortList multiSortList = {1, multiSorts};

    // The order of the steps matters, since many samples are copied by value. The value comes
    // before the records that hold it, rel before the records with a qualification, and assignment
    // before the field assignments. A copy taken too early would hold zeros.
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
        // A NOT around the relational sample makes the qualifier nested. It is written as 3 for
        // NOT, then 4, 1, 1, 7, 2 and the value: a relational operation 1 between field 7 and the
        // integer -5.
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
        // Function 15 takes two arguments, a field of another form and a plain value, so one
        // sample covers nested assignments of two different types.
        function = {15, 0, 2, arguments};
        assignment.assignType = 5;
        assignment.u.function = &function;

        limit.dataType = ZQ_DATA_TYPE_INTEGER;
        limit.u.intLimits = {1, 9};
        locator.locType = ZQ_LOC_FILENAME;
        locator.u.filename = const_cast<char *>("/tmp/blob.bin");
        compound.schemaType = ZQ_SCHEMA_JOIN;
        strcpy(compound.u.join.memberA, "A");
        strcpy(compound.u.join.memberB, "B");
        compound.u.join.joinQual = rel;
        compound.u.join.option = 1;
        // The count tells how many entries of the id array are in use, and just those are written:
        // 2, 536870913, 8, then T for unique.
        indexItems[0].numFields = 2;
        indexItems[0].fieldIds[0] = 536870913;
        indexItems[0].fieldIds[1] = 8;
        indexItems[0].unique = TRUE;
        archive.archiveType = ZQ_ARCHIVE_FORM;
        strcpy(archive.u.formName, "Archive");
        archive.enable = 1;
        archive.description = const_cast<char *>("old entries");
        archive.query = rel;
        // The first three numbers are bit masks written as a count and bit positions. 0x5 has bits
        // 0 and 2 and gives 2, 0, 2; 0x2 gives 1, 1; 0x800 gives 1, 11. The last number is the
        // minute, written as it is.
        archive.archiveTime = {0x5, 0x2, 0x800, 30};
        archive.appearInArchiveInfo = 1;
        archive.ageQualifierInDays = 90;
        archive.ageQualifierFieldId = 6;
        follow.associationSelectionType = 1;
        follow.associationNameList = nameList;
        audit.enable = 1;
        audit.style = 2;
        strcpy(audit.formName, "Audit");
        audit.query = rel;
        mapping.fieldType = 2;
        mapping.u.join = {1, 8};
        // The property list serves twice, once for the common properties and once for the one
        // display instance, so it shows up on both sides of the instance's id.
        display.commonProps = propList;
        displayItems[0].vui = 536870912;
        displayItems[0].props = propList;
        display.numItems = 1;
        display.dInstanceList = displayItems;
        referenceItems[0].label = const_cast<char *>("Help");
        referenceItems[0].description = const_cast<char *>("the help");
        referenceItems[0].type = 32793;
        strcpy(referenceItems[0].reference.u.name, "HelpForm");
        strcpy(menuItems[0].menuLabel, "Low");
        menuItems[0].menuType = 1;
        menuItems[0].u.menuValue = const_cast<char *>("1");
        menu.menuType = 1;
        menu.u.menuList = {1, menuItems};
        strcpy(searchMenu.menuName, "Search");
        searchMenu.keywordList = fieldList;
        searchMenu.parameterList = fieldList;
        // The extern list points at the nested qualifier, so its lines are the count 1 and then
        // the NOT qualifier in full.
        searchMenu.externList = {1, &qualifier};
        searchMenu.server = const_cast<char *>("srv");
        searchMenu.schema = const_cast<char *>("Form");
        connect.type = 1;
        connect.u.schemaList = &nameList;
        fieldAssigns[0].fieldId = 536870915;
        fieldAssigns[0].assignment = assignment;
        filterActions[0].action = 2;
        filterActions[0].u.message = {1, 10001, const_cast<char *>("stop")};
        filterActions[1].action = 4;
        filterActions[1].u.setFields.fieldList = {1, fieldAssigns};
        strcpy(filterActions[1].u.setFields.sampleServer, "srv");
        strcpy(filterActions[1].u.setFields.sampleSchema, "Form");
        // Action numbers mean different things in the two lists. For a filter 4 sets fields and 2
        // is a message; for an active link 4 is the message and 2 sets fields.
        linkActions[0].action = 4;
        linkActions[0].u.message = {2, 42, const_cast<char *>("note"), TRUE};
        linkActions[1].action = 2;
        // Both kinds of action share the set-fields layout, so the filter's record is copied and
        // must already be complete, with its server and form names.
        linkActions[1].u.setFields = filterActions[1].u.setFields;
        linkActions[2].action = 6;
        linkActions[2].u.dde.serviceName = const_cast<char *>("svc");
        linkActions[2].u.dde.topic = const_cast<char *>("topic");
        // With action 1 the command line is written, after an empty line for a member left unset
        // here: 6, svc, topic, 1, an empty line, run.
        linkActions[2].u.dde.action = 1;
        linkActions[2].u.dde.command = const_cast<char *>("run");
        escalationTime.escalationTmType = 2;
        // These are masks as in the archive time: 0x3 gives days 0 and 1, 0x40 gives weekday 6,
        // and 0x1 gives hour 0. They are written as 2, 0, 1, then 1, 6, then 1, 0, with the minute
        // 15 last.
        escalationTime.date = {0x3, 0x40, 0x1, 15};
        structItems[0].type = 3;
        strcpy(structItems[0].name, "Form");
        structItems[1].type = 5;
        strcpy(structItems[1].name, "Filter");
        lock.lockType = 1;
        // The key's text is distinctive on purpose of the search for it: no line of the command
        // file may contain it.
        lock.lockKey = "lock-key-secret";
        strcpy(overlaid.name, "Obj");
        overlaid.objType = 14;
        strcpy(overlaid.schemaName, "Form");
        overlaid.id = 536870913;
        strcpy(object.name, "Menu");
        // An object of type 3 writes just its name and type, while the overlaid one of type 14
        // also writes its form and id.
        object.objType = 3;
        associationMapping.associationType = ZQ_ASSOCIATION_FORM;
        // The reference names the form branch of the union, which goes with the association type
        // set just above. The key mapping branch shares the same storage, so the two must not be
        // filled together.
        ZQAssociationFormMappingInfoStruct &form = associationMapping.u.associationFormMapping;
        strcpy(form.associationFormName, "Link");
        form.primaryToAssociationFormKeyMapping = {1, keys};
        form.secondaryToAssociationFormKeyMapping = {1, keys};
        form.associationFormQual = rel;
        association = {&associationMapping, "Parent", "Child"};
        multiRelOp.operation = 1;
        multiRelOp.operandLeft.tag = ZQ_FIELD;
        strcpy(multiRelOp.operandLeft.u.fieldId.queryFromAlias, "A");
        multiRelOp.operandLeft.u.fieldId.fieldId = 7;
        multiRelOp.operandRight.tag = ZQ_VALUE;
        multiRelOp.operandRight.u.value = value;
        multiQualifier.operation = ZQ_COND_OP_REL_OP;
        multiQualifier.u.relOp = &multiRelOp;
    }
    // Returns the address that a grammar row expects for one kind of item. Callers put it in the
    // argument array unchanged, so the type behind each pointer must be the one the writer casts
    // it back to.
    const void *For(ZqLogItem kind) const {
        // A flagged or if-given kind wraps a plain one and takes the same argument, so the wrapper
        // is taken off before the switch. ZQ_LOG_ITEM_COUNT is the answer for a kind that wraps
        // nothing.
        if (ZqLogItem carried = ZqLogFlaggedItem(kind); carried != ZQ_LOG_ITEM_COUNT)
            kind = carried;
        if (ZqLogItem given = ZqLogIfGivenItem(kind); given != ZQ_LOG_ITEM_COUNT) kind = given;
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
            // These two kinds write a fixed line and need no argument.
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
            case ZQ_LOG_ITEM_DATA_TYPE:
                return &dataType;
            case ZQ_LOG_ITEM_VALUE_LINES:
            case ZQ_LOG_ITEM_TYPED_VALUE:
                return &value;
            case ZQ_LOG_ITEM_FIELD_LIMIT:
            case ZQ_LOG_ITEM_TYPED_LIMIT:
                return &limit;
            case ZQ_LOG_ITEM_LOCATOR:
                return &locator;
            case ZQ_LOG_ITEM_COMPOUND_SCHEMA:
                return &compound;
            case ZQ_LOG_ITEM_PERMISSION_LIST:
                return &permissions;
            case ZQ_LOG_ITEM_INDEX_LIST:
                return &indexes;
            case ZQ_LOG_ITEM_ARCHIVE_INFO:
                return &archive;
            case ZQ_LOG_ITEM_ASSOCIATIONS_TO_FOLLOW:
                return &follow;
            case ZQ_LOG_ITEM_AUDIT_INFO:
                return &audit;
            case ZQ_LOG_ITEM_FIELD_MAPPING:
                return &mapping;
            case ZQ_LOG_ITEM_FIELD_MAPPING_LIST:
                return &mappings;
            case ZQ_LOG_ITEM_FIELD_MAPPING_PTR_LIST:
                return &mappingPtrList;
            case ZQ_LOG_ITEM_DISPLAY_INSTANCE_LIST:
                return &display;
            case ZQ_LOG_ITEM_DISPLAY_INSTANCE_PTR_LIST:
                return &displayPtrList;
            case ZQ_LOG_ITEM_NAME_PTR_LIST:
                return &namePtrList;
            case ZQ_LOG_ITEM_ACCESS_NAME_PTR_LIST:
                return &accessNamePtrList;
            case ZQ_LOG_ITEM_TEXT_STRING_LIST:
                return &textStringList;
            case ZQ_LOG_ITEM_UNSIGNED_INT_LIST:
                return &uintList;
            case ZQ_LOG_ITEM_UNSIGNED_INT_PTR_LIST:
                return &uintPtrList;
            case ZQ_LOG_ITEM_BOOLEAN_LIST:
                return &booleanList;
            case ZQ_LOG_ITEM_VALUE_PTR_LIST:
                return &valuePtrList;
            case ZQ_LOG_ITEM_PERMISSION_LIST_PTR_LIST:
                return &permissionPtrList;
            case ZQ_LOG_ITEM_FIELD_LIMIT_PTR_LIST:
                return &limitPtrList;
            case ZQ_LOG_ITEM_SCHEMA_TYPE_LIST:
                return &schemaTypes;
            case ZQ_LOG_ITEM_SCHEMA_LIST_OR_ALL:
                return &nameList;
            case ZQ_LOG_ITEM_IMAGE_DATA:
                return &image;
            case ZQ_LOG_ITEM_REFERENCES:
                return &references;
            case ZQ_LOG_ITEM_REFERENCE_LIST:
                return &referenceList;
            case ZQ_LOG_ITEM_CHAR_MENU:
                return &menu;
            case ZQ_LOG_ITEM_SEARCH_MENU:
                return &searchMenu;
            case ZQ_LOG_ITEM_WORKFLOW_CONNECT:
                return &connect;
            case ZQ_LOG_ITEM_FILTER_ACTION_LIST:
                return &filterActionList;
            case ZQ_LOG_ITEM_ACTIVE_LINK_ACTION_LIST:
                return &linkActionList;
            case ZQ_LOG_ITEM_ESCALATION_TIME:
                return &escalationTime;
            case ZQ_LOG_ITEM_EXPORT_ITEMS:
                return &exportItems;
            case ZQ_LOG_ITEM_STRUCT_ITEM_LIST:
                return &structItemList;
            case ZQ_LOG_ITEM_WORKFLOW_LOCK:
                return &lock;
            case ZQ_LOG_ITEM_OVERLAID:
                return &overlaid;
            case ZQ_LOG_ITEM_OVERLAY_PAIR:
                return &overlayPair;
            case ZQ_LOG_ITEM_ASSOCIATION_TYPE:
                return &associationType;
            case ZQ_LOG_ITEM_ASSOCIATION_MAPPING:
                return &associationMapping;
            case ZQ_LOG_ITEM_ASSOCIATION_FORMS:
            case ZQ_LOG_ITEM_ASSOCIATION_FORM_QUALIFIER:
            case ZQ_LOG_ITEM_NEW_ASSOCIATION_FORM_NAME:
            case ZQ_LOG_ITEM_NEW_ASSOCIATION_QUALIFIER:
            case ZQ_LOG_ITEM_NEW_ASSOCIATION_MAPPING:
                return &association;
            case ZQ_LOG_ITEM_NONZERO_NUMBER:
                return &number;
            case ZQ_LOG_ITEM_LOCALIZED_REQUEST_LIST:
                return &requestList;
            case ZQ_LOG_ITEM_MULTI_QUALIFIER:
                return &multiQualifier;
            case ZQ_LOG_ITEM_MULTI_FUNC_LIST:
                return &funcList;
            case ZQ_LOG_ITEM_MULTI_SORT_LIST:
                return &multiSortList;
            // These are not kinds of item on their own. With no default label, a compiler that
            // checks switches over enums can point out a new kind that has no sample yet.
            case ZQ_LOG_ITEM_COUNT:
            case ZQ_LOG_ITEM_FLAGGED:
            case ZQ_LOG_ITEM_IF_GIVEN:
                break;
        }
        return nullptr;
    }
};

// Declared ahead because ExpectRecordSample uses it before its definition below.
ZqLogItem BaseKind(ZqLogItem kind);

// What the record samples read back as: the tokens of each line, nested records flattened.
bool ExpectRecordSample(const replay::Item &item) {
    using T = replay::Tokens;
    const T rel = {"4", "1", "1", "7", "2", "2:-5:"};  // the relational qualifier sample
    // The first list is taken by value and extended, so the shared samples such as rel and names
    // stay as they are and can be used in several rows.
    auto with = [](T a, const T &b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const T props = {"1", "90015", "2:-5:"};
    // The order is the common properties, the number of instances, and for the one instance its id
    // and its own properties.
    const T display = with(with(props, {"1", "536870912"}), props);
    // Read from the left: 5 for a function, code 15, 2 arguments. The first is type 2 with server,
    // form, tag 1, field 7 and three zeros. The second is type 1 with the integer -5 as one token.
    const T assignment = {"5", "15", "2", "2", "srv", "Form", "1",
                          "7", "0",  "0", "0", "1",   "2:-5:"};
    const T setFields = with(with({"1", "536870915"}, assignment), {"srv", "Form"});
    const T reference = {"1", "Help", "the help", "32793", "0", "HelpForm"};
    const T names = {"2", "first", "second"};
    const T pkfk = {"1", "536870913", "536870914"};
    struct Expected {
        ZqLogItem kind;
        T tokens;
    };
    // Each row holds the tokens of a sample built in Samples, so a changed sample needs its row
    // changed too.
    const Expected table[] = {
        {ZQ_LOG_ITEM_VALUE_LINES, {"2:-5:"}},
        {ZQ_LOG_ITEM_TYPED_VALUE, {"2:-5:"}},
        {ZQ_LOG_ITEM_FIELD_LIMIT, {"F", "1", "9"}},
        {ZQ_LOG_ITEM_TYPED_LIMIT, {"F", "1", "9"}},
        {ZQ_LOG_ITEM_LOCATOR, {"/tmp/blob.bin"}},
        {ZQ_LOG_ITEM_COMPOUND_SCHEMA, with(with({"2", "A", "B"}, rel), {"1"})},
        {ZQ_LOG_ITEM_PERMISSION_LIST, {"1", "3", "1"}},
        {ZQ_LOG_ITEM_INDEX_LIST, {"1", "2", "536870913", "8", "T"}},
        // days 1 and 3 of the month, Monday, 11 o'clock, minute 30
        {ZQ_LOG_ITEM_ARCHIVE_INFO,
         with(with({"1", "Archive", "1", "old entries"}, rel),
              {"2", "0", "2", "1", "1", "1", "11", "30", "T", "90", "6"})},
        {ZQ_LOG_ITEM_ASSOCIATIONS_TO_FOLLOW, with({"1", "2"}, names)},
        {ZQ_LOG_ITEM_AUDIT_INFO, with({"1", "2", "Audit"}, rel)},
        {ZQ_LOG_ITEM_FIELD_MAPPING, {"2", "1", "8"}},
        {ZQ_LOG_ITEM_FIELD_MAPPING_LIST, {"1", "2", "1", "8"}},
        {ZQ_LOG_ITEM_FIELD_MAPPING_PTR_LIST, {"2", "T", "2", "1", "8", "F"}},
        {ZQ_LOG_ITEM_DISPLAY_INSTANCE_LIST, display},
        {ZQ_LOG_ITEM_DISPLAY_INSTANCE_PTR_LIST, with({"1", "T"}, display)},
        {ZQ_LOG_ITEM_NAME_PTR_LIST, {"2", "T", "one", "F"}},
        {ZQ_LOG_ITEM_ACCESS_NAME_PTR_LIST, {"2", "T", "one", "F"}},
        {ZQ_LOG_ITEM_TEXT_STRING_LIST, {"2", "T", "one", "F"}},
        {ZQ_LOG_ITEM_UNSIGNED_INT_LIST, {"2", "4", "5"}},
        {ZQ_LOG_ITEM_UNSIGNED_INT_PTR_LIST, {"2", "F", "T", "5"}},
        {ZQ_LOG_ITEM_BOOLEAN_LIST, {"2", "T", "F"}},
        {ZQ_LOG_ITEM_VALUE_PTR_LIST, {"2", "T", "2:-5:", "F"}},
        {ZQ_LOG_ITEM_PERMISSION_LIST_PTR_LIST, {"1", "T", "1", "3", "1"}},
        {ZQ_LOG_ITEM_FIELD_LIMIT_PTR_LIST, {"2", "T", "2", "F", "1", "9", "F"}},
        {ZQ_LOG_ITEM_SCHEMA_LIST_OR_ALL, names},
        {ZQ_LOG_ITEM_IMAGE_DATA, {"2", "89", "50"}},
        {ZQ_LOG_ITEM_REFERENCES, with(reference, {"T"})},
        {ZQ_LOG_ITEM_REFERENCE_LIST, reference},
        {ZQ_LOG_ITEM_CHAR_MENU, {"1", "1", "Low", "1", "1"}},
        {ZQ_LOG_ITEM_SEARCH_MENU,
         with(with({"Search", "1", "536870920", "2:-5:", "1", "536870920", "2:-5:", "1", "3"}, rel),
              {"srv", "Form"})},
        {ZQ_LOG_ITEM_WORKFLOW_CONNECT, with({"1"}, names)},
        {ZQ_LOG_ITEM_FILTER_ACTION_LIST, with({"2", "2", "1", "10001", "stop", "4"}, setFields)},
        {ZQ_LOG_ITEM_ACTIVE_LINK_ACTION_LIST,
         with(with({"3", "4", "2", "42", "note", "T", "2"}, setFields),
              {"6", "svc", "topic", "1", "", "run"})},
        // days 0 and 1 of the month, Saturday, midnight, minute 15
        {ZQ_LOG_ITEM_ESCALATION_TIME, {"day", "2", "0", "1", "1", "6", "1", "0", "15"}},
        {ZQ_LOG_ITEM_EXPORT_ITEMS, {"1", "2", "3", "Form", "5", "Filter", "Default", "1"}},
        {ZQ_LOG_ITEM_STRUCT_ITEM_LIST, {"1", "2", "3", "Form", "5", "Filter"}},
        {ZQ_LOG_ITEM_OVERLAID, {"14", "Form", "536870913"}},
        {ZQ_LOG_ITEM_OVERLAY_PAIR, {"Obj", "14", "Form", "536870913", "Menu", "3"}},
        {ZQ_LOG_ITEM_ASSOCIATION_MAPPING, with(with({"2"}, pkfk), pkfk)},
        {ZQ_LOG_ITEM_ASSOCIATION_FORM_QUALIFIER, rel},
        {ZQ_LOG_ITEM_LOCALIZED_REQUEST_LIST, {"1", "14", "Form", "8"}},
        {ZQ_LOG_ITEM_MULTI_QUALIFIER, {"4", "1", "1", "A", "7", "2", "2:-5:"}},
        {ZQ_LOG_ITEM_MULTI_FUNC_LIST, {"1", "A", "8", "2"}},
        {ZQ_LOG_ITEM_MULTI_SORT_LIST, {"1", "B", "9", "2"}},
    };
    // The table is keyed by plain kinds, so a flagged item is compared with the same row as its
    // plain form.
    ZqLogItem kind = BaseKind(item.kind);
    switch (kind) {
        case ZQ_LOG_ITEM_DATA_TYPE:
        case ZQ_LOG_ITEM_ASSOCIATION_TYPE:
            EXPECT_EQ(item.number, 2u);
            return true;
        case ZQ_LOG_ITEM_NONZERO_NUMBER:
            EXPECT_EQ(item.number, 7u);
            return true;
        case ZQ_LOG_ITEM_SCHEMA_TYPE_LIST:
            // 1026 was written with its 1024 part split off and must come back as one number.
            EXPECT_EQ(item.numbers, (std::vector<unsigned>{1, 1026}));
            return true;
        case ZQ_LOG_ITEM_WORKFLOW_LOCK:
            EXPECT_EQ(item.number, 1u);
            // The lock type reads back, but in place of the key there is a placeholder, which the
            // reader reports as masked.
            EXPECT_TRUE(item.masked);
            return true;
        case ZQ_LOG_ITEM_OVERLAY_PAIR:
            EXPECT_EQ(item.number, 2u);  // both objects given
            // Leaves the switch without returning, so the tokens of both objects are compared with
            // the table as well.
            break;
        default:
            break;
    }
    for (const Expected &e : table)
        if (e.kind == kind) {
            EXPECT_EQ(item.tokens, e.tokens);
            return true;
        }
    // Kinds found neither in the switch nor in the table go back to ExpectSample, which compares
    // them by number, text or list.
    return false;
}

// The kind an item reads as, without its flag.
ZqLogItem BaseKind(ZqLogItem kind) {
    // ZQ_LOG_ITEM_COUNT means that the kind is not wrapped in this way. A kind that is neither
    // flagged nor if-given is returned as it came.
    if (ZqLogItem carried = ZqLogFlaggedItem(kind); carried != ZQ_LOG_ITEM_COUNT) return carried;
    if (ZqLogItem given = ZqLogIfGivenItem(kind); given != ZQ_LOG_ITEM_COUNT) return given;
    return kind;
}

void ExpectSample(const Samples &s, const replay::Item &item, const std::string &where) {
    // The trace adds the call name and item number to a failure, which is otherwise hard to place
    // since one test runs through the whole grammar.
    SCOPED_TRACE(where);
    // The schema type has a T or F line of its own for the 1024 part, so presence is not asked of
    // it; its number and text are checked below.
    if (item.kind != ZQ_LOG_ITEM_SCHEMA_TYPE) {
        EXPECT_TRUE(item.present);
    }
    if (ExpectRecordSample(item)) return;
    switch (BaseKind(item.kind)) {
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
            // The user name reads back in full, while the password line holds a placeholder and is
            // reported as masked.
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
            // An assertion and not an expectation, because the next line reads the first element.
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
            // Two owners give two types but just one text: the owner of type 1 has no name in the
            // samples and adds none to the list read back.
            EXPECT_EQ(item.numbers, (std::vector<unsigned>{1, 2}));
            EXPECT_EQ(item.texts, (std::vector<std::string>{"Form"}));
            break;
        case ZQ_LOG_ITEM_DIARY_LIST:
            // The user and the note go to the texts in the order they are read, and the time goes
            // to the numbers.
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
            // These lists share one shape, a number and a value, and differ in the sample's
            // number. The last alternative, 90015, serves both kinds of property list.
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
            // The field id and its width form the pair, and the separator is kept apart in the
            // texts. Its leading blank must survive the reading.
            EXPECT_EQ(item.pairs, (std::vector<std::pair<unsigned, unsigned>>{{8, 20}}));
            EXPECT_EQ(item.texts, (std::vector<std::string>{" |"}));
            break;
        // A kind without a case here gets no comparison beyond the presence check above.
        default:
            break;
    }
}

TEST_F(CommandWriters, EveryRowReadsBackToItsArguments) {
    Samples s;
    unsigned count = 0;
    const ZqLogCallRow *rows = ZqLogCallRows(&count);
    // An empty table would let the loops below pass without checking anything.
    ASSERT_GT(count, 0u);
    std::string text = CommandLines([&] {
        for (unsigned r = 0; r < count; ++r) {
            // Slot 0 is the header and the items start at slot 1. A numeric header needs the
            // address of a number and the others get a text, so the cast gives both branches the
            // one type const void *.
            std::vector<const void *> args = {rows[r].header == ZQ_LOG_HEADER_NUMBER
                                                  ? static_cast<const void *>(&s.number)
                                                  : "header name"};
            for (unsigned i = 0; i < rows[r].numItems; ++i) args.push_back(s.For(rows[r].items[i]));
            ZqLogWriteCall(&rows[r], args.data());
        }
    });
    std::vector<replay::Call> calls;
    std::string error;
    // Everything after this indexes calls by row, so a failed reading or a wrong number of calls
    // has to stop the test here.
    ASSERT_TRUE(replay::ReadCommandText(text, &calls, &error)) << error;
    ASSERT_EQ(calls.size(), count);
    for (unsigned r = 0; r < count; ++r) {
        const ZqLogCallRow &row = rows[r];
        // Comparing addresses shows that the mnemonic led the reader back to the very row that
        // wrote the call, and not to another with the same layout.
        ASSERT_EQ(calls[r].row, &row) << row.call;
        if (row.header == ZQ_LOG_HEADER_NUMBER) {
            EXPECT_EQ(calls[r].number, s.number) << row.call;
        } else if (row.header != ZQ_LOG_HEADER_NONE) {
            EXPECT_EQ(calls[r].name, "header name") << row.call;
        }
        ASSERT_EQ(calls[r].items.size(), row.numItems);
        for (unsigned i = 0; i < row.numItems; ++i) {
            // The row's bit for this item says that it is not replayed, so there is nothing to
            // compare. The reader must still get past its lines, which the following calls prove.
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
    const ZqLogCallRow *rows = ZqLogCallRows(&count);
    std::string text = CommandLines([&] {
        for (unsigned r = 0; r < count; ++r) {
            std::vector<const void *> args = {rows[r].header == ZQ_LOG_HEADER_NUMBER
                                                  ? static_cast<const void *>(&s.number)
                                                  : "header name"};
            // Just the flagged items become null. The others keep their samples, because their
            // lines have no way to say that the item is absent.
            for (unsigned i = 0; i < rows[r].numItems; ++i)
                args.push_back(ZqLogFlaggedItem(rows[r].items[i]) == ZQ_LOG_ITEM_COUNT
                                   ? s.For(rows[r].items[i])
                                   : nullptr);
            ZqLogWriteCall(&rows[r], args.data());
        }
    });
    std::vector<replay::Call> calls;
    std::string error;
    ASSERT_TRUE(replay::ReadCommandText(text, &calls, &error)) << error;
    ASSERT_EQ(calls.size(), count);
    // The count guards the test itself: without a flagged item in the table, the loops would find
    // nothing to check and pass.
    unsigned flagged = 0;
    for (unsigned r = 0; r < count; ++r)
        for (unsigned i = 0; i < rows[r].numItems; ++i)
            if (ZqLogFlaggedItem(rows[r].items[i]) != ZQ_LOG_ITEM_COUNT) {
                EXPECT_FALSE(calls[r].items[i].present) << rows[r].call << " item " << i;
                ++flagged;
            }
    EXPECT_GT(flagged, 0u);
}

TEST_F(CommandWriters, FormListTypesAndSignals) {
    auto write = [&](unsigned type, const char *name) {
        ZqLogSchemaType t = {type, name};
        ZQInternalIdList none = {0, nullptr};
        unsigned changedSince = 0;
        // Slot 0 is the header number, then come the type with its name, a text and an empty id
        // list, in the order of the glsa row.
        const void *args[] = {&changedSince, &t, "vui", &none};
        return CommandLines([&] { ZqLogWriteCall(ZqLogFindMnemonic("glsa"), args); });
    };
    const std::string head = "#\n# ZQGetListSchemaWithAlias\n#\nglsa\n0\n";
    // 1025 is 1024 + 1, so the lines are 1 and T, and the name "x" is dropped because type 1 takes
    // none. Types 4 and 5 do have a name line: 1029 with a null name gives 5, T and an empty line,
    // which keeps the reader in step.
    EXPECT_EQ(write(1025, "x"), head + "1\nT\nvui\n0\n");
    EXPECT_EQ(write(4, "Base"), head + "4\nF\nBase\nvui\n0\n");
    EXPECT_EQ(write(1029, nullptr), head + "5\nT\n\nvui\n0\n");

    ZQSignalStruct signals[2] = {{2147483600, const_cast<char *>("dropped")}, {3, nullptr}};
    ZQSignalList list = {2, signals};
    // The signal past the limit loses both its number and its argument but keeps two empty lines,
    // so the count of 2 still holds. The second is 3 with an empty line for its null argument.
    EXPECT_EQ(CommandLines([&] { LogSignalList(&list); }), "2\n\n\n3\n\n");
    EXPECT_EQ(CommandLines([] { LogSignalList(nullptr); }), "0\n");
}

TEST_F(CommandWriters, MnemonicsAndCallsAreUnique) {
    unsigned count = 0;
    const ZqLogCallRow *rows = ZqLogCallRows(&count);
    for (unsigned i = 0; i < count; ++i) {
        // A lookup gives one row for a text. If two rows shared a mnemonic or a call name, at
        // least one of them would get the other's address here and fail.
        EXPECT_EQ(ZqLogFindMnemonic(rows[i].mnemonic), &rows[i]) << rows[i].mnemonic;
        EXPECT_EQ(ZqLogFindCall(rows[i].call), &rows[i]) << rows[i].call;
        // A row has to fit the fixed item limit, as its item array and the unreplayed bits are
        // indexed by item.
        EXPECT_LE(rows[i].numItems, unsigned{ZQ_LOG_MAX_ITEMS});
        // An item written only when given cannot be told from the next one: it never replays.
        for (unsigned k = 0; k < rows[i].numItems; ++k) {
            // The association forms item is named separately because it too can write no line at
            // all, although it is not an if-given kind.
            if (ZqLogIfGivenItem(rows[i].items[k]) != ZQ_LOG_ITEM_COUNT ||
                rows[i].items[k] == ZQ_LOG_ITEM_ASSOCIATION_FORMS) {
                EXPECT_TRUE(rows[i].unreplayed & ZQ_LOG_UNREPLAYED_ITEM(k))
                    << rows[i].call << " item " << k;
            }
        }
    }
}

// Every filter and active-link action, and every menu type, reads back in step: the call after
// them is found where it starts.
TEST_F(CommandWriters, EveryActionAndMenuKindReadsBack) {
    Samples s;
    ZQPushFieldsStruct push = {s.assignField, s.fromField};
    ZQMacroParmStruct parm = {"p1", const_cast<char *>("v1")};
    ZQFilterActionStruct filters[13] = {};
    // Array index and action number differ by one, so filters[5] below is action 6. Actions whose
    // members are not set below are written from zeroed unions, which tests their empty forms.
    for (unsigned a = 0; a < 13; ++a) filters[a].action = a + 1;
    filters[0].u.notify.notifyMechanism = 99;
    filters[0].u.notify.notifyMechanismXRef = 8;
    filters[0].u.notify.fieldIdListType = ZQ_FIELD_ID_LIST_TYPE_IDS;
    filters[0].u.notify.fieldIdList = s.idList;
    filters[5].u.pushFields.pushFieldsList = {1, &push};
    // The mapping uses the sample field assignments, which hold a nested function, so the reader
    // has to follow a record of varying length inside an action.
    filters[11].u.serviceAction.inputFieldMapping = {1, s.fieldAssigns};
    ZQActiveLinkActionStruct links[19] = {};
    // The numbering is separate from the filters': pushing fields is action 7 here, links[6], but
    // action 6 for a filter.
    for (unsigned a = 0; a < 19; ++a) links[a].action = a + 1;
    links[0].u.macro.macroParms = {1, &parm};
    links[4].u.characteristics.charMenu = const_cast<char *>("Menu");
    links[4].u.characteristics.props = s.propList;
    links[5].u.dde.action = 3;  // no command line
    links[6].u.pushFields.pushFieldsList = {1, &push};
    links[9].u.openDlg.inputValueFieldPairs = {1, s.fieldAssigns};
    links[9].u.openDlg.sortOrderList = s.sortList;
    ZQFilterActionList filterList = {13, filters};
    ZQActiveLinkActionList linkList = {19, links};

    // The copy shares its item array with the sample menu, so s must live as long as the menus.
    ZQCharMenuStruct child = s.menu;
    ZQCharMenuItemStruct items[2] = {s.menuItems[0], {}};
    strcpy(items[1].menuLabel, "More");
    // Type 2 makes the entry a submenu, and the union then holds a pointer to the child menu in
    // place of a value.
    items[1].menuType = 2;
    items[1].u.childMenu = &child;
    ZQCharMenuStruct menus[6] = {};
    // Types 1 to 6 each get a menu. The ones not filled in below are written from zeroed members.
    for (unsigned m = 0; m < 6; ++m) menus[m].menuType = m + 1;
    menus[0].u.menuList = {2, items};
    menus[1].u.menuQuery.qualifier = s.rel;
    // The label fields share one line separated by blanks, so 8 and 7 come back as the single
    // token "8 7".
    menus[1].u.menuQuery.labelField[0] = 8;
    menus[1].u.menuQuery.labelField[1] = 7;
    menus[4].u.menuSS = s.searchMenu;
    menus[5].u.menuDD.structType = 2;

    std::string text = CommandLines([&] {
        // (an absent workflow connection does not read back: the calls get one)
        std::vector<const void *> cf(17, nullptr);
        // Slot 0 is the header, so the argument in slot n is item n - 1 when read back: the filter
        // actions in slot 6 are items[5] below. The slots left null stand for absent arguments.
        cf[0] = "Filter";
        cf[2] = &s.connect;
        cf[6] = &filterList;
        ZqLogWriteCall(ZqLogFindMnemonic("cf"), cf.data());
        std::vector<const void *> cal(20, nullptr);
        cal[0] = "Link";
        cal[2] = &s.connect;
        // Slot 10 becomes items[9], which is read for the count of 19 further down.
        cal[10] = &linkList;
        ZqLogWriteCall(ZqLogFindMnemonic("cal"), cal.data());
        for (const ZQCharMenuStruct &m : menus) {
            const void *ec[] = {nullptr, &m};
            ZqLogWriteCall(ZqLogFindMnemonic("ec"), ec);
        }
        // A closing call without items is written last. If the reader lost a line in any action or
        // menu before it, this call would not be found where it starts.
        const void *end[] = {nullptr};
        ZqLogWriteCall(ZqLogFindMnemonic("term"), end);
    });
    std::vector<replay::Call> calls;
    std::string error;
    ASSERT_TRUE(replay::ReadCommandText(text, &calls, &error)) << error << "\n" << text;
    // Two workflow calls, six menus and the closing call make nine.
    ASSERT_EQ(calls.size(), 9u);
    EXPECT_STREQ(calls[8].row->mnemonic, "term");
    // The notify action: mechanism 99 with its cross-reference, nine empty advanced texts, ids.
    const replay::Tokens &f = calls[0].items[5].tokens;
    // The range of 24 tokens below must exist before it is taken.
    ASSERT_GE(f.size(), 24u);
    // The tokens start with 13 actions, then action 1 and its members. The four after the empty
    // texts are list type 2, count 2 and the two ids. The last 2 is the number of the next action,
    // which shows that the notify action ended where it should.
    EXPECT_EQ(replay::Tokens(f.begin(), f.begin() + 24),
              (replay::Tokens{"13", "1", "", "", "0", "", "0", "0", "99", "8", "",          "",
                              "",   "",  "", "", "",  "", "",  "2", "2",  "1", "536870913", "2"}));
    EXPECT_EQ(calls[1].items[9].tokens[0], "19");
    // The list menu with a child: its own item, then the child menu whole.
    EXPECT_EQ(calls[2].items[0].tokens,
              (replay::Tokens{"1", "2", "Low", "1", "1", "More", "2", "1", "1", "Low", "1", "1"}));
    // This is the menu of type 2, whose label fields come after its qualifier in the tokens.
    EXPECT_EQ(calls[3].items[0].tokens[9], "8 7");  // the query menu's label fields
}

// The lines of the calls whose items depend on one another, as the command file has them.
TEST_F(CommandWriters, ConditionalItemsOfDefinitionCalls) {
    Samples s;
    // The lines after the header (four lines, five with a name or number).
    auto body = [&](const char *mnemonic, std::vector<const void *> args) {
        const ZqLogCallRow *row = ZqLogFindMnemonic(mnemonic);
        // Pads the arguments with nulls up to the row's full length plus the header slot, so a
        // case lists just the leading arguments it needs.
        args.resize(row->numItems + 1, nullptr);
        std::string text = CommandLines([&] { ZqLogWriteCall(row, args.data()); });
        size_t at = 0;
        // Each pass moves past one line: the three comment lines, the mnemonic and, where the row
        // has one, the header. What remains starts at the first item.
        for (int i = 0; i < (row->header == ZQ_LOG_HEADER_NONE ? 4 : 5); ++i)
            at = text.find('\n', at) + 1;
        return text.substr(at);
    };
    // Archive and audit of a form creation are "T" and the record or nothing at all.
    EXPECT_EQ(body("cs", {"Form"}), "1\n0\n0\n0\n0\n0\nF\n\n\n\n\n0\n\n\n");
    // An absent escalation time is a time of type 0 on no day; an interval is its seconds.
    EXPECT_EQ(CommandLines([] { LogEscalationTmStruct(nullptr); }), "0\n0\n0\n0\n0\n");
    ZqLogEscalationTime interval = {};
    interval.escalationTmType = 1;
    interval.interval = 300;
    EXPECT_EQ(CommandLines([&] { LogEscalationTmStruct(&interval); }), "1\n300\n");
    // A container change without references writes "F" and no remove flag.
    ZqLogReferences none = {nullptr, TRUE};
    // Slot 0 is the container's name and slot 8 the references; the flagged items around them stay
    // null and write F.
    std::vector<const void *> sco(15, nullptr);
    sco[0] = "Box";
    sco[8] = &none;
    std::string twelveF;
    for (int i = 0; i < 12; ++i) twelveF += "F\n";
    EXPECT_EQ(body("sco", sco), twelveF + "\n\n");
    ZqLogReferences refs = {&s.referenceList, FALSE};
    sco[8] = &refs;
    // Each F line is two characters. The first 14 are the seven absent items before the
    // references, the T and the record take the eighth place, and the 8 characters after it are
    // the remaining four. The F right after HelpForm is the remove flag, which is FALSE here.
    EXPECT_EQ(body("sco", sco), std::string(twelveF, 0, 14) +
                                    "T\n1\nHelp\nthe help\n32793\n0\nHelpForm\nF\n" +
                                    std::string(twelveF, 0, 8) + "\n\n");
    // An export names the view once for two form items, and never the lock's key.
    ZQStructItemStruct two[2] = {};
    two[0].type = 3;
    // Type 103 counts as a form item like type 3, so the two together are followed by one pair of
    // view lines, Tag and 2.
    two[1].type = 103;
    strcpy(two[0].name, "A");
    strcpy(two[1].name, "B");
    ZQStructItemList twoForms = {2, two};
    ZqLogExportItems exported = {&twoForms, "Tag", 2};
    std::string exp = body("exp", {nullptr, &exported, &s.lock});
    EXPECT_EQ(exp, "1\n2\n3\nA\n103\nB\nTag\n2\n1\n<password here>\n****** FILE NAME ******\n");
    // The search covers the whole command file and not just the last capture, so a key written by
    // any earlier step of this test would be found too.
    EXPECT_EQ(Read(Cmd()).find("lock-key-secret"), std::string::npos);
    // Lock type 0 writes its 0 and no placeholder for a key, so the file name line follows at
    // once.
    ZqLogWorkflowLock unlocked = {};
    EXPECT_EQ(body("exp", {nullptr, nullptr, &unlocked}), "0\n0\n****** FILE NAME ******\n");
    // An overlay of only the overlaid object writes the code 3 and one record.
    ZqLogOverlayPair only = {&s.overlaid, nullptr};
    EXPECT_EQ(body("cofo", {nullptr, &only, "label"}), "3\nObj\n14\nForm\n536870913\nlabel\n");
    // An association change with the form names and the association form's qualifier, and one
    // of key mappings without them.
    const std::string keys = "1\n536870913\n536870914\n";
    // The text has the value on two lines, its type 2 and -5, where the reader's token joins them
    // as "2:-5:".
    const std::string rel = "4\n1\n1\n7\n2\n2\n-5\n";
    std::vector<const void *> sa(17, nullptr);
    sa[0] = "Assoc";
    sa[1] = &s.associationMapping;
    // One record stands in two slots because two items of the row draw on it: slot 3 writes the
    // form names and slot 6 the association form's qualifier. Slots 4 and 5 between them are
    // absent and give the two F lines.
    sa[3] = sa[6] = &s.association;
    EXPECT_EQ(body("sa", sa), "2\n" + keys + keys + "F\nT\nParent\nChild\nLink\nF\nF\nT\n" + rel +
                                  "F\nF\nF\nF\nF\nF\nF\n\nF\n\n");
    ZqLogAssociation noMapping = {nullptr, nullptr, nullptr};
    sa[1] = nullptr;
    // With no names and no mapping, slots 3 and 6 write no line at all, not even F. The ten F
    // lines come from slot 2, slots 4 and 5, and the seven that follow slot 6.
    sa[3] = sa[6] = &noMapping;
    // No mapping at all: a key mapping without keys.
    EXPECT_EQ(body("sa", sa), "1\n0\nF\nF\nF\nF\nF\nF\nF\nF\nF\nF\n\nF\n\n");
    // A creation with the association form's name, qualifier and key mappings.
    std::vector<const void *> ca(19, nullptr);
    ca[0] = "Assoc";
    ca[1] = &s.associationType;
    // Three items take parts of the same mapping: slot 5 the form name Link, slot 8 the qualifier
    // and slot 9 the two key lists.
    ca[5] = ca[8] = ca[9] = &s.association;
    EXPECT_EQ(body("ca", ca),
              "2\n\n\n\nLink\n0\n0\n" + rel + keys + keys + "0\n0\n0\nF\nF\nF\n0\n\n\n");
    // Without the mapping, or with one of another type, its items are those of an empty mapping
    // of the association's type.
    const std::string emptyForm = "2\n\n\n\n\n0\n0\n0\n0\n0\n0\n0\n0\nF\nF\nF\n0\n\n\n";
    ca[5] = ca[8] = ca[9] = &noMapping;
    EXPECT_EQ(body("ca", ca), emptyForm);
    ZQAssociationMappingInfoStruct keyMapping = {};
    keyMapping.associationType = ZQ_ASSOCIATION_PKFK;
    keyMapping.u.pkFkMappingInfoList = {1, s.keys};
    ZqLogAssociation keysOnly = {&keyMapping, nullptr, nullptr};
    // The key mapping does not match the type 2 in slot 1, so its keys must not appear and the
    // lines equal those of no mapping.
    ca[5] = ca[8] = ca[9] = &keysOnly;
    EXPECT_EQ(body("ca", ca), emptyForm);
    unsigned pkfk = ZQ_ASSOCIATION_PKFK;
    // The type in slot 1 decides which lines there are. Under type 1 the form name and the
    // qualifier have no line, and slot 9 writes one key list in place of two.
    ca[1] = &pkfk;
    EXPECT_EQ(body("ca", ca), "1\n\n\n\n0\n0\n" + keys + "0\n0\n0\nF\nF\nF\n0\n\n\n");
    // The unmatched form mapping leaves a single 0 for the key list, so there are six zeros: slots
    // 6 and 7, the keys, and the three slots after them.
    ca[5] = ca[8] = ca[9] = &s.association;  // a form mapping under type 1: no keys
    EXPECT_EQ(body("ca", ca), "1\n\n\n\n0\n0\n0\n0\n0\n0\nF\nF\nF\n0\n\n\n");
}

}  // namespace
