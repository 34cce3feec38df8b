// The server administration calls: a process run on the server, the server's settings and
// full-text settings, its statistics, the text of a definition, signals and the check of a
// client's cached form data; each is its row and the steps in which it differs from the frame.
// Relies on the frame, the validators and the in-place name-list converter.
#include <stdlib.h>
#include <string.h>

#include <zq/admin.h>
#include <zq/release.h>

#include <openssl/crypto.h>

#include "api/admin_internal.h"
#include "api/admin_records.h"
#include "api/call_frame.h"
#include "api/field_values.h"
#include "base/record_alloc.h"
#include "check/validate.h"
#include "core/connection.h"
#include "recorder/admin_writers.h"
#include "recorder/recorder.h"
#include "records/copy.h"
#include "versions/converters.h"
#include "versions/password_forms.h"

namespace {

using zqapi::CallRow;
using zqapi::CallSteps;
using zqapi::StubOf;
using zqapi::Wait;

// The server-information options of an upgrade, which may take long.
constexpr unsigned kUpgradeMode = 355, kUpgradeAdminUser = 357;

const CallRow kExecuteProcess = {"ZQExecuteProcess", StubOf(zqexecuteprocess_21), ZQ_QUEUE_LIST,
                                 Wait::Normal,       ZQ_ERROR_TIMEOUT_CHANGE,     nullptr,
                                 ZQ_QUEUE_FAST};
const CallRow kGetFullTextInfo = {"ZQGetFullTextInfo", StubOf(zqgetfulltextinfo_21), ZQ_QUEUE_FAST,
                                  Wait::Normal, ZQ_ERROR_TIMEOUT_READ};
const CallRow kSetServerInfo = {"ZQSetServerInfo", StubOf(zqsetserverinfo_21), ZQ_QUEUE_ADMIN,
                                Wait::Normal, ZQ_ERROR_TIMEOUT_CHANGE};
const CallRow kSetFullTextInfo = {"ZQSetFullTextInfo", StubOf(zqsetfulltextinfo_21), ZQ_QUEUE_ADMIN,
                                  Wait::Long, ZQ_ERROR_TIMEOUT_CHANGE};
const CallRow kGetServerStatistics = {"ZQGetServerStatistics", StubOf(zqgetserverstatistics_21),
                                      ZQ_QUEUE_FAST, Wait::Normal, ZQ_ERROR_TIMEOUT_READ};
const CallRow kGetStructureText = {"XZQGetStructureText", StubOf(zqgetstructuretext_21),
                                   ZQ_QUEUE_FAST, Wait::Normal, ZQ_ERROR_TIMEOUT_READ};
const CallRow kSignal = {"ZQSignal", StubOf(zqsignal_21), ZQ_QUEUE_FAST, Wait::Normal,
                         ZQ_ERROR_TIMEOUT_READ};
const CallRow kValidateFormCache = {"ZQValidateFormCache", StubOf(zqvalidateformcache_21),
                                    ZQ_QUEUE_FAST, Wait::Normal, ZQ_ERROR_TIMEOUT_READ};

int NoMemory(ZQStatusList *status) {
    return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_MEMORY, "");
}

static_assert(sizeof(ZQSignalStruct) == sizeof(ZqSignalStruct9));

struct ExecuteProcessSteps : CallSteps<ZqExecuteProcess12In, ZqExecuteProcess12Out> {
    char *command;
    int *returnStatus;
    char **returnString;
    void ClearOutputs() {
        if (returnStatus) *returnStatus = 0;
        if (returnString) *returnString = nullptr;
    }
    int Check(ZQControlStruct *control, ZQStatusList *status) {
        int rc = ValidateZQControlStruct(control, status);
        if (rc < ZQ_RETURN_ERROR && command == nullptr)
            rc = ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_BAD_PROCESS, "");
        return rc;
    }
    void Record() { LogExecuteProcess(command, returnStatus); }
    void Fill(ZqExecuteProcess12In *arg) {
        arg->command = command;
        arg->mask = (returnStatus || returnString) ? 1 : 0;
    }
    int Move(ZqExecuteProcess12Out *out, ZQControlStruct *, ZQStatusList *status) {
        if (returnStatus) *returnStatus = out->returnStatus;
        if (returnString == nullptr) {
            free(out->returnString.returnString_val);
            out->returnString = {0, nullptr};
            return 0;
        }
        *returnString = zqapi::TakeCountedText(&out->returnString.returnString_val,
                                               &out->returnString.returnString_len);
        return *returnString ? 0 : NoMemory(status);
    }
    void Print() {
        if (returnStatus) ZQAPIPrintResInt("Return Status:", *returnStatus);
        if (returnString) ZQAPIPrintResChar("Process Output:", *returnString);
    }
};

