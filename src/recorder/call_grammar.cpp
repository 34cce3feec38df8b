// The command-file grammar as data: one row per recorded call (printed name, mnemonic, header
// form, argument items) and the one writer that walks a row. The typed command writers of the
// calls are thin entries into it. Some rows keep names the replay driver already expects (the
// assignment codecs print the qualifier codecs' names); those are not told apart on replay.
#include <string.h>

#include "recorder/call_grammar.h"
#include "recorder/recorder.h"

namespace {

using I = ZqLogItem;
constexpr ZqLogHeader kNone = ZQ_LOG_HEADER_NONE, kName = ZQ_LOG_HEADER_NAME,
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
            SIGNALS = ZQ_LOG_ITEM_SIGNAL_LIST, ASSIGN = ZQ_LOG_ITEM_ASSIGNMENT,
            DT = ZQ_LOG_ITEM_DATA_TYPE, VLINES = ZQ_LOG_ITEM_VALUE_LINES,
            LIMIT = ZQ_LOG_ITEM_FIELD_LIMIT, TVAL = ZQ_LOG_ITEM_TYPED_VALUE,
            TLIMIT = ZQ_LOG_ITEM_TYPED_LIMIT, LOC = ZQ_LOG_ITEM_LOCATOR,
            COMPOUND = ZQ_LOG_ITEM_COMPOUND_SCHEMA, PERMS = ZQ_LOG_ITEM_PERMISSION_LIST,
            INDEXES = ZQ_LOG_ITEM_INDEX_LIST, ARCHIVE = ZQ_LOG_ITEM_ARCHIVE_INFO,
            FOLLOW = ZQ_LOG_ITEM_ASSOCIATIONS_TO_FOLLOW, AUDIT = ZQ_LOG_ITEM_AUDIT_INFO,
            FMAP = ZQ_LOG_ITEM_FIELD_MAPPING, FMAPS = ZQ_LOG_ITEM_FIELD_MAPPING_LIST,
            FMAPP = ZQ_LOG_ITEM_FIELD_MAPPING_PTR_LIST, DISP = ZQ_LOG_ITEM_DISPLAY_INSTANCE_LIST,
            DISPP = ZQ_LOG_ITEM_DISPLAY_INSTANCE_PTR_LIST, NAMEP = ZQ_LOG_ITEM_NAME_PTR_LIST,
            ACCP = ZQ_LOG_ITEM_ACCESS_NAME_PTR_LIST, TEXTS = ZQ_LOG_ITEM_TEXT_STRING_LIST,
            UINTS = ZQ_LOG_ITEM_UNSIGNED_INT_LIST, UINTP = ZQ_LOG_ITEM_UNSIGNED_INT_PTR_LIST,
            BOOLS = ZQ_LOG_ITEM_BOOLEAN_LIST, VALP = ZQ_LOG_ITEM_VALUE_PTR_LIST,
            PERMP = ZQ_LOG_ITEM_PERMISSION_LIST_PTR_LIST, LIMITP = ZQ_LOG_ITEM_FIELD_LIMIT_PTR_LIST,
            STYPES = ZQ_LOG_ITEM_SCHEMA_TYPE_LIST, FORMS_OR_ALL = ZQ_LOG_ITEM_SCHEMA_LIST_OR_ALL,
            IMAGE = ZQ_LOG_ITEM_IMAGE_DATA, REFS = ZQ_LOG_ITEM_REFERENCES,
            REFL = ZQ_LOG_ITEM_REFERENCE_LIST, MENU = ZQ_LOG_ITEM_CHAR_MENU,
            SSMENU = ZQ_LOG_ITEM_SEARCH_MENU, WFC = ZQ_LOG_ITEM_WORKFLOW_CONNECT,
            FACTS = ZQ_LOG_ITEM_FILTER_ACTION_LIST, ALACTS = ZQ_LOG_ITEM_ACTIVE_LINK_ACTION_LIST,
            ESCTM = ZQ_LOG_ITEM_ESCALATION_TIME, EXPORT = ZQ_LOG_ITEM_EXPORT_ITEMS,
            ITEMS = ZQ_LOG_ITEM_STRUCT_ITEM_LIST, LOCK = ZQ_LOG_ITEM_WORKFLOW_LOCK,
            OVER = ZQ_LOG_ITEM_OVERLAID, OVERPAIR = ZQ_LOG_ITEM_OVERLAY_PAIR,
            ATYPE = ZQ_LOG_ITEM_ASSOCIATION_TYPE, AMAP = ZQ_LOG_ITEM_ASSOCIATION_MAPPING,
            AFORMS = ZQ_LOG_ITEM_ASSOCIATION_FORMS, AQUAL = ZQ_LOG_ITEM_ASSOCIATION_FORM_QUALIFIER,
            NZ = ZQ_LOG_ITEM_NONZERO_NUMBER, NEWAFORM = ZQ_LOG_ITEM_NEW_ASSOCIATION_FORM_NAME,
            NEWAQUAL = ZQ_LOG_ITEM_NEW_ASSOCIATION_QUALIFIER,
            NEWAMAP = ZQ_LOG_ITEM_NEW_ASSOCIATION_MAPPING, LRL = ZQ_LOG_ITEM_LOCALIZED_REQUEST_LIST,
            MQ = ZQ_LOG_ITEM_MULTI_QUALIFIER, MFUNCS = ZQ_LOG_ITEM_MULTI_FUNC_LIST,
            MSORT = ZQ_LOG_ITEM_MULTI_SORT_LIST, OQ = ZQ_LOG_ITEM_OPT_QUALIFIER;

// "F", or "T" and the item; "T" and the item when given, else nothing.
constexpr I F(I item) {
    return static_cast<I>(item | ZQ_LOG_ITEM_FLAGGED);
}
constexpr I G(I item) {
    return static_cast<I>(item | ZQ_LOG_ITEM_IF_GIVEN);
}
constexpr unsigned Item(unsigned i) {
    return ZQ_LOG_UNREPLAYED_ITEM(i);
}

template <typename... Items>
constexpr ZqLogCallRow Row(const char *call, const char *printed, const char *mnemonic,
                           ZqLogHeader header, Items... items) {
    static_assert(sizeof...(Items) <= ZQ_LOG_MAX_ITEMS);
    return ZqLogCallRow{call, printed, mnemonic, header, sizeof...(Items), {items...}, 0};
}
// Most calls print their own name.
template <typename... Items>
constexpr ZqLogCallRow Own(const char *call, const char *mnemonic, ZqLogHeader header,
                           Items... items) {
    return Row(call, call, mnemonic, header, items...);
}
// A row some of whose lines do not replay to the caller's argument.
constexpr ZqLogCallRow Unreplayed(ZqLogCallRow row, unsigned lines) {
    row.unreplayed = lines;
    return row;
}
constexpr unsigned kHeaderLine = ZQ_LOG_UNREPLAYED_HEADER;

const ZqLogCallRow kRows[] = {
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
    Own("ZQGetMultipleLocalizedValues", "gmlv", kNone, LRL, P, P),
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
    Own("ZQGetEntryBLOB", "geb", kName, EID, N, LOC),
    Own("ZQGetEntryStatistics", "stat", kName, Q, FVOA, EMPTY, N, IDS),
    Own("ZQServiceEntry", "sve", kName, EID, FVL, IDS),
    Own("ZQSetGetEntry", "sge", kName, EID, FVL, N, N, IDS),
    // The multi-form query prints the name of its writer and has no name in its header.
    Row("ZQGetListEntryWithMultiSchemaFields", "LogGetListEntryWithMultiSchemaFields", "glewmsf",
        kName, MQ, MFUNCS, MSORT, N, N, P, B),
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
    Own("ZQSetSchema", "ss", kName, OS, F(COMPOUND), F(PERMS), OIDS, F(ELF), F(SORT), F(INDEXES),
        F(ARCHIVE), FOLLOW, F(AUDIT), OS, OT, OS, OT, OPROPS, S, S),
    // Archive and audit information are "T" and the record, or nothing at all.
    Unreplayed(Own("ZQCreateSchema", "cs", kName, COMPOUND, PERMS, IDS, ELF, SORT, INDEXES,
                   G(ARCHIVE), FOLLOW, G(AUDIT), S, T, S, T, PROPS, S, S),
               Item(6) | Item(8)),
    Own("ZQGetMultipleSchemas", "gms", kNumber, F(STYPES), OIDS, ONAMES),
    Own("ZQGetMultipleExtFieldCandidates", "gmxfc", kNone, COMPOUND),
    Own("ZQSetField", "ssf", kName, N, DT, OS, F(FMAP), ON, ON, ON, F(VLINES), F(PERMS), F(LIMIT),
        F(DISP), OT, OS, OT),
    Own("ZQSetMultipleFields", "smsf", kName, IDS, F(NAMEP), F(FMAPP), F(UINTP), F(UINTP), F(UINTP),
        F(VALP), F(PERMP), F(LIMITP), F(DISPP), F(TEXTS), F(ACCP), F(TEXTS), F(UINTS)),
    Own("ZQCreateField", "csf", kName, N, B, S, DT, N, N, N, TVAL, PERMS, TLIMIT, DISP, T, S, T,
        FMAP, PROPS),
    Own("ZQCreateMultipleFields", "cmsf", kName, IDS, BOOLS, F(NAMEP), FMAPS, UINTS, UINTS, UINTS,
        UINTS, F(VALP), F(PERMP), F(LIMITP), F(DISPP), F(TEXTS), F(ACCP), F(TEXTS)),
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
    Own("ZQSetCharMenu", "sc", kName, OS, ON, F(MENU), OT, OS, OT, OPROPS, S, S),
    Own("ZQCreateCharMenu", "cc", kName, N, MENU, T, S, T, PROPS, S, S),
    Own("ZQExpandCharMenu", "ec", kNone, MENU),
    Own("ZQExpandSSMenu", "essm", kNone, SSMENU),
    Own("ZQGetMultipleCharMenus", "gmc", kNumber, NAMES),
    Own("ZQGetFilter", "gf", kName),
    Own("ZQDeleteFilter", "df", kName, N, S, S),
    Own("ZQGetListFilter", "glf", kNone, OS, N),
    Own("ZQSetFilter", "sf", kName, OS, ON, WFC, ON, ON, OQ, F(FACTS), F(FACTS), OT, OS, OT, OPROPS,
        ON, OS, S, S),
    Own("ZQCreateFilter", "cf", kName, N, WFC, N, N, Q, FACTS, FACTS, T, S, T, PROPS, N, S, S, S),
    Own("ZQGetMultipleFilters", "gmf", kNumber, NAMES),
    Own("ZQGetActiveLink", "gal", kName),
    Own("ZQDeleteActiveLink", "dal", kName, N, S, S),
    Own("ZQGetListActiveLink", "glal", kNone, OS, N),
    Own("ZQSetActiveLink", "sal", kName, OS, ON, WFC, OIDS, ON, ON, ON, ON, OQ, F(ALACTS),
        F(ALACTS), OT, OS, OT, OPROPS, ON, OS, S, S),
    Own("ZQCreateActiveLink", "cal", kName, N, WFC, IDS, N, N, N, N, Q, ALACTS, ALACTS, T, S, T,
        PROPS, N, S, S, S),
    Own("ZQGetMultipleActiveLinks", "gmal", kNumber, NAMES),
    Own("ZQGetEscalation", "ges", kName),
    Own("ZQDeleteEscalation", "des", kName, N, S, S),
    Own("ZQGetListEscalation", "gles", kNone, OS, N),
    Own("ZQSetEscalation", "ses", kName, OS, F(ESCTM), WFC, ON, OQ, F(FACTS), F(FACTS), OT, OS, OT,
        OPROPS, S, S),
    Own("ZQCreateEscalation", "ces", kName, ESCTM, WFC, N, Q, FACTS, FACTS, T, S, T, PROPS, S, S),
    Own("ZQGetMultipleEscalations", "gmes", kNumber, NAMES),
    Own("ZQDeleteContainer", "dco", kName, N, S, S),
    Own("ZQSetContainer", "sco", kName, OS, F(PERMS), OIDS, F(COL), OT, OT, ON, REFS, OT, OS, OT,
        OPROPS, S, S),
    Own("ZQCreateContainer", "cco", kName, PERMS, IDS, COL, T, T, N, REFL, B, T, S, T, PROPS, S, S),
    Own("ZQGetAssociation", "ga", kName),
    Own("ZQDeleteAssociation", "da", kName, N, S, S),
    // The form names of a change are "T" and the names, or nothing at all; the association-form
    // items of a change are of its mapping's type, those of a creation of its type (empty for a
    // missing mapping or one of another type).
    Unreplayed(Own("ZQSetAssociation", "sa", kName, AMAP, OS, AFORMS, OQ, OQ, AQUAL, NZ, B, NZ, OT,
                   OS, OT, OPROPS, S, OT, S),
               Item(2)),
    Unreplayed(Own("ZQCreateAssociation", "ca", kName, ATYPE, S, S, S, NEWAFORM, Q, Q, NEWAQUAL,
                   NEWAMAP, N, N, N, OT, OS, OT, PROPS, S, S),
               Item(4) | Item(7) | Item(8)),
    Own("ZQGetListAssociation", "gla", kNumber, OS, N, N, N, N, PROPS),
    Own("ZQGetMultipleAssociations", "gma", kNumber, NAMES, N),
    Own("ZQGetImage", "gi", kName),
    Own("ZQDeleteImage", "di", kName, B, S, S),
    Own("ZQGetMultipleImages", "gmi", kNumber, ONAMES),
    Own("ZQGetListImage", "gli", kNone, FORMS_OR_ALL, N, T),
    Own("ZQSetImage", "si", kName, OS, OT, OT, F(IMAGE), OT, OS, OT, OPROPS, S, S),
    Own("ZQCreateImage", "ci", kName, OT, OT, F(IMAGE), OT, OS, OT, OPROPS, S, S),
    // overlays
    Own("ZQCreateOverlay", "co", kNone, OVER, S),
    Own("ZQCreateOverlayFromObject", "cofo", kNone, OVERPAIR, S),
    // export and import: the file is never written, nor the lock's key
    Own("ZQExport", "exp", kNone, EXPORT, LOCK, FILE_),
    Own("ZQImport", "imp", kNone, ITEMS, FILE_, N),
    Own("ZQUnImport", "unimp", kNone, ITEMS, FILE_, N),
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

const ZqLogCallRow *ZqLogCallRows(unsigned int *count) {
    if (count) *count = static_cast<unsigned>(sizeof kRows / sizeof kRows[0]);
    return kRows;
}

const ZqLogCallRow *ZqLogFindCall(const char *call) {
    for (const auto &row : kRows)
        if (call && strcmp(row.call, call) == 0) return &row;
    return nullptr;
}

const ZqLogCallRow *ZqLogFindMnemonic(const char *mnemonic) {
    for (const auto &row : kRows)
        if (mnemonic && strcmp(row.mnemonic, mnemonic) == 0) return &row;
    return nullptr;
}

ZqLogItem ZqLogFlaggedItem(ZqLogItem item) {
    if ((item & ZQ_LOG_ITEM_FLAGGED) != 0)
        return static_cast<ZqLogItem>(item & ~ZQ_LOG_ITEM_FLAGGED);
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

ZqLogItem ZqLogIfGivenItem(ZqLogItem item) {
    if ((item & ZQ_LOG_ITEM_IF_GIVEN) == 0) return ZQ_LOG_ITEM_COUNT;
    return static_cast<ZqLogItem>(item & ~ZQ_LOG_ITEM_IF_GIVEN);
}

ZQBoolean ZqLogItemTakesArgument(ZqLogItem item) {
    return item != ZQ_LOG_ITEM_EMPTY_LINE && item != ZQ_LOG_ITEM_FILE;
}

ZQBoolean ZqLogRecordsProcessForActiveLink(const char *actlinkName, unsigned int actionIndex) {
    static const char *const kReserved[] = {"MorvelDeleteAlert", "MorvelApplicationCommand",
                                            "MorvelDeleteUserCentralFile"};
    if (actionIndex != 9999 || actlinkName == nullptr || actlinkName[0] == '\0') return TRUE;
    for (const char *name : kReserved)
        if (strcmp(actlinkName + 1, name) == 0) return FALSE;
    return TRUE;
}

}  // extern "C"

namespace {

// The type of a form list: less 1024 and "T" when 1024 or more, else itself and "F".
unsigned SchemaType(unsigned type) {
    unsigned base = type >= 1024 ? type - 1024 : type;
    LogPrintNumberLine(base);
    LogPrintBooleanLine(type >= 1024);
    return base;
}

// TRUE when an item of the export is a form's view (3, or 103 with its selected elements).
bool ExportsAView(const ZQStructItemList *items) {
    unsigned n = items && items->structItemList ? items->numItems : 0;
    for (unsigned i = 0; i < n; ++i) {
        unsigned type = items->structItemList[i].type & 0xFFu;
        if (type == 3 || type == 103) return true;
    }
    return false;
}

// What the lines written so far tell a reader about the lines that follow: the association
// type of the last type line (a creation's own, or a change's mapping's).
struct WriteState {
    unsigned associationType = 0;
};

// The association form of the mapping when the lines are of type 2 and the mapping is one of
// that type, else NULL: a mapping is read only by its own type.
const ZQAssociationFormMappingInfoStruct *AssociationForm(const ZqLogAssociation *as,
                                                          const WriteState &state) {
    if (as == nullptr || state.associationType != ZQ_ASSOCIATION_FORM || as->mapping == nullptr ||
        as->mapping->associationType != ZQ_ASSOCIATION_FORM)
        return nullptr;
    return &as->mapping->u.associationFormMapping;
}

// The key pairs of the mapping when the lines are of another type than 2 and the mapping is a
// key mapping, else NULL.
const ZQPKFKMappingInfoList *KeyPairs(const ZqLogAssociation *as, const WriteState &state) {
    if (as == nullptr || state.associationType == ZQ_ASSOCIATION_FORM || as->mapping == nullptr ||
        as->mapping->associationType != ZQ_ASSOCIATION_PKFK)
        return nullptr;
    return &as->mapping->u.pkFkMappingInfoList;
}

// The items that are one record, written by its writer.
template <typename Record, void (*Write)(const Record *)>
void WriteRecord(const void *a) {
    Write(static_cast<const Record *>(a));
}

struct RecordWriter {
    ZqLogItem kind;
    void (*write)(const void *);
};

const RecordWriter kRecordWriters[] = {
    {ZQ_LOG_ITEM_QUALIFIER, WriteRecord<ZQQualifierStruct, LogQualifierStruct>},
    {ZQ_LOG_ITEM_FIELD_VALUE_OR_ARITH,
     WriteRecord<ZQFieldValueOrArithStruct, LogFieldValueOrArithStruct>},
    {ZQ_LOG_ITEM_VALUE_STRUCT, WriteRecord<ZQValueStruct, LogValueStruct>},
    {ZQ_LOG_ITEM_INTERNAL_ID_LIST, WriteRecord<ZQInternalIdList, LogInternalIdList>},
    {ZQ_LOG_ITEM_ENTRY_ID_LIST, WriteRecord<ZQEntryIdList, LogEntryIdList>},
    {ZQ_LOG_ITEM_ENTRY_ID_LIST_LIST, WriteRecord<ZQEntryIdListList, LogEntryIdListList>},
    {ZQ_LOG_ITEM_NAME_LIST, WriteRecord<ZQNameList, LogNameList>},
    {ZQ_LOG_ITEM_TIMESTAMP_LIST, WriteRecord<ZQTimestampList, LogTimestampList>},
    {ZQ_LOG_ITEM_SERVER_INFO_REQUEST_LIST,
     WriteRecord<ZQServerInfoRequestList, LogServerInfoRequestList>},
    {ZQ_LOG_ITEM_FULL_TEXT_INFO_REQUEST_LIST,
     WriteRecord<ZQFullTextInfoRequestList, LogFullTextInfoRequestList>},
    {ZQ_LOG_ITEM_SERVER_INFO_LIST, WriteRecord<ZQServerInfoList, LogServerInfoList>},
    {ZQ_LOG_ITEM_FIELD_VALUE_LIST, WriteRecord<ZQFieldValueList, LogFieldValueList>},
    {ZQ_LOG_ITEM_PROP_LIST, WriteRecord<ZQPropList, LogPropList>},
    {ZQ_LOG_ITEM_SORT_LIST, WriteRecord<ZQSortList, LogSortList>},
    {ZQ_LOG_ITEM_ENTRY_LIST_FIELD_LIST, WriteRecord<ZQEntryListFieldList, LogEntryListFieldList>},
    {ZQ_LOG_ITEM_CONTAINER_TYPE_LIST, WriteRecord<ZQContainerTypeList, LogContainerTypeList>},
    {ZQ_LOG_ITEM_REFERENCE_TYPE_LIST, WriteRecord<ZQReferenceTypeList, LogReferenceTypeList>},
    {ZQ_LOG_ITEM_CONTAINER_OWNER_LIST, WriteRecord<ZQContainerOwnerObjList, LogContainerOwnerList>},
    {ZQ_LOG_ITEM_DIARY_LIST, WriteRecord<ZQDiaryList, LogDiaryList>},
    {ZQ_LOG_ITEM_STATUS_HISTORY_LIST, WriteRecord<ZQStatusHistoryList, LogStatusHistoryList>},
    {ZQ_LOG_ITEM_FULL_TEXT_INFO_LIST, WriteRecord<ZQFullTextInfoList, LogFullTextInfoList>},
    {ZQ_LOG_ITEM_LOCALIZED_REQUEST,
     WriteRecord<ZQLocalizedRequestStruct, LogLocalizedRequestStruct>},
    {ZQ_LOG_ITEM_SIGNAL_LIST, WriteRecord<ZQSignalList, LogSignalList>},
    {ZQ_LOG_ITEM_ASSIGNMENT, WriteRecord<ZQAssignStruct, LogAssignStruct>},
    {ZQ_LOG_ITEM_VALUE_LINES, WriteRecord<ZQValueStruct, LogValue>},
    {ZQ_LOG_ITEM_LOCATOR, WriteRecord<ZQLocStruct, LogLocator>},
    {ZQ_LOG_ITEM_COMPOUND_SCHEMA, WriteRecord<ZQCompoundSchema, LogCompoundSchema>},
    {ZQ_LOG_ITEM_PERMISSION_LIST, WriteRecord<ZQPermissionList, LogPermissionList>},
    {ZQ_LOG_ITEM_INDEX_LIST, WriteRecord<ZQIndexList, LogIndexList>},
    {ZQ_LOG_ITEM_ARCHIVE_INFO, WriteRecord<ZQArchiveInfoStruct, LogArchiveInfo>},
    {ZQ_LOG_ITEM_ASSOCIATIONS_TO_FOLLOW,
     WriteRecord<ZQAssociationsToFollowInfoStruct, LogAssociationsToFollowInfo>},
    {ZQ_LOG_ITEM_AUDIT_INFO, WriteRecord<ZQAuditInfoStruct, LogAuditInfo>},
    {ZQ_LOG_ITEM_FIELD_MAPPING, WriteRecord<ZQFieldMappingStruct, LogFieldMapping>},
    {ZQ_LOG_ITEM_FIELD_MAPPING_LIST, WriteRecord<ZQFieldMappingList, LogFieldMappingList>},
    {ZQ_LOG_ITEM_FIELD_MAPPING_PTR_LIST,
     WriteRecord<ZQFieldMappingPtrList, LogFieldMappingPtrList>},
    {ZQ_LOG_ITEM_DISPLAY_INSTANCE_LIST, WriteRecord<ZQDisplayInstanceList, LogDisplayInstanceList>},
    {ZQ_LOG_ITEM_DISPLAY_INSTANCE_PTR_LIST,
     WriteRecord<ZQDisplayInstanceListPtrList, LogDisplayInstanceListPtrList>},
    {ZQ_LOG_ITEM_NAME_PTR_LIST, WriteRecord<ZQNamePtrList, LogNamePtrList>},
    {ZQ_LOG_ITEM_ACCESS_NAME_PTR_LIST, WriteRecord<ZQAccessNamePtrList, LogAccessNamePtrList>},
    {ZQ_LOG_ITEM_TEXT_STRING_LIST, WriteRecord<ZQTextStringList, LogTextStringList>},
    {ZQ_LOG_ITEM_UNSIGNED_INT_LIST, WriteRecord<ZQUnsignedIntList, LogUnsignedIntList>},
    {ZQ_LOG_ITEM_UNSIGNED_INT_PTR_LIST, WriteRecord<ZQUnsignedIntPtrList, LogUnsignedIntPtrList>},
    {ZQ_LOG_ITEM_BOOLEAN_LIST, WriteRecord<ZQBooleanList, LogBooleanList>},
    {ZQ_LOG_ITEM_VALUE_PTR_LIST, WriteRecord<ZQValuePtrList, LogValuePtrList>},
    {ZQ_LOG_ITEM_PERMISSION_LIST_PTR_LIST,
     WriteRecord<ZQPermissionListPtrList, LogPermissionListPtrList>},
    {ZQ_LOG_ITEM_FIELD_LIMIT_PTR_LIST, WriteRecord<ZQFieldLimitPtrList, LogFieldLimitPtrList>},
    {ZQ_LOG_ITEM_IMAGE_DATA, WriteRecord<ZQImageDataStruct, LogImageDataStruct>},
    {ZQ_LOG_ITEM_REFERENCE_LIST, WriteRecord<ZQReferenceList, LogReferenceList>},
    {ZQ_LOG_ITEM_CHAR_MENU, WriteRecord<ZQCharMenuStruct, LogCharMenuStruct>},
    {ZQ_LOG_ITEM_SEARCH_MENU, WriteRecord<ZQCharMenuSSStruct, LogCharMenuSSStruct>},
    {ZQ_LOG_ITEM_WORKFLOW_CONNECT, WriteRecord<ZQWorkflowConnectStruct, LogWorkflowConnectStruct>},
    {ZQ_LOG_ITEM_FILTER_ACTION_LIST, WriteRecord<ZQFilterActionList, LogFilterActionList>},
    {ZQ_LOG_ITEM_ACTIVE_LINK_ACTION_LIST,
     WriteRecord<ZQActiveLinkActionList, LogActiveLinkActionList>},
    {ZQ_LOG_ITEM_ESCALATION_TIME, WriteRecord<ZqLogEscalationTime, LogEscalationTmStruct>},
    {ZQ_LOG_ITEM_STRUCT_ITEM_LIST, WriteRecord<ZQStructItemList, LogStructItemList>},
    {ZQ_LOG_ITEM_WORKFLOW_LOCK, WriteRecord<ZqLogWorkflowLock, LogWorkflowLockStruct>},
    {ZQ_LOG_ITEM_OVERLAID, WriteRecord<ZQOverlaidStruct, LogOverlaidStructForCO>},
    {ZQ_LOG_ITEM_ASSOCIATION_MAPPING,
     WriteRecord<ZQAssociationMappingInfoStruct, LogAssocMappingInfo>},
    {ZQ_LOG_ITEM_MULTI_QUALIFIER,
     WriteRecord<ZQMultiSchemaQualifierStruct, LogMultiSchemaQualifierStruct>},
    {ZQ_LOG_ITEM_MULTI_FUNC_LIST,
     WriteRecord<ZQMultiSchemaFieldFuncList, LogMultiSchemaFieldFuncList>},
    {ZQ_LOG_ITEM_MULTI_SORT_LIST, WriteRecord<ZQMultiSchemaSortList, LogMultiSchemaSortList>},
};

void WriteItem(ZqLogItem item, const void *a, WriteState &state) {
    if (item == ZQ_LOG_ITEM_ASSOCIATION_MAPPING) {
        // An absent mapping is written as a key mapping without keys.
        auto *m = static_cast<const ZQAssociationMappingInfoStruct *>(a);
        state.associationType = m ? m->associationType : ZQ_ASSOCIATION_PKFK;
    }
    for (const RecordWriter &w : kRecordWriters)
        if (w.kind == item) {
            w.write(a);
            return;
        }
    auto text = static_cast<const char *>(a);
    auto number = static_cast<const unsigned *>(a);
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
        case ZQ_LOG_ITEM_SCHEMA_TYPE: {
            auto *t = static_cast<const ZqLogSchemaType *>(a);
            unsigned base = SchemaType(t ? t->schemaType : 0);
            if (base == 4 || base == 5) LogPrintCharLine(t ? t->name : nullptr);
            break;
        }
        case ZQ_LOG_ITEM_DATA_TYPE:
            LogPrintNumberLine(number ? *number : 0);
            break;
        case ZQ_LOG_ITEM_FIELD_LIMIT:
            LogFieldLimitStruct(static_cast<const ZQFieldLimitStruct *>(a), FALSE);
            break;
        case ZQ_LOG_ITEM_TYPED_VALUE: {
            auto *v = static_cast<const ZQValueStruct *>(a);
            LogPrintBooleanLine(v != nullptr && v->dataType != 0);
            if (v != nullptr && v->dataType != 0) LogValue(v);
            break;
        }
        case ZQ_LOG_ITEM_TYPED_LIMIT: {
            auto *l = static_cast<const ZQFieldLimitStruct *>(a);
            LogPrintBooleanLine(l != nullptr && l->dataType != 0);
            if (l != nullptr && l->dataType != 0) LogFieldLimitStruct(l, FALSE);
            break;
        }
        case ZQ_LOG_ITEM_SCHEMA_TYPE_LIST: {
            auto *types = static_cast<const ZQUnsignedIntList *>(a);
            unsigned n = types && types->intList ? types->numItems : 0;
            for (unsigned i = 0; i < n; ++i) SchemaType(types->intList[i]);
            break;
        }
        case ZQ_LOG_ITEM_SCHEMA_LIST_OR_ALL:
            LogPrintNumberLine(a ? 0 : 1);
            if (a) LogNameList(static_cast<const ZQNameList *>(a));
            break;
        case ZQ_LOG_ITEM_REFERENCES: {
            auto *r = static_cast<const ZqLogReferences *>(a);
            LogPrintBooleanLine(r != nullptr && r->references != nullptr);
            if (r == nullptr || r->references == nullptr) break;
            LogReferenceList(r->references);
            LogPrintBooleanLine(r->removeFlag);
            break;
        }
        case ZQ_LOG_ITEM_EXPORT_ITEMS: {
            auto *e = static_cast<const ZqLogExportItems *>(a);
            LogStructItemList(e ? e->items : nullptr);
            if (e != nullptr && ExportsAView(e->items)) {
                LogPrintCharLine(e->displayTag);
                LogPrintNumberLine(e->vuiType);
            }
            break;
        }
        case ZQ_LOG_ITEM_OVERLAY_PAIR: {
            auto *p = static_cast<const ZqLogOverlayPair *>(a);
            const ZQOverlaidStruct *overlaid = p ? p->overlaid : nullptr;
            const ZQOverlaidStruct *object = p ? p->object : nullptr;
            LogPrintNumberLine(overlaid ? (object ? 2 : 3) : (object ? 1 : 0));
            LogOverlaidStructForCOFO(overlaid);
            LogOverlaidStructForCOFO(object);
            break;
        }
        case ZQ_LOG_ITEM_ASSOCIATION_TYPE:
            state.associationType = number ? *number : 0;
            LogPrintNumberLine(state.associationType);
            break;
        case ZQ_LOG_ITEM_ASSOCIATION_FORMS: {
            auto *as = static_cast<const ZqLogAssociation *>(a);
            const ZQAssociationFormMappingInfoStruct *form = AssociationForm(as, state);
            if (as == nullptr ||
                (as->primaryFormName == nullptr && as->secondaryFormName == nullptr && !form))
                break;
            LogPrintTrueLine();
            LogPrintCharLine(as->primaryFormName);
            LogPrintCharLine(as->secondaryFormName);
            LogPrintCharLine(form ? form->associationFormName : nullptr);
            break;
        }
        case ZQ_LOG_ITEM_ASSOCIATION_FORM_QUALIFIER: {
            if (state.associationType != ZQ_ASSOCIATION_FORM) break;
            const ZQAssociationFormMappingInfoStruct *form =
                AssociationForm(static_cast<const ZqLogAssociation *>(a), state);
            bool given = form != nullptr && form->associationFormQual.operation != 0;
            LogPrintBooleanLine(given);
            if (given) LogQualifierStruct(&form->associationFormQual);
            break;
        }
        case ZQ_LOG_ITEM_NONZERO_NUMBER:
            LogPrintBooleanLine(number != nullptr && *number != 0);
            if (number != nullptr && *number != 0) LogPrintNumberLine(*number);
            break;
        // A creation without a mapping of its type writes the lines of an empty one (an empty
        // form name, no qualifier, no keys): the lines of a creation are the same either way.
        case ZQ_LOG_ITEM_NEW_ASSOCIATION_FORM_NAME: {
            if (state.associationType != ZQ_ASSOCIATION_FORM) break;
            const ZQAssociationFormMappingInfoStruct *form =
                AssociationForm(static_cast<const ZqLogAssociation *>(a), state);
            LogPrintCharLine(form ? form->associationFormName : nullptr);
            break;
        }
        case ZQ_LOG_ITEM_NEW_ASSOCIATION_QUALIFIER: {
            if (state.associationType != ZQ_ASSOCIATION_FORM) break;
            const ZQAssociationFormMappingInfoStruct *form =
                AssociationForm(static_cast<const ZqLogAssociation *>(a), state);
            LogQualifierStruct(form ? &form->associationFormQual : nullptr);
            break;
        }
        case ZQ_LOG_ITEM_NEW_ASSOCIATION_MAPPING: {
            auto *as = static_cast<const ZqLogAssociation *>(a);
            if (state.associationType == ZQ_ASSOCIATION_FORM) {
                if (const ZQAssociationFormMappingInfoStruct *form = AssociationForm(as, state))
                    LogZQAssociationFormMappingInfoStruct(form);
                else
                    LogPrint("0\n0\n");
            } else if (const ZQPKFKMappingInfoList *keys = KeyPairs(as, state)) {
                LogZQPKFKMappingInfoList(keys);
            } else {
                LogPrintNumberLine(0);
            }
            break;
        }
        case ZQ_LOG_ITEM_LOCALIZED_REQUEST_LIST: {
            auto *list = static_cast<const ZQLocalizedRequestList *>(a);
            unsigned n = list && list->localizedRequestList ? list->numItems : 0;
            LogPrintNumberLine(n);
            for (unsigned i = 0; i < n; ++i)
                LogLocalizedRequestStruct(&list->localizedRequestList[i]);
            break;
        }
        default:
            break;
    }
}

}  // namespace

extern "C" {

void ZqLogWriteCall(const ZqLogCallRow *row, const void *const *args) {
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
    WriteState state;
    for (unsigned i = 0; i < row->numItems; ++i) {
        const void *a = args ? args[i + 1] : nullptr;
        ZqLogItem item = row->items[i];
        if (ZqLogItem carried = ZqLogFlaggedItem(item); carried != ZQ_LOG_ITEM_COUNT) {
            LogPrintBooleanLine(a != nullptr);
            if (a == nullptr) continue;
            item = carried;
        } else if (ZqLogItem given = ZqLogIfGivenItem(item); given != ZQ_LOG_ITEM_COUNT) {
            if (a == nullptr) continue;
            LogPrintTrueLine();
            item = given;
        }
        WriteItem(item, a, state);
    }
}

}  // extern "C"
