// The calls that work on the session alone: per-session settings read and changed through one
// table of variables, the text of a message number, and the server-side logging request.
#include <stddef.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>

#include <zq/messages.h>
#include <zq/session_config.h>

#include "core/session.h"
#include "recorder/recorded_call.h"
#include "status/status.h"
#include "text/mbutil.h"

namespace {

enum class Kind { kInt32, kUInt32, kFlag, kText, kTextPointer };

struct Variable {
    unsigned id;
    unsigned type;  // the value type the variable takes and gives
    Kind kind;
    size_t offset;  // of the member in the session block
    size_t limit;   // text bytes kept, terminator not counted
    bool settable, gettable;
};

#define MEMBER(m) offsetof(ZQSessionControlBlock, m)
constexpr unsigned kInt = ZQ_DATA_TYPE_INTEGER, kULong = ZQ_DATA_TYPE_ULONG,
                   kChar = ZQ_DATA_TYPE_CHAR;

const Variable kVariables[] = {
    {ZQ_SESS_CHUNK_RESPONSE_SIZE, kInt, Kind::kInt32, MEMBER(chunkResponseSize), 0, true, true},
    {ZQ_SESS_TIMEOUT_NORMAL, kInt, Kind::kInt32, MEMBER(timeoutNormal), 0, true, true},
    {ZQ_SESS_TIMEOUT_LONG, kInt, Kind::kInt32, MEMBER(timeoutLong), 0, true, true},
    {ZQ_SESS_TIMEOUT_XLONG, kInt, Kind::kInt32, MEMBER(timeoutXLong), 0, true, true},
    {ZQ_SESS_PRIVATE_RPC_SOCKET, kULong, Kind::kUInt32, MEMBER(rpcSocketNumber), 0, true, true},
    {ZQ_SESS_POOLED, kInt, Kind::kFlag, MEMBER(pooledSession), 0, true, true},
    {ZQ_SESS_CLIENT_TYPE, kInt, Kind::kUInt32, MEMBER(apiClientType), 0, true, true},
    {ZQ_SESS_VUI_TYPE, kInt, Kind::kUInt32, MEMBER(vuiType), 0, true, true},
    {ZQ_SESS_OVERRIDE_PREV_IP, kInt, Kind::kFlag, MEMBER(doOverrideExistingSession), 0, true, true},
    {ZQ_SESS_API_CMD_LOG, kChar, Kind::kTextPointer, MEMBER(apiCmdFileName), 0, false, true},
    {ZQ_SESS_API_RES_LOG, kChar, Kind::kTextPointer, MEMBER(apiResFileName), 0, false, true},
    {ZQ_SESS_DESIGN_OVERLAYGROUP, kChar, Kind::kText, MEMBER(designOverlayGroup), 254, true, true},
    {ZQ_SESS_OVERLAYGROUP, kChar, Kind::kText, MEMBER(overlayGroup), 254, true, true},
    {ZQ_SESS_GRANULAR_OVERLAY_MODE, kInt, Kind::kInt32, MEMBER(granularOverlayMode), 0, true, true},
    {ZQ_SESS_END_CLIENT_IP, kChar, Kind::kText, MEMBER(endClientIPAddress), 254, true, false},
    {ZQ_SESS_SERVICE_MESSAGE, kChar, Kind::kText, MEMBER(serviceMsg), 255, true, false},
    {ZQ_SESS_TENANT_ID, kChar, Kind::kText, MEMBER(tenantId), 30, true, true},
    {ZQ_SESS_MACHINE_SOURCE_ID, kChar, Kind::kText, MEMBER(machineSourceId), 128, true, true},
    {ZQ_SESS_DESIGN_OVERLAYGROUP_ALT, kChar, Kind::kText, MEMBER(designOverlayGroup), 254, true,
     true},
    {ZQ_SESS_OVERLAYGROUP_ALT, kChar, Kind::kText, MEMBER(overlayGroup), 254, true, true},
};
#undef MEMBER

const Variable *Find(unsigned id) {
    for (const Variable &v : kVariables)
        if (v.id == id) return &v;
    return nullptr;
}

template <typename T>
T *At(ZQSessionControlBlock *block, const Variable &v) {
    return reinterpret_cast<T *>(reinterpret_cast<char *>(block) + v.offset);
}

void StoreText(char *member, const char *text, size_t limit) {
    if (text == nullptr) {
        member[0] = '\0';
        return;
    }
    mbstrncpy(member, text, limit);
    member[limit] = '\0';
}

int ZQSetSessionVariable(ZQControlStruct *control, const Variable &v, const ZQValueStruct *value,
                         ZQStatusList *status) {
    if (status == nullptr) return ZQ_RETURN_BAD_STATUS;
    ZqResetStatusList(status);
    ZQSessionControlBlock *block = GetSessionControlBlockPtr(control, status);
    if (block == nullptr) return ZQ_RETURN_FATAL;
    if (value == nullptr || value->dataType != v.type) return ZQ_RETURN_ERROR;
    switch (v.kind) {
        case Kind::kInt32:
            *At<int32_t>(block, v) = value->u.intVal;
            // A chunk size outside what the chunked calls can work with is brought into range:
            // 0 would allocate nothing and tiny chunks would make an import loop without end.
            if (v.id == ZQ_SESS_CHUNK_RESPONSE_SIZE)
                *At<int32_t>(block, v) =
                    std::clamp<int32_t>(value->u.intVal, ZQ_MIN_CHUNK_SIZE, ZQ_MAX_CHUNK_SIZE);
            break;
        case Kind::kUInt32:
            *At<uint32_t>(block, v) =
                v.type == kULong ? value->u.ulongVal : static_cast<uint32_t>(value->u.intVal);
            break;
        case Kind::kFlag:
            if (v.id == ZQ_SESS_OVERRIDE_PREV_IP && value->u.intVal != 0 && value->u.intVal != 1)
                return ZQ_RETURN_ERROR;
            *At<ZQBoolean>(block, v) = static_cast<ZQBoolean>(value->u.intVal);
            break;
        case Kind::kText:
            StoreText(At<char>(block, v), value->u.charVal, v.limit);
            // The machine source id given by the caller also stands for the client's address.
            if (v.id == ZQ_SESS_MACHINE_SOURCE_ID && value->u.charVal)
                StoreText(block->ipAddress, value->u.charVal, v.limit);
            break;
        case Kind::kTextPointer:
            return ZQ_RETURN_ERROR;
    }
    return ZQ_RETURN_OK;
}

int ZQGetSessionVariable(ZQControlStruct *control, const Variable &v, ZQValueStruct *value,
                         ZQStatusList *status) {
    if (status == nullptr) return ZQ_RETURN_BAD_STATUS;
    ZqResetStatusList(status);
    ZQSessionControlBlock *block = GetSessionControlBlockPtr(control, status);
    if (block == nullptr) return ZQ_RETURN_FATAL;
    if (value == nullptr)
        return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NULL_ARGUMENT, nullptr);
    memset(value, 0, sizeof *value);
    value->dataType = v.type;
    const char *text = nullptr;
    switch (v.kind) {
        case Kind::kInt32:
            value->u.intVal = *At<int32_t>(block, v);
            return ZQ_RETURN_OK;
        case Kind::kUInt32:
            if (v.type == kULong)
                value->u.ulongVal = *At<uint32_t>(block, v);
            else
                value->u.intVal = static_cast<ZQLong32>(*At<uint32_t>(block, v));
            return ZQ_RETURN_OK;
        case Kind::kFlag:
            value->u.intVal = *At<ZQBoolean>(block, v);
            return ZQ_RETURN_OK;
        case Kind::kText:
            text = At<char>(block, v);
            break;
        case Kind::kTextPointer:
            text = *At<char *>(block, v);
            if (text == nullptr) return ZQ_RETURN_OK;  // not recording: no text
            break;
    }
    value->u.charVal = strdup(text);
    if (value->u.charVal == nullptr)
        return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_MEMORY,
                                 v.id == ZQ_SESS_TENANT_ID ? "occured for tenant Id" : nullptr);
    return ZQ_RETURN_OK;
}

