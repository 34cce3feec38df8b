// Active-link and filter actions across the old protocol steps: rebuilt between the forms of
// protocol 6 and 8 (the destination owns everything, texts the old converters moved are
// copied), and shallow between the forms of protocol 8, 9 and 10 (the destination shares every
// member with its source; only a list's element array is its own, and a failed list frees just
// that array). Nothing here frees or clears a source.
#include <string.h>

#include <type_traits>

#include "text/mbutil.h"
#include "versions/legacy_kit.h"

using namespace zqlegacy;

namespace {

int Text(char **dst, const char *src) {
    return DupString(dst, src, kNoMemory);
}

int Assign(const ZqAssignStruct4 &s, ZqAssignStruct8 &d) {
    return V4ToV8AssignStruct(&s, &d);
}
int Assign(const ZqAssignStruct8 &s, ZqAssignStruct4 &d) {
    return V8ToV4AssignStruct(&s, &d);
}
int AssignField(const ZqAssignFieldStruct4 &s, ZqAssignFieldStruct8 &d) {
    return V4ToV8AssignFieldStruct(&s, &d);
}
int AssignField(const ZqAssignFieldStruct8 &s, ZqAssignFieldStruct4 &d) {
    return V8ToV4AssignFieldStruct(&s, &d);
}
int Macro(const ZqActiveLinkMacroStruct &s, ZqActiveLinkMacroStruct8 &d) {
    return V1ToV8ActiveLinkMacroStruct(&s, &d);
}
int Macro(const ZqActiveLinkMacroStruct8 &s, ZqActiveLinkMacroStruct &d) {
    return V8ToV1ActiveLinkMacroStruct(&s, &d);
}

// A shallow list: elements share with the source, so a failure frees the array only.
template <class SE, class DE, class Conv>
int Shallow(u_int srcLen, const SE *srcVal, u_int *dstLen, DE **dstVal, Conv conv) {
    return SharingArray(srcLen, srcVal, dstLen, dstVal, conv, [](DE &) {});
}

// ---- Rebuilt parts (6 and 8).

template <class S, class D>
int FieldAssign(const S &s, D &d) {
    d.fieldId = s.fieldId;
    return Finish(d, Assign(s.assignment, d.assignment));
}

ZQ_LISTS_BOTH_WAYS(FieldAssigns, ZqFieldAssignList4, ZqFieldAssignList8, FieldAssign)

// The menu name is a name: going down it is cut to the 30 bytes of the old form.
template <class S, class D>
int Characteristics(const S &s, D &d) {
    d.fieldId = s.fieldId;
    d.focus = s.focus;
    d.accessOption = s.accessOption;
    int rc = CopyZqPropList(&d.props, &s.props);
    if (rc == 0 && s.charMenu) {
        if constexpr (std::is_same_v<S, ZqFieldCharacteristics8>) {
            char *name = static_cast<char *>(ZqRecordCalloc(1, sizeof(ZqNameType)));
            if (name == nullptr) {
                rc = kNoMemory;
            } else {
                Narrow(s.charMenu, name);
                d.charMenu = name;
            }
        } else {
            rc = Text(&d.charMenu, s.charMenu);
        }
    }
    return Finish(d, rc);
}

template <class S, class D>
int PushField(const S &s, D &d) {
    int rc = AssignField(s.field, d.field);
    if (rc == 0) rc = Assign(s.assign, d.assign);
    return Finish(d, rc);
}

ZQ_LISTS_BOTH_WAYS(PushFields, ZqPushFieldsList6, ZqPushFieldsList8, PushField)

// The members version 8 added to the open window stay empty going up and are dropped going
// down.
template <class S, class D>
int OpenDlg(const S &s, D &d) {
    constexpr bool down = std::is_same_v<S, ZqOpenDlgStruct8>;
    CopyServer(s.serverName, d.serverName);
    d.closeBox = s.closeBox;
    NameOf(s.schemaName, d.schemaName, down);
    NameOf(s.vuiLabel, d.vuiLabel, down);
    int rc = FieldAssigns(s.inputValueFieldPairs, d.inputValueFieldPairs);
    if (rc == 0) rc = FieldAssigns(s.outputValueFieldPairs, d.outputValueFieldPairs);
    if constexpr (!down) {
        // The texts version 8 added go out empty, as the wire routine would send missing ones.
        if (rc == 0) rc = Text(&d.targetLocation, "");
        if (rc == 0) rc = Text(&d.reportString, "");
        if (rc == 0) rc = Text(&d.msg.messageText, "");
    }
    return Finish(d, rc);
}

template <class S, class D>
int CallGuide(const S &s, D &d) {
    CopyServer(s.serverName, d.serverName);
    d.guideMode = s.guideMode;
    NameOf(s.guideName, d.guideName, std::is_same_v<S, ZqCallGuideStruct8>);
    return 0;
}

// Notify texts: going down the text is cut to 255 bytes on a character boundary (the old
// form's bound), the other members copied; a copy that cannot be made is reported.
template <class S, class D>
int Notify(const S &s, D &d) {
    constexpr bool down = std::is_same_v<S, ZqFilterActionNotify8>;
    d.notifyPriority = s.notifyPriority;
    d.notifyMechanism = s.notifyMechanism;
    d.notifyMechanismXRef = s.notifyMechanismXRef;
    d.fieldIdListType = s.fieldIdListType;
    int rc = Text(&d.user, s.user);
    if (rc == 0 && s.notifyText) {
        if constexpr (down) {
            char *text = static_cast<char *>(ZqRecordCalloc(1, 256));
            if (text == nullptr) {
                rc = kNoMemory;
            } else {
                mbstrncpy(text, s.notifyText, static_cast<size_t>(mbidx(s.notifyText, 255)));
                d.notifyText = text;
            }
        } else {
            rc = Text(&d.notifyText, s.notifyText);
        }
    }
    if (rc == 0) rc = Text(&d.subjectText, s.subjectText);
    if (rc == 0)
        rc =
            CopyPlainArray(&d.fieldIdList.ZqInternalIdList_len, &d.fieldIdList.ZqInternalIdList_val,
                           s.fieldIdList.ZqInternalIdList_len, s.fieldIdList.ZqInternalIdList_val)
                ? kNoMemory
                : 0;
    return Finish(d, rc);
}

// ---- Rebuilt actions.

ZQ_UNION(ZqActiveLinkActionStruct6)
ZQ_UNION(ZqActiveLinkActionStruct8)
ZQ_UNION(ZqFilterActionStruct6)
ZQ_UNION(ZqFilterActionStruct8)

// Types without data of the other form (commit changes, close window, anything unknown) keep
// their number only: a close window reaches an old server without its closeAll flag.
template <class S, class D>
int ActiveLink(const S &s, D &d) {
    d.action = s.action;
    const auto &su = U(s);
    auto &du = U(d);
    int rc = 0;
    switch (s.action) {
        case 1:
            rc = Macro(su.macro, du.macro);
            break;
        case 2:
            rc = FieldAssigns(su.fieldList, du.fieldList);
            break;
        case 3:
            rc = Text(&du.process, su.process);
            break;
        case 4:
            rc = CopyZqMessageStruct(&du.message, &su.message);
            break;
        case 5:
            rc = Characteristics(su.characteristics, du.characteristics);
            break;
        case 6:
            rc = CopyZqDDEStruct(&du.dde, &su.dde);
            break;
        case 7:
            rc = PushFields(su.pushFieldsList, du.pushFieldsList);
            break;
        case 8:
            rc = CopyZqSQLStruct6(&du.sqlCommand, &su.sqlCommand);
            break;
        case 9:
            rc = CopyZqAutomationStruct6(&du.automation, &su.automation);
            break;
        case 10:
            rc = OpenDlg(su.openDlg, du.openDlg);
            break;
        case 13:
            rc = CallGuide(su.callGuide, du.callGuide);
            break;
        case 14:
            du.exitGuide = su.exitGuide;
            break;
        case 15:
            rc = Text(&du.gotoGuide.label, su.gotoGuide.label);
            break;
        case 16:
            rc = Text(&du.wait.continueButtonTitle, su.wait.continueButtonTitle);
            break;
        case 17:
            du.gotoAction = su.gotoAction;
            break;
        default:
            break;
    }
    return Finish(d, rc);
}

// Going down the guide actions (9 to 11), which the old form lacks, become no action.
template <class S, class D>
int Filter(const S &s, D &d) {
    constexpr bool down = std::is_same_v<S, ZqFilterActionStruct8>;
    d.action = s.action;
    const auto &su = U(s);
    auto &du = U(d);
    int rc = 0;
    switch (s.action) {
        case 0:
            break;
        case 1:
            rc = Notify(su.notify, du.notify);
            break;
        case 2:
            rc = CopyZqStatusStruct(&du.message, &su.message);
            break;
        case 3:
            rc = Text(&du.logFile, su.logFile);
            break;
        case 4:
            rc = FieldAssigns(su.fieldList, du.fieldList);
            break;
        case 5:
            rc = Text(&du.process, su.process);
            break;
        case 6:
            rc = PushFields(su.pushFieldsList, du.pushFieldsList);
            break;
        case 7:
            rc = CopyZqSQLStruct6(&du.sqlCommand, &su.sqlCommand);
            break;
        case 8:
            du.gotoAction = su.gotoAction;
            break;
        case 9:
        case 10:
        case 11:
            if (down) {
                d.action = 0;
                break;
            }
            [[fallthrough]];
        default:
            rc = ZQ_CONV_BAD_TAG;
            break;
    }
    return Finish(d, rc);
}

// ---- Shallow steps (8, 9 and 10): members by value, pointers shared.

template <class S, class D>
void NotifyShared(const S &s, D &d) {
    d.user = s.user;
    d.notifyText = s.notifyText;
    d.notifyPriority = s.notifyPriority;
    d.notifyMechanism = s.notifyMechanism;
    d.notifyMechanismXRef = s.notifyMechanismXRef;
    d.subjectText = s.subjectText;
    d.fieldIdListType = s.fieldIdListType;
    d.fieldIdList = s.fieldIdList;
}

template <class S, class D>
void GuideShared(const S &s, D &d) {
    memcpy(d.serverName, s.serverName, sizeof d.serverName);
    memcpy(d.guideName, s.guideName, sizeof d.guideName);
    d.guideMode = s.guideMode;
}

// The active-link members versions 8 and 10 hold alike, by value.
template <class SU, class DU>
bool CommonActiveLink(u_int action, const SU &su, DU &du) {
    switch (action) {
        case 1:
            du.macro = su.macro;
            return true;
        case 3:
            du.process = su.process;
            return true;
        case 4:
            du.message = su.message;
            return true;
        case 6:
            du.dde = su.dde;
            return true;
        case 8:
            du.sqlCommand = su.sqlCommand;
            return true;
        case 9:
            du.automation = su.automation;
            return true;
        case 10:
            du.openDlg = su.openDlg;
            return true;
        case 12:
            du.closeWnd = su.closeWnd;
            return true;  // both forms hold closeAll
        case 13:
            GuideShared(su.callGuide, du.callGuide);
            du.callGuide.guideTableId = su.callGuide.guideTableId;
            return true;
        case 14:
            du.exitGuide = su.exitGuide;
            return true;
        case 15:
            du.gotoGuide = su.gotoGuide;
            return true;
        case 16:
            du.wait = su.wait;
            return true;
        case 17:
            du.gotoAction = su.gotoAction;
            return true;
        default:
            return false;
    }
}

ZQ_UNION(ZqActiveLinkActionStruct10)
ZQ_UNION(ZqFilterActionStruct10)

// The set-fields and push-fields lists of an action, which version 10 holds in structs of their
// own.
template <class AU>
auto &FieldList(AU &u) {
    if constexpr (requires { u.setFields; })
        return u.setFields.fieldList;
    else
        return u.fieldList;
}

template <class AU>
auto &PushList(AU &u) {
    if constexpr (requires { u.pushFields; })
        return u.pushFields.pushFieldsList;
    else
        return u.pushFieldsList;
}

// Active links between versions 8 and 10, both ways. The value pairs and sample guide of a
// version-10 call guide have no place in the older form; going down they are not carried (and
// stay the source's).
template <class S, class D>
int ActiveLink810(const S &s, D &d) {
    d.action = s.action;
    const auto &su = U(s);
    auto &du = U(d);
    if (CommonActiveLink(s.action, su, du)) return 0;
    const auto &c = su.characteristics;
    switch (s.action) {
        case 2:
            FieldList(du) = FieldList(su);
            break;
        case 5:
            if constexpr (std::is_same_v<S, ZqActiveLinkActionStruct8>)
                du.characteristics = {0, c.fieldId, c.charMenu, c.props, c.focus, c.accessOption};
            else
                du.characteristics = {c.fieldId, c.charMenu, c.props, c.focus, c.accessOption};
            break;
        case 7:
            PushList(du) = PushList(su);
            break;
        default:
            break;  // carries its number only
    }
    return 0;
}

// The members filter actions 2, 3, 5, 7, 8, 10 and 11 hold alike in versions 8, 9 and 10.
template <class SU, class DU>
bool CommonFilter(u_int action, const SU &su, DU &du) {
    switch (action) {
        case 0:
            return true;
        case 2:
            du.message = su.message;
            return true;
        case 3:
            du.logFile = su.logFile;
            return true;
        case 5:
            du.process = su.process;
            return true;
        case 7:
            du.sqlCommand = su.sqlCommand;
            return true;
        case 8:
            du.gotoAction = su.gotoAction;
            return true;
        case 10:
            du.exitGuide = su.exitGuide;
            return true;
        case 11:
            du.gotoGuide = su.gotoGuide;
            return true;
        default:
            return false;
    }
}

ZQ_UNION(ZqFilterActionStruct9)

// Filters between versions 8 and 9, both ways: going down the notify behaviour, permission and
// advanced settings of version 9 are dropped, going up they are zero.
template <class S, class D>
int Filter89(const S &s, D &d) {
    d.action = s.action;
    const auto &su = U(s);
    auto &du = U(d);
    if (CommonFilter(s.action, su, du)) return 0;
    switch (s.action) {
        case 1:
            NotifyShared(su.notify, du.notify);
            return 0;
        case 4:
            du.fieldList = su.fieldList;
            return 0;
        case 6:
            du.pushFieldsList = su.pushFieldsList;
            return 0;
        case 9:
            du.callGuide = su.callGuide;
            return 0;
        default:
            memset(&d, 0, sizeof d);
            return ZQ_CONV_BAD_TAG;
    }
}

int F8To9(const ZqFilterActionStruct8 &s, ZqFilterActionStruct9 &d) {
    return Filter89(s, d);
}
int F9To8(const ZqFilterActionStruct9 &s, ZqFilterActionStruct8 &d) {
    return Filter89(s, d);
}

// Filters between versions 9 and 10, both ways: a call guide carries its guide table id going
// down only (going up a filter's guide has none).
template <class S, class D>
int Filter910(const S &s, D &d) {
    d.action = s.action;
    const auto &su = U(s);
    auto &du = U(d);
    if (CommonFilter(s.action, su, du)) return 0;
    switch (s.action) {
        case 1:
            du.notify = su.notify;
            return 0;
        case 4:
            FieldList(du) = FieldList(su);
            return 0;
        case 6:
            PushList(du) = PushList(su);
            return 0;
        case 9:
            GuideShared(su.callGuide, du.callGuide);
            if constexpr (std::is_same_v<S, ZqFilterActionStruct10>)
                du.callGuide.guideTableId = su.callGuide.guideTableId;
            return 0;
        default:
            memset(&d, 0, sizeof d);
            return ZQ_CONV_BAD_TAG;
    }
}

}  // namespace

