// The command-file layouts of the definition records, each as the exact lines it writes, absent
// records and absent items of pointer lists included.
#include <functional>

#include "recorder_fixture.h"

namespace {

// The expected strings are the layout itself, one value a line in most cases, so an added, dropped
// or reordered line fails the comparison. A change to a string here is a change to the file
// format.
class DefinitionWriters : public RecorderTest {
  protected:
    void SetUp() override {
        RecorderTest::SetUp();
        Open(1);
    }
};

TEST_F(DefinitionWriters, Layouts) {
    unsigned seven = 7;
    // The NULL entry is still counted: a pointer list writes T before an item that is there and a
    // lone F for one that is not, giving 2, T, 7, F.
    unsigned *ints[] = {&seven, nullptr};
    ZQUnsignedIntPtrList intPtrs = {2, ints};
    char *names[] = {const_cast<char *>("Name"), nullptr};
    ZQNamePtrList namePtrs = {2, names};
    ZQPermissionStruct perms[] = {{3, 1}, {536870912, 2}};
    ZQPermissionList permList = {2, perms};
    // The absent list comes first, to show that an F does not end the outer list: T and the two
    // permissions still follow it.
    ZQPermissionList *permPtrs[] = {nullptr, &permList};
    ZQPermissionListPtrList permPtrList = {2, permPtrs};
    ZQDiaryStruct diary[1] = {};
    strcpy(diary[0].user, "Demo");
    diary[0].timeVal = 1700000000;
    diary[0].value = const_cast<char *>("said so");
    ZQDiaryList diaryList = {1, diary};
    ZQIndexStruct index = {};
    index.numFields = 2;
    index.fieldIds[0] = 8;
    index.fieldIds[1] = 536870913;
    index.unique = TRUE;
    // The expected lines stop at the T of the unique flag, so giving the index a name proves that
    // the name is left out.
    strcpy(index.indexName, "never written");
    ZQIndexList indexList = {1, &index};
    ZQCompoundSchema join = {};
    join.schemaType = ZQ_SCHEMA_JOIN;
    strcpy(join.u.join.memberA, "A");
    strcpy(join.u.join.memberB, "B");
    join.u.join.option = 1;
    ZQCompoundSchema view = {};
    view.schemaType = ZQ_SCHEMA_VIEW;
    // The line break inside the name is written as a blank, "T X". Kept as it is, it would split
    // one value over two lines and shift those after it.
    strcpy(view.u.view.tableName, "T\nX");
    strcpy(view.u.view.keyField, "K");
    ZQFieldMappingStruct joinField = {};
    joinField.fieldType = 2;
    joinField.u.join.schemaIndex = 1;
    joinField.u.join.realId = 536870999;
    ZQFieldMappingStruct vendorField = {};
    vendorField.fieldType = 4;
    strcpy(vendorField.u.vendor.fieldName, "col");
    ZQFieldMappingStruct *mapPtrs[] = {&vendorField, nullptr};
    ZQFieldMappingPtrList mapPtrList = {2, mapPtrs};
    // The owner of type 1 writes its type alone, which is why its name is absent from the expected
    // lines; the owner of type 2 writes type and name.
    ZQContainerOwnerObj owners[] = {{1, "ignored"}, {2, "Form"}};
    ZQContainerOwnerObjList ownerList = {2, owners};
    ZQNameType forms[] = {"F1", "F2"};
    ZQNameList formList = {2, forms};
    ZQWorkflowConnectStruct connect = {};
    connect.type = 1;
    connect.u.schemaList = &formList;
    ZQAssociationsToFollowInfoStruct follow = {2, formList};
    // The last member, 0x7, has no line in the expected text, which ends with a 0 after the form
    // name.
    ZQAuditInfoStruct audit = {1, 2, "Audit", {}, 0x7};
    // The count is decimal, but the bytes are lowercase hexadecimal, one a line, with an empty
    // line to close them: 2, 10, ab and a blank line.
    unsigned char image[] = {0x10, 0xAB};
    ZQImageDataStruct imageData = {2, image};
    // Types are written unsigned, so -1 appears as 4294967295, which is 2^32 - 1.
    int32_t types[] = {-1, 3};
    ZQContainerTypeList typeList = {2, types};

    // Each lambda has a type of its own, so std::function is what lets them share one table. The
    // rows for absent records show that there is no common rule for NULL: a form writes 1, a field
    // mapping an empty line, an owner 0, a workflow connection 0 and F, and an audit record
    // nothing at all.
    struct Case {
        const char *what;
        std::function<void()> write;
        const char *lines;
    } cases[] = {
        {"int pointers", [&] { LogUnsignedIntPtrList(&intPtrs); }, "2\nT\n7\nF\n"},
        {"name pointers", [&] { LogNamePtrList(&namePtrs); }, "2\nT\nName\nF\n"},
        {"permissions", [&] { LogPermissionList(&permList); }, "2\n3\n1\n536870912\n2\n"},
        {"permission pointers", [&] { LogPermissionListPtrList(&permPtrList); },
         "2\nF\nT\n2\n3\n1\n536870912\n2\n"},
        {"diary", [&] { LogDiaryList(&diaryList); }, "1\nDemo\n1700000000\nsaid so\n"},
        {"index", [&] { LogIndexList(&indexList); }, "1\n2\n8\n536870913\nT\n"},
        {"join form", [&] { LogCompoundSchema(&join); }, "2\nA\nB\n0\n1\n"},
        {"view form", [&] { LogCompoundSchema(&view); }, "3\nT X\nK\n"},
        {"absent form", [] { LogCompoundSchema(nullptr); }, "1\n"},
        {"join field", [&] { LogFieldMapping(&joinField); }, "2\n1\n536870999\n"},
        {"absent field mapping", [] { LogFieldMapping(nullptr); }, "\n"},
        {"mapping pointers", [&] { LogFieldMappingPtrList(&mapPtrList); }, "2\nT\n4\ncol\nF\n"},
        {"owners", [&] { LogContainerOwnerList(&ownerList); }, "2\n1\n2\nForm\n"},
        {"absent owner", [] { LogContainerOwner(nullptr); }, "0\n"},
        {"connect", [&] { LogWorkflowConnectStruct(&connect); }, "1\n2\nF1\nF2\n"},
        {"absent connect", [] { LogWorkflowConnectStruct(nullptr); }, "0\nF\n"},
        {"follow", [&] { LogAssociationsToFollowInfo(&follow); }, "T\n2\n2\n2\nF1\nF2\n"},
        {"absent follow", [] { LogAssociationsToFollowInfo(nullptr); }, "F\n"},
        {"audit", [&] { LogAuditInfo(&audit); }, "1\n2\nAudit\n0\n"},
        {"absent audit", [] { LogAuditInfo(nullptr); }, ""},
        {"image", [&] { LogImageDataStruct(&imageData); }, "2\n10\nab\n\n"},
        {"container types", [&] { LogContainerTypeList(&typeList); }, "2\n4294967295\n3\n"},
    };
    // EXPECT lets the remaining rows run after a mismatch, and the row's name tells which layout
    // differs.
    for (const Case &c : cases) EXPECT_EQ(CommandLines(c.write), c.lines) << c.what;
}

TEST_F(DefinitionWriters, FieldLimits) {
    ZQFieldLimitStruct chars = {};
    chars.dataType = ZQ_DATA_TYPE_CHAR;
    // The members are not written in the order given here: the last two come first and in reverse,
    // so the lines run 5, 4, 255, 1, 2, the menu, the pattern and 3.
    chars.u.charLimits = {255, 1, 2, "Menu", const_cast<char *>("$DIGIT$"), 3, 4, 5};
    ZQFieldLimitStruct names = {};
    names.dataType = ZQ_DATA_TYPE_ENUM;
    names.u.enumLimits.listStyle = 1;
    ZQNameType items[2] = {"New", "Closed"};
    names.u.enumLimits.u.regularList = {2, items};
    ZQFieldLimitStruct none = {};
    // One entry without a data type, one absent and one filled, so that each form of entry meets
    // the next one in a single list.
    ZQFieldLimitStruct *ptrs[] = {&none, nullptr, &names};
    ZQFieldLimitPtrList list = {3, ptrs};
    // The storage option first and the maximum length third; the list style never.
    EXPECT_EQ(CommandLines([&] { LogFieldLimitStruct(&chars, FALSE); }),
              "F\n5\n4\n255\n1\n2\nMenu\n$DIGIT$\n3\n");
    // TRUE puts the data type, 6, in front; with FALSE above, the text starts directly at the F.
    // That F means limits follow.
    EXPECT_EQ(CommandLines([&] { LogFieldLimitStruct(&names, TRUE); }), "6\nF\n2\nNew\nClosed\n");
    // After the count of 3: T, 0, T is an entry of data type 0, whose second T says that it has no
    // limits. The single F is the NULL entry. The last T opens the enumeration, written as it is
    // on its own with its data type.
    EXPECT_EQ(CommandLines([&] { LogFieldLimitPtrList(&list); }),
              "3\nT\n0\nT\nF\nT\n6\nF\n2\nNew\nClosed\n");

    // The three blanks passed as prefix start each printed line. The order matches the command
    // lines, but the data type is a word here.
    std::string res = ResultLines([&] { ZQAPIPrintResZQFieldLimitStruct("   ", &chars); });
    EXPECT_EQ(res,
              "   Field Limit Struct: CHARACTER\n   Storage Option: 5\n   Length Units: 4\n"
              "   Maximum Length: 255\n   Menu Style: 1\n   QBE Match Operation: 2\n"
              "   Character Menu: Menu\n   Pattern: $DIGIT$\n   FullText Options: 3\n");
    // An unknown data type is printed with its number, and no limits follow, since the type is
    // what selects the union member to read.
    ZQFieldLimitStruct odd = {};
    odd.dataType = 99;
    EXPECT_EQ(ResultLines([&] { ZQAPIPrintResZQFieldLimitStruct("", &odd); }),
              "Field Limit Struct: <undefined datatype = 99>\n");
}

TEST_F(DefinitionWriters, CharacterMenus) {
    ZQCharMenuStruct query = {};
    query.menuType = 2;
    strcpy(query.u.menuQuery.schema, "Form");
    strcpy(query.u.menuQuery.server, "srv");
    // The label fields have no count. They share one line, "8 7", and the list ends at the first
    // 0, which is index 2 here.
    query.u.menuQuery.labelField[0] = 8;
    query.u.menuQuery.labelField[1] = 7;
    query.u.menuQuery.labelField[3] = 9;  // after the first 0: not written
    query.u.menuQuery.valueField = 1;
    query.u.menuQuery.sortOnLabel = TRUE;
    EXPECT_EQ(CommandLines([&] { LogCharMenuStruct(&query); }), "2\nForm\nsrv\n0\n8 7\n1\nT\n\n\n");

    ZQCharMenuStruct child = {};
    child.menuType = 3;
    child.u.menuFile.fileLocation = 5;
    child.u.menuFile.filename = const_cast<char *>("menu.txt");
    ZQCharMenuItemStruct items[2] = {};
    strcpy(items[0].menuLabel, "One");
    items[0].menuType = 1;
    items[0].u.menuValue = const_cast<char *>("1");
    strcpy(items[1].menuLabel, "More");
    items[1].menuType = 2;
    // A submenu is a whole menu of its own, so the writer goes from a menu to its items and back
    // to a menu.
    items[1].u.childMenu = &child;
    ZQCharMenuStruct list = {};
    list.menuType = 1;
    list.u.menuList = {2, items};
    EXPECT_EQ(CommandLines([&] { LogCharMenuStruct(&list); }),
              "1\n2\nOne\n1\n1\nMore\n2\n3\n5\nmenu.txt\n");
    EXPECT_EQ(CommandLines([] { LogCharMenuStruct(nullptr); }), "0\n");

    ZQCharMenuStruct sql = {};
    sql.menuType = 4;
    strcpy(sql.u.menuSQL.server, "srv");
    sql.u.menuSQL.sqlCommand = const_cast<char *>("select a, b from t");
    sql.u.menuSQL.labelIndex[0] = 2;
    sql.u.menuSQL.valueIndex = 1;
    EXPECT_EQ(CommandLines([&] { LogCharMenuStruct(&sql); }), "4\nsrv\nselect a, b from t\n2\n1\n");

    // The blanks are part of the expectation: an item's heading stands further in than its own
    // label and type, and the submenu is indented as a block. File location 5 has no name, so the
    // printer shows the number inside a message where the command writer gives a plain 5.
    EXPECT_EQ(ResultLines([&] { ZQAPIPrintResZQCharMenuStruct("", &list); }),
              "Char Menu Struct:\nType of Menu: LIST\n   Character Menu List: 2 items\n"
              "      Char Menu Item Struct:\n   Label: One\n   Type : 1\n   Value: 1\n"
              "      Char Menu Item Struct:\n   Label: More\n   Type : 2\n"
              "         Char Menu Struct:\n         Type of Menu: FILE\n"
              "            File Location:    <undefined file location = 5>\n"
              "            Filename: menu.txt\n");
    // Only the label line is looked for. The printer separates the ids with a comma and a blank,
    // and the line break right after 7 shows that the 9 behind the 0 is left out here as well.
    EXPECT_NE(ResultLines([&] {
                  ZQAPIPrintResZQCharMenuStruct("", &query);
              }).find("   Label Field Id: 8, 7\n"),
              std::string::npos);
}

TEST_F(DefinitionWriters, ArchiveReferencesItemsAndRequests) {
    ZQArchiveInfoStruct archive = {};
    // The two flags are combined into one number, which is written as 3 on the first line.
    archive.archiveType = ZQ_ARCHIVE_FORM | ZQ_ARCHIVE_DELETE;
    strcpy(archive.u.formName, "Archive");
    archive.enable = 1;
    archive.description = const_cast<char *>("old ones");
    // Each mask is written as the number of its set bits and then their positions from 0. Bits 0
    // and 14 give 2, 0, 14; the weekday gives 1, 6 and the hour 1, 23. The minute is no mask and
    // stays 30.
    archive.archiveTime.monthday = (1 << 0) | (1 << 14);
    archive.archiveTime.weekday = 1 << 6;
    archive.archiveTime.hourmask = 1 << 23;
    archive.archiveTime.minute = 30;
    // This comes out as T and not as 5.
    archive.appearInArchiveInfo = 5;
    archive.ageQualifierInDays = 90;
    archive.ageQualifierFieldId = 6;
    EXPECT_EQ(CommandLines([&] { LogArchiveInfo(&archive); }),
              "3\nArchive\n1\nold ones\n0\nF\n2\n0\n14\n1\n6\n1\n23\n30\nT\n90\n6\n");

    // The first reference has no description and the second neither label nor description. These
    // are written as empty lines, which keep the type in the third place of each reference.
    ZQReferenceStruct refs[2] = {};
    refs[0].label = const_cast<char *>("L");
    refs[0].type = 32;
    strcpy(refs[0].reference.u.name, "Target");
    refs[1].type = 33;
    refs[1].reference.dataType = ZQ_REF_DATA_EXTREF;
    unsigned groups[] = {3};
    refs[1].reference.u.extRef.permittedGroups = {1, groups};
    // The value is written as its text alone, behind the reference's data type and the group list
    // 1, 3, without a line for its own data type.
    refs[1].reference.u.extRef.value.dataType = ZQ_DATA_TYPE_CHAR;
    refs[1].reference.u.extRef.value.u.charVal = const_cast<char *>("http://x");
    ZQReferenceList refList = {2, refs};
    EXPECT_EQ(CommandLines([&] { LogReferenceList(&refList); }),
              "2\nL\n\n32\n0\nTarget\n\n\n33\n1\n1\n3\nhttp://x\n");

    ZQStructItemStruct items[2] = {};
    items[0].type = 0x40000000u | 3;
    strcpy(items[0].name, "Form");
    ZQNameType views[1] = {"Default"};
    items[0].selectedElements = {1, views};
    items[1].type = 5;
    strcpy(items[1].name, "Filter");
    ZQStructItemList itemList = {2, items};
    EXPECT_EQ(CommandLines([&] { LogStructItemList(&itemList); }),
              "2\n2\n3\nForm\n1\nDefault\n5\nFilter\n");
    ZQStructItemList none = {0, nullptr};
    EXPECT_EQ(CommandLines([&] { LogStructItemList(&none); }), "0\n");

    ZQLocalizedRequestStruct field = {};
    strcpy(field.name, "Form");
    // Message type 14 adds the field id as a third line, while type 3 below ends after the name.
    // The type is written before the name, so a reader knows what to expect. A NULL request gives
    // 0 and an empty name.
    field.messageType = 14;
    field.u.fieldId = 536870913;
    ZQLocalizedRequestStruct plain = {};
    strcpy(plain.name, "Help");
    plain.messageType = 3;
    EXPECT_EQ(CommandLines([&] {
                  LogLocalizedRequestStruct(&field);
                  LogLocalizedRequestStruct(&plain);
                  LogLocalizedRequestStruct(nullptr);
              }),
              "14\nForm\n536870913\n3\nHelp\n0\n\n");
    EXPECT_EQ(CommandLines([] { LogDisplayInstanceList(nullptr); }), "0\n0\n");

    ZQNameType names[2] = {"a1", "a2"};
    ZQAssociationsToFollowInfoStruct follow = {1, {2, names}};
    EXPECT_EQ(ResultLines([&] { ZQAPIPrintResZQAssociationsToFollowInfoStruct("", &follow); }),
              "Associations to follow for archive:\n   Selection Type: <SPECIFIC_ONLY>\n"
              "   Specific Association Names:\n   Number of associations: 2\n"
              "   Association Name: a1\n   Association Name: a2\n");
    // For an empty audit record the printer shows the type and leaves out the rest.
    ZQAuditInfoStruct audit = {};
    EXPECT_EQ(ResultLines([&] { ZQAPIPrintResZQAuditInfoStruct("", &audit); }),
              "Audit Struct:\n   Type: 0\n");
}

TEST_F(DefinitionWriters, AssociationMappings) {
    ZQPKFKMappingInfoStruct pairs[2] = {{1, 536870913}, {8, 536870914}};
    ZQAssociationMappingInfoStruct pkfk = {};
    pkfk.associationType = ZQ_ASSOCIATION_PKFK;
    pkfk.u.pkFkMappingInfoList = {2, pairs};
    ZQAssociationMappingInfoStruct form = {};
    form.associationType = ZQ_ASSOCIATION_FORM;
    strcpy(form.u.associationFormMapping.associationFormName, "Link");
    form.u.associationFormMapping.primaryToAssociationFormKeyMapping = {1, pairs};
    // The PKFK mapping gives type 1, 2 pairs and their ids. The form mapping gives type 2, one
    // pair for the primary side and a 0 for its other, empty key list. NULL reads as a PKFK
    // mapping without pairs: 1, 0. The name "Link" does not appear, because this writer covers the
    // keys alone.
    EXPECT_EQ(CommandLines([&] {
                  LogAssocMappingInfo(&pkfk);
                  LogAssocMappingInfo(&form);
                  LogAssocMappingInfo(nullptr);
              }),
              "1\n2\n1\n536870913\n8\n536870914\n2\n1\n1\n536870913\n0\n1\n0\n");
    // The blank behind the item count and the missing indentation of the pair lines belong to the
    // expected text.
    EXPECT_EQ(ResultLines([&] { ZQAPIPrintResZQAssociationMappingStruct(&pkfk); }),
              "PKFK Association Info:\n  PKFK Mapping Set:\n    Number of Items: 2 \n"
              "Primary Key Field ID:1\nForeign Key Field ID:536870913\n"
              "Primary Key Field ID:8\nForeign Key Field ID:536870914\n");
}

}  // namespace
