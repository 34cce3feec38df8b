/* The hand-written converters between the wire record forms of adjacent protocol versions, the
 * password forms by protocol version and the deep copies of wire records. They work on the
 * generated wire records (zq_schema.h) only and rely on the records layer's counted heap calls.
 *
 * Ownership, once for every family of this layer:
 * - Converters take the source first and a zeroed destination second; the deep copies take the
 *   destination first. A converter never frees, clears or changes its source. Where an older
 *   form stored a member "moved" out of its source, a mapper that wants the move hands the
 *   converter a shallow copy of its own; the converter itself only reads.
 * - Control-record converters share nothing: every string, byte block and list of the
 *   destination's control record belongs to it (released with xdr_free of that form).
 * - Deep copies (Copy...) own everything they point to, the file name of an attachment too.
 * - Any other converter shares the members both forms hold alike (pointers and list headers);
 *   they are references and are never released through the destination. What it allocates
 *   because the target stores a member differently is named at its declaration.
 * - On failure a converter or copy releases what it allocated and leaves its destination
 *   zeroed, so a failed slot holds nothing to release.
 * Allocations go through ZqRecordMalloc (the records layer's failure hook reaches them); the
 * blocks are plain malloc blocks, released by xdr_free like decoded ones. */
#ifndef ZQ_VERSIONS_CONVERTERS_H
#define ZQ_VERSIONS_CONVERTERS_H

#include <zq/messages.h>
#include <zq/types.h>
#include <zq/records_base.h>

#include "zq_schema.h"

ZQ_EXTERN_C_BEGIN

/* Results besides 0: messages of the catalogue, which reach the caller's status list. */
#define ZQ_CONV_NO_MEMORY ZQ_ERROR_COPY_NO_MEMORY
#define ZQ_CONV_NO_MEMORY_LEGACY ZQ_ERROR_NO_MEMORY
#define ZQ_CONV_NULL_RECORD ZQ_ERROR_INVALID_DATA
#define ZQ_CONV_BAD_TAG ZQ_ERROR_NOT_IN_OLDER_FORM
#define ZQ_CONV_NAME_TOO_LONG ZQ_ERROR_NAME_TOO_LONG
#define ZQ_CONV_PASSWORD_TOO_LONG ZQ_ERROR_SIZE_RANGE
#define ZQ_CONV_ENUM_LIMIT ZQ_ERROR_BAD_ENUM_STYLE
#define ZQ_CONV_QUERY_TOO_NEW ZQ_ERROR_QUERY_TOO_NEW
/* Nested trees (qualifiers, assignments, nested queries) deeper than the calling thread's stack
 * carries are refused with 9012: trees come from servers as well as callers, and the walk is
 * recursive (base/stack_room.h). */
#define ZQ_CONV_TOO_DEEP ZQ_ERROR_NESTED_TOO_DEEP

/* Control records. User and impersonated user go into an older 31-byte name field as the whole
 * characters of the client's code set that fit in 30 bytes, the cut by which an older server
 * holds a longer name. A version-12 password longer than 30 bytes is the cipher text (the
 * protocol tells the two forms apart by length only); it is decrypted and scrambled under the
 * call's operation time, and a failed decryption ends the step with its number. A plain
 * password of more than 30 bytes cannot reach a version-11 server: 9014. */
int V12ToV11ZqControlStruct(const ZqControlStruct12 *src, ZqControlStruct11 *dst);
int V11ToV12ZqControlStruct(const ZqControlStruct11 *src, ZqControlStruct12 *dst);
int V11To6ZqControlStruct(const ZqControlStruct11 *src, ZqControlStruct6 *dst);
int V6To11ZqControlStruct(const ZqControlStruct6 *src, ZqControlStruct11 *dst);

/* Names, name lists, qualifiers and assignments between the forms of protocol 7 and 8 (names
 * of 31 and 255 bytes). The destination owns everything it points to, the currency part of an
 * assign-field detail too (a copy, not the source's), so it is released with xdr_free of its
 * form. Results: 154 when memory runs out, 233 for a NULL record, 310 for a tag the other
 * form lacks, 9012 for a tree deeper than the stack carries, 103 for a name longer than 30 bytes in
 * a name list going down (refused, never left out: that shifts the positions behind it). Any other
 * name going down keeps the whole characters of the client's code set that fit in 30 bytes, the cut
 * by which an older server holds and knows a longer name. Going down, a qualifier of operation 5 (a
 * field) is refused (310), never widened to one that is always true; an assignment of type 8
 * (filter API) becomes no assignment. Texts of text-string lists count their terminator. */
int V1ToV8NameType(const char *src, char *dst);
int V8ToV1NameType(const char *src, char *dst); /* always 0; NULL records: nothing written */
int V1ToV8NameList(const ZqNameList *src, ZqNameList8 *dst);
int V8ToV1NameList(const ZqNameList8 *src, ZqNameList *dst);
int V1NameListToV8TextStringList(const ZqNameList *src, ZqTextStringList *dst);
int ZQNameListToV8TextStringList(const ZQNameList *src, ZqTextStringList *dst);
int V8TextStringListToV1NameList(const ZqTextStringList *src, ZqNameList *dst);
int V1ToV8QualifierStruct(const ZqQualifierStruct *src, ZqQualifierStruct8 *dst);
int V8ToV1QualifierStruct(const ZqQualifierStruct8 *src, ZqQualifierStruct *dst);
int V1ToV8AndOrStruct(const ZqAndOrStruct *src, ZqAndOrStruct8 *dst);
int V8ToV1AndOrStruct(const ZqAndOrStruct8 *src, ZqAndOrStruct *dst);
int V1ToV8RelOpStruct(const ZqRelOpStruct *src, ZqRelOpStruct8 *dst);
int V8ToV1RelOpStruct(const ZqRelOpStruct8 *src, ZqRelOpStruct *dst);
/* Going up a negation (operation 6) has its right operand only. */
int V1ToV8ArithOpStruct(const ZqArithOpStruct *src, ZqArithOpStruct8 *dst);
int V8ToV1ArithOpStruct(const ZqArithOpStruct8 *src, ZqArithOpStruct *dst);
int V1ToV8FieldValueOrArithStruct(const ZqFieldValueOrArithStruct *src,
                                  ZqFieldValueOrArithStruct8 *dst);
int V8ToV1FieldValueOrArithStruct(const ZqFieldValueOrArithStruct8 *src,
                                  ZqFieldValueOrArithStruct *dst);
