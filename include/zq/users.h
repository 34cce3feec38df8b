/* zqapi public calls: the server's users and groups, and the rights of the session's user. */
#ifndef ZQ_USERS_H
#define ZQ_USERS_H

#include <zq/control.h>
#include <zq/records_base.h>
#include <zq/records_definition.h>
#include <zq/types.h>

ZQ_EXTERN_C_BEGIN

/* The groups of userName (NULL or empty: every group). A password (NULL: none; at most 120
 * bytes, longer ones are refused with 9014) goes to servers of protocol 10 on, and to protocols 8
 * and 9 from the product versions that take it so, in its encrypted form; the older servers
 * accept only the form the caller gave, and get it so. groupList (out): FreeZQGroupInfoList. */
ZQ_EXPORT int ZQGetListGroup(ZQControlStruct *control, char *userName, char *password,
                             ZQGroupInfoList *groupList, ZQStatusList *status);
/* The users of userListType (0 to 4) changed since changedSince. userList (out):
 * FreeZQUserInfoList. A NULL userList: ZQ_ERROR_NO_RESULT_LIST; a type above 4:
 * ZQ_ERROR_BAD_USER_LIST_TYPE. Runs with the long time-out. */
ZQ_EXPORT int ZQGetListUser(ZQControlStruct *control, unsigned int userListType,
                            ZQTimestamp changedSince, ZQUserInfoList *userList,
                            ZQStatusList *status);
/* The administrative rights of the session's user on the control record's server: every flag
 * given (NULL: not wanted) is set TRUE or FALSE. */
ZQ_EXPORT int ZQVerifyUser(ZQControlStruct *control, ZQBoolean *adminFlag, ZQBoolean *subadminFlag,
                           ZQBoolean *customFlag, ZQStatusList *status);
/* ZQVerifyUser with the rights of the second kind as well: structure administrator and
 * sub-administrator, overlay and base-overlay user. */
ZQ_EXPORT int ZQVerifyUser2(ZQControlStruct *control, ZQBoolean *adminFlag, ZQBoolean *subadminFlag,
                            ZQBoolean *customFlag, ZQBoolean *stadminFlag,
                            ZQBoolean *stsubadminFlag, ZQBoolean *overlayFlag,
                            ZQBoolean *boverlayFlag, ZQStatusList *status);

ZQ_EXTERN_C_END

#endif
