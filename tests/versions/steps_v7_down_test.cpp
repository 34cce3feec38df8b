// The definition calls through the argument step from version 8 to 7 on a bound session: the
// version-7 record each sends, against an independent reading of the version-8 record (names and
// plain members encode alike in both forms), sub-records against their converters' outputs,
// container owners, the buffer's reuse, and the refusals (missing names, data types, converters).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <zq/messages.h>

#include "core/session.h"
#include "versions/converters.h"
#include "versions/hop_engine.h"
#include "versions/old_steps.h"
#include "zq_schema_samples.inc"
#include "zq_stubs.h"
#include "mapper_session.h"

#if defined(__SANITIZE_ADDRESS__)
extern "C" size_t __sanitizer_get_current_allocated_bytes(void);
#endif

namespace {

using Bytes = std::vector<char>;

const ZqSchemaSample *SampleOf(const std::string &record, const std::string &label = "") {
    for (const ZqSchemaSample &s : kSchemaSamples)
        if (record == s.record && (label.empty() || label == s.label)) return &s;
    return nullptr;
}

xdrproc_t PlainOf(const std::string &record) {
    const ZqSchemaSample *s = SampleOf(record);
    return s ? s->plain : nullptr;
}

Bytes Encode(xdrproc_t proc, const void *record) {
    Bytes buffer(1 << 20);
    XDR xdrs;
    xdrmem_create(&xdrs, buffer.data(), static_cast<u_int>(buffer.size()), XDR_ENCODE);
    bool ok = proc(&xdrs, const_cast<void *>(record), 0) != FALSE;
    buffer.resize(ok ? xdr_getpos(&xdrs) : 0);
    xdr_destroy(&xdrs);
    EXPECT_TRUE(ok) << "encoding failed";
    return buffer;
}

bool Decode(xdrproc_t proc, const void *bytes, size_t length, void *into) {
    Bytes image(static_cast<const char *>(bytes), static_cast<const char *>(bytes) + length);
    XDR xdrs;
    xdrmem_create(&xdrs, image.data(), static_cast<u_int>(length), XDR_DECODE);
    bool ok = proc(&xdrs, into, 0) != FALSE;
    xdr_destroy(&xdrs);
    return ok;
}

// The bytes the process holds on the heap, as AddressSanitizer counts them (0 without it: the
// C library's own counts include the blocks its caches keep back, so the heap checks below hold
// under the sanitizer build).
size_t InUse() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return 0;
#endif
}

// A record of a form decoded with the plain routine (from a sample, or empty), released with it.
class Plain {
  public:
    explicit Plain(const std::string &record, const std::string &label = "")
        : proc_(PlainOf(record)) {
        const ZqSchemaSample *s = SampleOf(record, label);
        EXPECT_NE(s, nullptr) << "no sample of " << record << " " << label;
        size_ = s ? s->size : 0;
        data_ = calloc(1, size_ + 1);
        if (s) {
            EXPECT_TRUE(Decode(s->plain, s->bytes, s->length, data_));
        }
    }
    ~Plain() {
        if (proc_) xdr_free(proc_, static_cast<char *>(data_));
        free(data_);
    }
    Plain(const Plain &) = delete;
    Plain &operator=(const Plain &) = delete;
    template <typename T>
    T *as() {
        return static_cast<T *>(data_);
    }
    void *data() { return data_; }

  private:
    xdrproc_t proc_;
    size_t size_ = 0;
    void *data_ = nullptr;
};

// A member of a record replaced by a sample of its form (an arm of a union, say), or emptied.
template <typename T>
void Replace(T *member, const std::string &record, const std::string &label) {
    xdrproc_t proc = PlainOf(record);
    xdr_free(proc, reinterpret_cast<char *>(member));
    memset(static_cast<void *>(member), 0, sizeof *member);
    if (label.empty()) return;
    const ZqSchemaSample *s = SampleOf(record, label);
    ASSERT_NE(s, nullptr) << record << " " << label;
    ASSERT_TRUE(Decode(s->plain, s->bytes, s->length, member));
}
template <typename T>
void Empty(T *member, const std::string &record) {
    Replace(member, record, "");
}

// The row of the step up from version 7 that reads the procedure's answer (NULL when it has
// none).
const zqhop::Row *ResultRowFrom7(const char *procedure) {
    const zqhop::Step *up = zqhop::StepOf(zqhop::Side::Response, 7);
    for (size_t i = 0; up && i < up->count; ++i)
        if (strcmp(up->rows[i].procedure, procedure) == 0) return &up->rows[i];
    return nullptr;
}

class StepV7Down : public vt::MapperSession {
  protected:
    // The argument step to version 7 from the procedure's version-8 stub.
    void *Down(const char *procedure, void *record) {
        return MapperSession::Down(7, procedure, record);
    }
    bool Sent(const char *procedure) const { return stub == zqhop::StubAt(procedure, 7); }
};

// ---- The record sent, against the version-8 record read in the version-7 form ------------------
//
// Names and plain members encode alike in both forms, and so do sub-records of the kinds that
// carry nothing (no qualifier, no connection, empty lists, no menu, regular forms): with those,
// the version-8 image decoded by the version-7 routine is the record a server of version 7 must
// read, the members version 7 drops at the end left unread.

struct Neutral {
    const char *procedure, *v8, *v7;
    std::function<void(void *)> prepare;
};