int V1ToV8QueryValueStruct(const ZqQueryValueStruct *src, ZqQueryValueStruct8 *dst);
int V8ToV1QueryValueStruct(const ZqQueryValueStruct8 *src, ZqQueryValueStruct *dst);
int V4ToV8AssignStruct(const ZqAssignStruct4 *src, ZqAssignStruct8 *dst);
int V8ToV4AssignStruct(const ZqAssignStruct8 *src, ZqAssignStruct4 *dst);
/* The field detail is copied, never cleared in the source. */
int V4ToV8AssignFieldStruct(const ZqAssignFieldStruct4 *src, ZqAssignFieldStruct8 *dst);
int V8ToV4AssignFieldStruct(const ZqAssignFieldStruct8 *src, ZqAssignFieldStruct4 *dst);
int V4ToV8ArithOpAssignStruct(const ZqArithOpAssignStruct4 *src, ZqArithOpAssignStruct8 *dst);
int V8ToV4ArithOpAssignStruct(const ZqArithOpAssignStruct8 *src, ZqArithOpAssignStruct4 *dst);
int V4ToV8FunctionAssignStruct(const ZqFunctionAssignStruct4 *src, ZqFunctionAssignStruct8 *dst);
int V8ToV4FunctionAssignStruct(const ZqFunctionAssignStruct8 *src, ZqFunctionAssignStruct4 *dst);
int V4ToV8AssignList(const ZqAssignList4 *src, ZqAssignList8 *dst);
int V8ToV4AssignList(const ZqAssignList8 *src, ZqAssignList4 *dst);

/* Definition records embedding names, qualifiers or name lists, between the forms of protocol
 * 7 and 8; ownership and results as for the qualifiers above. Going down an enumerated or
 * bitmask limit goes as a plain list with every name whole, or is refused (8949); a vendor form
 * goes as a regular form, a vendor field mapping as a regular one. The compound-form converter
 * going up and both menu converters deliver an empty record with result 0 where the other form
 * cannot hold the record (server-side and data-dictionary menus, vendor forms read from an old
 * server): those definitions are lost on servers of protocol 7. V8ToV1CompoundSchema and the
 * menu converters write nothing and give 0 for NULL records. */
int V1ToV8JoinSchema(const ZqJoinSchema *src, ZqJoinSchema8 *dst);
int V8ToV1JoinSchema(const ZqJoinSchema8 *src, ZqJoinSchema *dst);
int V1ToV8ViewSchema(const ZqViewSchema *src, ZqViewSchema8 *dst);
int V8ToV1ViewSchema(const ZqViewSchema8 *src, ZqViewSchema *dst);
int V1ToV8CompoundSchema(const ZqCompoundSchema *src, ZqCompoundSchema8 *dst);
int V8ToV1CompoundSchema(const ZqCompoundSchema8 *src, ZqCompoundSchema *dst);
int V1ToV8WorkflowConnectStruct(const ZqWorkflowConnectStruct *src, ZqWorkflowConnectStruct8 *dst);
int V8ToV1WorkflowConnectStruct(const ZqWorkflowConnectStruct8 *src, ZqWorkflowConnectStruct *dst);
int V2ToV8CharMenuUnion(const ZqCharMenuUnion2 *src, ZqCharMenuUnion8 *dst);
int V8ToV2CharMenuUnion(const ZqCharMenuUnion8 *src, ZqCharMenuUnion2 *dst);
int V1ToV8CharMenuItemStruct(const ZqCharMenuItemStruct *src, ZqCharMenuItemStruct8 *dst);
int V8ToV1CharMenuItemStruct(const ZqCharMenuItemStruct8 *src, ZqCharMenuItemStruct *dst);
int V2ToV8CharMenuItemList(const ZqCharMenuItemList2 *src, ZqCharMenuItemList8 *dst);
int V8ToV2CharMenuItemList(const ZqCharMenuItemList8 *src, ZqCharMenuItemList2 *dst);
int V1ToV8CharMenuQueryStruct(const ZqCharMenuQueryStruct *src, ZqCharMenuQueryStruct8 *dst);
int V8ToV1CharMenuQueryStruct(const ZqCharMenuQueryStruct8 *src, ZqCharMenuQueryStruct *dst);
int V2ToV8CharMenuStruct(const ZqCharMenuStruct2 *src, ZqCharMenuStruct8 *dst);
int V8ToV2CharMenuStruct(const ZqCharMenuStruct8 *src, ZqCharMenuStruct2 *dst);
int V3ToV8CharLimitsStruct(const ZqCharLimitsStruct3 *src, ZqCharLimitsStruct8 *dst);
int V8ToV3CharLimitsStruct(const ZqCharLimitsStruct8 *src, ZqCharLimitsStruct3 *dst);
int V7ToV8TableLimitsStruct(const ZqTableLimitsStruct7 *src, ZqTableLimitsStruct8 *dst);
int V8ToV7TableLimitsStruct(const ZqTableLimitsStruct8 *src, ZqTableLimitsStruct7 *dst);
int V1ToV8FieldMappingStruct(const ZqFieldMappingStruct *src, ZqFieldMappingStruct8 *dst);
int V8ToV1FieldMappingStruct(const ZqFieldMappingStruct8 *src, ZqFieldMappingStruct *dst);
int V1ToV8FieldMappingList(const ZqFieldMappingList *src, ZqFieldMappingList8 *dst);
int V8ToV1FieldMappingList(const ZqFieldMappingList8 *src, ZqFieldMappingList *dst);
int V7ToV8FieldLimitStruct(const ZqFieldLimitStruct7 *src, ZqFieldLimitStruct8 *dst);
int V8ToV7FieldLimitStruct(const ZqFieldLimitStruct8 *src, ZqFieldLimitStruct7 *dst);
int V1ToV8FieldLimitList(const ZqFieldLimitList *src, ZqFieldLimitList8 *dst);
int V8ToV1FieldLimitList(const ZqFieldLimitList8 *src, ZqFieldLimitList *dst);
int V1ToV8MacroParmStruct(const ZqMacroParmStruct *src, ZqMacroParmStruct8 *dst);
int V8ToV1MacroParmStruct(const ZqMacroParmStruct8 *src, ZqMacroParmStruct *dst);
int V1ToV8MacroParmList(const ZqMacroParmList *src, ZqMacroParmList8 *dst);
int V8ToV1MacroParmList(const ZqMacroParmList8 *src, ZqMacroParmList *dst);
int V1ToV8ActiveLinkMacroStruct(const ZqActiveLinkMacroStruct *src, ZqActiveLinkMacroStruct8 *dst);
int V8ToV1ActiveLinkMacroStruct(const ZqActiveLinkMacroStruct8 *src, ZqActiveLinkMacroStruct *dst);

/* Active-link and filter actions. Between the forms of protocol 6 and 8 they are rebuilt: the
 * destination owns everything (texts the old converters moved out of the source are copied),
 * names are cut going down as above, a notify text is cut to 255 bytes on a character
 * boundary, and a failed copy is reported (154). Going down, a close window loses its
 * closeAll flag and the filter guide actions (9 to 11) become no action: lost on protocol-7
 * servers. Between 8, 9 and 10 they are shallow: the destination shares every member with the
 * source and owns only a list's element array (a failed list frees that array only); members
 * the older form lacks (a version-10 call guide's value pairs and sample guide, the notify
 * behaviour of version 9) are not carried and stay the source's; a close window keeps closeAll,
 * which both forms hold. Filter action types the other form lacks give 310. */
