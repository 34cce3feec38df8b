// The steps of the workflow-object calls that do not depend on the kind: clearing, moving and
// filling one attribute by how it travels, the working copies of connections and menus, the
// command-line items and the printers of one value.
#include "api/workflow_family.h"

#include <zq/release.h>

#include "api/definition_frame.h"

namespace zqapi::wf {

void ClearOutput(const Attr &a, void *to) {
    switch (a.kind) {
        case Kind::Text:
            *static_cast<char **>(to) = nullptr;
            break;
        case Kind::Name:
            static_cast<char *>(to)[0] = '\0';
            break;
        case Kind::List:
        case Kind::Props:
            static_cast<Header *>(to)->count = 0;
            break;
        case Kind::Qualifier:
            static_cast<ZQQualifierStruct *>(to)->operation = 0;
            break;
        case Kind::Connect:
            static_cast<ZQWorkflowConnectStruct *>(to)->type = 0;
            break;
        case Kind::Menu:
            static_cast<ZQCharMenuStruct *>(to)->menuType = 0;
            break;
        default:
            break;  // numbers and times keep their value until the answer arrives
    }
}

int MoveOut(const Attr &a, char *from, void *to) {
    switch (a.kind) {
        case Kind::Number:
        case Kind::Enable:
            *static_cast<unsigned *>(to) = *reinterpret_cast<u_int *>(from);
            return 0;
        case Kind::Stamp:
            *static_cast<ZQTimestamp *>(to) = *reinterpret_cast<ZqTimestamp *>(from);
            return 0;
        case Kind::Text: {
            // a counted text: its count and its pointer
            auto *h = reinterpret_cast<Header *>(from);
            *static_cast<char **>(to) = static_cast<char *>(h->items);
            *h = {0, nullptr};
            return 0;
        }
        case Kind::Name:
            zqapi::CopyName(static_cast<char *>(to), from, a.size);
            return 0;
        case Kind::Props: {
            bool ok = PropListToCaller(reinterpret_cast<ZqPropList *>(from));
            memcpy(to, from, sizeof(Header));
            memset(from, 0, sizeof(Header));
            return ok ? 0 : ZQ_ERROR_NO_MEMORY;
        }
        case Kind::List:
        case Kind::Qualifier:
        case Kind::Menu:
        case Kind::Time: {
            size_t size = a.kind == Kind::List        ? sizeof(Header)
                          : a.kind == Kind::Qualifier ? sizeof(ZQQualifierStruct)
                          : a.kind == Kind::Menu      ? sizeof(ZQCharMenuStruct)
                                                      : sizeof(ZQEscalationTmStruct);
            memcpy(to, from, size);
            memset(from, 0, size);
            return 0;
        }
        case Kind::Connect: {
            auto *wire = reinterpret_cast<ZqWorkflowConnectStruct8 *>(from);
            int rc = convert8TslToZQWorkflowConnectStruct(wire);
            memcpy(to, wire, sizeof *wire);
            memset(wire, 0, sizeof *wire);
            return rc;
        }
        case Kind::Flag:
            return 0;
    }
    return 0;
}

void FillIn(const Attr &a, const void *value, char *to) {
    switch (a.kind) {
        case Kind::Number:
        case Kind::Enable: {
            unsigned absent = a.kind == Kind::Enable ? 1 : 0;
            *reinterpret_cast<u_int *>(to) = value ? *static_cast<const unsigned *>(value) : absent;
            break;
        }
        case Kind::Text:
        case Kind::Name:
            *reinterpret_cast<const char **>(to) = value ? static_cast<const char *>(value) : "";
            break;
        case Kind::List:
            if (value)
                memcpy(to, value, sizeof(Header));
            else
                memset(to, 0, sizeof(Header));
            break;
        case Kind::Qualifier:
            if (value)
                memcpy(to, value, sizeof(ZQQualifierStruct));
            else
                memset(to, 0, sizeof(ZQQualifierStruct));
            break;
        case Kind::Time: {
            ZQEscalationTmStruct absent = {};
            absent.escalationTmType = 1;
            absent.u.interval = 300;
            memcpy(to, value ? value : &absent, sizeof absent);
            break;
        }
        case Kind::Flag:
            *reinterpret_cast<ZqBoolean *>(to) = value ? *static_cast<const ZQBoolean *>(value) : 0;
            break;
        default:
            break;
    }
}

int NamesToCaller(ZqTextStringList *from, ZQNameList *to) {
    int rc = convert8TslToZQNameList(from);
    memcpy(to, from, sizeof(Header));
    memset(from, 0, sizeof *from);
    if (rc != 0) *to = {0, nullptr};
    return rc;
}

int MoveList(const Attr &a, char *from, void *to) {
    if (a.kind == Kind::Text)
        return ZqTSLToZQTSL(static_cast<ZQTextStringList *>(to),
                            reinterpret_cast<ZqTextStringList *>(from));
    int rc = 0;
    if (a.kind == Kind::Connect)
        rc = convert8TslToZQWorkflowConnectList(reinterpret_cast<ZqWorkflowConnectList8 *>(from));
    if (a.kind == Kind::Props && !PropListListToCaller(reinterpret_cast<ZqPropListList *>(from)))
        rc = ZQ_ERROR_NO_MEMORY;
    memcpy(to, from, sizeof(Header));
    memset(from, 0, sizeof(Header));
    return rc;
}

int Copies::Make(const Attr *attrs, size_t count, const void *const *in, ZQStatusList *status) {
    int rc = Convert(attrs, count, in);
    if (rc == 0) return 0;
    if (rc == kPropsRefused) return values.Report(status);
    return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, rc, "");
}

