// The library's own server operations of the query layer: each runs the public call that reads
// it with a status list of its own, whose messages are then added to the caller's (a call empties
// the list it is given). Reads without a call yet fail with "not supported" naming the operation.
#include <zq/connection.h>
#include <zq/entry.h>
#include <zq/messages.h>
#include <zq/release.h>
#include <zq/workflow.h>
#include <zq/transfer.h>

#include "base/seam.h"
#include "query/server_ops.h"
#include "status/status.h"
#include "versions/password_forms.h"

namespace {

int NotSupported(ZQStatusList *status, const char *what) {
    return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_CALL_NOT_SUPPORTED, what);
}

// call(own list) run with a list of its own; its messages join status, the worst type returned.
template <typename Call>
int Through(ZQStatusList *status, Call call) {
    ZQStatusList own = {0, nullptr};
    int rc = call(&own);
    if (status) {
        MergeZQStatusLists(&own, status, status);
    } else {
        FreeZQStatusList(&own, FALSE);
    }
    return rc;
}

const ZqQueryServerOps kOwn = {
    [](ZQControlStruct *, const char *, ZQInternalIdList *, ZQStatusList *status) {
        return NotSupported(status, "list of fields");
    },
    [](ZQControlStruct *control, const char *schema, ZQInternalIdList *ids, ZQStatusList *status) {
        return Through(status, [&](ZQStatusList *own) {
            return ZQGetListVUI(control, const_cast<char *>(schema), 0, nullptr, ids, own);
        });
    },
    [](ZQControlStruct *control, const char *schema, ZQInternalId vui, ZQPropList *displayProps,
       ZQStatusList *status) {
        return Through(status, [&](ZQStatusList *own) {
            ZQNameType name = "";
            ZQLocaleType locale = "";
            return ZQGetVUI(control, const_cast<char *>(schema), vui, name, locale, nullptr,
                            displayProps, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                            own);
        });
    },
    [](ZQControlStruct *, const char *, ZQInternalId, char *, unsigned int *, ZQFieldLimitStruct *,
       ZQDisplayInstanceList *, ZQStatusList *status) { return NotSupported(status, "field"); },
    [](ZQControlStruct *, const char *, const char *, ZQGroupInfoList *, ZQStatusList *status) {
        return NotSupported(status, "list of groups");
    },
    [](ZQControlStruct *control, ZQServerInfoRequestList *requests, ZQServerInfoList *info,
       ZQStatusList *status) {
        return Through(status, [&](ZQStatusList *own) {
            return ZQGetServerInfo(control, requests, info, own);
        });
    },
    [](ZQControlStruct *control, unsigned int fileType, const char *name, ZQInternalId id2,
       ZQInternalId fileId, ZQStatusList *status) {
        return Through(status, [&](ZQStatusList *own) {
            return ZQDeleteSupportFile(control, fileType, const_cast<char *>(name), id2, fileId,
                                       own);
        });
    },
    [](ZQControlStruct *control, unsigned int fileType, const char *name, ZQInternalId id2,
       ZQInternalId fileId, FILE *file, ZQStatusList *status) {
        return Through(status, [&](ZQStatusList *own) {
            return ZQSetSupportFile(control, fileType, const_cast<char *>(name), id2, fileId, file,
                                    own);
        });
    },
    [](ZQControlStruct *, const char *, char **, ZQStatusList *status) {
        return NotSupported(status, "export file");
    },
    [](ZQControlStruct *, ZQCharMenuQueryStruct *, unsigned int, ZQCharMenuList *, unsigned int *,
       ZQStatusList *status) { return NotSupported(status, "query menu"); },
    [](ZQControlStruct *control, const char *command, ZQValueListList *rows, ZQStatusList *status) {
        return Through(status, [&](ZQStatusList *own) {
            return ZQGetListSQL(control, const_cast<char *>(command), 0, rows, nullptr, own);
        });
    },
    [](ZQControlStruct *, ZQCharMenuSSStruct *, ZQCharMenuStruct *, ZQStatusList *status) {
        return NotSupported(status, "search-style menu");
    },
    [](ZQControlStruct *, ZQCharMenuStruct *, ZQCharMenuStruct *, ZQStatusList *status) {
        return NotSupported(status, "data-dictionary menu");
    },
    [](ZQControlStruct *, const char *, const ZQInternalIdList *, ZQBooleanList *, ZQNameList *,
       ZQUnsignedIntList *, ZQFieldLimitList *, ZQDisplayInstanceListList *,
       ZQStatusList *status) { return NotSupported(status, "multiple fields"); },
    [](ZQControlStruct *control, const char *schema, ZQQualifierStruct *qualifier, ZQSortList *sort,
       ZQEntryListList *entries, ZQStatusList *status) {
        return Through(status, [&](ZQStatusList *own) {
            return ZQGetListEntry(control, const_cast<char *>(schema), qualifier, nullptr, sort, 0,
                                  0, FALSE, entries, nullptr, own);
        });
    },
    [](ZQControlStruct *control, const char *schema, ZQEntryIdList *entryId,
       ZQInternalIdList *fields, ZQFieldValueList *values, ZQStatusList *status) {
        return Through(status, [&](ZQStatusList *own) {
            return ZQGetEntry(control, const_cast<char *>(schema), entryId, fields, values, own);
        });
    },
};

zq::Seam<ZqQueryServerOps> gOps(&kOwn);

// The password forms of SQL menu commands are the version converters' own.
const ZqSqlMenuPasswordOps kOwnPasswords = {
    ZqSqlMenuLegacyForCommand,
    ZqSqlMenuCipherFromLegacy,
    ZqSqlMenuLegacyFromCipher,
};

zq::Seam<ZqSqlMenuPasswordOps> gPasswords(&kOwnPasswords);

}  // namespace

extern "C" {

const ZqQueryServerOps *ZqQueryServer(void) {
    return gOps.Get();
}
const ZqQueryServerOps *ZqSetQueryServerOps(const ZqQueryServerOps *ops) {
    return gOps.Set(ops);
}

const ZqSqlMenuPasswordOps *ZqSqlMenuPasswords(void) {
    return gPasswords.Get();
}
const ZqSqlMenuPasswordOps *ZqSetSqlMenuPasswordOps(const ZqSqlMenuPasswordOps *ops) {
    return gPasswords.Set(ops);
}

}  // extern "C"
