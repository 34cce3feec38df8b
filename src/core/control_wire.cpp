// Release, clean and copy of the wire control record: what the server echoed at the head of a
// result is released right after the call so that reused result slots keep no strings, and the
// queued bulk-entry calls keep deep copies of their control records. Relies on the generated
// record routines (their free operation) and on the one answer of which control record heads a
// result (ZqControlForm).
#include <stdlib.h>
#include <string.h>

#include <openssl/crypto.h>

#include <zq/messages.h>

#include "core/request.h"
#include "wire/svc_copy.h"

namespace {

void FreeText(char **text) {
    if (*text == nullptr) return;
    free(*text);
    *text = nullptr;
}

void FreeLocaleTexts(ZqLocalizationInfo *info) {
    FreeText(&info->charSet);
    FreeText(&info->customDateFormat);
    FreeText(&info->customTimeFormat);
    FreeText(&info->locale);
    FreeText(&info->separators);
    FreeText(&info->timeZone);
}

// Everything the echoed control record holds: its texts, and also its authentication bytes and
// property list, which a reused result slot would otherwise lose when the stub zeroes it.
void CleanOne12(ZqControlStruct12 *c) {
    if (c->password) OPENSSL_cleanse(c->password, strlen(c->password));
    FreeText(&c->user);
    FreeText(&c->password);
    FreeText(&c->impersonation);
    FreeLocaleTexts(&c->localeInfo);
    if (c->authString.bytes.bytes_val) {
        OPENSSL_cleanse(c->authString.bytes.bytes_val, c->authString.bytes.bytes_len);
        free(c->authString.bytes.bytes_val);
        c->authString.bytes.bytes_val = nullptr;
    }
    c->authString.bytes.bytes_len = 0;
    FreeCtrlStruct12Allocations(c);
}

bool DupText(char **out, const char *src) {
    *out = nullptr;
    if (src == nullptr) return true;
    *out = strdup(src);
    return *out != nullptr;
}

// Whether the stub's result record begins with the control record of that form.
bool ResultHeadedBy(ZqStubProc rpcProc, int form) {
    unsigned int version =
        form == ZQ_CONTROL_FORM_11 ? ZQ_VERSION_CONTROL_11 : ZQ_CURRENT_RPC_VERSION;
    return ZqControlForm(rpcProc, version, ZQ_RESULT_RECORD) == form;
}

}  // namespace

extern "C" {

void CleanLocaleInfo11(ZqStubProc rpcProc, void *parmOut) {
    if (parmOut == nullptr || !ResultHeadedBy(rpcProc, ZQ_CONTROL_FORM_11)) return;
    auto *head = static_cast<ZqControlStruct11 *>(parmOut);
    xdr_free(reinterpret_cast<xdrproc_t>(xdr_ZqLocalizationInfo),
             reinterpret_cast<char *>(&head->localeInfo));
}

void CleanControlStruct12(ZqStubProc rpcProc, void *parmOut) {
    if (parmOut == nullptr || !ResultHeadedBy(rpcProc, ZQ_CONTROL_FORM_12)) return;
    CleanOne12(static_cast<ZqControlStruct12 *>(parmOut));
    if (!ZqStubIsBulkEntry21(rpcProc)) return;
    // Every arm of a bulk-entry item is a result record that begins with its control record.
    auto *bulk = static_cast<ZqBulkEntry12Out *>(parmOut);
    for (u_int i = 0; i < bulk->results.ZqBulkEntryReturnList12_len; ++i) {
        auto *item = &bulk->results.ZqBulkEntryReturnList12_val[i];
        CleanOne12(reinterpret_cast<ZqControlStruct12 *>(&item->ZqBulkEntryReturn12_u));
    }
}

void FreeCtrlStruct12Allocations(ZqControlStruct12 *ctrl12) {
    if (ctrl12 == nullptr) return;
    xdr_free(reinterpret_cast<xdrproc_t>(xdr_ZqPropList),
             reinterpret_cast<char *>(&ctrl12->reservedPropList));
    ctrl12->reservedPropList.ZqPropList_len = 0;
    ctrl12->reservedPropList.ZqPropList_val = nullptr;
}

// freeStruct TRUE frees the record itself too; records embedded in another pass FALSE.
void FreeZqControlStruct12(ZqControlStruct12 *value, ZQBoolean freeStruct) {
    if (value == nullptr) return;
    if (value->password) OPENSSL_cleanse(value->password, strlen(value->password));
    FreeText(&value->user);
    FreeText(&value->password);
    FreeText(&value->impersonation);
    if (value->authString.bytes.bytes_val) {
        OPENSSL_cleanse(value->authString.bytes.bytes_val, value->authString.bytes.bytes_len);
        free(value->authString.bytes.bytes_val);
        value->authString.bytes.bytes_val = nullptr;
    }
    value->authString.bytes.bytes_len = 0;
    FreeLocaleTexts(&value->localeInfo);
    FreeCtrlStruct12Allocations(value);
    if (freeStruct) free(value);
}

int ZqCopyControlStruct12(ZqControlStruct12 *des, const ZqControlStruct12 *src) {
    if (des == nullptr || src == nullptr) return ZQ_ERROR_NO_MEMORY;
    *des = *src;
    des->user = des->password = des->impersonation = nullptr;
    des->authString.bytes.bytes_val = nullptr;
    des->authString.bytes.bytes_len = 0;
    des->localeInfo = ZqLocalizationInfo{};
    des->reservedPropList.ZqPropList_len = 0;
    des->reservedPropList.ZqPropList_val = nullptr;

    const ZqLocalizationInfo &s = src->localeInfo;
    ZqLocalizationInfo &d = des->localeInfo;
    bool ok = DupText(&des->user, src->user) && DupText(&des->password, src->password) &&
              DupText(&des->impersonation, src->impersonation);
    if (ok && src->authString.bytes.bytes_val && src->authString.bytes.bytes_len > 0) {
        des->authString.bytes.bytes_val =
            static_cast<u_char *>(malloc(src->authString.bytes.bytes_len));
        ok = des->authString.bytes.bytes_val != nullptr;
        if (ok) {
            memcpy(des->authString.bytes.bytes_val, src->authString.bytes.bytes_val,
                   src->authString.bytes.bytes_len);
            des->authString.bytes.bytes_len = src->authString.bytes.bytes_len;
        }
    }
    ok = ok && DupText(&d.charSet, s.charSet) && DupText(&d.customDateFormat, s.customDateFormat) &&
         DupText(&d.customTimeFormat, s.customTimeFormat) && DupText(&d.locale, s.locale) &&
         DupText(&d.separators, s.separators) && DupText(&d.timeZone, s.timeZone);
    // The property list is copied through its own routine, byte for byte: it owns its values.
    if (ok && src->reservedPropList.ZqPropList_len > 0)
        ok = ZqWireCopyRecord(reinterpret_cast<xdrproc_t>(xdr_ZqPropList), &src->reservedPropList,
                              &des->reservedPropList, sizeof(ZqPropList));
    if (!ok) {
        FreeZqControlStruct12(des, FALSE);
        return ZQ_ERROR_NO_MEMORY;
    }
    return 0;
}

}  // extern "C"
