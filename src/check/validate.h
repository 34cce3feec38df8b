/* Argument checks every API call runs before it records or sends anything: the check of the
 * control record, names and entry ids, and of every caller record a call takes. Relies on the
 * session bound to the calling thread (for zqstrlen's code sets) and on the status lists.
 *
 * Contract of every ValidateZQ... routine: the record first, then its flags, the status list
 * last; 0 when the record passes, else at the first failing test one error (type 2) is added
 * and the result of ZQAddErrorMessage (the worst type now in the list) is returned. A check
 * that hands a member to another check and then reports a number of its own adds the outer
 * message after the inner one. A NULL status list is allowed: nothing is added, 2 comes back.
 *
 * Validation is not read-only: several checks normalise the caller's record in place (a value
 * of a pointer type with a NULL pointer becomes a NULL value, the left operand of a unary minus
 * is marked unused, missing optional strings are replaced by allocated empty ones, a filter's
 * call guide without a server names "@", a recursive query's missing alias is filled in). Each
 * place is named at its check below. */
#ifndef ZQ_CHECK_VALIDATE_H
#define ZQ_CHECK_VALIDATE_H

#include <zq/control.h>
#include <zq/records_definition.h>
#include <zq/records_entry.h>
#include <zq/records_query.h>
#include <zq/records_workflow.h>

ZQ_EXTERN_C_BEGIN

/* ---- control record, names, entry ids ---- */

/* The length of str in bytes once converted to the server's code set (the larger of its own
 * and its converted length); 0 for NULL or when the thread has no session. */
size_t zqstrlen(const char *str);

/* Binds the control record's session to the calling thread; 3 when there is no session. Adds
 * "User", "Password" or "Authentication String" to a length failure. */
int ValidateZQControlStruct(ZQControlStruct *value, ZQStatusList *status);
int ValidateZQNameType(const char *value, ZQBoolean nullOK, ZQStatusList *status);
int ValidateZQAccessNameType(const char *value, ZQBoolean nullOK, ZQStatusList *status);
/* Returns a message number (100, 101) and adds nothing. */
int ValidateZQEntryIdType(const char *value, ZQBoolean createFlag);
int ValidateZQControlAndName(ZQControlStruct *value, const char *nameValue, ZQBoolean nullOK,
                             ZQStatusList *status);
int ValidateZQControlAndAccessName(ZQControlStruct *value, const char *nameValue, ZQBoolean nullOK,
                                   ZQStatusList *status);
int ValidateZQControlSetNames(ZQControlStruct *value, const char *nameValue,
                              const char *newNameValue, ZQStatusList *status);
int ValidateZQControlNameGetList(ZQControlStruct *value, const char *nameValue,
                                 ZQBoolean listIsNull, ZQStatusList *status);
int ValidateZQControlAccessNameGetList(ZQControlStruct *value, const char *nameValue,
                                       ZQBoolean listIsNull, ZQStatusList *status);

/* ---- values, lists, qualifiers, form definitions ---- */

int ValidateZQCompoundSchema(ZQCompoundSchema *value, ZQBoolean nullOK, ZQStatusList *status);
int ValidateZQFieldMapping(ZQFieldMappingStruct *value, ZQBoolean nullOK, ZQStatusList *status);
/* With nullOK an empty list passes; otherwise at least one id must be non-empty. */
int ValidateZQEntryIdList(ZQEntryIdList *value, ZQBoolean nullOK, ZQStatusList *status);
int ValidateZQEntryIdListList(ZQEntryIdListList *value, ZQBoolean nullOK, ZQStatusList *status);
int ValidateZQNameList(ZQNameList *value, ZQBoolean nullOK, ZQStatusList *status);
/* Returns a message number (102, 109) and adds nothing. */
int ValidateZQAttachStruct(ZQAttachStruct *value);
/* Changes the record: a pointer type with a NULL pointer (a currency without its amount text)
 * becomes data type 0; the pointer is left as it was, for the caller who owns what it points to. */
int ValidateZQValueStruct(ZQValueStruct *value, ZQStatusList *status);
int ValidateZQValueList(ZQValueList *value, ZQStatusList *status);
int ValidateZQEntryListFieldList(ZQEntryListFieldList *value, ZQStatusList *status);
int ValidateZQFieldValueList(ZQFieldValueList *value, ZQBoolean nullOK, ZQStatusList *status);
int ValidateZQQueryValueStruct(ZQQueryValueStruct *value, ZQStatusList *status);
int ValidateZQFieldValueOrArithStruct(ZQFieldValueOrArithStruct *value, ZQStatusList *status);
/* Changes the record: a unary minus gets left operand tag 1. */
int ValidateZQArithOpStruct(ZQArithOpStruct *value, ZQStatusList *status);
int ValidateZQRelOpStruct(ZQRelOpStruct *value, ZQStatusList *status);
int ValidateZQQualifierStruct(ZQQualifierStruct *value, ZQBoolean topLevel, ZQStatusList *status);
/* A bad sort order adds 153, then 152. */
int ValidateZQSortList(ZQSortList *value, ZQStatusList *status);
int ValidateZQSchemaInheritanceList(ZQSchemaInheritanceList *value, ZQStatusList *status);
/* Changes the record: a count statistic gets field tag 1 with field id 0 (what its field held
 * stays the caller's to free). */
