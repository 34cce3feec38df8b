/* zqapi public calls: definitions read out of XML documents and written into them. The work is
 * done by the XML companion library "libzqxmlutil_solsp64.so", which the first XML call of the
 * process loads by that bare name (the dynamic loader's search path decides which file that is,
 * and the file found runs inside the calling process with its rights: install it only beside
 * libzqapi.so or in a folder of the system's library path; when the search path holds none, the
 * one beside libzqapi.so is used). Its document form is described by
 * the schema "zqxml.xsd" installed with it. No call here talks to the server.
 *
 * Every call returns 0 when the companion succeeded (warnings stay in the status list), else the
 * worst message type of the status list; 2 with message ZQ_ERROR_XML_LIBRARY when the companion
 * is missing or lacks an entry point; 4 when the status list is NULL. Text members are UTF-8. */
#ifndef ZQ_XML_H
#define ZQ_XML_H

#include <zq/control.h>
#include <zq/messages.h>
#include <zq/records_definition.h>
#include <zq/records_entry.h>
#include <zq/records_workflow.h>
#include <zq/types.h>

ZQ_EXTERN_C_BEGIN

/* Where a document is read from or written to. */
#define ZQ_XML_DOC_CHAR_STR 1    /* u.charBuffer: the text itself */
#define ZQ_XML_DOC_FILE_NAME 2   /* u.fileName: a file (written: appended to) */
#define ZQ_XML_DOC_URL 3         /* input only: u.url, a file: URL or a local path */
#define ZQ_XML_DOC_FILE_HANDLE 4 /* output only: u.fileHandle, an open file descriptor */

typedef struct ZQXMLInputDoc {
    unsigned int docType; /* ZQ_XML_DOC_... */
    union {
        char *charBuffer;
        char *fileName;
        char *url;
    } u;
} ZQXMLInputDoc;

/* A written document of ZQ_XML_DOC_CHAR_STR grows in u.charBuffer (start it NULL); release it
 * with FreeZQXMLOutputDoc. */
typedef struct ZQXMLOutputDoc {
    unsigned int docType; /* ZQ_XML_DOC_... */
    union {
        char *charBuffer;
        char *fileName;
        unsigned int fileHandle;
    } u;
} ZQXMLOutputDoc;

/* A parsed document; release it with FreeZQXMLParsedStream. */
typedef struct ZQXMLParsedStream {
    void *xmlStream;
} ZQXMLParsedStream;

/* The companion's parser state of a session; the session releases its own. */
typedef struct ZQXMLParserHandle {
    void *handle;
} ZQXMLParserHandle;

/* The kinds of object a document holds (ZQStructItemStruct.type and ZQObjectInfoStruct.type). */
#define ZQ_XML_OBJECT_FORM 1
#define ZQ_XML_OBJECT_FIELD 2
#define ZQ_XML_OBJECT_VIEW 3
#define ZQ_XML_OBJECT_MENU 4
#define ZQ_XML_OBJECT_FILTER 5
#define ZQ_XML_OBJECT_ACTIVE_LINK 6
#define ZQ_XML_OBJECT_ESCALATION 7
#define ZQ_XML_OBJECT_CONTAINER 8
#define ZQ_XML_OBJECT_IMAGE 9
#define ZQ_XML_OBJECT_DSO_MAPPING 10
#define ZQ_XML_OBJECT_DSO_POOL 11

/* The document form the calls below write (zqDocVersion of the reads gives the form read). */
#define ZQ_XML_DOC_VERSION 1

/* Parses a document. objectsToParse (NULL or empty: all) names the objects to keep by type and
 * name; parsedStream (out) the parsed document, FreeZQXMLParsedStream; parsedObjects (out,
 * optional, FreeZQStructItemList) the objects kept, appBlockNameList (out, optional,
 * FreeZQNameList) their application-block names in the same order. A document that does not
 * parse is the companion's error. */
