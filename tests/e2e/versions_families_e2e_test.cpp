// Every call family end to end against zqtestd serving each protocol version from 21 down to 7:
// one representative call per family (a read and a write where their records differ). What a row
// must see at a version is not written per version: it follows the outcome data of the version
// mappers (tests/versions/mapper_outcomes_*.inc) and the stub table. A procedure refused at that
// version fails with the row's message and nothing of it reaches the server; a procedure the
// version lacks goes out as it is and the server refuses it (the library's RPC failure); any
// other reaches the server, its logged argument decodes with the plain routine of the argument
// record of that version's stub and carries what the caller passed, and where the server answers
// from the schema's samples the answer comes back mapped up with the sample's messages and values
// (texts "ab", flags set).
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <zq/zq.h>

#include "stubs/stub_call.h"
#include "versions/hop_engine.h"
#include "versions/mapper_outcomes.h"
#include "e2e_session.h"
#include "zq_schema_samples.inc"

namespace {

using mapmatrix::Missing;
using mapmatrix::Outcome;

const Outcome kOutcomes[] = {
#include "versions/mapper_outcomes_hi.inc"
#if __has_include("versions/mapper_outcomes_lo.inc")
#include "versions/mapper_outcomes_lo.inc"
#endif
};

// The text every sample carries; a flag of a sample is set (what a row gives back for it).
constexpr const char *kSampleText = "ab";
constexpr const char *kFlagSet = "flag set", *kFlagClear = "flag clear";
constexpr const char *kForm = "E2EForm";

using zqtest::Hex;
using zqtest::Text;

const ZqSchemaSample *SampleOf(const char *record) {
    for (const ZqSchemaSample &s : kSchemaSamples)
        if (strcmp(s.record, record) == 0) return &s;
    return nullptr;
}

const ZqStubDescriptor *DescriptorNamed(const std::string &name) {
    for (unsigned i = 0; i < kZqStubDescriptorCount; ++i)
        if (name == kZqStubDescriptors[i].name) return &kZqStubDescriptors[i];
    return nullptr;
}

// The oldest version a procedure has a stub for.
unsigned OldestOf(const std::string &procedure) {
    for (unsigned v = 7; v <= 21; ++v)
        if (zqhop::StubAt(procedure.c_str(), v)) return v;
    return 0;
}

// The newest stub of a procedure.
const ZqStubDescriptor *NewestOf(const std::string &procedure) {
    for (unsigned v = 21; v >= 7; --v)
        if (ZqStubProc stub = zqhop::StubAt(procedure.c_str(), v)) return zqhop::DescriptorOf(stub);
    return nullptr;
}

// The client's stand-ins (no stub of the table) and the stub each sends in its place.
const std::map<std::string, std::string> kStandIns = {
    {"zqgetlistschemawithalias_7", "zqgetlistschema_7"},
};

// Calls that refuse an older server themselves, before any mapper sees them (a request that went
// out unchanged could step the session's version down): the procedure, the version it needs.
const std::map<std::string, unsigned> kCallsRefusingOlderServers = {
    {"zqgetassociation", 21},
};

// Result records whose samples the steps up rightly refuse as malformed (233): the samples'
// qualifiers are ands without operands and their compound forms joins without join qualifiers,
// which no server sends. A call answered with one fails with that message alone.
const std::set<std::string> kMalformedSamples = {
    "ZqGetSchema7Out",   // (once the steps below 10 convert the get: its answer passes the
    "ZqGetSchema8Out",   // step to 12 as version 10's does)
    "ZqGetSchema10Out",  // a join without its qualifier, read by the step to 12
    "ZqGetSchema11Out",
    "ZqGetSchema12Out",  // the audit qualifier, read by the step to 13
};

// What a call of the procedure becomes at the server version, by the outcome data.
struct Expected {
    int refusal = 0;                         // refused locally with this message
    const ZqStubDescriptor *sent = nullptr;  // else the stub that goes out
    bool standIn = false;                    // sent by a stand-in of the client
    bool reaches() const { return refusal == 0 && sent != nullptr; }
};

Expected ExpectedAt(const std::string &procedure, unsigned version) {
    Expected e;
    auto needs = kCallsRefusingOlderServers.find(procedure);
    if (needs != kCallsRefusingOlderServers.end() && version < needs->second) {
        e.refusal = ZQ_ERROR_CALL_NOT_SUPPORTED;
        return e;
    }
    const Outcome *row = nullptr;
    for (const Outcome &o : kOutcomes)
        if (procedure == o.procedure && version >= o.from && version <= o.to) row = &o;
    if (row && row->message) {
        e.refusal = row->message;
        return e;
    }
    std::string stub =
        row && row->stub ? row->stub
                         : procedure + "_" + std::to_string(std::max(version, OldestOf(procedure)));
    auto standIn = kStandIns.find(stub);
    e.standIn = standIn != kStandIns.end();
    e.sent = DescriptorNamed(e.standIn ? standIn->second : stub);
    return e;
}

// The procedures (number, version) zqtestd's own code serves; the others it answers from the
// samples.
const std::set<std::pair<unsigned, unsigned>> &Served() {
    static const std::set<std::pair<unsigned, unsigned>> served = [] {
        std::set<std::pair<unsigned, unsigned>> s;
        FILE *list = popen((std::string(ZQTESTD_PATH) + " --list-procedures").c_str(), "r");
        if (list == nullptr) return s;
        unsigned proc = 0, version = 0;
        char rest[256];
        while (fscanf(list, "%u %u %255[^\n]", &proc, &version, rest) == 3)
            s.insert({proc, version});
        pclose(list);
        return s;
    }();
    return served;
}

// What a row's call gives back: its code and the output member the row looks at.
struct Got {
    int rc;
    std::string value;  // empty: the row looks at the messages only
};

using CallFn = Got (*)(ZQControlStruct *, ZQStatusList *);

struct Family {
    const char *family;
    const char *procedure;  // the stub name without version
    const char *sent;       // a text of the argument that must arrive (nullptr: none)
    CallFn call;
};

// Outputs, released after the call.
std::string First(const ZQNameList &l) {
    return l.numItems ? l.nameList[0] : "<none>";
}
std::string First(const ZQTextStringList &l) {
    return l.numItems && l.stringList[0] ? l.stringList[0] : "<none>";
}
std::string First(const ZQAccessNameList &l) {
    return l.numItems ? l.nameList[0] : "<none>";
}
std::string Taken(char **text) {
    std::string s = *text ? *text : "<none>";
    free(*text);
    *text = nullptr;
    return s;
}

ZQNameType gFormName = "E2EForm";
ZQNameList gForms = {1, &gFormName};
ZQWorkflowConnectStruct gConnect = {ZQ_WORKFLOW_CONNECT_SCHEMA_LIST, {&gForms}};

ZQFilterActionList *LogAction() {
    static ZQFilterActionStruct log = [] {
        ZQFilterActionStruct a = {};
        a.action = ZQ_FILTER_ACTION_LOG;
        a.u.logFile = Text("/tmp/e2e.log");
        return a;
    }();
    static ZQFilterActionList list = {1, &log};
    return &list;
}

ZQActiveLinkActionList *ProcessAction() {
    static ZQActiveLinkActionStruct process = [] {
        ZQActiveLinkActionStruct a = {};
        a.action = ZQ_ACTIVE_LINK_ACTION_PROCESS;
        a.u.process = Text("run-it");
        return a;
    }();
    static ZQActiveLinkActionList list = {1, &process};
    return &list;
}

ZQCharMenuStruct *ListMenu() {
    static ZQCharMenuItemStruct item = [] {
        ZQCharMenuItemStruct i = {};
        strcpy(i.menuLabel, "First");
        i.menuType = 1;
        i.u.menuValue = Text("one");
        return i;
    }();
    static ZQCharMenuStruct menu = [] {
        ZQCharMenuStruct m = {};
        m.menuType = ZQ_CHAR_MENU_LIST;
        m.u.menuList = {1, &item};
        return m;
    }();
    return &menu;
}

ZQFieldValueStruct CharField(ZQInternalId id, const char *text) {
    ZQFieldValueStruct f = {};
    f.fieldId = id;
    f.value.dataType = ZQ_DATA_TYPE_CHAR;
    f.value.u.charVal = Text(text);
    return f;
}

// A bulk entry transaction of a create, a set and a delete; the first result's entry id.
Got BulkEntry(ZQControlStruct *c, ZQStatusList *s, ZQBulkEntryReturnList *results) {
    int rc = ZQBeginBulkEntryTransaction(c, s);
    if (rc >= ZQ_RETURN_ERROR) return {rc, "<no transaction>"};
    ZQFieldValueStruct created = CharField(8, "queued"), changed = CharField(8, "changed");
    ZQFieldValueList createList = {1, &created}, setList = {1, &changed};
    ZQEntryIdType setId = "000000000000042", deleteId = "000000000000043";
    ZQEntryIdList setIds = {1, &setId}, deleteIds = {1, &deleteId};
    ZQCreateEntry(c, Text(kForm), &createList, nullptr, s);
    ZQSetEntry(c, Text(kForm), &setIds, &setList, 0, 0, s);
    ZQDeleteEntry(c, Text(kForm), &deleteIds, 0, s);
    FreeZQStatusList(s, FALSE);
    rc = ZQEndBulkEntryTransaction(c, 1, results, s);
    std::string first =
        results->numItems && results->entryReturnList[0].entryCallType == ZQ_BULK_ENTRY_CREATE
            ? results->entryReturnList[0].u.createEntryReturn.entryId
            : "<none>";
    return {rc, first};
}

// clang-format off
const Family kFamilies[] = {
    {"bulk entry", "zqbulkentry", "queued", [](ZQControlStruct *c, ZQStatusList *s) {
         ZQBulkEntryReturnList results = {0, nullptr};
         Got got = BulkEntry(c, s, &results);
         FreeZQBulkEntryReturnList(&results, FALSE);
         return got;
     }},
    {"form create", "zqcreateschema", "E2EForm", [](ZQControlStruct *c, ZQStatusList *s) {
         ZQCompoundSchema schema = {};
         schema.schemaType = ZQ_SCHEMA_REGULAR;
         ZQPermissionStruct perm = {3, 1};
         ZQPermissionList groups = {1, &perm};
         return Got{ZQCreateSchema(c, Text(kForm), &schema, nullptr, &groups, nullptr, nullptr,
                                   nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                   Text("form help"), Text("Demo"), nullptr, nullptr, nullptr, s),
                    ""};
     }},
    {"form set", "zqsetschema", "form help again", [](ZQControlStruct *c, ZQStatusList *s) {
         return Got{ZQSetSchema(c, Text(kForm), nullptr, nullptr, nullptr, nullptr, nullptr,
                                nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                Text("form help again"), nullptr, nullptr, nullptr, 0, nullptr, s),
                    ""};
     }},
    {"form get", "zqgetschema", "E2EForm", [](ZQControlStruct *c, ZQStatusList *s) {
         ZQAccessNameType owner = "";
         int rc = ZQGetSchema(c, Text(kForm), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                              nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                              nullptr, owner, nullptr, nullptr, nullptr, s);
         return Got{rc, owner};
     }},
    {"form list", "zqgetlistschema", nullptr, [](ZQControlStruct *c, ZQStatusList *s) {
         ZQNameList names = {0, nullptr};
         int rc = ZQGetListSchema(c, 0, 0, nullptr, nullptr, nullptr, &names, s);
         std::string first = First(names);
         FreeZQNameList(&names, FALSE);
         return Got{rc, first};
     }},
    {"form list with aliases", "zqgetlistschemawithalias", nullptr,
     [](ZQControlStruct *c, ZQStatusList *s) {
         ZQNameList names = {0, nullptr}, aliases = {0, nullptr};
         int rc = ZQGetListSchemaWithAlias(c, 0, 0, nullptr, nullptr, nullptr, nullptr, &names,
                                           &aliases, s);
         std::string first = First(names);
         FreeZQNameList(&names, FALSE);
         FreeZQNameList(&aliases, FALSE);
         return Got{rc, first};
     }},
    {"field create", "zqcreatefield", "E2EField", [](ZQControlStruct *c, ZQStatusList *s) {
         ZQFieldMappingStruct map = {};
         map.fieldType = 1;  // a regular field
         ZQFieldLimitStruct limit = {};
         limit.dataType = ZQ_DATA_TYPE_CHAR;
         limit.u.charLimits.maxLength = 80;
         limit.u.charLimits.menuStyle = 1;
         limit.u.charLimits.qbeMatchOperation = 1;
         limit.u.charLimits.pattern = Text("");
         ZQPermissionStruct perm = {0, 1};
         ZQPermissionList perms = {1, &perm};
         ZQInternalId id = 0;
         return Got{ZQCreateField(c, Text(kForm), &id, FALSE, Text("E2EField"), &map,
                                  ZQ_DATA_TYPE_CHAR, 2, 1, 0, nullptr, &perms, &limit, nullptr,
                                  Text("field help"), nullptr, nullptr, nullptr, s),
                    ""};
     }},
    {"field get", "zqgetfield", "E2EForm", [](ZQControlStruct *c, ZQStatusList *s) {
         ZQNameType name = "";
         int rc = ZQGetField(c, Text(kForm), 536870913, name, nullptr, nullptr, nullptr, nullptr,
                             nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                             nullptr, nullptr, nullptr, nullptr, nullptr, s);
         return Got{rc, name};
     }},
    {"fields get multiple", "zqgetmultiplefields", "E2EForm",
     [](ZQControlStruct *c, ZQStatusList *s) {
         ZQBooleanList exist = {0, nullptr};
         ZQNameList names = {0, nullptr};
         int rc = ZQGetMultipleFields(c, Text(kForm), nullptr, &exist, nullptr, &names, nullptr,
                                      nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                      nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                      nullptr, nullptr, nullptr, s);
         std::string first = First(names);
         FreeZQBooleanList(&exist, FALSE);
         FreeZQNameList(&names, FALSE);
         return Got{rc, first};
     }},
    {"menu create", "zqcreatecharmenu", "E2EMenu", [](ZQControlStruct *c, ZQStatusList *s) {
         return Got{ZQCreateCharMenu(c, Text("E2EMenu"), 2, ListMenu(), Text("menu help"),
                                     Text("Demo"), nullptr, nullptr, nullptr, s),
                    ""};
     }},
    {"menu get", "zqgetcharmenu", "E2EMenu", [](ZQControlStruct *c, ZQStatusList *s) {
         ZQAccessNameType owner = "";
         int rc = ZQGetCharMenu(c, Text("E2EMenu"), nullptr, nullptr, nullptr, nullptr, owner,
                                nullptr, nullptr, nullptr, s);
         return Got{rc, owner};
     }},
    {"menu list", "zqgetlistcharmenu", nullptr, [](ZQControlStruct *c, ZQStatusList *s) {
         ZQNameList names = {0, nullptr};
         int rc = ZQGetListCharMenu(c, 0, nullptr, nullptr, nullptr, &names, s);
         std::string first = First(names);
         FreeZQNameList(&names, FALSE);
         return Got{rc, first};
     }},
    {"menu expand", "zqexpandssmenu", "E2EMenu", [](ZQControlStruct *c, ZQStatusList *s) {
         ZQCharMenuSSStruct in = {};
         strcpy(in.menuName, "E2EMenu");
         ZQCharMenuStruct out = {};
         int rc = ZQExpandSSMenu(c, &in, &out, s);
         FreeZQCharMenuStruct(&out, FALSE);
         return Got{rc, ""};
     }},
    {"filter create", "zqcreatefilter", "E2EFilter", [](ZQControlStruct *c, ZQStatusList *s) {
         return Got{ZQCreateFilter(c, Text("E2EFilter"), 5, &gConnect, 3, 1, nullptr, LogAction(),
                                   nullptr, Text("filter help"), Text("Demo"), nullptr, nullptr,
                                   0, nullptr, nullptr, s),
                    ""};
     }},
    {"filter get", "zqgetfilter", "E2EFilter", [](ZQControlStruct *c, ZQStatusList *s) {
         ZQAccessNameType owner = "";
         int rc = ZQGetFilter(c, Text("E2EFilter"), nullptr, nullptr, nullptr, nullptr, nullptr,
                              nullptr, nullptr, nullptr, nullptr, owner, nullptr, nullptr,
                              nullptr, nullptr, nullptr, s);
         return Got{rc, owner};
     }},
    {"escalation create", "zqcreateescalation", "E2EEscalation",
     [](ZQControlStruct *c, ZQStatusList *s) {
         ZQEscalationTmStruct every = {};
         every.escalationTmType = ZQ_ESCALATION_TYPE_INTERVAL;
         every.u.interval = 600;
         return Got{ZQCreateEscalation(c, Text("E2EEscalation"), &every, &gConnect, 1, nullptr,
                                       LogAction(), nullptr, Text("escalation help"), Text("Demo"),
                                       nullptr, nullptr, nullptr, s),
                    ""};
     }},
    {"escalation get", "zqgetescalation", "E2EEscalation", [](ZQControlStruct *c, ZQStatusList *s) {
         ZQAccessNameType owner = "";
         int rc = ZQGetEscalation(c, Text("E2EEscalation"), nullptr, nullptr, nullptr, nullptr,
                                  nullptr, nullptr, nullptr, nullptr, owner, nullptr, nullptr,
                                  nullptr, s);
         return Got{rc, owner};
     }},
    {"active link create", "zqcreateactivelink", "E2ELink", [](ZQControlStruct *c, ZQStatusList *s) {
         ZQInternalId group = 3;
         ZQInternalIdList groups = {1, &group};
         ZQInternalId focus = 536870913;
         return Got{ZQCreateActiveLink(c, Text("E2ELink"), 10, &gConnect, &groups, 4, nullptr,
                                       &focus, 1, nullptr, ProcessAction(), nullptr,
                                       Text("link help"), Text("Demo"), nullptr, nullptr, 0,
                                       nullptr, nullptr, s),
                    ""};
     }},
    {"active link get", "zqgetactivelink", "E2ELink", [](ZQControlStruct *c, ZQStatusList *s) {
         ZQAccessNameType owner = "";
         int rc = ZQGetActiveLink(c, Text("E2ELink"), nullptr, nullptr, nullptr, nullptr, nullptr,
                                  nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                  nullptr, owner, nullptr, nullptr, nullptr, nullptr, nullptr, s);
         return Got{rc, owner};
     }},
    {"active link list", "zqgetlistactivelink", "E2EForm", [](ZQControlStruct *c, ZQStatusList *s) {
         ZQNameList names = {0, nullptr};
         int rc = ZQGetListActiveLink(c, Text(kForm), 0, nullptr, &names, s);
         std::string first = First(names);
         FreeZQNameList(&names, FALSE);
         return Got{rc, first};
     }},
    {"active link multiple", "zqgetmultipleactivelinks", "E2ELink",
     [](ZQControlStruct *c, ZQStatusList *s) {
         ZQNameType want = "E2ELink";
         ZQNameList wanted = {1, &want};
         ZQNameList names = {0, nullptr};
         int rc = ZQGetMultipleActiveLinks(c, 0, &wanted, nullptr, &names, nullptr, nullptr,
                                           nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                           nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                           nullptr, nullptr, nullptr, nullptr, nullptr, s);
         std::string first = First(names);
         FreeZQNameList(&names, FALSE);
         return Got{rc, first};
     }},
    {"view create", "zqcreatevui", "E2EView", [](ZQControlStruct *c, ZQStatusList *s) {
         ZQInternalId id = 0;
         return Got{ZQCreateVUI(c, Text(kForm), &id, Text("E2EView"), Text("de_DE"), 3, nullptr,
                                Text("view help"), Text("Demo"), nullptr, nullptr, s),
                    ""};
     }},
    {"view get", "zqgetvui", "E2EForm", [](ZQControlStruct *c, ZQStatusList *s) {
         ZQAccessNameType owner = "";
         int rc = ZQGetVUI(c, Text(kForm), 1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                           owner, nullptr, nullptr, nullptr, s);
         return Got{rc, owner};
     }},
    {"container create", "zqcreatecontainer", "E2EContainer",
     [](ZQControlStruct *c, ZQStatusList *s) {
         ZQPermissionStruct perm = {7, 1};
         ZQPermissionList perms = {1, &perm};
         return Got{ZQCreateContainer(c, Text("E2EContainer"), &perms, nullptr, nullptr,
                                      Text("the label"), Text("the description"), 4, nullptr,
                                      FALSE, Text("container help"), Text("Demo"), nullptr,
                                      nullptr, nullptr, s),
                    ""};
     }},
    {"container get", "zqgetcontainer", "E2EContainer", [](ZQControlStruct *c, ZQStatusList *s) {
         ZQAccessNameType owner = "";
         int rc = ZQGetContainer(c, Text("E2EContainer"), nullptr, nullptr, nullptr, nullptr,
                                 nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, owner,
                                 nullptr, nullptr, nullptr, nullptr, s);
         return Got{rc, owner};
     }},
    {"support file list", "zqgetlistsupportfile", "E2EForm",
     [](ZQControlStruct *c, ZQStatusList *s) {
         ZQInternalIdList ids = {0, nullptr};
         int rc = ZQGetListSupportFile(c, 1, Text(kForm), 0, 0, &ids, s);
         FreeZQInternalIdList(&ids, FALSE);
         return Got{rc, ""};
     }},
    {"support file delete", "zqdeletesupportfile", "E2EForm",
     [](ZQControlStruct *c, ZQStatusList *s) {
         return Got{ZQDeleteSupportFile(c, 1, Text(kForm), 0, 7, s), ""};
     }},
    {"image create", "zqcreateimage", "E2EImage", [](ZQControlStruct *c, ZQStatusList *s) {
         unsigned char bytes[] = {1, 2, 3, 4};
         ZQImageDataStruct data = {sizeof bytes, bytes};
         return Got{ZQCreateImage(c, Text("E2EImage"), &data, Text("png"), Text("description"),
                                  nullptr, Text("Demo"), nullptr, nullptr, nullptr, s),
                    ""};
     }},
    {"image get", "zqgetimage", "E2EImage", [](ZQControlStruct *c, ZQStatusList *s) {
         ZQAccessNameType owner = "";
         int rc = ZQGetImage(c, Text("E2EImage"), nullptr, nullptr, nullptr, nullptr, nullptr,
                             nullptr, owner, nullptr, nullptr, nullptr, s);
         return Got{rc, owner};
     }},
    {"users list", "zqgetlistuser", nullptr, [](ZQControlStruct *c, ZQStatusList *s) {
         ZQUserInfoList users = {0, nullptr};
         int rc = ZQGetListUser(c, 0, 0, &users, s);
         std::string first = users.numItems ? users.userList[0].userName : "<none>";
         FreeZQUserInfoList(&users, FALSE);
         return Got{rc, first};
     }},
    {"user verify", "zqverifyuser", nullptr, [](ZQControlStruct *c, ZQStatusList *s) {
         ZQBoolean admin = FALSE, sub = FALSE, custom = FALSE;
         int rc = ZQVerifyUser(c, &admin, &sub, &custom, s);
         return Got{rc, admin ? kFlagSet : kFlagClear};
     }},
    {"groups list", "zqgetlistgroup", "Ann", [](ZQControlStruct *c, ZQStatusList *s) {
         ZQGroupInfoList groups = {0, nullptr};
         int rc = ZQGetListGroup(c, Text("Ann"), nullptr, &groups, s);
         std::string first =
             groups.numItems ? First(groups.groupList[0].groupName) : std::string("<none>");
         FreeZQGroupInfoList(&groups, FALSE);
         return Got{rc, first};
     }},
    {"roles list", "zqgetlistrole", "Desk", [](ZQControlStruct *c, ZQStatusList *s) {
         ZQRoleInfoList roles = {0, nullptr};
         int rc = ZQGetListRole(c, Text("Desk"), nullptr, nullptr, &roles, s);
         std::string first = roles.numItems ? roles.roleList[0].roleName : "<none>";
         FreeZQRoleInfoList(&roles, FALSE);
         return Got{rc, first};
     }},
    {"server statistics", "zqgetserverstatistics", nullptr,
     [](ZQControlStruct *c, ZQStatusList *s) {
         unsigned int wanted[] = {1, 2};
         ZQServerInfoRequestList request = {2, wanted};
         ZQServerInfoList info = {0, nullptr};
         int rc = ZQGetServerStatistics(c, &request, &info, s);
         FreeZQServerInfoList(&info, FALSE);
         return Got{rc, ""};
     }},
    {"form cache", "zqvalidateformcache", "E2EForm", [](ZQControlStruct *c, ZQStatusList *s) {
         return Got{ZQValidateFormCache(c, Text(kForm), 0, 0, 0, nullptr, nullptr, nullptr,
                                        nullptr, nullptr, nullptr, nullptr, s),
                    ""};
     }},
    {"export", "zqexport", "E2EForm", [](ZQControlStruct *c, ZQStatusList *s) {
         ZQStructItemStruct item = {};
         item.type = 1;  // a form
         strcpy(item.name, kForm);
         ZQStructItemList items = {1, &item};
         // A workflow lock, as the outcome rows assume.
         ZQWorkflowLockStruct lock = {1, "key"};
         char *buffer = nullptr;
         int rc = ZQExport(c, &items, nullptr, 0, 0, &lock, &buffer, s);
         free(buffer);
         return Got{rc, ""};
     }},
    {"import", "zqimport", "E2EForm", [](ZQControlStruct *c, ZQStatusList *s) {
         ZQStructItemStruct item = {};
         item.type = 1;  // a form
         strcpy(item.name, kForm);
         ZQStructItemList items = {1, &item};
         return Got{ZQImport(c, &items, Text("begin schema\nend\n"), 0, nullptr, s), ""};
     }},
    {"XML entry get", "zqxmlgetentry", "QueryMap", [](ZQControlStruct *c, ZQStatusList *s) {
         char *out = nullptr;
         int rc = ZQXMLGetEntry(c, Text("QueryMap"), Text("<Query/>"), Text("OutMap"), nullptr,
                                &out, s);
         return Got{rc, Taken(&out)};
     }},
    {"XML entry create", "zqxmlcreateentry", "CreateMap", [](ZQControlStruct *c, ZQStatusList *s) {
         char *out = nullptr;
         int rc = ZQXMLCreateEntry(c, Text("CreateMap"), Text("<Entry/>"), Text("OutMap"), nullptr,
                                   &out, s);
         return Got{rc, Taken(&out)};
     }},
    {"localized value", "zqgetlocalizedvalue", "E2EForm", [](ZQControlStruct *c, ZQStatusList *s) {
         ZQLocalizedRequestStruct request = {};
         strcpy(request.name, kForm);
         request.messageType = 5;
         ZQValueStruct value = {};
         ZQTimestamp when = 0;
         int rc = ZQGetLocalizedValue(c, &request, &value, &when, s);
         FreeZQValueStruct(&value, FALSE);
         return Got{rc, ""};
     }},
    {"currency ratios", "zqgetmultiplecurrencyratiosets", nullptr,
     [](ZQControlStruct *c, ZQStatusList *s) {
         ZQTimestamp at = 1000;
         ZQTimestampList times = {1, &at};
         ZQTextStringList sets = {0, nullptr};
         int rc = ZQGetMultipleCurrencyRatioSets(c, &times, &sets, s);
         std::string first = First(sets);
         FreeZQTextStringList(&sets, FALSE);
         return Got{rc, first};
     }},
    {"alert users", "zqgetlistnotificationuser", nullptr, [](ZQControlStruct *c, ZQStatusList *s) {
         ZQAccessNameList users = {0, nullptr};
         int rc = ZQGetListAlertUser(c, &users, s);
         std::string first = First(users);
         FreeZQAccessNameList(&users, FALSE);
         return Got{rc, first};
     }},
    {"alert registration", "zqregisterfornotifications", nullptr, [](ZQControlStruct *c, ZQStatusList *s) {
         return Got{ZQRegisterForAlerts(c, 4444, 0, s), ""};
     }},
    {"workflow debugger", "zqwfdgetdebugmode", nullptr, [](ZQControlStruct *c, ZQStatusList *s) {
         unsigned int mode = 0;
         return Got{ZQWfdGetDebugMode(c, &mode, s), ""};
     }},
    {"workflow debugger mode set", "zqwfdsetdebugmode", nullptr,
     [](ZQControlStruct *c, ZQStatusList *s) { return Got{ZQWfdSetDebugMode(c, 3, s), ""}; }},
    {"entry points", "zqgetmultipleentrypoints", "Desk", [](ZQControlStruct *c, ZQStatusList *s) {
         ZQNameType app = "Desk";
         ZQNameList apps = {1, &app};
         ZQNameList names = {0, nullptr};
         ZQUnsignedIntList types = {0, nullptr};
         int rc = ZQGetMultipleEntryPoints(c, 0, &apps, nullptr, nullptr, nullptr, 0, &names, &types,
                                           nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                           nullptr, nullptr, nullptr, nullptr, s);
         std::string first = First(names);
         FreeZQNameList(&names, FALSE);
         FreeZQUnsignedIntList(&types, FALSE);
         return Got{rc, first};
     }},
    {"application state get", "zqgetapplicationstate", "Desk",
     [](ZQControlStruct *c, ZQStatusList *s) {
         ZQNameType state = "";
         int rc = ZQGetApplicationState(c, Text("Desk"), state, s);
         return Got{rc, state};
     }},
    {"application state set", "zqsetapplicationstate", "Maintenance",
     [](ZQControlStruct *c, ZQStatusList *s) {
         return Got{ZQSetApplicationState(c, Text("Desk"), Text("Maintenance"), s), ""};
     }},
    {"task create", "zqcreatetask", "E2ETask", [](ZQControlStruct *c, ZQStatusList *s) {
         return Got{ZQCreateTask(c, Text("E2ETask"), Text("task description"), nullptr, nullptr, s),
                    ""};
     }},
    {"task get", "zqgettask", "E2ETask", [](ZQControlStruct *c, ZQStatusList *s) {
         ZQTask task = {};
         int rc = ZQGetTask(c, Text("E2ETask"), 0, &task, s);
         std::string owner = task.owner;
         FreeZQTask(&task, FALSE);
         return Got{rc, owner};
     }},
    {"association get", "zqgetassociation", "E2EAssoc", [](ZQControlStruct *c, ZQStatusList *s) {
         ZQAccessNameType owner = "";
         int rc = ZQGetAssociation(c, Text("E2EAssoc"), nullptr, nullptr, nullptr, nullptr,
                                   nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                   owner, nullptr, nullptr, nullptr, s);
         return Got{rc, owner};
     }},
};
// clang-format on

class VersionsFamiliesE2E : public ::testing::TestWithParam<unsigned> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(zqtest::OpenSession(
            server,
            {"--version", std::to_string(GetParam()), "--encrypt-policy", "2", "--localized", "1"},
            "Demo", &control, &status));
    }
    void TearDown() override {
        Reset();
        if (control.sessionId) ZQTermination(&control, &status);
        Reset();
        EXPECT_EQ(server.Stop(), 0);
    }
    void Reset() { FreeZQStatusList(&status, FALSE); }
    std::string Messages() const {
        std::string all;
        for (unsigned i = 0; i < status.numItems; ++i)
            all += std::to_string(status.statusList[i].messageType) + "/" +
                   std::to_string(status.statusList[i].messageNum) + " " +
                   (status.statusList[i].messageText ? status.statusList[i].messageText : "") +
                   " [" +
                   (status.statusList[i].appendedText ? status.statusList[i].appendedText : "") +
                   "]; ";
        return all;
    }
    bool Has(int number) const {
        for (unsigned i = 0; i < status.numItems; ++i)
            if (status.statusList[i].messageNum == number) return true;
        return false;
    }
    // The calls of the procedure that reached the server (with the outcome, those of it).
    int Calls(unsigned proc, const char *outcome = "") const {
        return server.CountCalls({" proc=" + std::to_string(proc) + " enc=", outcome});
    }
    // The logged arguments of a procedure, in the order of the calls.
    std::vector<std::string> Arguments(unsigned proc) const {
        std::string prefix = "argument of procedure " + std::to_string(proc) + ": ";
        std::vector<std::string> all;
        for (const std::string &l : server.LogLines())
            if (l.rfind(prefix, 0) == 0) all.push_back(l.substr(prefix.size()));
        return all;
    }

    zqtest::TestServer server;
    ZQControlStruct control;
    ZQStatusList status = {0, nullptr};
};

