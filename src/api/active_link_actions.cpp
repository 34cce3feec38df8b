// The SQL and process actions of active links, run by the server for the caller. When the
// server answers that the action belongs to another server (note 9100 with "<length>\<server>
// <separator><command>"), the call runs the command on that server itself, under a private copy
// of the caller's control record with that server's name and no cache id: the caller's user and
// password go to the server the answer names. A command that begins with "+" carries a password
// in the form of the first server's protocol version, which is put into the form of the other's.
// On that road the SQL call leaves *returnCommand as the caller passed it, the process call sets
// it to NULL.
#include <openssl/crypto.h>

#include <string>

#include <zq/transfer.h>

#include "api/active_link_redirect.h"
#include "api/field_values.h"
#include "api/workflow_family.h"
#include "core/connection.h"
#include "versions/password_forms.h"

namespace zqapi::wf {

namespace {

constexpr unsigned kServerVersionOption = 4;

const CallRow kSQLForLink = {"ZQGetListSQLForActiveLink",
                             StubOf(zqgetlistsqlforactivelink_21),
                             ZQ_QUEUE_LIST,
                             Wait::Long,
                             ZQ_ERROR_TIMEOUT_READ,
                             nullptr,
                             ZQ_QUEUE_FAST};
const CallRow kProcessForLink = {"ZQExecuteProcessForActiveLink",
                                 StubOf(zqexecuteprocessforactivelink_21),
                                 ZQ_QUEUE_LIST,
                                 Wait::Normal,
                                 ZQ_ERROR_TIMEOUT_CHANGE,
                                 nullptr,
                                 ZQ_QUEUE_FAST};
// The plain process call the redirection runs on the other server (the SQL one is ZQGetListSQL).
// Every call here keeps the reply's cache id on the fast queue (the servers of protocol 7 on,
// which are all it speaks to).
const CallRow kProcess = {"ZQExecuteProcess", StubOf(zqexecuteprocess_21), ZQ_QUEUE_LIST,
                          Wait::Normal,       ZQ_ERROR_TIMEOUT_CHANGE,     nullptr,
                          ZQ_QUEUE_FAST};

unsigned ProtocolOf(ZQControlStruct *control) {
    ZQBoolean connected = FALSE;
    return GetServerProtocolVersion(control, ZQ_API_CALL, &connected);
}

// ---- the plain calls on the other server ----
static_assert(sizeof(ZQValueListList) == sizeof(ZqValueListList));

// The plain process call (its exported form belongs to the server administration calls).
struct ProcessSteps : CallSteps<ZqExecuteProcess12In, ZqExecuteProcess12Out> {
    const char *command;
    int *returnStatus;
    char **returnString;
    void ClearOutputs() {
        if (returnStatus) *returnStatus = 0;
        if (returnString) *returnString = nullptr;
    }
    void Record() { LogExecuteProcess(command, returnStatus); }
    void Fill(ZqExecuteProcess12In *arg) {
        arg->command = const_cast<char *>(command);
        arg->mask = (returnStatus || returnString) ? 1 : 0;
    }
    int Move(ZqExecuteProcess12Out *out, ZQControlStruct *, ZQStatusList *) {
        if (returnStatus) *returnStatus = out->returnStatus;
        if (returnString) {
            *returnString = out->returnString.returnString_val;
            out->returnString = {0, nullptr};
        }
        return 0;
    }
    void Print() {
        if (returnStatus) ZQAPIPrintResInt("Return Status:", *returnStatus);
        if (returnString) ZQAPIPrintResChar("Process Output:", *returnString);
    }
};

// The action's command run on the server the redirection names.
struct Redirect {
    std::string server, command;
    ZQControlStruct other;
    ~Redirect() { OPENSSL_cleanse(&other, sizeof other); }
    // Prepares the private control record and the command; 0 or the result that ends the call.
    int Prepare(ZQControlStruct *control, const std::string &text, ZQStatusList *status) {
        if (!zqapi::ParseRedirect(text, &server, &command))
            return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_BAD_TEXT_FORMAT,
                                     text.c_str());
        other = *control;
        other.cacheId = 0;
        memset(other.server, 0, sizeof other.server);
        memcpy(other.server, server.data(), server.size());
        if (command.empty() || command[0] != '+') return 0;
        unsigned from = ProtocolOf(control);
        // Asking the server's version connects to it.
        unsigned option = kServerVersionOption;
        ZQServerInfoRequestList request = {1, &option};
        ZQServerInfoList info = {0, nullptr};
        ZQStatusList local = {0, nullptr};
        int rc = ZQGetServerInfo(&other, &request, &info, &local);
        bool empty = info.numItems == 0;
        FreeZQServerInfoList(&info, FALSE);
        if (rc >= ZQ_RETURN_ERROR || empty) {
            *status = local;
            return rc >= ZQ_RETURN_ERROR ? rc : ZQ_RETURN_ERROR;
        }
        FreeZQStatusList(&local, FALSE);
        rc = zqapi::ConvertRedirectPassword(&command, from, ProtocolOf(&other));
        if (rc != 0) return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, rc, "");
        return 0;
    }
};

