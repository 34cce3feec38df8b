/* The version mappers the dispatcher steps a call through: for each older protocol version one
 * mapper that takes an argument record down to it and one that brings a result record up from it,
 * plus the cleaner of what argument mappers allocate and the status-only stub a mapper puts in
 * place of a call an old server cannot take. Relies on the stub shape of the stubs layer only. */
#ifndef ZQ_VERSIONS_MAPPER_TABLE_H
#define ZQ_VERSIONS_MAPPER_TABLE_H

#include "stubs/stub_call.h"

ZQ_EXTERN_C_BEGIN

/* The protocol versions that have mappers: every version below the newest, down to the oldest. */
#define ZQ_MAPPED_VERSION_OLDEST 7u
#define ZQ_MAPPED_VERSION_NEWEST 20u
#define ZQ_MAPPED_VERSION_COUNT (ZQ_MAPPED_VERSION_NEWEST - ZQ_MAPPED_VERSION_OLDEST + 1u)

/* A mapper takes the address of the stub pointer (it may put the stub of its own version there)
 * and the record of the neighbouring version, and gives the record to go on with. */
typedef void *(*ZqVersionMapper)(ZqStubProc *stub, void *record);

typedef struct ZqMapperTable {
    /* [v - 7]: a record one version above v to version v (ZqMapArgumentToVersion<v>) */
    ZqVersionMapper argumentToVersion[ZQ_MAPPED_VERSION_COUNT];
    /* [v - 7]: a result of version v to one version above (ZqMapResponseFromVersion<v>) */
    ZqVersionMapper responseFromVersion[ZQ_MAPPED_VERSION_COUNT];
    /* Releases what the argument mappers allocated for the call of this stub (CleanParmIn). */
    void (*cleanParmIn)(ZqStubProc stub, void *parmIn);
    /* The stub a mapper puts in place of a call the server's version cannot take, after leaving
     * the message number in the session (dummystatusonly_5). */
    ZqStubProc refusedStub;
} ZqMapperTable;

/* The library's mappers. An empty entry makes a call to a server of that version fail as
 * unsupported (message 288), never go out unmapped. */
extern const ZqMapperTable ZqVersionMappers;

/* The form of the control record that heads the argument record a stub sends: 12, 11 or 6, 0 for
 * a record without one (the user and group records, the encrypted envelope, the internal calls
 * whose records begin otherwise), -1 for a stub the stub table does not hold. */
int ZqStubControlForm(ZqStubProc stub);
/* The same for the result record the stub receives. */
int ZqStubResultControlForm(ZqStubProc stub);

ZQ_EXTERN_C_END

#endif
