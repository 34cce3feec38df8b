/* The entry points of the XML companion library libzqxmlutil_solsp64.so. zqapi loads the library
 * by name on the first XML call and looks these names up; the definition calls of <zq/xml.h> pass
 * their arguments here unchanged, less the control record. The document form is the schema
 * zqxml.xsd installed with the library.
 *
 * All but the four releases return 0 or 1 on success (1: warnings were added), 2 or more on
 * failure with the reasons in the status list, and 4 when the status list is NULL. What a read
 * fills is the caller's (texts: free(); records: their zqapi Free... routines). */
#ifndef ZQ_XMLUTIL_H
#define ZQ_XMLUTIL_H

#include <zq/xml.h>

/* Declares the C interface that turns definitions and entry calls into XML text and back.
   Definitions are read in two steps: a parse call builds a stream from an input document, then the
   read for one kind of object picks its object out of that stream by name and application block.
   Pull calls take the input document itself and need no stream. Writing adds to an output document
   that the caller carries from call to call. C linkage is needed because the functions are looked
   up by plain name at run time; that lookup compares no parameter types, so a changed parameter
   list must change in zqapi too. */
ZQ_EXTERN_C_BEGIN

ZQ_EXPORT int InitXMLParser(ZQStatusList *status);
/* The caller supplies the handle structure and this call fills it. The parse and list calls below
   take it, so it has to succeed before them. Test for a result below 2: a caller that treats every
   non-zero value as failure would drop a handle that merely came with a warning (result 1). */
ZQ_EXPORT int CreateXMLParserHandle(ZQXMLParserHandle *handle, ZQStatusList *status);
/* The internal stream holds node pointers into the libxml2 tree beside the tree itself, and those
   nodes live only as long as the tree does. The parsed stream therefore has to outlast the last
   read from it. Several objects can be read from one stream, so a document with a form and three
   filters needs one parse and four reads. */
ZQ_EXPORT int ParseXMLDocument(ZQXMLParserHandle *handle, ZQXMLInputDoc *xmlInputDoc,
                               ZQStructItemList *objectsToParse, ZQXMLParsedStream *parsedStream,
                               ZQStructItemList *parsedObjects, ZQNameList *appBlockNameList,
                               ZQStatusList *status);
/* Takes the input document and not a stream, so a caller can list the objects without calling
   ParseXMLDocument first and has no stream to release afterwards. */
ZQ_EXPORT int GetListXMLObjects(ZQXMLParserHandle *handle, ZQXMLInputDoc *xmlInputDoc,
                                ZQObjectInfoList *objectInfoList, ZQStatusList *status);

/* The outputs have three shapes with different ownership. A list or structure pointer is storage
   of the caller whose contents are filled and later released with the zqapi routine of its type; a
   char ** receives a text to pass to free(); defaultVui, owner and lastChanged are name buffers of
   the caller, with nothing to free. Each added... list has the same type as the list before it, so
   exchanging the two compiles without a warning. */
ZQ_EXPORT int GetSchemaFromXML(
    ZQXMLParsedStream *parsedStream, char *schemaName, char *appBlockName,
    ZQCompoundSchema *compoundSchema, ZQPermissionList *permissionList,
    ZQPermissionList *addedPermissionList, ZQInternalIdList *subAdminGrpList,
    ZQInternalIdList *addedSubAdminGrpList, ZQEntryListFieldList *getListFields,
    ZQSortList *sortList, ZQIndexList *indexList, ZQIndexList *addedIndexList,
    ZQArchiveInfoStruct *archiveInfo, ZQAuditInfoStruct *auditInfo, ZQNameType defaultVui,
    ZQExportFieldInfoList *fieldInfoList, ZQVuiInfoList *vuiInfoList, char **helpText,
    ZQTimestamp *timestamp, ZQAccessNameType owner, ZQAccessNameType lastChanged,
    char **changeDiary, ZQPropList *objPropList, unsigned int *zqDocVersion, ZQStatusList *status);
