// The character-menu calls: the six definition calls as a kind of the workflow family, the
// expansion of a menu into its choices (ZQExpandCharMenu, on the query layer's expansion), and
// the three server requests that expansion makes: search-style, data-dictionary and query menus.
// The expansion's server operations for those three are these calls.
#include <mutex>

#include "api/definition_text.h"
#include "api/workflow_kinds.h"
#include "query/menu_expand.h"
#include "api/query_server_ops.h"

namespace zqapi::wf {

namespace {

bool RefreshCodeOk(unsigned code) {
    return code >= 1 && code <= 3;
}

}  // namespace

struct CharMenu {
    using GetIn = ZqGetCharMenu12In;
    using GetOut = ZqGetCharMenu15Out;
    using SetIn = ZqSetCharMenu15In;
    using CreateIn = ZqCreateCharMenu15In;
    using CreateOut = ZqStatusOnly12Out;
    using DeleteIn = ZqDeleteObject15In;
    using MultipleIn = ZqNameListAndTime15In;
    using MultipleOut = ZqGetMultipleCharMenus15Out;
    using Select = NamesSince;
    struct Work {};
    static constexpr bool kRenames = true;
    static constexpr unsigned kExistBit = 0x1, kNamesBit = 0x2;
    static constexpr const char *kNameLabel = "Char Menu Name:";
    static inline const CallRow kGet = {"ZQGetCharMenu", StubOf(zqgetcharmenu_21), kFast,
                                        Wait::Normal, kRead};
    static inline const CallRow kSet = {"ZQSetCharMenu", StubOf(zqsetcharmenu_21), kAdmin,
                                        Wait::Long, kChange};
    static inline const CallRow kCreate = {"ZQCreateCharMenu", StubOf(zqcreatecharmenu_21), kAdmin,
                                           Wait::Long, kChange};
    static inline const CallRow kDelete = {"ZQDeleteCharMenu", StubOf(zqdeletecharmenu_21), kAdmin,
                                           Wait::Long, kChange};
    static inline const CallRow kMultiple = {
        "ZQGetMultipleCharMenus", StubOf(zqgetmultiplecharmenus_21), kFast, Wait::Normal, kRead};
    enum { kRefresh, kMenu, kHelp, kStamp, kOwner, kLastChanged, kDiary, kProps };
#define G(m) ZQ_AT(GetOut, m)
#define S(m) ZQ_AT(SetIn, m)
#define C(m) ZQ_AT(CreateIn, m)
#define M(m) ZQ_AT(MultipleOut, m)
    static constexpr Attr kAttrs[] = {
        A(Kind::Number, 0, G(refreshCode), 0x2, S(refreshCode), C(refreshCode), 0x4,
          M(refreshCodeList), "Refresh code:", "   Refresh Code:", pNum, iNum),
        A(Kind::Menu, 0x1, G(menuDefn), 0x4, S(menuDefn), C(menuDefn), 0x8, M(menuDefnList), "",
          "   ", pMenu, iMenu),
        A(Kind::Text, 0x2, G(helpText), 0x8, S(helpText), C(helpText), 0x10, M(helpTextList),
          "Help Text:", "   Help Text:", pText, iText),
        A(Kind::Stamp, 0, G(timestamp), 0, kNone, kNone, 0x20, M(timestampList),
          "Last Update Time:", "   Last Update Time:", pStamp, iStamp),
        A(Kind::Name, 0x10, G(owner), 0x10, S(owner), C(owner), 0x40, M(ownerList),
          "Owner:", "   Owner:", pName, iName, kNameSize),
        A(Kind::Name, 0x20, G(lastChanged), 0, kNone, kNone, 0x80, M(lastChangedList),
          "Last Changed:", "   Last Changed:", pName, iName, kNameSize),
        A(Kind::Text, 0x4, G(changeDiary), 0x20, S(changeDiary), C(changeDiary), 0x100,
          M(changeDiaryList), "Change Diary:", "   Change Diary:", pDiary, iDiary),
        A(Kind::Props, 0x8, G(objPropList), 0x40, S(objPropList), C(objPropList), 0x200,
          M(objPropListList), "", "   ", pProps, iProps),
    };
#undef G
#undef S
#undef C
#undef M
    static constexpr size_t kCount = std::size(kAttrs);
    static int Check(const void **in, bool create, ZQStatusList *status) {
        auto *refresh = static_cast<const unsigned *>(in[kRefresh]);
        if (refresh && !RefreshCodeOk(*refresh))
            return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_BAD_REFRESH_CODE, "");
        int rc = ValidateZQCharMenuStruct(
            const_cast<ZQCharMenuStruct *>(static_cast<const ZQCharMenuStruct *>(in[kMenu])),
            create ? FALSE : TRUE, 0, status);
        if (rc >= ZQ_RETURN_ERROR) return rc;
        return CheckOwnerAndProps(in[kOwner], &in[kProps], create, status);
    }
};

