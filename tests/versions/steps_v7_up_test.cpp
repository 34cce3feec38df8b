// The results of version-7 servers stepped up to version 8 (and on through the later steps as far
// as they convert them today), on a bound session: every converted result from the schema's wire
// sample of its version-7 record (what zqtestd answers old calls with), its members compared with
// the sample's (the converted ones mapped back down with the converters of the other direction);
// every allocation of the chain failing in turn and converters refusing a member, each ending
// with its number, the buffer cleared and the heap as before; a container's one owner; a view's
// empty locale and type; the name lists sharing one buffer; the stand-in's names with as many
// empty aliases.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <functional>
#include <string>
#include <vector>

#include <zq/messages.h>

#include "core/session.h"
#include "versions/hop_engine.h"
#include "versions_fixture.h"
#include "zq_schema_samples.inc"
#include "zq_stubs.h"
#include "mapper_session.h"

extern "C" void *zqgetlistschemawithalias_7(void *argument, CLIENT *clnt);

namespace {

using vt::AllZero;
using vt::EncodeRaw;
using vt::HeapInUse;

const ZqSchemaSample *SampleOf(const std::string &record) {
    for (const ZqSchemaSample &s : kSchemaSamples)
        if (record == s.record) return &s;  // the first arm of a union
    return nullptr;
}

// A record decoded from its sample with the plain routine into storage of its own.
void *Decoded(const char *record) {
    const ZqSchemaSample *s = SampleOf(record);
    EXPECT_NE(s, nullptr) << "no sample of " << record;
    if (s == nullptr) return nullptr;
    void *data = calloc(1, s->size);
    EXPECT_TRUE(vt::DecodeRaw(s->plain, s->bytes, s->length, data)) << record;
    return data;
}

void Release(const char *record, void *data) {
    xdr_free(SampleOf(record)->plain, static_cast<char *>(data));
    free(data);
}

// ---- member checks: the version-8 member against the sample's version-7 member ----------------

template <class A, class B>
void SameWire(xdrproc_t plain, const A *a, const B *b, const char *what) {
    EXPECT_EQ(EncodeRaw(plain, a), EncodeRaw(plain, b)) << what;
}

// The converted member mapped back down: it must give the version-7 member again. Unshare takes
// out of the record mapped down what its converter shares with the version-8 member.
template <class M7, class M8>
void BackDown(int (*down)(const M8 *, M7 *), xdrproc_t plain7, const M7 *a, const M8 *b,
              const char *what, void (*unshare)(M7 *) = nullptr) {
    M7 back;
    memset(static_cast<void *>(&back), 0, sizeof back);
    EXPECT_EQ(down(b, &back), 0) << what;
    SameWire(plain7, &back, a, what);
    if (unshare) unshare(&back);
    xdr_free(plain7, reinterpret_cast<char *>(&back));
}

std::string NameOf(const char *field, size_t size) {
    return std::string(field, strnlen(field, size));
}

#define P(type) reinterpret_cast<xdrproc_t>(zqplain_xdr_##type)
#define SAME(m, type) SameWire(P(type), &a->m, &b->m, #m)
#define VALUE(m) EXPECT_EQ(a->m, b->m) << #m
#define NAME(m) EXPECT_EQ(NameOf(a->m, sizeof a->m), NameOf(b->m, sizeof b->m)) << #m
#define BYTES(m)                                                                       \
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(a->m.m##_val), a->m.m##_len), \
              std::string(reinterpret_cast<const char *>(b->m.m##_val), b->m.m##_len)) \
        << #m
#define BACK(m, down, type7) BackDown(down, P(type7), &a->m, &b->m, #m)
#define BACK_SHARED(m, down, type7, unshare) BackDown(down, P(type7), &a->m, &b->m, #m, unshare)
#define ZERO(m) EXPECT_TRUE(AllZero(&b->m, sizeof b->m)) << #m " is new at version 8"
// The checks of one result: the control record and status, then the body's.
#define CHECKS(name, R7, R8)                    \
    void name##Of(const R7 *a, const R8 *b);    \
    void name(const void *p7, const void *p8) { \
        auto *a = static_cast<const R7 *>(p7);  \
        auto *b = static_cast<const R8 *>(p8);  \
        SAME(control, ZqControlStruct6);        \
        SAME(status, ZqStatusList6);            \
        name##Of(a, b);                         \
    }                                           \
    void name##Of(const R7 *a, const R8 *b)

// The help text, change history and properties of a definition.
template <class A, class B>
void History(const A *a, const B *b) {
    BYTES(helpText);
    VALUE(timestamp);
    NAME(owner);
    NAME(lastChanged);
    BYTES(changeDiary);
    if constexpr (requires { b->objPropList; }) {
        SAME(objPropList, ZqPropList);
    }
}

// The members of filters, escalations and active links whose form changed.
template <class A, class B, class M7, class M8>
void Workflow(const A *a, const B *b, int (*down)(const M8 *, M7 *), xdrproc_t actions) {
    BACK(workflowConnect, V8ToV1WorkflowConnectStruct, ZqWorkflowConnectStruct);
    BACK(query, V8ToV1QualifierStruct, ZqQualifierStruct);
    BackDown(down, actions, &a->actionList, &b->actionList, "actionList");
    BackDown(down, actions, &a->elseList, &b->elseList, "elseList");
    VALUE(enable);
    History(a, b);
}

// The entries mapped down share their ids with the version-8 ones.
void UnshareEntries(ZqEntryListList4 *list) {
    for (u_int i = 0; i < list->ZqEntryListList4_len; ++i)
        memset(&list->ZqEntryListList4_val[i].entryId, 0, sizeof(ZqEntryIdList));
}
// The references mapped down share their labels and descriptions.
void UnshareReferences(ZqReferenceList *list) {
    for (u_int i = 0; i < list->ZqReferenceList_len; ++i) {
        memset(&list->ZqReferenceList_val[i].label, 0, sizeof list->ZqReferenceList_val[i].label);
        memset(&list->ZqReferenceList_val[i].description, 0,
               sizeof list->ZqReferenceList_val[i].description);
    }
}

CHECKS(ListEntryMembers, ZqGetListEntry6Out, ZqGetListEntry8Out) {
    VALUE(numMatches);
    BACK_SHARED(entryList, V8ToV4EntryListList, ZqEntryListList4, UnshareEntries);
}

CHECKS(SchemaMembers, ZqGetSchema7Out, ZqGetSchema8Out) {
    BACK(schema, V8ToV1CompoundSchema, ZqCompoundSchema);
    SAME(groupList, ZqPermissionList);
    SAME(admingrpList, ZqInternalIdList);
    SAME(getListFields, ZqEntryListFieldList);
    SAME(sortList, ZqSortList);
    SAME(indexList, ZqIndexList);
    ZERO(defaultVui);
    History(a, b);
}

CHECKS(NamesMembers, ZqGetListOfNames6Out, ZqGetListOfNames8Out) {
    BACK(nameList, V8TextStringListToV1NameList, ZqNameList);
}

CHECKS(FieldMembers, ZqGetField7Out, ZqGetField8Out) {
    NAME(fieldName);
    BACK(fieldMap, V8ToV1FieldMappingStruct, ZqFieldMappingStruct);
    VALUE(dataType);
    VALUE(option);
    VALUE(createMode);
    SAME(defaultVal, ZqValueStruct);
    SAME(permissions, ZqPermissionList);
    BACK(limit, V8ToV7FieldLimitStruct, ZqFieldLimitStruct7);
    SAME(dInstanceList, ZqDisplayInstanceList);
    History(a, b);
}

CHECKS(FieldsMembers, ZqGetMultipleFieldsOut, ZqGetMultipleFields8Out) {
    SAME(existList, ZqBooleanList);
    SAME(fieldIdList, ZqInternalIdList);
    BACK(fieldNameList, V8ToV1NameList, ZqNameList);
    BACK(fieldMapList, V8ToV1FieldMappingList, ZqFieldMappingList);
    SAME(dataTypeList, ZqUnsignedIntList);
    SAME(optionList, ZqUnsignedIntList);
    SAME(createModeList, ZqUnsignedIntList);
    SAME(defaultValList, ZqValueList);
    SAME(permissionList, ZqPermissionListList);
    BACK(limitList, V8ToV1FieldLimitList, ZqFieldLimitList);
    SAME(dInstanceListList, ZqDisplayInstanceListList);
    SAME(helpTextList, ZqTextStringList);
    SAME(timestampList, ZqTimestampList);
    SAME(ownerList, ZqNameList);
    SAME(lastChangedList, ZqNameList);
    SAME(changeDiaryList, ZqTextStringList);
}

CHECKS(CharMenuMembers, ZqGetCharMenu7Out, ZqGetCharMenu8Out) {
    VALUE(refreshCode);
    BACK(menuDefn, V8ToV2CharMenuStruct, ZqCharMenuStruct2);
    History(a, b);
}

CHECKS(FilterMembers, ZqGetFilter7Out, ZqGetFilter8Out) {
    VALUE(order);
    VALUE(opSet);
    Workflow(a, b, V8ToV6FilterActionList, P(ZqFilterActionList6));
}

CHECKS(EscalationMembers, ZqGetEscalation7Out, ZqGetEscalation8Out) {
    SAME(escalationTm, ZqEscalationTmStruct);
    Workflow(a, b, V8ToV6FilterActionList, P(ZqFilterActionList6));
}

CHECKS(ActiveLinkMembers, ZqGetActiveLink7Out, ZqGetActiveLink8Out) {
    VALUE(order);
    SAME(groupList, ZqInternalIdList);
    VALUE(executeMask);
    VALUE(controlField);
    VALUE(focusField);
    Workflow(a, b, V8ToV6ActiveLinkActionList, P(ZqActiveLinkActionList6));
}
// Users lose their license details between the forms.
void SameUsers(const ZqUserInfoList3 &a, const ZqUserInfoList8 &b) {
    ASSERT_EQ(a.ZqUserInfoList3_len, b.ZqUserInfoList8_len);
    for (u_int i = 0; i < a.ZqUserInfoList3_len; ++i) {
        const ZqUserInfoStruct3 &x = a.ZqUserInfoList3_val[i];
        const ZqUserInfoStruct8 &y = b.ZqUserInfoList8_val[i];
        EXPECT_EQ(NameOf(x.userName, sizeof x.userName), NameOf(y.userName, sizeof y.userName));
        EXPECT_EQ(x.connectTime, y.connectTime);
        EXPECT_EQ(x.lastAccess, y.lastAccess);
        EXPECT_EQ(x.defaultNotifyMech, y.defaultNotifyMech);
        EXPECT_STREQ(x.emailAddr, y.emailAddr);
        EXPECT_EQ(y.userDetails.ZqUserLicenseList8_len, 0u);
    }
}

CHECKS(UsersMembers, ZqGetListUser6Out, ZqGetListUser8Out) {
    SameUsers(a->userList, b->userList);
}

CHECKS(QueryMenuMembers, ZqExpandQueryMenu6Out, ZqExpandQueryMenu8Out) {
    BACK(charMenuList, V8ToV2CharMenuItemList, ZqCharMenuItemList2);
}

CHECKS(FieldNamesMembers, ZqGetListFieldName6Out, ZqGetListFieldName8Out) {
    BACK(fieldList, V8ToV1NameList, ZqNameList);
}

CHECKS(VuiMembers, ZqGetVUI6Out, ZqGetVUI8Out) {
    NAME(vuiName);
    ZERO(locale);
    ZERO(vuiType);
    SAME(dPropList, ZqPropList);
    History(a, b);
}

CHECKS(ContainersMembers, ZqGetListContainerOut, ZqGetListContainer8Out) {
    BACK(conList, V8ToV1ContainerInfoList, ZqContainerInfoList);
}

CHECKS(ContainerMembers, ZqGetContainer7Out, ZqGetContainer8Out) {
    SAME(groupList, ZqPermissionList);
    SAME(admingrpList, ZqInternalIdList);
    BYTES(label);
    BYTES(description);
    VALUE(type);
    BACK_SHARED(references, V8ToV1ReferenceList, ZqReferenceList, UnshareReferences);
    History(a, b);
    // The one owner, the only element of the list.
    ASSERT_EQ(b->ownerObjList.ZqContainerOwnerObjList8_len, 1u);
    BackDown(V8ToV1ContainerOwnerObj, P(ZqContainerOwnerObj), &a->ownerObj,
             b->ownerObjList.ZqContainerOwnerObjList8_val, "ownerObj");
}

CHECKS(FormCacheMembers, ZqValidateFormCacheOut, ZqValidateFormCache8Out) {
    VALUE(formLastModified);
    VALUE(numActLinkOnForm);
    VALUE(numActLinkSince);
    BACK(menuSinceList, V8TextStringListToV1NameList, ZqNameList);
    VALUE(groupsLastChanged);
    VALUE(userLastChanged);
    ZERO(guideSinceList);
}

constexpr unsigned kNewest = ZQ_MAPPED_VERSION_NEWEST + 1;

struct Case {
    const char *procedure;
    const char *v7, *v8;  // the result records
    void (*members)(const void *v7, const void *v8);
    // The version the later steps carry the result to today (the steps 8 to 9 and 9 to 10 do
    // not convert these definitions yet).
    unsigned upTo = kNewest;
    bool allocates = true;  // the conversion of its sample allocates
};

const Case kCases[] = {
    {"zqgetlistentry", "ZqGetListEntry6Out", "ZqGetListEntry8Out", ListEntryMembers},
    {"zqgetschema", "ZqGetSchema7Out", "ZqGetSchema8Out", SchemaMembers, 9},
    {"zqgetlistschema", "ZqGetListOfNames6Out", "ZqGetListOfNames8Out", NamesMembers},
    {"zqgetlistcharmenu", "ZqGetListOfNames6Out", "ZqGetListOfNames8Out", NamesMembers},
    {"zqgetlistfilter", "ZqGetListOfNames6Out", "ZqGetListOfNames8Out", NamesMembers},
    {"zqgetlistactivelink", "ZqGetListOfNames6Out", "ZqGetListOfNames8Out", NamesMembers},
    {"zqgetlistescalation", "ZqGetListOfNames6Out", "ZqGetListOfNames8Out", NamesMembers},
    {"zqgetfield", "ZqGetField7Out", "ZqGetField8Out", FieldMembers, 9, false},
    {"zqgetmultiplefields", "ZqGetMultipleFieldsOut", "ZqGetMultipleFields8Out", FieldsMembers, 9},
    {"zqgetcharmenu", "ZqGetCharMenu7Out", "ZqGetCharMenu8Out", CharMenuMembers, 9},
    {"zqgetfilter", "ZqGetFilter7Out", "ZqGetFilter8Out", FilterMembers, 8},
    {"zqgetescalation", "ZqGetEscalation7Out", "ZqGetEscalation8Out", EscalationMembers, 8},
    {"zqgetactivelink", "ZqGetActiveLink7Out", "ZqGetActiveLink8Out", ActiveLinkMembers, 9},
    {"zqgetlistuser", "ZqGetListUser6Out", "ZqGetListUser8Out", UsersMembers},
    {"zqexpandquerymenu", "ZqExpandQueryMenu6Out", "ZqExpandQueryMenu8Out", QueryMenuMembers, 9},
    {"zqgetlistfieldname", "ZqGetListFieldName6Out", "ZqGetListFieldName8Out", FieldNamesMembers},
    {"zqgetvui", "ZqGetVUI6Out", "ZqGetVUI8Out", VuiMembers, kNewest, false},
    {"zqgetlistcontainer", "ZqGetListContainerOut", "ZqGetListContainer8Out", ContainersMembers},
    {"zqgetcontainer", "ZqGetContainer7Out", "ZqGetContainer8Out", ContainerMembers},
    {"zqvalidateformcache", "ZqValidateFormCacheOut", "ZqValidateFormCache8Out", FormCacheMembers},
};

class StepsV7Up : public vt::MapperSession {
  protected:
    // The result step from 7 as the dispatcher runs it after the RPC of a new call.
    // No procedure: the answer of the stand-in for the list of forms with aliases.
    void *Up(const char *procedure, void *reply) {
        stub = procedure ? zqhop::StubAt(procedure, 7)
                         : reinterpret_cast<ZqStubProc>(zqgetlistschemawithalias_7);
        block_->zqDummy.dummy = 0;
        block_->mapperSlots.filledCount = 0;
        block_->mapperSlots.reply = nullptr;
        block_->mapperSlots.replyRoutine = nullptr;
        return ZqVersionMappers.responseFromVersion[0](&stub, reply);
    }
    // The later result steps, from 8 up to the version given; the form of the record there.
    void *Further(void *result, unsigned upTo, const char **form) {
        for (unsigned v = 8; v < upTo && result && !Refused(); ++v) {
            if (v == 10 && block_->responseFromVersion9) continue;
            result =
                ZqVersionMappers.responseFromVersion[v - ZQ_MAPPED_VERSION_OLDEST](&stub, result);
        }
        const ZqStubDescriptor *d = zqhop::DescriptorOf(stub);
        *form = d ? d->resultRecord : nullptr;
        return result;
    }
    // A refusal passes every later step unchanged.
    void *Further(void *refusal) {
        void *result = refusal;
        for (unsigned v = 8; v <= ZQ_MAPPED_VERSION_NEWEST; ++v)
            result =
                ZqVersionMappers.responseFromVersion[v - ZQ_MAPPED_VERSION_OLDEST](&stub, result);
        return result;
    }
    bool Refused() const { return stub == ZqVersionMappers.refusedStub; }
};

bool Encodes(const char *record, const void *data) {
    std::vector<char> buffer(1 << 22);
    XDR xdrs;
    xdrmem_create(&xdrs, buffer.data(), static_cast<u_int>(buffer.size()), XDR_ENCODE);
    bool ok = SampleOf(record)->routine(&xdrs, const_cast<void *>(data), 0) != FALSE;
    xdr_destroy(&xdrs);
    return ok;
}

TEST_F(StepsV7Up, EveryConvertedResultComesUpWithTheSamplesMembers) {
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.procedure);
        void *reference = Decoded(c.v7);
        ASSERT_NE(reference, nullptr);
        // Twice: the second call reuses the buffer, and the heap must then come back to where it
        // was (the buffer itself stays for the session).
        for (int round = 0; round < 2; ++round) {
            size_t heap = HeapInUse();
            void *reply = Decoded(c.v7);
            void *up = Up(c.procedure, reply);
            ASSERT_EQ(stub, zqhop::StubAt(c.procedure, 8))
                << "refused with " << block_->zqDummy.dummy;
            ASSERT_NE(up, reply);
            c.members(reference, up);
            EXPECT_TRUE(Encodes(c.v8, up));
            // On through the later steps, which the caller takes whole; the reply keeps nothing
            // of its own (only what it shares with the result).
            const char *form = nullptr;
            void *result = Further(up, c.upTo, &form);
            ASSERT_NE(result, nullptr);
            ASSERT_EQ(stub, zqhop::StubAt(c.procedure, c.upTo))
                << "refused with " << block_->zqDummy.dummy;
            EXPECT_TRUE(Encodes(form, result)) << form;
            xdr_free(SampleOf(form)->plain, static_cast<char *>(result));
            free(reply);
            if (round == 1) {
                EXPECT_EQ(HeapInUse(), heap) << "the call left something behind";
            }
        }
        Release(c.v7, reference);
    }
}

// Every allocation of the step and of the later steps made to fail in turn: the chain ends
// with the number of what failed, the buffer is left cleared and nothing of the reply or of what
// the steps built stays.
TEST_F(StepsV7Up, AnAllocationFailingAnywhereEndsWithItsNumberAndLeavesNothing) {
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.procedure);
        const size_t size = SampleOf(c.v8)->size;
        const char *form = nullptr;
        void *reply = Decoded(c.v7);
        void *buffer = Up(c.procedure, reply);  // makes the buffers
        ASSERT_FALSE(Refused());
        void *result = Further(buffer, c.upTo, &form);
        ASSERT_FALSE(Refused());
        xdr_free(SampleOf(form)->plain, static_cast<char *>(result));
        free(reply);
        int failures = 0, inStep = 0;
        for (int64_t n = 1; n < 10000; ++n) {
            size_t heap = HeapInUse();
            reply = Decoded(c.v7);
            ZqRecordFailAllocation(n);
            void *up = Up(c.procedure, reply);
            inStep += ZqRecordFailureFired() ? 1 : 0;
            result = Further(up, c.upTo, &form);
            bool fired = ZqRecordFailureFired();
            ZqRecordFailAllocation(0);
            if (!fired) {
                EXPECT_FALSE(Refused());
                EXPECT_EQ(up, buffer);
                xdr_free(SampleOf(form)->plain, static_cast<char *>(result));
                free(reply);
                EXPECT_EQ(HeapInUse(), heap) << "the last run leaked";
                break;
            }
            ++failures;
            EXPECT_TRUE(Refused()) << "allocation " << n;
            EXPECT_TRUE(block_->zqDummy.dummy == ZQ_ERROR_NO_MEMORY ||
                        block_->zqDummy.dummy == ZQ_CONV_NO_MEMORY)
                << "allocation " << n << " gave " << block_->zqDummy.dummy;
            EXPECT_TRUE(AllZero(buffer, size)) << "allocation " << n << " left the buffer";
            free(reply);  // its members went with the refusal
            EXPECT_EQ(HeapInUse(), heap) << "allocation " << n << " leaked";
        }
        RecordProperty(c.procedure, std::to_string(inStep) + " of " + std::to_string(failures));
        // A view's result converts nothing; every other result allocates what it converts.
        if (c.allocates) {
            EXPECT_GT(inStep, 0);
        }
    }
}

