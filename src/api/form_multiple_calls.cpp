// ZQGetMultipleSchemas: several form definitions in one answer of parallel lists, item i of each
// belonging to item i of the exist list. The caller names the lists it wants; each wanted list
// is one bit of the mask, and each answered list is moved item by item into the caller's layout
// with the moves of the single form get (the archive information converted per item).
#include <stdlib.h>
#include <string.h>

#include <zq/forms.h>

#include "api/call_frame.h"
#include "api/definition_kit.h"
#include "api/definition_masks.h"
#include "check/validate.h"
#include "recorder/recorder.h"
#include "recorder/schema_writers.h"

namespace {

// Fetches many forms in one call and returns them as parallel lists, where a non-NULL output
// pointer means that the list is wanted. The entry point copies its arguments into a steps record
// and hands it to RunCall with this row of stub, queue and timeout. The steps share the same list
// pointers: EachList pairs them with their mask bits for clearing and for asking, Move fills them
// and Print reads them back. Move must come before Print, since it sets the number of forms to
// print. Some lists are moved whole, others item by item through ItemsToCaller, and a memory
// failure is remembered while the remaining lists still move.
const zqapi::CallRow kGetMultipleSchemas = {"ZQGetMultipleSchemas",
                                            zqapi::StubOf(zqgetmultipleschemas_21), ZQ_QUEUE_FAST,
                                            zqapi::Wait::Normal, ZQ_ERROR_TIMEOUT_READ};

// A wire list into a caller's list of the same length, each item by itemMove (false: memory ran
// out). The wire items are left empty or still owned by the wire record, which is released
// after the move.
template <typename Mine, typename Wire, typename ItemMove>
bool ItemsToCaller(u_int len, Wire *val, unsigned int *numItems, Mine **items, ItemMove itemMove) {
    *numItems = 0;
    *items = nullptr;
    // An empty list is a success with count 0 and a NULL array. Without this exit calloc(0) could
    // return NULL and be taken for a lack of memory.
    if (len == 0) return true;
    // The items start zeroed, so whatever an item move leaves unset reads as zero or NULL. The
    // array comes from the C heap and goes to the caller through *items.
    Mine *mine = static_cast<Mine *>(calloc(len, sizeof(Mine)));
    if (mine == nullptr) return false;
    bool ok = true;
    // The move stands left of && so that it runs even after an earlier item failed. With three
    // items and a failure in the second, the third is still moved and the result is false; the
    // other way round the third would stay zeroed.
    for (u_int i = 0; i < len; ++i) ok = itemMove(&mine[i], &val[i]) && ok;
    *numItems = len;
    *items = mine;
    // A failed item does not withdraw the list. Count and array are already set, so the caller
    // holds, and can release, everything that was moved.
    return ok;
}
// Relies on the type name also being the prefix of the len and val members: ZqSortListList gives
// ZqSortListList_len and ZqSortListList_val. The argument to must not be NULL, because its members
// are addressed here.
#define ZQ_ITEMS(wire, Type, to, member, move) \
    ItemsToCaller((wire).Type##_len, (wire).Type##_val, &(to)->numItems, &(to)->member, move)

// The item moves: a record whose layout pairs with the caller's, the archive information, the
// associations to follow and a property list.
const auto kPaired = [](auto *to, auto *from) {
    // The lambda is generic, so one object serves every paired record type. This move reports no
    // failure; the constant true only gives it the result that ItemsToCaller expects.
    zqpairs::Move(to, from);
    return true;
};
// Turns the arguments round: ItemsToCaller passes the destination first, while ArchiveToCaller
// takes the wire record first.
bool ArchiveItem(ZQArchiveInfoStruct *to, ZqArchiveInfoStruct21 *from) {
    zqapi::ArchiveToCaller(from, to);
    return true;
}
// Has a move of its own because the selection type is cast to unsigned by hand; only the name list
// inside goes through the paired move.
bool AssociationsItem(ZQAssociationsToFollowInfoStruct *to, ZqAssociationToFollow21 *from) {
    to->associationSelectionType = static_cast<unsigned>(from->selectionType);
    zqpairs::Move(&to->associationNameList, &from->assocNameList);
    return true;
}
// Converts the properties inside the wire record and then moves them whatever the outcome, so the
// caller receives the list even when the conversion failed. The failure travels only in the
// result.
bool PropsItem(ZQPropList *to, ZqPropList *from) {
    bool ok = zqapi::PropListToCaller(from);
    zqpairs::Move(to, from);
    return ok;
}

// The state of one call. The list pointers belong to the caller and have no initial value, so a
// list added here must also be set in the entry point, or EachList would test an indeterminate
// pointer. fieldIds and count are the record's own, written by Fill and by Move.
struct GetMultipleSchemasSteps
    : zqapi::CallSteps<ZqGetMultipleSchemas15In, ZqGetMultipleSchemas21Out> {
    ZQTimestamp changedSince;
    ZQUnsignedIntList *schemaTypeList;
    // Besides being the request, this is where Print looks for a name when schemaNameList has none
    // for a form.
    ZQNameList *nameList;
    ZQInternalIdList *fieldIdList;
    ZQBooleanList *existList;
    ZQNameList *schemaNameList;
    ZQCompoundSchemaList *schemaList;
    ZQSchemaInheritanceListList *inheritanceList;
    ZQPermissionListList *assignedGroupListList, *groupListList;
    ZQInternalIdListList *admingrpListList;
    ZQEntryListFieldListList *getListFieldsList;
    ZQSortListList *sortListList;
    ZQIndexListList *indexListList;
    ZQArchiveInfoList *archiveInfoList;
    ZQAuditInfoList *auditInfoList;
    ZQAssociationsToFollowInfoList *associationsList;
    ZQNameList *defaultVuiList;
    ZQTextStringList *helpTextList;
    ZQTimestampList *timestampList;
    ZQAccessNameList *ownerList, *lastChangedList;
    ZQTextStringList *changeDiaryList;
    ZQPropListList *objPropListList;

    // Every output list with its bit of the mask (0: it always comes).
    template <typename F>
    void EachList(F f) {
        // f meets a different list type from call to call, so it has to be generic, and it also
        // gets the NULL lists and must test for them. A list left out here would be neither
        // cleared nor asked for, even if Move handled it.
        f(existList, 0u), f(schemaNameList, 0u), f(schemaList, ZQ_GMS_COMPOUND);
        f(inheritanceList, ZQ_GMS_INHERITANCE), f(assignedGroupListList, ZQ_GMS_ASSIGNED_GROUPS);
        f(groupListList, ZQ_GMS_GROUPS), f(admingrpListList, ZQ_GMS_ADMIN_GROUPS);
        f(getListFieldsList, ZQ_GMS_LIST_FIELDS), f(sortListList, ZQ_GMS_SORT);
        f(indexListList, ZQ_GMS_INDEXES), f(archiveInfoList, ZQ_GMS_ARCHIVE);
        f(auditInfoList, ZQ_GMS_AUDIT), f(associationsList, ZQ_GMS_ASSOCIATIONS);
        f(defaultVuiList, ZQ_GMS_DEFAULT_VUI), f(helpTextList, ZQ_GMS_HELP);
        f(timestampList, ZQ_GMS_TIMESTAMPS), f(ownerList, ZQ_GMS_OWNERS);
        f(lastChangedList, ZQ_GMS_LAST_CHANGED), f(changeDiaryList, ZQ_GMS_DIARIES);
        f(objPropListList, ZQ_GMS_PROPS);
    }
    // Resets only the counts. The item pointers keep what the caller had in them, so nothing may
    // read the items of a list whose numItems is 0.
    void ClearOutputs() {
        EachList([](auto *list, unsigned) {
            if (list) list->numItems = 0;
        });
    }
    // Each check runs only while the result so far is below ZQ_RETURN_ERROR. A lesser result lets
    // the next check go on and is replaced by its result; the first error skips the rest and is
    // returned.
    int Check(ZQControlStruct *control, ZQStatusList *status) {
        int rc = ValidateZQControlStruct(control, status);
        if (rc < ZQ_RETURN_ERROR) rc = ValidateZQNameList(nameList, TRUE, status);
        if (rc < ZQ_RETURN_ERROR) rc = ValidateZQUnsignedIntList(schemaTypeList, status);
        if (rc < ZQ_RETURN_ERROR) rc = ValidateZQInternalIdList(fieldIdList, status);
        return rc;
    }
    void Record() { LogGetMultipleSchemas(changedSince, schemaTypeList, fieldIdList, nameList); }
    // Derived from the pointers alone. With schemaList and ownerList given it is ZQ_GMS_COMPOUND |
    // ZQ_GMS_OWNERS; existList and schemaNameList add 0, so asking for just these two leaves the
    // mask 0.
    unsigned Mask() {
        unsigned mask = 0;
        EachList([&](auto *list, unsigned bit) {
            if (list) mask |= bit;
        });
        return mask;
    }
    // A member and not a local of Fill, because the request keeps its address and is still needed
    // after Fill has returned.
    ZqInternalIdList fieldIds;
    void Fill(ZqGetMultipleSchemas15In *arg) {
        arg->nameList = zqpairs::Lend(nameList);
        arg->mask = Mask();
        arg->changedSince = changedSince;
        arg->typeList = zqpairs::Lend(schemaTypeList);
        fieldIds = zqpairs::Lend(fieldIdList);
        // An absent list goes as NULL, while a list given without items still goes as a pointer,
        // so the two remain distinct in the request.
        arg->fieldIdList = fieldIdList ? &fieldIds : nullptr;
    }
    unsigned count = 0;  // the forms answered, for the printer
    int Move(ZqGetMultipleSchemas21Out *out, ZQControlStruct *, ZQStatusList *status) {
        // Taken from the answer before existList is moved, so it does not depend on what the move
        // leaves behind. It is set even when the caller passed no existList, and Print can still
        // walk the forms.
        count = out->existList.ZqBooleanList_len;
        bool ok = true;
        if (existList) zqpairs::Move(existList, &out->existList);
        if (schemaNameList) zqpairs::Move(schemaNameList, &out->nameList);
        // As in every such statement below, the move stands before && ok, so this list is handed
        // over even when an earlier one ran out of memory.
        if (schemaList)
            ok = ZQ_ITEMS(out->schemaList, ZqCompoundSchemaList12, schemaList, compoundSchema,
                          kPaired) &&
                 ok;
        if (inheritanceList)
            ok = ZQ_ITEMS(out->schemaInheritanceListList, ZqSchemaInheritanceListList,
                          inheritanceList, schemaInheritanceListList, kPaired) &&
                 ok;
        if (assignedGroupListList)
            zqpairs::Move(assignedGroupListList, &out->assignedGroupListList);
        if (groupListList) zqpairs::Move(groupListList, &out->groupListList);
        if (admingrpListList)
            ok = ZQ_ITEMS(out->admingrpListList, ZqInternalIdListList, admingrpListList,
                          internalIdListList, kPaired) &&
                 ok;
        if (getListFieldsList)
            ok = ZQ_ITEMS(out->getListFieldsList, ZqEntryListFieldListList, getListFieldsList,
                          listFieldList, kPaired) &&
                 ok;
        if (sortListList)
            ok = ZQ_ITEMS(out->sortListList, ZqSortListList, sortListList, sortListList, kPaired) &&
                 ok;
        if (indexListList)
            ok = ZQ_ITEMS(out->indexListList, ZqIndexListList10, indexListList, indexListList,
                          kPaired) &&
                 ok;
        if (archiveInfoList)
            ok = ZQ_ITEMS(out->archiveInfoList, ZqArchiveInfoList21, archiveInfoList,
                          archiveInfoList, ArchiveItem) &&
                 ok;
        if (auditInfoList)
            ok = ZQ_ITEMS(out->auditInfoList, ZqAuditInfoList14, auditInfoList, auditInfoList,
                          kPaired) &&
                 ok;
        if (associationsList)
            ok = ZQ_ITEMS(out->associationToFollowForArchiveList, ZqAssociationToFollowList21,
                          associationsList, associationsToFollowInfoList, AssociationsItem) &&
                 ok;
        if (defaultVuiList) zqpairs::Move(defaultVuiList, &out->defaultVuiList);
        // TextsToCaller takes the wire list first, unlike the paired moves, and it can fail, so
        // its result is joined to ok.
        if (helpTextList) ok = zqapi::TextsToCaller(&out->helpTextList, helpTextList) && ok;
        if (timestampList) zqpairs::Move(timestampList, &out->timestampList);
        if (ownerList) zqpairs::Move(ownerList, &out->ownerList);
        if (lastChangedList) zqpairs::Move(lastChangedList, &out->lastChangedList);
        if (changeDiaryList)
            ok = zqapi::TextsToCaller(&out->changeDiaryList, changeDiaryList) && ok;
        if (objPropListList)
            ok = ZQ_ITEMS(out->objPropListList, ZqPropListList, objPropListList, propsList,
                          PropsItem) &&
                 ok;
        // One message stands for however many lists failed. The lists already moved stay with the
        // caller; nothing is taken back here.
        return ok ? 0 : ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_MEMORY, "");
    }
    void Print() {
        // Covers a NULL list as well as one shorter than count. With three forms and two owners,
        // the third form simply prints no owner line.
        auto has = [](const auto *list, unsigned i) { return list && i < list->numItems; };
        for (unsigned i = 0; i < count; ++i) {
            if (has(schemaNameList, i))
                ZQAPIPrintResChar("Schema Name:", schemaNameList->nameList[i]);
            else if (has(nameList, i))
                ZQAPIPrintResChar("Schema Name:", nameList->nameList[i]);
            else
                ZQAPIPrintResChar("Schema Name:", "???");
            if (has(existList, i)) ZQAPIPrintResZQBoolean("   Exists?:", existList->booleanList[i]);
            if (has(schemaList, i))
                ZQAPIPrintResZQCompoundSchema("   ", &schemaList->compoundSchema[i]);
            if (has(groupListList, i))
                ZQAPIPrintResZQPermissionList("   Group List:", &groupListList->permissionList[i]);
            if (has(admingrpListList, i))
                ZQAPIPrintResZQInternalIdList("   Sub Admin Group List:", "   ",
                                              &admingrpListList->internalIdListList[i]);
            if (has(getListFieldsList, i))
                ZQAPIPrintResZQEntryListFieldList("   ", &getListFieldsList->listFieldList[i]);
            if (has(sortListList, i))
                ZQAPIPrintResZQSortList("   ", &sortListList->sortListList[i]);
            if (has(indexListList, i))
                ZQAPIPrintResZQIndexList("   ", &indexListList->indexListList[i]);
            if (has(archiveInfoList, i))
                ZQAPIPrintResZQArchiveInfoStruct("   ", &archiveInfoList->archiveInfoList[i]);
            if (has(auditInfoList, i))
                ZQAPIPrintResZQAuditInfoStruct("   ", &auditInfoList->auditInfoList[i]);
            if (has(associationsList, i))
                ZQAPIPrintResZQAssociationsToFollowInfoStruct(
                    "   ", &associationsList->associationsToFollowInfoList[i]);
            if (has(defaultVuiList, i))
                ZQAPIPrintResChar("   Default VUI:", defaultVuiList->nameList[i]);
            if (has(helpTextList, i))
                ZQAPIPrintResChar("   Help Text:", helpTextList->stringList[i]);
            if (has(timestampList, i))
                ZQAPIPrintResZQTimestamp("   Last Update Time:", timestampList->timestampList[i]);
            if (has(ownerList, i)) ZQAPIPrintResChar("   Owner:", ownerList->nameList[i]);
            if (has(lastChangedList, i))
                ZQAPIPrintResChar("   Last Changed:", lastChangedList->nameList[i]);
            if (has(changeDiaryList, i))
                ZQAPIPrintResDiary("   Change Diary:", changeDiaryList->stringList[i]);
            if (has(objPropListList, i))
                ZQAPIPrintResZQPropList("   ", &objPropListList->propsList[i]);
        }
    }
};

}  // namespace

