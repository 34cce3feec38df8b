/* The library's own user call: the release of a user's place on every queue of the session's
 * server (no recorder entry). */
#ifndef ZQ_API_USER_CALLS_H
#define ZQ_API_USER_CALLS_H

#include <zq/zq.h>

#include "core/connection.h"

#ifdef __cplusplus
namespace zqapi {
// Whether a group-list password goes to a server of this protocol and product version as the
// caller gave it (the servers that take no other form) rather than encrypted.
bool GroupPasswordTravelsPlain(unsigned protocol, const ZQServerIdStruct &product);
}  // namespace zqapi
#endif

ZQ_EXTERN_C_BEGIN

int XZQReleaseCurrentUser(ZQControlStruct *control, char *userName, ZQStatusList *status);

ZQ_EXTERN_C_END

#endif
