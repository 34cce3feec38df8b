// The query layer's server operations served by the exported calls: each runs the call with a
// status list of its own, whose messages then join the caller's (a call empties the list it is
// given). What no call serves here keeps the layer's own answer; the menu operations are put in
// by the menu calls at the first expansion.
#include <zq/connection.h>
#include <zq/entry.h>
#include <zq/forms.h>
#include <zq/release.h>
#include <zq/server_info.h>
#include <zq/transfer.h>
#include <zq/users.h>
#include <zq/workflow.h>

#include "api/query_server_ops.h"
#include "status/status.h"

namespace {

// call(own list) run with a list of its own; its messages join status, the worst type returned.
template <typename Call>
int Through(ZQStatusList *status, Call call) {
    ZQStatusList own = {0, nullptr};
    int rc = call(&own);
    if (status)
        MergeZQStatusLists(&own, status, status);
    else
        FreeZQStatusList(&own, FALSE);
    return rc;
}

// The reads of fields, views, groups and entries, and the support files of report files.
void ServeForms(ZqQueryServerOps &ops) {
    // Every kind of field a form holds: data, trim, control, page, page holder, table, column,
    // attachment and attachment pool.
    ops.listFieldIds = [](ZQControlStruct *control, const char *schema, ZQInternalIdList *ids,
                          ZQStatusList *status) {
        return Through(status, [&](ZQStatusList *own) {
            return ZQGetListField(control, const_cast<char *>(schema), 0x1ff, 0, nullptr, ids, own);
        });
    };
    ops.listViewIds = [](ZQControlStruct *control, const char *schema, ZQInternalIdList *ids,
                         ZQStatusList *status) {
        return Through(status, [&](ZQStatusList *own) {
            return ZQGetListVUI(control, const_cast<char *>(schema), 0, nullptr, ids, own);
        });
    };
    ops.viewProperties = [](ZQControlStruct *control, const char *schema, ZQInternalId vui,
                            ZQPropList *displayProps, ZQStatusList *status) {
        return Through(status, [&](ZQStatusList *own) {
            ZQNameType name = "";
            ZQLocaleType locale = "";
            return ZQGetVUI(control, const_cast<char *>(schema), vui, name, locale, nullptr,
                            displayProps, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                            own);
        });
    };
    ops.field = [](ZQControlStruct *control, const char *schema, ZQInternalId id, char *name,
                   unsigned int *dataType, ZQFieldLimitStruct *limit,
                   ZQDisplayInstanceList *dInstanceList, ZQStatusList *status) {
        return Through(status, [&](ZQStatusList *own) {
            return ZQGetField(control, const_cast<char *>(schema), id, name, nullptr, dataType,
                              nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, limit,
                              dInstanceList, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                              own);
        });
    };
    ops.multipleFields = [](ZQControlStruct *control, const char *schema,
                            const ZQInternalIdList *ids, ZQBooleanList *exists, ZQNameList *names,
                            ZQUnsignedIntList *dataTypes, ZQFieldLimitList *limits,
                            ZQDisplayInstanceListList *dInstanceList, ZQStatusList *status) {
        return Through(status, [&](ZQStatusList *own) {
            return ZQGetMultipleFields(control, const_cast<char *>(schema),
                                       const_cast<ZQInternalIdList *>(ids), exists, nullptr, names,
                                       nullptr, dataTypes, nullptr, nullptr, nullptr, nullptr,
                                       nullptr, nullptr, limits, dInstanceList, nullptr, nullptr,
                                       nullptr, nullptr, nullptr, nullptr, own);
        });
    };
    ops.listEntries = [](ZQControlStruct *control, const char *schema, ZQQualifierStruct *qualifier,
                         ZQSortList *sort, ZQEntryListList *entries, ZQStatusList *status) {
        return Through(status, [&](ZQStatusList *own) {
            return ZQGetListEntry(control, const_cast<char *>(schema), qualifier, nullptr, sort, 0,
                                  0, FALSE, entries, nullptr, own);
        });
    };
    ops.entry = [](ZQControlStruct *control, const char *schema, ZQEntryIdList *entryId,
                   ZQInternalIdList *fields, ZQFieldValueList *values, ZQStatusList *status) {
        return Through(status, [&](ZQStatusList *own) {
            return ZQGetEntry(control, const_cast<char *>(schema), entryId, fields, values, own);
        });
    };
}

// The groups and server facts behind keywords, the SQL rows of menus, the support files.
void ServeServer(ZqQueryServerOps &ops) {
    ops.listGroups = [](ZQControlStruct *control, const char *userName, const char *password,
                        ZQGroupInfoList *groups, ZQStatusList *status) {
        return Through(status, [&](ZQStatusList *own) {
            return ZQGetListGroup(control, const_cast<char *>(userName),
                                  const_cast<char *>(password), groups, own);
        });
    };
    ops.serverInfo = [](ZQControlStruct *control, ZQServerInfoRequestList *requests,
                        ZQServerInfoList *info, ZQStatusList *status) {
        return Through(status, [&](ZQStatusList *own) {
            return ZQGetServerInfo(control, requests, info, own);
        });
    };
    ops.listSQL = [](ZQControlStruct *control, const char *command, ZQValueListList *rows,
                     ZQStatusList *status) {
        return Through(status, [&](ZQStatusList *own) {
            return ZQGetListSQL(control, const_cast<char *>(command), 0, rows, nullptr, own);
        });
    };
    ops.deleteSupportFile = [](ZQControlStruct *control, unsigned int fileType, const char *name,
                               ZQInternalId id2, ZQInternalId fileId, ZQStatusList *status) {
        return Through(status, [&](ZQStatusList *own) {
            return ZQDeleteSupportFile(control, fileType, const_cast<char *>(name), id2, fileId,
                                       own);
        });
    };
    ops.setSupportFile = [](ZQControlStruct *control, unsigned int fileType, const char *name,
                            ZQInternalId id2, ZQInternalId fileId, FILE *file,
                            ZQStatusList *status) {
        return Through(status, [&](ZQStatusList *own) {
            return ZQSetSupportFile(control, fileType, const_cast<char *>(name), id2, fileId, file,
                                    own);
        });
    };
}

// Built from the layer's own table (constant-initialised, so already there) before main.
ZqQueryServerOps BuildCalls() {
    ZqQueryServerOps ops = *ZqQueryServer();
    ServeForms(ops);
    ServeServer(ops);
    return ops;
}

const ZqQueryServerOps kCalls = BuildCalls();
const bool kInstalled = (ZqSetQueryServerOps(&kCalls), true);

}  // namespace

namespace zqapi {

const ZqQueryServerOps *QueryServerCalls() {
    return kInstalled ? &kCalls : nullptr;
}

}  // namespace zqapi
