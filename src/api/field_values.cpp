// The working copy of the field values the changing entry calls send, and the answer's values in
// the caller's layouts.
#include "api/field_values.h"

#include <errno.h>
#include <stddef.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <openssl/crypto.h>

#include <algorithm>
#include <string>

#include "base/secret.h"
#include "records/copy.h"
#include "status/status.h"
#include "transport/compress.h"
#include "transport/crypto_settings.h"
#include "transport/password_crypt.h"
#include "transport/password_hash.h"
#include "versions/password_forms.h"
#include "wire/value_union.h"

namespace zqapi {
namespace {

constexpr ZQInternalId kPasswordField = 102;
constexpr ZQInternalId kStoredPasswordField = 123;
constexpr unsigned int kHashFromVersion = 10;
constexpr unsigned int kCompressLevel = 6;
constexpr size_t kMaxFileRead = 0x7fffffff;

// The contents of an attachment file: at most limit bytes when limit > 0.
int ReadAttachFile(const char *name, ZQLong32 limit, std::string *bytes, ZQStatusList *status) {
    int fd = name ? open(name, O_RDONLY | O_CLOEXEC) : -1;
    if (fd < 0)
        return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_SERVER_FILE, name ? name : "");
    size_t want = limit > 0 ? static_cast<size_t>(limit) : kMaxFileRead;
    char chunk[65536];
    while (bytes->size() < want) {
        ssize_t n = read(fd, chunk, std::min(sizeof chunk, want - bytes->size()));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        bytes->append(chunk, static_cast<size_t>(n));
    }
    close(fd);
    if (bytes->empty())
        return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_ATTACH_EMPTY, "");
    return 0;
}

// Loads one attachment of the copy: its contents compressed into a buffer locator (the plain
// contents when compression fails).
int LoadAttachment(ZQAttachStruct *a, unsigned int maxSize, ZQStatusList *status) {
    std::string bytes;
    const unsigned char *plain = nullptr;
    size_t plainLen = 0;
    if (a->loc.locType == ZQ_LOC_FILENAME) {
        if (a->origSize < 0)
            return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_ATTACH_SIZE, "");
        int rc = ReadAttachFile(a->loc.u.filename, a->origSize, &bytes, status);
        if (rc >= ZQ_RETURN_ERROR) return rc;
        plain = reinterpret_cast<const unsigned char *>(bytes.data());
        plainLen = bytes.size();
    } else if (a->loc.locType == ZQ_LOC_BUFFER) {
        plain = a->loc.u.buf.buffer;
        plainLen = a->loc.u.buf.bufSize;
    } else {
        return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_ATTACH_LOCATOR, "");
    }
    unsigned char *packed = nullptr;
    unsigned int packedLen = 0;
    if (plainLen > 0 &&
        (ZQCompressMemToMem(kCompressLevel, plain, static_cast<unsigned int>(plainLen), &packed,
                            &packedLen) != 0 ||
         packed == nullptr)) {
        packed = nullptr;
    }
    if (packed == nullptr && plainLen > 0) {
        packed = static_cast<unsigned char *>(malloc(plainLen));
        if (packed == nullptr)
            return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_MEMORY, "");
        memcpy(packed, plain, plainLen);
        packedLen = static_cast<unsigned int>(plainLen);
    }
    if (a->loc.locType == ZQ_LOC_FILENAME)
        free(a->loc.u.filename);
    else
        free(a->loc.u.buf.buffer);
    a->loc.locType = ZQ_LOC_BUFFER;
    a->loc.u.buf.bufSize = packedLen;
    a->loc.u.buf.buffer = packed;
    a->origSize = static_cast<ZQLong32>(plainLen);
    a->compSize = static_cast<ZQLong32>(packedLen);
    if (maxSize > 0 && packedLen > maxSize)
        return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_ATTACH_SIZE, "");
    return 0;
}

// A password of field 102 in the form the server's protocol takes: below version 10 its first
// 30 bytes scrambled; from version 10 (and while the version is not known) its hash, unless it
// is one already.
int PreparePassword(ZQValueStruct *v, unsigned int protocolVersion, ZQStatusList *status) {
    if (v->dataType != ZQ_DATA_TYPE_CHAR || v->u.charVal == nullptr) return 0;
    if (protocolVersion != 0 && protocolVersion < kHashFromVersion)
        return EncryptPasswordBasedOnApiVersion(protocolVersion, v, status);
    size_t len = strlen(v->u.charVal);
    if (len == ZQ_STORED_HASH_TEXT_LEN) return 0;
    size_t size = std::max<size_t>(len + 1, ZQ_MAX_PASSWORD_SIZE + 1);
    char *hashed = static_cast<char *>(calloc(1, size));
    if (hashed == nullptr)
        return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_MEMORY, "");
    memcpy(hashed, v->u.charVal, len);
    int rc = HashPassword(hashed);
    OPENSSL_cleanse(v->u.charVal, len);
    free(v->u.charVal);
    v->u.charVal = hashed;
    return rc == 0 ? 0 : ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_MEMORY, "");
}

