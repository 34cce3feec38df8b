/* Status lists and the message catalogue: how items enter, leave and merge in a list, and how
 * message texts are found by number. Used by every layer that reports to a caller. */
#ifndef ZQ_STATUS_STATUS_H
#define ZQ_STATUS_STATUS_H

#include <zq/types.h>

ZQ_EXTERN_C_BEGIN

#define ZQ_CATALOG_NAME "zqsystem.cat"
#define ZQ_MESSAGE_BUFFER 256

int ZQAddErrorMessage(ZQStatusList *status, unsigned int messageType, int messageNum,
                      const char *subsysText);
int ZQAddErrorMessageId(ZQStatusList *status, unsigned int messageType, int messageNum,
                        ZQInternalId internalId);
int ZQAddErrorMessageF(ZQStatusList *status, unsigned int messageType, int messageNum,
                       const char *fmt, ...) __attribute__((format(printf, 4, 5)));
int ZQAddErrorId(ZQStatusList *status, unsigned int messageType, int messageNum);
int ZQRemoveErrorMessage(ZQStatusList *statusList, unsigned int messageType, int messageNum);
int MergeZQStatusLists(ZQStatusList *status1, ZQStatusList *status2, ZQStatusList *statusResult);
int ZQReplaceMsgInList(int msgNumToReplace, int newMsgNum, unsigned int newMsgType,
                       int defaultMsgType, const char *newSubSysText, ZQStatusList *status);
/* Provided by the session layer: the code set in which status texts are cut to their 255 bytes,
 * the client code set of the session bound to the calling thread (the process's native code set
 * when none is bound). */
int ZqStatusTextCodeSet(void);
/* The worst message type of a list, counting the messages it lost for want of memory
 * (ZqStatusLostType): a call that returns it never reports better than what it meant to add. 0
 * for an empty list that lost nothing. */
int ZqStatusListType(const ZQStatusList *status);
/* The worst type of the messages that could not be added to status for want of memory (its
 * array could not grow) since it was last emptied or released, on the calling thread; 0: none.
 * A merge hands it on to the merged list; the exported calls fold it into their return code. */
int ZqStatusLostType(const ZQStatusList *status);
/* Empties a caller's list on entry to a call without freeing what it held; what it lost is
 * forgotten too. */
void ZqResetStatusList(ZQStatusList *status);

int GetNewErrorMessageText(int messageNum, char *messageText);
int ZQGetTextForMessage(int messageNum, char *messageText);
/* The catalogue text of msgNum in msgSet into messageText (ZQ_MESSAGE_BUFFER bytes); FALSE, and
 * messageText untouched, when the catalogue is closed or has no such text. */
ZQBoolean ZqCatalogText(int msgSet, int msgNum, char *messageText);
char *ZQGetMessageInBuffer(int messageSet, int messageNum, char *messageText);
char *ZQGetMessageWithDefault(int messageSet, int messageNum, const char *defaultText,
                              char *messageText);
void ZQOpenSharedCatalog(void);
void ZqCloseSharedCatalog(void);

char *ZQstrerror_r(int e, char *b, size_t n);
ZQBoolean IsZQWarning(int errorCode);

ZQ_EXTERN_C_END

#endif
