// The association calls: read, change, create, delete, list and read many. Associations exist
// from protocol 21 on: against an older server each call ends with 288 before any request (the
// request would go out unchanged and could step the session's version down). Key mappings are
// carried in the wire's form (the association form's name a string) and brought back into the
// caller's (a name buffer, filled within its bounds).
#include <string.h>

#include <zq/definitions.h>

#include "api/definition_frame.h"
#include "base/record_alloc.h"
#include "check/validate.h"
#include "core/connection.h"
#include "recorder/definition_call_writers.h"
#include "recorder/recorder.h"
#include "versions/converters.h"

namespace {

using zqapi::CallRow;
using zqapi::StubOf;
using zqapi::TextOrEmpty;
using zqapi::Wait;

constexpr unsigned int kAssociationsFromVersion = 21;

const CallRow kGetAssociation = {"ZQGetAssociation", StubOf(zqgetassociation_21), ZQ_QUEUE_FAST,
                                 Wait::Normal, ZQ_ERROR_TIMEOUT_READ};
const CallRow kSetAssociation = {"ZQSetAssociation", StubOf(zqsetassociation_21), ZQ_QUEUE_ADMIN,
                                 Wait::XLong, ZQ_ERROR_TIMEOUT_CHANGE};
const CallRow kCreateAssociation = {"ZQCreateAssociation", StubOf(zqcreateassociation_21),
                                    ZQ_QUEUE_ADMIN, Wait::XLong, ZQ_ERROR_TIMEOUT_CHANGE};
const CallRow kDeleteAssociation = {"ZQDeleteAssociation", StubOf(zqdeleteassociation_21),
                                    ZQ_QUEUE_ADMIN, Wait::XLong, ZQ_ERROR_TIMEOUT_CHANGE};
const CallRow kGetListAssociation = {"ZQGetListAssociation", StubOf(zqgetlistassociation_21),
                                     ZQ_QUEUE_FAST, Wait::Normal, ZQ_ERROR_TIMEOUT_READ};
const CallRow kGetMultipleAssociations = {"ZQGetMultipleAssociations",
                                          StubOf(zqgetmultipleassociations_21), ZQ_QUEUE_FAST,
                                          Wait::Normal, ZQ_ERROR_TIMEOUT_READ};

int AddError(ZQStatusList *status, int number, const char *text = "") {
    return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, number, text);
}

char kNoText[] = "";

// The lowest protocol version the session has seen for the control record's server on any
// queue: a connection opened on a queue starts at the newest version until a request of its own
// learns otherwise, so the queue of the call alone may not know yet.
unsigned int KnownProtocolVersion(ZQSessionControlBlock *s, ZQControlStruct *control) {
    ZQBoolean connected = FALSE;
    unsigned int v = GetServerProtocolVersion(control, ZQ_API_CALL, &connected);
    auto lower = [&](const ZQConnectionStruct *c) {
        if (c && strcmp(c->server, control->server) == 0 && c->protocolVersion < v)
            v = c->protocolVersion;
    };
    for (unsigned q = 0; q < ZQ_QUEUE_COUNT; ++q) {
        lower(s->connectionPtr[q]);
        for (const ZQConnectionStruct *c = s->connectionList[q]; c; c = c->next) lower(c);
    }
    const ZQServerSocket *sock = GetServerSocketPtr(s, control->server);
    if (sock && sock->rpcVersion && sock->rpcVersion < v) v = sock->rpcVersion;
    return v;
}

// The association steps: refused locally when the server is older than the calls.
template <typename In, typename Out, bool_t (*Routine)(XDR *, Out *)>
struct AssociationSteps : zqapi::DefinitionSteps<In, Out, Routine> {
    zqapi::PropListOut props;
    const ZQPropList *sentProps = nullptr;
    int Prepare(ZQControlStruct *control, ZQStatusList *status) {
        if (KnownProtocolVersion(this->session, control) < kAssociationsFromVersion)
            return AddError(status, ZQ_ERROR_CALL_NOT_SUPPORTED);
        return props.Load(sentProps, status);
    }
};

// ---- key mappings both ways ----------------------------------------------------------------

ZqPkFkMappingList21 KeysOut(const ZQPKFKMappingInfoList &keys) {
    return keys.numItems ? zqpairs::Lend(&keys) : ZqPkFkMappingList21{0, nullptr};
}

ZqQualifierStruct8 QualifierOut(const ZQQualifierStruct *q) {
    return q ? zqpairs::Lend(q) : ZqQualifierStruct8{};
}