// The plain call run on the server the text names: run(private control record, command).
template <typename Run>
int RunRedirected(ZQControlStruct *control, const std::string &text, ZQStatusList *status,
                  Run run) {
    Redirect redirect;
    int rc = redirect.Prepare(control, text, status);
    if (rc >= ZQ_RETURN_ERROR) return rc;
    rc = run(&redirect.other, &redirect.command[0]);
    OPENSSL_cleanse(&redirect.command[0], redirect.command.size());
    return rc;
}

// What is left of an answer after its messages were taken (all of it after a redirection).
template <typename Out>
void DropAnswer(Out *out) {
    auto control = out->control;
    memset(&out->control, 0, sizeof out->control);
    xdr_free(XdrOf(out), reinterpret_cast<char *>(out));
    memset(out, 0, sizeof *out);
    out->control = control;
}

// The caller's cache id and time, which a redirected answer does not change.
struct Kept {
    ZQLong32 cacheId = 0;
    ZQTimestamp operationTime = 0;
    void Keep(const ZQControlStruct *control) {
        cacheId = control->cacheId;
        operationTime = control->operationTime;
    }
    void Restore(ZQControlStruct *control) const {
        control->cacheId = cacheId;
        control->operationTime = operationTime;
    }
};

// The redirection's text when the answer holds note 9100.
bool Redirected(const ZqStatusList6 &list) {
    for (u_int i = 0; i < list.ZqStatusList6_len; ++i)
        if (list.ZqStatusList6_val[i].messageNum == ZQ_NOTE_OTHER_SERVER) return true;
    return false;
}

struct SQLForLinkSteps : CallSteps<ZqGetListSQLForActiveLink12In, ZqGetListSQLForActiveLink12Out> {
    const char *actlinkName;
    unsigned actionIndex;
    int actionType;
    ZQTimestamp timestamp;
    ZQFieldValueList *keywordList, *parameterList;
    unsigned maxRetrieve;
    ZQValueListList *rows;
    unsigned *numMatches;
    char **returnCommand;
    bool redirected = false;
    Kept kept;
    WireValues values;
    ZqFieldValueList keywords = {0, nullptr}, sentParameters = {0, nullptr};
    void ClearOutputs() {
        if (rows) rows->numItems = 0;
    }
    int Prepare(ZQControlStruct *control, ZQStatusList *status) {
        kept.Keep(control);
        bool ok = values.FieldValues(keywordList, &keywords) &&
                  values.FieldValues(parameterList, &sentParameters);
        return ok ? 0 : ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_MEMORY, "");
    }
    int Check(ZQControlStruct *control, ZQStatusList *status) {
        int rc = ValidateZQControlStruct(control, status);
        if (rc < ZQ_RETURN_ERROR && rows == nullptr)
            rc = ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_RESULT_LIST, "");
        return rc;
    }
    void Record() {
        const void *items[] = {nullptr,    actlinkName,  &actionIndex,  &actionType,
                               &timestamp, keywordList,  parameterList, &maxRetrieve,
                               numMatches, returnCommand};
        Log(kSQLForLink.name, items);
    }
    void Fill(ZqGetListSQLForActiveLink12In *arg) {
        strncpy(arg->actlinkName, actlinkName ? actlinkName : "", sizeof arg->actlinkName - 1);
        arg->actionIndex = actionIndex;
        arg->actionType = actionType;
        arg->timestamp = timestamp;
        arg->keywordList = keywords;
        arg->parameterList = sentParameters;
        arg->maxRetrieve = maxRetrieve;
        arg->mask = (numMatches ? 0x1 : 0) | (returnCommand ? 0x2 : 0);
    }
    int Move(ZqGetListSQLForActiveLink12Out *out, ZQControlStruct *control, ZQStatusList *status) {
        if (Redirected(out->status)) {
            redirected = true;
            kept.Restore(control);
            std::string text;
            ZqValueListList &list = out->valueListList;
            if (list.ZqValueListList_len > 0 && list.ZqValueListList_val[0].ZqValueList_len > 0 &&
                list.ZqValueListList_val[0].ZqValueList_val[0].dataType == ZQ_DATA_TYPE_CHAR &&
                list.ZqValueListList_val[0].ZqValueList_val[0].ZqValueStruct_u.charVal)
                text = list.ZqValueListList_val[0].ZqValueList_val[0].ZqValueStruct_u.charVal;
            DropAnswer(out);
            return RunRedirected(control, text, status, [&](ZQControlStruct *other, char *command) {
                return ZQGetListSQL(other, command, maxRetrieve, rows, numMatches, status);
            });
        }
        memcpy(rows, &out->valueListList, sizeof *rows);
        memset(&out->valueListList, 0, sizeof out->valueListList);
        if (numMatches) *numMatches = out->numMatches;
        if (returnCommand) {
            *returnCommand = out->returnCommand.returnCommand_val;
            out->returnCommand = {0, nullptr};
        }
        return 0;
    }
    // The redirected call merged its own messages; the first server's are dropped.
    void Merge(ZqGetListSQLForActiveLink12Out *out, ZQStatusList *status) {
        if (!redirected) MergeZQStatusLists(zqpairs::View(&out->status), status, status);
        DropAnswer(out);
    }
    void Print() {
        if (redirected) return;
        ZQAPIPrintResZQValueListList(rows);
        if (numMatches) ZQAPIPrintResInt("Number of Matches:", static_cast<int>(*numMatches));
        if (returnCommand) ZQAPIPrintResChar("Returned Command:", *returnCommand);
    }
};

