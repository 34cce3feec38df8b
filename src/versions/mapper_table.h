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

/* The forms of the wire control record: ZqControlStruct12 from protocol version 12 on,
 * ZqControlStruct11 at version 11, ZqControlStruct6 from 7 to 10; none for the records that
 * begin otherwise (the user and group records, the encrypted envelope, the internal calls). */
#define ZQ_CONTROL_FORM_NONE 0
#define ZQ_CONTROL_FORM_6 6
#define ZQ_CONTROL_FORM_11 11
#define ZQ_CONTROL_FORM_12 12
/* The protocol versions at which the control record changes its form. */
#define ZQ_VERSION_CONTROL_11 11u
#define ZQ_VERSION_CONTROL_12 12u

typedef enum ZqRecordSide { ZQ_ARGUMENT_RECORD = 0, ZQ_RESULT_RECORD = 1 } ZqRecordSide;

/* The one answer to which control record heads a record: the form (ZQ_CONTROL_FORM_...) of the
 * argument or result record of the stub's procedure at the version the stub speaks. A stub the
 * stub table does not hold (the second program's) sends the form of the server's version given. */
int ZqControlForm(ZqStubProc stub, unsigned int serverVersion, ZqRecordSide side);
/* The same for a procedure named without version ("zqgetentry") at a protocol version. */
int ZqProcedureControlForm(const char *procedure, unsigned int version, ZqRecordSide side);

ZQ_EXTERN_C_END

#endif
