/* Passwords inside values (field 102 of entries, the password options of the server
 * information) put in the form of the other side's protocol version. On failure the value holds
 * no text (data type 0), an error is added and the worst message type returned. Relies on the
 * transport layer's cipher and scrambler. */
#ifndef ZQ_VERSIONS_PASSWORD_FORMS_H
#define ZQ_VERSIONS_PASSWORD_FORMS_H

#include <zq/messages.h>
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
/* The step from the scrambled form of protocol 9 to protocol 10, which no call of the library
 * takes. Passwords of field 102 become their stored hash; the password options of the server
 * information become the cipher text (152, 163 and 165 one name-prefixed entry each). Results
 * are message numbers (154, 9014, the cipher's); a failed value is left without text. The
 * server-information list gives 216 when empty, 165 without its array, and otherwise the first
 * failure of any option. */
#define ZQ_PASSWORD_FIELD_ID 102
#define ZQ_CONV_EMPTY_LIST ZQ_ERROR_EMPTY_SERVER_INFO
#define ZQ_CONV_NO_LIST ZQ_ERROR_MISSING_PART
int V9ToV10ZqFieldValueList(ZqFieldValueList *list);
int V10ToV9ZqFieldValueList(ZqFieldValueList *list);
int V9ToV10ZqServerInfoList(ZqServerInfoList *list);
int V9ToV10Password(ZqValueStruct *value, uint32_t seed);
int V9ToV10NamePrefixedTargetPassword(ZqValueStruct *value, int pluginTarget, uint32_t seed);
/* The password prefix of an SQL menu command ('+', the password, the command): 30 characters of
 * the legacy scrambler below protocol version 12, 120 of the password cipher from 12 on. The
 * texts scrambled between the two forms are seeded by ZQ_SQL_MENU_SEED_TEXT, which the server
 * shares. Each reads exactly the characters it is given (no terminator needed) and returns 0 or a
 * message number; a failed form holds no password. */
#define ZQ_SQL_MENU_SEED_TEXT "Remote-Workflow-Password:"
#define ZQ_SQL_MENU_LEGACY_LEN 30
#define ZQ_SQL_MENU_CIPHER_LEN 120
/* The legacy form of password (30 blanks when empty) seeded by command: form holds 31 bytes. */
int ZqSqlMenuLegacyForCommand(const char *password, const char *command, char *form);
/* 30 legacy characters to the 120-character cipher text (cipher holds 121 bytes). */
int ZqSqlMenuCipherFromLegacy(const char *legacy, char *cipher);
/* 120 characters of cipher text to the 30 legacy characters (legacy holds 31 bytes). */
int ZqSqlMenuLegacyFromCipher(const char *cipher, char *legacy);
/* Adds an item without text to a wire status list, ordered by type like the caller's lists;
 * returns the worst type in the list. */
int ZqAddWireStatus(ZqStatusList *status, unsigned int messageType, int messageNum);

ZQ_EXTERN_C_END

#endif