ZQ_EXPORT int ZQParseXMLDocument(ZQControlStruct *control, ZQXMLInputDoc *xmlInputDoc,
                                 ZQStructItemList *objectsToParse, ZQXMLParsedStream *parsedStream,
                                 ZQStructItemList *parsedObjects, ZQNameList *appBlockNameList,
                                 ZQStatusList *status);
/* The objects of a document (type, name, application block, child objects), without keeping it
 * parsed. objectInfoList (out): FreeZQObjectInfoList. */
ZQ_EXPORT int ZQGetListXMLObjects(ZQControlStruct *control, ZQXMLInputDoc *xmlInputDoc,
                                  ZQObjectInfoList *objectInfoList, ZQStatusList *status);

/* Reads: the parsed stream, the object's name and application-block name (NULL or empty: any),
 * then the members, each optional (NULL: not wanted). Texts are new storage (free()), lists and
 * records are released with their Free... routines. */
/* Reads an image: its bytes (FreeZQImageDataStruct), type and texts. */
ZQ_EXPORT int ZQGetImageFromXML(ZQControlStruct *control, ZQXMLParsedStream *parsedStream,
                                char *imageName, char *appBlockName, ZQImageDataStruct *content,
                                char **imageType, ZQTimestamp *timestamp, char **description,
                                char **helpText, ZQAccessNameType owner,
                                ZQAccessNameType lastChanged, char **changeDiary,
                                ZQPropList *objPropList, ZQStatusList *status);
/* Reads a form as ZQGetSchemaFromXML does, with the added permission, sub-administrator and index
 * lists of an extension as well, and its fields as exported (FreeZQExportFieldInfoList). */
ZQ_EXPORT int ZQGetSchemaWithExtensionsFromXML(
    ZQControlStruct *control, ZQXMLParsedStream *parsedStream, char *schemaName, char *appBlockName,
    ZQCompoundSchema *compoundSchema, ZQPermissionList *permissionList,
    ZQPermissionList *addedPermissionList, ZQInternalIdList *subAdminGrpList,
    ZQInternalIdList *addedSubAdminGrpList, ZQEntryListFieldList *getListFields,
    ZQSortList *sortList, ZQIndexList *indexList, ZQIndexList *addedIndexList,
    ZQArchiveInfoStruct *archiveInfo, ZQAuditInfoStruct *auditInfo, ZQNameType defaultVui,
    ZQExportFieldInfoList *fieldInfoList, ZQVuiInfoList *vuiInfoList, char **helpText,
    ZQTimestamp *timestamp, ZQAccessNameType owner, ZQAccessNameType lastChanged,
    char **changeDiary, ZQPropList *objPropList, unsigned int *zqDocVersion, ZQStatusList *status);
/* Reads a form: its type, permissions, list fields, sort, indexes, archive and audit settings,
 * default view, fields (FreeZQFieldInfoList) and views (FreeZQVuiInfoList). */
ZQ_EXPORT int ZQGetSchemaFromXML(
    ZQControlStruct *control, ZQXMLParsedStream *parsedStream, char *schemaName, char *appBlockName,
    ZQCompoundSchema *compoundSchema, ZQPermissionList *permissionList,
    ZQInternalIdList *subAdminGrpList, ZQEntryListFieldList *getListFields, ZQSortList *sortList,
    ZQIndexList *indexList, ZQArchiveInfoStruct *archiveInfo, ZQAuditInfoStruct *auditInfo,
    ZQNameType defaultVui, ZQFieldInfoList *fieldInfoList, ZQVuiInfoList *vuiInfoList,
    char **helpText, ZQTimestamp *timestamp, ZQAccessNameType owner, ZQAccessNameType lastChanged,
    char **changeDiary, ZQPropList *objPropList, unsigned int *zqDocVersion, ZQStatusList *status);