// Whether the hexadecimal text of an argument decodes whole with the record's plain routine.
bool DecodesAs(const std::string &hex, const char *record) {
    const ZqSchemaSample *s = SampleOf(record);
    if (s == nullptr) return false;
    std::vector<char> bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    std::vector<char> storage(s->size);
    XDR x;
    xdrmem_create(&x, bytes.data(), static_cast<u_int>(bytes.size()), XDR_DECODE);
    bool ok = s->plain(&x, storage.data(), 0) && xdr_getpos(&x) == bytes.size();
    xdr_destroy(&x);
    xdr_free(s->plain, storage.data());
    return ok;
}

TEST_P(VersionsFamiliesE2E, EveryFamilyReachesTheServerOrIsRefusedAsTheOutcomesSay) {
    const unsigned v = GetParam();
    int refused = 0, lacked = 0, served = 0, answered = 0;
    for (const Family &f : kFamilies) {
        SCOPED_TRACE(std::string(f.family) + " (" + f.procedure + ") at version " +
                     std::to_string(v));
        const Expected e = ExpectedAt(f.procedure, v);
        // The procedure that goes out (a stand-in's own), else the procedure's number.
        const ZqStubDescriptor *any = e.sent ? e.sent : NewestOf(f.procedure);
        ASSERT_NE(any, nullptr);
        const unsigned proc = any->proc;
        const int before = Calls(proc), okBefore = Calls(proc, " ok"),
                  noprocBefore = Calls(proc, " noproc");
        const size_t argumentsBefore = Arguments(proc).size();
        Reset();
        Got got = f.call(&control, &status);
        if (e.refusal) {
            EXPECT_GE(got.rc, ZQ_RETURN_ERROR) << Messages();
            EXPECT_TRUE(Has(e.refusal)) << Messages();
            EXPECT_EQ(Calls(proc), before);
            ++refused;
            continue;
        }
        if (e.sent->version != v) {
            // The server lacks the procedure: the call goes out and is refused there.
            EXPECT_GE(got.rc, ZQ_RETURN_ERROR) << Messages();
            EXPECT_TRUE(Has(ZQ_ERROR_RPC_FAILED)) << Messages();
            // (The library tries a refused call once more.)
            EXPECT_GE(Calls(proc, " noproc") - noprocBefore, 1);
            EXPECT_EQ(Calls(proc, " noproc") - noprocBefore, Calls(proc) - before);
            ++lacked;
            continue;
        }
        // (A transfer goes in more than one call.)
        const int calls = Calls(proc) - before;
        ASSERT_GE(calls, 1) << Messages();
        const bool canned = Served().count({proc, v}) == 0;
        std::vector<std::string> arguments = Arguments(proc);
        if (canned || arguments.size() > argumentsBefore) {
            ASSERT_EQ(arguments.size(), argumentsBefore + calls);
            EXPECT_TRUE(DecodesAs(arguments.back(), e.sent->argRecord))
                << "in the form of " << e.sent->argRecord;
            if (f.sent) {
                EXPECT_NE(arguments.back().find(Hex(f.sent)), std::string::npos)
                    << f.sent << " did not arrive";
            }
        }
        if (!canned) {
            // Served by the server's own code: it was carried out there (its own answer, which
            // the family's own tests look at).
            EXPECT_EQ(Calls(proc, " ok") - okBefore, calls);
            ++served;
            continue;
        }
        if (kMalformedSamples.count(e.sent->resultRecord)) {
            EXPECT_EQ(got.rc, ZQ_RETURN_ERROR) << Messages();
            EXPECT_TRUE(Has(ZQ_ERROR_INVALID_DATA)) << Messages();
            ++answered;
            continue;
        }
        // The sample's answer, mapped up: its messages (texts "ab") and no other, the code the
        // worst of them, and the output member the row looks at.
        ASSERT_GT(status.numItems, 0u) << Messages();
        unsigned worst = 0;
        for (unsigned i = 0; i < status.numItems; ++i) {
            worst = std::max(worst, status.statusList[i].messageType);
            EXPECT_STREQ(status.statusList[i].appendedText, kSampleText) << Messages();
        }
        EXPECT_EQ(got.rc, static_cast<int>(worst)) << Messages();
        if (e.standIn && worst >= ZQ_RETURN_ERROR) {
            // A stand-in passes the messages of an answer that failed, without its lists.
            EXPECT_EQ(got.value, "<none>");
        } else if (!got.value.empty()) {
            bool flag = got.value == kFlagSet || got.value == kFlagClear;
            EXPECT_EQ(got.value, flag ? kFlagSet : kSampleText) << Messages();
        }
        ++answered;
    }
    RecordProperty("refused", refused);
    RecordProperty("lacked", lacked);
    RecordProperty("served", served);
    RecordProperty("answered", answered);
    // Every version has calls that reach it.
    EXPECT_GT(served + answered, 0);
}

