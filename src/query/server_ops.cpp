// The query layer's server operations as the layer starts: none of them reaches a server (this
// layer may not call the exported calls above it); the call layer installs the table of calls.
#include <zq/messages.h>

#include "base/seam.h"
#include "query/server_ops.h"
#include "status/status.h"
#include "versions/password_forms.h"

namespace {

int NotSupported(ZQStatusList *status, const char *what) {
    return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_CALL_NOT_SUPPORTED, what);
}

// Until the call layer installs its table (src/api, before main) every read fails as not
// supported, naming what was asked.
const ZqQueryServerOps kOwn = {
    [](ZQControlStruct *, const char *, ZQInternalIdList *, ZQStatusList *status) {
        return NotSupported(status, "field ids");
    },
    [](ZQControlStruct *, const char *, ZQInternalIdList *, ZQStatusList *status) {
        return NotSupported(status, "view ids");
    },
    [](ZQControlStruct *, const char *, ZQInternalId, ZQPropList *, ZQStatusList *status) {
        return NotSupported(status, "view properties");
    },
    [](ZQControlStruct *, const char *, ZQInternalId, char *, unsigned int *, ZQFieldLimitStruct *,
       ZQDisplayInstanceList *, ZQStatusList *status) { return NotSupported(status, "field"); },
    [](ZQControlStruct *, const char *, const char *, ZQGroupInfoList *, ZQStatusList *status) {
        return NotSupported(status, "groups");
    },
    [](ZQControlStruct *, ZQServerInfoRequestList *, ZQServerInfoList *, ZQStatusList *status) {
        return NotSupported(status, "server information");
    },
    [](ZQControlStruct *, unsigned int, const char *, ZQInternalId, ZQInternalId,
       ZQStatusList *status) { return NotSupported(status, "delete support file"); },
    [](ZQControlStruct *, unsigned int, const char *, ZQInternalId, ZQInternalId, FILE *,
       ZQStatusList *status) { return NotSupported(status, "set support file"); },
    [](ZQControlStruct *, const char *, char **, ZQStatusList *status) {
        return NotSupported(status, "export file");
    },
    [](ZQControlStruct *, ZQCharMenuQueryStruct *, unsigned int, ZQCharMenuList *, unsigned int *,
       ZQStatusList *status) { return NotSupported(status, "query menu"); },
    [](ZQControlStruct *, const char *, ZQValueListList *, ZQStatusList *status) {
        return NotSupported(status, "SQL");
    },
    [](ZQControlStruct *, ZQCharMenuSSStruct *, ZQCharMenuStruct *, ZQStatusList *status) {
        return NotSupported(status, "search-style menu");
    },
    [](ZQControlStruct *, ZQCharMenuStruct *, ZQCharMenuStruct *, ZQStatusList *status) {
        return NotSupported(status, "data-dictionary menu");
    },
    [](ZQControlStruct *, const char *, const ZQInternalIdList *, ZQBooleanList *, ZQNameList *,
       ZQUnsignedIntList *, ZQFieldLimitList *, ZQDisplayInstanceListList *,
       ZQStatusList *status) { return NotSupported(status, "several fields"); },
    [](ZQControlStruct *, const char *, ZQQualifierStruct *, ZQSortList *, ZQEntryListList *,
       ZQStatusList *status) { return NotSupported(status, "entries"); },
    [](ZQControlStruct *, const char *, ZQEntryIdList *, ZQInternalIdList *, ZQFieldValueList *,
       ZQStatusList *status) { return NotSupported(status, "entry"); },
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
