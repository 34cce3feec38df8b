// The steps between protocol versions 14, 13 and 12. Down to 13 the calls that version 14 added
// are refused, and so are filters and escalations with a service action; active links lose their
// error handler, field limits and form audit settings take their older forms. Down to 12 the
// calls that version 13 added are refused (version 12 lacks them), active-link actions take the
// version-12 form, filters lose their error handler and the internal workflow set calls their
// set option. Going up the newer members stay empty and limits, audit settings and actions take
// the newer forms. Rows as hop_engine.h tells.
#include <rpc/rpc.h>
#include <zq/messages.h>

#include "versions/converters.h"
#include "versions/hop_engine.h"
#include "zq_generated_converters.h"

using zqhop::Convert;
using zqhop::MemberRelease;
using zqhop::Missing;
using zqhop::Side;

namespace {

// A service action (kind 12 of the version-14 filter action) has no place in the action lists of
// version 13 and older, whose encoding would fail on it after part of the request went out: a
// filter or escalation that holds one is refused before anything is sent.
constexpr u_int kServiceAction = 12;

bool HoldsServiceAction(const ZqFilterActionList14 &list) {
    for (u_int i = 0; list.ZqFilterActionList14_val != nullptr && i < list.ZqFilterActionList14_len;
         ++i)
        if (list.ZqFilterActionList14_val[i].action == kServiceAction) return true;
    return false;
}

template <typename R>
int WithoutServiceAction(const R *record) {
    return HoldsServiceAction(record->actionList) || HoldsServiceAction(record->elseList)
               ? ZQ_ERROR_SERVICE_ACTION_NOT_SUPPORTED
               : 0;
}

const zqhop::Row kArgumentTo13[] = {
    // Filters and escalations keep their layout; only the service actions are refused.
    zqhop::Check<WithoutServiceAction<ZqCreateFilter14In>>("zqcreatefilter"),
    zqhop::Check<WithoutServiceAction<ZqSetFilter14In>>("zqsetfilter"),
    zqhop::Check<WithoutServiceAction<ZqCreateEscalation14In>>("zqcreateescalation"),
    zqhop::Check<WithoutServiceAction<ZqSetEscalation14In>>("zqsetescalation"),
    Convert<V14ToV13ZqCreateActiveLinkIn, ZqGenReleaseV14ToV13ZqCreateActiveLinkIn>(
        "zqcreateactivelink", "ptrZqCreateActiveLink13In"),
    Convert<V14ToV13ZqSetActiveLinkIn, ZqGenReleaseV14ToV13ZqSetActiveLinkIn>(
        "zqsetactivelink", "ptrZqSetActiveLink13In"),
    // The limit is a copy of the buffer's own.
    Convert<V14ToV12ZqCreateFieldIn,
            MemberRelease<&ZqCreateField12In::limit, xdr_ZqFieldLimitStruct12>::Run>(
        "zqcreatefield", "ptrZqCreateField12In"),
    Convert<V14ToV12ZqSetFieldIn,
            MemberRelease<&ZqSetField12In::limit, xdr_ZqFieldLimitStruct12>::Run>(
        "zqsetfield", "ptrZqSetField12In"),
    // Limit lists are shared going down.
    Convert<V14ToV13ZqCreateMultipleFieldsIn>("zqcreatemultiplefields",
                                              "ptrZqCreateMultipleFields13In"),
    Convert<V14ToV13ZqSetMultipleFieldsIn>("zqsetmultiplefields", "ptrZqSetMultipleFields13In"),
    Convert<V14ToV12ZqCreateSchemaIn, ZqGenReleaseV14ToV12ZqCreateSchemaIn>(
        "zqcreateschema", "ptrZqCreateSchema12In"),
    Convert<V14ToV12ZqSetSchemaIn, ZqGenReleaseV14ToV12ZqSetSchemaIn>("zqsetschema",
                                                                      "ptrZqSetSchema12In"),
    Missing("zqbegintransaction"),
    Missing("zqendtransaction"),
    Missing("zqcreateimage"),
    Missing("zqdeleteimage"),
    Missing("zqgetimage"),
    Missing("zqgetlistimage"),
    Missing("zqgetmultipleimages"),
    Missing("zqsetimage"),
    Missing("zqgetcacheevent"),
    Missing("zqgetlistentrywithmultischemafields"),
    Missing("zqgetobjectchangetimes"),
    Missing("zqgetoneentrywithfields"),
    Missing("zqiwffilterapi"),
    Missing("zqrunescalation"),
    Missing("zqwfdclearallbreakpoints"),
    Missing("zqwfdclearbreakpoint"),
    Missing("zqwfdexecute"),
    Missing("zqwfdgetcurrentlocation"),
    Missing("zqwfdgetdebugmode"),
    Missing("zqwfdgetfieldvalues"),
    Missing("zqwfdgetfilterqual"),
    Missing("zqwfdgetkeywordvalue"),
    Missing("zqwfdgetusercontext"),
    Missing("zqwfdlistbreakpoints"),
    Missing("zqwfdsetbreakpoint"),
    Missing("zqwfdsetdebugmode"),
    Missing("zqwfdsetfieldvalues"),
    Missing("zqwfdsetqualifierresult"),
    Missing("zqwfdterminateapi"),
};

// What the steps up rebuild as copies of their own: the reply's limits, audit settings and
// active-link actions, released once converted.
using ReplacedLimit = MemberRelease<&ZqGetField12Out::limit, xdr_ZqFieldLimitStruct12>;
using ReplacedLimits = MemberRelease<&ZqGetMultipleFields12Out::limitList, xdr_ZqFieldLimitList12>;
using ReplacedCandidateLimits =
    MemberRelease<&ZqGetMultipleExtFieldCandidates12Out::limitList, xdr_ZqFieldLimitList12>;
using ReplacedAudit = MemberRelease<&ZqGetSchema12Out::auditInfo, xdr_ZqAuditInfoStruct>;
using ReplacedAudits =
    MemberRelease<&ZqGetMultipleSchemas12Out::auditInfoList, xdr_ZqAuditInfoList>;

void ReplacedActions(ZqGetActiveLink12Out *in) {
    MemberRelease<&ZqGetActiveLink12Out::actionList, xdr_ZqActiveLinkActionList10>::Run(in);
    MemberRelease<&ZqGetActiveLink12Out::elseList, xdr_ZqActiveLinkActionList10>::Run(in);
}
void ReplacedActionLists(ZqGetMultipleActiveLinks12Out *in) {
    MemberRelease<&ZqGetMultipleActiveLinks12Out::actionListList,
                  xdr_ZqActiveLinkActionListList10>::Run(in);
    MemberRelease<&ZqGetMultipleActiveLinks12Out::elseListList,
                  xdr_ZqActiveLinkActionListList10>::Run(in);
}

const zqhop::Row kResponseFrom13[] = {
    Convert<V13ToV14ZqGetActiveLinkOut, ZqGenReleaseV13ToV14ZqGetActiveLinkOut>(
        "zqgetactivelink", "ptrZqGetActiveLink14Out"),
    Convert<V13ToV14ZqGetMultipleActiveLinksOut, ZqGenReleaseV13ToV14ZqGetMultipleActiveLinksOut>(
        "zqgetmultipleactivelinks", "ptrZqGetMultipleActiveLinks14Out"),
    // Limits and audit settings going up are copies that go on to the caller with the result.
    Convert<V12ToV14ZqGetFieldOut,
            MemberRelease<&ZqGetField14Out::limit, xdr_ZqFieldLimitStruct14>::Run,
            ReplacedLimit::Run>("zqgetfield", "ptrZqGetField14Out"),
    Convert<V12ToV14ZqGetMultipleFieldsOut,
            MemberRelease<&ZqGetMultipleFields14Out::limitList, xdr_ZqFieldLimitList14>::Run,
            ReplacedLimits::Run>("zqgetmultiplefields", "ptrZqGetMultipleFields14Out"),
    Convert<V12ToV14ZqGetMultipleExtFieldCandidatesOut,
            MemberRelease<&ZqGetMultipleExtFieldCandidates14Out::limitList,
                          xdr_ZqFieldLimitList14>::Run,
            ReplacedCandidateLimits::Run>("zqgetmultipleextfieldcandidates",
                                          "ptrZqGetMultipleExtFieldCandidates14Out"),
    Convert<V12ToV14ZqGetSchemaOut, ZqGenReleaseV12ToV14ZqGetSchemaOut, ReplacedAudit::Run>(
        "zqgetschema", "ptrZqGetSchema14Out"),
    Convert<V12ToV14ZqGetMultipleSchemasOut, ZqGenReleaseV12ToV14ZqGetMultipleSchemasOut,
            ReplacedAudits::Run>("zqgetmultipleschemas", "ptrZqGetMultipleSchemas14Out"),
};

const zqhop::Row kArgumentTo12[] = {
    Convert<V13ToV12ZqCreateActiveLinkIn, ZqGenReleaseV13ToV12ZqCreateActiveLinkIn>(
        "zqcreateactivelink", "ptrZqCreateActiveLink12In"),
    Convert<V13ToV12ZqSetActiveLinkIn, ZqGenReleaseV13ToV12ZqSetActiveLinkIn>(
        "zqsetactivelink", "ptrZqSetActiveLink12In"),
    Convert<V13ToV12ZqCreateFilterIn, ZqGenReleaseV13ToV12ZqCreateFilterIn>(
        "zqcreatefilter", "ptrZqCreateFilter12In"),
    Convert<V13ToV12ZqSetFilterIn, ZqGenReleaseV13ToV12ZqSetFilterIn>("zqsetfilter",
                                                                      "ptrZqSetFilter12In"),
    // Session buffers here too, so nothing is left to release per call.
    Convert<V13ToV12ZqIWfSetCurrEntryIn, ZqGenReleaseV13ToV12ZqIWfSetCurrEntryIn>(
        "zqiwfsetcurrentry", "ptrZqIWfSetCurrEntry12In"),
    Convert<V13ToV12ZqIWfSetEntryIn, ZqGenReleaseV13ToV12ZqIWfSetEntryIn>("zqiwfsetentry",
                                                                          "ptrZqIWfSetEntry12In"),
    // New at version 13: a version-12 server lacks them.
    Missing("zqcreatemultiplefields"),
    Missing("zqsetmultiplefields"),
    Missing("zqxmlserviceentry"),
};

const zqhop::Row kResponseFrom12[] = {
    // The actions going up are copies in the version-13 form.
    Convert<V12ToV13ZqGetActiveLinkOut, ZqGenReleaseV12ToV13ZqGetActiveLinkOut, ReplacedActions>(
        "zqgetactivelink", "ptrZqGetActiveLink13Out"),
    Convert<V12ToV13ZqGetMultipleActiveLinksOut, ZqGenReleaseV12ToV13ZqGetMultipleActiveLinksOut,
            ReplacedActionLists>("zqgetmultipleactivelinks", "ptrZqGetMultipleActiveLinks13Out"),
    Convert<V12ToV13ZqGetFilterOut, ZqGenReleaseV12ToV13ZqGetFilterOut>("zqgetfilter",
                                                                        "ptrZqGetFilter13Out"),
    Convert<V12ToV13ZqGetMultipleFiltersOut, ZqGenReleaseV12ToV13ZqGetMultipleFiltersOut>(
        "zqgetmultiplefilters", "ptrZqGetMultipleFilters13Out"),
};

}  // namespace

ZQ_HOP_STEP(kStepArgumentTo13, 13, Side::Argument, kArgumentTo13);
ZQ_HOP_STEP(kStepResponseFrom13, 13, Side::Response, kResponseFrom13);
ZQ_HOP_STEP(kStepArgumentTo12, 12, Side::Argument, kArgumentTo12);
ZQ_HOP_STEP(kStepResponseFrom12, 12, Side::Response, kResponseFrom12);
