// The client stubs the request core names, from the generated collection, in a table a test
// can fill with fakes; the version mappers, the refused-call stub and the mappers' cleaner are
// later work and reached through weak references, so that one not linked in reads as NULL.
#include "core/request.h"
#include "zq_stubs.h"

extern "C" void *dummystatusonly_5(void *, CLIENT *) __attribute__((weak));

#define ZQ_WEAK_MAPPERS(v)                                                                 \
    extern "C" void *ZQMapArgumentToVersion##v(ZQRPCProc *, void *) __attribute__((weak)); \
    extern "C" void *ZQMapResponseFromVersion##v(ZQRPCProc *, void *) __attribute__((weak));
ZQ_WEAK_MAPPERS(7)
ZQ_WEAK_MAPPERS(8)
ZQ_WEAK_MAPPERS(9)
ZQ_WEAK_MAPPERS(10)
ZQ_WEAK_MAPPERS(11)
ZQ_WEAK_MAPPERS(12)
ZQ_WEAK_MAPPERS(13)
ZQ_WEAK_MAPPERS(14)
ZQ_WEAK_MAPPERS(15)
ZQ_WEAK_MAPPERS(16)
ZQ_WEAK_MAPPERS(17)
ZQ_WEAK_MAPPERS(18)
ZQ_WEAK_MAPPERS(19)
ZQ_WEAK_MAPPERS(20)
extern "C" void CleanParmIn(ZQRPCProc, void *) __attribute__((weak));

namespace {

template <class Stub>
ZQRPCProc AsProc(Stub stub) {
    return reinterpret_cast<ZQRPCProc>(stub);
}

ZQCoreStubs Defaults() {
    return ZQCoreStubs{AsProc(zqgetserverinfo_21),      AsProc(zqgetencryptinfo_21),
                       AsProc(zqkeyexchangebegin_21),   AsProc(zqkeyexchangefinal_21),
                       AsProc(zqreleasecurrentuser_21), AsProc(zqbegintransaction_21),
                       AsProc(zqendtransaction_21)};
}

ZQCoreStubs gStubs = Defaults();

const ZQVersionMapper kArgumentMappers[] = {
    ZQMapArgumentToVersion7,  ZQMapArgumentToVersion8,  ZQMapArgumentToVersion9,
    ZQMapArgumentToVersion10, ZQMapArgumentToVersion11, ZQMapArgumentToVersion12,
    ZQMapArgumentToVersion13, ZQMapArgumentToVersion14, ZQMapArgumentToVersion15,
    ZQMapArgumentToVersion16, ZQMapArgumentToVersion17, ZQMapArgumentToVersion18,
    ZQMapArgumentToVersion19, ZQMapArgumentToVersion20};
const ZQVersionMapper kResponseMappers[] = {
    ZQMapResponseFromVersion7,  ZQMapResponseFromVersion8,  ZQMapResponseFromVersion9,
    ZQMapResponseFromVersion10, ZQMapResponseFromVersion11, ZQMapResponseFromVersion12,
    ZQMapResponseFromVersion13, ZQMapResponseFromVersion14, ZQMapResponseFromVersion15,
    ZQMapResponseFromVersion16, ZQMapResponseFromVersion17, ZQMapResponseFromVersion18,
    ZQMapResponseFromVersion19, ZQMapResponseFromVersion20};

template <class Stub>
bool Is(ZQRPCProc proc, Stub stub) {
    return stub != nullptr && proc == AsProc(stub);
}

}  // namespace

extern "C" {

ZQCoreStubs *ZQGetCoreStubs(void) {
    return &gStubs;
}
void ZQResetCoreStubs(void) {
    gStubs = Defaults();
}

ZQBoolean ZQStubHasNoControl(ZQRPCProc proc) {
    return Is(proc, zqcreateuser_21) || Is(proc, zqdeleteuser_21) || Is(proc, zqcreategroup_21) ||
           Is(proc, zqdeletegroup_21);
}
ZQBoolean ZQStubIsBulkEntry21(ZQRPCProc proc) {
    return Is(proc, zqbulkentry_21);
}
ZQRPCProc ZQDummyStatusOnlyStub(void) {
    return dummystatusonly_5;
}
ZQRPCProc ZQGetEncryptInfo8Stub(void) {
    return AsProc(zqgetencryptinfo_8);
}

ZQStatusList *ZQCoreGetStatus(ZQRPCProc rpcProc, void *result) {
    return result ? ZQGetStatus(rpcProc, static_cast<char *>(result)) : nullptr;
}

ZQVersionMapper ZQArgumentMapper(unsigned int version) {
    if (version < 7 || version > 20) return nullptr;
    return kArgumentMappers[version - 7];
}
ZQVersionMapper ZQResponseMapper(unsigned int version) {
    if (version < 7 || version > 20) return nullptr;
    return kResponseMappers[version - 7];
}
void ZQCleanParmIn(ZQRPCProc rpcProc, void *parmIn) {
    if (CleanParmIn != nullptr) CleanParmIn(rpcProc, parmIn);
}

}  // extern "C"
