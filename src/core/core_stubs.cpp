// The client stubs the request core names, from the generated collection, in a table a test
// replaces with fakes, and the version mappers, taken from the versions layer's table unless a
// test installs another. Both are strong references, so every program links the same thing.
#include "core/request.h"
#include "base/seam.h"
#include "zq_stubs.h"

namespace {

template <class Stub>
ZqStubProc AsProc(Stub stub) {
    return reinterpret_cast<ZqStubProc>(stub);
}

const ZqCoreStubs kGeneratedStubs = {AsProc(zqgetserverinfo_21),      AsProc(zqgetencryptinfo_21),
                                     AsProc(zqkeyexchangebegin_21),   AsProc(zqkeyexchangefinal_21),
                                     AsProc(zqreleasecurrentuser_21), AsProc(zqbegintransaction_21),
                                     AsProc(zqendtransaction_21)};

zq::Seam<ZqCoreStubs> gStubs{&kGeneratedStubs};
zq::Seam<ZqMapperTable> gMappers{&ZqVersionMappers};

template <class Stub>
bool Is(ZqStubProc proc, Stub stub) {
    return stub != nullptr && proc == AsProc(stub);
}

}  // namespace

extern "C" {

const ZqCoreStubs *ZqGetCoreStubs(void) {
    return gStubs.Get();
}
const ZqCoreStubs *ZqSetCoreStubs(const ZqCoreStubs *stubs) {
    return gStubs.Set(stubs);
}
const ZqMapperTable *ZqGetMapperTable(void) {
    return gMappers.Get();
}
const ZqMapperTable *ZqSetMapperTable(const ZqMapperTable *mappers) {
    return gMappers.Set(mappers);
}

ZQBoolean ZqStubIsBulkEntry21(ZqStubProc proc) {
    return Is(proc, zqbulkentry_21);
}
ZQStatusList *ZqCoreGetStatus(ZqStubProc rpcProc, void *result) {
    return result ? ZQGetStatus(rpcProc, static_cast<char *>(result)) : nullptr;
}

}  // extern "C"
