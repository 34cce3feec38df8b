// The alert calls: an alert event created as an entry of the server's alert form, a client port
// registered for alerts and deregistered, the users registered, the count of matching alerts,
// and the decoder of an alert message that a registered client received (local, no server).
// Relies on the frame, the validators, the compressed blocks and the legacy qualifier form.
#include <arpa/inet.h>
#include <errno.h>
#include <netdb.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include <zq/admin.h>
#include <zq/release.h>

#include "api/admin_records.h"
#include "api/call_frame.h"
#include "check/validate.h"
#include "core/connection.h"
#include "recorder/admin_writers.h"
#include "recorder/recorder.h"
#include "text/mbstring.h"
#include "text/mbutil.h"
#include "transport/compress.h"
#include "versions/converters.h"

namespace {

using zqapi::CallRow;
using zqapi::CallSteps;
using zqapi::StubOf;
using zqapi::Wait;

const CallRow kCreateAlertEvent = {"ZQCreateAlertEvent", StubOf(zqcreateentry_21), ZQ_QUEUE_FAST,
                                   Wait::Normal, ZQ_ERROR_TIMEOUT_CHANGE};
const CallRow kRegisterForAlerts = {"ZQRegisterForAlerts", StubOf(zqregisterfornotifications_21),
                                    ZQ_QUEUE_FAST, Wait::Normal, ZQ_ERROR_TIMEOUT_READ};
const CallRow kDeregisterForAlerts = {"ZQDeregisterForAlerts",
                                      StubOf(zqderegisterfornotifications_21), ZQ_QUEUE_FAST,
                                      Wait::Normal, ZQ_ERROR_TIMEOUT_READ};
const CallRow kGetListAlertUser = {"ZQGetListAlertUser", StubOf(zqgetlistnotificationuser_21),
                                   ZQ_QUEUE_FAST, Wait::Normal, ZQ_ERROR_TIMEOUT_READ};
const CallRow kGetAlertCount = {"ZQGetAlertCount", StubOf(zqgetnotificationcount_21), ZQ_QUEUE_FAST,
                                Wait::Normal, ZQ_ERROR_TIMEOUT_READ};

char kEmpty[] = "";

int NoMemory(ZQStatusList *status) {
    return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_MEMORY, "");
}

// ---- alert events --------------------------------------------------------------------------

// The field ids of an alert event entry.
enum : ZQInternalId {
    kAlertUser = 2,
    kAlertSourceTag = 4,
    kAlertForm = 701,
    kAlertObject = 702,
    kAlertServer = 703,
    kAlertText = 704,
    kAlertPriority = 705,
};

struct CreateAlertEventSteps : CallSteps<ZqCreateEntry12In, ZqCreateEntry12Out> {
    char *user, *alertText;
    int priority;
    char *sourceTag, *serverName, *formName, *objectId;
    char *entryId;
    ZQFieldValueStruct values[7] = {};
    ZQFieldValueList fields = {0, values};
    ZQServerIdStruct *server = nullptr;
    ~CreateAlertEventSteps() {
        for (ZQFieldValueStruct &v : values) FreeZQValueStruct(&v.value, FALSE);
    }
    void ClearOutputs() {
        if (entryId) entryId[0] = '\0';
    }
    int Check(ZQControlStruct *control, ZQStatusList *status) {
        int rc = ValidateZQControlAndAccessName(control, user, FALSE, status);
        if (rc < ZQ_RETURN_ERROR && (alertText == nullptr || alertText[0] == '\0'))
            rc = ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_NOTIFY_TEXT, "");
        return rc;
    }
    void Record() {
        LogCreateAlertEvent(user, alertText, priority, sourceTag, serverName, formName, objectId);
    }
    // One value of the entry: a copied text, the priority, or the null type for no text.
    bool Put(ZQInternalId id, const char *text, bool required) {
        ZQFieldValueStruct &v = values[fields.numItems++];
        v.fieldId = id;
        if (text == nullptr && !required) return true;
        v.value.dataType = ZQ_DATA_TYPE_CHAR;
        v.value.u.charVal = strdup(text ? text : "");
        return v.value.u.charVal != nullptr;
    }
    int Prepare(ZQControlStruct *control, ZQStatusList *status) {
        server = GetServerIdStruct(session, control->server);
        bool ok = Put(kAlertUser, user, true) && Put(kAlertText, alertText, true);
        ZQFieldValueStruct &p = values[fields.numItems++];
        p.fieldId = kAlertPriority;
        p.value.dataType = ZQ_DATA_TYPE_INTEGER;
        p.value.u.intVal = priority;
        ok = ok && Put(kAlertSourceTag, sourceTag, false) && Put(kAlertServer, serverName, false) &&
             Put(kAlertForm, formName, false) && Put(kAlertObject, objectId, false);
        return ok ? 0 : NoMemory(status);
    }
    void Fill(ZqCreateEntry12In *arg) {
        arg->schema = server ? server->alertEventsForm : kEmpty;
        arg->fieldList = zqpairs::Lend(&fields);
    }
    int Move(ZqCreateEntry12Out *out, ZQControlStruct *, ZQStatusList *) {
        if (entryId) {
            memset(entryId, 0, ZQ_MAX_ENTRYID_SIZE + 1);
            memcpy(entryId, out->entryId, strnlen(out->entryId, ZQ_MAX_ENTRYID_SIZE));
        }
        return 0;
    }
    void Print() {
        if (entryId) ZQAPIPrintResChar("Entry Id:", entryId);
    }
};