int Copies::Convert(const Attr *attrs, size_t count, const void *const *in) {
    for (size_t i = 0; i < count; ++i) {
        if (in[i] == nullptr) continue;
        if (attrs[i].kind == Kind::Connect) {
            auto *given = static_cast<const ZQWorkflowConnectStruct *>(in[i]);
            if (given->type == 0) continue;
            int rc = CopyZQWorkflowConnectStruct(&connect, given);
            if (rc != 0) return rc;
            haveConnect = true;
            rc = convert8TslFromZQWorkflowConnectStruct(
                reinterpret_cast<ZqWorkflowConnectStruct8 *>(&connect));
            if (rc != 0) return rc;
        } else if (attrs[i].kind == Kind::Menu) {
            int rc = CopyZQCharMenuStruct(&menu, static_cast<const ZQCharMenuStruct *>(in[i]));
            if (rc != 0) return rc;
            haveMenu = true;
        } else if (attrs[i].kind == Kind::Props && i < kMaxAttrs) {
            if (!values.Props(static_cast<const ZQPropList *>(in[i]), &props[i]))
                return kPropsRefused;
        }
    }
    return 0;
}

void Copies::Fill(size_t i, const Attr &a, const void *value, char *to) const {
    if (a.kind == Kind::Props) {
        memcpy(to, &props[i], sizeof props[i]);
    } else if (a.kind == Kind::Connect) {
        if (value && haveConnect)
            memcpy(to, &connect, sizeof connect);
        else
            memset(to, 0, sizeof connect);
    } else {
        if (value && haveMenu)
            memcpy(to, &menu, sizeof menu);
        else
            memset(to, 0, sizeof menu);
    }
}

Copies::~Copies() {
    // The connection's copy holds its forms as counted texts by now.
    if (haveConnect)
        xdr_free(reinterpret_cast<xdrproc_t>(xdr_ZqWorkflowConnectStruct8),
                 reinterpret_cast<char *>(&connect));
    if (haveMenu) FreeListZQCharMenuStruct(&menu, FALSE);
}

size_t LogItems(const Attr *attrs, size_t count, const void *const *in, bool create,
                const void **items, ZqLogEscalationTime *scratch) {
    size_t n = 0;
    for (size_t i = 0; i < count; ++i) {
        if ((create ? attrs[i].createAt : attrs[i].setAt) == kNone) continue;
        const void *value = in[i];
        if (attrs[i].kind == Kind::Time && value) {
            auto *t = static_cast<const ZQEscalationTmStruct *>(value);
            scratch->escalationTmType = t->escalationTmType;
            if (t->escalationTmType == 1)
                scratch->interval = t->u.interval;
            else
                scratch->date = t->u.date;
            value = scratch;
        }
        items[n++] = value;
    }
    return n;
}

const ZQPropList kNoProps = {0, nullptr};

int CheckOwnerAndProps(const void *owner, const void **props, bool create, ZQStatusList *status) {
    int rc = ValidateZQAccessNameType(static_cast<const char *>(owner), TRUE, status);
    if (rc >= ZQ_RETURN_ERROR) return rc;
    auto *p = static_cast<const ZQPropList *>(*props);
    if (create && (p == nullptr || p->numItems == 0)) {
        *props = &kNoProps;
        return rc;
    }
    return ValidateZQPropList(const_cast<ZQPropList *>(p), create ? FALSE : TRUE, status);
}

int OpenCall(ZQControlStruct *control, ZQStatusList *status, ZQSessionControlBlock **session) {
    if (status == nullptr) return ZQ_RETURN_BAD_STATUS;
    ZqResetStatusList(status);
    *session = ZqSessionOfControl(control, status);
    return *session ? 0 : ZQ_RETURN_FATAL;
}