// The caller's mapping as a wire mapping of the given type: the key list (type 1), or the
// association form with its qualifier and both key lists (type 2). Nothing is copied.
ZqAssociationMapping21 MappingOut(const ZQAssociationMappingInfoStruct *m, unsigned type) {
    ZqAssociationMapping21 w = {};
    if (m == nullptr) return w;
    w.associationType = type;
    if (type == ZQ_ASSOCIATION_FORM) {
        const ZQAssociationFormMappingInfoStruct &f = m->u.associationFormMapping;
        ZqAssociationFormMapping21 &wf = w.ZqAssociationMapping21_u.associationFormMapping;
        wf.associationFormName = const_cast<char *>(f.associationFormName);
        wf.primaryToAssociationFormKeyMapping = KeysOut(f.primaryToAssociationFormKeyMapping);
        wf.secondaryToAssociationFormKeyMapping = KeysOut(f.secondaryToAssociationFormKeyMapping);
        wf.associationFormQual = zqpairs::Lend(&f.associationFormQual);
    } else {
        w.ZqAssociationMapping21_u.pkFkMapping = KeysOut(m->u.pkFkMappingInfoList);
    }
    return w;
}

// A decoded mapping into the caller's record (which owns nothing yet); the wire mapping keeps
// only what was not taken.
void MappingIn(ZQAssociationMappingInfoStruct *to, ZqAssociationMapping21 *from) {
    memset(to, 0, sizeof *to);
    to->associationType = from->associationType;
    if (from->associationType == ZQ_ASSOCIATION_PKFK) {
        zqpairs::Move(&to->u.pkFkMappingInfoList, &from->ZqAssociationMapping21_u.pkFkMapping);
    } else if (from->associationType == ZQ_ASSOCIATION_FORM) {
        ZqAssociationFormMapping21 &wf = from->ZqAssociationMapping21_u.associationFormMapping;
        ZQAssociationFormMappingInfoStruct &f = to->u.associationFormMapping;
        zqapi::CopyName(f.associationFormName, wf.associationFormName);
        zqpairs::Move(&f.primaryToAssociationFormKeyMapping,
                      &wf.primaryToAssociationFormKeyMapping);
        zqpairs::Move(&f.secondaryToAssociationFormKeyMapping,
                      &wf.secondaryToAssociationFormKeyMapping);
        zqpairs::Move(&f.associationFormQual, &wf.associationFormQual);
    }
}

template <typename T>
T *Take(T **from) {
    T *taken = *from;
    *from = nullptr;
    return taken;
}

// ---- read one ----------------------------------------------------------------------------

struct GetAssociationOutputs {
    char *primaryFormName, *secondaryFormName;
    ZQQualifierStruct *primaryFormQual, *secondaryFormQual;
    ZQAssociationMappingInfoStruct *keyMapping;
    unsigned int *enable, *enforcement, *cardinality;
    char **description, **helpText;
    ZQTimestamp *timestamp;
    char *owner, *lastChanged;
    char **changeDiary;
    ZQPropList *objPropList;
};