int ValidateZQStatisticsList(ZQStatisticsList *value, ZQStatusList *status);
int ValidateZQIndexList(ZQIndexList *value, ZQStatusList *status);
int ValidateZQArchiveInfo(ZQArchiveInfoStruct *value, ZQStatusList *status);
int ValidateZQPropList(ZQPropList *value, ZQBoolean nullOK, ZQStatusList *status);
int ValidateZQDisplayInstanceList(ZQDisplayInstanceList *value, ZQBoolean nullOK,
                                  ZQStatusList *status);

/* ---- assignments ---- */

int ValidateZQAssignStruct(ZQAssignStruct *value, ZQStatusList *status);
int ValidateZQAssignFieldStruct(ZQAssignFieldStruct *value, ZQStatusList *status);
/* Changes the record: a unary minus gets left assignment type 0. */
int ValidateZQArithOpAssignStruct(ZQArithOpAssignStruct *value, ZQStatusList *status);
int ValidateZQFunctionAssignStruct(ZQFunctionAssignStruct *value, ZQStatusList *status);
/* Changes the record: a NULL item or command becomes an allocated empty string. */
int ValidateZQDDEStruct(ZQDDEStruct *value, ZQStatusList *status);
int ValidateZQAssignSQLStruct(ZQAssignSQLStruct *value, ZQStatusList *status);
int ValidateZQAssignFilterApiStruct(ZQAssignFilterApiStruct *value, ZQStatusList *status);
int ValidateZQFieldAssignList(ZQFieldAssignList *value, ZQStatusList *status);
int ValidateZQPushFieldsList(ZQPushFieldsList *value, ZQStatusList *status);
int ValidateZQSetFieldsAction(ZQSetFieldsActionStruct *value, ZQStatusList *status);
int ValidateZQPushFieldsAction(ZQPushFieldsActionStruct *value, ZQStatusList *status);

/* ---- workflow actions ---- */

int ValidateZQFilterActionList(ZQFilterActionList *value, ZQBoolean esclFlag, ZQBoolean elseFlag,
                               ZQStatusList *status);
/* Changes the record: a notify without subject gets an allocated empty one; field-list type 0
 * empties the field list (the array it held is not released: it stays the caller's). */
int ValidateZQFilterActionStruct(ZQFilterActionStruct *value, ZQBoolean esclFlag,
                                 ZQBoolean elseFlag, ZQStatusList *status);
int ValidateZQActiveLinkActionList(ZQActiveLinkActionList *value, ZQStatusList *status);
/* Changes the record: macro parameters without value and characteristics without menu get
 * allocated empty strings. */
int ValidateZQActiveLinkActionStruct(ZQActiveLinkActionStruct *value, ZQStatusList *status);
int ValidateZQSQLStruct(ZQSQLStruct *value, ZQStatusList *status);
int ValidateZQGotoActionStruct(ZQGotoActionStruct *value, ZQStatusList *status);
int ValidateZQSvcActionStruct(ZQSvcActionStruct *value, ZQStatusList *status);
/* type 5 (filter): an empty server becomes "@" in the caller's record; 6 (active link). */
int ValidateZQCallGuide(ZQCallGuideStruct *value, int type, ZQStatusList *status);
int ValidateZQGotoGuideLabel(ZQGotoGuideLabelStruct *value, ZQStatusList *status);
int ValidateZQWait(ZQWaitStruct *value, ZQStatusList *status);
int ValidateZQOpenDlgStruct(ZQOpenDlgStruct *value, ZQStatusList *status);
int ValidateZQAutomationStruct(ZQAutomationStruct *value, ZQStatusList *status);
int ValidateZQCOMMethodList(ZQCOMMethodList *value, ZQBoolean nullOK, ZQStatusList *status);
int ValidateZQCOMMethodStruct(ZQCOMMethodStruct *value, ZQBoolean nullOK, ZQStatusList *status);
int ValidateZQCOMMethodParmList(ZQCOMMethodParmList *value, ZQBoolean nullOK, ZQStatusList *status);
int ValidateZQCOMMethodParmStruct(ZQCOMMethodParmStruct *value, ZQBoolean nullOK,
                                  ZQStatusList *status);
