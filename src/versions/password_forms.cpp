// Passwords inside values in the form the other side's protocol version reads: the one-line
// cipher text from version 10 on, the legacy scrambled form below. The two are told apart by
// length only (30 bytes scrambled, 120 characters enciphered): the protocol has no other marker.
// Relies on the transport layer's password cipher, key and scrambler.
#include "versions/password_forms.h"

#include <openssl/crypto.h>
#include <stdlib.h>
#include <string.h>

#include "status/status.h"
#include "base/record_alloc.h"
#include "text/codeset.h"
#include "text/mbstring.h"
#include "text/mbutil.h"
#include "transport/crypto_settings.h"
#include "transport/password_crypt.h"
#include "transport/password_hash.h"
#include "transport/scrambler.h"
#include "versions/converters.h"

namespace {

// A plain password may be as long as its cipher text, since both use one buffer. Buffers for
// either form add a byte for the terminator, 121 in all.
constexpr size_t kCipherLen = ZQ_ENCRYPTED_PASSWORD_LEN;  // 120 characters
constexpr size_t kScrambledLen = ZQ_MAX_PASSWORD_SIZE;    // 30 characters

// The text member of both value forms.
char *&Text(ZQValueStruct *v) { return v->u.charVal; }
char *&Text(ZqValueStruct *v) { return v->ZqValueStruct_u.charVal; }

// The length comes from strlen, so the text must be zero-terminated, and bytes after its first
// zero are released without being overwritten. Null is accepted, which lets error paths call this
// on a buffer that was never made.
void Wipe(char *text) {
    if (text == nullptr) return;
    OPENSSL_cleanse(text, strlen(text));
    ZqRecordFree(text);
}

// A value whose password could not be put in form carries none at all.
template <class V>
void ClearValue(V *value) {
    // Wiping comes before the pointer is dropped, as the value is the only route to the old text
    // here. Type 0 then makes later checks for character data pass the value by.
    Wipe(Text(value));
    Text(value) = nullptr;
    value->dataType = 0;
}

// The value takes ownership of the new text, which must come from the record allocator because
// Wipe later frees it there. It must not point into the old text, which is released first. The
// data type stays as it was.
template <class V>
void ReplaceText(V *value, char *text) {
    Wipe(Text(value));
    Text(value) = text;
}

// Enciphers a plain password of at most 120 bytes into a new 121-byte buffer.
int Encipher(const char *plain, size_t len, const ZQBufStruct *key, char **out) {
    *out = nullptr;
    // The bound keeps the copy below inside the buffer: 120 bytes fill it up to its terminator,
    // 121 are refused before anything is allocated.
    if (len > kCipherLen) return ZQ_CONV_PASSWORD_TOO_LONG;
    char *work = static_cast<char *>(ZqRecordCalloc(1, kCipherLen + 1));
    if (work == nullptr) return ZQ_CONV_NO_MEMORY_LEGACY;
    memcpy(work, plain, len);
    // The cipher works in place, so the plain text is overwritten by its own result and no second
    // clear copy has to be wiped. The zeroed buffer supplies the terminator the memcpy leaves out.
    int rc = EncryptCharPasswordEx(work, key, work);
    if (rc != 0) {
        Wipe(work);
        return rc;
    }
    *out = work;
    return 0;
}

// The password key for the time of one conversion, wiped when it goes.
struct PasswordKey {
    ZQBufStruct key{0, nullptr};
    // Members are initialised in declaration order, so the key must stay declared above this line:
    // the call fills it after its empty start. A failure is kept in rc, which users test before
    // they touch the key.
    int rc = ZqGetPasswordKey(&key);
    ~PasswordKey() {
        if (key.buffer) {
            OPENSSL_cleanse(key.buffer, key.bufSize);
            free(key.buffer);
        }
    }
};

template <class V>
int Version10(V *value) {
    // A null text counts as an empty password and is enciphered like one, so a character value
    // leaves here with cipher text unless an error occurs.
    const char *text = Text(value) ? Text(value) : "";
    PasswordKey key;
    char *cipher = nullptr;
    int rc = key.rc;
    // The text still belongs to the value while it is read, so the old buffer may only be replaced
    // after this call has finished.
    if (rc == 0) rc = Encipher(text, strlen(text), &key.key, &cipher);
    if (rc != 0) {
        ClearValue(value);
        return rc;
    }
    ReplaceText(value, cipher);
    return 0;
}

// The scrambled form of the first 30 bytes (whole characters) of the text.
int Scrambled(ZQValueStruct *value, uint32_t seed) {
    char *work = static_cast<char *>(ZqRecordCalloc(1, kScrambledLen + 1));
    if (work == nullptr) {
        ClearValue(value);
        return ZQ_CONV_NO_MEMORY_LEGACY;
    }
    // The copy is cut at 30 bytes without splitting a multibyte character. A null text leaves the
    // zeroed buffer as an empty password, which is scrambled too.
    if (Text(value)) mbstrncpy(work, Text(value), kScrambledLen);
    work[kScrambledLen] = '\0';
    EncryptPassword(seed, work);
    ReplaceText(value, work);
    return 0;
}

// Appends the next entry of a name-prefixed list to *out (prefix kept, password enciphered
// unless it is already 120 characters); *cursor steps past the entry and its semicolon.
int NextPrefixedEntry(const char **cursor, bool twoColons, const ZQBufStruct *key, char **out,
                      size_t *outLen) {
    const char *p = *cursor;
    while (*p == ' ') ++p;
    const char *end = mbstrchr(p, ';');
    // The last entry needs no semicolon; it then ends at the terminator.
    if (end == nullptr) end = p + strlen(p);
    const char *prefixEnd = p;
    for (int colons = twoColons ? 2 : 1; colons > 0 && prefixEnd < end; --colons) {
        const char *colon = mbstrchr(prefixEnd, ':');
        // A colon beyond the end belongs to a later entry and must not count. With too few colons
        // the whole entry becomes the prefix and the password is empty: "ab" gives "ab" followed
        // by the cipher text of an empty password.
        prefixEnd = colon && colon < end ? colon + 1 : end;
    }
    const size_t prefixLen = static_cast<size_t>(prefixEnd - p);
    const size_t passwordLen = static_cast<size_t>(end - prefixEnd);
    if (passwordLen > kCipherLen) return ZQ_CONV_PASSWORD_TOO_LONG;
    const bool semicolon = *end == ';';
    // The two extra bytes are for the semicolon and the terminator. A first entry "ab:pw;" asks
    // for 0 + 3 + 120 + 2 = 125 bytes: 3 of prefix, 120 of cipher text, the semicolon at index 123
    // and the terminator at 124.
    char *next = static_cast<char *>(ZqRecordMalloc(*outLen + prefixLen + kCipherLen + 2));
    if (next == nullptr) return ZQ_CONV_NO_MEMORY_LEGACY;
    if (*outLen > 0) memcpy(next, *out, *outLen);
    memcpy(next + *outLen, p, prefixLen);
    size_t len = *outLen + prefixLen;
    int rc = 0;
    // Length alone decides: 120 bytes are copied unchanged, so running the conversion again over
    // its own output does not encipher twice.
    if (passwordLen == kCipherLen) {
        memcpy(next + len, prefixEnd, kCipherLen);
    } else {
        char *cipher = nullptr;
        rc = Encipher(prefixEnd, passwordLen, key, &cipher);
        if (rc == 0) memcpy(next + len, cipher, kCipherLen);
        // Encipher leaves the pointer null when it fails, so this call suits both outcomes.
        Wipe(cipher);
    }
    len += kCipherLen;
    if (semicolon) next[len++] = ';';
    next[len] = '\0';
    // The output so far goes whether or not this entry worked.
    if (*out) {
        // The finished length is used instead of strlen, because after a failed entry the cipher
        // area holds no defined text. The caller clears its last buffer by length for the same
        // reason.
        OPENSSL_cleanse(*out, *outLen);
        ZqRecordFree(*out);
    }
    *out = next;
    *outLen = len;
    *cursor = semicolon ? end + 1 : end;
    return rc;
}

// The legacy scrambled text (at most 30 bytes, whole characters) unscrambled into a 31-byte
// working buffer.
struct Unscrambled {
    char text[kScrambledLen + 1] = {};
    Unscrambled(const char *scrambled, size_t len, uint32_t seed) {
        // At most 30 of the 31 zeroed bytes are filled, so the copy is terminated even when the
        // source is not. This lets callers pass a password that ends in the middle of a longer
        // text.
        memcpy(text, scrambled, len < kScrambledLen ? len : kScrambledLen);
        text[mbidx(text, static_cast<int>(kScrambledLen))] = '\0';
        DecryptPassword(seed, text);
    }
    ~Unscrambled() { OPENSSL_cleanse(text, sizeof text); }
};

// A stored password hash of the unscrambled text, in a new 121-byte buffer.
int HashedFromScrambled(ZqValueStruct *value, uint32_t seed) {
    // The hash is made in place and may need more room than the password it replaces, hence the
    // 121 bytes for a plain text of at most 30.
    char *work = static_cast<char *>(ZqRecordCalloc(1, kCipherLen + 1));
    if (work == nullptr) {
        ClearValue(value);
        return ZQ_CONV_NO_MEMORY_LEGACY;
    }
    const char *text = Text(value);
    // The text is read without a null check: the caller has tested it with HasText. The clear copy
    // is wiped by its destructor on the error return as well as on success.
    Unscrambled plain(text, strlen(text), seed);
    memcpy(work, plain.text, strlen(plain.text));
    int rc = HashPassword(work);
    if (rc != 0) {
        Wipe(work);
        ClearValue(value);
        return rc;
    }
    ReplaceText(value, work);
    return 0;
}

// One prefixed entry ("prefix:password") whose scrambled password becomes the cipher text.
int PrefixedFromScrambled(ZqValueStruct *value, bool twoColons, uint32_t seed) {
    const char *p = Text(value);
    while (*p == ' ') ++p;
    const char *end = p + strlen(p);
    const char *prefixEnd = p;
    for (int colons = twoColons ? 2 : 1; colons > 0 && prefixEnd < end; --colons) {
        const char *colon = mbstrchr(prefixEnd, ':');
        prefixEnd = colon ? colon + 1 : end;
    }
    // The prefix is measured from the start of the text, so leading spaces are kept, unlike in
    // NextPrefixedEntry. For " ab:pw" it is 4 bytes long and the password 2.
    const size_t prefixLen = static_cast<size_t>(prefixEnd - Text(value));
    const size_t passwordLen = static_cast<size_t>(end - prefixEnd);
    // The limit is 30 here, not 120, because the password is still in scrambled form.
    if (passwordLen > kScrambledLen) {
        ClearValue(value);
        return ZQ_CONV_PASSWORD_TOO_LONG;
    }
    Unscrambled plain(prefixEnd, passwordLen, seed);
    PasswordKey key;
    char *cipher = nullptr;
    int rc = key.rc;
    if (rc == 0) rc = Encipher(plain.text, strlen(plain.text), &key.key, &cipher);
    char *out = rc == 0 ? static_cast<char *>(ZqRecordMalloc(prefixLen + kCipherLen + 1)) : nullptr;
    if (rc == 0 && out == nullptr) rc = ZQ_CONV_NO_MEMORY_LEGACY;
    if (rc != 0) {
        Wipe(cipher);
        ClearValue(value);
        return rc;
    }
    // Both copies must come before ReplaceText, which frees the text the prefix is read from. The
    // second takes 121 bytes and so brings the terminator along.
    memcpy(out, Text(value), prefixLen);
    memcpy(out + prefixLen, cipher, kCipherLen + 1);
    Wipe(cipher);
    ReplaceText(value, out);
    return 0;
}

// Guards the converters that read the text directly; a character value with a null text is passed
// over by them, not treated as an empty password.
bool HasText(const ZqValueStruct &value) {
    return value.dataType == ZQ_DATA_TYPE_CHAR && value.ZqValueStruct_u.charVal != nullptr;
}

// True when only spaces are left.
bool Blank(const char *p) {
    while (*p == ' ') ++p;
    return *p == '\0';
}

}  // namespace