// A stored password of field 123 (a cipher text of at most 120 characters) enciphered again
// under the password key: it is read under the password key or, where that does not verify,
// under the second and then the export key.
int PrepareStoredPassword(ZQValueStruct *v, ZQStatusList *status) {
    if (v->dataType != ZQ_DATA_TYPE_CHAR || v->u.charVal == nullptr) return 0;
    size_t len = strlen(v->u.charVal);
    if (len > ZQ_ENCRYPTED_PASSWORD_LEN)
        return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_SIZE_RANGE, "");
    ZQEncryptedPasswordType work = {};
    int rc = ZQ_ERROR_DATA_NOT_VERIFIED;
    for (ZqCryptoSettingId id : {ZQ_SETTING_PASSWORD_KEY, ZQ_SETTING_SECOND_PASSWORD_KEY,
                                 ZQ_SETTING_EXPORT_PASSWORD_KEY}) {
        if (rc != ZQ_ERROR_DATA_NOT_VERIFIED) break;
        memcpy(work, v->u.charVal, len + 1);
        ZQBufStruct key = {0, nullptr};
        rc = ZqGetPasswordKeyOf(id, &key);
        if (rc == 0) rc = DecryptCharPasswordEx(&key, work);
        ZqFreeSecret(key.buffer, key.bufSize);
    }
    if (rc == 0) {
        ZQBufStruct key = {0, nullptr};
        rc = ZqGetPasswordKey(&key);
        if (rc == 0) rc = EncryptCharPasswordEx(work, &key, work);
        ZqFreeSecret(key.buffer, key.bufSize);
    }
    char *sent = rc == 0 ? strdup(work) : nullptr;
    OPENSSL_cleanse(work, sizeof work);
    if (rc == 0 && sent == nullptr) rc = ZQ_ERROR_NO_MEMORY;
    if (rc != 0) return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, rc, "");
    OPENSSL_cleanse(v->u.charVal, len);
    free(v->u.charVal);
    v->u.charVal = sent;
    return 0;
}

}  // namespace

// The caller's and the wire's values share one layout but for the byte lists they point to.
static_assert(sizeof(ZQValueStruct) == sizeof(ZqValueStruct));
static_assert(sizeof(ZQPropStruct) == sizeof(ZqPropStruct) &&
              offsetof(ZQPropStruct, value) == offsetof(ZqPropStruct, value));
static_assert(sizeof(ZQFieldValueStruct) == sizeof(ZqFieldValueStruct) &&
              offsetof(ZQFieldValueStruct, value) == offsetof(ZqFieldValueStruct, value));
static_assert(sizeof(ZQFullTextInfoStruct) == sizeof(ZqFullTextInfoStruct) &&
              offsetof(ZQFullTextInfoStruct, u) ==
                  offsetof(ZqFullTextInfoStruct, ZqFullTextInfoStruct_u));

namespace {

bool HoldsBytes(const ZQValueStruct &v) {
    return v.dataType == ZQ_DATA_TYPE_BYTES && v.u.byteListVal != nullptr;
}

const ZQValueStruct &ValueAt(const void *items, size_t i, size_t stride, size_t valueAt) {
    return *reinterpret_cast<const ZQValueStruct *>(static_cast<const unsigned char *>(items) +
                                                    i * stride + valueAt);
}

}  // namespace

WireValues::~WireValues() {
    while (blocks_) {
        Block *next = blocks_->next;
        free(blocks_);
        blocks_ = next;
    }
}

void *WireValues::Allot(size_t size) {
    auto *block = static_cast<Block *>(malloc(sizeof(Block) + size));
    if (block == nullptr) return nullptr;
    block->next = blocks_;
    blocks_ = block;
    return block + 1;
}