// A member the converter refuses ends the step with the converter's number: the members made
// before it are released, the buffer is left cleared, the reply goes.
TEST_F(StepsV7Up, ConverterRefusalsEndWithTheirNumber) {
    struct Refusal {
        const char *procedure, *v7, *v8;
        std::function<void(void *)> spoil;
        int message;
    } cases[] = {
        {"zqgetfilter", "ZqGetFilter7Out", "ZqGetFilter8Out",
         [](void *r) {
             ZqFilterActionList6 &l = static_cast<ZqGetFilter7Out *>(r)->actionList;
             ASSERT_GT(l.ZqFilterActionList6_len, 0u);
             xdr_free(P(ZqFilterActionList6), reinterpret_cast<char *>(&l));
             l.ZqFilterActionList6_val =
                 static_cast<ZqFilterActionStruct6 *>(calloc(1, sizeof(ZqFilterActionStruct6)));
             l.ZqFilterActionList6_len = 1;
             l.ZqFilterActionList6_val[0].action = 99;
         },
         ZQ_CONV_BAD_TAG},
        {"zqgetactivelink", "ZqGetActiveLink7Out", "ZqGetActiveLink8Out",
         [](void *r) {
             ZqQualifierStruct &q = static_cast<ZqGetActiveLink7Out *>(r)->query;
             xdr_free(P(ZqQualifierStruct), reinterpret_cast<char *>(&q));
             memset(&q, 0, sizeof q);
             q.operation = 99;
         },
         ZQ_CONV_BAD_TAG},
        // The last member of another form: the three made already go.
        {"zqgetescalation", "ZqGetEscalation7Out", "ZqGetEscalation8Out",
         [](void *r) {
             ZqFilterActionList6 &l = static_cast<ZqGetEscalation7Out *>(r)->elseList;
             xdr_free(P(ZqFilterActionList6), reinterpret_cast<char *>(&l));
             l.ZqFilterActionList6_val =
                 static_cast<ZqFilterActionStruct6 *>(calloc(2, sizeof(ZqFilterActionStruct6)));
             l.ZqFilterActionList6_len = 2;
             l.ZqFilterActionList6_val[0].action = 3;
             l.ZqFilterActionList6_val[0].ZqFilterActionStruct6_u.logFile = strdup("/tmp/log");
             l.ZqFilterActionList6_val[1].action = 99;
         },
         ZQ_CONV_BAD_TAG},
        {"zqgetfield", "ZqGetField7Out", "ZqGetField8Out",
         [](void *r) {
             ZqFieldLimitStruct7 &l = static_cast<ZqGetField7Out *>(r)->limit;
             xdr_free(P(ZqFieldLimitStruct7), reinterpret_cast<char *>(&l));
             memset(&l, 0, sizeof l);
             l.dataType = 99;
         },
         ZQ_CONV_BAD_TAG},
        {"zqgetcontainer", "ZqGetContainer7Out", "ZqGetContainer8Out",
         [](void *r) {
             ZqReferenceList &l = static_cast<ZqGetContainer7Out *>(r)->references;
             xdr_free(P(ZqReferenceList), reinterpret_cast<char *>(&l));
             l.ZqReferenceList_val =
                 static_cast<ZqReferenceStruct *>(calloc(1, sizeof(ZqReferenceStruct)));
             l.ZqReferenceList_len = 1;
             l.ZqReferenceList_val[0].label = strdup("shared label");
             l.ZqReferenceList_val[0].reference.dataType = 7;
         },
         ZQ_CONV_BAD_TAG},
        // A join or a menu that cannot be read fails the call, never comes as no definition.
        {"zqgetschema", "ZqGetSchema7Out", "ZqGetSchema8Out",
         [](void *r) {
             ZqCompoundSchema &c = static_cast<ZqGetSchema7Out *>(r)->schema;
             xdr_free(P(ZqCompoundSchema), reinterpret_cast<char *>(&c));
             memset(&c, 0, sizeof c);
             c.schemaType = 2;
             strcpy(c.ZqCompoundSchema_u.join.memberA, "Ticket");
             strcpy(c.ZqCompoundSchema_u.join.memberB, "Asset");
             c.ZqCompoundSchema_u.join.joinQual.operation = 99;
         },
         ZQ_CONV_BAD_TAG},
        {"zqgetcharmenu", "ZqGetCharMenu7Out", "ZqGetCharMenu8Out",
         [](void *r) {
             ZqCharMenuStruct2 &m = static_cast<ZqGetCharMenu7Out *>(r)->menuDefn;
             xdr_free(P(ZqCharMenuStruct2), reinterpret_cast<char *>(&m));
             memset(&m, 0, sizeof m);
             m.menuType = 1;
             ZqCharMenuItemList2 &items = m.ZqCharMenuStruct2_u.menuList;
             items.ZqCharMenuItemList2_val =
                 static_cast<ZqCharMenuItemStruct *>(calloc(1, sizeof(ZqCharMenuItemStruct)));
             items.ZqCharMenuItemList2_len = 1;
             items.ZqCharMenuItemList2_val[0].menuUnion.menuType = 99;
         },
         ZQ_CONV_BAD_TAG},
        // The third member of another form: the first two, made already, go.
        {"zqgetmultiplefields", "ZqGetMultipleFieldsOut", "ZqGetMultipleFields8Out",
         [](void *r) {
             ZqFieldLimitList &l = static_cast<ZqGetMultipleFieldsOut *>(r)->limitList;
             ASSERT_GT(l.ZqFieldLimitList_len, 0u);
             xdr_free(P(ZqFieldLimitStruct), reinterpret_cast<char *>(&l.ZqFieldLimitList_val[0]));
             memset(&l.ZqFieldLimitList_val[0], 0, sizeof l.ZqFieldLimitList_val[0]);
             l.ZqFieldLimitList_val[0].dataType = 99;
         },
         ZQ_CONV_BAD_TAG},
    };
    for (const Refusal &c : cases) {
        SCOPED_TRACE(c.procedure);
        void *reply = Decoded(c.v7);
        void *buffer = Up(c.procedure, reply);  // makes the buffer
        ASSERT_FALSE(Refused());
        xdr_free(SampleOf(c.v8)->plain, static_cast<char *>(buffer));
        free(reply);

        size_t heap = HeapInUse();
        reply = Decoded(c.v7);
        c.spoil(reply);
        void *up = Up(c.procedure, reply);
        EXPECT_TRUE(Refused());
        EXPECT_EQ(block_->zqDummy.dummy, c.message);
        EXPECT_EQ(up, &block_->zqDummy);
        EXPECT_TRUE(AllZero(buffer, SampleOf(c.v8)->size)) << "the buffer was left";
        // The refusal passes the later steps unchanged.
        EXPECT_EQ(Further(up), up);
        EXPECT_TRUE(Refused());
        free(reply);
        EXPECT_EQ(HeapInUse(), heap) << "the refusal leaked";
    }
}