/* Has no zqDocVersion, unlike the other definition reads, so status follows objPropList directly.
   Code that builds these argument lists from a common pattern has to leave the version out here
   and in SetImageToXML. The imageType, description, helpText and changeDiary texts are four
   separate blocks, each needing its own free(). */
ZQ_EXPORT int GetImageFromXML(ZQXMLParsedStream *parsedStream, char *imageName, char *appBlockName,
                              ZQImageDataStruct *content, char **imageType, ZQTimestamp *timestamp,
                              char **description, char **helpText, ZQAccessNameType owner,
                              ZQAccessNameType lastChanged, char **changeDiary,
                              ZQPropList *objPropList, ZQStatusList *status);
/* order, opSet and enable are all unsigned int pointers, and opSet and enable stand side by side,
   so the compiler does not notice when they are exchanged. The same holds for actionList and
   elseList. addedWorkflowConnect has no counterpart in SetFilterToXML: a caller that reads a
   filter and writes it back has to put those forms into workflowConnect itself, or they are not in
   the new document. */
ZQ_EXPORT int GetFilterFromXML(
    ZQXMLParsedStream *parsedStream, char *filterName, char *appBlockName, unsigned int *order,
    ZQWorkflowConnectStruct *workflowConnect, ZQWorkflowConnectStruct *addedWorkflowConnect,
    unsigned int *opSet, unsigned int *enable, ZQQualifierStruct *query,
    ZQFilterActionList *actionList, ZQFilterActionList *elseList, char **helpText,
    ZQTimestamp *timestamp, ZQAccessNameType owner, ZQAccessNameType lastChanged,
    char **changeDiary, ZQPropList *objPropList, unsigned int *errorFilterOptions,
    ZQNameType errorFilterName, unsigned int *zqDocVersion, ZQStatusList *status);
/* Two outputs, addedWorkflowConnect and addedAccessList, have no parameter in SetActiveLinkToXML,
   so a read followed by a write carries them only if the caller merges them into the base lists.
   controlField and focusField share a type and adjoin, which makes their order easy to mix up. */
ZQ_EXPORT int GetActiveLinkFromXML(
    ZQXMLParsedStream *parsedStream, char *activeLinkName, char *appBlockName, unsigned int *order,
    ZQWorkflowConnectStruct *workflowConnect, ZQWorkflowConnectStruct *addedWorkflowConnect,
    ZQInternalIdList *accessList, ZQInternalIdList *addedAccessList, unsigned int *executeMask,
    ZQInternalId *controlField, ZQInternalId *focusField, unsigned int *enable,
    ZQQualifierStruct *query, ZQActiveLinkActionList *actionList, ZQActiveLinkActionList *elseList,
    char **helpText, ZQTimestamp *timestamp, ZQAccessNameType owner, ZQAccessNameType lastChanged,
    char **changeDiary, ZQPropList *objPropList, unsigned int *errorActlinkOptions,
    ZQNameType errorActlinkName, unsigned int *zqDocVersion, ZQStatusList *status);
/* Both action lists are of the filter type, ZQFilterActionList, so they are released with the same
   zqapi routine as those of GetFilterFromXML. In place of an order the escalation has its time
   structure, and it has no error handler outputs. addedWorkflowConnect is again returned by the
   read alone. */
ZQ_EXPORT int GetEscalationFromXML(
    ZQXMLParsedStream *parsedStream, char *escalationName, char *appBlockName,
    ZQEscalationTmStruct *escalationTm, ZQWorkflowConnectStruct *workflowConnect,
    ZQWorkflowConnectStruct *addedWorkflowConnect, unsigned int *enable, ZQQualifierStruct *query,
    ZQFilterActionList *actionList, ZQFilterActionList *elseList, char **helpText,
    ZQTimestamp *timestamp, ZQAccessNameType owner, ZQAccessNameType lastChanged,
    char **changeDiary, ZQPropList *objPropList, unsigned int *zqDocVersion, ZQStatusList *status);