template <typename R>
std::function<void(void *)> Workflow(const char *actions) {
    return [actions](void *p) {
        auto *r = static_cast<R *>(p);
        Empty(&r->workflowConnect, "ZqWorkflowConnectStruct8");
        Empty(&r->query, "ZqQualifierStruct8");
        Empty(&r->actionList, actions);
        Empty(&r->elseList, actions);
    };
}

const Neutral kNeutral[] = {
    {"zqsetfilter", "ZqSetFilter8In", "ZqSetFilter7In",
     Workflow<ZqSetFilter8In>("ZqFilterActionList8")},
    {"zqcreatefilter", "ZqCreateFilter8In", "ZqCreateFilter7In",
     Workflow<ZqCreateFilter8In>("ZqFilterActionList8")},
    {"zqsetescalation", "ZqSetEscalation8In", "ZqSetEscalation7In",
     Workflow<ZqSetEscalation8In>("ZqFilterActionList8")},
    {"zqcreateescalation", "ZqCreateEscalation8In", "ZqCreateEscalation7In",
     Workflow<ZqCreateEscalation8In>("ZqFilterActionList8")},
    {"zqsetactivelink", "ZqSetActiveLink8In", "ZqSetActiveLink7In",
     Workflow<ZqSetActiveLink8In>("ZqActiveLinkActionList8")},
    {"zqcreateactivelink", "ZqCreateActiveLink8In", "ZqCreateActiveLink7In",
     Workflow<ZqCreateActiveLink8In>("ZqActiveLinkActionList8")},
    {"zqsetcharmenu", "ZqSetCharMenu8In", "ZqSetCharMenu7In",
     [](void *p) { Empty(&static_cast<ZqSetCharMenu8In *>(p)->menuDefn, "ZqCharMenuStruct8"); }},
    {"zqcreatecharmenu", "ZqCreateCharMenu8In", "ZqCreateCharMenu7In",
     [](void *p) { Empty(&static_cast<ZqCreateCharMenu8In *>(p)->menuDefn, "ZqCharMenuStruct8"); }},
    {"zqcreatefield", "ZqCreateField8In", "ZqCreateField7In",
     [](void *p) {
         auto *r = static_cast<ZqCreateField8In *>(p);
         Empty(&r->fieldMap, "ZqFieldMappingStruct8");
         Empty(&r->limit, "ZqFieldLimitStruct8");
     }},
    {"zqimport", "ZqImport8In", "ZqImport7In",
     [](void *p) { Empty(&static_cast<ZqImport8In *>(p)->structList, "ZqStructItemList8"); }},
    {"zqexport", "ZqExport8In", "ZqExport6In",
     [](void *p) { Empty(&static_cast<ZqExport8In *>(p)->structList, "ZqStructItemList8"); }},
    {"zqvalidateformcache", "ZqValidateFormCache8In", "ZqValidateFormCacheIn", nullptr},
    {"zqgetmultiplefields", "ZqGetMultipleFields8In", "ZqGetMultipleFieldsIn", nullptr},
    {"zqgetlistuser", "ZqGetListUser8In", "ZqGetListUser6In", nullptr},
    {"zqgetlistgroup", "ZqGetListGroup8In", "ZqGetListGroup6In", nullptr},
    {"zqgetschema", "ZqNameMask8In", "ZqNameMask6In", nullptr},
    {"zqgetfilter", "ZqNameMask8In", "ZqNameMask6In", nullptr},
    {"zqgetescalation", "ZqNameMask8In", "ZqNameMask6In", nullptr},
    {"zqgetactivelink", "ZqNameMask8In", "ZqNameMask6In", nullptr},
    {"zqgetcharmenu", "ZqGetCharMenu8In", "ZqGetCharMenu6In", nullptr},
    {"zqgetfield", "ZqGetField8In", "ZqGetField6In", nullptr},
    {"zqgetvui", "ZqGetVUI8In", "ZqGetVUI6In", nullptr},
    {"zqgetcontainer", "ZqGetContainer8In", "ZqGetContainerIn", nullptr},
};

// Definitions read back: the answer comes in a version-7 form of its own, and the step down sends
// the call, so the step up must read that form (a row that converts it), never hand it on as
// version 8's.
const std::set<std::string> kReadBack = {
    "zqexpandquerymenu",  "zqvalidateformcache", "zqgetmultiplefields", "zqgetlistuser",
    "zqgetlistcontainer", "zqgetschema",         "zqgetfilter",         "zqgetescalation",
    "zqgetactivelink",    "zqgetcharmenu",       "zqgetfield",          "zqgetvui",
    "zqgetcontainer"};

TEST_F(StepV7Down, EveryDefinitionReadBackHasItsResultConverted) {
    for (const std::string &procedure : kReadBack) {
        SCOPED_TRACE(procedure);
        const zqhop::Row *row = ResultRowFrom7(procedure.c_str());
        ASSERT_NE(row, nullptr) << "no row of the step up reads the version-7 answer";
        EXPECT_NE(row->action, zqhop::Do::Pass);
        EXPECT_NE(row->action, zqhop::Do::Through);
        EXPECT_NE(row->action, zqhop::Do::Refuse);
    }
}