struct ProcessForLinkSteps
    : CallSteps<ZqExecuteProcessForActiveLink12In, ZqExecuteProcessForActiveLink12Out> {
    const char *actlinkName;
    unsigned actionIndex;
    int actionType;
    ZQInternalId fieldId;
    ZQTimestamp timestamp;
    ZQFieldValueList *keywordList, *parameterList;
    int *returnStatus;
    char **returnString;
    char **returnCommand;
    FieldValueCopy parameters;
    bool redirected = false;
    void ClearOutputs() {
        if (returnCommand) *returnCommand = nullptr;
    }
    int Check(ZQControlStruct *control, ZQStatusList *status) {
        return ValidateZQControlStruct(control, status);
    }
    void Record() {
        LogExecuteProcessForActiveLink(actlinkName, actionIndex, actionType, fieldId, timestamp,
                                       keywordList, parameterList, returnStatus,
                                       returnCommand ? TRUE : FALSE);
    }
    // The parameters go out as a copy whose passwords are in the server's form.
    Kept kept;
    WireValues values;
    ZqFieldValueList keywords = {0, nullptr};
    int Prepare(ZQControlStruct *control, ZQStatusList *status) {
        kept.Keep(control);
        if (!values.FieldValues(keywordList, &keywords))
            return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_MEMORY, "");
        return parameters.Load(parameterList, 0, ProtocolOf(control), status);
    }
    void Fill(ZqExecuteProcessForActiveLink12In *arg) {
        strncpy(arg->actlinkName, actlinkName ? actlinkName : "", sizeof arg->actlinkName - 1);
        arg->actionIndex = actionIndex;
        arg->actionType = actionType;
        arg->fieldId = static_cast<int>(fieldId);
        arg->timestamp = timestamp;
        arg->keywordList = keywords;
        arg->parameterList = parameters.Wire();
        arg->mask = ((returnStatus || returnString) ? 0x1 : 0) | (returnCommand ? 0x2 : 0);
    }
    int Move(ZqExecuteProcessForActiveLink12Out *out, ZQControlStruct *control,
             ZQStatusList *status) {
        if (Redirected(out->status)) {
            redirected = true;
            kept.Restore(control);
            std::string text =
                out->returnString.returnString_val ? out->returnString.returnString_val : "";
            DropAnswer(out);
            return RunRedirected(control, text, status, [&](ZQControlStruct *other, char *command) {
                ProcessSteps call;
                call.command = command;
                call.returnStatus = returnStatus;
                call.returnString = returnString;
                return RunCall(kProcess, other, status, call);
            });
        }
        if (returnStatus) *returnStatus = out->returnStatus;
        if (returnString) {
            *returnString = out->returnString.returnString_val;
            out->returnString = {0, nullptr};
        }
        if (returnCommand) {
            *returnCommand = out->returnCommand.returnCommand_val;
            out->returnCommand = {0, nullptr};
        }
        return 0;
    }
    void Merge(ZqExecuteProcessForActiveLink12Out *out, ZQStatusList *status) {
        if (!redirected) MergeZQStatusLists(zqpairs::View(&out->status), status, status);
        DropAnswer(out);
    }
    void Print() {
        if (redirected) return;
        if (returnStatus) ZQAPIPrintResInt("Return Status:", *returnStatus);
        if (returnString) ZQAPIPrintResChar("Process Output:", *returnString);
        if (returnCommand) ZQAPIPrintResChar("Returned Command:", *returnCommand);
    }
};

}  // namespace

}  // namespace zqapi::wf

