// The rules of particular copies: capacities, what a NULL source gives, the workflow-trace
// buffer, the character-menu results, the members a copy does not carry, and the copies that
// used to report a failed allocation as success.
#include <malloc.h>
#include <string.h>

#include <gtest/gtest.h>
#include <zq/messages.h>

#include "record_builders.h"
#include "record_dump.h"
#include "records/copy.h"
#include "base/record_alloc.h"

namespace {

using namespace zqtest;

// Room for at least n items of the array: the spare items are there (and zero-filled).
template <typename T>
void ExpectRoom(const T *array, size_t n) {
    ASSERT_NE(array, nullptr);
    EXPECT_GE(malloc_usable_size(const_cast<T *>(array)), n * sizeof(T));
}

TEST(CopyRules, CapacityRules) {
    struct Case {
        int count;
        size_t room;
    };
    for (Case c : {Case{9, 10}, Case{10, 20}, Case{1, 10}}) {
        ZQNameList src = MakeNames(c.count), des;
        ASSERT_EQ(CopyZQNameList(&des, &src), 0);
        EXPECT_EQ(des.numItems, unsigned(c.count));
        ExpectRoom(des.nameList, c.room);
        EXPECT_EQ(des.nameList[c.room - 1][0], '\0');  // a spare name, zero-filled
        FreeZQNameList(&des, FALSE);
        FreeZQNameList(&src, FALSE);
    }
    for (Case c : {Case{1, 100}, Case{99, 100}, Case{100, 200}}) {
        ZQInternalIdList src = MakeIds(c.count), des;
        ASSERT_EQ(CopyZQInternalIdList(&des, &src), 0);
        ExpectRoom(des.internalIdList, c.room);
        EXPECT_EQ(des.internalIdList[c.room - 1], 0u);
        FreeZQInternalIdList(&des, FALSE);
        FreeZQInternalIdList(&src, FALSE);
    }
    // A workflow connection of 3 forms gets room for 10 names.
    ZQWorkflowConnectStruct src = MakeWorkflowConnect(3), des;
    ASSERT_EQ(CopyZQWorkflowConnectStruct(&des, &src), 0);
    ExpectRoom(des.u.schemaList->nameList, 10);
    FreeZQWorkflowConnectStruct(&des, FALSE);
    FreeZQWorkflowConnectStruct(&src, FALSE);
    // Structure-item and object lists round to tens as well.
    ZQStructItemList items = MakeStructItems(), itemsCopy;
    ASSERT_EQ(CopyZQStructItemList(&itemsCopy, &items), 0);
    ExpectRoom(itemsCopy.structItemList, 10);
    FreeZQStructItemList(&itemsCopy, FALSE);
    FreeZQStructItemList(&items, FALSE);
}

TEST(CopyRules, EmptyAndNullSources) {
    ZQNameList names{};
    names.numItems = 4;  // a count without an array is an empty list
    ZQNameList des;
    memset(&des, 0xA5, sizeof des);
    EXPECT_EQ(CopyZQNameList(&des, &names), 0);
    EXPECT_EQ(des.numItems, 0u);
    EXPECT_EQ(des.nameList, nullptr);

    // Form N: a NULL source empties des; form U: des stays as it was.
    memset(&des, 0xA5, sizeof des);
    EXPECT_EQ(CopyZQNameList(&des, nullptr), 0);
    EXPECT_EQ(des.nameList, nullptr);
    ZQInternalIdList ids{7, nullptr};
    EXPECT_EQ(CopyZQInternalIdList(&ids, nullptr), 0);
    EXPECT_EQ(ids.numItems, 7u);
    EXPECT_EQ(CopyZQInternalIdList(nullptr, &ids), 0);

    ZQMultiSchemaSortList sorts{-3, nullptr}, sortsCopy;
    EXPECT_EQ(CopyZQMultiSchemaSortList(&sortsCopy, &sorts), 0);
    EXPECT_EQ(sortsCopy.numItems, 0);
    EXPECT_EQ(sortsCopy.listPtr, nullptr);

    ZQSupportFileInfoStruct file{};
    file.fileType = 3;
    ZQSupportFileInfoStruct fileCopy;
    EXPECT_EQ(CopyZQSupportFileInfoStruct(&fileCopy, &file), 0);
    EXPECT_EQ(fileCopy.fileType, 3u);
    EXPECT_EQ(fileCopy.content, nullptr);
    EXPECT_EQ(fileCopy.contentLen, 0u);
}

// The common properties of a display-instance list are data of their own: a list without
// instances keeps them in its copy.
TEST(CopyRules, DisplayInstancesWithoutInstancesKeepCommonProperties) {
    ZQDisplayInstanceList src = MakeDisplayInstances(), des;
    FreeZQDisplayInstanceList(&src, FALSE);
    src.commonProps = MakeProps(2);
    ASSERT_EQ(CopyZQDisplayInstanceList(&des, &src), 0);
    EXPECT_EQ(des.numItems, 0u);
    EXPECT_EQ(des.dInstanceList, nullptr);
    EXPECT_EQ(DumpOf(des.commonProps).str(), DumpOf(src.commonProps).str());
    FreeZQDisplayInstanceList(&des, FALSE);
    FreeZQDisplayInstanceList(&src, FALSE);
}

TEST(CopyRules, WorkflowTraceNoteKeepsRoomToGrow) {
    std::string text(100, 'x');
    std::string block(8192, 'y');
    struct Case {
        unsigned type;
        int num;
        const std::string *text;
        size_t room;  // 0: a plain duplicate
    };
    const Case cases[] = {{0, ZQ_NOTE_WORKFLOW_TRACE, &text, 8192},
                          {0, ZQ_NOTE_WORKFLOW_TRACE, &block, 16384},
                          {1, ZQ_NOTE_WORKFLOW_TRACE, &text, 0},
                          {0, ZQ_NOTE_WORKFLOW_TRACE - 1, &text, 0}};
    for (const Case &c : cases) {
        ZQStatusStruct src{c.type, c.num, const_cast<char *>(c.text->c_str()), nullptr}, des;
        ASSERT_EQ(CopyZQStatusStruct(&des, &src), 0);
        EXPECT_EQ(des.messageText, *c.text);
        size_t usable = malloc_usable_size(des.messageText);
        if (c.room)
            EXPECT_GE(usable, c.room);
        else
            EXPECT_LT(usable, 8192u);
        free(des.messageText);
    }
}

TEST(CopyRules, CharacterMenuResults) {
    ZQCharMenuStruct seven{};
    seven.menuType = 7;
    ZQCharMenuStruct des;
    memset(&des, 0xA5, sizeof des);
    EXPECT_EQ(CopyZQCharMenuStruct(&des, &seven), ZQ_ERROR_BAD_CHAR_MENU_TYPE);
    EXPECT_EQ(des.menuType, 0u);

    const int64_t before = ZqRecordLiveBlocks();
    ZQCharMenuStruct list = MakeMenuTree();
    // The third item's type becomes 3: the copy gives 131 after releasing the items.
    list.u.menuList.charMenuList[2].menuType = 3;
    const int64_t built = ZqRecordLiveBlocks();
    EXPECT_EQ(CopyZQCharMenuStruct(&des, &list), ZQ_ERROR_BAD_MENU_ITEM_TYPE);
    EXPECT_EQ(ZqRecordLiveBlocks(), built);
    FreeZQCharMenuStruct(&des, FALSE);
    list.u.menuList.charMenuList[2].menuType = ZQ_MENU_TYPE_VALUE;
    FreeZQCharMenuStruct(&list, FALSE);
    EXPECT_EQ(ZqRecordLiveBlocks(), before);
}

// The notify copy keeps reserved1 to reserved3 at 0; the id list is copied whatever its type.
TEST(CopyRules, NotifyAdvancedReservedStayZero) {
    ZQFilterActionList actions = MakeFilterActions();
    ZQFilterActionNotify &src = actions.actionList[0].u.notify;
    src.notifyAdvanced->reserved1 = 5;
    src.notifyAdvanced->reserved3 = 6;
    src.fieldIdListType = 1;
    ZQFilterActionNotify des;
    ASSERT_EQ(CopyZQFilterActionNotify(&des, &src), 0);
    ASSERT_NE(des.notifyAdvanced, nullptr);
    EXPECT_EQ(des.notifyAdvanced->reserved1, 0u);
    EXPECT_EQ(des.notifyAdvanced->reserved3, 0u);
    EXPECT_STREQ(des.notifyAdvanced->from, "from@example.org");
    EXPECT_EQ(des.fieldIdList.numItems, 3u);
    ExpectRoom(des.fieldIdList.internalIdList, 100);
    ZQFilterActionStruct wrapped{};
    wrapped.action = ZQ_FILTER_ACTION_NOTIFY;
    wrapped.u.notify = des;
    FreeZQFilterActionStruct(&wrapped, FALSE);
    FreeZQFilterActionList(&actions, FALSE);
}

TEST(CopyRules, RecursiveFuncQueryWithoutHavingGetsAnEmptyOne) {
    ZQMultiSchemaRecursiveFuncQueryStruct src{}, des;
    src.levelsToRetrieve = 2;
    ASSERT_EQ(CopyZQMultiSchemaRecursiveFuncQueryStruct(&des, &src), 0);
    ASSERT_NE(des.having, nullptr);
    EXPECT_EQ(des.having->operation, 0u);
    EXPECT_EQ(des.levelsToRetrieve, 2);
    FreeZQMultiSchemaRecursiveFuncQueryStruct(&des, FALSE);
}

TEST(CopyRules, AttachmentWithoutUsableLocationHasNone) {
    ZQValueStruct src = MakeValue(ZQ_DATA_TYPE_ATTACH, 0), des;
    src.u.attachVal->loc.u.buf.bufSize = 0;  // a buffer location of no size
    ASSERT_EQ(CopyZQValueStruct(&des, &src), 0);
    EXPECT_EQ(des.u.attachVal->loc.locType, 0u);
    EXPECT_EQ(des.u.attachVal->loc.u.buf.buffer, nullptr);
    EXPECT_STREQ(des.u.attachVal->name, "report.pdf");
    FreeZQValueStruct(&des, FALSE);
    FreeZQValueStruct(&src, FALSE);
}

// A qualifier whose subtree fails keeps its operation, with both operands NULL and nothing
// left allocated, wherever in the tree the failure happens.
TEST(CopyRules, FailedAndQualifierKeepsItsOperation) {
    ZQQualifierStruct src = MakeQualifierTree(), des;
    const int64_t base = ZqRecordLiveBlocks();
    for (int64_t n = 1;; ++n) {
        ZqRecordFailAllocation(n);
        int rc = CopyZQQualifierStruct(&des, &src);
        bool fired = ZqRecordFailureFired();
        ZqRecordFailAllocation(0);
        if (!fired) {
            FreeZQQualifierStruct(&des, FALSE);
            break;
        }
        EXPECT_EQ(rc, ZQ_ERROR_COPY_NO_MEMORY);
        EXPECT_EQ(des.operation, unsigned{ZQ_COND_OP_AND});
        EXPECT_EQ(des.u.andor.operandLeft, nullptr);
        EXPECT_EQ(des.u.andor.operandRight, nullptr);
        EXPECT_EQ(ZqRecordLiveBlocks(), base);
    }
    FreeZQQualifierStruct(&src, FALSE);
}

// These used to give 0 with an empty list when their array could not be allocated.
TEST(CopyRules, FlatListFailuresAreReported) {
    ZQEntryListFieldList fields{2, static_cast<ZQEntryListFieldStruct *>(
                                       ZqRecordCalloc(2, sizeof(ZQEntryListFieldStruct)))};
    ZQSortList sorts{2, static_cast<ZQSortStruct *>(ZqRecordCalloc(2, sizeof(ZQSortStruct)))};
    ZQIndexList indexes{2, static_cast<ZQIndexStruct *>(ZqRecordCalloc(2, sizeof(ZQIndexStruct)))};
    auto fail = [](auto copy, auto *des, auto *src) {
        ZqRecordFailAllocation(1);
        int rc = copy(des, src);
        ZqRecordFailAllocation(0);
        return rc;
    };
    ZQEntryListFieldList fieldsCopy;
    ZQSortList sortsCopy;
    ZQIndexList indexesCopy, indexesInternal;
    EXPECT_EQ(fail(CopyZQEntryListFieldList, &fieldsCopy, &fields), ZQ_ERROR_COPY_NO_MEMORY);
    EXPECT_EQ(fieldsCopy.fieldsList, nullptr);
    EXPECT_EQ(fail(CopyZQSortList, &sortsCopy, &sorts), ZQ_ERROR_COPY_NO_MEMORY);
    EXPECT_EQ(fail(CopyZQIndexList, &indexesCopy, &indexes), ZQ_ERROR_COPY_NO_MEMORY);
    EXPECT_EQ(fail(CopyZQIndexListInternal, &indexesInternal, &indexes), ZQ_ERROR_COPY_NO_MEMORY);
    EXPECT_EQ(indexesInternal.numItems, 0u);
    ASSERT_EQ(CopyZQIndexListInternal(&indexesInternal, &indexes), 0);
    ExpectRoom(indexesInternal.indexList, 10);
    FreeZQIndexList(&indexesInternal, FALSE);
    FreeZQEntryListFieldList(&fields, FALSE);
    FreeZQSortList(&sorts, FALSE);
    FreeZQIndexList(&indexes, FALSE);
}

TEST(CopyRules, ResizeArray) {
    void *array = malloc(8);
    void *kept = array;
    EXPECT_FALSE(ResizeArray(&array, 1, 0x10000000));
    EXPECT_EQ(array, kept);
    EXPECT_TRUE(ResizeArray(&array, 4, 16));
    EXPECT_GE(malloc_usable_size(array), 64u);
    EXPECT_TRUE(ResizeArray(&array, 4, 0));
    EXPECT_EQ(array, nullptr);
    EXPECT_TRUE(ResizeArray(&array, 4, 0));
}

}  // namespace
