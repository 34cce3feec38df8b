// The control record across its two changes of form (protocol 10 to 11 and 11 to 12). Nothing
// is shared: the destination's strings, byte block and property list are its own. Relies on the
// password cipher and the legacy scrambler of the transport layer for the password field.
#include <openssl/crypto.h>
#include <string.h>

#include "text/mbutil.h"
#include "transport/crypto_settings.h"
#include "transport/password_crypt.h"
#include "transport/scrambler.h"
#include "versions/convert_kit.h"

using namespace zqconv;

namespace {

constexpr size_t kOldNameBytes = sizeof(ZqNameType) - 1;  // 30 bytes and the terminator

static_assert(sizeof(ZqNameType) == 31 && sizeof(ZqPasswordTypePre12) == 31);
static_assert(sizeof(((ZqControlStruct6 *)nullptr)->language) == 16);

int CopyAuthString(const ZqByteList &src, ZqByteList *dst) {
    dst->type = src.type;
    dst->bytes = {};
    if (src.bytes.bytes_len == 0 || src.bytes.bytes_val == nullptr) return 0;
    dst->bytes.bytes_val =
        static_cast<u_char *>(ZqRecordMemdup(src.bytes.bytes_val, src.bytes.bytes_len));
    if (dst->bytes.bytes_val == nullptr) return ZQ_CONV_NO_MEMORY;
    dst->bytes.bytes_len = src.bytes.bytes_len;
    return 0;
}

// A string name into a 31-byte field: the whole characters that fit in 30 bytes, the cut by
// which an older server holds and knows a longer name.
void PutOldName(const char *name, char *field) {
    memset(field, 0, kOldNameBytes + 1);
    if (name != nullptr) mbstrncpy(field, name, kOldNameBytes);
}

// The version-12 password as the version-11 field holds it: a short text as it stands, the
// cipher text (the only longer form) decrypted and scrambled under the call's time.
int PutOldPassword(const char *password, uint32_t seed, char *field) {
    memset(field, 0, kOldNameBytes + 1);
    if (password == nullptr || *password == '\0') return 0;
    size_t len = strlen(password);
    if (len <= kOldNameBytes) {
        memcpy(field, password, len);
        return 0;
    }
    if (len > ZQ_ENCRYPTED_PASSWORD_LEN) return ZQ_CONV_PASSWORD_TOO_LONG;
    char work[ZQ_ENCRYPTED_PASSWORD_LEN + 1];
    memcpy(work, password, len + 1);
    ZQBufStruct key = {0, nullptr};
    int rc = ZqGetPasswordKey(&key);
    if (rc == 0) rc = DecryptCharPasswordEx(&key, work);
    if (key.buffer) {
        OPENSSL_cleanse(key.buffer, key.bufSize);
        free(key.buffer);
    }
    if (rc == 0 && strnlen(work, sizeof(work)) > kOldNameBytes) rc = ZQ_CONV_PASSWORD_TOO_LONG;
    if (rc == 0) {
        EncryptPassword(seed, work);
        memcpy(field, work, strnlen(work, kOldNameBytes));
    }
    OPENSSL_cleanse(work, sizeof(work));
    return rc;
}

int CopyLocaleInfo(const ZqLocalizationInfo &src, ZqLocalizationInfo *dst) {
    return DupStrings({{&dst->locale, src.locale},
                       {&dst->charSet, src.charSet},
                       {&dst->timeZone, src.timeZone},
                       {&dst->customDateFormat, src.customDateFormat},
                       {&dst->customTimeFormat, src.customTimeFormat},
                       {&dst->separators, src.separators}});
}

// The members every form carries alike, by value.
template <class S, class D>
void CopyCommon(const S &src, D *dst) {
    dst->cacheId = src.cacheId;
    dst->operationTime = src.operationTime;
    dst->logMask = src.logMask;
    dst->vuiType = src.vuiType;
    dst->apiClientType = src.apiClientType;
    dst->timeout = src.timeout;
    dst->operationTimeMicro = src.operationTimeMicro;
    dst->clientIPAddr = src.clientIPAddr;
    dst->processID = src.processID;
    dst->threadID = src.threadID;
    dst->maxResponse = src.maxResponse;
    dst->requestId = src.requestId;
    dst->done = src.done;
}

// Runs a conversion into a cleared destination; on failure what it built is released with the
// destination form's routine and the destination is cleared again.
template <class S, class D, class Body>
int Convert(const S *src, D *dst, xdrproc_t proc, Body body) {
    if (src == nullptr || dst == nullptr) return ZQ_CONV_NULL_RECORD;
    memset(static_cast<void *>(dst), 0, sizeof(D));
    int rc = body(*src, dst);
    if (rc != 0) Release(proc, dst);
    return rc;
}

}  // namespace

