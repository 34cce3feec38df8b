// Test helper: populated instances of each record family, allocated through the record
// allocator so that the live-block count shows whether a release freed everything.
#pragma once

#include <zq/release.h>

#include "base/record_alloc.h"

namespace zqtest {

char *Text(const char *s);
template <typename T>
T *New() {
    return static_cast<T *>(ZqRecordCalloc(1, sizeof(T)));
}

ZQValueStruct MakeValue(unsigned dataType, int variant = 0);
// One value of every data type, a NULL text among them.
ZQValueList MakeAllValues();
ZQPropList MakeProps(int n);
ZQFieldValueList MakeFieldValues(int n);
ZQNameList MakeNames(int n);
ZQInternalIdList MakeIds(int n);
ZQDisplayInstanceList MakeDisplayInstances();
ZQEntryListFieldValueList MakeEntryRows();
ZQTextStringList MakeTexts();
ZQStatusList MakeStatus();

// A qualifier tree with every operation and operand kind.
ZQQualifierStruct MakeQualifierTree();
ZQMultiSchemaQueryFromList MakeQueryFroms();
ZQMultiSchemaFuncQueryFromList MakeFuncQueryFroms();

// Every assignment type, every filter action and every active-link action.
ZQFieldAssignList MakeAssignments();
ZQFilterActionList MakeFilterActions();
ZQActiveLinkActionList MakeActiveLinkActions();

ZQFieldInfoList MakeFieldInfos();
ZQExportFieldInfoList MakeExportFieldInfos();
ZQCharMenuStruct MakeMenuTree();
ZQVuiInfoList MakeVuis();
ZQReferenceList MakeReferences();
ZQSupportFileInfoList MakeSupportFiles();
ZQStructItemList MakeStructItems();
ZQObjectInfoList MakeObjectTree(int depth);
ZQArchiveInfoStruct MakeArchive(unsigned archiveType);
ZQAuditInfoStruct MakeAudit();
ZQAssociationsToFollowInfoStruct MakeAssociationsToFollow();
ZQCompoundSchema MakeJoinSchema();
ZQPermissionListList MakePermissionLists();
ZQWorkflowConnectStruct MakeWorkflowConnect(int forms);

}  // namespace zqtest