// The bulk entry of versions 10 and 11: the queued calls arrive in that version's operation
// records, each with what the caller queued, and the sample's results come back as the caller's.
class BulkEntryOldE2E : public VersionsFamiliesE2E {};

const decltype(ZqBulkEntryArgStruct::ZqBulkEntryArgStruct_u) &Operation(
    const ZqBulkEntryArgStruct &a) {
    return a.ZqBulkEntryArgStruct_u;
}
const decltype(ZqBulkEntryArgStruct11::ZqBulkEntryArgStruct11_u) &Operation(
    const ZqBulkEntryArgStruct11 &a) {
    return a.ZqBulkEntryArgStruct11_u;
}

template <typename In>
void ExpectQueued(const std::string &hex, const char *record) {
    const ZqSchemaSample *s = SampleOf(record);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->size, sizeof(In));
    std::vector<char> bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    In in = {};
    XDR x;
    xdrmem_create(&x, bytes.data(), static_cast<u_int>(bytes.size()), XDR_DECODE);
    ASSERT_TRUE(s->plain(&x, &in, 0));
    xdr_destroy(&x);
    ASSERT_EQ(in.args.args_len, 3u);
    const auto &create = Operation(in.args.args_val[0]).createEntry;
    const auto &set = Operation(in.args.args_val[1]).setEntry;
    const auto &remove = Operation(in.args.args_val[2]).deleteEntry;
    EXPECT_EQ(in.args.args_val[0].entryCallType, static_cast<u_int>(ZQ_BULK_ENTRY_CREATE));
    EXPECT_EQ(in.args.args_val[1].entryCallType, static_cast<u_int>(ZQ_BULK_ENTRY_SET));
    EXPECT_EQ(in.args.args_val[2].entryCallType, static_cast<u_int>(ZQ_BULK_ENTRY_DELETE));
    EXPECT_STREQ(create.schema, kForm);
    ASSERT_EQ(create.fieldList.ZqFieldValueList_len, 1u);
    EXPECT_EQ(create.fieldList.ZqFieldValueList_val[0].fieldId, 8u);
    EXPECT_STREQ(create.fieldList.ZqFieldValueList_val[0].value.ZqValueStruct_u.charVal, "queued");
    EXPECT_STREQ(set.schema, kForm);
    ASSERT_EQ(set.entryId.ZqEntryIdList_len, 1u);
    EXPECT_STREQ(set.entryId.ZqEntryIdList_val[0], "000000000000042");
    ASSERT_EQ(set.fieldList.ZqFieldValueList_len, 1u);
    EXPECT_STREQ(set.fieldList.ZqFieldValueList_val[0].value.ZqValueStruct_u.charVal, "changed");
    EXPECT_STREQ(remove.schema, kForm);
    ASSERT_EQ(remove.entryId.ZqEntryIdList_len, 1u);
    EXPECT_STREQ(remove.entryId.ZqEntryIdList_val[0], "000000000000043");
    xdr_free(s->plain, reinterpret_cast<char *>(&in));
}