extern "C" {

int EncryptPasswordBasedOnApiVersion(unsigned int apiVersion, ZQValueStruct *value,
                                     ZQStatusList *status) {
    // Version 10 itself already takes the cipher text; 9 and below take the scrambled form.
    if (apiVersion > 9) return EncryptVersion10Password(value, status);
    if (value == nullptr || value->dataType != ZQ_DATA_TYPE_CHAR) return 0;
    int rc = Scrambled(value, ZQ_LEGACY_ENTRY_PASSWORD_SEED);
    return rc == 0 ? 0 : ZQAddErrorMessage(status, ZQ_RETURN_ERROR, rc, "");
}

int EncryptVersion10Password(ZQValueStruct *value, ZQStatusList *status) {
    if (value == nullptr || value->dataType != ZQ_DATA_TYPE_CHAR) return 0;
    int rc = Version10(value);
    return rc == 0 ? 0 : ZQAddErrorMessage(status, ZQ_RETURN_ERROR, rc, "");
}

int EncryptVersion10NamePrefixedTargetPassword(ZQValueStruct *value, int pluginTarget,
                                               ZQStatusList *status) {
    if (value == nullptr || value->dataType != ZQ_DATA_TYPE_CHAR || Text(value) == nullptr)
        return 0;
    const char *cursor = Text(value);
    // A blank list stays unchanged. The return also ensures that the loop below runs at least
    // once, so the value is not given a null output at the end.
    if (Blank(cursor)) return 0;
    PasswordKey key;
    int rc = key.rc;
    char *out = nullptr;
    size_t outLen = 0;
    // Spaces after the last semicolon end the loop: "a:x; " holds one entry, not two.
    while (rc == 0 && !Blank(cursor))
        rc = NextPrefixedEntry(&cursor, pluginTarget != 0, &key.key, &out, &outLen);
    if (rc != 0) {
        if (out) OPENSSL_cleanse(out, outLen);
        ZqRecordFree(out);
        ClearValue(value);
        return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, rc, "");
    }
    ReplaceText(value, out);
    return 0;
}