struct GetFullTextInfoSteps : CallSteps<ZqGetFullTextInfo12In, ZqGetFullTextInfo12Out> {
    ZQFullTextInfoRequestList *requestList;
    ZQFullTextInfoList *fullTextInfo;
    void ClearOutputs() {
        if (fullTextInfo) fullTextInfo->numItems = 0;
    }
    int Check(ZQControlStruct *control, ZQStatusList *status) {
        int rc = ValidateZQControlStruct(control, status);
        if (rc < ZQ_RETURN_ERROR) rc = ValidateZQFullTextInfoRequestList(requestList, status);
        if (rc < ZQ_RETURN_ERROR && fullTextInfo == nullptr)
            rc = ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_RESULT_LIST, "");
        return rc;
    }
    void Record() { LogGetFullTextInfo(requestList); }
    void Fill(ZqGetFullTextInfo12In *arg) {
        arg->requestList = zqapi::LendSameLayout<ZqFullTextInfoRequestList>(requestList);
    }
    int Move(ZqGetFullTextInfo12Out *out, ZQControlStruct *, ZQStatusList *status) {
        bool ok = zqapi::FullTextToCaller(&out->fullTextInfoList);
        zqapi::MoveSameLayout(fullTextInfo, &out->fullTextInfoList);
        return ok ? 0 : NoMemory(status);
    }
    void Print() { ZQAPIPrintResZQFullTextInfoList(fullTextInfo); }
};

// The settings as they are sent: a copy of the caller's, whose password texts the password step
// replaces with their enciphered forms, so the caller's list (its texts wherever the caller keeps
// them) is neither released nor changed. Its texts are wiped with it.
class SentSettings {
  public:
    SentSettings() = default;
    SentSettings(const SentSettings &) = delete;
    SentSettings &operator=(const SentSettings &) = delete;
    ~SentSettings() {
        for (unsigned i = 0; i < list_.numItems; ++i) {
            ZQValueStruct &v = list_.serverInfoList[i].value;
            if (v.dataType == ZQ_DATA_TYPE_CHAR && v.u.charVal)
                OPENSSL_cleanse(v.u.charVal, strlen(v.u.charVal));
        }
        FreeZQServerInfoList(&list_, FALSE);
    }
    int Load(const ZQServerInfoList &from, ZQStatusList *status) {
        list_.serverInfoList = static_cast<ZQServerInfoStruct *>(
            ZqRecordCalloc(from.numItems, sizeof(ZQServerInfoStruct)));
        if (list_.serverInfoList == nullptr) return NoMemory(status);
        for (; list_.numItems < from.numItems; ++list_.numItems) {
            const ZQServerInfoStruct &item = from.serverInfoList[list_.numItems];
            ZQServerInfoStruct &copy = list_.serverInfoList[list_.numItems];
            copy.operation = item.operation;
            if (CopyZQValueStruct(&copy.value, &item.value) != 0) return NoMemory(status);
        }
        return 0;
    }
    ZQServerInfoList *List() { return &list_; }

  private:
    ZQServerInfoList list_ = {0, nullptr};
};

// The check layer enciphers password settings for servers of protocol 10 and later with the
// record converters' version-10 ciphers, which it cannot reach itself: the call puts them in
// once, before its first check.
void InstallPasswordCiphers() {
    static const bool installed =
        (ZqSetServerInfoPasswordCiphers(EncryptVersion10Password,
                                        EncryptVersion10NamePrefixedTargetPassword),
         true);
    (void)installed;
}