namespace {

const CallRow kListCharMenu = {"ZQGetListCharMenu", StubOf(zqgetlistcharmenu_21), kFast,
                               Wait::Normal, kRead};
const CallRow kExpandSS = {"ZQExpandSSMenu", StubOf(zqexpandssmenu_21), kFast, Wait::Normal, kRead};
const CallRow kExpandDD = {"ZQExpandDDMenu", StubOf(zqexpandddmenu_21), kFast, Wait::Normal, kRead};
// The control record of a query menu goes back to the fast queue from protocol 7 on.
const CallRow kExpandQuery = {
    "XZQExpandQueryMenu", StubOf(zqexpandquerymenu_21), kList, Wait::Long, kRead, nullptr,
    ZQ_QUEUE_FAST};

struct ListCharMenuSteps : CallSteps<ZqGetListCharMenu17In, ZqGetListOfNames12Out> {
    ZQTimestamp changedSince;
    ZQNameList *forms, *links;
    ZQPropList *props;
    zqapi::PropListOut sent;
    ZQNameList *nameList;
    void ClearOutputs() {
        if (nameList) nameList->numItems = 0;
    }
    int Check(ZQControlStruct *control, ZQStatusList *status) {
        int rc = ValidateZQControlStruct(control, status);
        if (rc < ZQ_RETURN_ERROR && nameList == nullptr)
            rc = ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_RESULT_LIST, "");
        return rc;
    }
    void Record() {
        const void *items[] = {&changedSince};
        Log(kListCharMenu.name, items);
    }
    int Prepare(ZQControlStruct *, ZQStatusList *status) { return sent.Load(props, status); }
    void Fill(ZqGetListCharMenu17In *arg) {
        arg->changedSince = changedSince;
        arg->formNameList = zqpairs::Lend(forms);
        arg->actLinkNameList = zqpairs::Lend(links);
        arg->objPropList = sent.Wire();
        arg->mask = 0;
    }
    int Move(ZqGetListOfNames12Out *out, ZQControlStruct *, ZQStatusList *status) {
        int rc = NamesToCaller(&out->nameList, nameList);
        if (rc != 0) ZQAddErrorMessage(status, ZQ_RETURN_ERROR, rc, "");
        return 0;
    }
    void Print() { ZQAPIPrintResZQNameList("Character Menu List:", "   ", nameList); }
};

// The answer's menu into the caller's record.
void TakeMenu(ZqCharMenuStruct15 *from, ZQCharMenuStruct *to) {
    memcpy(to, from, sizeof *to);
    memset(from, 0, sizeof *from);
}