bool WireValues::Value(const ZQValueStruct *from, ZqValueStruct *to) {
    memset(to, 0, sizeof *to);
    if (from == nullptr) return true;
    memcpy(to, from, sizeof *to);
    if (!HoldsBytes(*from)) return true;
    auto *bytes = static_cast<ZqByteList *>(Allot(sizeof(ZqByteList)));
    if (bytes == nullptr) {
        memset(to, 0, sizeof *to);
        return false;
    }
    const ZQByteList &given = *from->u.byteListVal;
    bytes->type = given.type;
    bytes->bytes.bytes_len = given.numItems;
    bytes->bytes.bytes_val = reinterpret_cast<decltype(bytes->bytes.bytes_val)>(given.bytes);
    to->ZqValueStruct_u.byteListVal = bytes;
    return true;
}

void *WireValues::Items(const void *items, size_t count, size_t stride, size_t valueAt) {
    bool lend = false;
    for (size_t i = 0; i < count && !lend; ++i)
        lend = HoldsBytes(ValueAt(items, i, stride, valueAt));
    if (!lend) return const_cast<void *>(items);
    auto *to = static_cast<unsigned char *>(Allot(count * stride));
    if (to == nullptr) return nullptr;
    memcpy(to, items, count * stride);
    for (size_t i = 0; i < count; ++i) {
        auto *value = reinterpret_cast<ZqValueStruct *>(to + i * stride + valueAt);
        if (!Value(&ValueAt(items, i, stride, valueAt), value)) return nullptr;
    }
    return to;
}

bool WireValues::Values(const ZQValueList *from, ZqValueList *to) {
    *to = {};
    if (from == nullptr || from->numItems == 0 || from->valueList == nullptr) return true;
    void *items = Items(from->valueList, from->numItems, sizeof(ZQValueStruct), 0);
    if (items == nullptr) return false;
    *to = {from->numItems, static_cast<ZqValueStruct *>(items)};
    return true;
}

bool WireValues::Props(const ZQPropList *from, ZqPropList *to) {
    *to = {};
    if (from == nullptr || from->numItems == 0 || from->props == nullptr) return true;
    for (unsigned i = 0; i < from->numItems; ++i) {
        if (from->props[i].value.dataType != ZQ_DATA_TYPE_ATTACH) continue;
        if (!refused_) refusedProp_ = from->props[i].prop;
        refused_ = true;
        return false;
    }
    void *items =
        Items(from->props, from->numItems, sizeof(ZQPropStruct), offsetof(ZQPropStruct, value));
    if (items == nullptr) return false;
    *to = {from->numItems, static_cast<ZqPropStruct *>(items)};
    return true;
}

int WireValues::Report(ZQStatusList *status) const {
    if (refused_)
        return ZQAddErrorMessageF(status, ZQ_RETURN_ERROR, ZQ_ERROR_BAD_DATA_TYPE,
                                  "property %u holds an attachment", refusedProp_);
    return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_MEMORY, "");
}

bool WireValues::FieldValues(const ZQFieldValueList *from, ZqFieldValueList *to) {
    *to = {};
    if (from == nullptr || from->numItems == 0 || from->fieldValueList == nullptr) return true;
    void *items = Items(from->fieldValueList, from->numItems, sizeof(ZQFieldValueStruct),
                        offsetof(ZQFieldValueStruct, value));
    if (items == nullptr) return false;
    *to = {from->numItems, static_cast<ZqFieldValueStruct *>(items)};
    return true;
}

bool WireValues::PropLists(const ZQPropListList *from, ZqPropListList *to) {
    *to = {};
    if (from == nullptr || from->numItems == 0 || from->propsList == nullptr) return true;
    auto *lists = static_cast<ZqPropList *>(Allot(from->numItems * sizeof(ZqPropList)));
    if (lists == nullptr) return false;
    for (unsigned i = 0; i < from->numItems; ++i)
        if (!Props(&from->propsList[i], &lists[i])) return false;
    *to = {from->numItems, lists};
    return true;
}

bool WireValues::Displays(const ZQDisplayInstanceList *from, ZqDisplayInstanceList *to) {
    *to = {};
    if (from == nullptr) return true;
    if (!Props(&from->commonProps, &to->commonProps)) return false;
    if (from->numItems == 0 || from->dInstanceList == nullptr) return true;
    size_t size = from->numItems * sizeof(ZqDisplayInstanceStruct);
    auto *items = static_cast<ZqDisplayInstanceStruct *>(Allot(size));
    if (items == nullptr) return false;
    for (unsigned i = 0; i < from->numItems; ++i) {
        items[i].vui = from->dInstanceList[i].vui;
        if (!Props(&from->dInstanceList[i].props, &items[i].props)) return false;
    }
    to->dInstance = {from->numItems, items};
    return true;
}