TEST_F(StepV7Down, EveryMemberReachesTheVersion7Record) {
    for (const Neutral &n : kNeutral) {
        SCOPED_TRACE(n.procedure);
        Plain src(n.v8);
        if (n.prepare) n.prepare(src.data());
        const Bytes image = Encode(PlainOf(n.v8), src.data());
        void *out = Down(n.procedure, src.data());
        ASSERT_TRUE(Sent(n.procedure)) << "refused with " << Refusal();
        ASSERT_NE(out, src.data());
        Plain expected(n.v7);
        xdr_free(PlainOf(n.v7), static_cast<char *>(expected.data()));
        ASSERT_TRUE(Decode(PlainOf(n.v7), image.data(), image.size(), expected.data()));
        EXPECT_EQ(Encode(PlainOf(n.v7), out), Encode(PlainOf(n.v7), expected.data()));
        // The argument is left as it came.
        EXPECT_EQ(Encode(PlainOf(n.v8), src.data()), image);
        ZqMapperCleanParmIn(stub, out);
    }
}

// ---- Sub-records in their version-7 form -------------------------------------------------------

using Converter = std::function<int(const void *, void *)>;

struct SubCheck {
    size_t from, to;    // offsets of the member in the version-8 and version-7 records
    const char *form7;  // the version-7 record of the member
    size_t size7;
    Converter convert;
    // Converted references share their labels and descriptions with the argument: only the
    // unions and the array are the conversion's.
    bool sharesTexts = false;
    SubCheck Sharing() const {
        SubCheck c = *this;
        c.sharesTexts = true;
        return c;
    }
};

void ReleaseConverted(const SubCheck &sub, void *member) {
    if (!sub.sharesTexts) {
        xdr_free(PlainOf(sub.form7), static_cast<char *>(member));
        return;
    }
    auto *list = static_cast<ZqReferenceList *>(member);
    for (u_int i = 0; i < list->ZqReferenceList_len; ++i)
        xdr_free(PlainOf("ZqReferenceUnion"),
                 reinterpret_cast<char *>(&list->ZqReferenceList_val[i].reference));
    free(list->ZqReferenceList_val);
}

#define ZQ_SUB_CHECK(S, D, m, T7, F)                                                  \
    SubCheck {                                                                        \
        offsetof(S, m), offsetof(D, m), #T7, sizeof(T7), [](const void *s, void *d) { \
            return F(static_cast<const decltype(S::m) *>(s), static_cast<T7 *>(d));   \
        }                                                                             \
    }

struct Converted {
    const char *procedure, *v8, *v7;
    std::function<void(void *)> prepare;
    std::vector<SubCheck> subs;
    // Members the version-7 record has besides its sub-records, against the argument.
    std::function<void(const void *, const void *)> same;
};

template <typename R>
std::function<void(void *)> WorkflowSamples(const char *actions) {
    return [actions](void *p) {
        auto *r = static_cast<R *>(p);
        Replace(&r->workflowConnect, "ZqWorkflowConnectStruct8", "arm 1");
        Replace(&r->query, "ZqQualifierStruct8", "arm 4");
        Replace(&r->actionList, actions, "sample");
        Replace(&r->elseList, actions, "sample");
    };
}

#define ZQ_WORKFLOW_CHECKS(S, D, L7, F)                                                            \
    {                                                                                              \
        ZQ_SUB_CHECK(S, D, workflowConnect, ZqWorkflowConnectStruct, V8ToV1WorkflowConnectStruct), \
            ZQ_SUB_CHECK(S, D, query, ZqQualifierStruct, V8ToV1QualifierStruct),                   \
            ZQ_SUB_CHECK(S, D, actionList, L7, F), ZQ_SUB_CHECK(S, D, elseList, L7, F)             \
    }

// Strings of the argument are shared, names are copies in the buffer.
template <typename S, typename D>
void SharedTexts(const void *a, const void *b) {
    auto *s = static_cast<const S *>(a);
    auto *d = static_cast<const D *>(b);
    EXPECT_EQ(d->helpText, s->helpText);
    EXPECT_EQ(d->owner, s->owner);
    EXPECT_EQ(d->changeDiary, s->changeDiary);
    EXPECT_EQ(memcmp(&d->control, &s->control, sizeof d->control), 0);
}

template <typename S, typename D>
void SharedRenamed(const void *a, const void *b) {
    SharedTexts<S, D>(a, b);
    auto *s = static_cast<const S *>(a);
    auto *d = static_cast<const D *>(b);
    EXPECT_STREQ(d->name, s->name);
    EXPECT_NE(d->name, s->name);
    EXPECT_STREQ(d->newName, s->newName);
    EXPECT_NE(d->newName, s->newName);
    EXPECT_NE(d->newName, d->name);
    EXPECT_EQ(d->mask, s->mask);
}

