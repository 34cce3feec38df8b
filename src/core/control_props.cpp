// The reserved property list of the wire control record: the client's identity and the
// session's settings sent with every call to a server that reads them (machine source id,
// plug-in authentication text, impersonated user, transaction handle, overlay groups and the
// rest). Each value is a copy owned by the wire record; FreeCtrlStruct12Allocations releases it.
#include <stdlib.h>
#include <string.h>

#include <zq/messages.h>

#include "core/client_ids.h"
#include "core/request.h"
#include "core/source_id.h"
#include "status/status.h"

namespace {

ZQSessionControlBlock *Session(ZQControlStruct *control) {
    return ZqSessionOfControl(control, nullptr);
}

// Grows the list by one and puts a copy of text in the new slot.
int AddText(ZqControlStruct12 *rpc, u_int prop, const char *text, ZQStatusList *status) {
    int rc = GrowV12ReservedPropList(1, rpc, status);
    if (rc != 0) return rc;
    ZqPropStruct &slot =
        rpc->reservedPropList.ZqPropList_val[rpc->reservedPropList.ZqPropList_len - 1];
    slot.prop = prop;
    slot.value.dataType = ZQ_DATA_TYPE_CHAR;
    slot.value.ZqValueStruct_u.charVal = strdup(text);
    if (slot.value.ZqValueStruct_u.charVal == nullptr)
        return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_MEMORY, "");
    return 0;
}

int AddIfSet(ZQControlStruct *control, ZqControlStruct12 *rpc, u_int prop, const char *text,
             ZQStatusList *status) {
    if (Session(control) == nullptr) return ZQ_RETURN_FATAL;
    return (text && *text) ? AddText(rpc, prop, text, status) : 0;
}

}  // namespace

extern "C" {

int GrowV12ReservedPropList(unsigned int count, ZqControlStruct12 *controlRPC,
                            ZQStatusList *status) {
    if (controlRPC == nullptr || count == 0) return 0;
    ZqPropList &list = controlRPC->reservedPropList;
    size_t newCount = static_cast<size_t>(list.ZqPropList_len) + count;
    if (newCount > 0x10000)
        return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_MEMORY, "");
    auto *items = static_cast<ZqPropStruct *>(realloc(
        list.ZqPropList_len ? list.ZqPropList_val : nullptr, newCount * sizeof(ZqPropStruct)));
    if (items == nullptr) return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_MEMORY, "");
    memset(items + list.ZqPropList_len, 0, count * sizeof(ZqPropStruct));
    list.ZqPropList_val = items;
    list.ZqPropList_len = static_cast<u_int>(newCount);
    return 0;
}

int ZQLoadGuidIntoPropList(ZQControlStruct *control, ZqControlStruct12 *controlRPC,
                           ZQStatusList *status) {
    ZQSessionControlBlock *s = Session(control);
    if (s == nullptr) return ZQ_RETURN_FATAL;
    {
        zq::OSLock lock(ZqGenGuidMutex());
        if (s->machineSourceId[0] == '\0') SetApiSourceGuid(control);
        if (s->machineSourceId[0] == '\0') {
            SetIPaddress(s, control);
            memcpy(s->machineSourceId, s->ipAddress, sizeof s->machineSourceId);
            s->machineSourceId[sizeof s->machineSourceId - 1] = '\0';
        }
    }
    int rc = AddText(controlRPC, 2, s->machineSourceId, status);
    if (rc != 0 || s->guidFunc == nullptr) return rc;
    char *text = nullptr;
    if (s->guidFunc(1, &text) != 0 || text == nullptr)
        return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_AUTH_INFO, "");
    return AddText(controlRPC, 0, text, status);
}

int ZQLoadImpersonatedUserIntoPropList(ZQControlStruct *control, ZqControlStruct12 *controlRPC,
                                       ZQStatusList *status) {
    if (Session(control) == nullptr) return ZQ_RETURN_FATAL;
    ZQImpersonatedUserStruct *imp = GetImpersonatedUserForServer(control, status);
    if (imp == nullptr || imp->impersonatedUser[0] == '\0') return 0;
    int rc = AddText(controlRPC, 1, imp->impersonatedUser, status);
    if (rc == 0 && imp->impersonatedCacheId != 0) controlRPC->cacheId = imp->impersonatedCacheId;
    return rc;
}