struct GetAssociationSteps
    : AssociationSteps<ZqNameMask12In, ZqGetAssociation21Out, xdr_ZqGetAssociation21Out> {
    char *name;
    GetAssociationOutputs o;
    void ClearOutputs() {
        for (char *n : {o.primaryFormName, o.secondaryFormName, o.owner, o.lastChanged})
            if (n) n[0] = '\0';
        for (ZQQualifierStruct *q : {o.primaryFormQual, o.secondaryFormQual})
            if (q) q->operation = 0;
        if (o.keyMapping) memset(o.keyMapping, 0, sizeof *o.keyMapping);
        for (char **t : {o.description, o.helpText, o.changeDiary})
            if (t) *t = nullptr;
        if (o.objPropList) *o.objPropList = {0, nullptr};
    }
    int Check(ZQControlStruct *control, ZQStatusList *status) {
        return ValidateZQControlAndName(control, name, FALSE, status);
    }
    void Record() { LogGetAssociation(name); }
    void Fill(ZqNameMask12In *arg) {
        arg->name = name;
        arg->mask =
            (o.primaryFormName || o.secondaryFormName ? 0x1 : 0) | (o.enforcement ? 0x2 : 0) |
            (o.cardinality ? 0x4 : 0) | (o.enable ? 0x8 : 0) | (o.keyMapping ? 0x10 : 0) | 0x20 |
            (o.primaryFormQual ? 0x40 : 0) | (o.secondaryFormQual ? 0x80 : 0) |
            (o.helpText ? 0x100 : 0) | (o.changeDiary ? 0x200 : 0) | (o.objPropList ? 0x400 : 0) |
            (o.owner ? 0x800 : 0) | (o.lastChanged ? 0x1000 : 0) | (o.description ? 0x2000 : 0);
    }
    int Move(ZqGetAssociation21Out *out, ZQControlStruct *, ZQStatusList *status) {
        if (o.primaryFormName) zqapi::CopyName(o.primaryFormName, out->primaryFormName);
        if (o.secondaryFormName) zqapi::CopyName(o.secondaryFormName, out->secondaryFormName);
        if (o.owner) zqapi::CopyName(o.owner, out->owner);
        if (o.lastChanged) zqapi::CopyName(o.lastChanged, out->lastChanged);
        if (o.primaryFormQual) zqpairs::Move(o.primaryFormQual, &out->primaryFormQual);
        if (o.secondaryFormQual) zqpairs::Move(o.secondaryFormQual, &out->secondaryFormQual);
        if (o.keyMapping) MappingIn(o.keyMapping, &out->keyMapping);
        if (o.enable) *o.enable = out->enable;
        if (o.enforcement) *o.enforcement = out->enforcement;
        if (o.cardinality) *o.cardinality = out->cardinality;
        if (o.timestamp) *o.timestamp = out->timestamp;
        if (o.description) *o.description = Take(&out->description);
        if (o.helpText) *o.helpText = Take(&out->helpText.helpText_val);
        if (o.changeDiary) *o.changeDiary = Take(&out->changeDiary);
        if (o.objPropList) {
            bool ok = zqapi::PropListToCaller(&out->objPropList);
            zqpairs::Move(o.objPropList, &out->objPropList);
            if (!ok) return AddError(status, ZQ_ERROR_NO_MEMORY);
        }
        return 0;
    }
    void Print() {
        if (o.primaryFormName) ZQAPIPrintResChar("Primary Form Name:", o.primaryFormName);
        if (o.secondaryFormName) ZQAPIPrintResChar("Secondary Form Name:", o.secondaryFormName);
        if (o.primaryFormQual) ZQAPIPrintResZQQualifierStruct("", o.primaryFormQual);
        if (o.secondaryFormQual) ZQAPIPrintResZQQualifierStruct("", o.secondaryFormQual);
        if (o.keyMapping) {
            ZQAPIPrintResInt("ASSOCIATION Type:", static_cast<int>(o.keyMapping->associationType));
            ZQAPIPrintResZQAssociationMappingStruct(o.keyMapping);
        }
        if (o.cardinality) ZQAPIPrintResInt("Cardinality:", static_cast<int>(*o.cardinality));
        if (o.enable) ZQAPIPrintResInt("Enable Flag:", static_cast<int>(*o.enable));
        if (o.enforcement) ZQAPIPrintResInt("Enforcement:", static_cast<int>(*o.enforcement));
        if (o.helpText) ZQAPIPrintResChar("Help Text:", *o.helpText);
        if (o.timestamp) ZQAPIPrintResZQTimestamp("Last Update Time:", *o.timestamp);
        if (o.owner) ZQAPIPrintResChar("Owner:", o.owner);
        if (o.lastChanged) ZQAPIPrintResChar("Last Changed:", o.lastChanged);
        if (o.changeDiary) ZQAPIPrintResDiary("Change Diary:", *o.changeDiary);
        if (o.objPropList) ZQAPIPrintResZQPropList("", o.objPropList);
        if (o.description) ZQAPIPrintResChar("Description:", *o.description);
    }
};

// ---- change and create -----------------------------------------------------------------------

struct AssociationDefinition {
    char *name, *newName, *primaryFormName, *secondaryFormName;
    ZQQualifierStruct *primaryFormQual, *secondaryFormQual;
    unsigned int associationType;
    ZQAssociationMappingInfoStruct *keyMapping;
    unsigned int *enable;  // change: NULL leaves it; create: the value
    unsigned int enableValue, enforcement, cardinality;
    char *description, *helpText, *owner, *changeDiary;
    ZQPropList *objPropList;
    char *label;
};