/* Reads a filter as ZQGetFilterFromXML does, with the added workflow connection (the forms an
 * extension adds). */
ZQ_EXPORT int ZQGetFilterWithExtensionsFromXML(
    ZQControlStruct *control, ZQXMLParsedStream *parsedStream, char *filterName, char *appBlockName,
    unsigned int *order, ZQWorkflowConnectStruct *workflowConnect,
    ZQWorkflowConnectStruct *addedWorkflowConnect, unsigned int *opSet, unsigned int *enable,
    ZQQualifierStruct *query, ZQFilterActionList *actionList, ZQFilterActionList *elseList,
    char **helpText, ZQTimestamp *timestamp, ZQAccessNameType owner, ZQAccessNameType lastChanged,
    char **changeDiary, ZQPropList *objPropList, unsigned int *errorFilterOptions,
    ZQNameType errorFilterName, unsigned int *zqDocVersion, ZQStatusList *status);
/* Reads a filter: order, forms, operations, enable, qualifier, actions and error handler. */
ZQ_EXPORT int ZQGetFilterFromXML(ZQControlStruct *control, ZQXMLParsedStream *parsedStream,
                                 char *filterName, char *appBlockName, unsigned int *order,
                                 ZQWorkflowConnectStruct *workflowConnect, unsigned int *opSet,
                                 unsigned int *enable, ZQQualifierStruct *query,
                                 ZQFilterActionList *actionList, ZQFilterActionList *elseList,
                                 char **helpText, ZQTimestamp *timestamp, ZQAccessNameType owner,
                                 ZQAccessNameType lastChanged, char **changeDiary,
                                 ZQPropList *objPropList, unsigned int *errorFilterOptions,
                                 ZQNameType errorFilterName, unsigned int *zqDocVersion,
                                 ZQStatusList *status);
/* Reads an active link as ZQGetActiveLinkFromXML does, with the added workflow connection and group
 * list of an extension. */
ZQ_EXPORT int ZQGetActiveLinkWithExtensionsFromXML(
    ZQControlStruct *control, ZQXMLParsedStream *parsedStream, char *activeLinkName,
    char *appBlockName, unsigned int *order, ZQWorkflowConnectStruct *workflowConnect,
    ZQWorkflowConnectStruct *addedWorkflowConnect, ZQInternalIdList *accessList,
    ZQInternalIdList *addedAccessList, unsigned int *executeMask, ZQInternalId *controlField,
    ZQInternalId *focusField, unsigned int *enable, ZQQualifierStruct *query,
    ZQActiveLinkActionList *actionList, ZQActiveLinkActionList *elseList, char **helpText,
    ZQTimestamp *timestamp, ZQAccessNameType owner, ZQAccessNameType lastChanged,
    char **changeDiary, ZQPropList *objPropList, unsigned int *errorActlinkOptions,
    ZQNameType errorActlinkName, unsigned int *zqDocVersion, ZQStatusList *status);
/* Reads an active link: order, forms, groups, execute mask, fields, qualifier, actions and error
 * handler. */
ZQ_EXPORT int ZQGetActiveLinkFromXML(
    ZQControlStruct *control, ZQXMLParsedStream *parsedStream, char *activeLinkName,
    char *appBlockName, unsigned int *order, ZQWorkflowConnectStruct *workflowConnect,
    ZQInternalIdList *accessList, unsigned int *executeMask, ZQInternalId *controlField,
    ZQInternalId *focusField, unsigned int *enable, ZQQualifierStruct *query,
    ZQActiveLinkActionList *actionList, ZQActiveLinkActionList *elseList, char **helpText,
    ZQTimestamp *timestamp, ZQAccessNameType owner, ZQAccessNameType lastChanged,
    char **changeDiary, ZQPropList *objPropList, unsigned int *errorActlinkOptions,
    ZQNameType errorActlinkName, unsigned int *zqDocVersion, ZQStatusList *status);