/* owner comes before timestamp here, the reverse of the other definition reads, so an argument
   list copied from one of them does not fit. The three added... lists (permissions,
   subadministrator groups, owner objects) are missing from SetContainerToXML and have to be merged
   by a caller that wants them written back. */
ZQ_EXPORT int GetContainerFromXML(
    ZQXMLParsedStream *parsedStream, char *containerName, char *appBlockName,
    ZQPermissionList *permissionList, ZQPermissionList *addedPermissionList,
    ZQInternalIdList *subAdminGrpList, ZQInternalIdList *addedSubAdminGrpList,
    ZQContainerOwnerObjList *ownerObjectList, ZQContainerOwnerObjList *addedOwnerObjectList,
    char **label, char **description, unsigned int *type, ZQReferenceList *referenceList,
    char **helpText, ZQAccessNameType owner, ZQTimestamp *timestamp, ZQAccessNameType lastChanged,
    char **changeDiary, ZQPropList *objPropList, unsigned int *zqDocVersion, ZQStatusList *status);
/* The menu definition goes into one structure of the caller, whatever the menu's form, so it is
   released as a whole with the routine for ZQCharMenuStruct and not piece by piece. */
ZQ_EXPORT int GetMenuFromXML(ZQXMLParsedStream *parsedStream, char *menuName, char *appBlockName,
                             unsigned int *refreshCode, ZQCharMenuStruct *menuDefn, char **helpText,
                             ZQTimestamp *timestamp, ZQAccessNameType owner,
                             ZQAccessNameType lastChanged, char **changeDiary,
                             ZQPropList *objPropList, unsigned int *zqDocVersion,
                             ZQStatusList *status);
/* dPropList and objPropList have the same type but are different outputs, so each needs its own
   list structure; one variable passed for both would have to hold two results at once. locale is a
   buffer of the caller that must have the full size of ZQLocaleType, because an array parameter
   reaches the function as a bare pointer without its length. */
ZQ_EXPORT int GetVUIFromXML(ZQXMLParsedStream *parsedStream, char *vuiName, char *appBlockName,
                            ZQInternalId *vuiId, ZQLocaleType locale, unsigned int *vuiType,
                            ZQPropList *dPropList, ZQExportFieldInfoList *fieldInfoList,
                            char **helpText, ZQTimestamp *timestamp, ZQAccessNameType owner,
                            ZQAccessNameType lastChanged, char **changeDiary,
                            ZQPropList *objPropList, unsigned int *zqDocVersion,
                            ZQStatusList *status);
/* props and objPropList share a type and are two separate results, so they must not be the same
   variable. The parameter types are exactly those of GetDSOPoolFromXML; a call to the wrong one of
   the two compiles, and only the function name decides which kind of object is looked for. */
ZQ_EXPORT int GetDSOMappingFromXML(ZQXMLParsedStream *parsedStream, char *mappingName,
                                   char *appBlockName, unsigned int *enable, ZQPropList *props,
                                   char **helpText, ZQTimestamp *timestamp, ZQAccessNameType owner,
                                   ZQAccessNameType lastChanged, char **changeDiary,
                                   ZQPropList *objPropList, unsigned int *zqDocVersion,
                                   ZQStatusList *status);
/* Keep this parameter list in step with GetDSOMappingFromXML when either changes, since callers
   can treat the two alike. */
ZQ_EXPORT int GetDSOPoolFromXML(ZQXMLParsedStream *parsedStream, char *poolName, char *appBlockName,
                                unsigned int *enable, ZQPropList *props, char **helpText,
                                ZQTimestamp *timestamp, ZQAccessNameType owner,
                                ZQAccessNameType lastChanged, char **changeDiary,
                                ZQPropList *objPropList, unsigned int *zqDocVersion,
                                ZQStatusList *status);