int RefuseVariable(unsigned id, ZQStatusList *status) {
    ZQAddErrorMessageF(status, ZQ_RETURN_ERROR, ZQ_ERROR_BAD_SESSION_VARIABLE, "%u", id);
    return ZQ_RETURN_ERROR;
}

}  // namespace

extern "C" {

int ZQSetSessionConfiguration(ZQControlStruct *control, unsigned int variableId,
                              ZQValueStruct *variableValue, ZQStatusList *status) {
    if (GetSessionControlBlockPtr(control, status) == nullptr) return ZQ_RETURN_FATAL;
    ZqRecordedCall recorded(control);
    recorded.Command([&] { LogSetSessionConfiguration(variableId, variableValue); });
    const Variable *v = Find(variableId);
    if (v == nullptr || !v->settable)
        return recorded.End(RefuseVariable(variableId, status), status);
    return recorded.End(ZQSetSessionVariable(control, *v, variableValue, status), status);
}

int ZQGetSessionConfiguration(ZQControlStruct *control, unsigned int variableId,
                              ZQValueStruct *variableValue, ZQStatusList *status) {
    if (GetSessionControlBlockPtr(control, status) == nullptr) return ZQ_RETURN_FATAL;
    ZqRecordedCall recorded(control);
    recorded.Command([&] { LogGetSessionConfiguration(variableId); });
    const Variable *v = Find(variableId);
    if (v == nullptr || !v->gettable)
        return recorded.End(RefuseVariable(variableId, status), status);
    return recorded.End(ZQGetSessionVariable(control, *v, variableValue, status), status,
                        [&] { ZQAPIPrintResZQValueStruct("", variableValue); });
}

char *ZQGetTextForErrorMessage(int msgId) {
    auto *text = static_cast<char *>(malloc(ZQ_MESSAGE_BUFFER));
    if (text) ZQGetTextForMessage(msgId, text);
    return text;
}

int ZQSetLogging(ZQControlStruct *control, unsigned int logTypeMask, unsigned int whereToWriteMask,
                 FILE *filePtr, ZQStatusList *status) {
    if (status == nullptr) return ZQ_RETURN_BAD_STATUS;
    ZqResetStatusList(status);
    ZQSessionControlBlock *block = GetSessionControlBlockPtr(control, status);
    if (block == nullptr) return ZQ_RETURN_FATAL;
    block->zqLoggingInfo.logTypeMask = logTypeMask;
    block->zqLoggingInfo.whereToWriteMask = whereToWriteMask;
    block->zqLoggingInfo.filePtr = filePtr;
    return ZQ_RETURN_OK;
}

}  // extern "C"