int V4ToV8FieldAssignStruct(const ZqFieldAssignStruct4 *src, ZqFieldAssignStruct8 *dst);
int V8ToV4FieldAssignStruct(const ZqFieldAssignStruct8 *src, ZqFieldAssignStruct4 *dst);
int V4ToV8FieldAssignList(const ZqFieldAssignList4 *src, ZqFieldAssignList8 *dst);
int V8ToV4FieldAssignList(const ZqFieldAssignList8 *src, ZqFieldAssignList4 *dst);
int V4ToV8FieldCharacteristics(const ZqFieldCharacteristics4 *src, ZqFieldCharacteristics8 *dst);
int V8ToV4FieldCharacteristics(const ZqFieldCharacteristics8 *src, ZqFieldCharacteristics4 *dst);
int V6ToV8PushFieldsStruct(const ZqPushFieldsStruct6 *src, ZqPushFieldsStruct8 *dst);
int V8ToV6PushFieldsStruct(const ZqPushFieldsStruct8 *src, ZqPushFieldsStruct6 *dst);
int V6ToV8PushFieldsList(const ZqPushFieldsList6 *src, ZqPushFieldsList8 *dst);
int V8ToV6PushFieldsList(const ZqPushFieldsList8 *src, ZqPushFieldsList6 *dst);
int V6ToV8OpenDlgStruct(const ZqOpenDlgStruct6 *src, ZqOpenDlgStruct8 *dst);
int V8ToV6OpenDlgStruct(const ZqOpenDlgStruct8 *src, ZqOpenDlgStruct6 *dst);
int V6ToV8CallGuideStruct(const ZqCallGuideStruct6 *src, ZqCallGuideStruct8 *dst);
int V8ToV6CallGuideStruct(const ZqCallGuideStruct8 *src, ZqCallGuideStruct6 *dst);
int V4ToV8FilterActionNotify(const ZqFilterActionNotify4 *src, ZqFilterActionNotify8 *dst);
int V8ToV4FilterActionNotify(const ZqFilterActionNotify8 *src, ZqFilterActionNotify4 *dst);
int V6ToV8ActiveLinkActionStruct(const ZqActiveLinkActionStruct6 *src,
                                 ZqActiveLinkActionStruct8 *dst);
int V8ToV6ActiveLinkActionStruct(const ZqActiveLinkActionStruct8 *src,
                                 ZqActiveLinkActionStruct6 *dst);
int V6ToV8ActiveLinkActionList(const ZqActiveLinkActionList6 *src, ZqActiveLinkActionList8 *dst);
int V8ToV6ActiveLinkActionList(const ZqActiveLinkActionList8 *src, ZqActiveLinkActionList6 *dst);
int V6ToV8FilterActionStruct(const ZqFilterActionStruct6 *src, ZqFilterActionStruct8 *dst);
int V8ToV6FilterActionStruct(const ZqFilterActionStruct8 *src, ZqFilterActionStruct6 *dst);
int V6ToV8FilterActionList(const ZqFilterActionList6 *src, ZqFilterActionList8 *dst);
int V8ToV6FilterActionList(const ZqFilterActionList8 *src, ZqFilterActionList6 *dst);
int V8ToV10ActiveLinkActionStruct(const ZqActiveLinkActionStruct8 *src,
                                  ZqActiveLinkActionStruct10 *dst);
int V10ToV8ActiveLinkActionStruct(const ZqActiveLinkActionStruct10 *src,
                                  ZqActiveLinkActionStruct8 *dst);
int V8ToV10ActiveLinkActionList(const ZqActiveLinkActionList8 *src, ZqActiveLinkActionList10 *dst);
int V10ToV8ActiveLinkActionList(const ZqActiveLinkActionList10 *src, ZqActiveLinkActionList8 *dst);
int V10ToV9ActiveLinkActionListList(const ZqActiveLinkActionListList10 *src,
                                    ZqActiveLinkActionListList *dst);
int V8ToV9FilterActionStruct(const ZqFilterActionStruct8 *src, ZqFilterActionStruct9 *dst);
int V9ToV8FilterActionStruct(const ZqFilterActionStruct9 *src, ZqFilterActionStruct8 *dst);
int V8ToV9FilterActionList(const ZqFilterActionList8 *src, ZqFilterActionList9 *dst);
int V9ToV8FilterActionList(const ZqFilterActionList9 *src, ZqFilterActionList8 *dst);
int V9ToV10FilterActionStruct(const ZqFilterActionStruct9 *src, ZqFilterActionStruct10 *dst);
int V10ToV9FilterActionStruct(const ZqFilterActionStruct10 *src, ZqFilterActionStruct9 *dst);
int V9ToV10FilterActionList(const ZqFilterActionList9 *src, ZqFilterActionList10 *dst);
int V10ToV9FilterActionList(const ZqFilterActionList10 *src, ZqFilterActionList9 *dst);

/* Indexes, field mappings, field limits and character menus between their version-10 forms and
 * those of version 9. The destination owns everything it points to (a server-side menu's
 * keyword and parameter lists are copied, never moved out of the source); the members version
 * 10 added are zero going up and dropped going down. An inheritance field mapping cannot go to
 * an older server (310). Menus nest as deep as the stack carries (9012). */
int V1ToV10ZqIndexList(const ZqIndexList *src, ZqIndexList10 *dst);
int V10ToV1ZqIndexList(const ZqIndexList10 *src, ZqIndexList *dst);
int V1ToV10ZqIndexListList(const ZqIndexListList *src, ZqIndexListList10 *dst);
int V10ToV1ZqIndexListList(const ZqIndexListList10 *src, ZqIndexListList *dst);
int V8ToV10ZqFieldMappingStruct(const ZqFieldMappingStruct8 *src, ZqFieldMappingStruct10 *dst);
int V10ToV8ZqFieldMappingStruct(const ZqFieldMappingStruct10 *src, ZqFieldMappingStruct8 *dst);
int V8ToV10ZqFieldMappingList(const ZqFieldMappingList8 *src, ZqFieldMappingList10 *dst);
int V10ToV8ZqFieldMappingList(const ZqFieldMappingList10 *src, ZqFieldMappingList8 *dst);
int V8ToV10ZqFieldLimitStruct(const ZqFieldLimitStruct8 *src, ZqFieldLimitStruct10 *dst);
int V10ToV8ZqFieldLimitStruct(const ZqFieldLimitStruct10 *src, ZqFieldLimitStruct8 *dst);
int V8ToV10ZqFieldLimitList(const ZqFieldLimitList8 *src, ZqFieldLimitList10 *dst);
int V10ToV8ZqFieldLimitList(const ZqFieldLimitList10 *src, ZqFieldLimitList8 *dst);
int V8ToV10ZqCharMenuStruct(const ZqCharMenuStruct8 *src, ZqCharMenuStruct10 *dst);
int V10ToV8ZqCharMenuStruct(const ZqCharMenuStruct10 *src, ZqCharMenuStruct8 *dst);
int V8ToV10ZqCharMenuQueryStruct(const ZqCharMenuQueryStruct8 *src, ZqCharMenuQueryStruct10 *dst);
int V10ToV8ZqCharMenuQueryStruct(const ZqCharMenuQueryStruct10 *src, ZqCharMenuQueryStruct8 *dst);
int V8ToV10ZqCharMenuItemStruct(const ZqCharMenuItemStruct8 *src, ZqCharMenuItemStruct10 *dst);
int V10ToV8ZqCharMenuItemStruct(const ZqCharMenuItemStruct10 *src, ZqCharMenuItemStruct8 *dst);
int V8ToV10ZqCharMenuItemList(const ZqCharMenuItemList8 *src, ZqCharMenuItemList10 *dst);
int V10ToV8ZqCharMenuItemList(const ZqCharMenuItemList10 *src, ZqCharMenuItemList8 *dst);
/* The same two menu steps under their older names. */
int V8ToV10CharMenuStruct(const ZqCharMenuStruct8 *src, ZqCharMenuStruct10 *dst);
int V10ToV8CharMenuStruct(const ZqCharMenuStruct10 *src, ZqCharMenuStruct8 *dst);