/* Reads an escalation as ZQGetEscalationFromXML does, with the added workflow connection of an
 * extension. */
ZQ_EXPORT int ZQGetEscalationWithExtensionsFromXML(
    ZQControlStruct *control, ZQXMLParsedStream *parsedStream, char *escalationName,
    char *appBlockName, ZQEscalationTmStruct *escalationTm,
    ZQWorkflowConnectStruct *workflowConnect, ZQWorkflowConnectStruct *addedWorkflowConnect,
    unsigned int *enable, ZQQualifierStruct *query, ZQFilterActionList *actionList,
    ZQFilterActionList *elseList, char **helpText, ZQTimestamp *timestamp, ZQAccessNameType owner,
    ZQAccessNameType lastChanged, char **changeDiary, ZQPropList *objPropList,
    unsigned int *zqDocVersion, ZQStatusList *status);
/* Reads an escalation: its time, forms, enable, qualifier and actions. */
ZQ_EXPORT int ZQGetEscalationFromXML(
    ZQControlStruct *control, ZQXMLParsedStream *parsedStream, char *escalationName,
    char *appBlockName, ZQEscalationTmStruct *escalationTm,
    ZQWorkflowConnectStruct *workflowConnect, unsigned int *enable, ZQQualifierStruct *query,
    ZQFilterActionList *actionList, ZQFilterActionList *elseList, char **helpText,
    ZQTimestamp *timestamp, ZQAccessNameType owner, ZQAccessNameType lastChanged,
    char **changeDiary, ZQPropList *objPropList, unsigned int *zqDocVersion, ZQStatusList *status);
/* Reads a container as ZQGetContainerFromXML does, with the added permission, sub-administrator and
 * owner lists of an extension. */
ZQ_EXPORT int ZQGetContainerWithExtensionsFromXML(
    ZQControlStruct *control, ZQXMLParsedStream *parsedStream, char *containerName,
    char *appBlockName, ZQPermissionList *permissionList, ZQPermissionList *addedPermissionList,
    ZQInternalIdList *subAdminGrpList, ZQInternalIdList *addedSubAdminGrpList,
    ZQContainerOwnerObjList *ownerObjectList, ZQContainerOwnerObjList *addedOwnerObjectList,
    char **label, char **description, unsigned int *type, ZQReferenceList *referenceList,
    char **helpText, ZQAccessNameType owner, ZQTimestamp *timestamp, ZQAccessNameType lastChanged,
    char **changeDiary, ZQPropList *objPropList, unsigned int *zqDocVersion, ZQStatusList *status);
/* Reads a container: permissions, owners, label, description, type and references. */
ZQ_EXPORT int ZQGetContainerFromXML(
    ZQControlStruct *control, ZQXMLParsedStream *parsedStream, char *containerName,
    char *appBlockName, ZQPermissionList *permissionList, ZQInternalIdList *subAdminGrpList,
    ZQContainerOwnerObjList *ownerObjectList, char **label, char **description, unsigned int *type,
    ZQReferenceList *referenceList, char **helpText, ZQAccessNameType owner, ZQTimestamp *timestamp,
    ZQAccessNameType lastChanged, char **changeDiary, ZQPropList *objPropList,
    unsigned int *zqDocVersion, ZQStatusList *status);
/* Reads a character menu: refresh code and definition (FreeZQCharMenuStruct). */
ZQ_EXPORT int ZQGetMenuFromXML(ZQControlStruct *control, ZQXMLParsedStream *parsedStream,
                               char *menuName, char *appBlockName, unsigned int *refreshCode,
                               ZQCharMenuStruct *menuDefn, char **helpText, ZQTimestamp *timestamp,
                               ZQAccessNameType owner, ZQAccessNameType lastChanged,
                               char **changeDiary, ZQPropList *objPropList,
                               unsigned int *zqDocVersion, ZQStatusList *status);
