// The container and view calls as kinds of the workflow family. Containers pass their lists to
// the server as they are and wait for the extra-long time-out when they change; a container's
// get and get-multiple take further selections. Views are named by form and id, carry no change
// label, and their creation returns the new id.
#include "api/workflow_kinds.h"

namespace zqapi::wf {

namespace {

// Describes containers and views to the shared Get, Set, Create, Delete and GetMultiple templates
// and exports their C entry points. Container and View each supply the wire record types, one
// CallRow per call, an attribute table and hooks that check, log and fill what is special to them.
// An exported function packs its parameters into an array of untyped pointers, ordered like the
// kind's table, and passes it on with a Key. The two list calls return one list instead of an
// object's attributes, so they run through RunCall with steps structs of their own. The only state
// that outlives a call is the per-thread log record in Container::AdjustLog.
template <typename T>
T *Mutable(const void *value) {
    return const_cast<T *>(static_cast<const T *>(value));
}

// A list the caller gave with items, or an empty one.
template <typename T>
T Given(const T *list) {
    // Only the count and the pointer are copied, so the items stay the caller's. A NULL list and a
    // list with a count of 0 both come out as {0, nullptr}, which drops a stale item pointer; the
    // braces rely on T declaring its count before its items.
    return list && list->numItems > 0 ? *list : T{0, nullptr};
}

}  // namespace

// ---- containers ----
struct Container {
    using GetIn = ZqGetContainer12In;
    using GetOut = ZqGetContainer15Out;
    using SetIn = ZqSetContainer15In;
    using CreateIn = ZqCreateContainer15In;
    using CreateOut = ZqStatusOnly12Out;
    using DeleteIn = ZqDeleteObject15In;
    using MultipleIn = ZqGetMultipleContainers15In;
    using MultipleOut = ZqGetMultipleContainers15Out;
    struct Work {};
    static constexpr bool kRenames = true;
    // These two bits are the ones left free by the get-multiple column of kAttrs, which takes 0x4
    // to 0x8000. A new attribute must not reuse them.
    static constexpr unsigned kExistBit = 0x1, kNamesBit = 0x2;
    static constexpr const char *kNameLabel = "Container Name:";
    // The rows are const, not constexpr, because StubOf casts with reinterpret_cast, which no
    // constant expression may contain. The fields not named keep their defaults: no lookup, no
    // minimum time-out, and the cache id stays with the row's own queue.
    static inline const CallRow kGet = {"ZQGetContainer", StubOf(zqgetcontainer_21), kFast,
                                        Wait::Normal, kRead};
    static inline const CallRow kSet = {"ZQSetContainer", StubOf(zqsetcontainer_21), kAdmin,
                                        Wait::XLong, kChange};
    static inline const CallRow kCreate = {"ZQCreateContainer", StubOf(zqcreatecontainer_21),
                                           kAdmin, Wait::XLong, kChange};
    static inline const CallRow kDelete = {"ZQDeleteContainer", StubOf(zqdeletecontainer_21),
                                           kAdmin, Wait::XLong, kChange};
    static inline const CallRow kMultiple = {
        "ZQGetMultipleContainers", StubOf(zqgetmultiplecontainers_21), kFast, Wait::Normal, kRead};
    // These are the indexes of kAttrs and of the pointer arrays the exported functions build.
    // Moving an entry means moving its table row and its slot in all four arrays, because Check
    // and AdjustLog pick out values by position.
    enum {
        kGroups,
        kAssigned,
        kAdmins,
        kOwners,
        kLabel,
        kDescription,
        kType,
        kRefs,
        kRemove,
        kHelp,
        kStamp,
        kOwner,
        kLastChanged,
        kDiary,
        kProps
    };
// Shorthands for a member's place in this kind's four records. They are undefined after the table
// because View defines the same names for its own records.
#define G(m) ZQ_AT(GetOut, m)
#define S(m) ZQ_AT(SetIn, m)
#define C(m) ZQ_AT(CreateIn, m)
#define M(m) ZQ_AT(MultipleOut, m)
    // One row per enum entry, in the same order. Each call numbers its bits on its own: the owner
    // is 0x400 in a get, 0x200 in a set and 0x800 in a get-multiple, so a bit must never be
    // carried from one column to another. kNone marks a record without the member: assigned
    // groups, timestamp and last changer cannot be set, and the remove flag is never returned.
    // Those are the slots the exported functions fill with nullptr.
    static constexpr Attr kAttrs[] = {
        A(Kind::List, 0x1, G(groupList), 0x2, S(groupList), C(groupList), 0x4, M(groupListList),
          "G", "Permissions", pPerms, iPerms),
        A(Kind::List, 0x1000, G(assignedGroupList), 0, kNone, kNone, 0x8000,
          M(assignedGroupListList), "A", nullptr, pPerms, nullptr),
        A(Kind::List, 0x2, G(admingrpList), 0x4, S(admingrpList), C(admingrpList), 0x8,
          M(admingrpListList), "Sub Admin Group List:", "Sub Admin Group List:", pIds, iIds),
        A(Kind::List, 0x4, G(ownerObjList), 0x8, S(ownerObjList), C(ownerObjList), 0x10,
          M(ownerObjListList), "", "", pOwners, iOwners),
        A(Kind::Text, 0x8, G(label), 0x40, S(label), C(label), 0x20, M(labelList),
          "Label:", "Label:", pText, iText),
        A(Kind::Text, 0x10, G(description), 0x80, S(description), C(description), 0x40,
          M(descriptionList), "Description:", "Description:", pText, iText),
        A(Kind::Number, 0x20, G(type), 0x10, S(type), C(type), 0x80, M(typeList),
          "Type:", "Type:", pNum, iNum),
        A(Kind::List, 0x40, G(references), 0x20, S(references), C(references), 0x100,
          M(referencesList), "", "", pRefs, iRefs),
        A(Kind::Flag, 0, kNone, 0, S(removeFlag), C(removeFlag), 0, kNone, nullptr, nullptr,
          nullptr, nullptr),
        A(Kind::Text, 0x80, G(helpText), 0x100, S(helpText), C(helpText), 0x200, M(helpTextList),
          "Help Text:", "Help Text:", pText, iText),
        A(Kind::Stamp, 0, G(timestamp), 0, kNone, kNone, 0x400, M(timestampList),
          "Last Update Time:", "Last Update Time:", pStamp, iStamp),
        A(Kind::Name, 0x400, G(owner), 0x200, S(owner), C(owner), 0x800, M(ownerList),
          "Owner:", "Owner:", pName, iName, kNameSize),
        A(Kind::Name, 0x800, G(lastChanged), 0, kNone, kNone, 0x1000, M(lastChangedList),
          "Last Changed:", "Last Changed:", pName, iName, kNameSize),
        A(Kind::Text, 0x100, G(changeDiary), 0x400, S(changeDiary), C(changeDiary), 0x2000,
          M(changeDiaryList), "Change Diary:", "Change Diary:", pDiary, iDiary),
        A(Kind::Props, 0x200, G(objPropList), 0x800, S(objPropList), C(objPropList), 0x4000,
          M(objPropListList), "", "", pProps, iProps),
    };
#undef G
#undef S
#undef C
#undef M
    // Fifteen here. The exported functions assert their array lengths against it, so a row added
    // to the table stops the build until each array has its slot.
    static constexpr size_t kCount = std::size(kAttrs);
    // The reference types a get asks for.
    static int CheckGet(const void *refTypes, ZQStatusList *status) {
        // The list goes to the validator as the caller gave it, NULL included, whereas
        // Select::Check passes its lists on only when they have items.
        return ValidateZQReferenceTypeList(Mutable<ZQReferenceTypeList>(refTypes), status);
    }
    // The reference types are a selection and have no row in kAttrs, so FillIn gets a bare list
    // descriptor and the address of the member itself.
    static void FillGet(ZqGetContainer12In *arg, const void *refTypes) {
        FillIn(Attr{Kind::List}, refTypes, reinterpret_cast<char *>(&arg->refTypes));
    }
    // The items follow the order of the call's parameters: the name, then the reference types.
    static void LogGet(const Key &key, const void *refTypes) {
        const void *items[] = {key.name, refTypes};
        Log(kGet.name, items);
    }
    // The validators run in a fixed order and the first result of 2 or more ends the chain, so the
    // caller sees the error of the earliest bad argument. A lower result does not stop it and is
    // replaced by the next validator's: 1 from the permissions and 0 from the later steps gives 0.
    static int Check(const void **in, bool create, ZQStatusList *status) {
        int rc = ValidateZQPermissionList(Mutable<ZQPermissionList>(in[kGroups]), TRUE, status);
        if (rc < ZQ_RETURN_ERROR)
            rc = ValidateZQContainerOwnerObjList(Mutable<ZQContainerOwnerObjList>(in[kOwners]),
                                                 status);
        if (rc < ZQ_RETURN_ERROR)
            rc = ValidateZQReferenceList(Mutable<ZQReferenceList>(in[kRefs]), status);
        // The owner goes as a plain pointer, the properties as the address of their slot in the
        // array. The create flag is passed on because this is the one step here that tells a
        // creation from a change.
        if (rc < ZQ_RETURN_ERROR) rc = CheckOwnerAndProps(in[kOwner], &in[kProps], create, status);
        return rc;
    }
    // A change line carries the references and the remove flag as one item.
    static void AdjustLog(const void **items, size_t &n, bool create) {
        // A creation's line keeps the references and the flag as two items, so its array is left
        // alone.
        if (create) return;
        // The item array keeps a pointer to this record after the function has returned, so it
        // cannot be an ordinary local. One per thread keeps simultaneous changes from overwriting
        // each other's; the next change on the same thread reuses it.
        static thread_local ZqLogReferences refs;
        // name, new name, then the table's set attributes: the references are the seventh
        constexpr size_t at = 2 + 6;
        // Six set attributes come before the references: groups, admin groups, owners, label,
        // description and type. The assigned groups have a row but no place in the set record, so
        // they do not count. That puts the references at index 8 and the flag at 9, and a settable
        // row added before kRefs must raise the 6.
        refs.references = static_cast<const ZQReferenceList *>(items[at]);
        auto *flag = static_cast<const ZQBoolean *>(items[at + 1]);
        // A missing flag counts as FALSE. The value is copied, so the record does not depend on
        // the caller's variable.
        refs.removeFlag = flag ? *flag : FALSE;
        items[at] = &refs;
        // Closes the gap the flag leaves by moving each later item down one place. With 14 items,
        // those at 10 to 13 move to 9 to 12 and n becomes 13.
        for (size_t i = at + 1; i + 1 < n; ++i) items[i] = items[i + 1];
        --n;
    }
    // The selections of a get-multiple.
    struct Select {
        // ZQGetMultipleContainers fills this struct with a braced list, so the members must stay
        // in the order of that list. Two neighbours of the same type could be swapped without the
        // build noticing.
        ZQTimestamp changedSince;
        ZQNameList *nameList;
        ZQContainerTypeList *types;
        unsigned attributes;
        ZQContainerOwnerObjList *owners;
        ZQReferenceTypeList *refTypes;
        // Each list is validated only when it has items; NULL and empty lists are accepted as no
        // selection. The first result of 2 or more skips the remaining lists.
        int Check(ZQStatusList *status) {
            int rc = 0;
            if (nameList && nameList->numItems > 0) rc = ValidateZQNameList(nameList, TRUE, status);
            if (rc < ZQ_RETURN_ERROR && types && types->numItems > 0)
                rc = ValidateZQContainerTypeList(types, status);
            if (rc < ZQ_RETURN_ERROR && owners && owners->numItems > 0)
                rc = ValidateZQContainerOwnerObjList(owners, status);
            if (rc < ZQ_RETURN_ERROR && refTypes && refTypes->numItems > 0)
                rc = ValidateZQReferenceTypeList(refTypes, status);
            return rc;
        }
        // Containers have nothing to report at this point; a view's selection uses the same step
        // for its missing form.
        int Prepare(ZQStatusList *) { return 0; }
        // Records the selections as they will be sent, so a NULL list appears as an empty one. The
        // copies are locals, and the items point at them only while the line is written.
        void Log() {
            ZQNameList names = Given(nameList);
            ZQContainerTypeList t = Given(types);
            ZQContainerOwnerObjList o = Given(owners);
            ZQReferenceTypeList r = Given(refTypes);
            const void *items[] = {&changedSince, &names, &t, &attributes, &o, &r};
            // The full qualification is needed: inside Select the plain name Log finds this
            // member, which takes no arguments, and hides the namespace's function.
            zqapi::wf::Log(kMultiple.name, items);
        }
        // Uses the same normalised lists as Log, so the request and its recorded line agree.
        void Fill(ZqGetMultipleContainers15In *arg) {
            ZQNameList names = Given(nameList);
            ZQContainerTypeList t = Given(types);
            ZQContainerOwnerObjList o = Given(owners);
            ZQReferenceTypeList r = Given(refTypes);
            // The record's list types differ from the public ones but must have the same layout,
            // which is why the bytes are copied. Only the count and the item pointer move, so the
            // record borrows the caller's items: they must last until the request is sent and must
            // not be freed through the record.
            memcpy(&arg->nameList, &names, sizeof names);
            arg->changedSince = changedSince;
            memcpy(&arg->containerTypes, &t, sizeof t);
            arg->attributes = attributes;
            memcpy(&arg->ownerObjList, &o, sizeof o);
            memcpy(&arg->refTypes, &r, sizeof r);
        }
    };
};

// ---- views ----
struct View {
    using GetIn = ZqGetVUI12In;
    using GetOut = ZqGetVUI17Out;
    using SetIn = ZqSetVUI17In;
    using CreateIn = ZqCreateVUI17In;
    using CreateOut = ZqCreateVUI12Out;
    using DeleteIn = ZqDeleteVUI12In;
    using MultipleIn = ZqGetMultipleVUIs12In;
    using MultipleOut = ZqGetMultipleVUIs17Out;
    struct Work {};
    static constexpr bool kViews = true;
    // The view table takes 0x4 to 0x200 and then 0x800 in its get-multiple column, which leaves
    // 0x400 for the exist list and the two lowest bits for ids and names.
    static constexpr unsigned kExistBit = 0x400, kNamesBit = 0x2, kIdsBit = 0x1;
    static inline const CallRow kGet = {"ZQGetVUI", StubOf(zqgetvui_21), kFast, Wait::Normal,
                                        kRead};
    // Unlike a container's, a view's changes wait for the session's normal time-out, although they
    // go to the same queue.
    static inline const CallRow kSet = {"ZQSetVUI", StubOf(zqsetvui_21), kAdmin, Wait::Normal,
                                        kChange};
    static inline const CallRow kCreate = {"ZQCreateVUI", StubOf(zqcreatevui_21), kAdmin,
                                           Wait::Normal, kChange};
    static inline const CallRow kDelete = {"ZQDeleteVUI", StubOf(zqdeletevui_21), kAdmin,
                                           Wait::Normal, kChange};
    static inline const CallRow kMultiple = {"ZQGetMultipleVUIs", StubOf(zqgetmultiplevuis_21),
                                             kFast, Wait::Normal, kRead};
    // The same contract as the container's enum: table rows and pointer arrays follow this order.
    // Name and locale come first because for a view they are attributes, not part of its key.
    enum {
        kViewName,
        kViewLocale,
        kType,
        kDisplay,
        kHelp,
        kStamp,
        kOwner,
        kLastChanged,
        kDiary,
        kProps
    };
#define G(m) ZQ_AT(GetOut, m)
#define S(m) ZQ_AT(SetIn, m)
#define C(m) ZQ_AT(CreateIn, m)
#define M(m) ZQ_AT(MultipleOut, m)
    // The name has no get-multiple place here because the names come back through a list of their
    // own, next to the ids. Name, locale, type and timestamp have a place in the get reply but no
    // get bit. Locale and name are both of Kind::Name and differ in their size constant, which
    // must match the caller's buffer type.
    static constexpr Attr kAttrs[] = {
        A(Kind::Name, 0, G(vuiName), 0x1, S(vuiName), C(vuiName), 0, kNone, "VUI Name:", nullptr,
          pName, nullptr, kNameSize),
        A(Kind::Name, 0, G(locale), 0x20, S(locale), C(locale), 0x4, M(localeList),
          "Locale:", "   Locale:", pName, iLocale, kLocaleSize),
        A(Kind::Number, 0, G(vuiType), 0x40, S(vuiType), C(vuiType), 0x8, M(vuiTypeList),
          "VUI Type:", "VUI Type:", pNum, iNum),
        A(Kind::Props, 0x1, G(dPropList), 0x2, S(dPropList), C(dPropList), 0x10, M(dPropListList),
          "", "   ", pProps, iProps),
        A(Kind::Text, 0x2, G(helpText), 0x4, S(helpText), C(helpText), 0x20, M(helpTextList),
          "Help Text:", "   Help Text:", pText, iText),
        A(Kind::Stamp, 0, G(timestamp), 0, kNone, kNone, 0x40, M(timestampList),
          "Last Update Time:", "   Last Update Time:", pStamp, iStamp),
        A(Kind::Name, 0x8, G(owner), 0x8, S(owner), C(owner), 0x80, M(ownerList),
          "Owner:", "   Owner:", pName, iName, kNameSize),
        A(Kind::Name, 0x10, G(lastChanged), 0, kNone, kNone, 0x100, M(lastChangedList),
          "Last Changed:", "   Last Changed:", pName, iName, kNameSize),
        A(Kind::Text, 0x4, G(changeDiary), 0x10, S(changeDiary), C(changeDiary), 0x200,
          M(changeDiaryList), "Change Diary:", "   Change Diary:", pDiary, iDiary),
        A(Kind::Props, 0x20, G(objPropList), 0x80, S(objPropList), C(objPropList), 0x800,
          M(objPropListList), "", "   ", pProps, iProps),
    };
#undef G
#undef S
#undef C
#undef M
    static constexpr size_t kCount = std::size(kAttrs);
    // The second parameter is there for kinds whose get takes further selections; a view's has
    // none. The id is recorded by address, which stays good because key outlives the call to Log.
    static void LogGet(const Key &key, const void *) {
        const void *items[] = {key.name, &key.id};
        Log(kGet.name, items);
    }
    // The id the server assigns is the only handle the caller gets to the new view, so a creation
    // without a place for it is an error.
    static int CheckCreateKey(const ZQInternalId *id, ZQStatusList *status) {
        return id ? 0 : ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_NEW_ID_PLACE, "");
    }
    // The same chain as a container's: name, locale, display properties, then owner and object
    // properties, ending at the first result of 2 or more.
    static int Check(const void **in, bool create, ZQStatusList *status) {
        int rc = ValidateZQNameType(static_cast<const char *>(in[kViewName]), TRUE, status);
        if (rc < ZQ_RETURN_ERROR)
            rc = ValidateZQLocaleType(static_cast<const char *>(in[kViewLocale]), TRUE, status);
        if (rc < ZQ_RETURN_ERROR)
            rc = ValidateZQPropList(Mutable<ZQPropList>(in[kDisplay]), TRUE, status);
        if (rc < ZQ_RETURN_ERROR) rc = CheckOwnerAndProps(in[kOwner], &in[kProps], create, status);
        return rc;
    }
    // A get-multiple names a form and the ids wanted; a missing form is told after the call is
    // recorded.
    struct Select {
        // Filled by the braced list in ZQGetMultipleVUIs, so the order of the members is fixed by
        // it.
        const char *schema;
        ZQInternalIdList *wantList;
        ZQTimestamp changedSince;
        int Check(ZQStatusList *) { return 0; }
        int Prepare(ZQStatusList *status) {
            return schema ? 0
                          : ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_INVALID_DATA, "");
        }
        void Log() {
            // The form has not been checked when this runs, so schema may be NULL and goes into
            // the items as it is.
            const void *items[] = {schema, wantList, &changedSince};
            zqapi::wf::Log(kMultiple.name, items);
        }
        void Fill(ZqGetMultipleVUIs12In *arg) {
            // The record's member is a plain char pointer, hence the cast; the record borrows the
            // caller's string and must not free it.
            arg->schema = const_cast<char *>(schema);
            FillIn(Attr{Kind::List}, wantList, reinterpret_cast<char *>(&arg->wantList));
            arg->changedSince = changedSince;
        }
    };
};

