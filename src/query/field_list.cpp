// The field list of one parse: the form's data fields with the label by which a user names each
// in the chosen view, and the items of its selection fields. Read through the query layer's
// server operations.
#include <stdlib.h>
#include <string.h>

#include <zq/messages.h>
#include <zq/release.h>

#include "base/record_alloc.h"
#include "query/query.h"
#include "query/server_ops.h"
#include "status/status.h"
#include "text/mbutil.h"

namespace {

constexpr ZQULong32 kPropLabel = 20;
constexpr ZQULong32 kPropDefaultView = 161;

const ZQValueStruct *Property(const ZQPropList &props, ZQULong32 id) {
    for (unsigned i = 0; i < props.numItems; ++i)
        if (props.props[i].prop == id) return &props.props[i].value;
    return nullptr;
}

int NoMemory(ZQStatusList *status) {
    return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_MEMORY, "");
}

// The label of a field in view vui: its label property there, else the common one, else name.
void Label(const ZQDisplayInstanceList &d, ZQInternalId vui, const char *name, char *label) {
    const ZQValueStruct *v = nullptr;
    for (unsigned i = 0; i < d.numItems && v == nullptr; ++i)
        if (d.dInstanceList[i].vui == vui) v = Property(d.dInstanceList[i].props, kPropLabel);
    if (v == nullptr) v = Property(d.commonProps, kPropLabel);
    if (v == nullptr) {
        mbCopyTerminated(label, name, sizeof(ZQNameType));
    } else if (v->dataType == ZQ_DATA_TYPE_CHAR && v->u.charVal) {
        mbCopyTerminated(label, v->u.charVal, sizeof(ZQNameType));
    } else {
        label[0] = '\0';
    }
}

// The items of a selection field's limit, in list order; FALSE when memory runs out.
bool Items(const ZQFieldLimitStruct &limit, MultiDefaultNode **head) {
    *head = nullptr;
    if (limit.dataType != ZQ_DATA_TYPE_ENUM) return true;
    const ZQEnumLimitsStruct &e = limit.u.enumLimits;
    unsigned count = e.listStyle == ZQ_ENUM_STYLE_REGULAR  ? e.u.regularList.numItems
                     : e.listStyle == ZQ_ENUM_STYLE_CUSTOM ? e.u.customList.numItems
                                                           : 0;
    MultiDefaultNode **tail = head;
    for (unsigned i = 0; i < count; ++i) {
        bool regular = e.listStyle == ZQ_ENUM_STYLE_REGULAR;
        const char *name =
            regular ? e.u.regularList.nameList[i] : e.u.customList.enumItemList[i].itemName;
        auto *node = static_cast<MultiDefaultNode *>(calloc(1, sizeof(MultiDefaultNode)));
        if (node == nullptr || (node->defaultVal = strdup(name)) == nullptr) {
            free(node);
            return false;
        }
        node->defaultId = regular ? i : e.u.customList.enumItemList[i].itemNumber;
        *tail = node;
        tail = &node->next;
    }
    return true;
}

void FreeItems(MultiDefaultNode *n) {
    while (n) {
        MultiDefaultNode *next = n->next;
        free(n->defaultVal);
        free(n);
        n = next;
    }
}

// The view to label the fields by: the one tagged displayTag, else the default one, else the
// first. Returns 0 or the failure already in status.
int ChooseView(ZQControlStruct *control, const char *schema, const char *displayTag, char *vuiName,
               ZQInternalId *chosen, ZQStatusList *status) {
    const ZqQueryServerOps *server = ZqQueryServer();
    ZQInternalIdList views = {0, nullptr};
    int rc = server->listViewIds(control, schema, &views, status);
    if (rc >= ZQ_RETURN_ERROR) return rc;
    FreeZQStatusList(status, FALSE);
    vuiName[0] = '\0';
    *chosen = views.numItems ? views.internalIdList[0] : 0;
    bool haveDefault = false;
    for (unsigned i = 0; displayTag && *displayTag && i < views.numItems; ++i) {
        ZQPropList props = {0, nullptr};
        rc = server->viewProperties(control, schema, views.internalIdList[i], &props, status);
        if (rc >= ZQ_RETURN_ERROR) {
            FreeZQPropList(&props, FALSE);
            FreeZQInternalIdList(&views, FALSE);
            return rc;  // the view read's own failure
        }
        FreeZQStatusList(status, FALSE);
        const ZQValueStruct *def = Property(props, kPropDefaultView);
        const ZQValueStruct *tag = Property(props, kPropLabel);
        bool isDefault = def && def->dataType == ZQ_DATA_TYPE_ENUM && def->u.enumVal == 1;
        const char *tagText =
            tag && tag->dataType == ZQ_DATA_TYPE_CHAR && tag->u.charVal ? tag->u.charVal : nullptr;
        bool found = tagText && strcmp(tagText, displayTag) == 0;
        if (found) {
            mbCopyTerminated(vuiName, displayTag, sizeof(ZQNameType));
            *chosen = views.internalIdList[i];
        } else if (isDefault && !haveDefault) {
            haveDefault = true;
            *chosen = views.internalIdList[i];
            if (tagText) mbCopyTerminated(vuiName, tagText, sizeof(ZQNameType));
        } else if (i == 0 && tagText) {
            mbCopyTerminated(vuiName, tagText, sizeof(ZQNameType));
        }
        FreeZQPropList(&props, FALSE);
        if (found) break;
    }
    FreeZQInternalIdList(&views, FALSE);
    return 0;
}

