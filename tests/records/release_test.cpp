// The release contract: a NULL record does nothing, a list frees its array whatever its count
// says and ends empty, each record is left in its state after FALSE, pointed records are freed
// and borrowed ones only emptied. The live-block count of the record allocator shows leaks.
#include <string.h>

#include <gtest/gtest.h>

#include "record_builders.h"
#include "base/record_alloc.h"
#include "records/release_internal.h"

namespace {

using namespace zqtest;

// Each test runs between two readings of the allocator's live-block count. Many cases below have
// few or no EXPECT lines because the closing comparison is their real check: a block that a
// release routine misses raises the count, and a test that builds records must release all of them
// before it ends.
class Release : public ::testing::Test {
  protected:
    // The count is kept as a starting point and not assumed to be zero, so blocks that are already
    // live when a test starts do not count against it.
    void SetUp() override { base_ = ZqRecordLiveBlocks(); }
    void TearDown() override { EXPECT_EQ(ZqRecordLiveBlocks(), base_) << "blocks left allocated"; }
    int64_t base_ = 0;
};

// FreeZQFilterActionNotifyAdvanced takes the address of a pointer, so here the outer pointer is
// NULL. The case of a valid outer pointer that holds NULL is covered by
// NotifyAdvancedClearsTheCallersPointer.
TEST_F(Release, NullRecordDoesNothingWithEitherFlag) {
    for (ZQBoolean flag : {FALSE, TRUE}) {
        FreeZQValueStruct(nullptr, flag);
        FreeZQNameList(nullptr, flag);
        FreeZQQualifierStruct(nullptr, flag);
        FreeZQFilterActionNotifyAdvanced(nullptr, flag);
        FreeZQCharMenuStruct(nullptr, flag);
        FreeZQValuePtrList(nullptr, flag);
        FreeZQWfdCurrentLocation(nullptr, flag);
    }
}

// A count of 0 with an array still frees the array; a count with no array frees nothing.
TEST_F(Release, ListArrayIsFreedWhateverTheCount) {
    // The array is built for two names, then the count is set to 0, so a release that tested the
    // count before freeing would leave the array live.
    ZQNameList names = MakeNames(2);
    names.numItems = 0;
    FreeZQNameList(&names, FALSE);
    EXPECT_EQ(names.nameList, nullptr);

    // The values are released one by one first, because a count of 0 hides them from the list
    // release and the blocks they own would stay live. What remains for the list is the array
    // alone.
    ZQValueList values = MakeAllValues();
    for (unsigned i = 0; i < values.numItems; ++i) FreeZQValueStruct(&values.valueList[i], FALSE);
    values.numItems = 0;
    FreeZQValueList(&values, FALSE);
    EXPECT_EQ(values.valueList, nullptr);

    ZQQualifierList quals{};
    quals.numItems = 0;
    quals.qualifierList = New<ZQQualifierStruct>();
    FreeZQQualifierList(&quals, FALSE);
    EXPECT_EQ(quals.qualifierList, nullptr);

    // The reverse case: a count of 5 with no array. The release must not step through five items
    // from a NULL pointer, and it still resets the count to 0.
    ZQPropList props{5, nullptr};
    FreeZQPropList(&props, FALSE);
    EXPECT_EQ(props.numItems, 0u);
}

// Every list ends empty after FALSE, also those that used to keep their members, so a second
// release frees nothing twice.
TEST_F(Release, ListsEndEmptyAndSurviveASecondRelease) {
    // Only the first of the two slots gets a tree. The second stays zero-filled from the
    // allocation, so the release also walks over a qualifier whose operation is 0.
    ZQQualifierList quals{};
    quals.numItems = 2;
    quals.qualifierList =
        static_cast<ZQQualifierStruct *>(ZqRecordCalloc(2, sizeof(ZQQualifierStruct)));
    quals.qualifierList[0] = MakeQualifierTree();
    FreeZQQualifierList(&quals, FALSE);
    EXPECT_EQ(quals.numItems, 0u);
    EXPECT_EQ(quals.qualifierList, nullptr);
    // This call is harmless only because the first one left a count of 0 and a NULL array. A
    // pointer left behind would be freed twice here.
    FreeZQQualifierList(&quals, FALSE);

    // Two levels of lists: the outer array holds one inner list, which owns its own array. The
    // inner array has to go before the outer one, since the only pointer to it lies in the outer
    // block.
    ZQContainerOwnerObjListList owners{};
    owners.numItems = 1;
    owners.ownerObjListList = New<ZQContainerOwnerObjList>();
    owners.ownerObjListList->numItems = 1;
    owners.ownerObjListList->ownerObjList = New<ZQContainerOwnerObj>();
    FreeZQContainerOwnerObjListList(&owners, FALSE);
    EXPECT_EQ(owners.numItems, 0u);
    EXPECT_EQ(owners.ownerObjListList, nullptr);
    FreeZQContainerOwnerObjListList(&owners, FALSE);

    // The items are plain integers, so the array is the only block to free.
    ZQReferenceTypeList types{3, static_cast<int32_t *>(ZqRecordCalloc(3, sizeof(int32_t)))};
    FreeZQReferenceTypeList(&types, FALSE);
    EXPECT_EQ(types.refType, nullptr);
    FreeZQReferenceTypeList(&types, FALSE);

    ZQCompoundSchemaList schemas{0, nullptr};
    FreeZQCompoundSchemaList(&schemas, FALSE);
    EXPECT_EQ(schemas.numItems, 0u);
}

TEST_F(Release, ValueIsZeroFilledAfterFalse) {
    // The types cover values that own a block and values that do not, such as an integer.
    // Comparing the whole record with memcmp also covers the union bytes, so resetting dataType
    // alone would not pass.
    for (unsigned type : {ZQ_DATA_TYPE_INTEGER, ZQ_DATA_TYPE_CHAR, ZQ_DATA_TYPE_BYTES,
                          ZQ_DATA_TYPE_ATTACH, ZQ_DATA_TYPE_CURRENCY, ZQ_DATA_TYPE_COORDS}) {
        ZQValueStruct v = MakeValue(type);
        FreeZQValueStruct(&v, FALSE);
        ZQValueStruct zero{};
        EXPECT_EQ(memcmp(&v, &zero, sizeof v), 0) << "data type " << type;
    }
    ZQValueStruct empty{};
    empty.dataType = ZQ_DATA_TYPE_CHAR;  // no text
    FreeZQValueStruct(&empty, FALSE);
    EXPECT_EQ(empty.dataType, 0u);
    // With TRUE the record's own block goes too, so this flag is only for records from the record
    // allocator, not for the local variables used elsewhere in these tests.
    FreeZQValueStruct(New<ZQValueStruct>(), TRUE);
}

TEST_F(Release, StatesAfterFalse) {
    // After the release both the operation and the operand pointer are cleared, so the record can
    // be released again or filled anew without reaching the old tree.
    ZQQualifierStruct q = MakeQualifierTree();
    FreeZQQualifierStruct(&q, FALSE);
    EXPECT_EQ(q.operation, 0u);
    EXPECT_EQ(q.u.andor.operandLeft, nullptr);

    // A field reference owns no block. Only the operation is reset and the field id 9 stays in the
    // union, so a released qualifier is not zero-filled as a value is.
    ZQQualifierStruct five{};
    five.operation = ZQ_COND_OP_FROM_FIELD;
    five.u.fieldId = 9;
    FreeZQQualifierStruct(&five, FALSE);
    EXPECT_EQ(five.operation, 0u);
    EXPECT_EQ(five.u.fieldId, 9u);

    ZQFieldValueOrArithStruct query{};
    query.tag = ZQ_QUERY;  // with no query value: nothing released, the tag kept
    FreeZQFieldValueOrArithStruct(&query, FALSE);
    EXPECT_EQ(query.tag, unsigned{ZQ_QUERY});

    // The qualifier and the currency part are owned and go. The tag ends as ZQ_FIELD, and the form
    // name, stored inside the record, is kept.
    ZQAssignFieldStruct field{};
    strcpy(field.schema, "Form");
    field.qualifier = MakeQualifierTree();
    field.tag = ZQ_CURRENCY_FLD;
    field.u.currencyField = New<ZQCurrencyPartStruct>();
    FreeZQAssignFieldStruct(&field, FALSE);
    EXPECT_EQ(field.tag, unsigned{ZQ_FIELD});
    EXPECT_EQ(field.qualifier.operation, 0u);
    EXPECT_STREQ(field.schema, "Form");

    ZQFieldLimitStruct limit{};
    limit.dataType = ZQ_DATA_TYPE_INTEGER;
    FreeZQFieldLimitStruct(&limit, FALSE);
    EXPECT_EQ(limit.dataType, 0u);

    // Here the field id part is cleared along with the value: funcId goes from 2 to 0 and the
    // alias from "a" to an empty string. Compare the assign field above, which keeps its form
    // name.
    ZQMultiSchemaFieldFuncValueStruct ffv{};
    strcpy(ffv.fieldId.queryFromAlias, "a");
    ffv.fieldId.funcId = 2;
    ffv.value = MakeValue(ZQ_DATA_TYPE_CHAR);
    FreeZQMultiSchemaFieldFuncValueStruct(&ffv, FALSE);
    EXPECT_EQ(ffv.fieldId.funcId, 0);
    EXPECT_STREQ(ffv.fieldId.queryFromAlias, "");

    ZQEntryBlockStruct block{4, static_cast<unsigned char *>(ZqRecordMalloc(4))};
    FreeZQEntryBlockStruct(&block, FALSE);
    EXPECT_EQ(block.blockSize, 0u);
    EXPECT_EQ(block.entryBlock, nullptr);
}

// The archive union holds a form name unless the XML or ZQX bit is set.
TEST_F(Release, ArchiveFreesTheDirectoryOnlyForItsTypes) {
    // The form name shares its bytes with dirPath. Reading them as a pointer would hand part of
    // the name to the allocator, so the type must be tested before anything in the union is freed.
    ZQArchiveInfoStruct form = MakeArchive(ZQ_ARCHIVE_FORM);
    FreeZQArchiveInfoStruct(&form, FALSE);
    ZQArchiveInfoStruct xml = MakeArchive(ZQ_ARCHIVE_ZQX);
    FreeZQArchiveInfoStruct(&xml, FALSE);
    EXPECT_EQ(xml.u.dirPath, nullptr);
}

TEST_F(Release, NotifyAdvancedClearsTheCallersPointer) {
    ZQFilterActionNotifyAdvanced *adv = nullptr;
    FreeZQFilterActionNotifyAdvanced(&adv, TRUE);
    adv = New<ZQFilterActionNotifyAdvanced>();
    adv->from = Text("a@b");
    adv->bcc = Text("c@d");
    // FALSE frees the strings and keeps the record, so adv still points to a live block whose
    // members can be read. The TRUE call that follows frees that block and sets adv to NULL.
    FreeZQFilterActionNotifyAdvanced(&adv, FALSE);
    ASSERT_NE(adv, nullptr);
    EXPECT_EQ(adv->from, nullptr);
    FreeZQFilterActionNotifyAdvanced(&adv, TRUE);
    EXPECT_EQ(adv, nullptr);
}

// A notify action frees its id list whatever fieldIdListType says: the copy carries it always.
TEST_F(Release, NotifyFreesTheIdListOfAnyType) {
    ZQFilterActionStruct action{};
    action.action = ZQ_FILTER_ACTION_NOTIFY;
    action.u.notify.fieldIdListType = 1;
    action.u.notify.fieldIdList = MakeIds(3);
    // The assertion sees only the action code being reset. That the three ids were freed shows in
    // the block count at teardown.
    FreeZQFilterActionStruct(&action, FALSE);
    EXPECT_EQ(action.action, 0u);
}

TEST_F(Release, MacroParametersAreCleared) {
    ZQActiveLinkActionList actions = MakeActiveLinkActions();
    ZQActiveLinkActionStruct &macro = actions.actionList[0];
    ASSERT_EQ(macro.action, unsigned{ZQ_ACTIVE_LINK_ACTION_MACRO});
    FreeZQActiveLinkActionStruct(&macro, FALSE);
    EXPECT_EQ(macro.u.macro.macroParms.numItems, 0u);
    EXPECT_EQ(macro.u.macro.macroParms.parms, nullptr);
    // The list release visits the macro action a second time. That works because the call above
    // left its parameter list with no items and no array.
    FreeZQActiveLinkActionList(&actions, FALSE);
}

TEST_F(Release, CallGuideActionIsZeroFilled) {
    ZQActiveLinkActionList actions = MakeActiveLinkActions();
    // Actions are found at their code minus one, just as the macro action is taken from index 0 in
    // the test above.
    ZQActiveLinkActionStruct &guide = actions.actionList[ZQ_ACTIVE_LINK_ACTION_CALLGUIDE - 1];
    // This releases the union member directly, so the enclosing action keeps its code. The list
    // release below then meets a call guide that is all zeros and has nothing left to free.
    FreeZQCallGuideStruct(&guide.u.callGuide, FALSE);
    ZQCallGuideStruct zero{};
    EXPECT_EQ(memcmp(&guide.u.callGuide, &zero, sizeof zero), 0);
    FreeZQActiveLinkActionList(&actions, FALSE);
}

// A nested query of a query-from item goes with its item.
TEST_F(Release, NestedQueryIsReleasedWithItsItem) {
    ZQMultiSchemaQueryFromList froms = MakeQueryFroms();
    // The check on the type must come first, because u.nestedQuery is meaningful only for a nested
    // query item. ASSERT stops the test before a wrong union member is used.
    ASSERT_EQ(froms.listPtr[1].type, unsigned{ZQ_MULTI_SCHEMA_NESTED_QUERY});
    FreeZQMultiSchemaQueryFromStruct(&froms.listPtr[1], FALSE);
    EXPECT_EQ(froms.listPtr[1].u.nestedQuery, nullptr);
    // The nested query pointer of item 1 is already NULL, so the list release frees the remaining
    // items and the array without touching that query again.
    FreeZQMultiSchemaQueryFromList(&froms, FALSE);
    ZQMultiSchemaFuncQueryFromList funcs = MakeFuncQueryFroms();
    FreeZQMultiSchemaFuncQueryFromList(&funcs, FALSE);
}

TEST_F(Release, CharacterMenus) {
    ZQCharMenuStruct query{};
    query.menuType = ZQ_CHAR_MENU_QUERY;
    query.u.menuQuery.qualifier = MakeQualifierTree();
    FreeListZQCharMenuStruct(&query, FALSE);  // only list menus are touched
    EXPECT_EQ(query.menuType, 0u);
    EXPECT_NE(query.u.menuQuery.qualifier.operation, 0u);
    // The list-only release reset the type but left the qualifier in place. The type is put back
    // so that the full release finds the qualifier; with the type at 0 nothing would say which
    // union member to free.
    query.menuType = ZQ_CHAR_MENU_QUERY;
    FreeZQCharMenuStruct(&query, FALSE);

    ZQCharMenuStruct tree = MakeMenuTree();
    FreeListZQCharMenuStruct(&tree, FALSE);  // the list and every child menu below it
    EXPECT_EQ(tree.u.menuList.charMenuList, nullptr);

    ZQCharMenuStructList menus{};
    menus.numItems = 1;
    menus.list = New<ZQCharMenuStruct>();
    *menus.list = MakeMenuTree();
    FreeZQCharMenuStructList(&menus, FALSE);
    EXPECT_EQ(menus.numItems, 0u);
}

TEST_F(Release, DefinitionRecords) {
    ZQFieldInfoList fields = MakeFieldInfos();
    FreeZQFieldInfoList(&fields, FALSE);
    ZQExportFieldInfoList exported = MakeExportFieldInfos();
    FreeZQExportFieldInfoList(&exported, FALSE);
    ZQObjectInfoList objects = MakeObjectTree(3);
    FreeZQObjectInfoList(&objects, FALSE);

    // The task nests blocks at several depths: its own text and properties, a baseline with an
    // object node, and a checkpoint list with properties. Afterwards the id and name are cleared
    // while state keeps its value of 2.
    ZQTask task{};
    task.taskId = 4;
    task.state = 2;
    strcpy(task.taskName, "Task");
    task.description.string = Text("description");
    task.objPropList = MakeProps(1);
    task.baseline.description.string = Text("baseline");
    task.baseline.cpObjNodeList.numItems = 1;
    task.baseline.cpObjNodeList.listPtr = New<ZQTaskCheckpointObj>();
    task.baseline.cpObjNodeList.listPtr->objOmlVersionGUID = Text("guid");
    task.checkpointList.numItems = 1;
    task.checkpointList.listPtr = New<ZQTaskCheckpoint>();
    task.checkpointList.listPtr->objPropList = MakeProps(2);
    FreeZQTask(&task, FALSE);
    EXPECT_EQ(task.taskId, 0u);
    EXPECT_EQ(task.state, 2);
    EXPECT_STREQ(task.taskName, "");

    // Unlike the property list earlier, which resets a count of 5 without an array to 0, this
    // record leaves the count at 3 when there is no array.
    ZQTaskCheckpoint empty{};
    empty.cpObjNodeList.numItems = 3;  // no array: the list is left alone
    FreeZQTaskCheckpoint(&empty, FALSE);
    EXPECT_EQ(empty.cpObjNodeList.numItems, 3u);

    // Both union forms sit in one list, so the release has to choose by associationType for each
    // item. The first owns one key mapping array; the second owns a qualifier tree and a key
    // mapping array. TRUE also frees the list record itself.
    auto *mappings = New<ZQAssociationMappingInfoList>();
    mappings->numItems = 2;
    mappings->associationMappingInfoList = static_cast<ZQAssociationMappingInfoStruct *>(
        ZqRecordCalloc(2, sizeof(ZQAssociationMappingInfoStruct)));
    ZQAssociationMappingInfoStruct *m = mappings->associationMappingInfoList;
    m[0].associationType = ZQ_ASSOCIATION_PKFK;
    m[0].u.pkFkMappingInfoList.numItems = 1;
    m[0].u.pkFkMappingInfoList.zqPKFKMappingInfoList = New<ZQPKFKMappingInfoStruct>();
    m[1].associationType = ZQ_ASSOCIATION_FORM;
    m[1].u.associationFormMapping.associationFormQual = MakeQualifierTree();
    m[1].u.associationFormMapping.secondaryToAssociationFormKeyMapping.numItems = 1;
    m[1].u.associationFormMapping.secondaryToAssociationFormKeyMapping.zqPKFKMappingInfoList =
        New<ZQPKFKMappingInfoStruct>();
    FreeZQAssociationMappingList(mappings, TRUE);

    // Three levels deep: the inheritance item owns a data mapping array, and that mapping owns a
    // list of two field ids.
    ZQSchemaInheritanceList inheritance{};
    inheritance.numItems = 1;
    inheritance.schemaInheritanceList = New<ZQSchemaInheritanceStruct>();
    inheritance.schemaInheritanceList->dataMappingInfoList.numItems = 1;
    inheritance.schemaInheritanceList->dataMappingInfoList.dataMappingInfoList =
        New<ZQDataMappingInfoStruct>();
    inheritance.schemaInheritanceList->dataMappingInfoList.dataMappingInfoList
        ->foreignKeyFieldIdList = MakeIds(2);
    FreeZQSchemaInheritanceList(&inheritance, FALSE);
}

// Complex entries are trees through their children; the parent pointers are never followed.
TEST_F(Release, ComplexEntryTreesAndReturns) {
    auto *root = New<ZQComplexEntryService>();
    root->primaryKey.value = MakeValue(ZQ_DATA_TYPE_CHAR);
    root->fieldValueList = MakeFieldValues(2);
    root->children.numItems = 2;
    root->children.list =
        static_cast<ZQComplexEntryService *>(ZqRecordCalloc(2, sizeof(ZQComplexEntryService)));
    // Both children point back to root. Following parent would lead the release back into the
    // record it is already freeing. The children share one array block, so they are emptied one by
    // one but freed together.
    for (int i = 0; i < 2; ++i) {
        root->children.list[i].parent = root;
        root->children.list[i].distinguishingKey.value = MakeValue(ZQ_DATA_TYPE_CHAR, i);
        root->children.list[i].fieldValueList = MakeFieldValues(1);
    }
    FreeZQComplexEntryService(root, TRUE);

    ZQComplexEntryGetOut out{};
    out.fieldValueList = MakeFieldValues(1);
    // Two lists, but only the second has an item, so the release must step past an empty first
    // list and still reach the entry nested in the second.
    out.numLists = 2;
    out.complexChildrenLists = static_cast<ZQComplexEntryGetOutList *>(
        ZqRecordCalloc(2, sizeof(ZQComplexEntryGetOutList)));
    out.complexChildrenLists[1].numItems = 1;
    out.complexChildrenLists[1].list = New<ZQComplexEntryGetOut>();
    out.complexChildrenLists[1].list->fieldValueList = MakeFieldValues(2);
    FreeZQComplexEntryGetOut(&out, FALSE);
    EXPECT_EQ(out.complexChildrenLists, nullptr);

    ZQComplexEntryGetOut noLists{};
    noLists.numLists = 4;  // a count and no array: nothing to free
    FreeZQComplexEntryGetOut(&noLists, FALSE);

    // One entry for each of four call types, since the type selects which union member holds the
    // status. For a delete the member is itself the status list, while an XML set also owns an
    // output document.
    ZQBulkEntryReturnList returns{};
    returns.numItems = 4;
    returns.entryReturnList =
        static_cast<ZQBulkEntryReturn *>(ZqRecordCalloc(4, sizeof(ZQBulkEntryReturn)));
    returns.entryReturnList[0].entryCallType = ZQ_BULK_ENTRY_CREATE;
    returns.entryReturnList[0].u.createEntryReturn.status = MakeStatus();
    returns.entryReturnList[1].entryCallType = ZQ_BULK_ENTRY_XMLSET;
    returns.entryReturnList[1].u.xmlSetEntryReturn.outputDoc = Text("<doc/>");
    returns.entryReturnList[1].u.xmlSetEntryReturn.status = MakeStatus();
    returns.entryReturnList[2].entryCallType = ZQ_BULK_ENTRY_XMLCREATE;  // no document
    returns.entryReturnList[2].u.xmlCreateEntryReturn.status = MakeStatus();
    returns.entryReturnList[3].entryCallType = ZQ_BULK_ENTRY_DELETE;
    returns.entryReturnList[3].u.deleteEntryReturn = MakeStatus();
    FreeZQBulkEntryReturnList(&returns, FALSE);

    // The next record is a local variable, so freeing it would pass a stack address to the
    // allocator. The release only sets the pointer to NULL.
    ZQWfdCurrentLocation next{};
    ZQWfdCurrentLocation where{};
    where.ApiCall = Text("SetEntry");
    where.Filter = Text("Filter");
    where.Entrys.numItems = 1;
    where.Entrys.entryIdList =
        static_cast<ZQEntryIdType *>(ZqRecordCalloc(1, sizeof(ZQEntryIdType)));
    where.next = &next;  // not followed
    FreeZQWfdCurrentLocation(&where, FALSE);
    EXPECT_EQ(where.next, nullptr);
}

// Owning pointer lists free each item; borrowing ones only empty the pointed records.
TEST_F(Release, PointerLists) {
    // The count of 3 includes the NULL slot at index 1. The release must go on past it, or the
    // text at index 2 stays live.
    ZQNamePtrList names{};
    names.numItems = 3;
    names.namePtrList = static_cast<char **>(ZqRecordCalloc(3, sizeof(char *)));
    names.namePtrList[0] = Text("a");
    names.namePtrList[2] = Text("c");  // a NULL entry between is skipped
    FreeZQNamePtrList(&names, FALSE);
    EXPECT_EQ(names.numItems, 0u);

    // The two values are local variables, and only the pointer array comes from the allocator. The
    // release frees that array and what the values own, but must not free the values themselves.
    ZQValueStruct values[2] = {MakeValue(ZQ_DATA_TYPE_CHAR), MakeValue(ZQ_DATA_TYPE_ATTACH)};
    ZQValuePtrList borrowed{};
    borrowed.numItems = 2;
    borrowed.valuePtrList =
        static_cast<ZQValueStruct **>(ZqRecordCalloc(2, sizeof(ZQValueStruct *)));
    borrowed.valuePtrList[0] = &values[0];
    borrowed.valuePtrList[1] = &values[1];
    FreeZQValuePtrList(&borrowed, FALSE);
    EXPECT_EQ(values[0].dataType, 0u);
    EXPECT_EQ(values[1].u.attachVal, nullptr);

    // TRUE applies to the pointer list, not to what it points to: the list record, its array and
    // the permission array are freed, while perms itself is a local variable that stays readable
    // for the check below.
    ZQPermissionList perms{1, New<ZQPermissionStruct>()};
    auto *permPtrs = New<ZQPermissionListPtrList>();
    permPtrs->numItems = 1;
    permPtrs->permissionListPtrList =
        static_cast<ZQPermissionList **>(ZqRecordCalloc(1, sizeof(void *)));
    permPtrs->permissionListPtrList[0] = &perms;
    FreeZQPermissionListPtrList(permPtrs, TRUE);
    EXPECT_EQ(perms.permissionList, nullptr);
}

}  // namespace