/* dataType, option, createMode and fieldOption are four unsigned int pointers in a row, so nothing
   but their position tells them apart. The field stands here as an object of its own; the fields
   that belong to a form or a view come back in the fieldInfoList of those reads.
   addedPermissionList has no counterpart in SetFieldToXML. */
ZQ_EXPORT int GetFieldFromXML(
    ZQXMLParsedStream *parsedStream, char *fieldName, char *appBlockName, ZQInternalId *fieldId,
    ZQFieldMappingStruct *fieldMap, unsigned int *dataType, unsigned int *option,
    unsigned int *createMode, unsigned int *fieldOption, ZQValueStruct *defaultVal,
    ZQPermissionList *permissionList, ZQPermissionList *addedPermissionList,
    ZQFieldLimitStruct *limit, ZQDisplayInstanceList *dInstanceList, char **helpText,
    ZQTimestamp *timestamp, ZQAccessNameType owner, ZQAccessNameType lastChanged,
    char **changeDiary, ZQPropList *objPropList, unsigned int *zqDocVersion, ZQStatusList *status);

/* An XML document has exactly one root element, and objects are written as children of it. The
   header text therefore has to come before the first object and once per output document; a second
   one would leave text that no XML parser accepts. */
ZQ_EXPORT int SetDocHeaderToXML(ZQXMLOutputDoc *xmlOutputDoc, ZQBoolean write,
                                ZQStatusList *status);
/* Closes what the header opened, so it belongs after the last object. An object appended later
   would stand outside the root, and the document would no longer be well formed. */
ZQ_EXPORT int SetDocFooterToXML(ZQXMLOutputDoc *xmlOutputDoc, ZQBoolean write,
                                ZQStatusList *status);
/* Takes texts as plain char * where the read has char **: these are inputs here. There is no
   version argument, as in GetImageFromXML. */
ZQ_EXPORT int SetImageToXML(ZQXMLOutputDoc *xmlOutputDoc, ZQBoolean xmlDocHdrFtrFlag,
                            char *imageName, ZQImageDataStruct *content, char *imageType,
                            ZQTimestamp *timestamp, char *description, char *helpText,
                            ZQAccessNameType owner, ZQAccessNameType lastChanged, char *changeDiary,
                            ZQPropList *objPropList, ZQStatusList *status);
/* The one Set call with added... lists: permissions, subadministrator groups and indexes each
   arrive as a base list and an added list. The results of GetSchemaFromXML can thus be handed on
   without merging, as long as each pair keeps its order. */
ZQ_EXPORT int SetSchemaToXML(
    ZQXMLOutputDoc *xmlOutputDoc, ZQBoolean xmlDocHdrFtrFlag, char *schemaName,
    ZQCompoundSchema *compoundSchema, ZQPermissionList *permissionList,
    ZQPermissionList *addedPermissionList, ZQInternalIdList *subAdminGrpList,
    ZQInternalIdList *addedSubAdminGrpList, ZQEntryListFieldList *getListFields,
    ZQSortList *sortList, ZQIndexList *indexList, ZQIndexList *addedIndexList,
    ZQArchiveInfoStruct *archiveInfo, ZQAuditInfoStruct *auditInfo, char *defaultVui,
    ZQExportFieldInfoList *fieldInfoList, ZQVuiInfoList *vuiInfoList, char *helpText,
    ZQTimestamp *timestamp, ZQAccessNameType owner, ZQAccessNameType lastChanged, char *changeDiary,
    ZQPropList *objPropList, unsigned int *zqDocVersion, ZQStatusList *status);
/* Single numbers such as order, opSet and enable are passed by pointer although they are inputs,
   which lets the variables filled by GetFilterFromXML be passed on as they are. workflowConnect is
   the only form list, so it must already hold every form that is to be written. */
