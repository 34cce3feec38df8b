// The administration calls the library keeps to itself (not exported): the text of a definition,
// the notices of created and deleted users and groups, the two-digit-year cut-off and the
// messages and reports of an application. Tests and the library's own calls reach them here.
#ifndef ZQ_API_ADMIN_INTERNAL_H
#define ZQ_API_ADMIN_INTERNAL_H

#include <zq/zq.h>

ZQ_EXTERN_C_BEGIN

/* The text of a definition (textBuf, a new string; may be NULL). A NULL Text is sent empty. */
int XZQGetStructureText(ZQControlStruct *control, unsigned int textType, unsigned int objType,
                        char *objName, ZQInternalId objId, char *Text, char **textBuf,
                        ZQStatusList *status);

/* Notices to targetMachine (port 0: the usual lookup) through a short session of their own, as
 * the user "AccessUser" with an empty password: the new user's password travels in the argument
 * and is encrypted only on an encrypted connection. */
int ZQCreateUser(char *targetMachine, unsigned int port, char *entryId, char *user, char *password,
                 char *emailAddress, ZQInternalIdList *groupIdList, unsigned int notifyMechanism,
                 char *authAliasName, char *authAliasString, ZQStatusList *status);
int ZQDeleteUser(char *targetMachine, unsigned int port, char *entryId, char *user,
                 ZQStatusList *status);
int ZQCreateGroup(char *targetMachine, unsigned int port, char *entryId, char *group,
                  ZQInternalId groupId, unsigned int groupType, unsigned int groupCategory,
                  char *groupQualification, ZQInternalId groupParent, unsigned int groupOverlay,
                  ZQStatusList *status);
int ZQDeleteGroup(char *targetMachine, unsigned int port, char *entryId, char *group,
                  ZQStatusList *status);

/* Server option 182 (two digit year cutoff) into yearCutoff. */
int GetTwoDigitYearCutoff(ZQControlStruct *control, int *yearCutoff, ZQStatusList *status);

/* The entry ids of an application's messages or reports (required outputs); not recorded. */
int ZQGetApplicationMessages(ZQControlStruct *control, char *applicationName,
                             ZQEntryIdList *messageList, ZQStatusList *status);
int ZQGetApplicationReports(ZQControlStruct *control, char *applicationName,
                            ZQEntryIdList *reportList, ZQStatusList *status);

ZQ_EXTERN_C_END

#endif