/* The records protocol 12 widened, between their forms of versions 10/11 and 12. Destinations
 * own what they point to. Names and access names going down keep the whole characters that
 * fit in 30 bytes; in a name list a longer one is refused (103), never left out. A table name
 * of a view or vendor form goes down as the whole characters that fit in 255 bytes (kept: the
 * older forms have no room). A 16-byte locale may fill its field without a terminator; it is
 * always read within the 16 bytes.
 * Text-string lists count the terminator; list converters report their first failing element.
 * V12ToV11ZqAccessNameType and V12ToV8ZqCompoundSchema give 0 for NULL records. */
int V11ToV12ZqNameType(const char *src, char *dst);
int V12ToV11ZqAccessNameType(const char *src, char *dst);
int V11ToV12ZqNameList(const ZqNameList *src, ZqAccessNameList *dst);
int V12ToV11ZqAccessNameList(const ZqAccessNameList *src, ZqNameList *dst);
int V10ToV12ZqGroupInfoList(const ZqGroupInfoList10 *src, ZqGroupInfoList12 *dst);
int V12ToV10ZqGroupInfoList(const ZqGroupInfoList12 *src, ZqGroupInfoList10 *dst);
int V10ToV12ZqUserInfoList(const ZqUserInfoList10 *src, ZqUserInfoList12 *dst);
int V12ToV10ZqUserInfoList(const ZqUserInfoList12 *src, ZqUserInfoList10 *dst);
int V6ToV12AttachLimitsStruct(const ZqAttachLimitsStruct6 *src, ZqAttachLimitsStruct12 *dst);
int V12ToV6AttachLimitsStruct(const ZqAttachLimitsStruct12 *src, ZqAttachLimitsStruct6 *dst);
int V10ToV12ZqFieldLimitStruct(const ZqFieldLimitStruct10 *src, ZqFieldLimitStruct12 *dst);
int V12ToV10ZqFieldLimitStruct(const ZqFieldLimitStruct12 *src, ZqFieldLimitStruct10 *dst);
int V10ToV12ZqFieldLimitList(const ZqFieldLimitList10 *src, ZqFieldLimitList12 *dst);
int V12ToV10ZqFieldLimitList(const ZqFieldLimitList12 *src, ZqFieldLimitList10 *dst);
int V8ToV12ViewSchema(const ZqViewSchema8 *src, ZqViewSchema12 *dst);
int V12ToV8ViewSchema(const ZqViewSchema12 *src, ZqViewSchema8 *dst);
int V8ToV12VendorSchema(const ZqVendorSchema8 *src, ZqVendorSchema12 *dst);
int V12ToV8VendorSchema(const ZqVendorSchema12 *src, ZqVendorSchema8 *dst);
int V8ToV12ZqCompoundSchema(const ZqCompoundSchema8 *src, ZqCompoundSchema12 *dst);
int V12ToV8ZqCompoundSchema(const ZqCompoundSchema12 *src, ZqCompoundSchema8 *dst);
int V8ToV12ZqCompoundSchemaList(const ZqCompoundSchemaList8 *src, ZqCompoundSchemaList12 *dst);
int V12ToV8ZqCompoundSchemaList(const ZqCompoundSchemaList12 *src, ZqCompoundSchemaList8 *dst);
int V11ToV12ZqLocaleType(const char *src, char *dst);
int V12ToV11ZqLocaleType(const char *src, char *dst);
int V11ToV12ZqLocaleList(const ZqLocaleList *src, ZqLocaleList12 *dst);
int V12ToV11ZqLocaleList(const ZqLocaleList12 *src, ZqLocaleList *dst);
int V11ToV12ZqWorkflowLockStruct(const ZqWorkflowLockStruct *src, ZqWorkflowLockStruct12 *dst);
int V12ToV11ZqWorkflowLockStruct(const ZqWorkflowLockStruct12 *src, ZqWorkflowLockStruct *dst);
int VToZqTextStringList(const ZqNameList *src, ZqTextStringList *dst); /* 300 when out of memory */

/* Versions 12 to 14. Active-link actions and field limits are deep copies owned by the
 * destination; a version-13 service action reaches an older server as message 96 ("not
 * supported"). The other members of a call record are shared with the source; going down a
 * limit list is shared too (its form-14 elements read as form 12: layouts asserted alike).
 * RemoveSvcActionFromList works on a list its caller owns: filter service actions become a
 * message, other ones are removed and the list closes over them. */
int V13ToV10ZqActiveLinkActionStruct(const ZqActiveLinkActionStruct13 *src,
                                     ZqActiveLinkActionStruct10 *dst);
int V10ToV13ZqActiveLinkActionStruct(const ZqActiveLinkActionStruct10 *src,
                                     ZqActiveLinkActionStruct13 *dst);
int V13ToV10ZqActiveLinkActionList(const ZqActiveLinkActionList13 *src,
                                   ZqActiveLinkActionList10 *dst);
int V10ToV13ZqActiveLinkActionList(const ZqActiveLinkActionList10 *src,
                                   ZqActiveLinkActionList13 *dst);
int V10ToV13ZqActiveLinkActionListList(const ZqActiveLinkActionListList10 *src,
                                       ZqActiveLinkActionListList13 *dst);
int V13ToV10ZqActiveLinkActionListList(const ZqActiveLinkActionListList13 *src,
                                       ZqActiveLinkActionListList10 *dst);
