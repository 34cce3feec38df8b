/* zqapi public calls: the per-session settings, read and changed without a server, the text of
 * a message number, and the server-side logging request. */
#ifndef ZQ_SESSION_CONFIG_H
#define ZQ_SESSION_CONFIG_H

#include <stdio.h>

#include <zq/control.h>
#include <zq/records_base.h>
#include <zq/types.h>

ZQ_EXTERN_C_BEGIN

/* Session variables, each with the data type of the value it takes and gives (docs/using.md,
 * "Session variables"): ZQ_DATA_TYPE_INTEGER (2), ZQ_DATA_TYPE_ULONG (40) or ZQ_DATA_TYPE_CHAR (4).
 * The chunk size (1) is kept within 4096..10000000 bytes: a value outside is stored as the nearer
 * bound. A time-out (2 to 4) is stored as given; one of 0 or below waits as the RPC library does
 * with 0: 25 seconds on a connection just made, else not at all (the call then times out unless
 * its answer is already there). */
#define ZQ_SESS_CHUNK_RESPONSE_SIZE 1        /* integer */
#define ZQ_SESS_TIMEOUT_NORMAL 2             /* integer, seconds */
#define ZQ_SESS_TIMEOUT_LONG 3               /* integer, seconds */
#define ZQ_SESS_TIMEOUT_XLONG 4              /* integer, seconds */
#define ZQ_SESS_PRIVATE_RPC_SOCKET 5         /* unsigned */
#define ZQ_SESS_POOLED 6                     /* integer */
#define ZQ_SESS_CLIENT_TYPE 7                /* integer */
#define ZQ_SESS_VUI_TYPE 8                   /* integer */
#define ZQ_SESS_OVERRIDE_PREV_IP 9           /* integer, 0 or 1 */
#define ZQ_SESS_API_CMD_LOG 10               /* character, read only */
#define ZQ_SESS_API_RES_LOG 11               /* character, read only */
#define ZQ_SESS_DESIGN_OVERLAYGROUP 12       /* character, at most 254 bytes */
#define ZQ_SESS_OVERLAYGROUP 13              /* character, at most 254 bytes */
#define ZQ_SESS_GRANULAR_OVERLAY_MODE 14     /* integer */
#define ZQ_SESS_END_CLIENT_IP 15             /* character, set only, at most 254 bytes */
#define ZQ_SESS_SERVICE_MESSAGE 16           /* character, set only, at most 255 bytes */
#define ZQ_SESS_TENANT_ID 17                 /* character, at most 30 bytes */
#define ZQ_SESS_MACHINE_SOURCE_ID 1960       /* character, at most 128 bytes */
#define ZQ_SESS_DESIGN_OVERLAYGROUP_ALT 1961 /* character, as 12 */
#define ZQ_SESS_OVERLAYGROUP_ALT 1962        /* character, as 13 */

/* Sets session variable variableId (ZQ_SESS_...) to variableValue, whose dataType must be the
 * variable's; takes effect for the session's next calls. No server is asked. A variable that
 * cannot be set: ZQ_ERROR_BAD_SESSION_VARIABLE with the id; a NULL value or one of another data
 * type returns 2 with no message. */
ZQ_EXPORT int ZQSetSessionConfiguration(ZQControlStruct *control, unsigned int variableId,
                                        ZQValueStruct *variableValue, ZQStatusList *status);
/* The value of session variable variableId. variableValue (out): overwritten unreleased;
 * FreeZQValueStruct(variableValue, FALSE) releases a character value (a new string). An unknown
 * id: ZQ_ERROR_BAD_SESSION_VARIABLE with the id; NULL variableValue: ZQ_ERROR_NULL_ARGUMENT. */
ZQ_EXPORT int ZQGetSessionConfiguration(ZQControlStruct *control, unsigned int variableId,
                                        ZQValueStruct *variableValue, ZQStatusList *status);
/* Returns (out) a new 256-byte buffer with the catalogue text of message msgId, or NULL when
 * memory runs out; the caller free()s it. Needs no session and no status list. */
ZQ_EXPORT char *ZQGetTextForErrorMessage(int msgId);
/* Asks the server for its workflow trace (logTypeMask: which logs; 1, 2 and 0x10 are traced) in
 * every later call of the session. whereToWriteMask 1 writes the trace to filePtr (the caller's,
 * left open; ZQ_WARN_TRACE_WRITE when a write fails), 2 keeps it in the status list as
 * ZQ_NOTE_WORKFLOW_TRACE (else it is taken out). Only the session is checked here. */
ZQ_EXPORT int ZQSetLogging(ZQControlStruct *control, unsigned int logTypeMask,
                           unsigned int whereToWriteMask, FILE *filePtr, ZQStatusList *status);

ZQ_EXTERN_C_END

#endif