struct SetServerInfoSteps : CallSteps<ZqSetServerInfo12In, ZqStatusOnly12Out> {
    ZQServerInfoList *serverInfo;
    SentSettings sent;
    int Check(ZQControlStruct *control, ZQStatusList *status) {
        int rc = ValidateZQControlStruct(control, status);
        if (rc < ZQ_RETURN_ERROR) rc = ValidateZQServerInfoList(serverInfo, status);
        if (rc < ZQ_RETURN_ERROR) rc = sent.Load(*serverInfo, status);
        if (rc >= ZQ_RETURN_ERROR) return rc;
        ZQBoolean connected = FALSE;
        unsigned version = GetServerProtocolVersion(control, ZQ_API_CALL, &connected);
        if (!connected && ZqServerInfoHoldsPasswords(sent.List())) {
            // Before the session's first contact with the server its version reads as the
            // newest: the contact is made here, so that the passwords take the form of the
            // version the server speaks. The frame's own load then finds the server met; a
            // contact that fails ends the call as a failed check does, before anything is
            // recorded or sent.
            ZqControlStruct12 contact = {};
            rc = ZQLoadRPCControlStruct(control, ZQ_QUEUE_ADMIN, ZQ_API_CALL, &contact, status);
            if (rc >= ZQ_RETURN_ERROR) return rc;
            version = GetServerProtocolVersion(control, ZQ_API_CALL, &connected);
        }
        InstallPasswordCiphers();
        return CheckPasswordInServerInfoList(sent.List(), version, status);
    }
    void Record() { LogSetServerInfo(sent.List()); }
    void Fill(ZqSetServerInfo12In *arg) { arg->serverInfoList = zqpairs::Lend(sent.List()); }
};

struct SetFullTextInfoSteps : CallSteps<ZqSetFullTextInfo12In, ZqStatusOnly12Out> {
    ZQFullTextInfoList *fullTextInfo;
    zqapi::WireValues values;
    ZqFullTextInfoList sent = {0, nullptr};
    int Check(ZQControlStruct *control, ZQStatusList *status) {
        int rc = ValidateZQControlStruct(control, status);
        if (rc < ZQ_RETURN_ERROR) rc = ValidateZQFullTextInfoList(fullTextInfo, status);
        return rc;
    }
    void Record() { LogSetFullTextInfo(fullTextInfo); }
    int Prepare(ZQControlStruct *, ZQStatusList *status) {
        return values.FullText(fullTextInfo, &sent) ? 0 : NoMemory(status);
    }
    void Fill(ZqSetFullTextInfo12In *arg) { arg->fullTextInfoList = sent; }
};

struct GetServerStatisticsSteps : CallSteps<ZqGetServerInfo12In, ZqGetServerInfo12Out> {
    ZQServerInfoRequestList *requestList;
    ZQServerInfoList *serverInfo;
    void ClearOutputs() {
        if (serverInfo) serverInfo->numItems = 0;
    }
    int Check(ZQControlStruct *control, ZQStatusList *status) {
        int rc = ValidateZQControlStruct(control, status);
        if (rc < ZQ_RETURN_ERROR) rc = ValidateZQServerInfoRequestList2(requestList, status);
        if (rc < ZQ_RETURN_ERROR && serverInfo == nullptr)
            rc = ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_RESULT_LIST, "");
        return rc;
    }
    void Record() { LogGetServerStatistics(requestList); }
    void Fill(ZqGetServerInfo12In *arg) { arg->requestList = zqpairs::Lend(requestList); }
    int Move(ZqGetServerInfo12Out *out, ZQControlStruct *, ZQStatusList *status) {
        bool ok = zqapi::ServerInfoToCaller(&out->serverInfoList);
        zqpairs::Move(serverInfo, &out->serverInfoList);
        return ok ? 0 : NoMemory(status);
    }
    void Print() { ZQAPIPrintResZQServerInfoList2(serverInfo); }
};

struct GetStructureTextSteps : CallSteps<ZqGetStructureText12In, ZqStatusBuffer12Out> {
    unsigned int textType, objType;
    char *objName;
    ZQInternalId objId;
    char *text;
    char **textBuf;
    void ClearOutputs() {
        if (textBuf) *textBuf = nullptr;
    }
    void Fill(ZqGetStructureText12In *arg) {
        static char kEmpty[] = "";
        arg->textType = textType;
        arg->objType = objType;
        arg->objName = objName ? objName : kEmpty;
        arg->objId = objId;
        // No text is sent as the empty text.
        arg->Text.Text_val = text ? text : kEmpty;
        arg->Text.Text_len = text ? static_cast<u_int>(strlen(text)) : 0;
    }
    int Move(ZqStatusBuffer12Out *out, ZQControlStruct *, ZQStatusList *status) {
        if (textBuf == nullptr) {
            free(out->outputBuf.ZqGuardedBytes_val);
            out->outputBuf = {0, nullptr};
            return 0;
        }
        *textBuf = zqapi::TakeCountedText(&out->outputBuf.ZqGuardedBytes_val,
                                          &out->outputBuf.ZqGuardedBytes_len);
        return *textBuf ? 0 : NoMemory(status);
    }
};