TEST_F(StepsV7Up, AContainerComesUpWithItsOneOwner) {
    struct Owner {
        unsigned type;
        std::string name;
    } owners[] = {{2, "Help Desk Form With a Long Nam"}, {1, ""}, {0, "x"}};
    for (const Owner &o : owners) {
        SCOPED_TRACE(o.name);
        auto *reply = static_cast<ZqGetContainer7Out *>(Decoded("ZqGetContainer7Out"));
        reply->ownerObj.type = o.type;
        memset(reply->ownerObj.ownerName, 0, sizeof reply->ownerObj.ownerName);
        memcpy(reply->ownerObj.ownerName, o.name.data(), o.name.size());
        auto *up = static_cast<ZqGetContainer8Out *>(Up("zqgetcontainer", reply));
        ASSERT_FALSE(Refused());
        ASSERT_EQ(up->ownerObjList.ZqContainerOwnerObjList8_len, 1u);
        EXPECT_EQ(up->ownerObjList.ZqContainerOwnerObjList8_val[0].type, o.type);
        EXPECT_EQ(std::string(up->ownerObjList.ZqContainerOwnerObjList8_val[0].ownerName), o.name);
        xdr_free(P(ZqGetContainer8Out), reinterpret_cast<char *>(up));
        free(reply);
    }
}