namespace {

const CallRow kListContainer = {"ZQGetListContainer", StubOf(zqgetlistcontainer_21), kFast,
                                Wait::Normal, kRead};
const CallRow kListView = {"ZQGetListVUI", StubOf(zqgetlistvui_21), kFast, Wait::Normal, kRead};

// RunCall drives these steps in order: outputs cleared, arguments checked, command recorded,
// properties prepared, record filled, request sent, answer moved, messages merged. What is not
// defined here, the merge among it, comes from CallSteps.
struct ListContainerSteps : CallSteps<ZqGetListContainer17In, ZqGetListContainer12Out> {
    // The plain fields have no initialisers, so the exported function must set each of them before
    // it hands the object to RunCall.
    ZQTimestamp changedSince;
    ZQContainerTypeList *types;
    unsigned attributes;
    ZQContainerOwnerObjList *owners;
    ZQPropList *props;
    // Holds what Load makes of props. It is a member, not a local of Fill, because the argument
    // record uses the result of Wire until the request has been sent.
    zqapi::PropListOut sent;
    ZQContainerInfoList *conList;
    // Runs before the status list and the session are looked at, so the caller finds an empty list
    // whichever check ends the call. A NULL list is passed over here and reported by Check.
    void ClearOutputs() {
        if (conList) conList->numItems = 0;
    }
    // The result list is checked last, so a bad control record, type list or owner list is
    // reported in preference to it. Move relies on this check and uses conList without testing it.
    int Check(ZQControlStruct *control, ZQStatusList *status) {
        int rc = ValidateZQControlStruct(control, status);
        if (rc < ZQ_RETURN_ERROR) rc = ValidateZQContainerTypeList(types, status);
        if (rc < ZQ_RETURN_ERROR) rc = ValidateZQContainerOwnerObjList(owners, status);
        if (rc < ZQ_RETURN_ERROR && conList == nullptr)
            rc = ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_RESULT_LIST, "");
        return rc;
    }
    // The object properties are not among the items, while the line of ZQGetListVUI does carry
    // them.
    void Record() {
        const void *items[] = {&changedSince, types, &attributes, owners};
        Log(kListContainer.name, items);
    }
    // Must come before Fill, which calls Wire on what is loaded here. A result of 2 or more ends
    // the call through the result block and nothing is sent.
    int Prepare(ZQControlStruct *, ZQStatusList *status) { return sent.Load(props, status); }
    // RunCall has already zeroed the record and loaded its control part, so only the call's own
    // members are set, and the control member must be left alone.
    void Fill(ZqGetListContainer17In *arg) {
        arg->changedSince = changedSince;
        FillIn(Attr{Kind::List}, types, reinterpret_cast<char *>(&arg->containerTypes));
        arg->attributes = attributes;
        FillIn(Attr{Kind::List}, owners, reinterpret_cast<char *>(&arg->ownerObjList));
        arg->objPropList = sent.Wire();
        arg->mask = 0;
    }
    int Move(ZqGetListContainer12Out *out, ZQControlStruct *, ZQStatusList *) {
        // Takes over the list header, and with it the items, without copying them. For a reply
        // with 3 containers conList gets the count 3 and the pointer to the reply's items. The two
        // list types must have the same layout.
        memcpy(conList, &out->conList, sizeof *conList);
        // Leaves the reply with an empty list, so that whatever later frees the result does not
        // free the items the caller now holds.
        memset(&out->conList, 0, sizeof out->conList);
        return 0;
    }
    void Print() { ZQAPIPrintResZQContainerInfoList(conList); }
};

