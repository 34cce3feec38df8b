// The results of the step between protocol versions 7 and 8: a version-7 server's answer in the
// version-8 form. Name lists become text-string lists and entry lists their version-8 form; the
// version-7 members read are released, the new ones travel up with the result to the caller.
// The stand-in for the list of forms with aliases answers in the version-8 form already: going
// up it gets an empty alias per name.
#include <stdlib.h>
#include <string.h>

#include <zq/messages.h>

#include "versions/converters.h"
#include "versions/hop_engine.h"
#include "versions/old_steps.h"
#include "zq_schema.h"
#include "zq_stubs.h"

extern "C" void *zqgetlistschemawithalias_7(void *argument, CLIENT *clnt);

namespace {

using zqold::CustomWith;
using zqold::MoveControl;

// The version-7 member read is released: the converted one travels up to the caller.
template <typename T>
void ReleaseMember(bool_t (*routine)(XDR *, T *), T *member) {
    xdr_free(reinterpret_cast<xdrproc_t>(routine), reinterpret_cast<char *>(member));
    memset(member, 0, sizeof *member);
}

void *GetListEntryResult(zqhop::Call &call) {
    auto *src = static_cast<ZqGetListEntry6Out *>(call.record());
    auto *dst = static_cast<ZqGetListEntry8Out *>(
        call.Buffer(call.row().buffer, sizeof(ZqGetListEntry8Out),
                    zqold::kReleaseBuilt<ZqGetListEntry8Out, ZqEntryListList8, xdr_ZqEntryListList8,
                                         &ZqGetListEntry8Out::entryList>));
    if (dst == nullptr) return call.Fail(ZQ_ERROR_NO_MEMORY);
    MoveControl(src, dst);
    dst->numMatches = src->numMatches;
    int rc = V4ToV8EntryListList(&src->entryList, &dst->entryList);
    // The new elements share the ids and descriptions: only the old element array goes.
    if (rc == 0) {
        free(src->entryList.ZqEntryListList4_val);
        src->entryList = {0, nullptr};
    } else {
        ReleaseMember(xdr_ZqEntryListList4, &src->entryList);
    }
    return rc ? call.Fail(rc) : call.Swap(dst);
}

void *ListOfNamesResult(zqhop::Call &call) {
    auto *src = static_cast<ZqGetListOfNames6Out *>(call.record());
    auto *dst = static_cast<ZqGetListOfNames8Out *>(
        call.Buffer(call.row().buffer, sizeof(ZqGetListOfNames8Out),
                    zqold::kReleaseBuilt<ZqGetListOfNames8Out, ZqTextStringList,
                                         xdr_ZqTextStringList, &ZqGetListOfNames8Out::nameList>));
    if (dst == nullptr) return call.Fail(ZQ_ERROR_NO_MEMORY);
    MoveControl(src, dst);
    int rc = V1NameListToV8TextStringList(&src->nameList, &dst->nameList);
    ReleaseMember(xdr_ZqNameList, &src->nameList);
    return rc ? call.Fail(rc) : call.Swap(dst);
}

void *FieldNamesResult(zqhop::Call &call) {
    auto *src = static_cast<ZqGetListFieldName6Out *>(call.record());
    auto *dst = static_cast<ZqGetListFieldName8Out *>(
        call.Buffer(call.row().buffer, sizeof(ZqGetListFieldName8Out),
                    zqold::kReleaseBuilt<ZqGetListFieldName8Out, ZqNameList8, xdr_ZqNameList8,
                                         &ZqGetListFieldName8Out::fieldList>));
    if (dst == nullptr) return call.Fail(ZQ_ERROR_NO_MEMORY);
    MoveControl(src, dst);
    int rc = V1ToV8NameList(&src->fieldList, &dst->fieldList);
    ReleaseMember(xdr_ZqNameList, &src->fieldList);
    return rc ? call.Fail(rc) : call.Swap(dst);
}

const zqhop::Row kResultRows[] = {
    CustomWith<GetListEntryResult>("zqgetlistentry", "getListEntry8Out"),
    CustomWith<ListOfNamesResult>("zqgetlistschema", "getListOfNames8"),
    CustomWith<ListOfNamesResult>("zqgetlistcharmenu", "getListOfNames8"),
    CustomWith<ListOfNamesResult>("zqgetlistfilter", "getListOfNames8"),
    CustomWith<ListOfNamesResult>("zqgetlistactivelink", "getListOfNames8"),
    CustomWith<ListOfNamesResult>("zqgetlistescalation", "getListOfNames8"),
    CustomWith<FieldNamesResult>("zqgetlistfieldname", "getListFieldName8Out"),
};

}  // namespace

ZQ_HOP_STEP(kStepResponseFrom7, 7, zqhop::Side::Response, kResultRows);

extern "C" void *ZqMapResponseFromVersion7(ZqStubProc *stub, void *response) {
    if (*stub != zqgetlistschemawithalias_7) return zqhop::Run(&kStepResponseFrom7, stub, response);
    auto *r = static_cast<ZqGetListSchemaWithAliasOut *>(response);
    if (ZqMapperThreadSlots() == nullptr) return nullptr;
    *stub = zqhop::StubAt("zqgetlistschemawithalias", 8);
    u_int n = r->nameList.ZqTextStringList_val ? r->nameList.ZqTextStringList_len : 0;
    if (n != 0) {
        r->aliasList.ZqTextStringList_val =
            static_cast<ZqTextString *>(calloc(n, sizeof(ZqTextString)));
        if (r->aliasList.ZqTextStringList_val == nullptr)
            return ReturnMappingError(stub, ZQ_ERROR_NO_MEMORY);
        r->aliasList.ZqTextStringList_len = n;
    }
    return r;
}