TEST_P(BulkEntryOldE2E, QueuedCallsArriveInTheServersOperationRecords) {
    const unsigned v = GetParam();
    ZQBulkEntryReturnList results = {0, nullptr};
    Got got = BulkEntry(&control, &status, &results);
    EXPECT_EQ(Calls(134), 1) << Messages();
    std::vector<std::string> arguments = Arguments(134);
    ASSERT_EQ(arguments.size(), 1u);
    const ZqStubDescriptor *sent = DescriptorNamed("zqbulkentry_" + std::to_string(v));
    ASSERT_NE(sent, nullptr);
    if (v == 10)
        ExpectQueued<ZqBulkEntryIn>(arguments[0], sent->argRecord);
    else
        ExpectQueued<ZqBulkEntry11In>(arguments[0], sent->argRecord);
    // The sample's two results, each a create with the sample's entry id and messages.
    ASSERT_EQ(results.numItems, 2u) << Messages();
    for (unsigned i = 0; i < results.numItems; ++i) {
        const ZQBulkEntryReturn &r = results.entryReturnList[i];
        ASSERT_EQ(r.entryCallType, static_cast<unsigned>(ZQ_BULK_ENTRY_CREATE));
        EXPECT_STREQ(r.u.createEntryReturn.entryId, kSampleText);
        ASSERT_GT(r.u.createEntryReturn.status.numItems, 0u);
        EXPECT_STREQ(r.u.createEntryReturn.status.statusList[0].appendedText, kSampleText);
    }
    EXPECT_EQ(got.value, kSampleText);
    FreeZQBulkEntryReturnList(&results, FALSE);
    // The session goes on: a later call at the same version works.
    Reset();
    ZQNameList names = {0, nullptr};
    ZQGetListSchema(&control, 0, 0, nullptr, nullptr, nullptr, &names, &status);
    EXPECT_EQ(First(names), kSampleText) << Messages();
    FreeZQNameList(&names, FALSE);
}

INSTANTIATE_TEST_SUITE_P(Versions, BulkEntryOldE2E, ::testing::Values(10u, 11u),
                         [](const auto &info) { return "V" + std::to_string(info.param); });

INSTANTIATE_TEST_SUITE_P(Versions, VersionsFamiliesE2E,
                         ::testing::Values(21u, 20u, 19u, 18u, 17u, 16u, 15u, 14u, 13u, 12u, 11u,
                                           10u, 9u, 8u, 7u),
                         [](const auto &info) { return "V" + std::to_string(info.param); });

}  // namespace