int EncryptVersion10PasswordRPC(ZqValueStruct *value, ZqStatusList *status) {
    if (value == nullptr || value->dataType != ZQ_DATA_TYPE_CHAR) return 0;
    int rc = Version10(value);
    return rc == 0 ? 0 : ZqAddWireStatus(status, ZQ_RETURN_ERROR, rc);
}

int V9ToV10ZqFieldValueList(ZqFieldValueList *list) {
    if (list == nullptr) return 0;
    for (u_int i = 0; i < list->ZqFieldValueList_len; ++i) {
        ZqFieldValueStruct &item = list->ZqFieldValueList_val[i];
        if (item.fieldId != ZQ_PASSWORD_FIELD_ID || !HasText(item.value)) continue;
        int rc = HashedFromScrambled(&item.value, ZQ_LEGACY_ENTRY_PASSWORD_SEED);
        // The first failure ends the walk: items before it are already hashed, those after it are
        // still scrambled.
        if (rc != 0) return rc;
    }
    return 0;
}

int V10ToV9ZqFieldValueList(ZqFieldValueList *) { return 0; }

int V9ToV10Password(ZqValueStruct *value, uint32_t seed) {
    if (value == nullptr || !HasText(*value)) return 0;
    {
        // The inner block wipes the clear copy before enciphering starts. The value itself holds
        // the clear password for a moment, until Version10 replaces or clears it, wiping it either
        // way.
        Unscrambled plain(Text(value), strlen(Text(value)), seed);
        char *text = ZqRecordStrdup(plain.text);
        if (text == nullptr) {
            ClearValue(value);
            return ZQ_CONV_NO_MEMORY_LEGACY;
        }
        ReplaceText(value, text);
    }
    return Version10(value);
}