extern "C" {

#define ZQ_ACTION_LIST(name, SL, DL, kind, elem)                            \
    int name(const SL *src, DL *dst) {                                      \
        return Entry(src, dst, [](const SL &s, DL &d) {                     \
            return kind(s.SL##_len, s.SL##_val, &d.DL##_len, &d.DL##_val,   \
                        [](const auto &e, auto &n) { return elem(e, n); }); \
        });                                                                 \
    }

ZQ_CONVERTERS_BOTH_WAYS(V4ToV8FieldAssignStruct, V8ToV4FieldAssignStruct, ZqFieldAssignStruct4,
                        ZqFieldAssignStruct8, FieldAssign(s, d))
ZQ_CONVERTERS_BOTH_WAYS(V4ToV8FieldAssignList, V8ToV4FieldAssignList, ZqFieldAssignList4,
                        ZqFieldAssignList8, FieldAssigns(s, d))
ZQ_CONVERTERS_BOTH_WAYS(V4ToV8FieldCharacteristics, V8ToV4FieldCharacteristics,
                        ZqFieldCharacteristics4, ZqFieldCharacteristics8, Characteristics(s, d))
ZQ_CONVERTERS_BOTH_WAYS(V6ToV8PushFieldsStruct, V8ToV6PushFieldsStruct, ZqPushFieldsStruct6,
                        ZqPushFieldsStruct8, PushField(s, d))
ZQ_CONVERTERS_BOTH_WAYS(V6ToV8PushFieldsList, V8ToV6PushFieldsList, ZqPushFieldsList6,
                        ZqPushFieldsList8, PushFields(s, d))
ZQ_CONVERTERS_BOTH_WAYS(V6ToV8OpenDlgStruct, V8ToV6OpenDlgStruct, ZqOpenDlgStruct6,
                        ZqOpenDlgStruct8, OpenDlg(s, d))
ZQ_CONVERTERS_BOTH_WAYS(V6ToV8CallGuideStruct, V8ToV6CallGuideStruct, ZqCallGuideStruct6,
                        ZqCallGuideStruct8, CallGuide(s, d))
ZQ_CONVERTERS_BOTH_WAYS(V4ToV8FilterActionNotify, V8ToV4FilterActionNotify, ZqFilterActionNotify4,
                        ZqFilterActionNotify8, Notify(s, d))
ZQ_CONVERTERS_BOTH_WAYS(V6ToV8ActiveLinkActionStruct, V8ToV6ActiveLinkActionStruct,
                        ZqActiveLinkActionStruct6, ZqActiveLinkActionStruct8, ActiveLink(s, d))
ZQ_CONVERTERS_BOTH_WAYS(V6ToV8FilterActionStruct, V8ToV6FilterActionStruct, ZqFilterActionStruct6,
                        ZqFilterActionStruct8, Filter(s, d))
ZQ_CONVERTERS_BOTH_WAYS(V8ToV10ActiveLinkActionStruct, V10ToV8ActiveLinkActionStruct,
                        ZqActiveLinkActionStruct8, ZqActiveLinkActionStruct10, ActiveLink810(s, d))
ZQ_CONVERTER(V8ToV9FilterActionStruct, ZqFilterActionStruct8, ZqFilterActionStruct9, F8To9(s, d))
ZQ_CONVERTER(V9ToV8FilterActionStruct, ZqFilterActionStruct9, ZqFilterActionStruct8, F9To8(s, d))
ZQ_CONVERTERS_BOTH_WAYS(V9ToV10FilterActionStruct, V10ToV9FilterActionStruct, ZqFilterActionStruct9,
                        ZqFilterActionStruct10, Filter910(s, d))

ZQ_ACTION_LIST(V6ToV8ActiveLinkActionList, ZqActiveLinkActionList6, ZqActiveLinkActionList8, Each,
               ActiveLink)
ZQ_ACTION_LIST(V8ToV6ActiveLinkActionList, ZqActiveLinkActionList8, ZqActiveLinkActionList6, Each,
               ActiveLink)
ZQ_ACTION_LIST(V6ToV8FilterActionList, ZqFilterActionList6, ZqFilterActionList8, Each, Filter)
ZQ_ACTION_LIST(V8ToV6FilterActionList, ZqFilterActionList8, ZqFilterActionList6, Each, Filter)
ZQ_ACTION_LIST(V8ToV10ActiveLinkActionList, ZqActiveLinkActionList8, ZqActiveLinkActionList10,
               Shallow, ActiveLink810)
ZQ_ACTION_LIST(V10ToV8ActiveLinkActionList, ZqActiveLinkActionList10, ZqActiveLinkActionList8,
               Shallow, ActiveLink810)
ZQ_ACTION_LIST(V8ToV9FilterActionList, ZqFilterActionList8, ZqFilterActionList9, Shallow, F8To9)
ZQ_ACTION_LIST(V9ToV8FilterActionList, ZqFilterActionList9, ZqFilterActionList8, Shallow, F9To8)
ZQ_ACTION_LIST(V9ToV10FilterActionList, ZqFilterActionList9, ZqFilterActionList10, Shallow,
               Filter910)
ZQ_ACTION_LIST(V10ToV9FilterActionList, ZqFilterActionList10, ZqFilterActionList9, Shallow,
               Filter910)
#undef ZQ_ACTION_LIST

// A list of shallow lists: the outer array and each inner array are the destination's own.
int V10ToV9ActiveLinkActionListList(const ZqActiveLinkActionListList10 *src,
                                    ZqActiveLinkActionListList *dst) {
    return Entry(
        src, dst, [](const ZqActiveLinkActionListList10 &s, ZqActiveLinkActionListList &d) {
            return CopyArray(
                &d.ZqActiveLinkActionListList_len, &d.ZqActiveLinkActionListList_val,
                s.ZqActiveLinkActionListList10_len, s.ZqActiveLinkActionListList10_val,
                [](ZqActiveLinkActionList8 *n, const ZqActiveLinkActionList10 *e) {
                    return V10ToV8ActiveLinkActionList(e, n);
                },
                reinterpret_cast<xdrproc_t>(+[](XDR *, ZqActiveLinkActionList8 *list) -> bool_t {
                    ZqRecordFree(list->ZqActiveLinkActionList8_val);  // the inner array only
                    list->ZqActiveLinkActionList8_val = nullptr;
                    return TRUE;
                }),
                kNoMemory);
        });
}

}  // extern "C"