const Converted kConverted[] = {
    {"zqsetfilter", "ZqSetFilter8In", "ZqSetFilter7In",
     WorkflowSamples<ZqSetFilter8In>("ZqFilterActionList8"),
     ZQ_WORKFLOW_CHECKS(ZqSetFilter8In, ZqSetFilter7In, ZqFilterActionList6,
                        V8ToV6FilterActionList),
     SharedRenamed<ZqSetFilter8In, ZqSetFilter7In>},
    {"zqcreateescalation", "ZqCreateEscalation8In", "ZqCreateEscalation7In",
     WorkflowSamples<ZqCreateEscalation8In>("ZqFilterActionList8"),
     ZQ_WORKFLOW_CHECKS(ZqCreateEscalation8In, ZqCreateEscalation7In, ZqFilterActionList6,
                        V8ToV6FilterActionList),
     SharedTexts<ZqCreateEscalation8In, ZqCreateEscalation7In>},
    {"zqsetactivelink", "ZqSetActiveLink8In", "ZqSetActiveLink7In",
     WorkflowSamples<ZqSetActiveLink8In>("ZqActiveLinkActionList8"),
     ZQ_WORKFLOW_CHECKS(ZqSetActiveLink8In, ZqSetActiveLink7In, ZqActiveLinkActionList6,
                        V8ToV6ActiveLinkActionList),
     SharedRenamed<ZqSetActiveLink8In, ZqSetActiveLink7In>},
    {"zqsetschema",
     "ZqSetSchema8In",
     "ZqSetSchema7In",
     [](void *p) {
         Replace(&static_cast<ZqSetSchema8In *>(p)->schema, "ZqCompoundSchema8", "arm 3");
     },
     {ZQ_SUB_CHECK(ZqSetSchema8In, ZqSetSchema7In, schema, ZqCompoundSchema, V8ToV1CompoundSchema)},
     [](const void *a, const void *b) {
         SharedRenamed<ZqSetSchema8In, ZqSetSchema7In>(a, b);
         auto *s = static_cast<const ZqSetSchema8In *>(a);
         auto *d = static_cast<const ZqSetSchema7In *>(b);
         // The default view is not carried; the lists around it are.
         EXPECT_EQ(d->indexList.ZqIndexList_val, s->indexList.ZqIndexList_val);
         EXPECT_EQ(d->sortList.ZqSortList_val, s->sortList.ZqSortList_val);
         EXPECT_EQ(d->objPropList.ZqPropList_val, s->objPropList.ZqPropList_val);
     }},
    {"zqcreateschema",
     "ZqCreateSchema8In",
     "ZqCreateSchema7In",
     [](void *p) {
         Replace(&static_cast<ZqCreateSchema8In *>(p)->schema, "ZqCompoundSchema8", "arm 3");
     },
     {ZQ_SUB_CHECK(ZqCreateSchema8In, ZqCreateSchema7In, schema, ZqCompoundSchema,
                   V8ToV1CompoundSchema)},
     SharedTexts<ZqCreateSchema8In, ZqCreateSchema7In>},
    {"zqsetcharmenu",
     "ZqSetCharMenu8In",
     "ZqSetCharMenu7In",
     [](void *p) {
         Replace(&static_cast<ZqSetCharMenu8In *>(p)->menuDefn, "ZqCharMenuStruct8", "arm 1");
     },
     {ZQ_SUB_CHECK(ZqSetCharMenu8In, ZqSetCharMenu7In, menuDefn, ZqCharMenuStruct2,
                   V8ToV2CharMenuStruct)},
     SharedRenamed<ZqSetCharMenu8In, ZqSetCharMenu7In>},
    {"zqcreatecharmenu",
     "ZqCreateCharMenu8In",
     "ZqCreateCharMenu7In",
     [](void *p) {
         Replace(&static_cast<ZqCreateCharMenu8In *>(p)->menuDefn, "ZqCharMenuStruct8", "arm 4");
     },
     {ZQ_SUB_CHECK(ZqCreateCharMenu8In, ZqCreateCharMenu7In, menuDefn, ZqCharMenuStruct2,
                   V8ToV2CharMenuStruct)},
     SharedTexts<ZqCreateCharMenu8In, ZqCreateCharMenu7In>},
    {"zqsetfield",
     "ZqSetField8In",
     "ZqSetField7In",
     [](void *p) {
         Replace(&static_cast<ZqSetField8In *>(p)->limit, "ZqFieldLimitStruct8", "arm 2");
     },
     {ZQ_SUB_CHECK(ZqSetField8In, ZqSetField7In, limit, ZqFieldLimitStruct7,
                   V8ToV7FieldLimitStruct)},
     [](const void *a, const void *b) {
         SharedTexts<ZqSetField8In, ZqSetField7In>(a, b);
         auto *s = static_cast<const ZqSetField8In *>(a);
         auto *d = static_cast<const ZqSetField7In *>(b);
         // The field mapping is not carried; the members around it are.
         EXPECT_EQ(d->mask, s->mask);
         EXPECT_EQ(d->option, s->option);
         EXPECT_EQ(d->fieldId, s->fieldId);
         EXPECT_STREQ(d->fieldName, s->fieldName);
         EXPECT_STREQ(d->schema, s->schema);
         EXPECT_EQ(d->permissions.ZqPermissionList_val, s->permissions.ZqPermissionList_val);
     }},
    {"zqcreatefield",
     "ZqCreateField8In",
     "ZqCreateField7In",
     [](void *p) {
         auto *r = static_cast<ZqCreateField8In *>(p);
         Replace(&r->fieldMap, "ZqFieldMappingStruct8", "arm 3");
         Replace(&r->limit, "ZqFieldLimitStruct8", "arm 4");
     },
     {ZQ_SUB_CHECK(ZqCreateField8In, ZqCreateField7In, fieldMap, ZqFieldMappingStruct,
                   V8ToV1FieldMappingStruct),
      ZQ_SUB_CHECK(ZqCreateField8In, ZqCreateField7In, limit, ZqFieldLimitStruct7,
                   V8ToV7FieldLimitStruct)},
     SharedTexts<ZqCreateField8In, ZqCreateField7In>},
    {"zqsetvui",
     "ZqSetVUI8In",
     "ZqSetVUI6In",
     nullptr,
     {},
     [](const void *a, const void *b) {
         SharedTexts<ZqSetVUI8In, ZqSetVUI6In>(a, b);
         auto *s = static_cast<const ZqSetVUI8In *>(a);
         auto *d = static_cast<const ZqSetVUI6In *>(b);
         // Locale and view type are not carried; the members around them are.
         EXPECT_STREQ(d->vuiName, s->vuiName);
         EXPECT_NE(d->vuiName, s->vuiName);
         EXPECT_EQ(d->mask, s->mask);
         EXPECT_EQ(d->vuiId, s->vuiId);
         EXPECT_EQ(d->dPropList.ZqPropList_val, s->dPropList.ZqPropList_val);
     }},
    {"zqcreatevui",
     "ZqCreateVUI8In",
     "ZqCreateVUI6In",
     nullptr,
     {},
     [](const void *a, const void *b) {
         SharedTexts<ZqCreateVUI8In, ZqCreateVUI6In>(a, b);
         auto *s = static_cast<const ZqCreateVUI8In *>(a);
         auto *d = static_cast<const ZqCreateVUI6In *>(b);
         EXPECT_STREQ(d->vuiName, s->vuiName);
         EXPECT_STREQ(d->schema, s->schema);
         EXPECT_EQ(d->dPropList.ZqPropList_val, s->dPropList.ZqPropList_val);
     }},
    {"zqexport",
     "ZqExport8In",
     "ZqExport6In",
     nullptr,
     {ZQ_SUB_CHECK(ZqExport8In, ZqExport6In, structList, ZqStructItemList, V8ToV1StructItemList)},
     nullptr},
    {"zqimport",
     "ZqImport8In",
     "ZqImport7In",
     nullptr,
     {ZQ_SUB_CHECK(ZqImport8In, ZqImport7In, structList, ZqStructItemList, V8ToV1StructItemList)},
     [](const void *a, const void *b) {
         auto *s = static_cast<const ZqImport8In *>(a);
         auto *d = static_cast<const ZqImport7In *>(b);
         EXPECT_EQ(d->importOption, s->importOption);
         EXPECT_EQ(memcmp(&d->importBuf, &s->importBuf, sizeof d->importBuf), 0);
     }},
    {"zqexpandquerymenu",
     "ZqExpandQueryMenu8In",
     "ZqExpandQueryMenu6In",
     [](void *p) {
         Empty(&static_cast<ZqExpandQueryMenu8In *>(p)->queryMenu.qualifier, "ZqQualifierStruct8");
     },
     {ZQ_SUB_CHECK(ZqExpandQueryMenu8In, ZqExpandQueryMenu6In, queryMenu, ZqCharMenuQueryStruct,
                   V8ToV1CharMenuQueryStruct)},
     nullptr},
    {"zqsetcontainer",
     "ZqSetContainer8In",
     "ZqSetContainer7In",
     nullptr,
     {ZQ_SUB_CHECK(ZqSetContainer8In, ZqSetContainer7In, references, ZqReferenceList,
                   V8ToV1ReferenceList)
          .Sharing()},
     [](const void *a, const void *b) {
         SharedRenamed<ZqSetContainer8In, ZqSetContainer7In>(a, b);
         auto *s = static_cast<const ZqSetContainer8In *>(a);
         auto *d = static_cast<const ZqSetContainer7In *>(b);
         EXPECT_EQ(d->label, s->label);
         EXPECT_EQ(d->description, s->description);
         EXPECT_EQ(d->type, s->type);
         EXPECT_EQ(d->removeFlag, s->removeFlag);
         EXPECT_EQ(d->groupList.ZqPermissionList_val, s->groupList.ZqPermissionList_val);
     }},
    {"zqcreatecontainer",
     "ZqCreateContainer8In",
     "ZqCreateContainer7In",
     nullptr,
     {ZQ_SUB_CHECK(ZqCreateContainer8In, ZqCreateContainer7In, references, ZqReferenceList,
                   V8ToV1ReferenceList)
          .Sharing()},
     SharedTexts<ZqCreateContainer8In, ZqCreateContainer7In>},
};