int V9ToV10NamePrefixedTargetPassword(ZqValueStruct *value, int pluginTarget, uint32_t seed) {
    if (value == nullptr || !HasText(*value) || Blank(Text(value))) return 0;
    return PrefixedFromScrambled(value, pluginTarget != 0, seed);
}

int V9ToV10ZqServerInfoList(ZqServerInfoList *list) {
    if (list == nullptr || list->ZqServerInfoList_len == 0) return ZQ_CONV_EMPTY_LIST;
    if (list->ZqServerInfoList_val == nullptr) return ZQ_CONV_NO_LIST;
    // Every option is put in form; the first failure is the result, so none goes unreported.
    int first = 0;
    for (u_int i = 0; i < list->ZqServerInfoList_len; ++i) {
        ZqServerInfoStruct &option = list->ZqServerInfoList_val[i];
        if (option.value.dataType != ZQ_DATA_TYPE_CHAR) continue;
        int rc = 0;
        // The groups differ in prefix only: none, one colon, or two for 163. Other operations keep
        // their text unchanged.
        switch (option.operation) {
        case 151: case 153: case 154: case 161: case 164:
            rc = V9ToV10Password(&option.value, ZQ_LEGACY_SERVER_INFO_SEED);
            break;
        case 152: case 165:
            rc = V9ToV10NamePrefixedTargetPassword(&option.value, 0, ZQ_LEGACY_SERVER_INFO_SEED);
            break;
        case 163:
            rc = V9ToV10NamePrefixedTargetPassword(&option.value, 1, ZQ_LEGACY_SERVER_INFO_SEED);
            break;
        default: break;
        }
        // Only the first nonzero result is kept: results 0, 9014, 154 give 9014.
        if (first == 0) first = rc;
    }
    return first;
}