extern "C" {

int ZQGetListSQLForActiveLink(ZQControlStruct *control, char *actlinkName, unsigned int actionIndex,
                              int actionType, ZQTimestamp timestamp, ZQFieldValueList *keywordList,
                              ZQFieldValueList *parameterList, unsigned int maxRetrieve,
                              ZQValueListList *valueListList, unsigned int *numMatches,
                              char **returnCommand, ZQStatusList *status) {
    zqapi::wf::SQLForLinkSteps call;
    call.actlinkName = actlinkName;
    call.actionIndex = actionIndex;
    call.actionType = actionType;
    call.timestamp = timestamp;
    call.keywordList = keywordList;
    call.parameterList = parameterList;
    call.maxRetrieve = maxRetrieve;
    call.rows = valueListList;
    call.numMatches = numMatches;
    call.returnCommand = returnCommand;
    return zqapi::RunCall(zqapi::wf::kSQLForLink, control, status, call);
}

int ZQExecuteProcessForActiveLink(ZQControlStruct *control, char *actlinkName,
                                  unsigned int actionIndex, int actionType, ZQInternalId fieldId,
                                  ZQTimestamp timestamp, ZQFieldValueList *keywordList,
                                  ZQFieldValueList *parameterList, int *returnStatus,
                                  char **returnString, char **returnCommand, ZQStatusList *status) {
    zqapi::wf::ProcessForLinkSteps call;
    call.actlinkName = actlinkName;
    call.actionIndex = actionIndex;
    call.actionType = actionType;
    call.fieldId = fieldId;
    call.timestamp = timestamp;
    call.keywordList = keywordList;
    call.parameterList = parameterList;
    call.returnStatus = returnStatus;
    call.returnString = returnString;
    call.returnCommand = returnCommand;
    return zqapi::RunCall(zqapi::wf::kProcessForLink, control, status, call);
}

}  // extern "C"

namespace zqapi {

namespace {

constexpr unsigned kCipherFromVersion = 12;

}  // namespace

// The text of a redirection, taken apart; FALSE when it is not of that form.
bool ParseRedirect(const std::string &text, std::string *server, std::string *command) {
    size_t digits = 0;
    while (digits < text.size() && digits < 9 && text[digits] >= '0' && text[digits] <= '9')
        ++digits;
    if (digits == 0 || digits >= text.size() || text[digits] != '\\') return false;
    size_t length = std::stoul(text.substr(0, digits));
    size_t start = digits + 1;
    if (length == 0 || length > ZQ_MAX_SERVER_SIZE || start + length + 1 > text.size())
        return false;
    *server = text.substr(start, length);
    *command = text.substr(start + length + 1);
    return true;
}

// A password after "+" put into the form of the other server's version; 0 or a message number.
int ConvertRedirectPassword(std::string *command, unsigned from, unsigned to) {
    bool fromCipher = from >= kCipherFromVersion, toCipher = to >= kCipherFromVersion;
    if (fromCipher == toCipher) return 0;
    size_t have = fromCipher ? ZQ_SQL_MENU_CIPHER_LEN : ZQ_SQL_MENU_LEGACY_LEN;
    if (command->size() < 1 + have) return ZQ_ERROR_BAD_TEXT_FORMAT;
    char form[ZQ_SQL_MENU_CIPHER_LEN + 1] = {};
    int rc = fromCipher ? ZqSqlMenuLegacyFromCipher(command->c_str() + 1, form)
                        : ZqSqlMenuCipherFromLegacy(command->c_str() + 1, form);
    if (rc == 0) command->replace(1, have, form);
    OPENSSL_cleanse(form, sizeof form);
    return rc;
}

}  // namespace zqapi