extern "C" {

int V12ToV11ZqControlStruct(const ZqControlStruct12 *src, ZqControlStruct11 *dst) {
    return Convert(src, dst, Proc(xdr_ZqControlStruct11),
                   [](const ZqControlStruct12 &s, ZqControlStruct11 *d) {
                       CopyCommon(s, d);
                       PutOldName(s.user, d->user);
                       PutOldName(s.impersonation, d->impersonation);
                       int rc = PutOldPassword(s.password, static_cast<uint32_t>(s.operationTime),
                                               d->password);
                       if (rc == 0) rc = CopyAuthString(s.authString, &d->authString);
                       if (rc == 0) rc = CopyLocaleInfo(s.localeInfo, &d->localeInfo);
                       if (rc == 0) rc = CopyZqPropList(&d->reservedPropList, &s.reservedPropList);
                       return rc;
                   });
}

int V11ToV12ZqControlStruct(const ZqControlStruct11 *src, ZqControlStruct12 *dst) {
    return Convert(src, dst, Proc(xdr_ZqControlStruct12),
                   [](const ZqControlStruct11 &s, ZqControlStruct12 *d) {
                       CopyCommon(s, d);
                       int rc = CopyAuthString(s.authString, &d->authString);
                       if (rc == 0) rc = DupField(&d->user, s.user, sizeof(s.user));
                       if (rc == 0) rc = DupField(&d->password, s.password, sizeof(s.password));
                       if (rc == 0)
                           rc = DupField(&d->impersonation, s.impersonation,
                                         sizeof(s.impersonation));
                       if (rc == 0) rc = CopyLocaleInfo(s.localeInfo, &d->localeInfo);
                       if (rc == 0) rc = CopyZqPropList(&d->reservedPropList, &s.reservedPropList);
                       return rc;
                   });
}

// The impersonated user, the locale strings other than the locale and the reserved properties
// have no place in the version-10 form and are dropped.
int V11To6ZqControlStruct(const ZqControlStruct11 *src, ZqControlStruct6 *dst) {
    return Convert(src, dst, Proc(xdr_ZqControlStruct6),
                   [](const ZqControlStruct11 &s, ZqControlStruct6 *d) {
                       CopyCommon(s, d);
                       memcpy(d->user, s.user, sizeof(d->user));
                       d->user[kOldNameBytes] = '\0';
                       memcpy(d->password, s.password, sizeof(d->password));
                       d->password[kOldNameBytes] = '\0';
                       // The language field has room for 15 bytes of whole characters.
                       if (s.localeInfo.locale && *s.localeInfo.locale)
                           mbstrncpy(d->language, s.localeInfo.locale, sizeof(d->language) - 1);
                       return CopyAuthString(s.authString, &d->authString);
                   });
}

int V6To11ZqControlStruct(const ZqControlStruct6 *src, ZqControlStruct11 *dst) {
    return Convert(src, dst, Proc(xdr_ZqControlStruct11),
                   [](const ZqControlStruct6 &s, ZqControlStruct11 *d) {
                       CopyCommon(s, d);
                       memcpy(d->user, s.user, sizeof(d->user));
                       d->user[kOldNameBytes] = '\0';
                       memcpy(d->password, s.password, sizeof(d->password));
                       d->password[kOldNameBytes] = '\0';
                       int rc = CopyAuthString(s.authString, &d->authString);
                       if (rc == 0 && s.language[0] != '\0')
                           rc = DupField(&d->localeInfo.locale, s.language, sizeof(s.language));
                       return rc;
                   });
}

}  // extern "C"