struct ExpandSSSteps : CallSteps<ZqExpandSSMenu15In, ZqExpandSSMenu15Out> {
    ZQCharMenuSSStruct *menuIn;
    ZQCharMenuStruct *menuOut;
    bool record = true;
    void ClearOutputs() {
        if (menuOut) menuOut->menuType = 0;
    }
    int Check(ZQControlStruct *control, ZQStatusList *status) {
        int rc = ValidateZQControlStruct(control, status);
        if (rc < ZQ_RETURN_ERROR) rc = ValidateZQCharMenuSSStruct(menuIn, status);
        if (rc < ZQ_RETURN_ERROR && menuOut == nullptr) return kNothingToDo;
        return rc;
    }
    void Record() {
        if (!record) return;
        const void *items[] = {nullptr, menuIn};
        Log(kExpandSS.name, items);
    }
    void Fill(ZqExpandSSMenu15In *arg) {
        memcpy(arg->menuName, menuIn->menuName, sizeof arg->menuName);
        arg->keywordList = keywords;
        arg->parameterList = parameters;
        FillIn(Attr{Kind::List}, &menuIn->externList, reinterpret_cast<char *>(&arg->externList));
    }
    // The answer's cache id and time are not taken back.
    int keptCacheId = 0;
    ZQTimestamp keptTime = 0;
    WireValues values;
    ZqFieldValueList keywords = {0, nullptr}, parameters = {0, nullptr};
    int Prepare(ZQControlStruct *control, ZQStatusList *status) {
        keptCacheId = control->cacheId;
        keptTime = control->operationTime;
        bool ok = values.FieldValues(&menuIn->keywordList, &keywords) &&
                  values.FieldValues(&menuIn->parameterList, &parameters);
        return ok ? 0 : ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_MEMORY, "");
    }
    int Move(ZqExpandSSMenu15Out *out, ZQControlStruct *control, ZQStatusList *) {
        control->cacheId = keptCacheId;
        control->operationTime = keptTime;
        TakeMenu(&out->menuDefn, menuOut);
        return 0;
    }
};

struct ExpandDDSteps : CallSteps<ZqExpandMenuOnly15In, ZqExpandMenuOnly15Out> {
    ZQCharMenuStruct *menuIn;
    ZQCharMenuStruct *menuOut;
    ZQCharMenuStruct copy = {};
    bool haveCopy = false;
    void ClearOutputs() {
        if (menuOut) menuOut->menuType = 0;
    }
    int Check(ZQControlStruct *control, ZQStatusList *status) {
        int rc = ValidateZQControlStruct(control, status);
        if (rc < ZQ_RETURN_ERROR) rc = ValidateZQCharMenuStruct(menuIn, TRUE, 0, status);
        if (rc >= ZQ_RETURN_ERROR) return rc;
        if (menuOut == nullptr) return kNothingToDo;
        if (menuIn == nullptr || menuIn->menuType != ZQ_CHAR_MENU_DATA_DICTIONARY) {
            // nothing to ask: an empty list menu
            memset(menuOut, 0, sizeof *menuOut);
            menuOut->menuType = ZQ_CHAR_MENU_LIST;
            return kNothingToDo;
        }
        return rc;
    }
    int Prepare(ZQControlStruct *, ZQStatusList *status) {
        int rc = CopyZQCharMenuStruct(&copy, menuIn);
        if (rc != 0) return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, rc, "");
        haveCopy = true;
        return 0;
    }
    void Fill(ZqExpandMenuOnly15In *arg) {
        memcpy(&arg->menuDefn, &copy, sizeof copy);
        arg->status = {0, nullptr};
    }
    int Move(ZqExpandMenuOnly15Out *out, ZQControlStruct *, ZQStatusList *) {
        TakeMenu(&out->menuDefn, menuOut);
        return 0;
    }
    ~ExpandDDSteps() {
        if (haveCopy) FreeListZQCharMenuStruct(&copy, FALSE);
    }
};