int ZqSqlMenuLegacyForCommand(const char *password, const char *command, char *form) {
    // Blanks go in first, so an empty password and a failed seed both return a form without a
    // password.
    memset(form, ' ', kScrambledLen);
    form[kScrambledLen] = '\0';
    if (password == nullptr || *password == '\0') return 0;
    ZQLong32 seed = AccumulateAsciiForStr(command);
    // The test for -1 must come before the cast to unsigned, as that value reports a failure and
    // is not a seed.
    if (seed == -1) return ZQ_CONV_NO_MEMORY_LEGACY;
    char work[kScrambledLen + 1] = "";
    mbstrncpy(work, password, kScrambledLen);
    work[kScrambledLen] = '\0';
    EncryptPassword(static_cast<uint32_t>(seed), work);
    memcpy(form, work, kScrambledLen);
    OPENSSL_cleanse(work, sizeof work);
    return 0;
}

int ZqSqlMenuCipherFromLegacy(const char *legacy, char *cipher) {
    cipher[0] = '\0';
    char plain[kScrambledLen + 1];
    memcpy(plain, legacy, kScrambledLen);
    plain[kScrambledLen] = '\0';
    // Thirty blanks stand for an empty password and were never scrambled, so undoing them would
    // yield a false password. The empty text is enciphered instead.
    if (Blank(plain))
        plain[0] = '\0';
    else
        DecryptPassword(static_cast<uint32_t>(GeneratePasswordSeed(ZQ_SQL_MENU_SEED_TEXT)), plain);
    PasswordKey key;
    int rc = key.rc;
    if (rc == 0) rc = EncryptCharPasswordEx(plain, &key.key, cipher);
    OPENSSL_cleanse(plain, sizeof plain);
    // A failed cipher may have left part of its work behind, so the whole 121-byte buffer is
    // wiped.
    if (rc != 0) OPENSSL_cleanse(cipher, kCipherLen + 1);
    return rc;
}

int ZqSqlMenuLegacyFromCipher(const char *cipher, char *legacy) {
    memset(legacy, ' ', kScrambledLen);
    legacy[kScrambledLen] = '\0';
    char work[kCipherLen + 1];
    // The input has no terminator and must stay unchanged, while the decipher call works in place;
    // it therefore gets a terminated copy.
    memcpy(work, cipher, kCipherLen);
    work[kCipherLen] = '\0';
    PasswordKey key;
    int rc = key.rc;
    if (rc == 0) rc = DecryptCharPasswordEx(&key.key, work);
    // An empty password or a failure leaves the blanks written at the start, which
    // ZqSqlMenuCipherFromLegacy reads back as empty.
    if (rc == 0 && work[0] != '\0') {
        char plain[kScrambledLen + 1] = "";
        // The legacy form holds 30 bytes, so a longer password loses its tail here and cannot be
        // recovered by converting back.
        mbstrncpy(plain, work, kScrambledLen);
        plain[kScrambledLen] = '\0';
        EncryptPassword(static_cast<uint32_t>(GeneratePasswordSeed(ZQ_SQL_MENU_SEED_TEXT)), plain);
        memcpy(legacy, plain, kScrambledLen);
        OPENSSL_cleanse(plain, sizeof plain);
    }
    OPENSSL_cleanse(work, sizeof work);
    return rc;
}

int ZqAddWireStatus(ZqStatusList *status, unsigned int messageType, int messageNum) {
    if (status == nullptr) return static_cast<int>(messageType);
    const u_int count = status->ZqStatusList_len;
    // The count is widened before one is added, so the sum cannot wrap in 32 bits where size_t is
    // wider. The list keeps its old pointer until success, since a failed realloc leaves the old
    // block valid.
    ZqStatusStruct *items = static_cast<ZqStatusStruct *>(
        realloc(status->ZqStatusList_val, (size_t{count} + 1) * sizeof(ZqStatusStruct)));
    if (items == nullptr)
        return count ? static_cast<int>(status->ZqStatusList_val[0].messageType)
                     : static_cast<int>(messageType);
    // The list runs from the highest type down, and a new item goes before those of its own type:
    // adding 1 to types 2, 1 puts it at index 1. The first item therefore holds the worst type,
    // which is returned.
    u_int at = 0;
    while (at < count && items[at].messageType > messageType) ++at;
    memmove(&items[at + 1], &items[at], (count - at) * sizeof(ZqStatusStruct));
    items[at] = ZqStatusStruct{messageType, messageNum, nullptr};
    status->ZqStatusList_val = items;
    status->ZqStatusList_len = count + 1;
    return static_cast<int>(items[0].messageType);
}

}  // extern "C"
