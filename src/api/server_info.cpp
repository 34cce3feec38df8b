// The exported server-information call, a row of the call frame. The session's first contact
// asks the server facts and the encryption information through the request core.
#include <zq/messages.h>
#include <zq/release.h>
#include <zq/server_info.h>

#include "api/call_frame.h"
#include "api/field_values.h"
#include "check/validate.h"
#include "core/request.h"
#include "recorder/recorded_call.h"

// The caller's server-information records and the wire's share one layout (the schema's layout
// pairs): the reply's list is handed to the caller as it was decoded.

extern "C" {

int ZQGetServerInfo(ZQControlStruct *control, ZQServerInfoRequestList *requestList,
                    ZQServerInfoList *serverInfo, ZQStatusList *status) {
    // A caller's request is checked before anything is sent; the session's own first contact
    // asks only for options it knows.
    static const zqapi::CallRow row = {
        "ZQGetServerInfo",     nullptr,
        ZQ_QUEUE_FAST,         zqapi::Wait::Normal,
        ZQ_ERROR_TIMEOUT_READ, [] { return ZqGetCoreStubs()->getServerInfo; }};
    struct Steps : zqapi::CallSteps<ZqGetServerInfo12In, ZqGetServerInfo12Out> {
        ZQServerInfoRequestList *requestList;
        ZQServerInfoList *serverInfo;
        void ClearOutputs() {
            if (serverInfo) serverInfo->numItems = 0;
        }
        int Check(ZQControlStruct *control, ZQStatusList *status) {
            int rc = ValidateZQControlStruct(control, status);
            if (rc < ZQ_RETURN_ERROR) rc = ValidateZQServerInfoRequestList(requestList, status);
            if (rc < ZQ_RETURN_ERROR && serverInfo == nullptr)
                rc = ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NULL_ARGUMENT, "");
            return rc;
        }
        void Record() { LogGetServerInfo(requestList); }
        void Fill(ZqGetServerInfo12In *arg) { arg->requestList = zqpairs::Lend(requestList); }
        void Print() { ZQAPIPrintResZQServerInfoList(serverInfo); }
        int Move(ZqGetServerInfo12Out *out, ZQControlStruct *, ZQStatusList *status) {
            bool moved = zqapi::ServerInfoToCaller(&out->serverInfoList);
            zqpairs::Move(serverInfo, &out->serverInfoList);
            return moved ? 0 : ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_MEMORY, "");
        }
    } steps;
    steps.requestList = requestList;
    steps.serverInfo = serverInfo;
    return zqapi::RunCall(row, control, status, steps);
}

}  // extern "C"