int LoadTransactionHandleIntoPropList(ZQControlStruct *control, ZqControlStruct12 *controlRPC,
                                      ZQStatusList *status) {
    ZQSessionControlBlock *s = Session(control);
    if (s == nullptr) return ZQ_RETURN_FATAL;
    ZQServerIdStruct *id = GetServerIdStruct(s, control->server);
    return id ? AddIfSet(control, controlRPC, 60037, id->transactionHandle, status) : 0;
}

int LoadOverlayGroupIntoPropList(ZQControlStruct *control, ZqControlStruct12 *controlRPC,
                                 ZQStatusList *status) {
    ZQSessionControlBlock *s = Session(control);
    if (s == nullptr) return ZQ_RETURN_FATAL;
    int rc = AddIfSet(control, controlRPC, 60058, s->overlayGroup, status);
    return rc ? rc : AddIfSet(control, controlRPC, 60059, s->designOverlayGroup, status);
}

int LoadGranularOverlayModeIntoPropList(ZQControlStruct *control, ZqControlStruct12 *controlRPC,
                                        ZQStatusList *status) {
    ZQSessionControlBlock *s = Session(control);
    if (s == nullptr) return ZQ_RETURN_FATAL;
    int rc = GrowV12ReservedPropList(1, controlRPC, status);
    if (rc != 0) return rc;
    ZqPropStruct &slot = controlRPC->reservedPropList
                             .ZqPropList_val[controlRPC->reservedPropList.ZqPropList_len - 1];
    slot.prop = 60068;
    slot.value.dataType = ZQ_DATA_TYPE_INTEGER;
    slot.value.ZqValueStruct_u.intVal = s->granularOverlayMode;
    return 0;
}

int LoadEndClientIPAddrIntoPropList(ZQControlStruct *control, ZqControlStruct12 *controlRPC,
                                    ZQStatusList *status) {
    ZQSessionControlBlock *s = Session(control);
    return s ? AddIfSet(control, controlRPC, 60071, s->endClientIPAddress, status)
             : ZQ_RETURN_FATAL;
}

int LoadServiceMessageIntoPropList(ZQControlStruct *control, ZqControlStruct12 *controlRPC,
                                   ZQStatusList *status) {
    ZQSessionControlBlock *s = Session(control);
    return s ? AddIfSet(control, controlRPC, 60073, s->serviceMsg, status) : ZQ_RETURN_FATAL;
}

int LoadTenantIdIntoPropList(ZQControlStruct *control, ZqControlStruct12 *controlRPC,
                             ZQStatusList *status) {
    ZQSessionControlBlock *s = Session(control);
    return s ? AddIfSet(control, controlRPC, 60074, s->tenantId, status) : ZQ_RETURN_FATAL;
}

ZQBoolean ZQLoadRPCControlStructPropList(ZQControlStruct *control, ZqControlStruct12 *controlRPC,
                                         ZQStatusList *status) {
    using Step = int (*)(ZQControlStruct *, ZqControlStruct12 *, ZQStatusList *);
    static const Step kSteps[] = {ZQLoadGuidIntoPropList,
                                  ZQLoadImpersonatedUserIntoPropList,
                                  LoadTransactionHandleIntoPropList,
                                  LoadOverlayGroupIntoPropList,
                                  LoadGranularOverlayModeIntoPropList,
                                  LoadEndClientIPAddrIntoPropList,
                                  LoadServiceMessageIntoPropList,
                                  LoadTenantIdIntoPropList};
    if (Session(control) == nullptr) return FALSE;
    for (Step step : kSteps)
        if (step(control, controlRPC, status) != 0) return FALSE;
    return TRUE;
}

}  // extern "C"
