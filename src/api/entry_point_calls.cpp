// The entry points of applications, read in one request as parallel lists (item i of each list
// belongs to entry point i); each list the caller asks for has its bit in the request's mask, in
// the order of the outputs. Relies on the frame, the validators and the value converter.
#include <string.h>

#include <utility>

#include <zq/admin.h>
#include <zq/release.h>

#include "api/admin_records.h"
#include "api/call_frame.h"
#include "api/definition_frame.h"
#include "api/field_values.h"
#include "check/validate.h"
#include "recorder/admin_writers.h"
#include "recorder/recorder.h"

namespace {

using zqapi::CallRow;
using zqapi::CallSteps;
using zqapi::StubOf;
using zqapi::Wait;

const CallRow kGetMultipleEntryPoints = {"ZQGetMultipleEntryPoints",
                                         StubOf(zqgetmultipleentrypoints_21), ZQ_QUEUE_FAST,
                                         Wait::Normal, ZQ_ERROR_TIMEOUT_READ};

// The caller's lists and the wire's share their layouts element by element, but for the byte
// lists of values, which the value converter rebuilds.
static_assert(sizeof(ZQPermissionStruct) == sizeof(ZqPermissionStruct));
static_assert(sizeof(ZQPermissionList) == sizeof(ZqPermissionList));
static_assert(sizeof(ZQContainerOwnerObj) == sizeof(ZqContainerOwnerObj8));
static_assert(offsetof(ZQContainerOwnerObj, ownerName) ==
              offsetof(ZqContainerOwnerObj8, ownerName));
static_assert(sizeof(ZQContainerOwnerObjList) == sizeof(ZqContainerOwnerObjList8));
static_assert(sizeof(ZQReferenceStruct) == sizeof(ZqReferenceStruct8));
static_assert(offsetof(ZQReferenceStruct, reference) == offsetof(ZqReferenceStruct8, reference));
static_assert(offsetof(ZQReferenceUnion, u) == offsetof(ZqReferenceUnion8, ZqReferenceUnion8_u));
static_assert(offsetof(ZQExtReferenceStruct, value) == offsetof(ZqExtReferenceStruct, value));
static_assert(sizeof(ZQReferenceList) == sizeof(ZqReferenceList8));
static_assert(sizeof(ZQPropStruct) == sizeof(ZqPropStruct));
static_assert(offsetof(ZQPropStruct, value) == offsetof(ZqPropStruct, value));
static_assert(sizeof(ZQPropList) == sizeof(ZqPropList));
static_assert(sizeof(ZQNameType) == sizeof(ZqNameType15));

bool ReferencesToCaller(ZqReferenceListList *lists) {
    bool ok = true;
    for (u_int i = 0; i < lists->ZqReferenceListList_len; ++i) {
        ZqReferenceList8 &list = lists->ZqReferenceListList_val[i];
        for (u_int k = 0; k < list.ZqReferenceList8_len; ++k) {
            ZqReferenceUnion8 &r = list.ZqReferenceList8_val[k].reference;
            if (r.dataType == 1)
                ok = zqapi::ValuesToCaller(&r.ZqReferenceUnion8_u.extRef.value, 1,
                                           sizeof(ZqValueStruct)) &&
                     ok;
        }
    }
    return ok;
}

bool PropsToCaller(ZqPropListList *lists) {
    bool ok = true;
    for (u_int i = 0; i < lists->ZqPropListList_len; ++i) {
        ZqPropList &props = lists->ZqPropListList_val[i];
        if (props.ZqPropList_len > 0)
            ok = zqapi::ValuesToCaller(&props.ZqPropList_val[0].value, props.ZqPropList_len,
                                       sizeof(ZqPropStruct)) &&
                 ok;
    }
    return ok;
}

struct EntryPointOutputs {
    ZQNameList *names;
    ZQUnsignedIntList *types;
    ZQTextStringList *labels;
    ZQNameList *ownerApps;
    ZQTextStringList *ownerAppLabels;
    ZQPermissionListList *groups;
    ZQContainerOwnerObjListList *ownerObjects;
    ZQTextStringList *descriptions;
    ZQReferenceListList *references;
    ZQTextStringList *helpTexts;
    ZQTimestampList *timestamps;
    ZQPropListList *props;
};

struct GetMultipleEntryPointsSteps
    : CallSteps<ZqGetMultipleEntryPoints15In, ZqGetMultipleEntryPoints15Out> {
    ZQTimestamp changedSince;
    ZQNameList *appNameList;
    ZQReferenceTypeList *refTypeList;
    char *displayTag;
    unsigned int *vuiType;
    unsigned int attribute;
    EntryPointOutputs o;
    ZqGetMultipleEntryPoints15In names = {};

    // Applies f to every output in the order of the mask's bits.
    template <typename F>
    void EachOutput(F f) const {
        f(o.names), f(o.types), f(o.labels), f(o.ownerApps), f(o.ownerAppLabels), f(o.groups);
        f(o.ownerObjects), f(o.descriptions), f(o.references), f(o.helpTexts), f(o.timestamps);
        f(o.props);
    }
    void ClearOutputs() {
        EachOutput([](auto *list) {
            if (list) list->numItems = 0;
        });
    }
    int Check(ZQControlStruct *control, ZQStatusList *status) {
        int rc = ValidateZQControlStruct(control, status);
        if (rc < ZQ_RETURN_ERROR && appNameList && appNameList->numItems > 0)
            rc = ValidateZQNameList(appNameList, FALSE, status);
        if (rc < ZQ_RETURN_ERROR && refTypeList && refTypeList->numItems > 0)
            rc = ValidateZQReferenceTypeList(refTypeList, status);
        if (rc < ZQ_RETURN_ERROR && o.names == nullptr)
            rc = ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_RESULT_LIST,
                                   "entryPointNameList");
        if (rc < ZQ_RETURN_ERROR && o.types == nullptr)
            rc = ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_RESULT_LIST,
                                   "entryPointTypeList");
        if (rc < ZQ_RETURN_ERROR && !zqapi::PutName(names.displayTag, displayTag))
            rc = ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NAME_TOO_LONG, "displayTag");
        return rc;
    }
    void Record() {
        LogGetMultipleEntryPoints(changedSince, appNameList, refTypeList, displayTag,
                                  vuiType ? *vuiType : 0, attribute);
    }
    void Fill(ZqGetMultipleEntryPoints15In *arg) {
        unsigned mask = 0, bit = 1;
        EachOutput([&](const void *list) {
            if (list) mask |= bit;
            bit <<= 1;
        });
        arg->mask = mask;
        arg->changedSince = changedSince;
        arg->appNameList = zqapi::LendSameLayout<ZqNameList15>(appNameList);
        arg->refTypeList = zqapi::LendSameLayout<ZqReferenceTypeList>(refTypeList);
        memcpy(arg->displayTag, names.displayTag, sizeof arg->displayTag);
        arg->vuiType = vuiType ? *vuiType : 0;
        arg->attribute = attribute;
    }
    int Move(ZqGetMultipleEntryPoints15Out *out, ZQControlStruct *, ZQStatusList *status) {
        bool ok = ReferencesToCaller(&out->referencesList) && PropsToCaller(&out->objPropListList);
        zqapi::MoveSameLayout(o.names, &out->entryPointNameList);
        zqapi::MoveSameLayout(o.types, &out->entryPointTypeList);
        zqapi::TakeOrDrop(o.ownerApps, &out->ownerAppNameList, xdr_ZqNameList15);
        zqapi::TakeOrDrop(o.groups, &out->groupListList, xdr_ZqPermissionListList);
        zqapi::TakeOrDrop(o.ownerObjects, &out->ownerObjListList, xdr_ZqContainerOwnerObjListList);
        zqapi::TakeOrDrop(o.references, &out->referencesList, xdr_ZqReferenceListList);
        zqapi::TakeOrDrop(o.timestamps, &out->timestampList, xdr_ZqTimestampList);
        zqapi::TakeOrDrop(o.props, &out->objPropListList, xdr_ZqPropListList);
        const std::pair<ZQTextStringList *, ZqTextStringList *> texts[] = {
            {o.labels, &out->entryPointDLabelList},
            {o.ownerAppLabels, &out->ownerAppDLabelList},
            {o.descriptions, &out->descriptionList},
            {o.helpTexts, &out->helpTextList},
        };
        for (const auto &[to, from] : texts) {
            if (to)
                ok = ZqTSLToZQTSL(to, from) == 0 && ok;
            else
                zqapi::Drop(xdr_ZqTextStringList, from);
        }
        return ok ? 0 : ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_MEMORY, "");
    }
    // Per entry point, the lists that were asked for.
    void Print() {
        for (unsigned i = 0; i < o.names->numItems; ++i) {
            ZQAPIPrintResChar("Entry Point Name:", o.names->nameList[i]);
            if (i < o.types->numItems)
                ZQAPIPrintResInt("Entry Point Type:", static_cast<int>(o.types->intList[i]));
            PrintText("Entry Point Display Label:", o.labels, i);
            if (o.ownerApps && i < o.ownerApps->numItems)
                ZQAPIPrintResChar("Owner Application Name:", o.ownerApps->nameList[i]);
            PrintText("Owner Application Display Label:", o.ownerAppLabels, i);
            PrintText("Description:", o.descriptions, i);
            PrintText("Help Text:", o.helpTexts, i);
            if (o.timestamps && i < o.timestamps->numItems)
                ZQAPIPrintResZQTimestamp("Last Update Time:", o.timestamps->timestampList[i]);
            if (o.groups && i < o.groups->numItems)
                ZQAPIPrintResZQPermissionList("", &o.groups->permissionList[i]);
            if (o.ownerObjects && i < o.ownerObjects->numItems)
                ZQAPIPrintResZQContainerOwnerObjList("", &o.ownerObjects->ownerObjListList[i]);
            if (o.references && i < o.references->numItems)
                ZQAPIPrintResZQReferenceList("", &o.references->referenceListList[i]);
            if (o.props && i < o.props->numItems)
                ZQAPIPrintResZQPropList("", &o.props->propsList[i]);
        }
    }
    static void PrintText(const char *label, const ZQTextStringList *list, unsigned i) {
        if (list && i < list->numItems) ZQAPIPrintResChar(label, list->stringList[i]);
    }
};

}  // namespace