// Takes the same path through RunCall as the container list, with a form instead of types and
// owners, and ids as its answer.
struct ListViewSteps : CallSteps<ZqGetListByName17In, ZqGetListId12Out> {
    const char *schema;
    ZQTimestamp changedSince;
    ZQPropList *props;
    zqapi::PropListOut sent;
    ZQInternalIdList *idList;
    void ClearOutputs() {
        if (idList) idList->numItems = 0;
    }
    // The missing result list is passed on as a flag, so the shared validator reports it together
    // with control record and form.
    int Check(ZQControlStruct *control, ZQStatusList *status) {
        return ValidateZQControlNameGetList(control, schema, idList == nullptr, status);
    }
    void Record() {
        const void *items[] = {schema, &changedSince, props};
        Log(kListView.name, items);
    }
    int Prepare(ZQControlStruct *, ZQStatusList *status) { return sent.Load(props, status); }
    void Fill(ZqGetListByName17In *arg) {
        // A NULL form is sent as an empty string, so the record never holds a null name. The cast
        // only fits the record's plain char pointer.
        arg->name = const_cast<char *>(schema ? schema : "");
        arg->changedSince = changedSince;
        arg->mask = 0;
        arg->objPropList = sent.Wire();
    }
    // The destination comes first. Check has already refused a NULL idList, so it is used here
    // without a test.
    int Move(ZqGetListId12Out *out, ZQControlStruct *, ZQStatusList *) {
        zqpairs::Move(idList, &out->idList);
        return 0;
    }
    void Print() { ZQAPIPrintResZQInternalIdList("VUI Id List:", "   ", idList); }
};

}  // namespace

}  // namespace zqapi::wf