int V12ToV14ZqFieldLimitStruct(const ZqFieldLimitStruct12 *src, ZqFieldLimitStruct14 *dst);
int V14ToV12ZqFieldLimitStruct(const ZqFieldLimitStruct14 *src, ZqFieldLimitStruct12 *dst);
int V12ToV14ZqFieldLimitList(const ZqFieldLimitList12 *src, ZqFieldLimitList14 *dst);
int V14ToV12ZqFieldLimitList(const ZqFieldLimitList14 *src, ZqFieldLimitList12 *dst);
int V12ToV14ZqGetFieldOut(const ZqGetField12Out *src, ZqGetField14Out *dst);
int V14ToV12ZqGetFieldOut(const ZqGetField14Out *src, ZqGetField12Out *dst);
int V14ToV12ZqSetFieldIn(const ZqSetField14In *src, ZqSetField12In *dst);
int V12ToV14ZqSetFieldIn(const ZqSetField12In *src, ZqSetField14In *dst);
int V14ToV12ZqCreateFieldIn(const ZqCreateField14In *src, ZqCreateField12In *dst);
int V12ToV14ZqCreateFieldIn(const ZqCreateField12In *src, ZqCreateField14In *dst);
int V12ToV14ZqGetMultipleFieldsOut(const ZqGetMultipleFields12Out *src,
                                   ZqGetMultipleFields14Out *dst);
int V14ToV12ZqGetMultipleFieldsOut(const ZqGetMultipleFields14Out *src,
                                   ZqGetMultipleFields12Out *dst);
int V12ToV14ZqGetMultipleExtFieldCandidatesOut(const ZqGetMultipleExtFieldCandidates12Out *src,
                                               ZqGetMultipleExtFieldCandidates14Out *dst);
int V14ToV12ZqGetMultipleExtFieldCandidatesOut(const ZqGetMultipleExtFieldCandidates14Out *src,
                                               ZqGetMultipleExtFieldCandidates12Out *dst);
int V14ToV13ZqCreateMultipleFieldsIn(const ZqCreateMultipleFields14In *src,
                                     ZqCreateMultipleFields13In *dst);
int V13ToV14ZqCreateMultipleFieldsIn(const ZqCreateMultipleFields13In *src,
                                     ZqCreateMultipleFields14In *dst);
int V14ToV13ZqSetMultipleFieldsIn(const ZqSetMultipleFields14In *src, ZqSetMultipleFields13In *dst);
int V13ToV14ZqSetMultipleFieldsIn(const ZqSetMultipleFields13In *src, ZqSetMultipleFields14In *dst);
int V14ToV12ZqAuditInfoStruct(const ZqAuditInfoStruct14 *src, ZqAuditInfoStruct *dst);
int V12ToV14ZqAuditInfoStruct(const ZqAuditInfoStruct *src, ZqAuditInfoStruct14 *dst);
int V12ToV14ZqAuditInfoList(const ZqAuditInfoList *src, ZqAuditInfoList14 *dst);
int V14ToV12ZqAuditInfoList(const ZqAuditInfoList14 *src, ZqAuditInfoList *dst);
int V12ToV13ZqIWfCreateEntryIn(const ZqIWfCreateEntry12In *src, ZqIWfCreateEntry13In *dst);
int RemoveSvcActionFromList(ZqFilterActionList14 *list, int workflowType);
/* Filters and escalations down from version 14: the destination shares the source's members and
 * owns its action arrays and the messages standing in for service actions (filters); an
 * escalation's service actions are left out. The source is never changed. */
int V14ToV13ZqGetFilterOut(const ZqGetFilter14Out *src, ZqGetFilter13Out *dst);
int V14ToV13ZqGetMultipleFiltersOut(const ZqGetMultipleFilters14Out *src,
                                    ZqGetMultipleFilters13Out *dst);
int V14ToV12ZqGetEscalationOut(const ZqGetEscalation14Out *src, ZqGetEscalation12Out *dst);
int V14ToV12ZqGetMultipleEscalationsOut(const ZqGetMultipleEscalations14Out *src,
                                        ZqGetMultipleEscalations12Out *dst);

/* Versions 14 to 21. The destination shares with the source what the older converters moved
 * (lists of forms that differ only on the wire, name lists of groups, control records and status
 * lists, archive queries): the source is never cleared and the shared storage is released with
 * the source only. Group and archive lists own just their element arrays (300 when one cannot
 * be allocated); overlaid records their copied names. New members get their defaults: a group
 * overlay of -1, or -2 below protocol 18; masks by object type; archive age field 6. */
int V15ToV14ZqFieldLimitList(const ZqFieldLimitList15 *src, ZqFieldLimitList14 *dst);
int V14ToV15ZqFieldLimitList(const ZqFieldLimitList14 *src, ZqFieldLimitList15 *dst);
int V15ToV14ZqAccessNameList(const ZqAccessNameList15 *src, ZqAccessNameList *dst);
int V14ToV15ZqAccessNameList(const ZqAccessNameList *src, ZqAccessNameList15 *dst);
int V15ToV8ZqNameList(const ZqNameList15 *src, ZqNameList8 *dst);
int V8ToV15ZqNameList(const ZqNameList8 *src, ZqNameList15 *dst);
int V15ToV14ZqCreateMultipleFieldsIn(const ZqCreateMultipleFields15In *src,
                                     ZqCreateMultipleFields14In *dst);
int V12ToV18ZqVerifyUserOut(const ZqVerifyUser12Out *src, ZqVerifyUser18Out *dst);
int V18ToV12ZqVerifyUserOut(const ZqVerifyUser18Out *src, ZqVerifyUser12Out *dst);
int V15ToV20ZqGroupInfoList(const ZqGroupInfoList15 *src, ZqGroupInfoList20 *dst);
int V20ToV15ZqGroupInfoList(const ZqGroupInfoList20 *src, ZqGroupInfoList15 *dst);
int V20ToV17ZqOverlaidStruct(const ZqOverlaidStruct20 *src, ZqOverlaidStruct17 *dst);
int V17ToV20ZqOverlaidStruct(const ZqOverlaidStruct17 *src, ZqOverlaidStruct20 *dst);
int V15ToV21ZqArchiveInfoStruct(const ZqArchiveInfoStruct *src, ZqArchiveInfoStruct21 *dst);
int V21ToV15ZqArchiveInfoStruct(const ZqArchiveInfoStruct21 *src, ZqArchiveInfoStruct *dst);
int V15ToV21ZqArchiveInfoList(const ZqArchiveInfoList *src, ZqArchiveInfoList21 *dst);
int V21ToV15ZqArchiveInfoList(const ZqArchiveInfoList21 *src, ZqArchiveInfoList *dst);
int V15ToV12ZqControlStruct(const ZqControlStruct12 *src, ZqControlStruct12 *dst);
int V15ToV12ZqNameListAndTimeIn(const ZqNameListAndTime15In *src, ZqNameListAndTime12In *dst);

/* The multi-form query from its version-17 form to the version-14 form. The destination's
 * control record is the caller's, shared; everything under its four query members is its own
 * (released with the version-14 routines of those members). A group-by list or having
 * qualifier at the top, or a having qualifier of an inner query, cannot go to a server before
 * 17 (9995): dropping a having would widen the query. Field functions and the group-by lists of
 * inner queries drop (lost on servers before 17). Field references keep their reference under
 * every tag. Nested queries are copied like everything else. 300 when memory runs out, 9012
 * for a tree deeper than the stack carries. */