ZQ_EXPORT int SetFilterToXML(
    ZQXMLOutputDoc *xmlOutputDoc, ZQBoolean xmlDocHdrFtrFlag, char *filterName, unsigned int *order,
    ZQWorkflowConnectStruct *workflowConnect, unsigned int *opSet, unsigned int *enable,
    ZQQualifierStruct *query, ZQFilterActionList *actionList, ZQFilterActionList *elseList,
    char *helpText, ZQTimestamp *timestamp, ZQAccessNameType owner, ZQAccessNameType lastChanged,
    char *changeDiary, ZQPropList *objPropList, unsigned int *errorFilterOptions,
    char *errorFilterName, unsigned int *zqDocVersion, ZQStatusList *status);
/* accessList and workflowConnect must be complete, since there is no second list for added groups
   or forms. */
ZQ_EXPORT int SetActiveLinkToXML(
    ZQXMLOutputDoc *xmlOutputDoc, ZQBoolean xmlDocHdrFtrFlag, char *activeLinkName,
    unsigned int *order, ZQWorkflowConnectStruct *workflowConnect, ZQInternalIdList *accessList,
    unsigned int *executeMask, ZQInternalId *controlField, ZQInternalId *focusField,
    unsigned int *enable, ZQQualifierStruct *query, ZQActiveLinkActionList *actionList,
    ZQActiveLinkActionList *elseList, char *helpText, ZQTimestamp *timestamp,
    ZQAccessNameType owner, ZQAccessNameType lastChanged, char *changeDiary,
    ZQPropList *objPropList, unsigned int *errorActlinkOptions, char *errorActlinkName,
    unsigned int *zqDocVersion, ZQStatusList *status);
/* Unlike the filter and active link calls it ends without error handler options and name:
   zqDocVersion follows objPropList directly. */
ZQ_EXPORT int SetEscalationToXML(ZQXMLOutputDoc *xmlOutputDoc, ZQBoolean xmlDocHdrFtrFlag,
                                 char *escalationName, ZQEscalationTmStruct *escalationTm,
                                 ZQWorkflowConnectStruct *workflowConnect, unsigned int *enable,
                                 ZQQualifierStruct *query, ZQFilterActionList *actionList,
                                 ZQFilterActionList *elseList, char *helpText,
                                 ZQTimestamp *timestamp, ZQAccessNameType owner,
                                 ZQAccessNameType lastChanged, char *changeDiary,
                                 ZQPropList *objPropList, unsigned int *zqDocVersion,
                                 ZQStatusList *status);
/* Keeps the order of GetContainerFromXML, with owner before timestamp. label, description,
   helpText and changeDiary are all char *, and the first two adjoin, so a mix-up of them would
   show up only in the document. */
ZQ_EXPORT int SetContainerToXML(
    ZQXMLOutputDoc *xmlOutputDoc, ZQBoolean xmlDocHdrFtrFlag, char *containerName,
    ZQPermissionList *permissionList, ZQInternalIdList *subAdminGrpList,
    ZQContainerOwnerObjList *ownerObjectList, char *label, char *description, unsigned int *type,
    ZQReferenceList *referenceList, char *helpText, ZQAccessNameType owner, ZQTimestamp *timestamp,
    ZQAccessNameType lastChanged, char *changeDiary, ZQPropList *objPropList,
    unsigned int *zqDocVersion, ZQStatusList *status);
/* Same order of arguments as GetMenuFromXML, with char * for the two texts that the read returns
   through char **. */
ZQ_EXPORT int SetMenuToXML(ZQXMLOutputDoc *xmlOutputDoc, ZQBoolean xmlDocHdrFtrFlag, char *menuName,
                           unsigned int *refreshCode, ZQCharMenuStruct *menuDefn, char *helpText,
                           ZQTimestamp *timestamp, ZQAccessNameType owner,
                           ZQAccessNameType lastChanged, char *changeDiary, ZQPropList *objPropList,
                           unsigned int *zqDocVersion, ZQStatusList *status);
/* locale is a char * here and a ZQLocaleType buffer in the read; the buffer can be passed on
   directly, since an array argument becomes a pointer to its first character. */