struct ExpandQuerySteps : CallSteps<ZqExpandQueryMenu18In, ZqExpandQueryMenu18Out> {
    ZQCharMenuQueryStruct *query;
    unsigned maxRetrieve;
    ZQCharMenuList *items;
    unsigned *numMatches;
    int Check(ZQControlStruct *control, ZQStatusList *status) {
        int rc = ValidateZQControlStruct(control, status);
        if (rc >= ZQ_RETURN_ERROR) return rc;
        if (query == nullptr)
            return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_BAD_CHAR_MENU, "");
        ZQCharMenuStruct temp = {};
        temp.menuType = ZQ_CHAR_MENU_QUERY;
        temp.u.menuQuery = *query;
        return ValidateZQCharMenuStruct(&temp, FALSE, 0, status);
    }
    void Fill(ZqExpandQueryMenu18In *arg) {
        memcpy(&arg->queryMenu, query, sizeof arg->queryMenu);
        arg->maxRetrieve = maxRetrieve;
        arg->mask = numMatches ? 1 : 0;
    }
    int Move(ZqExpandQueryMenu18Out *out, ZQControlStruct *, ZQStatusList *) {
        if (items) {
            memcpy(items, &out->charMenuList, sizeof *items);
            memset(&out->charMenuList, 0, sizeof out->charMenuList);
        }
        if (numMatches) *numMatches = out->nMatches;
        return 0;
    }
};
static_assert(sizeof(ZQCharMenuQueryStruct) == sizeof(ZqCharMenuQueryStruct15));
static_assert(sizeof(ZQCharMenuList) == sizeof(ZqCharMenuItemList15));

// The search-style request of the expansion and of ZQExpandSSMenu.
int ExpandSS(ZQControlStruct *control, ZQCharMenuSSStruct *menuIn, ZQCharMenuStruct *menuOut,
             bool record, ZQStatusList *status) {
    ExpandSSSteps call;
    call.menuIn = menuIn;
    call.menuOut = menuOut;
    call.record = record;
    return RunCall(kExpandSS, control, status, call);
}

// Never recorded: requests the expansion makes on its own behalf.
int ExpandDD(ZQControlStruct *control, ZQCharMenuStruct *menuIn, ZQCharMenuStruct *menuOut,
             ZQStatusList *status) {
    ExpandDDSteps call;
    call.menuIn = menuIn;
    call.menuOut = menuOut;
    return RunCall(kExpandDD, control, status, call);
}

int ExpandQuery(ZQControlStruct *control, ZQCharMenuQueryStruct *query, unsigned maxRetrieve,
                ZQCharMenuList *items, unsigned *numMatches, ZQStatusList *status) {
    ExpandQuerySteps call;
    call.query = query;
    call.maxRetrieve = maxRetrieve;
    call.items = items;
    call.numMatches = numMatches;
    if (items) items->numItems = 0;
    return RunCall(kExpandQuery, control, status, call);
}

// call(own list) with a list of its own, its messages then joined to the expansion's: a call
// of the frame empties the list it is given.
template <typename Call>
int Joined(ZQStatusList *status, Call call) {
    ZQStatusList own = {0, nullptr};
    int rc = call(&own);
    MergeZQStatusLists(&own, status, status);
    return rc;
}

// The expansion's menu operations are these calls; the table's other operations stay as they
// were installed. Put in once, at the first expansion.
void InstallMenuOperations() {
    static std::once_flag once;
    static ZqQueryServerOps ops;
    std::call_once(once, [] {
        zqapi::QueryServerCalls();  // the menus' other reads are the calls' table
        ops = *ZqQueryServer();
        ops.expandQueryMenu = [](ZQControlStruct *control, ZQCharMenuQueryStruct *query,
                                 unsigned maxRetrieve, ZQCharMenuList *items, unsigned *numMatches,
                                 ZQStatusList *status) {
            return Joined(status, [&](ZQStatusList *own) {
                return ExpandQuery(control, query, maxRetrieve, items, numMatches, own);
            });
        };
        ops.expandSSMenu = [](ZQControlStruct *control, ZQCharMenuSSStruct *menu,
                              ZQCharMenuStruct *out, ZQStatusList *status) {
            return Joined(status, [&](ZQStatusList *own) {
                return ExpandSS(control, menu, out, false, own);
            });
        };
        ops.expandDDMenu = [](ZQControlStruct *control, ZQCharMenuStruct *menu,
                              ZQCharMenuStruct *out, ZQStatusList *status) {
            return Joined(status,
                          [&](ZQStatusList *own) { return ExpandDD(control, menu, out, own); });
        };
        // A file menu kept on the server is read through the export of the server's file.
        ops.exportFile = [](ZQControlStruct *control, const char *filename, char **text,
                            ZQStatusList *status) {
            return Joined(status, [&](ZQStatusList *own) {
                return XZQExportFile(control, const_cast<char *>(filename), text, own);
            });
        };
        ZqSetQueryServerOps(&ops);
    });
}