int V17ToV14ZqGetListEntryWithMultiSchemaFieldsIn(
    const ZqGetListEntryWithMultiSchemaFields17In *src,
    ZqGetListEntryWithMultiSchemaFields14In *dst);
int V17ToV14ZqMultiSchemaFuncQueryFromList(const ZqMultiSchemaFuncQueryFromList *src,
                                           ZqMultiSchemaQueryFromList *dst);
int V17ToV14NestedQuery(ZqMultiSchemaNestedQueryStruct *dst,
                        const ZqMultiSchemaNestedFuncQueryStruct *src);
int V17ToV14RecursiveQuery(ZqMultiSchemaRecursiveQueryStruct *dst,
                           const ZqMultiSchemaRecursiveFuncQueryStruct *src);
int V17ToV14ZqMultiSchemaFieldFuncList(const ZqMultiSchemaFieldFuncList *src,
                                       ZqMultiSchemaFieldIdList *dst);
int V17ToV14ZqMultiSchemaQualifierStruct(const ZqMultiSchemaQualifierStruct17 *src,
                                         ZqMultiSchemaQualifierStruct *dst);
int V17ToV14ZqMultiSchemaRelOpStruct(const ZqMultiSchemaRelOpStruct17 *src,
                                     ZqMultiSchemaRelOpStruct *dst);
int V17ToV14ZqtoZQMultiSchemaFieldValueOrArithStruct(
    const ZqMultiSchemaFieldValueOrArithStruct17 *src, ZqMultiSchemaFieldValueOrArithStruct *dst);
int V17ToV14ZqMultiSchemaSortList(const ZqMultiSchemaSortList17 *src, ZqMultiSchemaSortList *dst);
int CopyZqMultiSchemaQualifierStruct(ZqMultiSchemaQualifierStruct *dst,
                                     const ZqMultiSchemaQualifierStruct *src);
int CopyZqMultiSchemaRelOpStruct(ZqMultiSchemaRelOpStruct *dst,
                                 const ZqMultiSchemaRelOpStruct *src);
int CopyZqMultiSchemaFieldValueOrArithStruct(const ZqMultiSchemaFieldValueOrArithStruct *src,
                                             ZqMultiSchemaFieldValueOrArithStruct *dst);
int CopyZqMultiSchemaQueryFromList(ZqMultiSchemaQueryFromList *dst,
                                   const ZqMultiSchemaQueryFromList *src);
int CopyZqMultiSchemaQueryFromStruct(ZqMultiSchemaQueryFromStruct *dst,
                                     const ZqMultiSchemaQueryFromStruct *src);
int CopyZqMultiSchemaRecursiveQueryStruct(ZqMultiSchemaRecursiveQueryStruct *dst,
                                          const ZqMultiSchemaRecursiveQueryStruct *src);
/* And back up (no call of the library goes this way): what only version 17 holds is empty. */
int V14ToV17ZqGetListEntryWithMultiSchemaFieldsIn(
    const ZqGetListEntryWithMultiSchemaFields14In *src,
    ZqGetListEntryWithMultiSchemaFields17In *dst);
int V14ToV17ZqMultiSchemaQueryFromList(const ZqMultiSchemaQueryFromList *src,
                                       ZqMultiSchemaFuncQueryFromList *dst);
int V14ToV17NestedQuery(ZqMultiSchemaNestedFuncQueryStruct *dst,
                        const ZqMultiSchemaNestedQueryStruct *src);
int V14ToV17RecursiveQuery(ZqMultiSchemaRecursiveFuncQueryStruct *dst,
                           const ZqMultiSchemaRecursiveQueryStruct *src);
int V14ToV17ZqMultiSchemaFieldIdList(const ZqMultiSchemaFieldIdList *src,
                                     ZqMultiSchemaFieldFuncList *dst);
int V14ToV17ZqMultiSchemaQualifierStruct(const ZqMultiSchemaQualifierStruct *src,
                                         ZqMultiSchemaQualifierStruct17 *dst);
int V14ToV17ZqMultiSchemaRelOpStruct(const ZqMultiSchemaRelOpStruct *src,
                                     ZqMultiSchemaRelOpStruct17 *dst);
int V14ToV17ZqtoZQMultiSchemaFieldValueOrArithStruct(
    const ZqMultiSchemaFieldValueOrArithStruct *src, ZqMultiSchemaFieldValueOrArithStruct17 *dst);
int V14ToV17ZqtoZQMultiSchemaFuncCurrencyPartStruct(const ZqMultiSchemaCurrencyPartStruct *src,
                                                    ZqMultiSchemaFuncCurrencyPartStruct *dst);
int V14ToV17ZqMultiSchemaSortList(const ZqMultiSchemaSortList *src, ZqMultiSchemaSortList17 *dst);

/* Lists of entries, references, containers, struct items, users and groups between their
 * forms of protocol 7 (9 for users and groups) and the later forms. Entry-list elements share
 * their ids and descriptions with the source (going down the description is a new 128-byte
 * copy), references their label and description; the source is never cleared, and a failed
 * list releases only what the converter allocated. Everything else a destination holds is its
 * own. A container's first owner goes to the old form; struct items lose their selected
 * elements, users their license details going between forms. Names going down keep the whole
 * characters that fit in 30 bytes. */