TEST_F(StepV7Down, SubRecordsGoInTheirVersion7Forms) {
    for (const Converted &c : kConverted) {
        SCOPED_TRACE(c.procedure);
        Plain src(c.v8);
        if (c.prepare) c.prepare(src.data());
        const Bytes image = Encode(PlainOf(c.v8), src.data());
        void *out = Down(c.procedure, src.data());
        ASSERT_TRUE(Sent(c.procedure)) << "refused with " << Refusal();
        // What a version-7 server reads.
        EXPECT_FALSE(Encode(PlainOf(c.v7), out).empty());
        for (const SubCheck &sub : c.subs) {
            SCOPED_TRACE(sub.form7);
            std::vector<unsigned char> expected(sub.size7);
            ASSERT_EQ(sub.convert(static_cast<char *>(src.data()) + sub.from, expected.data()), 0);
            EXPECT_EQ(Encode(PlainOf(sub.form7), static_cast<char *>(out) + sub.to),
                      Encode(PlainOf(sub.form7), expected.data()));
            ReleaseConverted(sub, expected.data());
        }
        if (c.same) c.same(src.data(), out);
        EXPECT_EQ(Encode(PlainOf(c.v8), src.data()), image);
        ZqMapperCleanParmIn(stub, out);
    }
}

// ---- The buffer reused, the refusals -------------------------------------------------------