struct ExpandSteps : CallSteps<ZqControlOnly14In, ZqStatusOnly12Out> {
    ZQCharMenuStruct *menuIn;
    unsigned maxRetrieve;
    ZQCharMenuStruct *menuOut;
    unsigned *numMatches;
    void ClearOutputs() {
        if (menuOut) menuOut->menuType = 0;
    }
    int Check(ZQControlStruct *control, ZQStatusList *status) {
        int rc = ValidateZQControlStruct(control, status);
        if (rc < ZQ_RETURN_ERROR) rc = ValidateZQCharMenuStruct(menuIn, FALSE, 0, status);
        if (rc < ZQ_RETURN_ERROR && menuOut == nullptr) return kNothingToDo;
        return rc;
    }
    void Record() {
        const void *items[] = {nullptr, menuIn};
        Log("ZQExpandCharMenu", items);
    }
};

}  // namespace

}  // namespace zqapi::wf

using zqapi::wf::CharMenu;
using zqapi::wf::Key;

extern "C" {

int ZQGetCharMenu(ZQControlStruct *control, char *name, unsigned int *refreshCode,
                  ZQCharMenuStruct *menuDefn, char **helpText, ZQTimestamp *timestamp,
                  ZQAccessNameType owner, ZQAccessNameType lastChanged, char **changeDiary,
                  ZQPropList *objPropList, ZQStatusList *status) {
    void *out[] = {refreshCode, menuDefn,    helpText,    timestamp,
                   owner,       lastChanged, changeDiary, objPropList};
    static_assert(std::size(out) == CharMenu::kCount);
    return zqapi::wf::Get<CharMenu>(control, Key{name, 0}, out, status);
}

int ZQSetCharMenu(ZQControlStruct *control, char *name, char *newName, unsigned int *refreshCode,
                  ZQCharMenuStruct *menuDefn, char *helpText, char *owner, char *changeDiary,
                  ZQPropList *objPropList, char *objectModificationLogLabel, ZQStatusList *status) {
    const void *in[] = {refreshCode, menuDefn, helpText,    nullptr,
                        owner,       nullptr,  changeDiary, objPropList};
    static_assert(std::size(in) == CharMenu::kCount);
    return zqapi::wf::Set<CharMenu>(control, Key{name, 0}, newName, in, objectModificationLogLabel,
                                    status);
}

int ZQCreateCharMenu(ZQControlStruct *control, char *name, unsigned int refreshCode,
                     ZQCharMenuStruct *menuDefn, char *helpText, char *owner, char *changeDiary,
                     ZQPropList *objPropList, char *objectModificationLogLabel,
                     ZQStatusList *status) {
    const void *in[] = {&refreshCode, menuDefn, helpText,    nullptr,
                        owner,        nullptr,  changeDiary, objPropList};
    static_assert(std::size(in) == CharMenu::kCount);
    return zqapi::wf::Create<CharMenu>(control, Key{name, 0}, nullptr, in,
                                       objectModificationLogLabel, status);
}

int ZQDeleteCharMenu(ZQControlStruct *control, char *name, unsigned int deleteOption,
                     char *objectModificationLogLabel, ZQStatusList *status) {
    return zqapi::wf::Delete<CharMenu>(control, Key{name, 0}, deleteOption,
                                       objectModificationLogLabel, status);
}

int ZQGetListCharMenu(ZQControlStruct *control, ZQTimestamp changedSince, ZQNameList *formNameList,
                      ZQNameList *actLinkNameList, ZQPropList *objPropList, ZQNameList *nameList,
                      ZQStatusList *status) {
    zqapi::wf::ListCharMenuSteps call;
    call.changedSince = changedSince;
    call.forms = formNameList;
    call.links = actLinkNameList;
    call.props = objPropList;
    call.nameList = nameList;
    return zqapi::RunCall(zqapi::wf::kListCharMenu, control, status, call);
}

int ZQGetMultipleCharMenus(ZQControlStruct *control, ZQTimestamp changedSince, ZQNameList *nameList,
                           ZQBooleanList *existList, ZQNameList *charMenuNameList,
                           ZQUnsignedIntList *refreshCodeList, ZQCharMenuStructList *menuDefnList,
                           ZQTextStringList *helpTextList, ZQTimestampList *timestampList,
                           ZQAccessNameList *ownerList, ZQAccessNameList *lastChangedList,
                           ZQTextStringList *changeDiaryList, ZQPropListList *objPropListList,
                           ZQStatusList *status) {
    void *lists[] = {refreshCodeList, menuDefnList,    helpTextList,    timestampList,
                     ownerList,       lastChangedList, changeDiaryList, objPropListList};
    static_assert(std::size(lists) == CharMenu::kCount);
    return zqapi::wf::GetMultiple<CharMenu>(control,
                                            {changedSince, nameList, "ZQGetMultipleCharMenus"},
                                            {existList, charMenuNameList, nullptr, lists}, status);
}

int ZQExpandSSMenu(ZQControlStruct *control, ZQCharMenuSSStruct *menuIn, ZQCharMenuStruct *menuOut,
                   ZQStatusList *status) {
    return zqapi::wf::ExpandSS(control, menuIn, menuOut, true, status);
}

// The frame up to the control-record load (which prepares the connection; the scratch record is
// never sent), then the expansion of a copy in place; the result block ends the call.
int ZQExpandCharMenu(ZQControlStruct *control, ZQCharMenuStruct *menuIn, unsigned int maxRetrieve,
                     ZQCharMenuStruct *menuOut, unsigned int *numMatches, ZQStatusList *status) {
    zqapi::wf::ExpandSteps call;
    call.menuIn = menuIn;
    call.maxRetrieve = maxRetrieve;
    call.menuOut = menuOut;
    call.numMatches = numMatches;
    call.ClearOutputs();
    int rc = zqapi::wf::OpenCall(control, status, &call.session);
    if (rc != 0) return rc;
    rc = call.Check(control, status);
    if (rc == zqapi::kNothingToDo) return 0;
    if (rc >= ZQ_RETURN_ERROR) return rc;
    zqapi::Recording recording(control);
    recording.Command([&] { call.Record(); });
    ZqControlOnly14In scratch = {};
    rc = ZQLoadRPCControlStruct(control, ZQ_QUEUE_FAST, ZQ_API_CALL, &scratch.control, status);
    if (rc >= ZQ_RETURN_ERROR) return recording.End(rc, status);
    rc = CopyZQCharMenuStruct(menuOut, menuIn);
    if (rc != 0) {
        ZQAddErrorMessage(status, ZQ_RETURN_ERROR, rc, "");
        return recording.End(ZQ_RETURN_ERROR, status);
    }
    zqapi::wf::InstallMenuOperations();
    rc = ExpandZQCharMenuStruct(control, maxRetrieve, menuOut, numMatches, status);
    if (rc >= ZQ_RETURN_ERROR) {
        FreeListZQCharMenuStruct(menuOut, FALSE);
        menuOut->menuType = 0;
    }
    return recording.End(rc, status, [&] { ZQAPIPrintResZQCharMenuStruct("", menuOut); });
}

}  // extern "C"
