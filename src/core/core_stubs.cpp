// The client stubs and version mappers the request core names, reached through weak references
// so that the core links before the generated collection does and a test can put fakes in
// their place. A stub or mapper that is not linked in reads as NULL.
#include "core/request.h"

#define ZQ_WEAK_STUB(name) extern "C" void *name(void *, CLIENT *) __attribute__((weak))
ZQ_WEAK_STUB(zqgetserverinfo_21);
ZQ_WEAK_STUB(zqgetencryptinfo_21);
ZQ_WEAK_STUB(zqgetencryptinfo_8);
ZQ_WEAK_STUB(zqkeyexchangebegin_21);
ZQ_WEAK_STUB(zqkeyexchangefinal_21);
ZQ_WEAK_STUB(zqreleasecurrentuser_21);
ZQ_WEAK_STUB(zqbegintransaction_21);
ZQ_WEAK_STUB(zqendtransaction_21);
ZQ_WEAK_STUB(zqcreateuser_21);
ZQ_WEAK_STUB(zqdeleteuser_21);
ZQ_WEAK_STUB(zqcreategroup_21);
ZQ_WEAK_STUB(zqdeletegroup_21);
ZQ_WEAK_STUB(zqbulkentry_21);
ZQ_WEAK_STUB(dummystatusonly_5);

#define ZQ_WEAK_MAPPERS(v)                                                                      \
    extern "C" void *ZQMapArgumentToVersion##v(ZQRPCProc *, void *) __attribute__((weak));    \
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

ZQCoreStubs Defaults() {
    return ZQCoreStubs{zqgetserverinfo_21,    zqgetencryptinfo_21,     zqkeyexchangebegin_21,
                       zqkeyexchangefinal_21, zqreleasecurrentuser_21, zqbegintransaction_21,
                       zqendtransaction_21};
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

bool Is(ZQRPCProc proc, ZQRPCProc stub) { return stub != nullptr && proc == stub; }

}  // namespace

extern "C" {

ZQCoreStubs *ZQGetCoreStubs(void) { return &gStubs; }
void ZQResetCoreStubs(void) { gStubs = Defaults(); }

ZQBoolean ZQStubHasNoControl(ZQRPCProc proc) {
    return Is(proc, zqcreateuser_21) || Is(proc, zqdeleteuser_21) || Is(proc, zqcreategroup_21) ||
           Is(proc, zqdeletegroup_21);
}
ZQBoolean ZQStubIsBulkEntry21(ZQRPCProc proc) { return Is(proc, zqbulkentry_21); }
ZQRPCProc ZQDummyStatusOnlyStub(void) { return dummystatusonly_5; }
ZQRPCProc ZQGetEncryptInfo8Stub(void) { return zqgetencryptinfo_8; }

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
