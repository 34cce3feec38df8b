// The command-file grammar as data: one row per recorded call (printed name, mnemonic, header
// form, argument items) and the one writer that walks a row. The typed command writers of the
// calls are thin entries into it. Some rows keep names the replay driver already expects (the
// assignment codecs print the qualifier codecs' names); those are not told apart on replay.
#include <string.h>

#include "recorder/call_grammar.h"
#include "recorder/recorder.h"

namespace {

using I = ZQLogItem;
constexpr ZQLogHeader kNone = ZQ_LOG_HEADER_NONE, kName = ZQ_LOG_HEADER_NAME,
                      kNumber = ZQ_LOG_HEADER_NUMBER, kCommand = ZQ_LOG_HEADER_COMMAND;
constexpr I N = ZQ_LOG_ITEM_NUMBER, SN = ZQ_LOG_ITEM_SIGNED, S = ZQ_LOG_ITEM_CHAR,
            B = ZQ_LOG_ITEM_BOOLEAN, P = ZQ_LOG_ITEM_PRESENCE, OS = ZQ_LOG_ITEM_OPT_CHAR,
            UP = ZQ_LOG_ITEM_USER_AND_PASSWORD, EMPTY = ZQ_LOG_ITEM_EMPTY_LINE,
            FILE_ = ZQ_LOG_ITEM_FILE, Q = ZQ_LOG_ITEM_QUALIFIER,
            FVOA = ZQ_LOG_ITEM_FIELD_VALUE_OR_ARITH, VAL = ZQ_LOG_ITEM_VALUE_STRUCT,
            IDS = ZQ_LOG_ITEM_INTERNAL_ID_LIST, OIDS = ZQ_LOG_ITEM_OPT_INTERNAL_ID_LIST,
            EID = ZQ_LOG_ITEM_ENTRY_ID_LIST, EIDS = ZQ_LOG_ITEM_ENTRY_ID_LIST_LIST,
            NAMES = ZQ_LOG_ITEM_NAME_LIST, ONAMES = ZQ_LOG_ITEM_OPT_NAME_LIST,
            TSL = ZQ_LOG_ITEM_TIMESTAMP_LIST, SIRL = ZQ_LOG_ITEM_SERVER_INFO_REQUEST_LIST,
            FTRL = ZQ_LOG_ITEM_FULL_TEXT_INFO_REQUEST_LIST, SIL = ZQ_LOG_ITEM_SERVER_INFO_LIST,
            FVL = ZQ_LOG_ITEM_FIELD_VALUE_LIST, PROPS = ZQ_LOG_ITEM_PROP_LIST,
            SORT = ZQ_LOG_ITEM_SORT_LIST, ELF = ZQ_LOG_ITEM_ENTRY_LIST_FIELD_LIST,
            OPROPS = ZQ_LOG_ITEM_OPT_PROP_LIST, ON = ZQ_LOG_ITEM_OPT_NUMBER,
            T = ZQ_LOG_ITEM_LONG_TEXT, OT = ZQ_LOG_ITEM_OPT_LONG_TEXT,
            CTL = ZQ_LOG_ITEM_CONTAINER_TYPE_LIST, RTL = ZQ_LOG_ITEM_REFERENCE_TYPE_LIST,
            COL = ZQ_LOG_ITEM_CONTAINER_OWNER_LIST, DIARY = ZQ_LOG_ITEM_DIARY_LIST,
            SHL = ZQ_LOG_ITEM_STATUS_HISTORY_LIST, FTIL = ZQ_LOG_ITEM_FULL_TEXT_INFO_LIST,
            LR = ZQ_LOG_ITEM_LOCALIZED_REQUEST, STYPE = ZQ_LOG_ITEM_SCHEMA_TYPE,
            SIGNALS = ZQ_LOG_ITEM_SIGNAL_LIST, ASSIGN = ZQ_LOG_ITEM_ASSIGNMENT;

template <typename... Items>
constexpr ZQLogCallRow Row(const char *call, const char *printed, const char *mnemonic,
                           ZQLogHeader header, Items... items) {
    static_assert(sizeof...(Items) <= ZQ_LOG_MAX_ITEMS);
    return ZQLogCallRow{call, printed, mnemonic, header, sizeof...(Items), {items...}, 0};
}
// Most calls print their own name.
template <typename... Items>
constexpr ZQLogCallRow Own(const char *call, const char *mnemonic, ZQLogHeader header,
                           Items... items) {
    return Row(call, call, mnemonic, header, items...);
}
// A row some of whose lines do not replay to the caller's argument.
constexpr ZQLogCallRow Unreplayed(ZQLogCallRow row, unsigned lines) {
    row.unreplayed = lines;
    return row;
}
constexpr unsigned kHeaderLine = ZQ_LOG_UNREPLAYED_HEADER;

const ZQLogCallRow kRows[] = {
    // sessions and settings
    Own("ZQInitialization", "init", kNone),
    Own("ZQTermination", "term", kNone),
    Own("ZQGetListServer", "svr", kNone),
    Own("ZQVerifyUser", "ver", kNone),
    Own("ZQCloseNetworkConnections", "cnc", kNone),
    Own("ZQGetSessionConfiguration", "gsc", kNone, N),
    Own("ZQSetSessionConfiguration", "ssc", kNone, N, VAL),
    // server information
    Own("ZQGetServerInfo", "gsi", kNone, SIRL),
    Own("ZQSetServerInfo", "ssi", kNone, SIL),
    Own("ZQGetServerStatistics", "gss", kNone, SIRL),
    Own("ZQGetFullTextInfo", "gft", kNone, FTRL),
    Own("ZQSetFullTextInfo", "sft", kNone, FTIL),
    Own("ZQGetLocalizedValue", "glv", kNone, LR, P, P),
    Own("ZQGetServerCharSet", "gscs", kName),
    Own("ZQGetClientCharSet", "gccs", kName),
    // entries
    Own("ZQGetEntry", "ge", kName, EID, IDS),
    Own("ZQGetMultipleEntries", "gme", kName, EIDS, IDS),
    Own("ZQSetEntry", "se", kName, EID, FVL, N, N),
    Own("ZQCreateEntry", "ce", kName, FVL),
    Own("ZQDeleteEntry", "de", kName, EID, N),
    Own("ZQMergeEntry", "me", kName, FVL, N, Q, N),
    Own("ZQGetListEntry", "gle", kName, Q, ELF, SORT, N, N, P, B),
    Own("ZQGetListEntryWithFields", "glewf", kName, Q, ELF, SORT, N, N, P, B),
    Own("ZQGetOneEntryWithFields", "goewf", kName, Q, ELF, SORT, P, B),
    Own("ZQGetListEntryBlocks", "gleb", kName, Q, ELF, SORT, N, N, N, P, P, B),
    Own("ZQGetEntryStatistics", "stat", kName, Q, FVOA, EMPTY, N, IDS),
    Own("ZQServiceEntry", "sve", kName, EID, FVL, IDS),
    Own("ZQSetGetEntry", "sge", kName, EID, FVL, N, N, IDS),
    Row("ZQLoadZQQualifierStruct", "ZQLoadQualifierStruct", "lqs", kName, S, S),
    Own("ZQGetCacheEvent", "gce", kNone, IDS, N),
    Own("ZQXMLCreateEntry", "xmlce", kNone),
    Own("ZQXMLSetEntry", "xmlse", kNone),
    Own("ZQXMLGetEntry", "xmlge", kNone),
    Own("ZQXMLServiceEntry", "xmlsve", kNone),
    Own("ZQXMLDeleteEntry", "xmlde", kNone),
    Own("ZQBeginBulkEntryTransaction", "bbet", kNone),
    Own("ZQEndBulkEntryTransaction", "ebet", kNumber),
    // forms and fields
    Own("ZQGetListSchema", "gls", kNumber, STYPE, IDS, PROPS),
    Own("ZQGetListSchemaWithAlias", "glsa", kNumber, STYPE, S, IDS),
    Own("ZQGetSchema", "gs", kName),
    Own("ZQDeleteSchema", "ds", kName, N, S, S),
    Own("ZQGetField", "gsf", kName, N),
    Own("ZQDeleteField", "dsf", kName, N, N),
    Own("ZQGetListField", "glsf", kName, N, N, PROPS),
    Own("ZQGetMultipleFields", "gmsf", kName, IDS),
    Own("ZQDeleteMultipleFields", "dmsf", kName, IDS, N),
    // workflow objects: get and delete by name, list and get-multiple by time
    Own("ZQGetCharMenu", "gc", kName),
    Own("ZQDeleteCharMenu", "dc", kName, N, S, S),
    Own("ZQGetListCharMenu", "glc", kNumber),
    Own("ZQGetMultipleCharMenus", "gmc", kNumber, NAMES),
    Own("ZQGetFilter", "gf", kName),
    Own("ZQDeleteFilter", "df", kName, N, S, S),
    Own("ZQGetListFilter", "glf", kNone, OS, N),
    Own("ZQGetMultipleFilters", "gmf", kNumber, NAMES),
    Own("ZQGetActiveLink", "gal", kName),
    Own("ZQDeleteActiveLink", "dal", kName, N, S, S),
    Own("ZQGetListActiveLink", "glal", kNone, OS, N),
    Own("ZQGetMultipleActiveLinks", "gmal", kNumber, NAMES),
    Own("ZQGetEscalation", "ges", kName),
    Own("ZQDeleteEscalation", "des", kName, N, S, S),
    Own("ZQGetListEscalation", "gles", kNone, OS, N),
    Own("ZQGetMultipleEscalations", "gmes", kNumber, NAMES),
    Own("ZQDeleteContainer", "dco", kName, N, S, S),
    Own("ZQGetAssociation", "ga", kName),
    Own("ZQDeleteAssociation", "da", kName, N, S, S),
    Own("ZQGetListAssociation", "gla", kNumber, OS, N, N, N, N, PROPS),
    Own("ZQGetMultipleAssociations", "gma", kNumber, NAMES, N),
    Own("ZQGetImage", "gi", kName),
    Own("ZQDeleteImage", "di", kName, B, S, S),
    Own("ZQGetMultipleImages", "gmi", kNumber, ONAMES),
    Own("ZQGetObjectChangeTimes", "goct", kNone),
    // containers and entry points
    Own("ZQGetContainer", "gco", kName, RTL),
    Own("ZQGetListContainer", "glco", kNumber, CTL, N, COL),
    Own("ZQGetMultipleContainers", "gmco", kNumber, NAMES, CTL, N, COL, RTL),
    Own("ZQGetMultipleEntryPoints", "gmep", kNone, N, NAMES, RTL, S, N, N),
    // views
    Own("ZQCreateVUI", "cv", kName, N, S, S, N, PROPS, T, S, T, PROPS),
    Own("ZQSetVUI", "sv", kName, N, OS, OS, ON, OPROPS, OT, OS, OT, PROPS),
    Own("ZQGetVUI", "gv", kName, N),
    Own("ZQDeleteVUI", "dv", kName, N),
    Own("ZQGetListVUI", "glsv", kName, N, PROPS),
    Own("ZQGetMultipleVUIs", "gmv", kName, OIDS, N),
    // users, groups, roles, application states
    Own("ZQGetListGroup", "glg", kNone, UP),
    Own("ZQGetListRole", "glr", kName, UP),
    Own("ZQGetApplicationState", "gas", kName),
    Own("ZQSetApplicationState", "sas", kName, S),
    Own("ZQGetListApplicationState", "glas", kNone),
    Own("ZQGetListUser", "glu", kNumber, N),
    // SQL, processes and support files
    // The command text of a redirected "+" command has its password masked.
    Unreplayed(Own("ZQGetListSQL", "glsql", kCommand, N, P), kHeaderLine),
    Unreplayed(Own("ZQExecuteProcess", "proc", kCommand, P), kHeaderLine),
    Own("ZQGetListSQLForActiveLink", "sqlal", kNone, S, N, SN, SN, FVL, FVL, N, P, P),
    Own("ZQExecuteProcessForActiveLink", "epal", kNone, S, N, SN, N, N, FVL, FVL, P, B),
    Own("ZQGetSupportFile", "gfl", kNone, N, S, N, N, FILE_),
    Own("ZQSetSupportFile", "sfl", kNone, N, S, N, N, FILE_),
    Own("ZQDeleteSupportFile", "dfl", kNone, N, S, N, N),
    // alerts
    Own("ZQRegisterForAlerts", "rfa", kNumber, N),
    Own("ZQDeregisterForAlerts", "dfa", kNumber),
    Own("ZQGetListAlertUser", "glau", kNone),
    Own("ZQGetAlertCount", "gac", kNone, Q),
    Own("ZQDecodeAlertMessage", "dcam", kNone, S),
    Own("ZQCreateAlertEvent", "cae", kName, S, N, S, S, S, S),
    // diary and status-history texts
    Own("ZQEncodeDiary", "ecdia", kNone, DIARY),
    Own("ZQEncodeStatusHistory", "echst", kNone, SHL),
    // qualifier and assignment texts
    Own("ZQDecodeZQQualifierStruct", "dcqal", kName),
    Own("ZQEncodeZQQualifierStruct", "ecqal", kNone, Q),
    Row("ZQDecodeZQAssignStruct", "ZQDecodeZQQualifierStruct", "dcasn", kName),
    Row("ZQEncodeZQAssignStruct", "ZQEncodeZQQualifierStruct", "ecasn", kNone, ASSIGN),
    // external candidates, currencies
    Own("ZQGetListExtSchemaCandidates", "glxsc", kNumber),
    // server administration
    Own("ZQSignal", "sig", kNone, SIGNALS),
    Own("ZQGetMultipleCurrencyRatioSets", "gmcrs", kNone, TSL),
    Own("ZQGetCurrencyRatio", "gcr", kNone, S, S, S),
    Own("ZQValidateFormCache", "vfc", kName, N, N, N),
};

}  // namespace