TEST_F(StepsV7Up, AViewComesUpWithAnEmptyLocaleAndTypeZero) {
    for (int round = 0; round < 2; ++round) {
        auto *reply = static_cast<ZqGetVUI6Out *>(Decoded("ZqGetVUI6Out"));
        memset(reply->vuiName, 'V', sizeof reply->vuiName);  // all 31 bytes, no terminator
        auto *up = static_cast<ZqGetVUI8Out *>(Up("zqgetvui", reply));
        ASSERT_FALSE(Refused());
        EXPECT_EQ(std::string(up->vuiName), std::string(31, 'V'));
        EXPECT_STREQ(up->locale, "");
        EXPECT_EQ(up->vuiType, 0u);
        // What the caller or a later step wrote there does not reach the next call.
        strcpy(up->locale, "fr_FR");
        up->vuiType = 3;
        xdr_free(P(ZqGetVUI8Out), reinterpret_cast<char *>(up));
        free(reply);
    }
}

std::vector<std::string> Texts(const ZqTextStringList &list) {
    std::vector<std::string> texts;
    for (u_int i = 0; i < list.ZqTextStringList_len; ++i) {
        const ZqTextString &t = list.ZqTextStringList_val[i];
        EXPECT_GT(t.ZqTextString_len, 0u);
        EXPECT_EQ(t.ZqTextString_val[t.ZqTextString_len - 1], '\0') << "the length counts it";
        texts.emplace_back(t.ZqTextString_val);
    }
    return texts;
}