// A second set of a filter takes the buffer of the first, whose converted connection, qualifier
// and action lists go before the new ones are made: the heap stays level call after call.
TEST_F(StepV7Down, ReuseReleasesThePreviousCallsSubRecords) {
    Plain src("ZqSetFilter8In");
    WorkflowSamples<ZqSetFilter8In>("ZqFilterActionList8")(src.data());
    void *first = Down("zqsetfilter", src.data());
    ASSERT_TRUE(Sent("zqsetfilter"));
    ASSERT_GT(static_cast<ZqSetFilter7In *>(first)->actionList.ZqFilterActionList6_len, 0u);
    // Counted without the test's own reports in between (they take heap of their own).
    std::vector<size_t> levels;
    std::vector<void *> buffers;
    levels.reserve(8);
    buffers.reserve(8);
    const size_t heap = InUse();
    for (int i = 0; i < 8; ++i) {
        buffers.push_back(Down("zqsetfilter", src.data()));
        levels.push_back(InUse());
    }
    EXPECT_EQ(levels, std::vector<size_t>(8, heap));
    EXPECT_EQ(buffers, std::vector<void *>(8, first));
    // The next call's lists, not the previous one's.
    Empty(&src.as<ZqSetFilter8In>()->elseList, "ZqFilterActionList8");
    auto *out = static_cast<ZqSetFilter7In *>(Down("zqsetfilter", src.data()));
    EXPECT_EQ(out->elseList.ZqFilterActionList6_len, 0u);
    EXPECT_EQ(out->elseList.ZqFilterActionList6_val, nullptr);
    if (heap != 0) {
        EXPECT_LT(InUse(), heap);
    }
}

u_int kUnknownAction = 999;

// A converter's refusal ends the call with its number; the workflow records and a new field
// release what they had converted so far, so nothing of the failed call stays behind.
TEST_F(StepV7Down, ConverterFailuresReleaseWhatWasConverted) {
    struct Case {
        const char *procedure, *record;
        std::function<void(void *)> prepare, spoil;
        int message;
        bool swaps = false;  // the spoil swaps a value in and, run again, back out
    } cases[] = {
        {"zqsetfilter", "ZqSetFilter8In", WorkflowSamples<ZqSetFilter8In>("ZqFilterActionList8"),
         [](void *p) {
             Replace(&static_cast<ZqSetFilter8In *>(p)->query, "ZqQualifierStruct8", "arm 5");
         },
         ZQ_CONV_BAD_TAG},
        {"zqcreateescalation", "ZqCreateEscalation8In",
         WorkflowSamples<ZqCreateEscalation8In>("ZqFilterActionList8"),
         [](void *p) {
             // Connection, qualifier and first action list converted, the second refused: an
             // action of a kind version 7 lacks.
             std::swap(static_cast<ZqCreateEscalation8In *>(p)
                           ->elseList.ZqFilterActionList8_val[0]
                           .action,
                       kUnknownAction);
         },
         ZQ_CONV_BAD_TAG, true},
        {"zqcreatefield", "ZqCreateField8In",
         [](void *p) {
             auto *r = static_cast<ZqCreateField8In *>(p);
             Replace(&r->fieldMap, "ZqFieldMappingStruct8", "arm 3");
             Replace(&r->limit, "ZqFieldLimitStruct8", "arm 4");
         },
         [](void *p) {
             Replace(&static_cast<ZqCreateField8In *>(p)->limit, "ZqFieldLimitStruct8", "arm 12");
         },
         ZQ_CONV_BAD_TAG},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.procedure);
        Plain src(c.record);
        c.prepare(src.data());
        void *buffer = Down(c.procedure, src.data());
        ASSERT_TRUE(Sent(c.procedure)) << "refused with " << Refusal();
        ZqMapperCleanParmIn(stub, buffer);  // after the RPC: the buffer holds nothing built
        Bytes image;
        if (c.swaps) image = Encode(PlainOf(c.record), src.data());
        c.spoil(src.data());
        if (!c.swaps) image = Encode(PlainOf(c.record), src.data());
        const size_t heap = InUse();
        Down(c.procedure, src.data());
        EXPECT_EQ(Refusal(), c.message);
        EXPECT_EQ(InUse(), heap) << "the failed conversion left storage behind";
        if (c.swaps) c.spoil(src.data());
        EXPECT_EQ(Encode(PlainOf(c.record), src.data()), image) << "the argument changed";
    }
}

// A new field of a data type version 7 lacks is refused before the buffer is touched: what the
// previous call converted into it stays as it was.
TEST_F(StepV7Down, NewFieldsOfTypesVersion7LacksAreRefusedFirst) {
    Plain src("ZqCreateField8In");
    auto *r = src.as<ZqCreateField8In>();
    Replace(&r->limit, "ZqFieldLimitStruct8", "arm 4");
    r->dataType = 4;
    auto *buffer = static_cast<ZqCreateField7In *>(Down("zqcreatefield", src.data()));
    ASSERT_TRUE(Sent("zqcreatefield"));
    const Bytes before = Encode(PlainOf("ZqCreateField7In"), buffer);
    for (unsigned type : {37u, 42u, 43u, 12u, 13u, 14u}) {
        SCOPED_TRACE(type);
        r->dataType = type;
        Down("zqcreatefield", src.data());
        EXPECT_EQ(Refusal(), ZQ_ERROR_DATA_TYPE_NOT_SUPPORTED);
        EXPECT_EQ(Encode(PlainOf("ZqCreateField7In"), buffer), before);
    }
    r->dataType = 2;
    EXPECT_EQ(Down("zqcreatefield", src.data()), buffer);
    EXPECT_TRUE(Sent("zqcreatefield"));
    EXPECT_EQ(buffer->dataType, 2u);
}