bool WireValues::FullText(const ZQFullTextInfoList *from, ZqFullTextInfoList *to) {
    *to = {};
    if (from == nullptr || from->numItems == 0 || from->fullTextInfoList == nullptr) return true;
    auto *items =
        static_cast<ZqFullTextInfoStruct *>(Allot(from->numItems * sizeof(ZqFullTextInfoStruct)));
    if (items == nullptr) return false;
    memcpy(items, from->fullTextInfoList, from->numItems * sizeof *items);
    for (unsigned i = 0; i < from->numItems; ++i) {
        const ZQFullTextInfoStruct &given = from->fullTextInfoList[i];
        auto &u = items[i].ZqFullTextInfoStruct_u;
        bool ok = given.infoType == ZQ_FULLTEXT_INFO_STOP_WORD
                      ? Values(&given.u.valueList, &u.valueList)
                      : given.infoType == 0 || Value(&given.u.value, &u.value);
        if (!ok) return false;
    }
    *to = {from->numItems, items};
    return true;
}

FieldValueCopy::~FieldValueCopy() {
    for (unsigned int i = 0; i < copy_.numItems; ++i) {
        ZQFieldValueStruct &f = copy_.fieldValueList[i];
        if ((f.fieldId == kPasswordField || f.fieldId == kStoredPasswordField) &&
            f.value.dataType == ZQ_DATA_TYPE_CHAR && f.value.u.charVal)
            OPENSSL_cleanse(f.value.u.charVal, strlen(f.value.u.charVal));
    }
    FreeZQFieldValueList(&copy_, FALSE);
}

ZQFieldValueList FieldValueCopy::Take() {
    ZQFieldValueList list = copy_;
    copy_ = {0, nullptr};
    wire_ = {0, nullptr};
    return list;
}

int FieldValueCopy::Load(const ZQFieldValueList *list, unsigned int maxAttachSize,
                         unsigned int protocolVersion, ZQStatusList *status) {
    if (list == nullptr || list->numItems == 0) return 0;
    int rc = CopyZQFieldValueList(&copy_, list);
    if (rc != 0) return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, rc, "");
    int worst = 0;
    for (unsigned int i = 0; i < copy_.numItems && worst < ZQ_RETURN_ERROR; ++i) {
        ZQFieldValueStruct &f = copy_.fieldValueList[i];
        if (f.value.dataType == ZQ_DATA_TYPE_ATTACH && f.value.u.attachVal)
            worst = std::max(worst, LoadAttachment(f.value.u.attachVal, maxAttachSize, status));
        else if (f.fieldId == kPasswordField)
            worst = std::max(worst, PreparePassword(&f.value, protocolVersion, status));
        else if (f.fieldId == kStoredPasswordField)
            worst = std::max(worst, PrepareStoredPassword(&f.value, status));
    }
    if (worst >= ZQ_RETURN_ERROR) return worst;
    if (!values_.FieldValues(&copy_, &wire_))
        return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_MEMORY, "");
    return worst;
}

namespace {

static_assert(sizeof(ZqAttachStruct6) == sizeof(ZqAttachStruct11) &&
              offsetof(ZqAttachStruct6, loc) == offsetof(ZqAttachStruct11, loc) &&
              offsetof(ZqLocStruct6, buf) == offsetof(ZqLocStruct11, buf) &&
              sizeof(ZqBufStruct6) == sizeof(ZqBufStruct8));

// The attachment layouts of protocols 7 to 11 always carry a buffer, whatever their location
// type; the caller's record holds a buffer for a buffer location only and a file name for a
// file. False when memory runs out (the location is then left empty).
bool BufferedToCaller(ZqAttachStruct11 *a) {
    if (a->loc.locType == ZQ_LOC_BUFFER) return true;
    ZqBufStruct8 &wire = a->loc.buf;
    char *bytes = wire.buffer.buffer_val;
    u_int len = wire.buffer.buffer_len;
    wire.buffer = {0, nullptr};
    ZQLocStruct &loc = reinterpret_cast<ZQAttachStruct *>(a)->loc;
    loc.u = {};
    bool ok = true;
    if (loc.locType == ZQ_LOC_FILENAME && bytes != nullptr) {
        loc.u.filename = strndup(bytes, len);
        ok = loc.u.filename != nullptr;
    }
    free(bytes);
    return ok;
}

}  // namespace