ZqGetListOfNames6Out *NamesReply(const std::vector<std::string> &names) {
    auto *r = static_cast<ZqGetListOfNames6Out *>(Decoded("ZqGetListOfNames6Out"));
    xdr_free(P(ZqNameList), reinterpret_cast<char *>(&r->nameList));
    r->nameList.ZqNameList_len = static_cast<u_int>(names.size());
    r->nameList.ZqNameList_val =
        static_cast<ZqNameType *>(calloc(names.size(), sizeof(ZqNameType)));
    for (size_t i = 0; i < names.size(); ++i)
        memcpy(r->nameList.ZqNameList_val[i], names[i].c_str(), names[i].size() + 1);
    return r;
}

TEST_F(StepsV7Up, TheNameListsShareOneBufferAndTheSecondResultReplacesTheFirst) {
    // The engine builds its step tables at its first call: one call before the heap is measured.
    auto *warm = NamesReply({"Warm Up"});
    xdr_free(P(ZqGetListOfNames8Out), static_cast<char *>(Up("zqgetlistfilter", warm)));
    free(warm);
    ZqMapperReleaseSlots(&block_->mapperSlots);
    size_t heap = HeapInUse();
    auto *filters = NamesReply({"Close Ticket", "Notify Owner"});
    auto *first = static_cast<ZqGetListOfNames8Out *>(Up("zqgetlistfilter", filters));
    ASSERT_FALSE(Refused());
    EXPECT_EQ(Texts(first->nameList), (std::vector<std::string>{"Close Ticket", "Notify Owner"}));
    // The caller takes the whole result before the next call.
    xdr_free(P(ZqGetListOfNames8Out), reinterpret_cast<char *>(first));
    free(filters);

    auto *forms = NamesReply({"Ticket"});
    auto *second = static_cast<ZqGetListOfNames8Out *>(Up("zqgetlistschema", forms));
    ASSERT_FALSE(Refused());
    EXPECT_EQ(second, first);
    EXPECT_EQ(stub, zqhop::StubAt("zqgetlistschema", 8));
    EXPECT_EQ(Texts(second->nameList), (std::vector<std::string>{"Ticket"}));
    xdr_free(P(ZqGetListOfNames8Out), reinterpret_cast<char *>(second));
    free(forms);
    ZqMapperReleaseSlots(&block_->mapperSlots);
    EXPECT_EQ(HeapInUse(), heap);
}