struct SetAssociationSteps
    : AssociationSteps<ZqSetAssociation21In, ZqStatusOnly12Out, xdr_ZqStatusOnly12Out> {
    AssociationDefinition d;
    ZQAssociationMappingInfoStruct lists = {};  // what of the mapping is sent (lives past Fill)
    bool Renames() const { return d.newName && d.newName[0] && strcmp(d.newName, d.name) != 0; }
    bool NothingToChange() const {
        return !Renames() && !d.primaryFormName && !d.secondaryFormName && !d.primaryFormQual &&
               !d.secondaryFormQual && !d.keyMapping && !d.enable && d.enforcement == 0 &&
               d.cardinality == 0 && !d.description && !d.helpText && !d.owner && !d.changeDiary &&
               !d.objPropList;
    }
    int Check(ZQControlStruct *control, ZQStatusList *status) {
        int rc = ValidateZQControlSetNames(control, d.name, d.newName, status);
        if (rc >= ZQ_RETURN_ERROR) return rc;
        if (NothingToChange()) {
            ZQAddErrorMessage(status, ZQ_RETURN_WARNING, ZQ_WARN_NOTHING_TO_CHANGE, "");
            return zqapi::kWarnedNothingToDo;
        }
        rc = ValidateZQNameType(d.primaryFormName, TRUE, status);
        if (rc < ZQ_RETURN_ERROR) rc = ValidateZQNameType(d.secondaryFormName, TRUE, status);
        if (rc < ZQ_RETURN_ERROR) rc = ValidateZQAccessNameType(d.owner, TRUE, status);
        if (rc < ZQ_RETURN_ERROR) rc = ValidateZQPropList(d.objPropList, TRUE, status);
        sentProps = d.objPropList;
        return rc;
    }
    void Record() {
        LogSetAssociation(d.name, d.newName, d.primaryFormName, d.secondaryFormName,
                          d.primaryFormQual, d.secondaryFormQual, d.associationType, d.keyMapping,
                          d.enable, d.enforcement, d.cardinality, d.description, d.helpText,
                          d.owner, d.changeDiary, d.objPropList, d.label, nullptr);
    }
    static char *Text(char *text, unsigned bit, unsigned *mask) {
        if (text == nullptr) return kNoText;
        *mask |= bit;
        return text;
    }
    void Fill(ZqSetAssociation21In *arg) {
        unsigned mask = 0;
        arg->name = d.name;
        arg->newName = Renames() ? d.newName : kNoText;
        if (Renames()) mask |= 0x1;
        arg->primaryFormName = TextOrEmpty(d.primaryFormName);
        arg->secondaryFormName = TextOrEmpty(d.secondaryFormName);
        if (d.primaryFormName || d.secondaryFormName) mask |= 0x2;
        if (d.keyMapping) {
            // Only key lists that hold pairs go, and only then is the mapping marked as sent.
            const ZQAssociationMappingInfoStruct &m = *d.keyMapping;
            bool keys = false;
            if (d.associationType == ZQ_ASSOCIATION_FORM) {
                const ZQAssociationFormMappingInfoStruct &f = m.u.associationFormMapping;
                keys = f.primaryToAssociationFormKeyMapping.numItems ||
                       f.secondaryToAssociationFormKeyMapping.numItems;
                lists.u.associationFormMapping = f;
                if (!keys) {
                    lists.u.associationFormMapping.primaryToAssociationFormKeyMapping = {0,
                                                                                         nullptr};
                    lists.u.associationFormMapping.secondaryToAssociationFormKeyMapping = {0,
                                                                                           nullptr};
                }
                mask |= 0x8;
            } else {
                keys = m.u.pkFkMappingInfoList.numItems != 0;
                if (keys) lists.u.pkFkMappingInfoList = m.u.pkFkMappingInfoList;
            }
            arg->keyMapping = MappingOut(&lists, d.associationType);
            if (keys) mask |= 0x4;
        }
        if (d.enable) {
            arg->enable = *d.enable ? 1 : 0;
            mask |= 0x10;
        }
        if (d.enforcement > 0) mask |= 0x20;
        if (d.cardinality > 0) mask |= 0x40;
        arg->enforcement = d.enforcement;
        arg->cardinality = d.cardinality;
        arg->primaryFormQual = QualifierOut(d.primaryFormQual);
        arg->secondaryFormQual = QualifierOut(d.secondaryFormQual);
        if (d.primaryFormQual) mask |= 0x80;
        if (d.secondaryFormQual) mask |= 0x100;
        arg->helpText = Text(d.helpText, 0x200, &mask);
        arg->owner = Text(d.owner, 0x400, &mask);
        arg->changeDiary = Text(d.changeDiary, 0x800, &mask);
        if (d.objPropList) mask |= 0x1000;
        arg->objPropList = props.Wire();
        arg->description = Text(d.description, 0x2000, &mask);
        arg->objectModificationLogLabel = TextOrEmpty(d.label);
        arg->taskName = kNoText;
        arg->mask = mask;
    }
};