// ---- registration --------------------------------------------------------------------------

constexpr size_t kAddressBytes = 65, kLocaleChars = 15;

// The address text of a host name (the first address it resolves to), or "" when none.
std::string AddressOf(const char *host) {
    addrinfo hints = {};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *list = nullptr;
    if (host == nullptr || host[0] == '\0' || getaddrinfo(host, nullptr, &hints, &list) != 0)
        return "";
    char text[INET6_ADDRSTRLEN] = "";
    const void *where = nullptr;
    if (list->ai_family == AF_INET)
        where = &reinterpret_cast<sockaddr_in *>(list->ai_addr)->sin_addr;
    else if (list->ai_family == AF_INET6)
        where = &reinterpret_cast<sockaddr_in6 *>(list->ai_addr)->sin6_addr;
    bool ok = where && inet_ntop(list->ai_family, where, text, sizeof text) != nullptr;
    freeaddrinfo(list);
    return ok ? text : "";
}

// The client's address: the local host's address text, else its name.
std::string ClientAddress() {
    char host[kAddressBytes] = "";
    if (gethostname(host, sizeof host - 1) != 0) host[0] = '\0';
    std::string address = AddressOf(host);
    std::string chosen = address.empty() ? host : address;
    if (chosen.size() >= kAddressBytes) chosen.resize(kAddressBytes - 1);
    return chosen;
}

// The locale an alert client registers with, from LANG: the first 15 characters; nothing for
// English; ";EUC" after a Japanese one.
std::string RegistrationLocale() {
    const char *lang = getenv("LANG");
    if (lang == nullptr) return "";
    char cut[kLocaleChars * 4 + 1] = "";
    mbCopyTerminated(cut, lang, kLocaleChars + 1);
    std::string locale = cut;
    if (locale == "enu" || locale == "ENU" || locale.find("English") != std::string::npos ||
        locale.find("en_US") != std::string::npos)
        return "";
    for (const char *ja : {"ja", "JA", "Ja", "jpn", "JPN"})
        if (locale.find(ja) != std::string::npos) return locale + ";EUC";
    return locale;
}