// ---- printers ----
namespace {
// The indent of a list's second header: the label's leading blanks and three more.
struct SecondHeader {
    char text[16] = "   ";
    explicit SecondHeader(const char *label) {
        size_t indent = strspn(label, " ");
        memset(text, ' ', indent + 3 < sizeof text ? indent + 3 : sizeof text - 1);
    }
};
}  // namespace
void PrintNumber(const char *label, const unsigned *value) {
    ZQAPIPrintResInt(label, static_cast<int>(*value));
}
void PrintStamp(const char *label, const ZQTimestamp *value) {
    ZQAPIPrintResZQTimestamp(label, *value);
}
void PrintText(const char *label, char *const *value) {
    ZQAPIPrintResChar(label, *value);
}
void PrintDiary(const char *label, char *const *value) {
    ZQAPIPrintResDiary(label, *value);
}
void PrintName(const char *label, const char *value) {
    ZQAPIPrintResChar(label, value);
}
void PrintNameItem(const char *label, const ZQNameType *value) {
    ZQAPIPrintResChar(label, *value);
}
void PrintLocaleItem(const char *label, const ZQLocaleType *value) {
    ZQAPIPrintResChar(label, *value);
}
void PrintFlag(const char *label, const ZQBoolean *value) {
    ZQAPIPrintResZQBoolean(label, *value);
}
void PrintProps(const char *label, const ZQPropList *value) {
    ZQAPIPrintResZQPropList(label, value);
}
void PrintQualifier(const char *label, const ZQQualifierStruct *value) {
    ZQAPIPrintResZQQualifierStruct(label, value);
}
// The forms of a connection of type 1.
void PrintConnect(const char *label, const ZQWorkflowConnectStruct *value) {
    if (value->type != ZQ_WORKFLOW_CONNECT_SCHEMA_LIST || value->u.schemaList == nullptr) return;
    SecondHeader second(label);
    ZQAPIPrintResZQNameList(label, second.text, value->u.schemaList);
}
// The label is the indent, a '|' and the list type ("   |If").
static void SplitLabel(const char *label, char *indent, size_t size, const char **type) {
    const char *bar = strchr(label, '|');
    size_t n = bar ? static_cast<size_t>(bar - label) : 0;
    if (n >= size) n = size - 1;
    memcpy(indent, label, n);
    indent[n] = '\0';
    *type = bar ? bar + 1 : label;
}
void PrintFilterActions(const char *label, const ZQFilterActionList *value) {
    char indent[16];
    const char *type;
    SplitLabel(label, indent, sizeof indent, &type);
    ZQAPIPrintResZQFilterActionList(indent, type, value);
}
void PrintLinkActions(const char *label, const ZQActiveLinkActionList *value) {
    char indent[16];
    const char *type;
    SplitLabel(label, indent, sizeof indent, &type);
    ZQAPIPrintResZQActiveLinkActionList(indent, type, value);
}
void PrintIds(const char *label, const ZQInternalIdList *value) {
    SecondHeader second(label);
    ZQAPIPrintResZQInternalIdList(label, second.text, value);
}
void PrintPermissions(const char *label, const ZQPermissionList *value) {
    ZQAPIPrintResZQPermissionList(label, value);
}
void PrintOwners(const char *label, const ZQContainerOwnerObjList *value) {
    ZQAPIPrintResZQContainerOwnerObjList(label, value);
}
void PrintReferences(const char *label, const ZQReferenceList *value) {
    ZQAPIPrintResZQReferenceList(label, value);
}
void PrintMenu(const char *label, const ZQCharMenuStruct *value) {
    ZQAPIPrintResZQCharMenuStruct(label, value);
}
void PrintTime(const char *, const ZQEscalationTmStruct *value) {
    if (value->escalationTmType == 1) {
        ZQAPIPrintResInt("Escalation Interval:", value->u.interval);
        return;
    }
    ZQAPIPrintResInt("Escalation Monthday:", value->u.date.monthday);
    ZQAPIPrintResInt("Escalation Weekday:", value->u.date.weekday);
    ZQAPIPrintResInt("Escalation Hourmask:", value->u.date.hourmask);
    ZQAPIPrintResInt("Escalation Minute:", static_cast<int>(value->u.date.minute));
}
void PrintTimeItem(const char *, const ZQEscalationTmStruct *value) {
    if (value->escalationTmType == 1) {
        ZQAPIPrintResInt("   Fire Interval:", value->u.interval);
    } else if (value->escalationTmType == 2) {
        char text[96];
        snprintf(text, sizeof text, "mdy 0x%0*x wkdy 0x%0*x hr 0x%0*x min %u", 8,
                 static_cast<unsigned>(value->u.date.monthday), 8,
                 static_cast<unsigned>(value->u.date.weekday), 8,
                 static_cast<unsigned>(value->u.date.hourmask), value->u.date.minute);
        ZQAPIPrintResChar("   Fire Times:", text);
    } else {
        ZQAPIPrintResInt("   Unknown Type:", static_cast<int>(value->escalationTmType));
    }
}

}  // namespace zqapi::wf