// The fields of a form read with one call; usable only when every field still exists and each
// list has one item per id. What is taken is moved out of the lists.
struct MultipleFields {
    ZQBooleanList exists = {0, nullptr};
    ZQNameList names = {0, nullptr};
    ZQUnsignedIntList dataTypes = {0, nullptr};
    ZQFieldLimitList limits = {0, nullptr};
    ZQDisplayInstanceListList dInstances = {0, nullptr};
    bool usable = false;

    MultipleFields(ZQControlStruct *control, const char *schema, const ZQInternalIdList &ids,
                   ZQStatusList *status) {
        int rc = ZqQueryServer()->multipleFields(control, schema, &ids, &exists, &names,
                                                 &dataTypes, &limits, &dInstances, status);
        // Emptied whatever the outcome: a field read by itself reports on its own.
        FreeZQStatusList(status, FALSE);
        const unsigned n = ids.numItems;
        usable = rc < ZQ_RETURN_ERROR && exists.numItems == n && names.numItems == n &&
                 dataTypes.numItems == n && limits.numItems == n && dInstances.numItems == n;
        for (unsigned i = 0; usable && i < n; ++i) usable = exists.booleanList[i] != 0;
    }
    ~MultipleFields() {
        FreeZQBooleanList(&exists, FALSE);
        FreeZQNameList(&names, FALSE);
        FreeZQUnsignedIntList(&dataTypes, FALSE);
        FreeZQFieldLimitList(&limits, FALSE);
        FreeZQDisplayInstanceListList(&dInstances, FALSE);
    }
    void Take(unsigned i, char *name, unsigned *dataType, ZQFieldLimitStruct *limit,
              ZQDisplayInstanceList *dInstanceList) {
        mbCopyTerminated(name, names.nameList[i], sizeof(ZQNameType));
        *dataType = dataTypes.intList[i];
        *limit = limits.fieldLimitList[i];
        memset(&limits.fieldLimitList[i], 0, sizeof limits.fieldLimitList[i]);
        *dInstanceList = dInstances.dInstanceList[i];
        memset(&dInstances.dInstanceList[i], 0, sizeof dInstances.dInstanceList[i]);
    }
};

}  // namespace

extern "C" {

void FreeUIFieldStructList(UIFieldStructList *value, ZQBoolean freeStruct) {
    if (value == nullptr) return;
    for (unsigned i = 0; i < value->numItems; ++i) {
        FreeZQDisplayInstanceList(&value->fieldList[i].dInstanceList, FALSE);
        FreeItems(value->fieldList[i].multiDefaults);
    }
    free(value->fieldList);
    value->fieldList = nullptr;
    value->numItems = 0;
    if (freeStruct) free(value);
}

int ZQLoadFieldListForParse(ZQControlStruct *control, const char *schema, const char *displayTag,
                            char *vuiName, UIFieldStructList *fieldList, ZQStatusList *status) {
    fieldList->numItems = 0;
    fieldList->fieldList = nullptr;
    const ZqQueryServerOps *server = ZqQueryServer();
    ZQInternalIdList ids = {0, nullptr};
    int rc = server->listFieldIds(control, schema, &ids, status);
    if (rc >= ZQ_RETURN_ERROR) return rc;
    FreeZQStatusList(status, FALSE);
    ZQInternalId vui = 0;
    rc = ChooseView(control, schema, displayTag, vuiName, &vui, status);
    if (rc >= ZQ_RETURN_ERROR || ids.numItems == 0) {
        FreeZQInternalIdList(&ids, FALSE);
        return rc >= ZQ_RETURN_ERROR ? rc : 0;
    }
    fieldList->fieldList =
        static_cast<UIFieldStruct *>(calloc(ids.numItems, sizeof(UIFieldStruct)));
    if (fieldList->fieldList == nullptr) {
        FreeZQInternalIdList(&ids, FALSE);
        return NoMemory(status);
    }
    MultipleFields all(control, schema, ids, status);
    for (unsigned i = 0; i < ids.numItems; ++i) {
        UIFieldStruct &f = fieldList->fieldList[i];
        f.id = ids.internalIdList[i];
        ZQNameType name = "";
        ZQFieldLimitStruct limit{};
        if (all.usable) {
            all.Take(i, name, &f.dataType, &limit, &f.dInstanceList);
            rc = 0;
        } else {
            rc = server->field(control, schema, f.id, name, &f.dataType, &limit,
                               &f.dInstanceList, status);
        }
        bool ok = rc < ZQ_RETURN_ERROR;
        if (ok) {
            Label(f.dInstanceList, vui, name, f.curVUILabel);
            if (f.dataType == ZQ_DATA_TYPE_ENUM && !Items(limit, &f.multiDefaults)) {
                FreeItems(f.multiDefaults);
                f.multiDefaults = nullptr;
                rc = NoMemory(status);
                ok = false;
            }
        }
        FreeZQFieldLimitStruct(&limit, FALSE);
        fieldList->numItems = i + 1;  // so that a failure releases this entry too
        if (!ok) {
            FreeZQInternalIdList(&ids, FALSE);
            FreeUIFieldStructList(fieldList, FALSE);
            return rc;
        }
    }
    FreeZQInternalIdList(&ids, FALSE);
    return 0;
}

}  // extern "C"