struct RegisterSteps : CallSteps<ZqRegisterForNotifications12In, ZqStatusOnly12Out> {
    bool registering = true;
    int clientPort;
    unsigned int registrationFlags = 0;
    std::string clientAddress, serverAddress, locale;
    int Check(ZQControlStruct *control, ZQStatusList *status) {
        return ValidateZQControlStruct(control, status);
    }
    void Record() {
        unsigned port = static_cast<unsigned>(clientPort);
        if (registering)
            LogRegisterForAlerts(port, registrationFlags);
        else
            LogDeregisterForAlerts(port);
    }
    int Prepare(ZQControlStruct *control, ZQStatusList *) {
        clientAddress = ClientAddress();
        if (registering) {
            serverAddress = AddressOf(control->server);
            locale = RegistrationLocale();
        }
        return 0;
    }
    void Fill(ZqRegisterForNotifications12In *arg) {
        if (registering) arg->control.localeInfo.locale = locale.data();
        arg->clientAddr = clientAddress.data();
        arg->clientPort = static_cast<u_int>(clientPort);
        arg->registrationFlags = registrationFlags;
        arg->serverIPAddr = registering ? serverAddress.data() : nullptr;
    }
};

// ---- users and counts ----------------------------------------------------------------------

static_assert(sizeof(ZQAccessNameType) == sizeof(ZqAccessNameType15));

struct GetListAlertUserSteps
    : CallSteps<ZqGetListNotificationUser12In, ZqGetListOfAccessNames15Out> {
    ZQAccessNameList *userList;
    void ClearOutputs() {
        if (userList) userList->numItems = 0;
    }
    int Check(ZQControlStruct *control, ZQStatusList *status) {
        int rc = ValidateZQControlStruct(control, status);
        if (rc < ZQ_RETURN_ERROR && userList == nullptr)
            rc = ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_RESULT_LIST, "");
        return rc;
    }
    void Record() { LogGetListAlertUser(); }
    int Move(ZqGetListOfAccessNames15Out *out, ZQControlStruct *, ZQStatusList *) {
        zqapi::MoveSameLayout(userList, &out->nameList);
        return 0;
    }
    void Print() { ZQAPIPrintResZQAccessNameList("User List:", "   ", userList); }
};

struct GetAlertCountSteps : CallSteps<ZqGetNotificationCount12In, ZqGetNotificationCount12Out> {
    ZQQualifierStruct *qualifier;
    unsigned int *count;
    ZqQualifierStruct legacy = {};
    bool converted = false;
    ~GetAlertCountSteps() {
        if (converted)
            xdr_free(reinterpret_cast<xdrproc_t>(xdr_ZqQualifierStruct),
                     reinterpret_cast<char *>(&legacy));
    }
    void ClearOutputs() {
        if (count) *count = 0;
    }
    int Check(ZQControlStruct *control, ZQStatusList *status) {
        int rc = ValidateZQControlStruct(control, status);
        if (rc < ZQ_RETURN_ERROR && qualifier)
            rc = ValidateZQQualifierStruct(qualifier, TRUE, status);
        return rc;
    }
    void Record() {
        static const ZQQualifierStruct kNone = {};
        LogGetAlertCount(qualifier ? qualifier : &kNone);
    }
    // The count travels with the qualifier's first layout.
    int Prepare(ZQControlStruct *, ZQStatusList *status) {
        if (qualifier == nullptr) return 0;
        ZqQualifierStruct8 lent = zqpairs::Lend(qualifier);
        int rc = V8ToV1QualifierStruct(&lent, &legacy);
        if (rc != 0) return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, rc, "");
        converted = true;
        return 0;
    }
    void Fill(ZqGetNotificationCount12In *arg) {
        if (converted) arg->qualifier = legacy;
    }
    int Move(ZqGetNotificationCount12Out *out, ZQControlStruct *, ZQStatusList *) {
        if (count) *count = out->notifCount;
        return 0;
    }
    void Print() {
        if (count) ZQAPIPrintResInt("Alert Count:", static_cast<int>(*count));
    }
};

// ---- the alert message ---------------------------------------------------------------------

constexpr char kCompressedMark[] = "2059";
constexpr size_t kHeaderBytes = 8;

int Malformed(ZQStatusList *status) {
    return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_BAD_ALERT_MESSAGE, "");
}

// The items of the message in their order: numbers go to an output (or nowhere), a text takes
// the length of the item before it.
enum class Item { kLength, kVersion, kNumber, kTextLength, kText };