int V4ToV8EntryListStruct(const ZqEntryListStruct4 *src, ZqEntryListStruct8 *dst);
int V4ToV8EntryListList(const ZqEntryListList4 *src, ZqEntryListList8 *dst);
int V8ToV4EntryListStruct(const ZqEntryListStruct8 *src, ZqEntryListStruct4 *dst);
int V8ToV4EntryListList(const ZqEntryListList8 *src, ZqEntryListList4 *dst);
int V1ToV8ReferenceUnion(const ZqReferenceUnion *src, ZqReferenceUnion8 *dst);
int V8ToV1ReferenceUnion(const ZqReferenceUnion8 *src, ZqReferenceUnion *dst);
int V1ToV8ReferenceStruct(const ZqReferenceStruct *src, ZqReferenceStruct8 *dst);
int V8ToV1ReferenceStruct(const ZqReferenceStruct8 *src, ZqReferenceStruct *dst);
int V1ToV8ReferenceList(const ZqReferenceList *src, ZqReferenceList8 *dst);
int V8ToV1ReferenceList(const ZqReferenceList8 *src, ZqReferenceList *dst);
int V1ToV8ContainerInfoStruct(const ZqContainerInfoStruct *src, ZqContainerInfoStruct8 *dst);
int V8ToV1ContainerInfoStruct(const ZqContainerInfoStruct8 *src, ZqContainerInfoStruct *dst);
int V1ToV8ContainerInfoList(const ZqContainerInfoList *src, ZqContainerInfoList8 *dst);
int V8ToV1ContainerInfoList(const ZqContainerInfoList8 *src, ZqContainerInfoList *dst);
int V1ToV8ContainerOwnerObj(const ZqContainerOwnerObj *src, ZqContainerOwnerObj8 *dst);
int V8ToV1ContainerOwnerObj(const ZqContainerOwnerObj8 *src, ZqContainerOwnerObj *dst);
int V8ToV1StructItemStruct(const ZqStructItemStruct8 *src, ZqStructItemStruct *dst);
int V1ToV8StructItemStruct(const ZqStructItemStruct *src, ZqStructItemStruct8 *dst);
int V8ToV1StructItemList(const ZqStructItemList8 *src, ZqStructItemList *dst);
int V1ToV8StructItemList(const ZqStructItemList *src, ZqStructItemList8 *dst);
int V3ToV8UserInfoStruct(const ZqUserInfoStruct3 *src, ZqUserInfoStruct8 *dst);
int V3ToV8UserInfoList(const ZqUserInfoList3 *src, ZqUserInfoList8 *dst);
int V8ToV3UserInfoStruct(const ZqUserInfoStruct8 *src, ZqUserInfoStruct3 *dst);
int V8ToV3UserInfoList(const ZqUserInfoList8 *src, ZqUserInfoList3 *dst);
int V8ToV10ZqUserInfoList(const ZqUserInfoList8 *src, ZqUserInfoList10 *dst);
int V10ToV8ZqUserInfoList(const ZqUserInfoList10 *src, ZqUserInfoList8 *dst);
/* Group 7 (the administrators) is of category 1, every other group of category 0. */
int V1ToV10ZqGroupInfoList(const ZqGroupInfoList *src, ZqGroupInfoList10 *dst);
int V10ToV1ZqGroupInfoList(const ZqGroupInfoList10 *src, ZqGroupInfoList *dst);

/* In place: one storage holds a list as 255-byte names (the caller's ZQNameList, ZqNameList8)
 * or as counted text strings (ZqTextStringList); the layouts are asserted alike. A text longer
 * than 254 bytes gives 103, memory running out 154; on failure the list is left empty with
 * all it held released. The menu routines only walk the menu (as deep as the stack carries, 9012
 * past it). */
int convert8TslToZQNameList(ZqTextStringList *list);
int convert8TslFromZqNameList8(ZqNameList8 *list);
int convert8TslToZQWorkflowConnectStruct(ZqWorkflowConnectStruct8 *connect);
int convert8TslFromZQWorkflowConnectStruct(ZqWorkflowConnectStruct8 *connect);
int convert8TslToZQWorkflowConnectList(ZqWorkflowConnectList8 *list);
int convert8TslFromZQWorkflowConnectList(ZqWorkflowConnectList8 *list);
int convert8TslFromZQStructItemList(ZqStructItemList8 *list);
int convert8TslToZQStructItemList(ZqStructItemList8 *list);
int convert10TslToZQCharMenuStruct(ZqCharMenuStruct10 *menu);
int convert10TslFromZQCharMenuStruct(ZqCharMenuStruct10 *menu);
int convert10TslToZQCharMenuList(ZqCharMenuItemList10 *items);
int convert10TslFromZQCharMenuList(ZqCharMenuItemList10 *items);
int convert10TslToZQCharMenuItemStruct(ZqCharMenuItemStruct10 *item);
int convert10TslFromZQCharMenuItemStruct(ZqCharMenuItemStruct10 *item);

/* Deep copies of wire records (destination first). */
int CopyZqValueStruct(ZqValueStruct *dst, const ZqValueStruct *src);
int CopyZqValueList(ZqValueList *dst, const ZqValueList *src);
int CopyZqPropStruct(ZqPropStruct *dst, const ZqPropStruct *src);
int CopyZqPropList(ZqPropList *dst, const ZqPropList *src);
int CopyZqStatusStruct(ZqStatusStruct *dst, const ZqStatusStruct *src);
int CopyZqMessageStruct(ZqMessageStruct *dst, const ZqMessageStruct *src);
int CopyZqDDEStruct(ZqDDEStruct *dst, const ZqDDEStruct *src);
int CopyZqAssignSQLStruct(ZqAssignSQLStruct *dst, const ZqAssignSQLStruct *src);
int CopyZqSQLStruct6(ZqSQLStruct6 *dst, const ZqSQLStruct6 *src);
int CopyZqCharMenuFileStruct(ZqCharMenuFileStruct *dst, const ZqCharMenuFileStruct *src);
int CopyZqDecimalLimitsStruct6(ZqDecimalLimitsStruct6 *dst, const ZqDecimalLimitsStruct6 *src);
int CopyZqCurrencyDetailList(ZqCurrencyDetailList *dst, const ZqCurrencyDetailList *src);
int CopyZqCurrencyLimitsStruct(ZqCurrencyLimitsStruct *dst, const ZqCurrencyLimitsStruct *src);
int CopyZqNameList8(ZqNameList8 *dst, const ZqNameList8 *src);
int CopyZqNameList(ZqNameList *dst, const ZqNameList *src);
int CopyZqEnumItemList(ZqEnumItemList *dst, const ZqEnumItemList *src);
int CopyZqEnumLimitsStruct(ZqEnumLimitsStruct *dst, const ZqEnumLimitsStruct *src);
int CopyZqQualifierStruct8(ZqQualifierStruct8 *dst, const ZqQualifierStruct8 *src);
int CopyZqQualifierList8(ZqQualifierList8 *dst, const ZqQualifierList8 *src);
int CopyZqRelOpStruct8(ZqRelOpStruct8 *dst, const ZqRelOpStruct8 *src);
int CopyZqArithOpStruct8(ZqArithOpStruct8 *dst, const ZqArithOpStruct8 *src);
int CopyZqFieldValueOrArithStruct8(ZqFieldValueOrArithStruct8 *dst,
                                   const ZqFieldValueOrArithStruct8 *src);
int CopyZqAssignStruct8(ZqAssignStruct8 *dst, const ZqAssignStruct8 *src);
int CopyZqAssignList8(ZqAssignList8 *dst, const ZqAssignList8 *src);
int CopyZqAssignFieldStruct8(ZqAssignFieldStruct8 *dst, const ZqAssignFieldStruct8 *src);
int CopyZqArithOpAssignStruct8(ZqArithOpAssignStruct8 *dst, const ZqArithOpAssignStruct8 *src);
int CopyZqFunctionAssignStruct8(ZqFunctionAssignStruct8 *dst, const ZqFunctionAssignStruct8 *src);
int CopyZqAssignFilterApiStruct(ZqAssignFilterApiStruct *dst, const ZqAssignFilterApiStruct *src);
/* 154 when memory runs out in these three; every element copied so far is released. */
int CopyZqFieldAssignList8(ZqFieldAssignList8 *dst, const ZqFieldAssignList8 *src);
int CopyZqActiveLinkActionMacroStruct8(ZqActiveLinkMacroStruct8 *dst,
                                       const ZqActiveLinkMacroStruct8 *src);