extern "C" {

const ZQLogCallRow *ZQLogCallRows(unsigned int *count) {
    if (count) *count = static_cast<unsigned>(sizeof kRows / sizeof kRows[0]);
    return kRows;
}

const ZQLogCallRow *ZQLogFindCall(const char *call) {
    for (const auto &row : kRows)
        if (call && strcmp(row.call, call) == 0) return &row;
    return nullptr;
}

const ZQLogCallRow *ZQLogFindMnemonic(const char *mnemonic) {
    for (const auto &row : kRows)
        if (mnemonic && strcmp(row.mnemonic, mnemonic) == 0) return &row;
    return nullptr;
}

ZQLogItem ZQLogFlaggedItem(ZQLogItem item) {
    switch (item) {
        case ZQ_LOG_ITEM_OPT_CHAR:
            return ZQ_LOG_ITEM_CHAR;
        case ZQ_LOG_ITEM_OPT_NUMBER:
            return ZQ_LOG_ITEM_NUMBER;
        case ZQ_LOG_ITEM_OPT_LONG_TEXT:
            return ZQ_LOG_ITEM_LONG_TEXT;
        case ZQ_LOG_ITEM_OPT_QUALIFIER:
            return ZQ_LOG_ITEM_QUALIFIER;
        case ZQ_LOG_ITEM_OPT_INTERNAL_ID_LIST:
            return ZQ_LOG_ITEM_INTERNAL_ID_LIST;
        case ZQ_LOG_ITEM_OPT_NAME_LIST:
            return ZQ_LOG_ITEM_NAME_LIST;
        case ZQ_LOG_ITEM_OPT_PROP_LIST:
            return ZQ_LOG_ITEM_PROP_LIST;
        default:
            return ZQ_LOG_ITEM_COUNT;
    }
}

ZQBoolean ZQLogItemTakesArgument(ZQLogItem item) {
    return item != ZQ_LOG_ITEM_EMPTY_LINE && item != ZQ_LOG_ITEM_FILE;
}

ZQBoolean ZQLogRecordsProcessForActiveLink(const char *actlinkName, unsigned int actionIndex) {
    static const char *const kReserved[] = {"MorvelDeleteAlert", "MorvelApplicationCommand",
                                            "MorvelDeleteUserCentralFile"};
    if (actionIndex != 9999 || actlinkName == nullptr || actlinkName[0] == '\0') return TRUE;
    for (const char *name : kReserved)
        if (strcmp(actlinkName + 1, name) == 0) return FALSE;
    return TRUE;
}

void ZQLogWriteCall(const ZQLogCallRow *row, const void *const *args) {
    if (row == nullptr) return;
    switch (row->header) {
        case ZQ_LOG_HEADER_NONE:
            LogPrintCommand(row->printed, row->mnemonic);
            break;
        case ZQ_LOG_HEADER_NAME:
            LogPrintCommandWithName(row->printed, row->mnemonic,
                                    static_cast<const char *>(args ? args[0] : nullptr));
            break;
        case ZQ_LOG_HEADER_COMMAND:
            LogPrintCommandWithCommandText(row->printed, row->mnemonic,
                                           static_cast<const char *>(args ? args[0] : nullptr));
            break;
        case ZQ_LOG_HEADER_NUMBER: {
            auto *n = static_cast<const unsigned *>(args ? args[0] : nullptr);
            LogPrintCommandWithNumber(row->printed, row->mnemonic, n ? *n : 0);
            break;
        }
    }
    for (unsigned i = 0; i < row->numItems; ++i) {
        const void *a = args ? args[i + 1] : nullptr;
        auto text = static_cast<const char *>(a);
        auto number = static_cast<const unsigned *>(a);
        ZQLogItem item = row->items[i];
        if (ZQLogItem carried = ZQLogFlaggedItem(item); carried != ZQ_LOG_ITEM_COUNT) {
            LogPrintBooleanLine(a != nullptr);
            if (a == nullptr) continue;
            item = carried;
        }
        switch (item) {
            case ZQ_LOG_ITEM_NUMBER:
                LogPrintNumberLine(number ? *number : 0);
                break;
            case ZQ_LOG_ITEM_SIGNED:
                LogPrint("%d\n", a ? *static_cast<const int *>(a) : 0);
                break;
            case ZQ_LOG_ITEM_CHAR:
                LogPrintCharLine(text);
                break;
            case ZQ_LOG_ITEM_LONG_TEXT:
                LogTruncateChar(text);
                break;
            case ZQ_LOG_ITEM_BOOLEAN:
                LogPrintBooleanLine(a ? *static_cast<const ZQBoolean *>(a) : FALSE);
                break;
            case ZQ_LOG_ITEM_PRESENCE:
                LogPrintBooleanLine(a != nullptr);
                break;
            case ZQ_LOG_ITEM_USER_AND_PASSWORD:
                LogBooleanChar(text);
                if (text) LogPrintCharLine(ZQ_LOG_PASSWORD_TEXT);
                break;
            case ZQ_LOG_ITEM_EMPTY_LINE:
                LogPrintEmptyLine();
                break;
            case ZQ_LOG_ITEM_FILE:
                LogPrintCharLine(ZQ_LOG_FILE_TEXT);
                break;
            case ZQ_LOG_ITEM_QUALIFIER:
                LogQualifierStruct(static_cast<const ZQQualifierStruct *>(a));
                break;
            case ZQ_LOG_ITEM_FIELD_VALUE_OR_ARITH:
                LogFieldValueOrArithStruct(static_cast<const ZQFieldValueOrArithStruct *>(a));
                break;
            case ZQ_LOG_ITEM_VALUE_STRUCT:
                LogValueStruct(static_cast<const ZQValueStruct *>(a));
                break;
            case ZQ_LOG_ITEM_INTERNAL_ID_LIST:
                LogInternalIdList(static_cast<const ZQInternalIdList *>(a));
                break;
            case ZQ_LOG_ITEM_ENTRY_ID_LIST:
                LogEntryIdList(static_cast<const ZQEntryIdList *>(a));
                break;
            case ZQ_LOG_ITEM_ENTRY_ID_LIST_LIST:
                LogEntryIdListList(static_cast<const ZQEntryIdListList *>(a));
                break;
            case ZQ_LOG_ITEM_NAME_LIST:
                LogNameList(static_cast<const ZQNameList *>(a));
                break;
            case ZQ_LOG_ITEM_TIMESTAMP_LIST:
                LogTimestampList(static_cast<const ZQTimestampList *>(a));
                break;
            case ZQ_LOG_ITEM_SERVER_INFO_REQUEST_LIST:
                LogServerInfoRequestList(static_cast<const ZQServerInfoRequestList *>(a));
                break;
            case ZQ_LOG_ITEM_FULL_TEXT_INFO_REQUEST_LIST:
                LogFullTextInfoRequestList(static_cast<const ZQFullTextInfoRequestList *>(a));
                break;
            case ZQ_LOG_ITEM_SERVER_INFO_LIST:
                LogServerInfoList(static_cast<const ZQServerInfoList *>(a));
                break;
            case ZQ_LOG_ITEM_FIELD_VALUE_LIST:
                LogFieldValueList(static_cast<const ZQFieldValueList *>(a));
                break;
            case ZQ_LOG_ITEM_PROP_LIST:
                LogPropList(static_cast<const ZQPropList *>(a));
                break;
            case ZQ_LOG_ITEM_SORT_LIST:
                LogSortList(static_cast<const ZQSortList *>(a));
                break;
            case ZQ_LOG_ITEM_ENTRY_LIST_FIELD_LIST:
                LogEntryListFieldList(static_cast<const ZQEntryListFieldList *>(a));
                break;
            case ZQ_LOG_ITEM_CONTAINER_TYPE_LIST:
                LogContainerTypeList(static_cast<const ZQContainerTypeList *>(a));
                break;
            case ZQ_LOG_ITEM_REFERENCE_TYPE_LIST:
                LogReferenceTypeList(static_cast<const ZQReferenceTypeList *>(a));
                break;
            case ZQ_LOG_ITEM_CONTAINER_OWNER_LIST:
                LogContainerOwnerList(static_cast<const ZQContainerOwnerObjList *>(a));
                break;
            case ZQ_LOG_ITEM_DIARY_LIST:
                LogDiaryList(static_cast<const ZQDiaryList *>(a));
                break;
            case ZQ_LOG_ITEM_STATUS_HISTORY_LIST:
                LogStatusHistoryList(static_cast<const ZQStatusHistoryList *>(a));
                break;
            case ZQ_LOG_ITEM_FULL_TEXT_INFO_LIST:
                LogFullTextInfoList(static_cast<const ZQFullTextInfoList *>(a));
                break;
            case ZQ_LOG_ITEM_LOCALIZED_REQUEST:
                LogLocalizedRequestStruct(static_cast<const ZQLocalizedRequestStruct *>(a));
                break;
            case ZQ_LOG_ITEM_SCHEMA_TYPE: {
                auto *t = static_cast<const ZQLogSchemaType *>(a);
                unsigned type = t ? t->schemaType : 0;
                LogPrintNumberLine(type >= 1024 ? type - 1024 : type);
                LogPrintBooleanLine(type >= 1024);
                unsigned base = type >= 1024 ? type - 1024 : type;
                if (base == 4 || base == 5) LogPrintCharLine(t ? t->name : nullptr);
                break;
            }
            case ZQ_LOG_ITEM_SIGNAL_LIST:
                LogSignalList(static_cast<const ZQSignalList *>(a));
                break;
            case ZQ_LOG_ITEM_ASSIGNMENT:
                LogAssignStruct(static_cast<const ZQAssignStruct *>(a));
                break;
            default:
                break;
        }
    }
}

}  // extern "C"
