/* zqapi: the client library of the request-tracking and workflow server. Include this header.
 *
 * Rules for every caller (docs/using.md gives them in full):
 * - Status lists. The calls that take a ZQStatusList take it as their last argument. Start
 *   it zeroed ({0, NULL}); a call empties it on entry WITHOUT freeing what it
 *   held, so release it with FreeZQStatusList(&status, FALSE) after every call, before the list
 *   is passed again. A call returns the worst message type of the list (0 ok, 1 warning,
 *   2 error, 3 fatal; 4 when the list pointer is NULL). A server's message may have an empty
 *   messageText: ZQGetTextForErrorMessage gives the catalogue text of its number.
 * - Messages. Beside its own (named at each call), every call that reaches a server may give
 *   ZQ_ERROR_NO_SESSION (the control record names no open session), the control record's checks
 *   (ZQ_ERROR_NO_USER, ZQ_ERROR_NO_SERVER, ZQ_ERROR_NAME_TOO_LONG with the member's name),
 *   ZQ_ERROR_NULL_ARGUMENT for a required pointer that is NULL, ZQ_ERROR_CANNOT_CONNECT,
 *   ZQ_ERROR_RPC_FAILED, its time-out (ZQ_ERROR_TIMEOUT_READ, _CHANGE or _LIST),
 * ZQ_ERROR_NO_MEMORY, ZQ_ERROR_CALL_NOT_SUPPORTED by an older server, and the server's own
 * messages.
 * - Outputs. What a call hands back is the caller's: records are released with the Free routine
 *   of their type (FreeZQServerInfoList, FreeZQValueStruct, ... with FALSE for a record on the
 *   stack), plain texts and buffers with free(). Each output parameter below says which. Input
 *   records stay the caller's: the library neither keeps nor releases them, and changes them
 *   only where a call's argument checks put them in form (docs/using.md lists those members).
 * - Threads. A session (one ZQControlStruct from ZQInitialization to ZQTermination) is used by
 *   one thread at a time; different sessions may run on different threads at once. Only
 *   ZQCloseNetworkConnections may be called on a session from another thread while it waits.
 *   The library runs one thread of its own, the watchdog of the calls' deadlines, from the first
 *   call to a server to the end of the last session (docs/using.md says what a forking host
 *   must know).
 * - The first ZQInitialization of the process changes process-wide state: it extends NLSPATH by
 *   "/usr/lib/locale/%L/LC_MESSAGES/%N", sets LANG to "C" when it is unset or empty, and calls
 *   setlocale(LC_ALL, ""), so printf and strtod follow the environment's locale afterwards.
 * - Deployment: ZQTCPPORT (the server's TCP port, else the port mapper on the server's host),
 *   ZQCONFIGDIR (the folder of the server list file "zq"), NLSPATH (where the catalogue
 *   "zqsystem.cat" is; for an installation outside /usr name "<catalogdir>/%N", catalogdir from
 *   zqapi.pc or zqapi_CATALOG_DIR from the CMake package). */
#ifndef ZQ_ZQ_H
#define ZQ_ZQ_H

#include <zq/version.h>
#include <zq/types.h>
#include <zq/messages.h>
#include <zq/control.h>
#include <zq/records_base.h>
#include <zq/records_query.h>
#include <zq/records_workflow.h>
#include <zq/records_definition.h>
#include <zq/records_entry.h>
#include <zq/release.h>
#include <zq/session.h>
#include <zq/session_config.h>
#include <zq/connection.h>
#include <zq/entry.h>
#include <zq/query.h>
#include <zq/workflow.h>
#include <zq/text_codec.h>
#include <zq/forms.h>
#include <zq/users.h>
#include <zq/server_info.h>
#include <zq/xml_entry.h>
#include <zq/definitions.h>
#include <zq/admin.h>
#include <zq/xml.h>
#include <zq/transfer.h>

#endif