struct CreateAssociationSteps
    : AssociationSteps<ZqCreateAssociation21In, ZqStatusOnly12Out, xdr_ZqStatusOnly12Out> {
    AssociationDefinition d;
    int Check(ZQControlStruct *control, ZQStatusList *status) {
        int rc = ValidateZQControlAndName(control, d.name, FALSE, status);
        if (rc < ZQ_RETURN_ERROR) rc = ValidateZQNameType(d.primaryFormName, FALSE, status);
        if (rc < ZQ_RETURN_ERROR) rc = ValidateZQNameType(d.secondaryFormName, FALSE, status);
        if (rc < ZQ_RETURN_ERROR) rc = ValidateZQAccessNameType(d.owner, TRUE, status);
        if (rc < ZQ_RETURN_ERROR) rc = ValidateZQPropList(d.objPropList, TRUE, status);
        sentProps = d.objPropList;
        return rc;
    }
    void Record() {
        LogCreateAssociation(d.name, d.primaryFormName, d.secondaryFormName, d.primaryFormQual,
                             d.secondaryFormQual, d.associationType, d.keyMapping, d.enableValue,
                             d.enforcement, d.cardinality, d.description, d.helpText, d.owner,
                             d.changeDiary, d.objPropList, d.label);
    }
    void Fill(ZqCreateAssociation21In *arg) {
        arg->name = d.name;
        arg->primaryFormName = TextOrEmpty(d.primaryFormName);
        arg->secondaryFormName = TextOrEmpty(d.secondaryFormName);
        arg->primaryFormQual = QualifierOut(d.primaryFormQual);
        arg->secondaryFormQual = QualifierOut(d.secondaryFormQual);
        arg->associationType = d.associationType;
        if (d.keyMapping) arg->keyMapping = MappingOut(d.keyMapping, d.keyMapping->associationType);
        arg->enable = d.enableValue ? 1 : 0;
        arg->enforcement = d.enforcement;
        arg->cardinality = d.cardinality;
        arg->helpText = TextOrEmpty(d.helpText);
        arg->owner = TextOrEmpty(d.owner);
        arg->changeDiary = TextOrEmpty(d.changeDiary);
        arg->objPropList = props.Wire();
        arg->objectModificationLogLabel = TextOrEmpty(d.label);
        arg->taskName = kNoText;
        arg->description = TextOrEmpty(d.description);
    }
};

struct DeleteAssociationSteps
    : AssociationSteps<ZqDeleteObject15In, ZqStatusOnly12Out, xdr_ZqStatusOnly12Out> {
    char *name, *label;
    unsigned int deleteOption;
    int Check(ZQControlStruct *control, ZQStatusList *status) {
        return ValidateZQControlAndName(control, name, FALSE, status);
    }
    void Record() { LogDeleteAssociation(name, deleteOption, label, nullptr); }
    void Fill(ZqDeleteObject15In *arg) {
        arg->name = name;
        arg->deleteOption = deleteOption;
        arg->objectModificationLogLabel = TextOrEmpty(label);
        arg->taskName = kNoText;
    }
};

// ---- lists -------------------------------------------------------------------------------

struct GetListAssociationSteps
    : AssociationSteps<ZqGetListAssociation21In, ZqGetListOfNames12Out, xdr_ZqGetListOfNames12Out> {
    ZQTimestamp changedSince;
    unsigned int type, cardinality, enforcement;
    char *schemaName;
    ZQPropList *objPropList;
    ZQNameList *nameList;
    void ClearOutputs() {
        if (nameList) nameList->numItems = 0;
    }
    int Check(ZQControlStruct *control, ZQStatusList *status) {
        int rc = ValidateZQControlStruct(control, status);
        if (rc < ZQ_RETURN_ERROR && nameList == nullptr)
            rc = AddError(status, ZQ_ERROR_NO_RESULT_LIST);
        sentProps = objPropList;
        return rc;
    }
    void Record() {
        LogGetListAssociation(changedSince, schemaName, type, cardinality, enforcement,
                              objPropList);
    }
    void Fill(ZqGetListAssociation21In *arg) {
        arg->changedSince = changedSince;
        arg->name = TextOrEmpty(schemaName);
        arg->type = type;
        arg->cardinality = cardinality;
        arg->enforcement = enforcement;
        arg->objPropList = props.Wire();
    }
    int Move(ZqGetListOfNames12Out *out, ZQControlStruct *, ZQStatusList *status) {
        int rc = convert8TslToZQNameList(&out->nameList);
        static_assert(sizeof(ZQNameList) == sizeof(ZqTextStringList));
        memcpy(nameList, &out->nameList, sizeof *nameList);
        out->nameList = {0, nullptr};
        if (rc != 0) AddError(status, rc);
        return 0;
    }
    void Print() { ZQAPIPrintResZQNameList("Association List:", "   ", nameList); }
};

struct MultipleOutputs {
    ZQBooleanList *existList;
    ZQNameList *assocNameList, *primaryFormList, *secondaryFormList;
    ZQQualifierList *primaryFormQualList, *secondaryFormQualList;
    ZQAssociationMappingInfoList *keyMappingList;
    ZQBooleanList *enableList;
    ZQUnsignedIntList *enforcementInfoList, *cardinalityinfoList;
    ZQTextStringList *descriptionList, *helpTextList;
    ZQTimestampList *timestampList;
    ZQAccessNameList *ownerList, *lastChangedList;
    ZQTextStringList *changeDiaryList;
    ZQPropListList *objPropListList;
};

