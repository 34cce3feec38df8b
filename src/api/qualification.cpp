// ZQLoadZQQualifierStruct: qualification text parsed on the client against the form's fields,
// which the query layer reads through its server operations.
#include <string.h>

#include <zq/messages.h>
#include <zq/query.h>
#include <zq/release.h>

#include "api/query_server_ops.h"
#include "check/validate.h"
#include "core/session.h"
#include "query/query.h"
#include "recorder/call_grammar.h"
#include "recorder/recorded_call.h"
#include "status/status.h"

// Turns qualification text into a qualifier structure on the client, fetching the form's fields to
// resolve the names in it. The qualifier is zeroed before any check, so an early return leaves it
// empty, and null or blank text succeeds with that empty result. Recording starts only after those
// early returns; from there each exit goes through recorded.End. A failed parse frees what was
// built in the qualifier before the error is reported.
extern "C" int ZQLoadZQQualifierStruct(ZQControlStruct *control, const char *schema,
                                       const char *displayTag, const char *qualString,
                                       ZQQualifierStruct *qualifier, ZQStatusList *status) {
    if (qualifier) memset(qualifier, 0, sizeof *qualifier);
    if (displayTag == nullptr) displayTag = "";
    if (status == nullptr) return ZQ_RETURN_BAD_STATUS;
    ZqResetStatusList(status);
    zqapi::QueryServerCalls();  // the parser reads the form through the calls' table
    ZQSessionControlBlock *block = ZqSessionOfControl(control, status);
    if (block == nullptr) return ZQ_RETURN_FATAL;
    int rc = ValidateZQNameType(schema, FALSE, status);
    if (rc >= ZQ_RETURN_ERROR) return rc;
    if (qualifier == nullptr)
        return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NULL_QUALIFIER, "");
    if (qualString == nullptr) return 0;
    // The pointer itself moves past leading blanks and tabs, so error positions count from the
    // first other character: in "  abc", position 0 is the a.
    qualString += strspn(qualString, " \t");
    if (*qualString == '\0') return 0;

    ZqRecordedCall recorded(control);
    recorded.Command([&] {
        const void *args[] = {schema, displayTag, qualString};
        ZqLogWriteCall(ZqLogFindCall("ZQLoadZQQualifierStruct"), args);
    });
    rc = LoadParseInfo(status);
    if (rc >= ZQ_RETURN_ERROR) return recorded.End(rc, status);
    SchemaInfoRec info{};
    UIFieldStructList fields{};
    snprintf(info.schemaName, sizeof info.schemaName, "%s", schema);
    // The precision also limits how far control->server is read, leaving room for the terminator.
    snprintf(info.serverName, sizeof info.serverName, "%.*s", int(sizeof info.serverName - 1),
             control->server);
    info.fieldList = &fields;
    rc = ZQLoadFieldListForParse(control, schema, displayTag, info.vuiName, &fields, status);
    if (rc >= ZQ_RETURN_ERROR) return recorded.End(rc, status);
    // The session block receives the caller's current control values before the parser runs.
    block->ZQcontrol = *control;

    int errorPos = 0, errorWindow = 0;
    int failure = ZQLoadConstructedQueryQualifier(control, &info, qualString, qualifier, &errorPos,
                                                  &errorWindow);
    // The fields are needed only during the parse, so they are released before either error branch
    // can return.
    FreeUIFieldStructList(&fields, FALSE);
    if (failure != 0) {
        char position[ZQ_PARSE_POSITION_MESSAGE];
        ZQBuildParsePositionMessage(position, errorPos, qualString);
        FreeZQQualifierStruct(qualifier, FALSE);
        return recorded.End(ZQAddErrorMessage(status, ZQ_RETURN_ERROR, failure, position), status);
    }
    if (errorWindow != 0) {
        FreeZQQualifierStruct(qualifier, FALSE);
        return recorded.End(ZQAddErrorMessage(status, ZQ_RETURN_ERROR, errorWindow, ""), status);
    }
    // The return code comes from the status list, so warnings gathered on the way still reach the
    // caller.
    return recorded.End(ZqStatusListType(status), status,
                        [&] { ZQAPIPrintResZQQualifierStruct("", qualifier); });
}
