/* The client's identifiers sent with every call: its address text, the authentication string that
 * carries it, and the machine source id kept across processes in a small file. */
#ifndef ZQ_CORE_CLIENT_IDS_H
#define ZQ_CORE_CLIENT_IDS_H

#include "core/session.h"

ZQ_EXTERN_C_BEGIN

/* Settles the session's ipAddress (kept when already set): the first IPv4 address of this host,
 * else the loopback address. */
void SetIPaddress(ZQSessionControlBlock *block, const ZQControlStruct *control);
/* Fills the session's authString as "<length>:<caller's authentication string>:<address>". */
void LoadClientIPIntoAuth(ZQControlStruct *control, ZQStatusList *status);

ZQ_EXTERN_C_END

#endif