/* Reads a view with its fields as exported (FreeZQExportFieldInfoList). */
ZQ_EXPORT int ZQGetVUIWithExtensionsFromXML(
    ZQControlStruct *control, ZQXMLParsedStream *parsedStream, char *vuiName, char *appBlockName,
    ZQInternalId *vuiId, ZQLocaleType locale, unsigned int *vuiType, ZQPropList *dPropList,
    ZQExportFieldInfoList *fieldInfoList, char **helpText, ZQTimestamp *timestamp,
    ZQAccessNameType owner, ZQAccessNameType lastChanged, char **changeDiary,
    ZQPropList *objPropList, unsigned int *zqDocVersion, ZQStatusList *status);
/* Reads a view: id, locale, type, display properties and fields. */
ZQ_EXPORT int ZQGetVUIFromXML(ZQControlStruct *control, ZQXMLParsedStream *parsedStream,
                              char *vuiName, char *appBlockName, ZQInternalId *vuiId,
                              ZQLocaleType locale, unsigned int *vuiType, ZQPropList *dPropList,
                              ZQFieldInfoList *fieldInfoList, char **helpText,
                              ZQTimestamp *timestamp, ZQAccessNameType owner,
                              ZQAccessNameType lastChanged, char **changeDiary,
                              ZQPropList *objPropList, unsigned int *zqDocVersion,
                              ZQStatusList *status);
/* Data-source mappings and pools: an enable flag and a property list of their own. */
ZQ_EXPORT int ZQGetDSOMappingFromXML(ZQControlStruct *control, ZQXMLParsedStream *parsedStream,
                                     char *mappingName, char *appBlockName, unsigned int *enable,
                                     ZQPropList *props, char **helpText, ZQTimestamp *timestamp,
                                     ZQAccessNameType owner, ZQAccessNameType lastChanged,
                                     char **changeDiary, ZQPropList *objPropList,
                                     unsigned int *zqDocVersion, ZQStatusList *status);
ZQ_EXPORT int ZQGetDSOPoolFromXML(ZQControlStruct *control, ZQXMLParsedStream *parsedStream,
                                  char *poolName, char *appBlockName, unsigned int *enable,
                                  ZQPropList *props, char **helpText, ZQTimestamp *timestamp,
                                  ZQAccessNameType owner, ZQAccessNameType lastChanged,
                                  char **changeDiary, ZQPropList *objPropList,
                                  unsigned int *zqDocVersion, ZQStatusList *status);
/* Reads a field as ZQGetFieldFromXML does, with the added permission list of an extension. */
ZQ_EXPORT int ZQGetFieldWithExtensionsFromXML(
    ZQControlStruct *control, ZQXMLParsedStream *parsedStream, char *fieldName, char *appBlockName,
    ZQInternalId *fieldId, ZQFieldMappingStruct *fieldMap, unsigned int *dataType,
    unsigned int *option, unsigned int *createMode, unsigned int *fieldOption,
    ZQValueStruct *defaultVal, ZQPermissionList *permissionList,
    ZQPermissionList *addedPermissionList, ZQFieldLimitStruct *limit,
    ZQDisplayInstanceList *dInstanceList, char **helpText, ZQTimestamp *timestamp,
    ZQAccessNameType owner, ZQAccessNameType lastChanged, char **changeDiary,
    ZQPropList *objPropList, unsigned int *zqDocVersion, ZQStatusList *status);
/* Reads a field: id, mapping, data type, options, default, permissions, limit and display
 * instances. */
ZQ_EXPORT int ZQGetFieldFromXML(
    ZQControlStruct *control, ZQXMLParsedStream *parsedStream, char *fieldName, char *appBlockName,
    ZQInternalId *fieldId, ZQFieldMappingStruct *fieldMap, unsigned int *dataType,
    unsigned int *option, unsigned int *createMode, unsigned int *fieldOption,
    ZQValueStruct *defaultVal, ZQPermissionList *permissionList, ZQFieldLimitStruct *limit,
    ZQDisplayInstanceList *dInstanceList, char **helpText, ZQTimestamp *timestamp,
    ZQAccessNameType owner, ZQAccessNameType lastChanged, char **changeDiary,
    ZQPropList *objPropList, unsigned int *zqDocVersion, ZQStatusList *status);