bool ValuesToCaller(ZqValueStruct *values, size_t count, size_t stride) {
    bool ok = true;
    auto *at = reinterpret_cast<unsigned char *>(values);
    for (size_t i = 0; i < count; ++i, at += stride) {
        auto *v = reinterpret_cast<ZqValueStruct *>(at);
        auto &u = v->ZqValueStruct_u;
        if (v->dataType == ZQ_DATA_TYPE_ATTACH && u.attachVal) {
            // Every attachment layout the decoder reads shares the caller's in memory, but for
            // the location of the older ones; the decoder's note of the layout is dropped.
            unsigned int layout = ZqWireTakeAttachLayout(u.attachVal);
            if (layout == ZQ_ATTACH_LAYOUT_6 || layout == ZQ_ATTACH_LAYOUT_11)
                ok = BufferedToCaller(reinterpret_cast<ZqAttachStruct11 *>(u.attachVal)) && ok;
        } else if (v->dataType == ZQ_DATA_TYPE_BYTES && u.byteListVal) {
            ZqByteList *wire = u.byteListVal;
            auto *bytes = static_cast<ZQByteList *>(calloc(1, sizeof(ZQByteList)));
            if (bytes == nullptr) {
                free(wire->bytes.bytes_val);
                free(wire);
                memset(v, 0, sizeof *v);
                ok = false;
                continue;
            }
            bytes->type = wire->type;
            bytes->numItems = wire->bytes.bytes_len;
            bytes->bytes = reinterpret_cast<unsigned char *>(wire->bytes.bytes_val);
            free(wire);
            u.byteListVal = reinterpret_cast<ZqByteList *>(bytes);
        }
    }
    return ok;
}

bool FieldValuesToCaller(ZqFieldValueList *list) {
    if (list->ZqFieldValueList_len == 0) return true;
    return ValuesToCaller(&list->ZqFieldValueList_val[0].value, list->ZqFieldValueList_len,
                          sizeof(ZqFieldValueStruct));
}

bool ServerInfoToCaller(ZqServerInfoList *list) {
    if (list->ZqServerInfoList_len == 0) return true;
    return ValuesToCaller(&list->ZqServerInfoList_val[0].value, list->ZqServerInfoList_len,
                          sizeof(ZqServerInfoStruct));
}

bool PropListToCaller(ZqPropList *list) {
    if (list == nullptr || list->ZqPropList_val == nullptr) return true;
    return ValuesToCaller(&list->ZqPropList_val[0].value, list->ZqPropList_len,
                          sizeof(ZqPropStruct));
}

bool PropListListToCaller(ZqPropListList *lists) {
    bool ok = true;
    if (lists == nullptr || lists->ZqPropListList_val == nullptr) return ok;
    for (u_int i = 0; i < lists->ZqPropListList_len; ++i)
        ok = PropListToCaller(&lists->ZqPropListList_val[i]) && ok;
    return ok;
}

bool FullTextToCaller(ZqFullTextInfoList *list) {
    bool ok = true;
    for (u_int i = 0; i < list->ZqFullTextInfoList_len; ++i) {
        ZqFullTextInfoStruct &item = list->ZqFullTextInfoList_val[i];
        if (item.infoType == ZQ_FULLTEXT_INFO_STOP_WORD) {
            ZqValueList &values = item.ZqFullTextInfoStruct_u.valueList;
            ok = ValuesToCaller(values.ZqValueList_val, values.ZqValueList_len,
                                sizeof(ZqValueStruct)) &&
                 ok;
        } else if (item.infoType != 0) {
            ok = ValuesToCaller(&item.ZqFullTextInfoStruct_u.value, 1, sizeof(ZqValueStruct)) && ok;
        }
    }
    return ok;
}

int InflateAttachments(ZQFieldValueList *list, ZQStatusList *status) {
    for (unsigned int i = 0; list && i < list->numItems; ++i) {
        ZQValueStruct &v = list->fieldValueList[i].value;
        if (v.dataType != ZQ_DATA_TYPE_ATTACH || v.u.attachVal == nullptr) continue;
        ZQAttachStruct *a = v.u.attachVal;
        if (a->loc.locType != ZQ_LOC_BUFFER || a->compSize <= 0 || a->loc.u.buf.buffer == nullptr)
            continue;
        unsigned char *plain = nullptr;
        unsigned int plainLen = 0;
        if (ZQDecompressMemToMem(a->loc.u.buf.buffer, a->loc.u.buf.bufSize, &plain, &plainLen) !=
            0) {
            free(plain);
            return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_DECOMPRESS_FAILED, "");
        }
        // A buffer that is not a compressed block was stored plain (compression had failed).
        if (plain == nullptr) continue;
        free(a->loc.u.buf.buffer);
        a->loc.u.buf.buffer = plain;
        a->loc.u.buf.bufSize = plainLen;
    }
    return 0;
}

}  // namespace zqapi
