// The steps between protocol versions 21, 20, 19 and 18: forms lose and regain the newer archive
// information, groups their overlay, overlays their inheritance masks, the image list its object
// properties. Every other procedure of both versions swaps its stub; the association calls,
// which only version 21 has, pass unchanged. Rows as hop_engine.h tells.
#include "versions/hop_engine.h"
#include "zq_generated_converters.h"

using zqhop::Convert;
using zqhop::Side;

namespace {

const zqhop::Row kArgumentTo20[] = {
    Convert<V21ToV15ZqCreateSchemaIn, ZqGenReleaseV21ToV15ZqCreateSchemaIn>(
        "zqcreateschema", "ptrZqCreateSchema15In"),
    Convert<V21ToV15ZqSetSchemaIn, ZqGenReleaseV21ToV15ZqSetSchemaIn>("zqsetschema",
                                                                      "ptrZqSetSchema15In"),
};

const zqhop::Row kResponseFrom20[] = {
    Convert<V15ToV21ZqGetSchemaOut>("zqgetschema", "ptrZqGetSchema21Out"),
    Convert<V15ToV21ZqGetMultipleSchemasOut>("zqgetmultipleschemas",
                                             "ptrZqGetMultipleSchemas21Out"),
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
    Convert<V17ToV20ZqCreateOverlayOut>("zqcreateoverlay", "ptrZqCreateOverlay20Out"),
    Convert<V17ToV20ZqCreateOverlayOut>("zqcreateoverlayfromobject", "ptrZqCreateOverlay20Out"),
    // A new group array for the caller, the names shared with the reply; the overlay -1, or -2
    // from servers before 18.
    Convert<V15ToV20ZqGetListGroupOut>("zqgetlistgroup", "ptrZqGetListGroup20Out"),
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