/* Adds a message only for an over-long interface id; other failures return non-zero quietly. */
int ValidateZQCOMValueStruct(ZQCOMValueStruct *value, ZQBoolean nullOK, ZQStatusList *status);

/* ---- definitions ---- */

/* An empty list without nullOK is a warning (50), not an error. */
int ValidateZQPermissionList(ZQPermissionList *value, ZQBoolean nullOK, ZQStatusList *status);
int ValidateZQEnumItemList(ZQEnumItemList *value, ZQBoolean nullOK, ZQStatusList *status);
/* Changes the record: a character limit without pattern gets an allocated empty one. */
int ValidateZQFieldLimitStruct(ZQFieldLimitStruct *value, ZQStatusList *status);
int ValidateZQCharMenuStruct(ZQCharMenuStruct *value, ZQBoolean nullOK, unsigned int level,
                             ZQStatusList *status);
int ValidateZQCharMenuList(ZQCharMenuList *value, unsigned int level, ZQStatusList *status);
int ValidateZQCharMenuItemStruct(ZQCharMenuItemStruct *value, unsigned int level,
                                 ZQStatusList *status);
int ValidateZQCharMenuSSStruct(ZQCharMenuSSStruct *value, ZQStatusList *status);
int ValidateZQStructItemList(ZQStructItemList *value, ZQBoolean importFlag, ZQStatusList *status);

/* ---- server information and full text: these list checks report every bad item ---- */

int ValidateZQServerInfoRequestList(ZQServerInfoRequestList *value, ZQStatusList *status);
int ValidateZQServerInfoRequestList2(ZQServerInfoRequestList *value, ZQStatusList *status);
int ValidateZQServerInfoList(ZQServerInfoList *value, ZQStatusList *status);
int ValidateZQFullTextInfoList(ZQFullTextInfoList *value, ZQStatusList *status);
int ValidateZQFullTextInfoRequestList(ZQFullTextInfoRequestList *value, ZQStatusList *status);

/* The fixed seed of the legacy scrambler for server-information passwords (servers below
 * protocol version 10). It must equal the server's; every part that scrambles or unscrambles
 * these passwords uses this one value. */
#define ZQ_SERVER_INFO_LEGACY_SEED 0x5A51A7E5u

/* The version-10 cipher of password values, supplied by the record converters: each replaces
 * the value's text with its enciphered form and returns 0, or empties the value, adds its
 * message and returns what ZQAddErrorMessage returned. */
typedef int (*ZqPasswordCipher)(ZQValueStruct *value, ZQStatusList *status);
typedef int (*ZqPrefixedPasswordCipher)(ZQValueStruct *value, int twoPrefixes,
                                        ZQStatusList *status);
void ZqSetServerInfoPasswordCiphers(ZqPasswordCipher plain, ZqPrefixedPasswordCipher prefixed);

/* Enciphers the password options of a setting list in place for a server of the given protocol
 * version: the plain texts are wiped and released and the new ones belong to the list, so the
 * list must be the library's own (the set call gives it a copy of the caller's). A legacy
 * password over 30 bytes is refused (559); without a version-10 cipher nothing is sent in clear
 * (288). */
int CheckPasswordInServerInfoList(ZQServerInfoList *value, unsigned int serverVersion,
                                  ZQStatusList *status);
/* TRUE when a setting list holds a password option that CheckPasswordInServerInfoList
 * enciphers. */
ZQBoolean ZqServerInfoHoldsPasswords(const ZQServerInfoList *value);

/* ---- containers, references, pointer lists ---- */

int ValidateZQContainerOwnerObj(ZQContainerOwnerObj *value, ZQStatusList *status);
/* Every owner is checked; the last failure's result is returned. */
int ValidateZQContainerOwnerObjList(ZQContainerOwnerObjList *value, ZQStatusList *status);
int ValidateZQContainerTypeList(ZQContainerTypeList *value, ZQStatusList *status);
int ValidateZQInternalIdList(ZQInternalIdList *value, ZQStatusList *status);
int ValidateZQUnsignedIntList(ZQUnsignedIntList *value, ZQStatusList *status);
int ValidateZQReferenceTypeList(ZQReferenceTypeList *value, ZQStatusList *status);
int ValidateZQSignalList(ZQSignalList *value, ZQStatusList *status);
int ValidateZQExtReferenceStruct(ZQExtReferenceStruct *value, ZQStatusList *status);
int ValidateZQReferenceStruct(ZQReferenceStruct *value, ZQStatusList *status);
int ValidateZQReferenceList(ZQReferenceList *value, ZQStatusList *status);
int ValidateZQServerNameType(const char *value, ZQBoolean nullOK, ZQStatusList *status);
int ValidateZQLocaleType(const char *value, ZQBoolean nullOK, ZQStatusList *status);
int ValidateZQDefaultValueStruct(ZQValueStruct *value, unsigned int dataType, ZQInternalId fieldId,
                                 ZQStatusList *status);