struct AlertOutputs {
    ZQTimestamp *timestamp;
    unsigned int *sourceType, *priority;
    char **alertText, **sourceTag, **serverName, **serverAddr, **formName, **objectId;
    char **Texts(size_t i) const {
        char **const all[] = {alertText, sourceTag, serverName, formName, objectId, serverAddr};
        return all[i];
    }
    void FreeTexts() const {
        for (size_t i = 0; i < 6; ++i)
            if (char **t = Texts(i)) {
                free(*t);
                *t = nullptr;
            }
    }
};

// A number item as its text reads (leading digits, an optional sign); false when it does not
// fit in a long long.
bool NumberOf(const char *start, const char *end, long long *out) {
    std::string text(start, end);
    char *stop = nullptr;
    errno = 0;
    *out = strtoll(text.c_str(), &stop, 10);
    return errno != ERANGE;
}

// Decodes the plain text (NUL-terminated, length bytes); 0 or the worst message's type.
int DecodePlain(const char *text, size_t length, const AlertOutputs &o, ZQStatusList *status) {
    size_t separators = 0;
    for (const char *p = mbstrchr(text, '\\'); p; p = mbstrchr(p + 1, '\\')) ++separators;
    const char *first = mbstrchr(text, '\\');
    if (first == nullptr) return Malformed(status);
    long long version = 0;
    const char *afterFirst = first + 1;
    const char *second = mbstrchr(afterFirst, '\\');
    if (second == nullptr || !NumberOf(afterFirst, second, &version) ||
        (version != 1 && version != 2))
        return Malformed(status);
    size_t expected = version == 1 ? 15 : 17;
    if (separators < expected) return Malformed(status);

    const char *end = text + length;
    const char *p = text;
    long long textLength = 0;
    size_t textIndex = 0;
    for (size_t item = 1; item <= expected && status->numItems == 0; ++item) {
        bool isText = item >= 7 && item % 2 == 1;
        if (isText) {
            if (textLength < 0 || textLength > end - p) return Malformed(status);
            const char *itemEnd = p + textLength;
            if (itemEnd >= end || *itemEnd != '\\') return Malformed(status);
            if (char **out = o.Texts(textIndex)) {
                *out = zqapi::CountedText(p, static_cast<u_int>(textLength));
                if (*out == nullptr) return NoMemory(status);
            }
            ++textIndex;
            p = itemEnd + 1;
            continue;
        }
        const char *sep = mbstrchr(p, '\\');
        if (sep == nullptr) return Malformed(status);
        long long n = 0;
        if (!NumberOf(p, sep, &n)) return Malformed(status);
        switch (item) {
            case 1:
                if (n < 0 || static_cast<unsigned long long>(n) != length) return Malformed(status);
                break;
            case 2:
                break;
            case 3:
                if (o.timestamp) *o.timestamp = static_cast<ZQTimestamp>(n);
                break;
            case 4:
                if (o.sourceType) *o.sourceType = static_cast<unsigned>(n);
                break;
            case 5:
                if (o.priority) *o.priority = static_cast<unsigned>(n);
                break;
            default:
                textLength = n;
                break;
        }
        p = sep + 1;
    }
    return ZqStatusListType(status);
}

}  // namespace