using zqapi::wf::Container;
using zqapi::wf::Key;
using zqapi::wf::View;

extern "C" {

// ---- containers ----
int ZQGetContainer(ZQControlStruct *control, char *name, ZQReferenceTypeList *refTypes,
                   ZQPermissionList *assignedGroupList, ZQPermissionList *groupList,
                   ZQInternalIdList *admingrpList, ZQContainerOwnerObjList *ownerObjList,
                   char **label, char **description, unsigned int *type,
                   ZQReferenceList *references, char **helpText, ZQAccessNameType owner,
                   ZQTimestamp *timestamp, ZQAccessNameType lastChanged, char **changeDiary,
                   ZQPropList *objPropList, ZQStatusList *status) {
    // The slots follow the enum, not the parameter list: groupList goes before assignedGroupList
    // and timestamp before owner, the reverse of the signature. The nullptr is the remove flag,
    // which a get does not return.
    void *out[] = {groupList,   assignedGroupList, admingrpList, ownerObjList,
                   label,       description,       type,         references,
                   nullptr,     helpText,          timestamp,    owner,
                   lastChanged, changeDiary,       objPropList};
    // This proves the number of slots only. Two entries in the wrong order still compile, since
    // every slot is a void pointer.
    static_assert(std::size(out) == Container::kCount);
    // Gives the caller's number a defined value before Get runs; a caller that does not want the
    // type passes NULL.
    if (type) *type = 0;
    return zqapi::wf::Get<Container>(control, Key{name, 0}, out, status, refTypes);
}

int ZQSetContainer(ZQControlStruct *control, char *name, char *newName, ZQPermissionList *groupList,
                   ZQInternalIdList *admingrpList, ZQContainerOwnerObjList *ownerObjList,
                   char *label, char *description, unsigned int *type, ZQReferenceList *references,
                   ZQBoolean removeFlag, char *helpText, char *owner, char *changeDiary,
                   ZQPropList *objPropList, char *objectModificationLogLabel,
                   ZQStatusList *status) {
    // The three nullptr slots are the assigned groups, the timestamp and the last changer, none of
    // which can be set. type is the caller's pointer and may be NULL, while removeFlag is a
    // parameter whose address is always present and is valid only during this call.
    const void *in[] = {groupList,   nullptr, admingrpList, ownerObjList, label,
                        description, type,    references,   &removeFlag,  helpText,
                        nullptr,     owner,   nullptr,      changeDiary,  objPropList};
    static_assert(std::size(in) == Container::kCount);
    return zqapi::wf::Set<Container>(control, Key{name, 0}, newName, in, objectModificationLogLabel,
                                     status);
}

int ZQCreateContainer(ZQControlStruct *control, char *name, ZQPermissionList *groupList,
                      ZQInternalIdList *admingrpList, ZQContainerOwnerObjList *ownerObjList,
                      char *label, char *description, unsigned int type,
                      ZQReferenceList *references, ZQBoolean removeFlag, char *helpText,
                      char *owner, char *changeDiary, ZQPropList *objPropList,
                      char *objectModificationLogLabel, ZQStatusList *status) {
    // type arrives by value here, so its slot is never NULL as it can be in a change.
    const void *in[] = {groupList,   nullptr, admingrpList, ownerObjList, label,
                        description, &type,   references,   &removeFlag,  helpText,
                        nullptr,     owner,   nullptr,      changeDiary,  objPropList};
    static_assert(std::size(in) == Container::kCount);
    // A container is known by its name alone: the id in the key is 0, and the nullptr says there
    // is no place for a new id.
    return zqapi::wf::Create<Container>(control, Key{name, 0}, nullptr, in,
                                        objectModificationLogLabel, status);
}

int ZQDeleteContainer(ZQControlStruct *control, char *name, unsigned int deleteOption,
                      char *objectModificationLogLabel, ZQStatusList *status) {
    return zqapi::wf::Delete<Container>(control, Key{name, 0}, deleteOption,
                                        objectModificationLogLabel, status);
}

int ZQGetListContainer(ZQControlStruct *control, ZQTimestamp changedSince,
                       ZQContainerTypeList *containerTypes, unsigned int attributes,
                       ZQContainerOwnerObjList *ownerObjList, ZQPropList *objPropList,
                       ZQContainerInfoList *conList, ZQStatusList *status) {
    // The object lives on this stack frame for the whole of RunCall, so the borrowed lists and the
    // prepared properties last until the answer has been moved.
    zqapi::wf::ListContainerSteps call;
    call.changedSince = changedSince;
    call.types = containerTypes;
    call.attributes = attributes;
    call.owners = ownerObjList;
    call.props = objPropList;
    call.conList = conList;
    return zqapi::RunCall(zqapi::wf::kListContainer, control, status, call);
}

int ZQGetMultipleContainers(
    ZQControlStruct *control, ZQTimestamp changedSince, ZQNameList *nameList,
    ZQContainerTypeList *containerTypes, unsigned int attributes,
    ZQContainerOwnerObjList *ownerObjList, ZQReferenceTypeList *refTypes, ZQBooleanList *existList,
    ZQNameList *containerNameList, ZQPermissionListList *assignedGroupListList,
    ZQPermissionListList *groupListList, ZQInternalIdListList *admingrpListList,
    ZQContainerOwnerObjListList *ownerObjListList, ZQTextStringList *labelList,
    ZQTextStringList *descriptionList, ZQUnsignedIntList *typeList,
    ZQReferenceListList *referencesList, ZQTextStringList *helpTextList,
    ZQAccessNameList *ownerList, ZQTimestampList *timestampList, ZQAccessNameList *lastChangedList,
    ZQTextStringList *changeDiaryList, ZQPropListList *objPropListList, ZQStatusList *status) {
    // The get-multiple counterpart of the array in ZQGetContainer, one list per table row, again
    // with nullptr for the remove flag.
    void *lists[] = {groupListList,   assignedGroupListList, admingrpListList, ownerObjListList,
                     labelList,       descriptionList,       typeList,         referencesList,
                     nullptr,         helpTextList,          timestampList,    ownerList,
                     lastChangedList, changeDiaryList,       objPropListList};
    static_assert(std::size(lists) == Container::kCount);
    // The first braces fill Container::Select in member order. The second hold the lists outside
    // the table: which objects exist, their names, and nullptr for the ids, which containers do
    // not have.
    return zqapi::wf::GetMultiple<Container>(
        control, {changedSince, nameList, containerTypes, attributes, ownerObjList, refTypes},
        {existList, containerNameList, nullptr, lists}, status);
}

// ---- views ----
int ZQGetVUI(ZQControlStruct *control, char *schema, ZQInternalId vuiId, ZQNameType vuiName,
             ZQLocaleType locale, unsigned int *vuiType, ZQPropList *dPropList, char **helpText,
             ZQTimestamp *timestamp, ZQAccessNameType owner, ZQAccessNameType lastChanged,
             char **changeDiary, ZQPropList *objPropList, ZQStatusList *status) {
    // Name, locale and type lead the array, as in the enum; every slot is used because a get
    // returns all ten attributes.
    void *out[] = {vuiName,   locale, vuiType,     dPropList,   helpText,
                   timestamp, owner,  lastChanged, changeDiary, objPropList};
    static_assert(std::size(out) == View::kCount);
    return zqapi::wf::Get<View>(control, Key{schema, vuiId}, out, status);
}

int ZQSetVUI(ZQControlStruct *control, char *schema, ZQInternalId vuiId, char *vuiName,
             char *locale, unsigned int *vuiType, ZQPropList *dPropList, char *helpText,
             char *owner, char *changeDiary, ZQPropList *objPropList, ZQStatusList *status) {
    // The nullptr slots are the timestamp and the last changer, which have no place in the set
    // record.
    const void *in[] = {vuiName, locale, vuiType, dPropList,   helpText,
                        nullptr, owner,  nullptr, changeDiary, objPropList};
    static_assert(std::size(in) == View::kCount);
    // No new name is passed because a view is renamed through its vuiName attribute; the second
    // nullptr stands for the change label.
    return zqapi::wf::Set<View>(control, Key{schema, vuiId}, nullptr, in, nullptr, status);
}

int ZQCreateVUI(ZQControlStruct *control, char *schema, ZQInternalId *vuiId, char *vuiName,
                char *locale, unsigned int vuiType, ZQPropList *dPropList, char *helpText,
                char *owner, char *changeDiary, ZQPropList *objPropList, ZQStatusList *status) {
    const void *in[] = {vuiName, locale, &vuiType, dPropList,   helpText,
                        nullptr, owner,  nullptr,  changeDiary, objPropList};
    static_assert(std::size(in) == View::kCount);
    // The key's id is 0 because the view has none yet; vuiId is the place for the new one, tested
    // by CheckCreateKey.
    return zqapi::wf::Create<View>(control, Key{schema, 0}, vuiId, in, nullptr, status);
}

int ZQDeleteVUI(ZQControlStruct *control, char *schema, ZQInternalId vuiId, ZQStatusList *status) {
    // Views take neither a delete option nor a change label, so 0 and nullptr fill those
    // parameters.
    return zqapi::wf::Delete<View>(control, Key{schema, vuiId}, 0, nullptr, status);
}

int ZQGetListVUI(ZQControlStruct *control, char *schema, ZQTimestamp changedSince,
                 ZQPropList *objPropList, ZQInternalIdList *idList, ZQStatusList *status) {
    // As for the container list, each plain field must be set before RunCall starts, because its
    // first step already reads idList.
    zqapi::wf::ListViewSteps call;
    call.schema = schema;
    call.changedSince = changedSince;
    call.props = objPropList;
    call.idList = idList;
    return zqapi::RunCall(zqapi::wf::kListView, control, status, call);
}

int ZQGetMultipleVUIs(ZQControlStruct *control, char *schema, ZQInternalIdList *wantList,
                      ZQTimestamp changedSince, ZQBooleanList *existList, ZQInternalIdList *gotList,
                      ZQNameList *nameList, ZQLocaleList *localeList,
                      ZQUnsignedIntList *vuiTypeList, ZQPropListList *dPropListList,
                      ZQTextStringList *helpTextList, ZQTimestampList *timestampList,
                      ZQAccessNameList *ownerList, ZQAccessNameList *lastChangedList,
                      ZQTextStringList *changeDiaryList, ZQPropListList *objPropListList,
                      ZQStatusList *status) {
    // The first slot is nullptr because the names travel in nameList, outside the table.
    void *lists[] = {nullptr,       localeList, vuiTypeList,     dPropListList,   helpTextList,
                     timestampList, ownerList,  lastChangedList, changeDiaryList, objPropListList};
    static_assert(std::size(lists) == View::kCount);
    // Here the third list of the results is given: gotList takes the ids, where a container passes
    // nullptr.
    return zqapi::wf::GetMultiple<View>(control, {schema, wantList, changedSince},
                                        {existList, nameList, gotList, lists}, status);
}

}  // extern "C"