int CopyZqMacroParmList8(ZqMacroParmList8 *dst, const ZqMacroParmList8 *src);
int CopyZqActiveLinkActionSetFields(ZqSetFieldsActionStruct *dst,
                                    const ZqSetFieldsActionStruct *src);
int CopyZqPushFieldsActionStruct(ZqPushFieldsActionStruct *dst,
                                 const ZqPushFieldsActionStruct *src);
int CopyZqPushFieldsList8(ZqPushFieldsList8 *dst, const ZqPushFieldsList8 *src);
int CopyZqPushFieldsStruct8(ZqPushFieldsStruct8 *dst, const ZqPushFieldsStruct8 *src);
int CopyZqFieldCharacteristics10(ZqFieldCharacteristics10 *dst,
                                 const ZqFieldCharacteristics10 *src);
int CopyZqOpenDlgStruct8(ZqOpenDlgStruct8 *dst, const ZqOpenDlgStruct8 *src);
int CopyZqSortList(ZqSortList *dst, const ZqSortList *src);
int CopyZqCallGuideStruct10(ZqCallGuideStruct10 *dst, const ZqCallGuideStruct10 *src);
/* 310 for a detail tag above 2. */
int CopyZqCOMValueDetail6(ZqCOMValueDetail6 *dst, const ZqCOMValueDetail6 *src);
int CopyZqCOMValueStruct6(ZqCOMValueStruct6 *dst, const ZqCOMValueStruct6 *src);
int CopyZqCOMMethodParmStruct6(ZqCOMMethodParmStruct6 *dst, const ZqCOMMethodParmStruct6 *src);
int CopyZqCOMMethodParmList6(ZqCOMMethodParmList6 *dst, const ZqCOMMethodParmList6 *src);
int CopyZqCOMMethodStruct6(ZqCOMMethodStruct6 *dst, const ZqCOMMethodStruct6 *src);
int CopyZqCOMMethodList6(ZqCOMMethodList6 *dst, const ZqCOMMethodList6 *src);
int CopyZqAutomationStruct6(ZqAutomationStruct6 *dst, const ZqAutomationStruct6 *src);
int CopyZqDisplayInstanceStruct(ZqDisplayInstanceStruct *dst, const ZqDisplayInstanceStruct *src);
int CopyZqDisplayInstanceList(ZqDisplayInstanceList *dst, const ZqDisplayInstanceList *src);

/* Bulk-entry lists: each element's arm is converted by the per-call converter of its entry call
 * (the merge arm only between versions 12 and 18, whose other arms are alike and copied whole).
 * The destination owns its element array and what each arm's converter allocated (the control
 * records); everything else is shared with the source. The count is set together with the
 * array. On failure (300 for the array, else the first failing element's number) everything the
 * conversion allocated is released and the destination is left empty; elements of an unknown
 * operation keep only their tag. Release... frees what a successful conversion allocated and
 * leaves the list empty, never touching what it shares. The lists the older call records hold
 * inline are passed in these layout-equivalent forms (checked where they are converted). */
typedef struct {
    u_int ZqBulkEntryArgList_len;
    ZqBulkEntryArgStruct *ZqBulkEntryArgList_val;
} ZqBulkEntryArgList;
typedef struct {
    u_int ZqBulkEntryReturnList_len;
    ZqBulkEntryReturn *ZqBulkEntryReturnList_val;
} ZqBulkEntryReturnList;
int V18ToV12ZqBulkEntryArgList(const ZqBulkEntryArgList18 *src, ZqBulkEntryArgList12 *dst);
int V12ToV18ZqBulkEntryArgList(const ZqBulkEntryArgList12 *src, ZqBulkEntryArgList18 *dst);
int V12ToV11ZqBulkEntryArgStruct(const ZqBulkEntryArgList12 *src, ZqBulkEntryArgList11 *dst);
int V11ToV12ZqBulkEntryArgStruct(const ZqBulkEntryArgList11 *src, ZqBulkEntryArgList12 *dst);
int V11ToZqBulkEntryArgStruct(const ZqBulkEntryArgList11 *src, ZqBulkEntryArgList *dst);
int VTo11ZqBulkEntryArgStruct(const ZqBulkEntryArgList *src, ZqBulkEntryArgList11 *dst);
int V11ToV12ZqBulkEntryReturn(const ZqBulkEntryReturnList11 *src, ZqBulkEntryReturnList12 *dst);
int V12ToV11ZqBulkEntryReturn(const ZqBulkEntryReturnList12 *src, ZqBulkEntryReturnList11 *dst);
int VTo11ZqBulkEntryReturn(const ZqBulkEntryReturnList *src, ZqBulkEntryReturnList11 *dst);
int V11ToZqBulkEntryReturn(const ZqBulkEntryReturnList11 *src, ZqBulkEntryReturnList *dst);
void ReleaseV18ToV12ZqBulkEntryArgList(ZqBulkEntryArgList12 *dst);
void ReleaseV12ToV18ZqBulkEntryArgList(ZqBulkEntryArgList18 *dst);
void ReleaseV12ToV11ZqBulkEntryArgStruct(ZqBulkEntryArgList11 *dst);
void ReleaseV11ToV12ZqBulkEntryArgStruct(ZqBulkEntryArgList12 *dst);
void ReleaseV11ToZqBulkEntryArgStruct(ZqBulkEntryArgList *dst);
void ReleaseVTo11ZqBulkEntryArgStruct(ZqBulkEntryArgList11 *dst);
void ReleaseV11ToV12ZqBulkEntryReturn(ZqBulkEntryReturnList12 *dst);
void ReleaseV12ToV11ZqBulkEntryReturn(ZqBulkEntryReturnList11 *dst);
void ReleaseVTo11ZqBulkEntryReturn(ZqBulkEntryReturnList11 *dst);
void ReleaseV11ToZqBulkEntryReturn(ZqBulkEntryReturnList *dst);

/* Lists of action lists and of menus, for the results that read several filters, escalations,
 * active links or menus at once, between the forms of protocol 8, 9 and 10: each element by the
 * single object's converter. Action lists stay shallow (the outer array and each inner array are
 * the destination's own, the actions' contents the source's; a failure frees those arrays only);
 * menus are rebuilt (the destination owns everything). Allocation failures give 154. */
int V8ToV9FilterActionListList(const ZqFilterActionListList *src, ZqFilterActionListList9 *dst);
int V9ToV10FilterActionListList(const ZqFilterActionListList9 *src, ZqFilterActionListList10 *dst);
int V8ToV10ActiveLinkActionListList(const ZqActiveLinkActionListList *src,
                                    ZqActiveLinkActionListList10 *dst);
int V8ToV10ZqCharMenuList(const ZqCharMenuList8 *src, ZqCharMenuList10 *dst);

ZQ_EXTERN_C_END

#endif