int ValidateZQFieldMappingList(ZQFieldMappingList *value, ZQBoolean nullOK, ZQStatusList *status);
int ValidateZQFieldMappingPtrList(ZQFieldMappingPtrList *value, ZQBoolean nullOK,
                                  ZQStatusList *status);
/* The pointer lists of the multiple-field calls; the parallel lists hold as many items as the
 * field-id list (the calling API call has made sure). dataTypes may be NULL. */
int ValidateZQDefaultValuePtrList(ZQValuePtrList *value, ZQUnsignedIntList *dataTypes,
                                  ZQInternalIdList *fieldIds, ZQStatusList *status);
int ValidateZQPermissionListPtrList(ZQPermissionListPtrList *value, ZQUnsignedIntList *dataTypes,
                                    ZQInternalIdList *fieldIds, ZQStatusList *status);
int ValidateZQFieldLimitPtrList(ZQFieldLimitPtrList *value, ZQUnsignedIntList *dataTypes,
                                ZQInternalIdList *fieldIds, ZQStatusList *status);
int ValidateZQDisplayInstanceListPtrList(ZQDisplayInstanceListPtrList *value,
                                         ZQInternalIdList *fieldIds, ZQStatusList *status);
int ValidateZQAccessNamePtrList(ZQAccessNamePtrList *value, ZQInternalIdList *fieldIds,
                                ZQStatusList *status);
int ValidateZQNamePtrList(ZQNamePtrList *value, ZQInternalIdList *fieldIds, ZQStatusList *status);

/* ---- multi-form queries and overlays ---- */

int ValidateZQMultiSchemaFieldIdStruct(ZQMultiSchemaFieldIdStruct *value, ZQStatusList *status);
int ValidateZQMultiSchemaFieldFuncStruct(ZQMultiSchemaFieldFuncStruct *value, ZQStatusList *status);
int ValidateZQMultiSchemaFieldIdList(ZQMultiSchemaFieldIdList *value, ZQStatusList *status);
int ValidateZQMultiSchemaFieldFuncList(ZQMultiSchemaFieldFuncList *value, ZQStatusList *status);
int ValidateZQMultiSchemaQualifierStruct(ZQMultiSchemaQualifierStruct *value, ZQBoolean topLevel,
                                         ZQStatusList *status);
int ValidateZQMultiSchemaRelOpStruct(ZQMultiSchemaRelOpStruct *value, ZQStatusList *status);
/* Changes the record: a unary minus gets left operand tag 1. */
int ValidateZQMultiSchemaArithOpStruct(ZQMultiSchemaArithOpStruct *value, ZQStatusList *status);
int ValidateZQMultiSchemaFieldValueOrArithStruct(ZQMultiSchemaFieldValueOrArithStruct *value,
                                                 ZQStatusList *status);
int ValidateZQMultiSchemaValueSetQueryStruct(ZQMultiSchemaValueSetFuncQueryStruct *value,
                                             ZQStatusList *status);
int ValidateZQMultiSchemaQueryFromList(ZQMultiSchemaQueryFromList *value, ZQStatusList *status);
int ValidateZQMultiSchemaFuncQueryFromList(ZQMultiSchemaFuncQueryFromList *value,
                                           ZQStatusList *status);
int ValidateZQMultiSchemaQueryFromStruct(ZQMultiSchemaQueryFromStruct *value, ZQStatusList *status);
int ValidateZQMultiSchemaFuncQueryFromStruct(ZQMultiSchemaFuncQueryFromStruct *value,
                                             ZQStatusList *status);
int ValidateZQMultiSchemaNestedQueryStruct(ZQMultiSchemaNestedQueryStruct *value,
                                           ZQStatusList *status);
/* Changes the record: an empty recursive alias of a one-form query is filled in. */
int ValidateZQMultiSchemaRecursiveQueryStruct(ZQMultiSchemaRecursiveQueryStruct *value,
                                              ZQStatusList *status);
int ValidateZQMultiSchemaRecursiveFuncQueryStruct(ZQMultiSchemaRecursiveFuncQueryStruct *value,
                                                  ZQStatusList *status);
int ValidateZQMultiSchemaSortList(ZQMultiSchemaSortList *value, ZQStatusList *status);
int ValidateZQOverlaidStruct(ZQOverlaidStruct *value, ZQStatusList *status);

ZQ_EXTERN_C_END

#endif
