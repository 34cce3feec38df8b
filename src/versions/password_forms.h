/* Passwords inside values (field 102 of entries, the password options of the server
 * information) put in the form of the other side's protocol version. On failure the value holds
 * no text (data type 0), an error is added and the worst message type returned. Relies on the
 * transport layer's cipher and scrambler. */
#ifndef ZQ_VERSIONS_PASSWORD_FORMS_H
#define ZQ_VERSIONS_PASSWORD_FORMS_H

#include <zq/types.h>
#include <zq/records_base.h>

#include "zq_schema.h"

ZQ_EXTERN_C_BEGIN

/* Seeds of the legacy scrambler below protocol version 10; each must be the one the server
 * undoes the scrambling with. */
#define ZQ_LEGACY_ENTRY_PASSWORD_SEED 0x5a51u
#define ZQ_LEGACY_SERVER_INFO_SEED 0x5a52u

/* Below version 10 the first 30 bytes scrambled, from version 10 the cipher text. */
int EncryptPasswordBasedOnApiVersion(unsigned int apiVersion, ZQValueStruct *value,
                                     ZQStatusList *status);
int EncryptVersion10Password(ZQValueStruct *value, ZQStatusList *status);
/* "prefix:password;..." with one colon in the prefix, or two when pluginTarget is set; a
 * password of exactly 120 characters is taken as enciphered already, one longer than 120 bytes
 * is refused (9014). */
int EncryptVersion10NamePrefixedTargetPassword(ZQValueStruct *value, int pluginTarget,
                                               ZQStatusList *status);
int EncryptVersion10PasswordRPC(ZqValueStruct *value, ZqStatusList *status);
/* Adds an item without text to a wire status list, ordered by type like the caller's lists;
 * returns the worst type in the list. */
int ZqAddWireStatus(ZqStatusList *status, unsigned int messageType, int messageNum);

ZQ_EXTERN_C_END

#endif
