// Each record family, populated with every kind it holds, is deep-copied, compared field by
// field with its source, checked to share no block with it, and released with freeStruct TRUE
// and FALSE; then every allocation of the copy is made to fail in turn, and each failure must
// give 300 and leave nothing allocated. The live-block count of the record allocator shows a
// leak also in builds without LeakSanitizer.
#include <string.h>

#include <gtest/gtest.h>
#include <zq/messages.h>

#include "record_builders.h"
#include "record_dump.h"
#include "records/copy.h"
#include "base/record_alloc.h"

namespace {

using namespace zqtest;

template <typename A, typename B>
bool SharesBlocks(const A &a, const B &b) {
    Dump da = DumpOf(a), db = DumpOf(b);
    for (const void *p : db.blocks)
        if (da.blocks.count(p)) return true;
    return false;
}

// The whole check for one populated source, copied into a Des (a record of the same type,
// or of the other form for the converters). want is what the copy should read like.
template <typename Des, typename Src, typename Copy, typename Release>
void CheckDeepCopyAs(Src &src, Copy copy, Release release, const std::string &want) {
    const std::string source = DumpOf(src).str();
    const int64_t base = ZqRecordLiveBlocks();

    Des des;
    memset(&des, 0xA5, sizeof des);  // a copy never reads what des held
    ASSERT_EQ(copy(&des, &src), 0);
    EXPECT_EQ(DumpOf(des).str(), want);
    EXPECT_FALSE(SharesBlocks(src, des));
    release(&des, FALSE);
    release(&des, FALSE);  // a second release finds nothing left to free
    EXPECT_EQ(ZqRecordLiveBlocks(), base) << "the copy released with FALSE leaked";

    Des *heap = New<Des>();
    ASSERT_EQ(copy(heap, &src), 0);
    release(heap, TRUE);
    EXPECT_EQ(ZqRecordLiveBlocks(), base) << "the copy released with TRUE leaked";

    int failures = 0;
    for (int64_t n = 1;; ++n) {
        memset(&des, 0xA5, sizeof des);
        ZqRecordFailAllocation(n);
        int rc = copy(&des, &src);
        bool fired = ZqRecordFailureFired();
        ZqRecordFailAllocation(0);
        if (!fired) {
            EXPECT_EQ(rc, 0);
            release(&des, FALSE);
            break;
        }
        ++failures;
        EXPECT_EQ(rc, ZQ_ERROR_COPY_NO_MEMORY) << "allocation " << n;
        EXPECT_FALSE(SharesBlocks(src, des)) << "allocation " << n;
        release(&des, FALSE);
        ASSERT_EQ(ZqRecordLiveBlocks(), base) << "failed allocation " << n << " leaked";
    }
    EXPECT_GT(failures, 0);
    EXPECT_EQ(DumpOf(src).str(), source) << "the source changed";
}

template <typename T, typename Copy, typename Release>
void CheckDeepCopy(T &src, Copy copy, Release release) {
    CheckDeepCopyAs<T>(src, copy, release, DumpOf(src).str());
}

// Builds a source, checks it, and releases it: the source's own release must free every block
// the builder made.
template <typename T, typename Build, typename Copy, typename Release>
void CheckFamily(Build build, Copy copy, Release release) {
    const int64_t before = ZqRecordLiveBlocks();
    T src = build();
    CheckDeepCopy(src, copy, release);
    release(&src, FALSE);
    EXPECT_EQ(ZqRecordLiveBlocks(), before) << "the source's release leaked";
}

TEST(CopyFamilies, BaseValuesOfEveryDataType) {
    CheckFamily<ZQValueList>(MakeAllValues, CopyZQValueList, FreeZQValueList);
}

TEST(CopyFamilies, BaseListsAndEntryRows) {
    CheckFamily<ZQPropList>([] { return MakeProps(4); }, CopyZQPropList, FreeZQPropList);
    CheckFamily<ZQFieldValueList>([] { return MakeFieldValues(5); }, CopyZQFieldValueList,
                                  FreeZQFieldValueList);
    CheckFamily<ZQDisplayInstanceList>(MakeDisplayInstances, CopyZQDisplayInstanceList,
                                       FreeZQDisplayInstanceList);
    CheckFamily<ZQEntryListFieldValueList>(MakeEntryRows, CopyZQEntryListFieldValueList,
                                           FreeZQEntryListFieldValueList);
    CheckFamily<ZQTextStringList>(MakeTexts, CopyZQTextStringList, FreeZQTextStringList);
    CheckFamily<ZQStatusList>(MakeStatus, CopyZQStatusList, FreeZQStatusList);
    CheckFamily<ZQWorkflowConnectStruct>([] { return MakeWorkflowConnect(3); },
                                         CopyZQWorkflowConnectStruct, FreeZQWorkflowConnectStruct);
}

TEST(CopyFamilies, QualifierTree) {
    CheckFamily<ZQQualifierStruct>(MakeQualifierTree, CopyZQQualifierStruct, FreeZQQualifierStruct);
}

TEST(CopyFamilies, MultiFormQueriesWithNestedAndRecursiveItems) {
    CheckFamily<ZQMultiSchemaQueryFromList>(MakeQueryFroms, CopyZQMultiSchemaQueryFromList,
                                            FreeZQMultiSchemaQueryFromList);
    CheckFamily<ZQMultiSchemaFuncQueryFromList>(
        MakeFuncQueryFroms, CopyZQMultiSchemaFuncQueryFromList, FreeZQMultiSchemaFuncQueryFromList);
}

TEST(CopyFamilies, AssignmentsOfEveryType) {
    CheckFamily<ZQFieldAssignList>(MakeAssignments, CopyZQFieldAssignList, FreeZQFieldAssignList);
}

TEST(CopyFamilies, FilterActionsOfEveryKind) {
    CheckFamily<ZQFilterActionList>(MakeFilterActions, CopyZQFilterActionList,
                                    FreeZQFilterActionList);
}

TEST(CopyFamilies, ActiveLinkActionsOfEveryKind) {
    CheckFamily<ZQActiveLinkActionList>(MakeActiveLinkActions, CopyZQActiveLinkActionList,
                                        FreeZQActiveLinkActionList);
}

TEST(CopyFamilies, FieldInformationWithEveryLimit) {
    CheckFamily<ZQFieldInfoList>(MakeFieldInfos, CopyZQFieldInfoList, FreeZQFieldInfoList);
    CheckFamily<ZQExportFieldInfoList>(MakeExportFieldInfos, CopyZQExportFieldInfoList,
                                       FreeZQExportFieldInfoList);
}

TEST(CopyFamilies, Definitions) {
    CheckFamily<ZQCharMenuStruct>(MakeMenuTree, CopyZQCharMenuStruct, FreeZQCharMenuStruct);
    CheckFamily<ZQVuiInfoList>(MakeVuis, CopyZQVuiInfoList, FreeZQVuiInfoList);
    CheckFamily<ZQReferenceList>(MakeReferences, CopyZQReferenceList, FreeZQReferenceList);
    CheckFamily<ZQSupportFileInfoList>(MakeSupportFiles, CopyZQSupportFileInfoList,
                                       FreeZQSupportFileInfoList);
    CheckFamily<ZQStructItemList>(MakeStructItems, CopyZQStructItemList, FreeZQStructItemList);
    CheckFamily<ZQArchiveInfoStruct>(
        [] { return MakeArchive(ZQ_ARCHIVE_FORM | ZQ_ARCHIVE_DELETE); }, CopyZQArchiveInfoStruct,
        FreeZQArchiveInfoStruct);
    CheckFamily<ZQArchiveInfoStruct>([] { return MakeArchive(ZQ_ARCHIVE_XML); },
                                     CopyZQArchiveInfoStruct, FreeZQArchiveInfoStruct);
    CheckFamily<ZQAuditInfoStruct>(MakeAudit, CopyZQAuditInfoStruct, FreeZQAuditInfoStruct);
    CheckFamily<ZQAssociationsToFollowInfoStruct>(MakeAssociationsToFollow,
                                                  CopyZQAssociationsToFollowInfoStruct,
                                                  FreeZQAssociationsToFollowInfoStruct);
    CheckFamily<ZQCompoundSchema>(MakeJoinSchema, CopyZQCompoundSchema, FreeZQCompoundSchema);
    CheckFamily<ZQPermissionListList>(MakePermissionLists, CopyZQPermissionListList,
                                      FreeZQPermissionListList);
}

// appBlockName is not carried by the copy of an object tree; everything else is.
TEST(CopyFamilies, ObjectTreeDropsOnlyTheApplicationBlockName) {
    const int64_t before = ZqRecordLiveBlocks();
    ZQObjectInfoList src = MakeObjectTree(3);
    CheckDeepCopy(src, CopyZQObjectInfoList, FreeZQObjectInfoList);
    ZQObjectInfoList des;
    ASSERT_EQ(CopyZQObjectInfoList(&des, &src), 0);
    EXPECT_STREQ(src.objectInfoList[0].appBlockName, "App");
    EXPECT_STREQ(des.objectInfoList[0].appBlockName, "");
    EXPECT_STREQ(des.objectInfoList[1].objectInfoList.objectInfoList[0].appBlockName, "");
    FreeZQObjectInfoList(&des, FALSE);
    FreeZQObjectInfoList(&src, FALSE);
    EXPECT_EQ(ZqRecordLiveBlocks(), before);
}

// The converters carry every shared member; addPermList is dropped one way and empty the other.
TEST(CopyFamilies, FieldInformationConverters) {
    const int64_t before = ZqRecordLiveBlocks();
    ZQExportFieldInfoList exported = MakeExportFieldInfos();
    ZQFieldInfoList plain;
    ASSERT_EQ(CopyZQExportFieldInfoListToZQFieldInfoList(&plain, &exported), 0);
    ZQExportFieldInfoList back;
    ASSERT_EQ(CopyZQFieldInfoListToZQFieldExportInfoList(&back, &plain), 0);
    ASSERT_EQ(back.numItems, exported.numItems);
    for (unsigned i = 0; i < back.numItems; ++i) {
        EXPECT_EQ(back.fieldList[i].addPermList.numItems, 0u);
        EXPECT_EQ(back.fieldList[i].addPermList.permissionList, nullptr);
        // Apart from addPermList the round trip gives the source again.
        FreeZQPermissionList(&exported.fieldList[i].addPermList, FALSE);
    }
    EXPECT_EQ(DumpOf(back).str(), DumpOf(exported).str());
    EXPECT_EQ(DumpOf(plain).str().find("perms{n=1;"), std::string::npos);

    CheckDeepCopyAs<ZQFieldInfoList>(exported, CopyZQExportFieldInfoListToZQFieldInfoList,
                                     FreeZQFieldInfoList, DumpOf(plain).str());
    CheckDeepCopyAs<ZQExportFieldInfoList>(plain, CopyZQFieldInfoListToZQFieldExportInfoList,
                                           FreeZQExportFieldInfoList, DumpOf(back).str());
    FreeZQExportFieldInfoList(&back, FALSE);
    FreeZQFieldInfoList(&plain, FALSE);
    FreeZQExportFieldInfoList(&exported, FALSE);
    EXPECT_EQ(ZqRecordLiveBlocks(), before);
}

}  // namespace
