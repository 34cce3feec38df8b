// The steps between protocol versions 18, 17 and 16: the expand-query-menu, merge and bulk-entry
// arguments lose what version 18 added and the verify-user flags widen going up; the list calls
// lose their masks and object properties, views their properties, and the multi-form query is
// rebuilt in its version-14 form (which the steps down to 14 send as it is). The overlay calls,
// which version 16 lacks, pass the step to 16 unchanged. Rows as hop_engine.h tells.
#include <rpc/rpc.h>

#include "versions/converters.h"
#include "versions/hop_engine.h"
#include "zq_generated_converters.h"

using zqhop::Convert;
using zqhop::Missing;
using zqhop::Side;

extern "C" void CleanGLEWMSFParmIn(ZqGetListEntryWithMultiSchemaFields14In *parmIn) {
    if (parmIn == nullptr) return;
    zqhop::MemberRelease<&ZqGetListEntryWithMultiSchemaFields14In::queryFromList,
                         xdr_ZqMultiSchemaQueryFromList>::Run(parmIn);
    zqhop::MemberRelease<&ZqGetListEntryWithMultiSchemaFields14In::getListFields,
                         xdr_ZqMultiSchemaFieldIdList>::Run(parmIn);
    zqhop::MemberRelease<&ZqGetListEntryWithMultiSchemaFields14In::qualifier,
                         xdr_ZqMultiSchemaQualifierStruct>::Run(parmIn);
    zqhop::MemberRelease<&ZqGetListEntryWithMultiSchemaFields14In::sortList,
                         xdr_ZqMultiSchemaSortList>::Run(parmIn);
}

namespace {

const zqhop::Row kArgumentTo17[] = {
    // A new operation list of the version-12 form, the elements shared with the caller's.
    Convert<V18ToV12ZqBulkEntryIn, ZqGenReleaseV18ToV12ZqBulkEntryIn>("zqbulkentry",
                                                                      "ptrZqBulkEntry12In"),
    Convert<V18ToV15ZqExpandQueryMenuIn, ZqGenReleaseV18ToV15ZqExpandQueryMenuIn>(
        "zqexpandquerymenu", "ptrZqExpandQueryMenu15In"),
    Convert<V18ToV12ZqMergeEntryIn, ZqGenReleaseV18ToV12ZqMergeEntryIn>("zqmergeentry",
                                                                        "ptrZqMergeEntry12In"),
    // Client-managed transactions need a server of 18: before it the result's status list has
    // another layout, which the version-18 result would be read by. The transaction call refuses
    // older servers itself; a call that reaches the step is refused alike.
    Missing("zqbegintransaction"),
};

const zqhop::Row kResponseFrom17[] = {
    Convert<V15ToV18ZqExpandQueryMenuOut, ZqGenReleaseV15ToV18ZqExpandQueryMenuOut>(
        "zqexpandquerymenu", "ptrZqExpandQueryMenu18Out"),
    // Control record and status list shared with the reply.
    Convert<V12ToV18ZqVerifyUserOut>("zqverifyuser", "ptrZqVerifyUser18Out"),
};

const zqhop::Row kArgumentTo16[] = {
    Convert<V17ToV12ZqCreateVUIIn, ZqGenReleaseV17ToV12ZqCreateVUIIn>("zqcreatevui",
                                                                      "ptrZqCreateVUI12In"),
    Convert<V17ToV12ZqSetVUIIn, ZqGenReleaseV17ToV12ZqSetVUIIn>("zqsetvui", "ptrZqSetVUI12In"),
    // One buffer for the three lists of workflow objects.
    Convert<V17ToV12ZqGetListByNameAndPropsIn, ZqGenReleaseV17ToV12ZqGetListByNameAndPropsIn>(
        "zqgetlistactivelink", "ptrZqGetListByNameAndProps12In"),
    Convert<V17ToV12ZqGetListByNameAndPropsIn, ZqGenReleaseV17ToV12ZqGetListByNameAndPropsIn>(
        "zqgetlistescalation", "ptrZqGetListByNameAndProps12In"),
    Convert<V17ToV12ZqGetListByNameAndPropsIn, ZqGenReleaseV17ToV12ZqGetListByNameAndPropsIn>(
        "zqgetlistfilter", "ptrZqGetListByNameAndProps12In"),
    Convert<V17ToV15ZqGetListCharMenuIn, ZqGenReleaseV17ToV15ZqGetListCharMenuIn>(
        "zqgetlistcharmenu", "ptrZqGetListCharMenu15In"),
    Convert<V17ToV12ZqGetListContainerIn, ZqGenReleaseV17ToV12ZqGetListContainerIn>(
        "zqgetlistcontainer", "ptrZqGetListContainer12In"),
    Convert<V17ToV12ZqGetListSchemaIn, ZqGenReleaseV17ToV12ZqGetListSchemaIn>(
        "zqgetlistschema", "ptrZqGetListSchema12In"),
    Convert<V17ToV12ZqGetListFieldIn, ZqGenReleaseV17ToV12ZqGetListFieldIn>(
        "zqgetlistfield", "ptrZqGetListField12In"),
    Convert<V17ToV12ZqGetListByNameIn, ZqGenReleaseV17ToV12ZqGetListByNameIn>(
        "zqgetlistvui", "ptrZqGetListByName12In"),
    Convert<V17ToV12ZqGetListFieldNameIn, ZqGenReleaseV17ToV12ZqGetListFieldNameIn>(
        "zqgetlistfieldname", "ptrZqGetListFieldName12In"),
    // The four query lists are the buffer's own: released after the RPC (the clean-up of the
    // argument), before the buffer's reuse and when the session ends.
    Convert<V17ToV14ZqGetListEntryWithMultiSchemaFieldsIn, CleanGLEWMSFParmIn>(
        "zqgetlistentrywithmultischemafields", "ptrZqGetListEntryWithMultiSchemaFields14In"),
};

const zqhop::Row kResponseFrom16[] = {
    Convert<V12ToV17ZqGetVUIOut, ZqGenReleaseV12ToV17ZqGetVUIOut>("zqgetvui", "ptrZqGetVUI17Out"),
    Convert<V15ToV17ZqGetMultipleVUIsOut, ZqGenReleaseV15ToV17ZqGetMultipleVUIsOut>(
        "zqgetmultiplevuis", "ptrZqGetMultipleVUIs17Out"),
};

}  // namespace

ZQ_HOP_STEP(kStepArgumentTo17, 17, Side::Argument, kArgumentTo17);
ZQ_HOP_STEP(kStepResponseFrom17, 17, Side::Response, kResponseFrom17);
ZQ_HOP_STEP(kStepArgumentTo16, 16, Side::Argument, kArgumentTo16);
ZQ_HOP_STEP(kStepResponseFrom16, 16, Side::Response, kResponseFrom16);
