// What the converters between the forms of protocol 7 and 8 share: names that widen or are cut
// to the older bound, nested nodes, counted lists, and the release of a half-built record
// with its form's routine. Destinations of these converters own all they point to.
#ifndef ZQ_VERSIONS_LEGACY_KIT_H
#define ZQ_VERSIONS_LEGACY_KIT_H

#include <string.h>

#include "text/mbutil.h"
#include "versions/convert_kit.h"

namespace zqlegacy {

using namespace zqconv;

constexpr size_t kOldName = sizeof(ZqNameType) - 1;  // 30 bytes
constexpr size_t kServer = sizeof(ZqServerNameType);
constexpr int kNoMemory = ZQ_CONV_NO_MEMORY_LEGACY;

// Both forms keep a 65-byte server and 255-byte names wherever they embed them.
static_assert(sizeof(((ZqQueryValueStruct *)nullptr)->server) == kServer);
static_assert(sizeof(((ZqAssignFieldStruct4 *)nullptr)->server) == kServer);
static_assert(sizeof(((ZqAssignFieldStruct8 *)nullptr)->server) == kServer);
static_assert(sizeof(((ZqCharMenuQueryStruct *)nullptr)->server) == kServer);
static_assert(sizeof(((ZqCharMenuSQLStruct8 *)nullptr)->server) == kServer);
static_assert(sizeof(ZqNameType8) == 255 && sizeof(ZqNameType) == 31);

// The routine of each destination form, for releasing a half-built record.
// clang-format off
#define ZQ_LEGACY_FORMS(X)                                                                   \
    X(ZqQualifierStruct) X(ZqQualifierStruct8) X(ZqAndOrStruct) X(ZqAndOrStruct8)          \
    X(ZqRelOpStruct) X(ZqRelOpStruct8) X(ZqArithOpStruct) X(ZqArithOpStruct8)              \
    X(ZqFieldValueOrArithStruct) X(ZqFieldValueOrArithStruct8) X(ZqQueryValueStruct)       \
    X(ZqQueryValueStruct8) X(ZqAssignStruct4) X(ZqAssignStruct8) X(ZqAssignFieldStruct4)   \
    X(ZqAssignFieldStruct8) X(ZqArithOpAssignStruct4) X(ZqArithOpAssignStruct8)            \
    X(ZqFunctionAssignStruct4) X(ZqFunctionAssignStruct8) X(ZqAssignList4) X(ZqAssignList8) \
    X(ZqJoinSchema) X(ZqJoinSchema8) X(ZqViewSchema) X(ZqViewSchema8) X(ZqCompoundSchema)  \
    X(ZqCompoundSchema8) X(ZqWorkflowConnectStruct) X(ZqWorkflowConnectStruct8)            \
    X(ZqCharMenuUnion2) X(ZqCharMenuUnion8) X(ZqCharMenuItemStruct)                        \
    X(ZqCharMenuItemStruct8) X(ZqCharMenuItemList2) X(ZqCharMenuItemList8)                 \
    X(ZqCharMenuQueryStruct) X(ZqCharMenuQueryStruct8) X(ZqCharMenuStruct2)                \
    X(ZqCharMenuStruct8) X(ZqCharLimitsStruct3) X(ZqCharLimitsStruct8)                     \
    X(ZqTableLimitsStruct7) X(ZqTableLimitsStruct8) X(ZqFieldMappingStruct)                \
    X(ZqFieldMappingStruct8) X(ZqFieldLimitStruct7) X(ZqFieldLimitStruct8)                 \
    X(ZqFieldMappingList) X(ZqFieldMappingList8) X(ZqFieldLimitList) X(ZqFieldLimitList8)  \
    X(ZqMacroParmStruct) X(ZqMacroParmStruct8) X(ZqMacroParmList) X(ZqMacroParmList8)      \
    X(ZqActiveLinkMacroStruct) X(ZqActiveLinkMacroStruct8) X(ZqNameList) X(ZqTextStringList)    \
    X(ZqFieldLimitStruct10) X(ZqFieldLimitStruct12) X(ZqCompoundSchema12)                  \
    X(ZqFieldAssignStruct4) X(ZqFieldAssignStruct8) X(ZqFieldCharacteristics4)              \
    X(ZqFieldCharacteristics8) X(ZqPushFieldsStruct6) X(ZqPushFieldsStruct8)                \
    X(ZqOpenDlgStruct6) X(ZqOpenDlgStruct8) X(ZqFilterActionNotify4) X(ZqFilterActionNotify8) \
    X(ZqActiveLinkActionStruct6) X(ZqActiveLinkActionStruct8) X(ZqFilterActionStruct6)      \
    X(ZqFilterActionStruct8) X(ZqCharMenuStruct10) X(ZqCharMenuItemStruct10)                \
    X(ZqCharMenuQueryStruct10) X(ZqIndexStruct) X(ZqIndexStruct10) X(ZqIndexList)           \
    X(ZqIndexList10) X(ZqActiveLinkActionStruct10) X(ZqActiveLinkActionStruct13)              \
    X(ZqFieldLimitStruct14)
// clang-format on

#define ZQ_LEGACY_ROUTINE(T)                \
    inline xdrproc_t RoutineOf(const T *) { \
        return Proc(xdr_##T);               \
    }
ZQ_LEGACY_FORMS(ZQ_LEGACY_ROUTINE)
#undef ZQ_LEGACY_ROUTINE

// A converter's end: on failure what it built goes and the destination is zero again.
template <class D>
int Finish(D &d, int rc) {
    if (rc != 0) Release(RoutineOf(&d), &d);
    return rc;
}

// A nested node of the destination form for a non-NULL source node (NULL stays NULL).
template <class S, class D, class Conv>
int Node(D **dst, const S *src, Conv conv) {
    *dst = nullptr;
    if (src == nullptr) return 0;
    D *node = static_cast<D *>(ZqRecordCalloc(1, sizeof(D)));
    if (node == nullptr) return kNoMemory;
    int rc = conv(*src, *node);
    if (rc != 0) {
        ZqRecordFree(node);  // conv left it empty
        return rc;
    }
    *dst = node;
    return 0;
}

// A node deep-copied by one of this layer's copies.
template <class T, class Copy>
int CopiedNode(T **dst, const T *src, Copy copy) {
    return Node(dst, src, [copy](const T &s, T &d) { return copy(&d, &s); });
}

// A counted list converted element by element (the list rule).
template <class SE, class DE, class Conv>
int Each(u_int srcLen, const SE *srcVal, u_int *dstLen, DE **dstVal, Conv conv) {
    return CopyArray(
        dstLen, dstVal, srcLen, srcVal, [&conv](DE *n, const SE *e) { return conv(*e, *n); },
        RoutineOf(static_cast<const DE *>(nullptr)), kNoMemory);
}

// A list whose elements share storage with the source's: on a failure only the array goes,
// after release(element) has freed what each converted element owns of its own.
template <class SE, class DE, class Conv, class Rel>
int SharingArray(u_int srcLen, const SE *srcVal, u_int *dstLen, DE **dstVal, Conv conv,
                 Rel release) {
    *dstLen = 0;
    *dstVal = nullptr;
    if (srcLen == 0 || srcVal == nullptr) return 0;
    DE *array = static_cast<DE *>(ZqRecordCalloc(srcLen, sizeof(DE)));
    if (array == nullptr) return kNoMemory;
    for (u_int i = 0; i < srcLen; ++i) {
        int rc = conv(srcVal[i], array[i]);
        if (rc != 0) {
            for (u_int j = 0; j < i; ++j) release(array[j]);
            ZqRecordFree(array);
            return rc;
        }
    }
    *dstVal = array;
    *dstLen = srcLen;
    return 0;
}

// Names: widening copies the old field bounded by its size; narrowing keeps the whole characters
// of the client's code set that fit in 30 bytes, since an older server holds a longer name by
// that cut and knows the object by it. The source field may lack a terminator.
inline void Widen(const char *src, char *dst) {
    memset(dst, 0, sizeof(ZqNameType8));
    memcpy(dst, src, strnlen(src, kOldName));
}

inline void Narrow(const char *src, char *dst) {
    memset(dst, 0, sizeof(ZqNameType));
    mbstrncpy(dst, src, kOldName);
}

// A name of a list going down is refused when it does not fit whole: a list keeps its names whole
// or leaves them out, and leaving one out would shift the positions of the names behind it.
inline int NarrowWhole(const char *src, char *dst) {
    if (strnlen(src, sizeof(ZqNameType8)) > kOldName) return ZQ_CONV_NAME_TOO_LONG;
    Narrow(src, dst);
    return 0;
}

inline void NameOf(const char *src, char *dst, bool down) {
    if (down)
        Narrow(src, dst);
    else
        Widen(src, dst);
}

// A fixed text field of size bytes, terminated within it.
inline void CopyText(const char *src, char *dst, size_t size) {
    memset(dst, 0, size);
    memcpy(dst, src, strnlen(src, size - 1));
}

inline void CopyServer(const char *src, char *dst) {
    CopyText(src, dst, kServer);
}

// The field-limit arms of the forms from version 8 on, by data type; the table limits have
// the same members in the forms that meet here (the version-10 sample members included), the
// attachment limits go through attach. 310 for a type without limits in these forms is left to
// the caller: every other type carries nothing.
template <class SU, class DU, class Attach>
int LimitBody(u_int dataType, const SU &su, DU &du, Attach attach) {
    switch (dataType) {
        case 2:
            du.intLimits = su.intLimits;
            return 0;
        case 3:
            du.realLimits = su.realLimits;
            return 0;
        case 4: {
            const auto &c = su.charLimits;
            auto &n = du.charLimits;
            n.maxLength = c.maxLength;
            n.menuStyle = c.menuStyle;
            n.qbeMatchOperation = c.qbeMatchOperation;
            CopyText(c.charMenu, n.charMenu, sizeof n.charMenu);
            n.fullTextOptions = c.fullTextOptions;
            if constexpr (requires {
                              c.lengthUnits;
                              n.lengthUnits;
                          }) {
                n.lengthUnits = c.lengthUnits;
                n.storageOptionForCLOB = c.storageOptionForCLOB;
            }
            return DupString(&n.pattern, c.pattern, kNoMemory);
        }
        case 5:
            du.diaryLimits = su.diaryLimits;
            return 0;
        case 6:
            return CopyZqEnumLimitsStruct(&du.enumLimits, &su.enumLimits);
        case 8:
            return CopyZqEnumLimitsStruct(&du.maskLimits, &su.maskLimits);
        case 10:
            return CopyZqDecimalLimitsStruct6(&du.decimalLimits, &su.decimalLimits);
        case 11:
            return attach(su.attachLimits, du.attachLimits);
        case 12:
            return CopyZqCurrencyLimitsStruct(&du.currencyLimits, &su.currencyLimits);
        case 13:
            du.dateLimits = su.dateLimits;
            return 0;
        case 33:
            du.tableLimits.numColumns = su.tableLimits.numColumns;
            du.tableLimits.maxRetrieve = su.tableLimits.maxRetrieve;
            CopyText(su.tableLimits.schema, du.tableLimits.schema, sizeof du.tableLimits.schema);
            CopyServer(su.tableLimits.server, du.tableLimits.server);
            if constexpr (requires {
                              du.tableLimits.sampleSchema;
                              su.tableLimits.sampleSchema;
                          }) {
                CopyText(su.tableLimits.sampleSchema, du.tableLimits.sampleSchema,
                         sizeof du.tableLimits.sampleSchema);
                CopyServer(su.tableLimits.sampleServer, du.tableLimits.sampleServer);
            }
            return CopyZqQualifierStruct8(&du.tableLimits.qualifier, &su.tableLimits.qualifier);
        case 34:
            du.columnLimits = su.columnLimits;
            return 0;
        case 42:
            du.viewLimits = su.viewLimits;
            return 0;
        case 43:
            du.displayLimits.maxLength = su.displayLimits.maxLength;
            if constexpr (requires {
                              su.displayLimits.lengthUnits;
                              du.displayLimits.lengthUnits;
                          })
                du.displayLimits.lengthUnits = su.displayLimits.lengthUnits;
            return 0;
        default:
            return 0;  // no limit data
    }
}

// The data types with field limits from version 10 on; any other is refused (310).
inline bool KnownLimitType(u_int dataType) {
    switch (dataType) {
        case 0:
        case 2:
        case 3:
        case 4:
        case 5:
        case 6:
        case 7:
        case 8:
        case 9:
        case 10:
        case 11:
        case 12:
        case 13:
        case 14:
        case 33:
        case 34:
        case 42:
        case 43:
            return true;
        default:
            return false;
    }
}

// Public entry: NULL records give 233, the destination starts cleared.
template <class S, class D, class Body>
int Entry(const S *src, D *dst, Body body) {
    if (src == nullptr || dst == nullptr) return ZQ_CONV_NULL_RECORD;
    memset(static_cast<void *>(dst), 0, sizeof(D));
    return body(*src, *dst);
}

}  // namespace zqlegacy

// The union of a record form by one name, U(record), for the converters written once for both
// directions.
#define ZQ_UNION(T)                   \
    inline auto &U(const T &record) { \
        return record.T##_u;          \
    }                                 \
    inline auto &U(T &record) {       \
        return record.T##_u;          \
    }

// The list rule as an expression over the lists s (form SL) and d (form DL): element by element
// with conv(source element, destination element).
#define ZQ_EACH(SL, DL, conv) zqlegacy::Each(s.SL##_len, s.SL##_val, &d.DL##_len, &d.DL##_val, conv)

// The internal list converters between the list forms L1 and L2, both ways, element by element
// with elem.
#define ZQ_LISTS_BOTH_WAYS(name, L1, L2, elem)                                     \
    int name(const L1 &s, L2 &d) {                                                 \
        return ZQ_EACH(L1, L2, [](const auto &e, auto &n) { return elem(e, n); }); \
    }                                                                              \
    int name(const L2 &s, L1 &d) {                                                 \
        return ZQ_EACH(L2, L1, [](const auto &e, auto &n) { return elem(e, n); }); \
    }

// A converter whose body converts s into the cleared d.
#define ZQ_CONVERTER(name, S, D, body)                                           \
    int name(const S *src, D *dst) {                                             \
        return zqlegacy::Entry(src, dst, [](const S &s, D &d) { return body; }); \
    }

// The converters there (form A to form B) and back (B to A) with one body over s and d.
#define ZQ_CONVERTERS_BOTH_WAYS(there, back, A, B, body) \
    ZQ_CONVERTER(there, A, B, body)                      \
    ZQ_CONVERTER(back, B, A, body)

// A converter of a whole counted list, element by element with elem(source, destination),
// releasing converted elements with elemRoutine on a failure.
#define ZQ_CONVERTED_LIST(name, SL, DL, elem, elemRoutine)                                      \
    int name(const SL *src, DL *dst) {                                                          \
        return zqlegacy::Entry(src, dst, [](const SL &s, DL &d) {                               \
            return zqconv::CopyArray(                                                           \
                &d.DL##_len, &d.DL##_val, s.SL##_len, s.SL##_val,                               \
                [](auto *n, const auto *e) { return elem(*e, *n); }, zqconv::Proc(elemRoutine), \
                zqlegacy::kNoMemory);                                                           \
        });                                                                                     \
    }

#endif
