// The steps between protocol versions 21, 20, 19 and 18: forms lose and regain the newer archive
// information, groups their overlay, overlays their inheritance masks, the image list its object
// properties. Every other procedure of both versions swaps its stub; the association calls,
// which only version 21 has, pass unchanged. Rows as hop_engine.h tells.
#include <stdlib.h>

#include "versions/hop_engine.h"
#include "zq_generated_converters.h"

using zqhop::Convert;
using zqhop::Side;

namespace {

// The arrays of the older result that the steps up rebuild (their elements' storage goes on).
using ReplacedArchiveArray = zqhop::ArrayRelease<&ZqGetMultipleSchemas15Out::archiveInfoList,
                                                 &ZqArchiveInfoList::ZqArchiveInfoList_len,
                                                 &ZqArchiveInfoList::ZqArchiveInfoList_val>;
using ReplacedGroupArray =
    zqhop::ArrayRelease<&ZqGetListGroup15Out::groupList, &ZqGroupInfoList15::ZqGroupInfoList15_len,
                        &ZqGroupInfoList15::ZqGroupInfoList15_val>;

const zqhop::Row kArgumentTo20[] = {
    Convert<V21ToV15ZqCreateSchemaIn, ZqGenReleaseV21ToV15ZqCreateSchemaIn>(
        "zqcreateschema", "ptrZqCreateSchema15In"),
    Convert<V21ToV15ZqSetSchemaIn, ZqGenReleaseV21ToV15ZqSetSchemaIn>("zqsetschema",
                                                                      "ptrZqSetSchema15In"),
};

const zqhop::Row kResponseFrom20[] = {
    Convert<V15ToV21ZqGetSchemaOut, ZqGenReleaseV15ToV21ZqGetSchemaOut>("zqgetschema",
                                                                        "ptrZqGetSchema21Out"),
    // A new archive array for the caller; the reply's goes.
    Convert<V15ToV21ZqGetMultipleSchemasOut, ZqGenReleaseV15ToV21ZqGetMultipleSchemasOut,
            ReplacedArchiveArray::Run>("zqgetmultipleschemas", "ptrZqGetMultipleSchemas21Out"),
};

const zqhop::Row kArgumentTo19[] = {
    Convert<V20ToV15ZqCreateGroupIn, ZqGenReleaseV20ToV15ZqCreateGroupIn>("zqcreategroup",
                                                                          "ptrZqCreateGroup15In"),
    // The overlaid object's names are copies of the buffer's own.
    Convert<V20ToV17ZqCreateOverlayIn, ZqGenReleaseV20ToV17ZqCreateOverlayIn>(
        "zqcreateoverlay", "ptrZqCreateOverlay17In"),
};

const zqhop::Row kResponseFrom19[] = {
    // One buffer for both overlay results.
    Convert<V17ToV20ZqCreateOverlayOut, ZqGenReleaseV17ToV20ZqCreateOverlayOut>(
        "zqcreateoverlay", "ptrZqCreateOverlay20Out"),
    Convert<V17ToV20ZqCreateOverlayOut, ZqGenReleaseV17ToV20ZqCreateOverlayOut>(
        "zqcreateoverlayfromobject", "ptrZqCreateOverlay20Out"),
    // A new group array for the caller, the names shared with the reply (whose array goes); the
    // overlay -1, or -2 from servers before 18.
    Convert<V15ToV20ZqGetListGroupOut, ZqGenReleaseV15ToV20ZqGetListGroupOut,
            ReplacedGroupArray::Run>("zqgetlistgroup", "ptrZqGetListGroup20Out"),
};

const zqhop::Row kArgumentTo18[] = {
    Convert<V19ToV15ZqGetListImageIn, ZqGenReleaseV19ToV15ZqGetListImageIn>(
        "zqgetlistimage", "ptrZqGetListImage15In"),
};

}  // namespace

ZQ_HOP_STEP(kStepArgumentTo20, 20, Side::Argument, kArgumentTo20);
ZQ_HOP_STEP(kStepResponseFrom20, 20, Side::Response, kResponseFrom20);
ZQ_HOP_STEP(kStepArgumentTo19, 19, Side::Argument, kArgumentTo19);
ZQ_HOP_STEP(kStepResponseFrom19, 19, Side::Response, kResponseFrom19);
ZQ_HOP_STEP(kStepArgumentTo18, 18, Side::Argument, kArgumentTo18);
ZQ_HOP_PLAIN_STEP(kStepResponseFrom18, 18, Side::Response);