ZQ_EXPORT int SetVUIToXML(ZQXMLOutputDoc *xmlOutputDoc, ZQBoolean xmlDocHdrFtrFlag, char *vuiName,
                          ZQInternalId *vuiId, char *locale, unsigned int *vuiType,
                          ZQPropList *dPropList, ZQExportFieldInfoList *fieldInfoList,
                          char *helpText, ZQTimestamp *timestamp, ZQAccessNameType owner,
                          ZQAccessNameType lastChanged, char *changeDiary, ZQPropList *objPropList,
                          unsigned int *zqDocVersion, ZQStatusList *status);
/* As in the read, props and objPropList are told apart by position alone. */
ZQ_EXPORT int SetDSOMappingToXML(ZQXMLOutputDoc *xmlOutputDoc, ZQBoolean xmlDocHdrFtrFlag,
                                 char *mappingName, unsigned int *enable, ZQPropList *props,
                                 char *helpText, ZQTimestamp *timestamp, ZQAccessNameType owner,
                                 ZQAccessNameType lastChanged, char *changeDiary,
                                 ZQPropList *objPropList, unsigned int *zqDocVersion,
                                 ZQStatusList *status);
/* Its parameter types match SetDSOMappingToXML one for one, so the compiler cannot catch a pool
   passed to the mapping call. */
ZQ_EXPORT int SetDSOPoolToXML(ZQXMLOutputDoc *xmlOutputDoc, ZQBoolean xmlDocHdrFtrFlag,
                              char *poolName, unsigned int *enable, ZQPropList *props,
                              char *helpText, ZQTimestamp *timestamp, ZQAccessNameType owner,
                              ZQAccessNameType lastChanged, char *changeDiary,
                              ZQPropList *objPropList, unsigned int *zqDocVersion,
                              ZQStatusList *status);
/* The four unsigned int pointers come in the order of GetFieldFromXML: dataType, option,
   createMode, fieldOption. Changing the order on one side only would still compile and would store
   each number under the wrong heading. */
ZQ_EXPORT int SetFieldToXML(ZQXMLOutputDoc *xmlOutputDoc, ZQBoolean xmlDocHdrFtrFlag,
                            char *fieldName, ZQInternalId *fieldId, ZQFieldMappingStruct *fieldMap,
                            unsigned int *dataType, unsigned int *option, unsigned int *createMode,
                            unsigned int *fieldOption, ZQValueStruct *defaultVal,
                            ZQPermissionList *permissionList, ZQFieldLimitStruct *limit,
                            ZQDisplayInstanceList *dInstanceList, char *helpText,
                            ZQTimestamp *timestamp, ZQAccessNameType owner,
                            ZQAccessNameType lastChanged, char *changeDiary,
                            ZQPropList *objPropList, unsigned int *zqDocVersion,
                            ZQStatusList *status);

/* Special reads: a complex entry tree (its parent pointers set), the lock of an entry-call block,
 * and the entries stored with a form. */
ZQ_EXPORT int GetComplexEntryCreateFromXML(ZQXMLInputDoc *xmlInputDoc, ZQComplexEntryCreate *entry,
                                           ZQStatusList *status);
/* lockKey receives a text that the caller passes to free(), while lockType is a plain number in
   the caller's variable. */
ZQ_EXPORT int GetLockBlockFromXML(ZQXMLInputDoc *xmlInputDoc, unsigned int *lockType,
                                  char **lockKey, ZQStatusList *status);
/* Reads from the parsed stream and not from the input document, so it has to run before the stream
   is released. The entries list is the caller's to release, independently of the stream. */
ZQ_EXPORT int GetSchemaDataFromXML(ZQXMLParsedStream *parsedStream, char *schemaName,
                                   char *appBlockName, ZQEntryListFieldValueList *entries,
                                   ZQStatusList *status);

/* The releases return nothing and take no status list, so they have no way to report a problem.
   They also receive the pointer by value and cannot clear the caller's copy, which must not be
   used again once its structure has been freed. */