template <typename To, typename From>
void MoveIfGiven(To *to, From *from) {
    if (to) zqpairs::Move(to, from);
}

struct GetMultipleAssociationsSteps
    : AssociationSteps<ZqGetMultipleAssociations21In, ZqGetMultipleAssociations21Out,
                       xdr_ZqGetMultipleAssociations21Out> {
    ZQTimestamp changedSince;
    ZQNameList *nameList;
    MultipleOutputs o;
    template <typename... Lists>
    static void Empty(Lists *...lists) {
        ((lists ? (void)(*lists = {0, nullptr}) : (void)0), ...);
    }
    int Check(ZQControlStruct *control, ZQStatusList *status) {
        int rc = ValidateZQControlStruct(control, status);
        Empty(o.existList, o.assocNameList, o.primaryFormList, o.secondaryFormList,
              o.primaryFormQualList, o.secondaryFormQualList, o.keyMappingList, o.enableList,
              o.enforcementInfoList, o.cardinalityinfoList, o.descriptionList, o.helpTextList,
              o.timestampList, o.ownerList, o.lastChangedList, o.changeDiaryList,
              o.objPropListList);
        if (rc < ZQ_RETURN_ERROR && nameList && nameList->numItems)
            rc = ValidateZQNameList(nameList, TRUE, status);
        return rc;
    }
    void Record() {
        static const ZQNameList kAll = {0, nullptr};
        LogGetMultipleAssociations(changedSince, nameList ? nameList : &kAll);
    }
    void Fill(ZqGetMultipleAssociations21In *arg) {
        if (nameList && nameList->numItems) arg->nameList = zqpairs::Lend(nameList);
        arg->changedSince = changedSince;
        arg->mask = (o.existList ? 0x1 : 0) | (o.assocNameList ? 0x2 : 0) |
                    (o.primaryFormList || o.secondaryFormList ? 0x4 : 0) |
                    (o.enforcementInfoList ? 0x8 : 0) | (o.cardinalityinfoList ? 0x10 : 0) |
                    (o.enableList ? 0x20 : 0) | (o.keyMappingList ? 0x40 : 0) | 0x80 |
                    (o.primaryFormQualList ? 0x100 : 0) | (o.secondaryFormQualList ? 0x200 : 0) |
                    (o.helpTextList ? 0x400 : 0) | (o.changeDiaryList ? 0x800 : 0) |
                    (o.objPropListList ? 0x1000 : 0) | (o.ownerList ? 0x2000 : 0) |
                    (o.lastChangedList ? 0x4000 : 0) | (o.timestampList ? 0x8000 : 0) |
                    (o.descriptionList ? 0x10000 : 0);
    }
    static int Texts(ZQTextStringList *to, ZqTextStringList *from, ZQStatusList *status) {
        if (to == nullptr) return 0;
        int rc = ZqTSLToZQTSL(to, from);
        return rc ? AddError(status, rc) : 0;
    }
    int Mappings(ZqAssociationMappingList21 *from, ZQStatusList *status) {
        if (o.keyMappingList == nullptr) return 0;
        u_int n = from->ZqAssociationMappingList21_len;
        if (n == 0 || from->ZqAssociationMappingList21_val == nullptr) return 0;
        auto *to = static_cast<ZQAssociationMappingInfoStruct *>(
            ZqRecordCalloc(n, sizeof(ZQAssociationMappingInfoStruct)));
        if (to == nullptr) return AddError(status, ZQ_ERROR_NO_MEMORY);
        for (u_int i = 0; i < n; ++i) MappingIn(&to[i], &from->ZqAssociationMappingList21_val[i]);
        *o.keyMappingList = {n, to};
        return 0;
    }
    int Move(ZqGetMultipleAssociations21Out *out, ZQControlStruct *, ZQStatusList *status) {
        MoveIfGiven(o.existList, &out->existList);
        MoveIfGiven(o.assocNameList, &out->nameList);
        MoveIfGiven(o.primaryFormList, &out->primaryFormNameList);
        MoveIfGiven(o.secondaryFormList, &out->secondaryFormNameList);
        MoveIfGiven(o.primaryFormQualList, &out->primaryFormQualList);
        MoveIfGiven(o.secondaryFormQualList, &out->secondaryFormQualList);
        MoveIfGiven(o.enableList, &out->enableList);
        MoveIfGiven(o.enforcementInfoList, &out->enforcementList);
        MoveIfGiven(o.cardinalityinfoList, &out->cardinalityList);
        MoveIfGiven(o.timestampList, &out->timestampList);
        MoveIfGiven(o.ownerList, &out->ownerList);
        MoveIfGiven(o.lastChangedList, &out->lastChangedList);
        // A list that cannot be built is left empty with an error; the others are handed over
        // and the server's messages still merged.
        if (o.objPropListList) {
            if (!zqapi::PropListListToCaller(&out->objPropListList))
                AddError(status, ZQ_ERROR_NO_MEMORY);
            zqpairs::Move(o.objPropListList, &out->objPropListList);
        }
        Texts(o.descriptionList, &out->descriptionList, status);
        Texts(o.helpTextList, &out->helpTextList, status);
        Texts(o.changeDiaryList, &out->changeDiaryList, status);
        Mappings(&out->keyMappingList, status);
        return 0;
    }
    // The i-th entry of a list the caller asked for, or NULL when it holds fewer.
    template <typename List, typename Item>
    static const Item *At(const List *list, Item *List::*items, unsigned i) {
        return list && list->*items && i < list->numItems ? &(list->*items)[i] : nullptr;
    }
    void Print() {
        if (o.existList == nullptr) return;
        for (unsigned i = 0; i < o.existList->numItems; ++i) {
            const ZQNameType *name = At(o.assocNameList, &ZQNameList::nameList, i);
            ZQAPIPrintResChar("Association Name:", name ? *name : "???");
            ZQAPIPrintResZQBoolean("   Exists?:", o.existList->booleanList[i]);
            if (!o.existList->booleanList[i]) continue;
            if (auto *n = At(o.primaryFormList, &ZQNameList::nameList, i))
                ZQAPIPrintResChar("Primary Form Name:", *n);
            if (auto *n = At(o.secondaryFormList, &ZQNameList::nameList, i))
                ZQAPIPrintResChar("Secondary Form Name:", *n);
            if (auto *q = At(o.primaryFormQualList, &ZQQualifierList::qualifierList, i))
                ZQAPIPrintResZQQualifierStruct("", q);
            if (auto *q = At(o.secondaryFormQualList, &ZQQualifierList::qualifierList, i))
                ZQAPIPrintResZQQualifierStruct("", q);
            if (auto *m = At(o.keyMappingList,
                             &ZQAssociationMappingInfoList::associationMappingInfoList, i)) {
                ZQAPIPrintResInt("ASSOCIATION Type:", static_cast<int>(m->associationType));
                ZQAPIPrintResZQAssociationMappingStruct(m);
            }
            if (auto *n = At(o.cardinalityinfoList, &ZQUnsignedIntList::intList, i))
                ZQAPIPrintResInt("Cardinality:", static_cast<int>(*n));
            if (auto *b = At(o.enableList, &ZQBooleanList::booleanList, i))
                ZQAPIPrintResInt("Enable Flag:", static_cast<int>(*b));
            if (auto *n = At(o.enforcementInfoList, &ZQUnsignedIntList::intList, i))
                ZQAPIPrintResInt("Enforcement:", static_cast<int>(*n));
            if (auto *t = At(o.helpTextList, &ZQTextStringList::stringList, i))
                ZQAPIPrintResChar("   Help Text:", *t);
            if (auto *t = At(o.timestampList, &ZQTimestampList::timestampList, i))
                ZQAPIPrintResZQTimestamp("   Last Update Time:", *t);
            if (auto *n = At(o.ownerList, &ZQAccessNameList::nameList, i))
                ZQAPIPrintResChar("   Owner:", *n);
            if (auto *n = At(o.lastChangedList, &ZQAccessNameList::nameList, i))
                ZQAPIPrintResChar("   Last Changed:", *n);
            if (auto *t = At(o.changeDiaryList, &ZQTextStringList::stringList, i))
                ZQAPIPrintResDiary("   Change Diary:", *t);
            if (auto *p = At(o.objPropListList, &ZQPropListList::propsList, i))
                ZQAPIPrintResZQPropList("", p);
            if (auto *t = At(o.descriptionList, &ZQTextStringList::stringList, i))
                ZQAPIPrintResChar("Description:", *t);
        }
    }
};

}  // namespace

