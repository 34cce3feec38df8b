// The records of versions 14 to 21 whose change the generated member copies do not express:
// lists whose version-15 form only encodes differently, the verify-user result whose flags
// widened, groups with an overlay marker, overlaid objects with masks and archive records with
// four more members. Where the older converters moved a list or record out of the source, the
// destination shares it: the source is never cleared, and the shared storage stays the
// source's to release.
#include <string.h>

#include "wire/xdr_primitives.h"
#include "versions/legacy_kit.h"

using namespace zqlegacy;

namespace {

// The forms that differ only in how the wire encodes them: one layout in memory, so a list or
// record of one form is a list or record of the other.
static_assert(sizeof(ZqFieldLimitStruct14) == sizeof(ZqFieldLimitStruct15));
static_assert(sizeof(ZqFieldLimitList14) == sizeof(ZqFieldLimitList15));
static_assert(sizeof(ZqAccessNameType) == sizeof(ZqAccessNameType15));
static_assert(sizeof(ZqNameType8) == sizeof(ZqNameType15));
static_assert(sizeof(ZqAccessNameList) == sizeof(ZqAccessNameList15));
static_assert(sizeof(ZqNameList8) == sizeof(ZqNameList15));
static_assert(sizeof(ZqCreateMultipleFields14In) == sizeof(ZqCreateMultipleFields15In));
#define ZQ_SAME_PLACE(member)                                                   \
    static_assert(offsetof(ZqCreateMultipleFields14In, member) ==              \
                  offsetof(ZqCreateMultipleFields15In, member))
ZQ_SAME_PLACE(fieldNameList);
ZQ_SAME_PLACE(limitList);
ZQ_SAME_PLACE(ownerList);
ZQ_SAME_PLACE(changeDiaryList);
#undef ZQ_SAME_PLACE
static_assert(offsetof(ZqFieldLimitStruct14, ZqFieldLimitStruct14_u) ==
              offsetof(ZqFieldLimitStruct15, ZqFieldLimitStruct15_u));
static_assert(sizeof(((ZqFieldLimitStruct14 *)nullptr)->ZqFieldLimitStruct14_u) ==
              sizeof(((ZqFieldLimitStruct15 *)nullptr)->ZqFieldLimitStruct15_u));

// A list of one form as the other: the same count and array, shared.
template <class S, class D>
int ShareList(const S *src, D *dst) {
    static_assert(sizeof(S) == sizeof(D));
    if (src == nullptr || dst == nullptr) return ZQ_CONV_NULL_RECORD;
    memcpy(static_cast<void *>(dst), src, sizeof(D));
    return 0;
}

constexpr u_int kOverlayOf18 = 4294967295u;  // -1
constexpr u_int kOverlayBefore18 = 4294967294u;  // -2

template <class S, class D>
void GroupCommon(const S &s, D &d) {
    d.groupId = s.groupId;
    d.groupType = s.groupType;
    d.groupName = s.groupName;  // shared
    d.groupCategory = s.groupCategory;
    d.groupParent = s.groupParent;
}

template <class S, class D>
int Archive(const S &s, D &d) {
    d.enable = s.enable;
    d.options = s.options;
    d.archiveTarget = s.archiveTarget;
    d.archiveTime = s.archiveTime;
    d.query = s.query;  // shared
    memcpy(d.archiveFrom, s.archiveFrom, sizeof d.archiveFrom);
    if constexpr (std::is_same_v<D, ZqArchiveInfoStruct21>) d.ageQualifierFieldId = 6;
    return 0;
}

template <class S, class D>
int Overlaid(const S &s, D &d) {
    constexpr bool up = std::is_same_v<D, ZqOverlaidStruct20>;
    auto text = [](const char *t) { return t && (!up || *t); };
    int rc = text(s.name) ? DupString(&d.name, s.name) : 0;
    if (rc == 0 && text(s.schemaName)) rc = DupString(&d.schemaName, s.schemaName);
    if (rc != 0) {
        ZqRecordFree(d.name);
        memset(&d, 0, sizeof d);
        return rc;
    }
    d.id = s.id;
    d.objType = s.objType;
    if constexpr (up) {
        d.inheritMask = s.objType == 15 ? 1 : 0;
        d.extendMask = s.objType == 1 || s.objType == 2 ? 4 : 0;
    }
    return 0;
}

template <class S, class D>
int VerifyUser(const S &s, D &d) {
    d.control = s.control;  // shared
    d.adminFlag = static_cast<decltype(d.adminFlag)>(s.adminFlag);
    d.subadminFlag = static_cast<decltype(d.subadminFlag)>(s.subadminFlag);
    d.customFlag = static_cast<decltype(d.customFlag)>(s.customFlag);
    d.status = s.status;  // shared
    return 0;
}

// Elements share what they point to; only the array is the destination's.
template <class SE, class DE, class Conv>
int Elements(u_int len, const SE *val, u_int *dstLen, DE **dstVal, Conv conv) {
    int rc = SharingArray(len, val, dstLen, dstVal, conv, [](DE &) {});
    return rc == kNoMemory ? ZQ_CONV_NO_MEMORY : rc;
}

}  // namespace