struct SignalSteps : CallSteps<ZqSignal12In, ZqStatusOnly12Out> {
    ZQSignalList *signalList;
    int Check(ZQControlStruct *control, ZQStatusList *status) {
        int rc = ValidateZQControlStruct(control, status);
        if (rc < ZQ_RETURN_ERROR) rc = ValidateZQSignalList(signalList, status);
        return rc;
    }
    void Record() { LogSignal(signalList); }
    void Fill(ZqSignal12In *arg) {
        arg->signalList = zqapi::LendSameLayout<ZqSignalList9>(signalList);
    }
};

// The changed menus or guides of the form cache: text strings on the wire, a name list for the
// caller; a failed conversion is reported with its number.
void TakeSinceList(ZQNameList *to, ZqTextStringList *from, ZQStatusList *status) {
    if (to == nullptr) return zqapi::Drop(xdr_ZqTextStringList, from);
    int rc = convert8TslToZQNameList(from);
    if (rc != 0) {
        ZQAddErrorMessage(status, ZQ_RETURN_ERROR, rc, "");
        return;
    }
    zqapi::MoveSameLayout(to, from);
}

struct ValidateFormCacheSteps : CallSteps<ZqValidateFormCache12In, ZqValidateFormCache12Out> {
    char *form;
    ZQTimestamp mostRecentActLink, mostRecentMenu, mostRecentGuide;
    ZQTimestamp *formLastModified;
    int *numActLinkOnForm, *numActLinkSince;
    ZQNameList *menuSinceList;
    ZQTimestamp *groupsLastChanged, *userLastChanged;
    ZQNameList *guideSinceList;
    void ClearOutputs() {
        for (ZQTimestamp *t : {formLastModified, groupsLastChanged, userLastChanged})
            if (t) *t = 0;
        for (int *n : {numActLinkOnForm, numActLinkSince})
            if (n) *n = 0;
        for (ZQNameList *l : {menuSinceList, guideSinceList})
            if (l) *l = {0, nullptr};
    }
    int Check(ZQControlStruct *control, ZQStatusList *status) {
        return ValidateZQControlStruct(control, status);
    }
    void Record() {
        LogValidateFormCache(form, mostRecentActLink, mostRecentMenu, mostRecentGuide);
    }
    void Fill(ZqValidateFormCache12In *arg) {
        static char kEmpty[] = "";
        arg->form = form ? form : kEmpty;
        arg->mostRecentActLink = mostRecentActLink;
        arg->mostRecentMenu = mostRecentMenu;
        arg->mostRecentGuide = mostRecentGuide;
    }
    int Move(ZqValidateFormCache12Out *out, ZQControlStruct *, ZQStatusList *status) {
        if (formLastModified) *formLastModified = out->formLastModified;
        if (numActLinkOnForm) *numActLinkOnForm = out->numActLinkOnForm;
        if (numActLinkSince) *numActLinkSince = out->numActLinkSince;
        if (groupsLastChanged) *groupsLastChanged = out->groupsLastChanged;
        if (userLastChanged) *userLastChanged = out->userLastChanged;
        TakeSinceList(menuSinceList, &out->menuSinceList, status);
        TakeSinceList(guideSinceList, &out->guideSinceList, status);
        return 0;
    }
    void Print() {
        if (formLastModified) ZQAPIPrintResZQTimestamp("Form Last Changed:", *formLastModified);
        if (numActLinkOnForm) ZQAPIPrintResInt("Number Active Links:", *numActLinkOnForm);
        if (numActLinkSince) ZQAPIPrintResInt("Number Changed Active Links:", *numActLinkSince);
        if (menuSinceList) ZQAPIPrintResZQNameList("Changed Menu List:", "   ", menuSinceList);
        if (groupsLastChanged) ZQAPIPrintResZQTimestamp("Groups Last Changed:", *groupsLastChanged);
        if (userLastChanged) ZQAPIPrintResZQTimestamp("User Last Changed:", *userLastChanged);
        if (guideSinceList) ZQAPIPrintResZQNameList("Changed Guide List:", "   ", guideSinceList);
    }
};

}  // namespace