TEST_F(StepsV7Up, OtherResultsPassWithTheirStubSwappedAndNoSessionGivesNull) {
    const char *record = zqhop::DescriptorOf(zqhop::StubAt("zqsetentry", 7))->resultRecord;
    void *reply = Decoded(record);
    void *up = Up("zqsetentry", reply);
    EXPECT_EQ(up, reply);
    EXPECT_EQ(stub, zqhop::StubAt("zqsetentry", 8));
    Release(record, reply);

    ZqBindThreadSession(nullptr);
    auto *names = NamesReply({"Ticket"});
    ZqStubProc before = zqhop::StubAt("zqgetlistschema", 7);
    stub = before;
    EXPECT_EQ(ZqVersionMappers.responseFromVersion[0](&stub, names), nullptr);
    EXPECT_EQ(stub, before);
    Release("ZqGetListOfNames6Out", names);
    ZqBindThreadSession(block_);
}

}  // namespace

namespace {

// The stand-in's answer for the list of forms with aliases: names, no aliases.
ZqGetListSchemaWithAliasOut *StandInAnswer(const std::vector<std::string> &names) {
    auto *r = static_cast<ZqGetListSchemaWithAliasOut *>(Decoded("ZqGetListSchemaWithAliasOut"));
    xdr_free(P(ZqTextStringList), reinterpret_cast<char *>(&r->nameList));
    xdr_free(P(ZqTextStringList), reinterpret_cast<char *>(&r->aliasList));
    memset(&r->aliasList, 0, sizeof r->aliasList);
    r->nameList.ZqTextStringList_len = static_cast<u_int>(names.size());
    r->nameList.ZqTextStringList_val =
        static_cast<ZqTextString *>(calloc(names.size(), sizeof(ZqTextString)));
    for (size_t i = 0; i < names.size(); ++i) {
        r->nameList.ZqTextStringList_val[i].ZqTextString_len =
            static_cast<u_int>(names[i].size() + 1);
        r->nameList.ZqTextStringList_val[i].ZqTextString_val = strdup(names[i].c_str());
    }
    return r;
}

// Up from the stand-in to the newest form, under every allocation failure in turn: the names come
// with as many empty aliases, or the chain is refused and nothing stays.
TEST_F(StepsV7Up, TheStandInsNamesComeUpWithAsManyEmptyAliases) {
    const ZqStubProc newest = zqhop::StubAt("zqgetlistschemawithalias", kNewest);
    const char *form = zqhop::DescriptorOf(newest)->resultRecord;
    const std::vector<std::string> names = {"Ticket", "Ticket History", "Asset"};
    // n = 0 fails nothing: the first run makes the buffers of the session.
    for (int64_t n = 0; n < 10000; ++n) {
        SCOPED_TRACE("allocation " + std::to_string(n));
        size_t heap = HeapInUse();
        auto *answer = StandInAnswer(names);
        ZqRecordFailAllocation(n);
        void *up = Up(nullptr, answer);
        ASSERT_NE(up, nullptr);
        const char *reached = nullptr;
        void *result = Further(up, kNewest, &reached);
        bool fired = ZqRecordFailureFired();
        ZqRecordFailAllocation(0);
        if (!fired) {
            ASSERT_EQ(stub, newest) << "refused with " << block_->zqDummy.dummy;
            ASSERT_TRUE(Encodes(form, result));
            xdr_free(SampleOf(form)->plain, static_cast<char *>(result));
            free(answer);
            if (n == 0) continue;
            EXPECT_EQ(HeapInUse(), heap);
            EXPECT_GT(n, 1) << "nothing was allocated";
            break;
        }
        EXPECT_TRUE(Refused());
        free(answer);
        EXPECT_EQ(HeapInUse(), heap) << "a refusal left something behind";
    }
}

TEST_F(StepsV7Up, TheStandInsAliasesAreEmptyAndAsManyAsItsNames) {
    for (const std::vector<std::string> &names :
         {std::vector<std::string>{"Ticket", "Asset"}, std::vector<std::string>{}}) {
        auto *answer = StandInAnswer(names);
        auto *up = static_cast<ZqGetListSchemaWithAliasOut *>(Up(nullptr, answer));
        ASSERT_EQ(up, answer);
        EXPECT_EQ(stub, zqhop::StubAt("zqgetlistschemawithalias", 8));
        EXPECT_EQ(Texts(up->nameList), names);
        ASSERT_EQ(up->aliasList.ZqTextStringList_len, names.size());
        for (u_int i = 0; i < up->aliasList.ZqTextStringList_len; ++i) {
            EXPECT_EQ(up->aliasList.ZqTextStringList_val[i].ZqTextString_len, 0u);
            EXPECT_EQ(up->aliasList.ZqTextStringList_val[i].ZqTextString_val, nullptr);
        }
        Release("ZqGetListSchemaWithAliasOut", answer);
    }
}

}  // namespace