// A name longer than version 7's 30 bytes is cut to them, renames too; a missing one is refused,
// never sent as what the buffer held from a previous call.
TEST_F(StepV7Down, NamesTooLongAreCutMissingOnesRefused) {
    const std::string fits(30, 'n'), tooLong(31, 'n');
    struct Case {
        const char *procedure, *record;
        std::function<char *(void *, const char *)> set;  // gives the text it replaced
        std::function<const char *(const void *)> sent;
    } cases[] = {
        {"zqsetfilter", "ZqSetFilter8In",
         [](void *p, const char *t) {
             return std::exchange(static_cast<ZqSetFilter8In *>(p)->newName, (char *)t);
         },
         [](const void *p) { return static_cast<const ZqSetFilter7In *>(p)->newName; }},
        {"zqcreateschema", "ZqCreateSchema8In",
         [](void *p, const char *t) {
             return std::exchange(static_cast<ZqCreateSchema8In *>(p)->name, (char *)t);
         },
         [](const void *p) { return static_cast<const ZqCreateSchema7In *>(p)->name; }},
        {"zqsetfield", "ZqSetField8In",
         [](void *p, const char *t) {
             return std::exchange(static_cast<ZqSetField8In *>(p)->fieldName, (char *)t);
         },
         [](const void *p) { return static_cast<const ZqSetField7In *>(p)->fieldName; }},
        {"zqsetvui", "ZqSetVUI8In",
         [](void *p, const char *t) {
             return std::exchange(static_cast<ZqSetVUI8In *>(p)->vuiName, (char *)t);
         },
         [](const void *p) { return static_cast<const ZqSetVUI6In *>(p)->vuiName; }},
        {"zqsetcontainer", "ZqSetContainer8In",
         [](void *p, const char *t) {
             return std::exchange(static_cast<ZqSetContainer8In *>(p)->newName, (char *)t);
         },
         [](const void *p) { return static_cast<const ZqSetContainer7In *>(p)->newName; }},
        {"zqsetcharmenu", "ZqSetCharMenu8In",
         [](void *p, const char *t) {
             return std::exchange(static_cast<ZqSetCharMenu8In *>(p)->name, (char *)t);
         },
         [](const void *p) { return static_cast<const ZqSetCharMenu7In *>(p)->name; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.procedure);
        Plain src(c.record);
        char *own = c.set(src.data(), fits.c_str());  // back before the record is released
        const void *out = Down(c.procedure, src.data());
        ASSERT_TRUE(Sent(c.procedure)) << "refused with " << Refusal();
        EXPECT_STREQ(c.sent(out), fits.c_str());
        EXPECT_NE(c.sent(out), fits.c_str());
        c.set(src.data(), tooLong.c_str());
        out = Down(c.procedure, src.data());
        ASSERT_TRUE(Sent(c.procedure)) << "refused with " << Refusal();
        EXPECT_STREQ(c.sent(out), fits.c_str());
        c.set(src.data(), nullptr);
        Down(c.procedure, src.data());
        EXPECT_EQ(Refusal(), ZQ_CONV_NULL_RECORD);
        c.set(src.data(), own);
    }
}

// The calls whose argument is a control record and a name alone: every procedure of both versions
// whose version-8 stub takes one of those records, as the stub table gives them, so that a
// procedure of the family has no line of its own to be left out of.
const char *const kNameOnly8[] = {"ZqNameOnly8In", "ZqGetListFieldName8In"};
static_assert(sizeof(ZqNameOnly8In) == sizeof(ZqGetListFieldName8In) &&
              offsetof(ZqNameOnly8In, name) == offsetof(ZqGetListFieldName8In, table));
static_assert(sizeof(ZqNameOnly6In) == sizeof(ZqGetListFieldName6In) &&
              offsetof(ZqNameOnly6In, name) == offsetof(ZqGetListFieldName6In, table));

std::vector<const ZqStubDescriptor *> NameOnlyCalls() {
    std::vector<const ZqStubDescriptor *> calls;
    for (unsigned i = 0; i < kZqStubDescriptorCount; ++i) {
        const ZqStubDescriptor &d = kZqStubDescriptors[i];
        char procedure[64];
        if (d.version != 8 || !zqhop::ProcedureName(&d, procedure, sizeof procedure)) continue;
        for (const char *record : kNameOnly8)
            if (strcmp(d.argRecord, record) == 0 && zqhop::StubAt(procedure, 7))
                calls.push_back(&d);
    }
    return calls;
}

// Each of them sends a longer name as the whole characters of its first 30 bytes, the name by
// which a version-7 server holds it, and refuses a missing one.
TEST_F(StepV7Down, NameOnlyCallsCutTheirNamesAndRefuseAMissingOne) {
    const std::vector<const ZqStubDescriptor *> calls = NameOnlyCalls();
    ASSERT_FALSE(calls.empty());
    const std::string name = "0123456789abcdefghijklmnopqrstuvwxyzABCD";  // 40 bytes
    for (const ZqStubDescriptor *d : calls) {
        char procedure[64];
        ASSERT_TRUE(zqhop::ProcedureName(d, procedure, sizeof procedure));
        SCOPED_TRACE(procedure);
        const ZqStubDescriptor *to7 = zqhop::DescriptorOf(zqhop::StubAt(procedure, 7));
        ASSERT_NE(to7, nullptr);
        Plain src(d->argRecord);
        auto *r = src.as<ZqNameOnly8In>();
        char *own = r->name;  // back before the record is released
        for (size_t length : {31u, 40u}) {
            SCOPED_TRACE(length);
            std::string given = name.substr(0, length);
            r->name = given.data();
            auto *out = static_cast<ZqNameOnly6In *>(Down(procedure, src.data()));
            ASSERT_TRUE(Sent(procedure)) << "refused with " << Refusal();
            EXPECT_STREQ(out->name, name.substr(0, 30).c_str());
            EXPECT_EQ(memcmp(&out->control, &r->control, sizeof r->control), 0);
            EXPECT_FALSE(Encode(PlainOf(to7->argRecord), out).empty());
            EXPECT_EQ(given, name.substr(0, length)) << "the caller's name changed";
        }
        r->name = nullptr;
        Down(procedure, src.data());
        EXPECT_EQ(Refusal(), ZQ_CONV_NULL_RECORD);
        r->name = own;
    }
}

// Texts version 7 bounds like names without cutting them: refused when longer.
TEST_F(StepV7Down, NameSizedTextsAreBoundedToo) {
    const std::string tooLong(31, 't');
    Plain exp("ZqExport8In");
    char *tag = exp.as<ZqExport8In>()->displayTag;
    exp.as<ZqExport8In>()->displayTag = const_cast<char *>(tooLong.c_str());
    Down("zqexport", exp.data());
    EXPECT_EQ(Refusal(), ZQ_ERROR_NAME_TOO_LONG);
    exp.as<ZqExport8In>()->displayTag = tag;

    Plain group("ZqGetListGroup8In");
    memset(group.as<ZqGetListGroup8In>()->userName, 'u', sizeof(ZqNameType));  // unterminated
    Down("zqgetlistgroup", group.data());
    EXPECT_EQ(Refusal(), ZQ_ERROR_NAME_TOO_LONG);
    memset(group.as<ZqGetListGroup8In>()->userName, 0, sizeof(ZqNameType));
    memset(group.as<ZqGetListGroup8In>()->userName, 'u', sizeof(ZqNameType) - 1);
    auto *out = static_cast<ZqGetListGroup6In *>(Down("zqgetlistgroup", group.data()));
    ASSERT_TRUE(Sent("zqgetlistgroup"));
    EXPECT_EQ(std::string(out->userName), std::string(sizeof(ZqNameType) - 1, 'u'));
}

// A container's owner list becomes its first owner: any type for the list of containers, an
// owner by name alone for a container set or created; its name cut to 30 bytes.
TEST_F(StepV7Down, ContainerOwnersAsVersion7CarriesThem) {
    struct Owner {
        u_int type;
        const char *name;
    };
    struct Case {
        std::vector<Owner> owners;
        bool nullArray;
        Owner listed, defined;  // what the list query and a definition send
    } cases[] = {
        {{{2, "owner form"}, {2, "second"}}, false, {2, "owner form"}, {2, "owner form"}},
        {{{1, "app"}}, false, {1, ""}, {0, ""}},
        {{}, false, {0, ""}, {0, ""}},
        {{{2, "owner form"}}, true, {0, ""}, {0, ""}},
        {{{2, "a name of more than thirty bytes"}},
         false,
         {2, "a name of more than thirty byt"},
         {2, "a name of more than thirty byt"}},
    };
    struct Procedure {
        const char *procedure, *record;
        size_t list, owner;
        bool listQuery;
    } procedures[] = {
        {"zqgetlistcontainer", "ZqGetListContainer8In",
         offsetof(ZqGetListContainer8In, ownerObjList), offsetof(ZqGetListContainerIn, ownerObj),
         true},
        {"zqcreatecontainer", "ZqCreateContainer8In", offsetof(ZqCreateContainer8In, ownerObjList),
         offsetof(ZqCreateContainer7In, ownerObj), false},
        {"zqsetcontainer", "ZqSetContainer8In", offsetof(ZqSetContainer8In, ownerObjList),
         offsetof(ZqSetContainer7In, ownerObj), false},
    };
    for (const Procedure &p : procedures)
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(p.procedure) + " with " + std::to_string(c.owners.size()) +
                         " owners");
            Plain src(p.record);
            auto *list = reinterpret_cast<ZqContainerOwnerObjList8 *>(
                static_cast<char *>(src.data()) + p.list);
            ZqContainerOwnerObjList8 kept = *list;
            std::vector<ZqContainerOwnerObj8> owners(c.owners.size());
            for (size_t i = 0; i < owners.size(); ++i) {
                owners[i].type = c.owners[i].type;
                strcpy(owners[i].ownerName, c.owners[i].name);
            }
            *list = {static_cast<u_int>(owners.size()), c.nullArray ? nullptr : owners.data()};
            void *out = Down(p.procedure, src.data());
            *list = kept;
            const Owner &want = p.listQuery ? c.listed : c.defined;
            ASSERT_TRUE(Sent(p.procedure)) << "refused with " << Refusal();
            auto *owner =
                reinterpret_cast<const ZqContainerOwnerObj *>(static_cast<char *>(out) + p.owner);
            EXPECT_EQ(owner->type, want.type);
            EXPECT_STREQ(owner->ownerName, want.name);
        }
}
}  // namespace