/* Writes: the output document, xmlDocHdrFtrFlag (TRUE: the object is a document of its own, with
 * header and footer), the object's name, then the members (NULL records and texts: empty). A
 * document of several objects is ZQSetDocHeaderToXML, the objects with FALSE, and
 * ZQSetDocFooterToXML. */
/* The opening and the closing of a document of several objects. */
ZQ_EXPORT int ZQSetDocHeaderToXML(ZQControlStruct *control, ZQXMLOutputDoc *xmlOutputDoc,
                                  ZQStatusList *status);
ZQ_EXPORT int ZQSetDocFooterToXML(ZQControlStruct *control, ZQXMLOutputDoc *xmlOutputDoc,
                                  ZQStatusList *status);
/* Writes an image. */
ZQ_EXPORT int ZQSetImageToXML(ZQControlStruct *control, ZQXMLOutputDoc *xmlOutputDoc,
                              ZQBoolean xmlDocHdrFtrFlag, char *imageName,
                              ZQImageDataStruct *content, char *imageType, ZQTimestamp *timestamp,
                              char *description, char *helpText, ZQAccessNameType owner,
                              ZQAccessNameType lastChanged, char *changeDiary,
                              ZQPropList *objPropList, ZQStatusList *status);
/* Writes a form with the added lists of an extension and its fields as exported. */
ZQ_EXPORT int ZQSetSchemaWithExtendedFieldsToXML(
    ZQControlStruct *control, ZQXMLOutputDoc *xmlOutputDoc, ZQBoolean xmlDocHdrFtrFlag,
    char *schemaName, ZQCompoundSchema *compoundSchema, ZQPermissionList *permissionList,
    ZQPermissionList *addedPermissionList, ZQInternalIdList *subAdminGrpList,
    ZQInternalIdList *addedSubAdminGrpList, ZQEntryListFieldList *getListFields,
    ZQSortList *sortList, ZQIndexList *indexList, ZQIndexList *addedIndexList,
    ZQArchiveInfoStruct *archiveInfo, ZQAuditInfoStruct *auditInfo, char *defaultVui,
    ZQExportFieldInfoList *fieldInfoList, ZQVuiInfoList *vuiInfoList, char *helpText,
    ZQTimestamp *timestamp, ZQAccessNameType owner, ZQAccessNameType lastChanged, char *changeDiary,
    ZQPropList *objPropList, unsigned int *zqDocVersion, ZQStatusList *status);
/* Writes a form with its fields and views. */
ZQ_EXPORT int ZQSetSchemaToXML(
    ZQControlStruct *control, ZQXMLOutputDoc *xmlOutputDoc, ZQBoolean xmlDocHdrFtrFlag,
    char *schemaName, ZQCompoundSchema *compoundSchema, ZQPermissionList *permissionList,
    ZQInternalIdList *subAdminGrpList, ZQEntryListFieldList *getListFields, ZQSortList *sortList,
    ZQIndexList *indexList, ZQArchiveInfoStruct *archiveInfo, ZQAuditInfoStruct *auditInfo,
    char *defaultVui, ZQFieldInfoList *fieldInfoList, ZQVuiInfoList *vuiInfoList, char *helpText,
    ZQTimestamp *timestamp, ZQAccessNameType owner, ZQAccessNameType lastChanged, char *changeDiary,
    ZQPropList *objPropList, unsigned int *zqDocVersion, ZQStatusList *status);