extern "C" {

int ZQGetMultipleEntryPoints(ZQControlStruct *control, ZQTimestamp changedSince,
                             ZQNameList *appNameList, ZQReferenceTypeList *refTypeList,
                             char *displayTag, unsigned int *vuiType, unsigned int attribute,
                             ZQNameList *entryPointNameList, ZQUnsignedIntList *entryPointTypeList,
                             ZQTextStringList *entryPointDLabelList, ZQNameList *ownerAppNameList,
                             ZQTextStringList *ownerAppDLabelList,
                             ZQPermissionListList *groupListList,
                             ZQContainerOwnerObjListList *ownerObjListList,
                             ZQTextStringList *descriptionList, ZQReferenceListList *referencesList,
                             ZQTextStringList *helpTextList, ZQTimestampList *timestampList,
                             ZQPropListList *objPropListList, ZQStatusList *status) {
    GetMultipleEntryPointsSteps steps;
    steps.changedSince = changedSince;
    steps.appNameList = appNameList;
    steps.refTypeList = refTypeList;
    steps.displayTag = displayTag;
    steps.vuiType = vuiType;
    steps.attribute = attribute;
    steps.o = {entryPointNameList, entryPointTypeList, entryPointDLabelList, ownerAppNameList,
               ownerAppDLabelList, groupListList,      ownerObjListList,     descriptionList,
               referencesList,     helpTextList,       timestampList,        objPropListList};
    return zqapi::RunCall(kGetMultipleEntryPoints, control, status, steps);
}

}  // extern "C"