ZQ_EXPORT void FreeZQXMLInputDocInternal(ZQXMLInputDoc *doc, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQXMLOutputDocInternal(ZQXMLOutputDoc *doc, ZQBoolean freeStruct);
/* Call it after the last Get...FromXML on this stream. What those reads returned belongs to the
   caller and is released on its own. */
ZQ_EXPORT void FreeZQXMLParsedStreamInternal(ZQXMLParsedStream *stream, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQXMLParserHandleInternal(ZQXMLParserHandle *handle, ZQBoolean freeStruct);

/* Entry calls as documents: Push writes the call's arguments, Pull reads them back (outputs may
 * be NULL). */
ZQ_EXPORT int PushDeleteEntryToXML(ZQXMLOutputDoc *doc, ZQBoolean xmlDocHdrFtrFlag, char *schema,
                                   ZQEntryIdList *entryId, unsigned int deleteOption,
                                   ZQStatusList *status);
/* schema is a buffer of the caller and must hold a full ZQNameType, since the function sees only
   its address. Numbers that Push takes by value, such as deleteOption, come back through pointers;
   a caller that does not need one can pass NULL for it. */
ZQ_EXPORT int PullDeleteEntryFromXML(ZQXMLInputDoc *doc, ZQNameType schema, ZQEntryIdList *entryId,
                                     unsigned int *deleteOption, ZQStatusList *status);
/* entryId is a list although it names one entry, because an entry id can have several parts.
   getTime is passed by value, so the caller has to supply one on every call. */
ZQ_EXPORT int PushSetEntryToXML(ZQXMLOutputDoc *doc, ZQBoolean xmlDocHdrFtrFlag, char *schema,
                                ZQEntryIdList *entryId, ZQFieldValueList *fieldList,
                                ZQTimestamp getTime, unsigned int option, ZQStatusList *status);
/* The entry id, field list and number outputs are filled independently of Push's variables: the id
   and field lists get contents of their own, which the caller releases. */
ZQ_EXPORT int PullSetEntryFromXML(ZQXMLInputDoc *doc, ZQNameType schema, ZQEntryIdList *entryId,
                                  ZQFieldValueList *fieldList, ZQTimestamp *getTime,
                                  unsigned int *option, ZQStatusList *status);
/* Takes no entry id, the entry being new. */
ZQ_EXPORT int PushCreateEntryToXML(ZQXMLOutputDoc *doc, ZQBoolean xmlDocHdrFtrFlag, char *schema,
                                   ZQFieldValueList *fieldList, ZQStatusList *status);
ZQ_EXPORT int PullCreateEntryFromXML(ZQXMLInputDoc *doc, ZQNameType schema,
                                     ZQFieldValueList *fieldList, ZQStatusList *status);
/* mergeType stands after fieldList and is a plain value; PullMergeEntryFromXML returns it through
   a pointer in the same place. */
ZQ_EXPORT int PushMergeEntryToXML(ZQXMLOutputDoc *doc, ZQBoolean xmlDocHdrFtrFlag, char *schema,
                                  ZQFieldValueList *fieldList, unsigned int mergeType,
                                  ZQStatusList *status);
ZQ_EXPORT int PullMergeEntryFromXML(ZQXMLInputDoc *doc, ZQNameType schema,
                                    ZQFieldValueList *fieldList, unsigned int *mergeType,
                                    ZQStatusList *status);
/* idList holds field ids (ZQInternalIdList) while entryId names the entry (ZQEntryIdList); the
   different types let the compiler catch an exchange. */
ZQ_EXPORT int PushGetEntryToXML(ZQXMLOutputDoc *doc, ZQBoolean xmlDocHdrFtrFlag, char *schema,
                                ZQEntryIdList *entryId, ZQInternalIdList *idList,
                                ZQStatusList *status);
ZQ_EXPORT int PullGetEntryFromXML(ZQXMLInputDoc *doc, ZQNameType schema, ZQEntryIdList *entryId,
                                  ZQInternalIdList *idList, ZQStatusList *status);
/* Names a single field by value where PushGetEntryToXML takes a list of them. loc is passed by
   pointer in both directions: read here, filled by the Pull call. */
ZQ_EXPORT int PushGetEntryBlobToXML(ZQXMLOutputDoc *doc, ZQBoolean xmlDocHdrFtrFlag, char *schema,
                                    ZQEntryIdList *entryId, ZQInternalId fieldId, ZQLocStruct *loc,
                                    ZQStatusList *status);
ZQ_EXPORT int PullGetEntryBlobFromXML(ZQXMLInputDoc *doc, ZQNameType schema, ZQEntryIdList *entryId,
                                      ZQInternalId *fieldId, ZQLocStruct *loc,
                                      ZQStatusList *status);
/* Its parameter types equal those of PushGetListEntryToXML, so choosing the wrong one of the two
   compiles. firstRetrieve and maxRetrieve are plain numbers side by side: 0 and 50 passed in the
   wrong order are written as 50 and 0 without any message. */
ZQ_EXPORT int PushGetListEntryWithFieldsToXML(ZQXMLOutputDoc *doc, ZQBoolean xmlDocHdrFtrFlag,
                                              char *schema, ZQQualifierStruct *qualifier,
                                              ZQEntryListFieldList *getListFields,
                                              ZQSortList *sortList, unsigned int firstRetrieve,
                                              unsigned int maxRetrieve, ZQStatusList *status);
/* A document of this call needs this Pull, and one of PushGetListEntryToXML needs
   PullGetListEntryFromXML; the signatures are alike and give no hint when they are crossed. */
ZQ_EXPORT int PullGetListEntryWithFieldsFromXML(ZQXMLInputDoc *doc, ZQNameType schema,
                                                ZQQualifierStruct *qualifier,
                                                ZQEntryListFieldList *getListFields,
                                                ZQSortList *sortList, unsigned int *firstRetrieve,
                                                unsigned int *maxRetrieve, ZQStatusList *status);
/* One entry id is already a list of parts, so several entries need a list of such lists. Two
   entries with one part each make an outer list of two, not one list with two parts, which would
   name a single entry. */
ZQ_EXPORT int PushGetMultipleEntriesToXML(ZQXMLOutputDoc *doc, ZQBoolean xmlDocHdrFtrFlag,
                                          char *schema, ZQEntryIdListList *entryIdList,
                                          ZQInternalIdList *idList, ZQStatusList *status);
/* entryIdList is nested, so release it with the zqapi routine for the outer type; freeing the
   outer block alone would leak the inner lists. */
ZQ_EXPORT int PullGetMultipleEntriesFromXML(ZQXMLInputDoc *doc, ZQNameType schema,
                                            ZQEntryIdListList *entryIdList,
                                            ZQInternalIdList *idList, ZQStatusList *status);
ZQ_EXPORT int PushGetListEntryToXML(ZQXMLOutputDoc *doc, ZQBoolean xmlDocHdrFtrFlag, char *schema,
                                    ZQQualifierStruct *qualifier,
                                    ZQEntryListFieldList *getListFields, ZQSortList *sortList,
                                    unsigned int firstRetrieve, unsigned int maxRetrieve,
                                    ZQStatusList *status);
/* qualifier, getListFields and sortList are filled with contents of their own and need a release
   each, while the two numbers need none. */
ZQ_EXPORT int PullGetListEntryFromXML(ZQXMLInputDoc *doc, ZQNameType schema,
                                      ZQQualifierStruct *qualifier,
                                      ZQEntryListFieldList *getListFields, ZQSortList *sortList,
                                      unsigned int *firstRetrieve, unsigned int *maxRetrieve,
                                      ZQStatusList *status);

/* An entry point added below this line would get C++ linkage in a C++ build, and the lookup by its
   plain name would fail. */
ZQ_EXTERN_C_END

#endif