extern "C" {

int ZQCreateAlertEvent(ZQControlStruct *control, char *user, char *alertText, int priority,
                       char *sourceTag, char *serverName, char *formName, char *objectId,
                       ZQEntryIdType entryId, ZQStatusList *status) {
    CreateAlertEventSteps steps;
    steps.user = user;
    steps.alertText = alertText;
    steps.priority = priority;
    steps.sourceTag = sourceTag;
    steps.serverName = serverName;
    steps.formName = formName;
    steps.objectId = objectId;
    steps.entryId = entryId;
    return zqapi::RunCall(kCreateAlertEvent, control, status, steps);
}

int ZQRegisterForAlerts(ZQControlStruct *control, int clientPort, unsigned int registrationFlags,
                        ZQStatusList *status) {
    RegisterSteps steps;
    steps.clientPort = clientPort;
    steps.registrationFlags = registrationFlags;
    return zqapi::RunCall(kRegisterForAlerts, control, status, steps);
}

int ZQDeregisterForAlerts(ZQControlStruct *control, int clientPort, ZQStatusList *status) {
    RegisterSteps steps;
    steps.registering = false;
    steps.clientPort = clientPort;
    return zqapi::RunCall(kDeregisterForAlerts, control, status, steps);
}

int ZQGetListAlertUser(ZQControlStruct *control, ZQAccessNameList *userList, ZQStatusList *status) {
    GetListAlertUserSteps steps;
    steps.userList = userList;
    return zqapi::RunCall(kGetListAlertUser, control, status, steps);
}

int ZQGetAlertCount(ZQControlStruct *control, ZQQualifierStruct *qualifier, unsigned int *count,
                    ZQStatusList *status) {
    GetAlertCountSteps steps;
    steps.qualifier = qualifier;
    steps.count = count;
    return zqapi::RunCall(kGetAlertCount, control, status, steps);
}

int ZQDecodeAlertMessage(ZQControlStruct *control, unsigned char *message, unsigned int messageLen,
                         ZQTimestamp *timestamp, unsigned int *sourceType, unsigned int *priority,
                         char **alertText, char **sourceTag, char **serverName, char **serverAddr,
                         char **formName, char **objectId, ZQStatusList *status) {
    const AlertOutputs o = {timestamp,  sourceType, priority, alertText, sourceTag,
                            serverName, serverAddr, formName, objectId};
    if (timestamp) *timestamp = 0;
    if (sourceType) *sourceType = 0;
    if (priority) *priority = 0;
    for (size_t i = 0; i < 6; ++i)
        if (char **t = o.Texts(i)) *t = nullptr;
    if (status == nullptr) return ZQ_RETURN_BAD_STATUS;
    ZqResetStatusList(status);
    if (ZqSessionOfControl(control, status) == nullptr) return ZQ_RETURN_FATAL;
    if (message == nullptr || messageLen < kHeaderBytes) return Malformed(status);

    const unsigned char *plain = message;
    size_t plainBytes = messageLen;
    unsigned char *inflated = nullptr;
    if (memcmp(message, kCompressedMark, 4) == 0) {
        // The sender writes the length in its own byte order, which is the receiver's.
        uint32_t total = 0;
        memcpy(&total, message + 4, sizeof total);
        if (total != messageLen) return Malformed(status);
        unsigned int inflatedBytes = 0;
        if (ZQDecompressMemToMem(message + kHeaderBytes, messageLen - kHeaderBytes, &inflated,
                                 &inflatedBytes) == 0 &&
            inflated != nullptr) {
            plain = inflated;
            plainBytes = inflatedBytes;
        } else {
            free(inflated);
            inflated = nullptr;
            plain = message + kHeaderBytes;
            plainBytes = messageLen - kHeaderBytes;
        }
    }
    // The text ends at its first NUL or at the end of what was received.
    size_t length = strnlen(reinterpret_cast<const char *>(plain), plainBytes);
    std::string text(reinterpret_cast<const char *>(plain), length);
    free(inflated);

    zqapi::Recording recording(control);
    recording.Command([&] { LogDecodeAlertMessage(text.c_str()); });
    int rc = DecodePlain(text.c_str(), length, o, status);
    rc = recording.End(rc, status, [&] {
        if (timestamp) ZQAPIPrintResZQTimestamp("Timestamp:", *timestamp);
        if (sourceType) ZQAPIPrintResInt("Source Type:", static_cast<int>(*sourceType));
        if (priority) ZQAPIPrintResInt("Priority:", static_cast<int>(*priority));
        if (alertText) ZQAPIPrintResChar("Alert Text:", *alertText);
        if (sourceTag) ZQAPIPrintResChar("Source Tag:", *sourceTag);
        if (serverName) ZQAPIPrintResChar("Server Name:", *serverName);
        if (serverAddr) ZQAPIPrintResChar("Server Address:", *serverAddr);
        if (formName) ZQAPIPrintResChar("Form Name:", *formName);
        if (objectId) ZQAPIPrintResChar("Object Id:", *objectId);
    });
    if (rc >= ZQ_RETURN_ERROR) o.FreeTexts();
    return rc;
}

}  // extern "C"