extern "C" {

int V15ToV14ZqFieldLimitList(const ZqFieldLimitList15 *src, ZqFieldLimitList14 *dst) {
    return ShareList(src, dst);
}
int V14ToV15ZqFieldLimitList(const ZqFieldLimitList14 *src, ZqFieldLimitList15 *dst) {
    return ShareList(src, dst);
}
int V15ToV14ZqAccessNameList(const ZqAccessNameList15 *src, ZqAccessNameList *dst) {
    return ShareList(src, dst);
}
int V14ToV15ZqAccessNameList(const ZqAccessNameList *src, ZqAccessNameList15 *dst) {
    return ShareList(src, dst);
}
int V15ToV8ZqNameList(const ZqNameList15 *src, ZqNameList8 *dst) { return ShareList(src, dst); }
int V8ToV15ZqNameList(const ZqNameList8 *src, ZqNameList15 *dst) { return ShareList(src, dst); }

// Every member shared: the two forms hold the same members in memory.
int V15ToV14ZqCreateMultipleFieldsIn(const ZqCreateMultipleFields15In *src,
                                     ZqCreateMultipleFields14In *dst) {
    return ShareList(src, dst);
}

int V12ToV18ZqVerifyUserOut(const ZqVerifyUser12Out *src, ZqVerifyUser18Out *dst) {
    return Entry(src, dst, [](const auto &s, auto &d) { return VerifyUser(s, d); });
}

// Flags above 255 cannot be held by the older form's byte; they keep their low byte.
int V18ToV12ZqVerifyUserOut(const ZqVerifyUser18Out *src, ZqVerifyUser12Out *dst) {
    return Entry(src, dst, [](const auto &s, auto &d) { return VerifyUser(s, d); });
}

int V15ToV20ZqGroupInfoList(const ZqGroupInfoList15 *src, ZqGroupInfoList20 *dst) {
    return Entry(src, dst, [](const ZqGroupInfoList15 &s, ZqGroupInfoList20 &d) {
        const u_int overlay = Zq_xdr_server_protocol_vers() < 18 ? kOverlayBefore18 : kOverlayOf18;
        return Elements(s.ZqGroupInfoList15_len, s.ZqGroupInfoList15_val, &d.ZqGroupInfoList20_len,
                        &d.ZqGroupInfoList20_val,
                        [overlay](const ZqGroupInfoStruct15 &e, ZqGroupInfoStruct20 &n) {
                            GroupCommon(e, n);
                            n.groupOverlay = overlay;
                            return 0;
                        });
    });
}

int V20ToV15ZqGroupInfoList(const ZqGroupInfoList20 *src, ZqGroupInfoList15 *dst) {
    return Entry(src, dst, [](const ZqGroupInfoList20 &s, ZqGroupInfoList15 &d) {
        return Elements(s.ZqGroupInfoList20_len, s.ZqGroupInfoList20_val, &d.ZqGroupInfoList15_len,
                        &d.ZqGroupInfoList15_val, [](const ZqGroupInfoStruct20 &e, ZqGroupInfoStruct15 &n) {
                            GroupCommon(e, n);
                            return 0;
                        });
    });
}

int V20ToV17ZqOverlaidStruct(const ZqOverlaidStruct20 *src, ZqOverlaidStruct17 *dst) {
    return Entry(src, dst, [](const auto &s, auto &d) { return Overlaid(s, d); });
}

int V17ToV20ZqOverlaidStruct(const ZqOverlaidStruct17 *src, ZqOverlaidStruct20 *dst) {
    return Entry(src, dst, [](const auto &s, auto &d) { return Overlaid(s, d); });
}

int V15ToV21ZqArchiveInfoStruct(const ZqArchiveInfoStruct *src, ZqArchiveInfoStruct21 *dst) {
    return Entry(src, dst, [](const auto &s, auto &d) { return Archive(s, d); });
}

int V21ToV15ZqArchiveInfoStruct(const ZqArchiveInfoStruct21 *src, ZqArchiveInfoStruct *dst) {
    return Entry(src, dst, [](const auto &s, auto &d) { return Archive(s, d); });
}

int V15ToV21ZqArchiveInfoList(const ZqArchiveInfoList *src, ZqArchiveInfoList21 *dst) {
    return Entry(src, dst, [](const ZqArchiveInfoList &s, ZqArchiveInfoList21 &d) {
        return Elements(s.ZqArchiveInfoList_len, s.ZqArchiveInfoList_val, &d.ZqArchiveInfoList21_len,
                        &d.ZqArchiveInfoList21_val,
                        [](const auto &e, auto &n) { return Archive(e, n); });
    });
}

int V21ToV15ZqArchiveInfoList(const ZqArchiveInfoList21 *src, ZqArchiveInfoList *dst) {
    return Entry(src, dst, [](const ZqArchiveInfoList21 &s, ZqArchiveInfoList &d) {
        return Elements(s.ZqArchiveInfoList21_len, s.ZqArchiveInfoList21_val, &d.ZqArchiveInfoList_len,
                        &d.ZqArchiveInfoList_val,
                        [](const auto &e, auto &n) { return Archive(e, n); });
    });
}

int V15ToV12ZqControlStruct(const ZqControlStruct12 *src, ZqControlStruct12 *dst) {
    if (src == nullptr || dst == nullptr) return ZQ_CONV_NULL_RECORD;
    *dst = *src;  // shared
    return 0;
}

int V15ToV12ZqNameListAndTimeIn(const ZqNameListAndTime15In *src, ZqNameListAndTime12In *dst) {
    return Entry(src, dst, [](const ZqNameListAndTime15In &s, ZqNameListAndTime12In &d) {
        d.mask = s.mask;
        d.changedSince = s.changedSince;
        int rc = V15ToV8ZqNameList(&s.nameList, &d.nameList);
        if (rc == 0) rc = V15ToV12ZqControlStruct(&s.control, &d.control);
        return rc;
    });
}

}  // extern "C"