// Does no checking of its own: bad arguments are found by Check once RunCall drives the steps.
extern "C" int ZQGetMultipleSchemas(
    ZQControlStruct *control, ZQTimestamp changedSince, ZQUnsignedIntList *schemaTypeList,
    ZQNameList *nameList, ZQInternalIdList *fieldIdList, ZQBooleanList *existList,
    ZQNameList *schemaNameList, ZQCompoundSchemaList *schemaList,
    ZQSchemaInheritanceListList *schemaInheritanceListList,
    ZQPermissionListList *assignedGroupListList, ZQPermissionListList *groupListList,
    ZQInternalIdListList *admingrpListList, ZQEntryListFieldListList *getListFieldsList,
    ZQSortListList *sortListList, ZQIndexListList *indexListList,
    ZQArchiveInfoList *archiveInfoList, ZQAuditInfoList *auditInfoList,
    ZQAssociationsToFollowInfoList *associationsToFollowList, ZQNameList *defaultVuiList,
    ZQTextStringList *helpTextList, ZQTimestampList *timestampList, ZQAccessNameList *ownerList,
    ZQAccessNameList *lastChangedList, ZQTextStringList *changeDiaryList,
    ZQPropListList *objPropListList, ZQStatusList *status) {
    // The XDR routine named here has to be the one for the answer type that the steps declare,
    // ZqGetMultipleSchemas21Out; a change of one needs a change of the other.
    zqapi::Releasing<GetMultipleSchemasSteps, xdr_ZqGetMultipleSchemas21Out> steps;
    steps.changedSince = changedSince;
    steps.schemaTypeList = schemaTypeList;
    steps.nameList = nameList;
    steps.fieldIdList = fieldIdList;
    steps.existList = existList;
    steps.schemaNameList = schemaNameList;
    steps.schemaList = schemaList;
    steps.inheritanceList = schemaInheritanceListList;
    steps.assignedGroupListList = assignedGroupListList;
    steps.groupListList = groupListList;
    steps.admingrpListList = admingrpListList;
    steps.getListFieldsList = getListFieldsList;
    steps.sortListList = sortListList;
    steps.indexListList = indexListList;
    steps.archiveInfoList = archiveInfoList;
    steps.auditInfoList = auditInfoList;
    steps.associationsList = associationsToFollowList;
    steps.defaultVuiList = defaultVuiList;
    steps.helpTextList = helpTextList;
    steps.timestampList = timestampList;
    steps.ownerList = ownerList;
    steps.lastChangedList = lastChangedList;
    steps.changeDiaryList = changeDiaryList;
    steps.objPropListList = objPropListList;
    return zqapi::RunCall(kGetMultipleSchemas, control, status, steps);
}