/* Writes a filter. */
ZQ_EXPORT int ZQSetFilterToXML(ZQControlStruct *control, ZQXMLOutputDoc *xmlOutputDoc,
                               ZQBoolean xmlDocHdrFtrFlag, char *filterName, unsigned int *order,
                               ZQWorkflowConnectStruct *workflowConnect, unsigned int *opSet,
                               unsigned int *enable, ZQQualifierStruct *query,
                               ZQFilterActionList *actionList, ZQFilterActionList *elseList,
                               char *helpText, ZQTimestamp *timestamp, ZQAccessNameType owner,
                               ZQAccessNameType lastChanged, char *changeDiary,
                               ZQPropList *objPropList, unsigned int *errorFilterOptions,
                               char *errorFilterName, unsigned int *zqDocVersion,
                               ZQStatusList *status);
/* Writes an active link. */
ZQ_EXPORT int ZQSetActiveLinkToXML(
    ZQControlStruct *control, ZQXMLOutputDoc *xmlOutputDoc, ZQBoolean xmlDocHdrFtrFlag,
    char *activeLinkName, unsigned int *order, ZQWorkflowConnectStruct *workflowConnect,
    ZQInternalIdList *accessList, unsigned int *executeMask, ZQInternalId *controlField,
    ZQInternalId *focusField, unsigned int *enable, ZQQualifierStruct *query,
    ZQActiveLinkActionList *actionList, ZQActiveLinkActionList *elseList, char *helpText,
    ZQTimestamp *timestamp, ZQAccessNameType owner, ZQAccessNameType lastChanged, char *changeDiary,
    ZQPropList *objPropList, unsigned int *errorActlinkOptions, char *errorActlinkName,
    unsigned int *zqDocVersion, ZQStatusList *status);
/* Writes an escalation. */
ZQ_EXPORT int ZQSetEscalationToXML(
    ZQControlStruct *control, ZQXMLOutputDoc *xmlOutputDoc, ZQBoolean xmlDocHdrFtrFlag,
    char *escalationName, ZQEscalationTmStruct *escalationTm,
    ZQWorkflowConnectStruct *workflowConnect, unsigned int *enable, ZQQualifierStruct *query,
    ZQFilterActionList *actionList, ZQFilterActionList *elseList, char *helpText,
    ZQTimestamp *timestamp, ZQAccessNameType owner, ZQAccessNameType lastChanged, char *changeDiary,
    ZQPropList *objPropList, unsigned int *zqDocVersion, ZQStatusList *status);
/* Writes a container. */
ZQ_EXPORT int ZQSetContainerToXML(
    ZQControlStruct *control, ZQXMLOutputDoc *xmlOutputDoc, ZQBoolean xmlDocHdrFtrFlag,
    char *containerName, ZQPermissionList *permissionList, ZQInternalIdList *subAdminGrpList,
    ZQContainerOwnerObjList *ownerObjectList, char *label, char *description, unsigned int *type,
    ZQReferenceList *referenceList, char *helpText, ZQAccessNameType owner, ZQTimestamp *timestamp,
    ZQAccessNameType lastChanged, char *changeDiary, ZQPropList *objPropList,
    unsigned int *zqDocVersion, ZQStatusList *status);
/* Writes a character menu. */
ZQ_EXPORT int ZQSetMenuToXML(ZQControlStruct *control, ZQXMLOutputDoc *xmlOutputDoc,
                             ZQBoolean xmlDocHdrFtrFlag, char *menuName, unsigned int *refreshCode,
                             ZQCharMenuStruct *menuDefn, char *helpText, ZQTimestamp *timestamp,
                             ZQAccessNameType owner, ZQAccessNameType lastChanged,
                             char *changeDiary, ZQPropList *objPropList, unsigned int *zqDocVersion,
                             ZQStatusList *status);