extern "C" {

int ZQGetAssociation(ZQControlStruct *control, char *name, char *primaryFormName,
                     char *secondaryFormName, ZQQualifierStruct *primaryFormQual,
                     ZQQualifierStruct *secondaryFormQual,
                     ZQAssociationMappingInfoStruct *keyMapping, unsigned int *enable,
                     unsigned int *enforcement, unsigned int *cardinality, char **description,
                     char **helpText, ZQTimestamp *timestamp, char *owner, char *lastChanged,
                     char **changeDiary, ZQPropList *objPropList, ZQStatusList *status) {
    GetAssociationSteps steps;
    steps.name = name;
    steps.o = {
        primaryFormName, secondaryFormName, primaryFormQual, secondaryFormQual, keyMapping, enable,
        enforcement,     cardinality,       description,     helpText,          timestamp,  owner,
        lastChanged,     changeDiary,       objPropList};
    return zqapi::RunCall(kGetAssociation, control, status, steps);
}

int ZQSetAssociation(ZQControlStruct *control, char *name, char *newName, char *primaryFormName,
                     char *secondaryFormName, ZQQualifierStruct *primaryFormQual,
                     ZQQualifierStruct *secondaryFormQual, unsigned int associationType,
                     ZQAssociationMappingInfoStruct *keyMapping, unsigned int *enable,
                     unsigned int enforcement, unsigned int cardinality, char *description,
                     char *helpText, char *owner, char *changeDiary, ZQPropList *objPropList,
                     char *objectModificationLog, ZQStatusList *status) {
    SetAssociationSteps steps;
    steps.d = {name,
               newName,
               primaryFormName,
               secondaryFormName,
               primaryFormQual,
               secondaryFormQual,
               associationType,
               keyMapping,
               enable,
               0,
               enforcement,
               cardinality,
               description,
               helpText,
               owner,
               changeDiary,
               objPropList,
               objectModificationLog};
    return zqapi::RunCall(kSetAssociation, control, status, steps);
}

int ZQCreateAssociation(ZQControlStruct *control, char *name, char *primaryFormName,
                        char *secondaryFormName, ZQQualifierStruct *primaryFormQual,
                        ZQQualifierStruct *secondaryFormQual, unsigned int associationType,
                        ZQAssociationMappingInfoStruct *keyMapping, unsigned int enable,
                        unsigned int enforcement, unsigned int cardinality, char *description,
                        char *helpText, char *owner, char *changeDiary, ZQPropList *objPropList,
                        char *objectModificationLog, ZQStatusList *status) {
    CreateAssociationSteps steps;
    steps.d = {name,
               nullptr,
               primaryFormName,
               secondaryFormName,
               primaryFormQual,
               secondaryFormQual,
               associationType,
               keyMapping,
               nullptr,
               enable,
               enforcement,
               cardinality,
               description,
               helpText,
               owner,
               changeDiary,
               objPropList,
               objectModificationLog};
    return zqapi::RunCall(kCreateAssociation, control, status, steps);
}

int ZQDeleteAssociation(ZQControlStruct *control, char *name, unsigned int deleteOption,
                        char *objectModificationLogLabel, ZQStatusList *status) {
    DeleteAssociationSteps steps;
    steps.name = name;
    steps.deleteOption = deleteOption;
    steps.label = objectModificationLogLabel;
    return zqapi::RunCall(kDeleteAssociation, control, status, steps);
}

int ZQGetListAssociation(ZQControlStruct *control, ZQTimestamp changedSince, unsigned int assocType,
                         char *schemaName, ZQPropList *objPropList, unsigned int cardinality,
                         unsigned int enforcement, ZQNameList *nameList, ZQStatusList *status) {
    GetListAssociationSteps steps;
    steps.changedSince = changedSince;
    steps.type = assocType;
    steps.schemaName = schemaName;
    steps.objPropList = objPropList;
    steps.cardinality = cardinality;
    steps.enforcement = enforcement;
    steps.nameList = nameList;
    return zqapi::RunCall(kGetListAssociation, control, status, steps);
}

int ZQGetMultipleAssociations(
    ZQControlStruct *control, ZQTimestamp timestamp, ZQNameList *nameList, ZQBooleanList *existList,
    ZQNameList *assocNameList, ZQNameList *primaryFormList, ZQNameList *secondaryFormList,
    ZQQualifierList *primaryFormQualList, ZQQualifierList *secondaryFormQualList,
    ZQAssociationMappingInfoList *keyMappingList, ZQBooleanList *enableList,
    ZQUnsignedIntList *enforcementInfoList, ZQUnsignedIntList *cardinalityinfoList,
    ZQTextStringList *descriptionList, ZQTextStringList *helpTextList,
    ZQTimestampList *timestampList, ZQAccessNameList *ownerList, ZQAccessNameList *lastChangedList,
    ZQTextStringList *changeDiaryList, ZQPropListList *objPropListList, ZQStatusList *status) {
    GetMultipleAssociationsSteps steps;
    steps.changedSince = timestamp;
    steps.nameList = nameList;
    steps.o = {existList,           assocNameList,       primaryFormList,
               secondaryFormList,   primaryFormQualList, secondaryFormQualList,
               keyMappingList,      enableList,          enforcementInfoList,
               cardinalityinfoList, descriptionList,     helpTextList,
               timestampList,       ownerList,           lastChangedList,
               changeDiaryList,     objPropListList};
    return zqapi::RunCall(kGetMultipleAssociations, control, status, steps);
}

}  // extern "C"