extern "C" {

int ZQExecuteProcess(ZQControlStruct *control, char *command, int *returnStatus,
                     char **returnString, ZQStatusList *status) {
    ExecuteProcessSteps steps;
    steps.command = command;
    steps.returnStatus = returnStatus;
    steps.returnString = returnString;
    return zqapi::RunCall(kExecuteProcess, control, status, steps);
}

int ZQGetFullTextInfo(ZQControlStruct *control, ZQFullTextInfoRequestList *requestList,
                      ZQFullTextInfoList *fullTextInfo, ZQStatusList *status) {
    GetFullTextInfoSteps steps;
    steps.requestList = requestList;
    steps.fullTextInfo = fullTextInfo;
    return zqapi::RunCall(kGetFullTextInfo, control, status, steps);
}

int ZQSetServerInfo(ZQControlStruct *control, ZQServerInfoList *serverInfo, ZQStatusList *status) {
    CallRow row = kSetServerInfo;
    unsigned n = serverInfo && serverInfo->serverInfoList ? serverInfo->numItems : 0;
    for (unsigned i = 0; i < n; ++i) {
        unsigned option = serverInfo->serverInfoList[i].operation;
        if (option == kUpgradeMode || option == kUpgradeAdminUser) row.wait = Wait::XLong;
    }
    SetServerInfoSteps steps;
    steps.serverInfo = serverInfo;
    return zqapi::RunCall(row, control, status, steps);
}

int ZQSetFullTextInfo(ZQControlStruct *control, ZQFullTextInfoList *fullTextInfo,
                      ZQStatusList *status) {
    SetFullTextInfoSteps steps;
    steps.fullTextInfo = fullTextInfo;
    return zqapi::RunCall(kSetFullTextInfo, control, status, steps);
}

int ZQGetServerStatistics(ZQControlStruct *control, ZQServerInfoRequestList *requestList,
                          ZQServerInfoList *serverInfo, ZQStatusList *status) {
    GetServerStatisticsSteps steps;
    steps.requestList = requestList;
    steps.serverInfo = serverInfo;
    return zqapi::RunCall(kGetServerStatistics, control, status, steps);
}

int XZQGetStructureText(ZQControlStruct *control, unsigned int textType, unsigned int objType,
                        char *objName, ZQInternalId objId, char *Text, char **textBuf,
                        ZQStatusList *status) {
    GetStructureTextSteps steps;
    steps.textType = textType;
    steps.objType = objType;
    steps.objName = objName;
    steps.objId = objId;
    steps.text = Text;
    steps.textBuf = textBuf;
    return zqapi::RunUnrecorded(kGetStructureText, control, status, steps);
}

int ZQSignal(ZQControlStruct *control, ZQSignalList *signalList, ZQStatusList *status) {
    SignalSteps steps;
    steps.signalList = signalList;
    return zqapi::RunCall(kSignal, control, status, steps);
}

int ZQValidateFormCache(ZQControlStruct *control, char *form, ZQTimestamp mostRecentActLink,
                        ZQTimestamp mostRecentMenu, ZQTimestamp mostRecentGuide,
                        ZQTimestamp *formLastModified, int *numActLinkOnForm, int *numActLinkSince,
                        ZQNameList *menuSinceList, ZQTimestamp *groupsLastChanged,
                        ZQTimestamp *userLastChanged, ZQNameList *guideSinceList,
                        ZQStatusList *status) {
    ValidateFormCacheSteps steps;
    steps.form = form;
    steps.mostRecentActLink = mostRecentActLink;
    steps.mostRecentMenu = mostRecentMenu;
    steps.mostRecentGuide = mostRecentGuide;
    steps.formLastModified = formLastModified;
    steps.numActLinkOnForm = numActLinkOnForm;
    steps.numActLinkSince = numActLinkSince;
    steps.menuSinceList = menuSinceList;
    steps.groupsLastChanged = groupsLastChanged;
    steps.userLastChanged = userLastChanged;
    steps.guideSinceList = guideSinceList;
    return zqapi::RunCall(kValidateFormCache, control, status, steps);
}

}  // extern "C"