/* Writes a view with its fields as exported. */
ZQ_EXPORT int ZQSetVUIWithExtendedFieldsToXML(
    ZQControlStruct *control, ZQXMLOutputDoc *xmlOutputDoc, ZQBoolean xmlDocHdrFtrFlag,
    char *vuiName, ZQInternalId *vuiId, char *locale, unsigned int *vuiType, ZQPropList *dPropList,
    ZQExportFieldInfoList *fieldInfoList, char *helpText, ZQTimestamp *timestamp,
    ZQAccessNameType owner, ZQAccessNameType lastChanged, char *changeDiary,
    ZQPropList *objPropList, unsigned int *zqDocVersion, ZQStatusList *status);
/* Writes a view. */
ZQ_EXPORT int ZQSetVUIToXML(ZQControlStruct *control, ZQXMLOutputDoc *xmlOutputDoc,
                            ZQBoolean xmlDocHdrFtrFlag, char *vuiName, ZQInternalId *vuiId,
                            char *locale, unsigned int *vuiType, ZQPropList *dPropList,
                            ZQFieldInfoList *fieldInfoList, char *helpText, ZQTimestamp *timestamp,
                            ZQAccessNameType owner, ZQAccessNameType lastChanged, char *changeDiary,
                            ZQPropList *objPropList, unsigned int *zqDocVersion,
                            ZQStatusList *status);
/* Writes a data-source mapping. */
ZQ_EXPORT int ZQSetDSOMappingToXML(ZQControlStruct *control, ZQXMLOutputDoc *xmlOutputDoc,
                                   ZQBoolean xmlDocHdrFtrFlag, char *mappingName,
                                   unsigned int *enable, ZQPropList *props, char *helpText,
                                   ZQTimestamp *timestamp, ZQAccessNameType owner,
                                   ZQAccessNameType lastChanged, char *changeDiary,
                                   ZQPropList *objPropList, unsigned int *zqDocVersion,
                                   ZQStatusList *status);
/* Writes a data-source pool. */
ZQ_EXPORT int ZQSetDSOPoolToXML(ZQControlStruct *control, ZQXMLOutputDoc *xmlOutputDoc,
                                ZQBoolean xmlDocHdrFtrFlag, char *poolName, unsigned int *enable,
                                ZQPropList *props, char *helpText, ZQTimestamp *timestamp,
                                ZQAccessNameType owner, ZQAccessNameType lastChanged,
                                char *changeDiary, ZQPropList *objPropList,
                                unsigned int *zqDocVersion, ZQStatusList *status);
/* Writes a field. */
ZQ_EXPORT int ZQSetFieldToXML(
    ZQControlStruct *control, ZQXMLOutputDoc *xmlOutputDoc, ZQBoolean xmlDocHdrFtrFlag,
    char *fieldName, ZQInternalId *fieldId, ZQFieldMappingStruct *fieldMap, unsigned int *dataType,
    unsigned int *option, unsigned int *createMode, unsigned int *fieldOption,
    ZQValueStruct *defaultVal, ZQPermissionList *permissionList, ZQFieldLimitStruct *limit,
    ZQDisplayInstanceList *dInstanceList, char *helpText, ZQTimestamp *timestamp,
    ZQAccessNameType owner, ZQAccessNameType lastChanged, char *changeDiary,
    ZQPropList *objPropList, unsigned int *zqDocVersion, ZQStatusList *status);

/* Releases what the companion put into the records; freeStruct TRUE frees the record too. A
 * process that never loaded the companion has nothing of it to release: these do nothing then. */
ZQ_EXPORT void FreeZQXMLParsedStream(ZQXMLParsedStream *parsedStream, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQXMLParserHandle(ZQXMLParserHandle *parserHandle, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQXMLInputDoc(ZQXMLInputDoc *inputDoc, ZQBoolean freeStruct);
ZQ_EXPORT void FreeZQXMLOutputDoc(ZQXMLOutputDoc *outputDoc, ZQBoolean freeStruct);

ZQ_EXTERN_C_END

#endif
