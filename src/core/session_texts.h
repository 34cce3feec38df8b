/* Texts the library hands back in buffers of the calling thread's session: the file-system error
 * message, the version keyword and catalogue texts. A pointer stays good until the next such
 * call on that session. */
#ifndef ZQ_CORE_SESSION_TEXTS_H
#define ZQ_CORE_SESSION_TEXTS_H

#include <zq/types.h>

ZQ_EXTERN_C_BEGIN

/* "<strerror of errno> : <filename>" in the session's message buffer; filename without a session. */
char *ZQGetFileSystemErrorMessage(const char *filename);
/* "8.1" -> " 8.01", "19.1.2" -> "19.01.02" (rest kept); version unchanged when it does not read. */
char *ZQExpandVersionToVersionKeyword(char *version);
/* The catalogue text of msgNum in msgSet, NULL without a session, a catalogue or the text. */
char *ZQGetMessage(int msgSet, int msgNum);
/* The environment-variable name kept under msgNum in catalogue set 255, else the literal name. */
const char *ZqEnvironmentName(int msgNum, const char *literal);

ZQ_EXTERN_C_END

#endif
