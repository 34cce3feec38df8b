// The kinds of workflow objects as rows of the family (api/workflow_family.h): per kind its wire
// records, its call rows, its attribute table in the order of the set call's arguments (the
// answer-only attributes where the result file prints them), its mask bits and its labels.
#ifndef ZQ_API_WORKFLOW_KINDS_H
#define ZQ_API_WORKFLOW_KINDS_H

#include <iterator>

#include "api/workflow_family.h"
#include "query/report_files.h"

namespace zqapi::wf {

// offsetof yields an unsigned size_t; the cast to long gives it the type of A's place parameters,
// the same slots that take kNone where a record lacks the attribute. T has to be a complete type
// here, so the wire records must be defined before the tables that use this.
#define ZQ_AT(T, m) static_cast<long>(offsetof(T, m))

// Each constant binds a value type to a print function at compile time. The p constants fill the
// Printer slot of a row and the i constants the ItemPrinter slot. A row keeps just a byte offset,
// which carries no type, so the compiler cannot tell when a printer of the wrong value type is put
// beside a member; check the pair by hand when adding a row.
constexpr Printer pNum = PrintOne<unsigned, PrintNumber>;
constexpr ItemPrinter iNum = PrintItem<unsigned, PrintNumber>;
constexpr Printer pStamp = PrintOne<ZQTimestamp, PrintStamp>;
constexpr ItemPrinter iStamp = PrintItem<ZQTimestamp, PrintStamp>;
constexpr Printer pText = PrintOne<char *, PrintText>;
constexpr ItemPrinter iText = PrintItem<char *, PrintText>;
// A diary has the same C type as plain text and its rows are Kind::Text too, so the choice of
// pDiary and iDiary over pText and iText is the one thing that makes a diary row print differently
// from a help text row.
constexpr Printer pDiary = PrintOne<char *, PrintDiary>;
constexpr ItemPrinter iDiary = PrintItem<char *, PrintDiary>;
// The single form is typed on char and the list form on the whole ZQNameType: a get answer holds
// one name in place, while a get-multiple answer holds a list whose elements are complete names.
constexpr Printer pName = PrintOne<char, PrintName>;
constexpr ItemPrinter iName = PrintItem<ZQNameType, PrintNameItem>;
constexpr ItemPrinter iLocale = PrintItem<ZQLocaleType, PrintLocaleItem>;
constexpr Printer pProps = PrintOne<ZQPropList, PrintProps>;
constexpr ItemPrinter iProps = PrintItem<ZQPropList, PrintProps>;
constexpr Printer pQual = PrintOne<ZQQualifierStruct, PrintQualifier>;
constexpr ItemPrinter iQual = PrintItem<ZQQualifierStruct, PrintQualifier>;
constexpr Printer pConn = PrintOne<ZQWorkflowConnectStruct, PrintConnect>;
constexpr ItemPrinter iConn = PrintItem<ZQWorkflowConnectStruct, PrintConnect>;
// Filters and escalations share this pair because their If and Else lists have the same action
// list type. Active link actions are a different type and need pLacts and iLacts.
constexpr Printer pFacts = PrintOne<ZQFilterActionList, PrintFilterActions>;
constexpr ItemPrinter iFacts = PrintItem<ZQFilterActionList, PrintFilterActions>;
constexpr Printer pLacts = PrintOne<ZQActiveLinkActionList, PrintLinkActions>;
constexpr ItemPrinter iLacts = PrintItem<ZQActiveLinkActionList, PrintLinkActions>;
constexpr Printer pIds = PrintOne<ZQInternalIdList, PrintIds>;
constexpr ItemPrinter iIds = PrintItem<ZQInternalIdList, PrintIds>;
constexpr Printer pPerms = PrintOne<ZQPermissionList, PrintPermissions>;
constexpr ItemPrinter iPerms = PrintItem<ZQPermissionList, PrintPermissions>;
constexpr Printer pOwners = PrintOne<ZQContainerOwnerObjList, PrintOwners>;
constexpr ItemPrinter iOwners = PrintItem<ZQContainerOwnerObjList, PrintOwners>;
constexpr Printer pRefs = PrintOne<ZQReferenceList, PrintReferences>;
constexpr ItemPrinter iRefs = PrintItem<ZQReferenceList, PrintReferences>;
constexpr Printer pMenu = PrintOne<ZQCharMenuStruct, PrintMenu>;
constexpr ItemPrinter iMenu = PrintItem<ZQCharMenuStruct, PrintMenu>;
// Unlike pairs such as pConn and iConn, which share one print function, the time has a separate
// function for the single and the list form, so a change to the output has to be looked at in
// both.
constexpr Printer pTime = PrintOne<ZQEscalationTmStruct, PrintTime>;
constexpr ItemPrinter iTime = PrintItem<ZQEscalationTmStruct, PrintTimeItem>;

// Rows of Kind::Name pass this as their size; the other rows in the tables below leave size at 0.
constexpr unsigned kNameSize = sizeof(ZQNameType);
constexpr unsigned kLocaleSize = sizeof(ZQLocaleType);
// Owner and last-changed are access names while the error handler is a plain name, yet their rows
// share kNameSize. Should the two types ever differ in size, the build stops here instead of one
// of them being handled with the wrong length.
static_assert(sizeof(ZQAccessNameType) == sizeof(ZQNameType));

// One attribute: how it travels, its get bit and place, its set bit, its places in the set and
// create records, its get-multiple bit and list, its labels and printers.
constexpr Attr A(Kind kind, unsigned getBit, long getAt, unsigned setBit, long setAt, long createAt,
                 unsigned multiBit, long multiAt, const char *label, const char *multiLabel,
                 Printer print, ItemPrinter item, unsigned size = 0) {
    // Attr is filled by position, so this order must follow its declaration. Note that size is the
    // last parameter, where it can default to 0, but the second member; the remaining values keep
    // the order of the parameters.
    return Attr{kind,     size,    getBit, getAt,      setBit, setAt, createAt,
                multiBit, multiAt, label,  multiLabel, print,  item};
}

// Short names for the call rows: single gets use kFast, while set, create and delete use kAdmin.
// Get-multiple uses kFast for filters and escalations and kList for active links.
constexpr unsigned kFast = ZQ_QUEUE_FAST, kAdmin = ZQ_QUEUE_ADMIN, kList = ZQ_QUEUE_LIST;
// The last value of a call row, chosen by what the call does: kRead for the gets and
// get-multiples, kChange for set, create and delete.
constexpr int kRead = ZQ_ERROR_TIMEOUT_READ, kChange = ZQ_ERROR_TIMEOUT_CHANGE;

// ---- filters ----
struct Filter {
    using GetIn = ZqNameMask12In;
    using GetOut = ZqGetFilter14Out;
    using SetIn = ZqSetFilter15In;
    using CreateIn = ZqCreateFilter15In;
    using CreateOut = ZqStatusOnly12Out;
    using DeleteIn = ZqDeleteObject15In;
    using MultipleIn = ZqNameListAndTime15In;
    using MultipleOut = ZqGetMultipleFilters15Out;
    using Select = NamesSince;
    // Filters have a step before the call but keep nothing from it: there is no state here and no
    // After, in contrast to the Work of active links.
    struct Work {
        // The argument array is const at both levels, so this step can look at the arguments but
        // cannot swap one for another. Check, below, takes the array with writable pointers and
        // can.
        int Before(ZQControlStruct *, const void *const *in, bool create, ZQStatusList *status);
    };
    static constexpr bool kRenames = true;
    // These are the two lowest bits of the get-multiple mask. The multiple bits in kAttrs
    // therefore start at 0x4, and a new row must not take 0x1 or 0x2.
    static constexpr unsigned kExistBit = 0x1, kNamesBit = 0x2;
    static constexpr const char *kNameLabel = "Filter Name:";
    // The rows are inline so that this header can be included in several source files and still
    // define one object for each call, with one address.
    static inline const CallRow kGet = {"ZQGetFilter", StubOf(zqgetfilter_21), kFast, Wait::Normal,
                                        kRead};
    static inline const CallRow kSet = {"ZQSetFilter", StubOf(zqsetfilter_21), kAdmin, Wait::Normal,
                                        kChange};
    static inline const CallRow kCreate = {"ZQCreateFilter", StubOf(zqcreatefilter_21), kAdmin,
                                           Wait::Normal, kChange};
    static inline const CallRow kDelete = {"ZQDeleteFilter", StubOf(zqdeletefilter_21), kAdmin,
                                           Wait::Normal, kChange};
    static inline const CallRow kMultiple = {
        "ZQGetMultipleFilters", StubOf(zqgetmultiplefilters_21), kFast, Wait::Normal, kRead};
    // The position of each attribute in kAttrs, by name. Nothing ties the two together but their
    // order, so a row added, moved or removed there needs the same change here; a slip would
    // compile and silently address the neighbouring attribute.
    enum {
        kOrder,
        kConnect,
        kOpSet,
        kEnable,
        kQuery,
        kActions,
        kElse,
        kHelp,
        kStamp,
        kOwner,
        kLastChanged,
        kDiary,
        kProps,
        kHandlerOptions,
        kHandlerName
    };
// One-letter shorthands for the four records. GetOut, SetIn, CreateIn and MultipleOut are looked
// up where the macro is expanded, so the same text means this struct's own records in each kind.
// They are undefined after the table because macros ignore scope and would otherwise rewrite these
// letters in whatever includes this header.
#define G(m) ZQ_AT(GetOut, m)
#define S(m) ZQ_AT(SetIn, m)
#define C(m) ZQ_AT(CreateIn, m)
#define M(m) ZQ_AT(MultipleOut, m)
    // The masks are numbered separately, so one attribute has a different bit in each. kActions,
    // row 5, has get bit 0x2, set bit 0x40 and multiple bit 0x80, which is 1 << (5 + 2). Set bits
    // skip the two answer-only rows: kHelp has 0x100 and kOwner, two rows on, has 0x200.
    // Answer-only rows carry set bit 0 together with kNone for both places. A get bit of 0 means
    // the get mask has no bit for that attribute, as with the order.
    static constexpr Attr kAttrs[] = {
        A(Kind::Number, 0, G(order), 0x2, S(order), C(order), 0x4, M(orderList),
          "Filter order:", "   Execution Order:", pNum, iNum),
        A(Kind::Connect, 0, G(workflowConnect), 0x4, S(workflowConnect), C(workflowConnect), 0x8,
          M(workflowConnectList), "Schema List:", "   Schema List:", pConn, iConn),
        A(Kind::Number, 0, G(opSet), 0x8, S(opSet), C(opSet), 0x10, M(opSetList),
          "Operations Bitmask:", "   Operations Bitmask:", pNum, iNum),
        A(Kind::Enable, 0, G(enable), 0x10, S(enable), C(enable), 0x20, M(enableList),
          "Enable Flag:", "   Enable Flag:", pNum, iNum),
        A(Kind::Qualifier, 0x1, G(query), 0x20, S(query), C(query), 0x40, M(queryList), "", "   ",
          pQual, iQual),
        A(Kind::List, 0x2, G(actionList), 0x40, S(actionList), C(actionList), 0x80,
          M(actionListList), "|Filter If", "   |If", pFacts, iFacts),
        A(Kind::List, 0x4, G(elseList), 0x80, S(elseList), C(elseList), 0x100, M(elseListList),
          "|Filter Else", "   |Else", pFacts, iFacts),
        A(Kind::Text, 0x8, G(helpText), 0x100, S(helpText), C(helpText), 0x200, M(helpTextList),
          "Help Text:", "   Help Text:", pText, iText),
        A(Kind::Stamp, 0, G(timestamp), 0, kNone, kNone, 0x400, M(timestampList),
          "Last Update Time:", "   Last Update Time:", pStamp, iStamp),
        A(Kind::Name, 0x40, G(owner), 0x200, S(owner), C(owner), 0x800, M(ownerList),
          "Owner:", "   Owner:", pName, iName, kNameSize),
        A(Kind::Name, 0x80, G(lastChanged), 0, kNone, kNone, 0x1000, M(lastChangedList),
          "Last Changed:", "   Last Changed:", pName, iName, kNameSize),
        A(Kind::Text, 0x10, G(changeDiary), 0x400, S(changeDiary), C(changeDiary), 0x2000,
          M(changeDiaryList), "Change Diary:", "   Change Diary:", pDiary, iDiary),
        A(Kind::Props, 0x20, G(objPropList), 0x800, S(objPropList), C(objPropList), 0x4000,
          M(objPropListList), "", "   ", pProps, iProps),
        A(Kind::Number, 0x100, G(errorFilterOptions), 0x1000, S(errorFilterOptions),
          C(errorFilterOptions), 0x8000, M(errorFilterOptionsList),
          "ErrorFilter Options Bitmask:", "   ErrorFilter Options Bitmask:", pNum, iNum),
        A(Kind::Name, 0x200, G(errorFilterName), 0x2000, S(errorFilterName), C(errorFilterName),
          0x10000, M(errorFilterNameList), "ErrorFilter Name:", "   ErrorFilter Name:", pName,
          iName, kNameSize),
    };
#undef G
#undef S
#undef C
#undef M
    static constexpr size_t kCount = std::size(kAttrs);
    // Gets the arguments before they are sent, with create telling the two uses apart. Since in is
    // an array of writable pointers, an argument may be replaced as well as examined.
    static int Check(const void **in, bool create, ZQStatusList *status);
};

// ---- escalations ----
struct Escalation {
    using GetIn = ZqNameMask12In;
    using GetOut = ZqGetEscalation14Out;
    using SetIn = ZqSetEscalation15In;
    using CreateIn = ZqCreateEscalation15In;
    using CreateOut = ZqStatusOnly12Out;
    using DeleteIn = ZqDeleteObject15In;
    using MultipleIn = ZqNameListAndTime15In;
    using MultipleOut = ZqGetMultipleEscalations15Out;
    using Select = NamesSince;
    // Escalations need no step around the call. The empty type is still declared so that the three
    // kinds offer the same member names to code written once for all of them.
    struct Work {};
    static constexpr bool kRenames = true;
    static constexpr unsigned kExistBit = 0x1, kNamesBit = 0x2;
    static constexpr const char *kNameLabel = "Escalation Name:";
    static inline const CallRow kGet = {"ZQGetEscalation", StubOf(zqgetescalation_21), kFast,
                                        Wait::Normal, kRead};
    static inline const CallRow kSet = {"ZQSetEscalation", StubOf(zqsetescalation_21), kAdmin,
                                        Wait::Normal, kChange};
    static inline const CallRow kCreate = {"ZQCreateEscalation", StubOf(zqcreateescalation_21),
                                           kAdmin, Wait::Normal, kChange};
    static inline const CallRow kDelete = {"ZQDeleteEscalation", StubOf(zqdeleteescalation_21),
                                           kAdmin, Wait::Normal, kChange};
    static inline const CallRow kMultiple = {"ZQGetMultipleEscalations",
                                             StubOf(zqgetmultipleescalations_21), kFast,
                                             Wait::Normal, kRead};
    enum {
        kTime,
        kConnect,
        kEnable,
        kQuery,
        kActions,
        kElse,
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
    // The get bits match those of the filter's attributes of the same name, but the set and
    // multiple bits do not: without an operations mask, everything after the connect row sits one
    // bit lower. The qualifier is set with 0x10 here and with 0x20 for a filter, so bits must not
    // be copied between the tables. The time row has empty labels, leaving its text to pTime and
    // iTime.
    static constexpr Attr kAttrs[] = {
        A(Kind::Time, 0, G(escalationTm), 0x2, S(escalationTm), C(escalationTm), 0x4,
          M(escalationTmList), "", "", pTime, iTime),
        A(Kind::Connect, 0, G(workflowConnect), 0x4, S(workflowConnect), C(workflowConnect), 0x8,
          M(workflowConnectList), "Schema List:", "   Schema List:", pConn, iConn),
        A(Kind::Enable, 0, G(enable), 0x8, S(enable), C(enable), 0x10, M(enableList),
          "Enable Flag:", "   Enable Flag:", pNum, iNum),
        A(Kind::Qualifier, 0x1, G(query), 0x10, S(query), C(query), 0x20, M(queryList), "", "   ",
          pQual, iQual),
        A(Kind::List, 0x2, G(actionList), 0x20, S(actionList), C(actionList), 0x40,
          M(actionListList), "|Escalation If", "   |If", pFacts, iFacts),
        A(Kind::List, 0x4, G(elseList), 0x40, S(elseList), C(elseList), 0x80, M(elseListList),
          "|Escalation Else", "   |Else", pFacts, iFacts),
        A(Kind::Text, 0x8, G(helpText), 0x80, S(helpText), C(helpText), 0x100, M(helpTextList),
          "Help Text:", "   Help Text:", pText, iText),
        A(Kind::Stamp, 0, G(timestamp), 0, kNone, kNone, 0x200, M(timestampList),
          "Last Update Time:", "   Last Update Time:", pStamp, iStamp),
        A(Kind::Name, 0x40, G(owner), 0x100, S(owner), C(owner), 0x400, M(ownerList),
          "Owner:", "   Owner:", pName, iName, kNameSize),
        A(Kind::Name, 0x80, G(lastChanged), 0, kNone, kNone, 0x800, M(lastChangedList),
          "Last Changed:", "   Last Changed:", pName, iName, kNameSize),
        A(Kind::Text, 0x10, G(changeDiary), 0x200, S(changeDiary), C(changeDiary), 0x1000,
          M(changeDiaryList), "Change Diary:", "   Change Diary:", pDiary, iDiary),
        A(Kind::Props, 0x20, G(objPropList), 0x400, S(objPropList), C(objPropList), 0x2000,
          M(objPropListList), "", "   ", pProps, iProps),
    };
#undef G
#undef S
#undef C
#undef M
    static constexpr size_t kCount = std::size(kAttrs);
    static int Check(const void **in, bool create, ZQStatusList *status);
};

// ---- active links ----
struct ActiveLink {
    using GetIn = ZqNameMask12In;
    using GetOut = ZqGetActiveLink15Out;
    using SetIn = ZqSetActiveLink15In;
    using CreateIn = ZqCreateActiveLink15In;
    using CreateOut = ZqStatusOnly12Out;
    using DeleteIn = ZqDeleteObject15In;
    using MultipleIn = ZqNameListAndTime15In;
    using MultipleOut = ZqGetMultipleActiveLinks15Out;
    using Select = NamesSince;
    // The report files of the action texts (see query/report_files.h).
    struct Work {
        // Starts null, so a Work whose Before did not run, or stopped early, reaches its
        // destructor with no substitution record.
        ZQActlinkFileSubsStruct *subs = nullptr;
        // A destructor takes no arguments, so what the clean-up needs of the call has to be kept
        // in the object. These are plain pointers that do not keep anything alive: the control
        // record and the status list must outlive the Work.
        ZQControlStruct *control = nullptr;
        ZQStatusList *status = nullptr;
        int Before(ZQControlStruct *control, const void *const *in, bool create,
                   ZQStatusList *status);
        // Told by stored whether the change went through, so the two outcomes can be finished
        // differently. Active links are the one kind here with a step after the call.
        void After(ZQControlStruct *control, const Key &key, bool stored, ZQStatusList *status);
        // Takes no arguments and so has to work from the members above, which also makes it
        // callable from the destructor.
        void Restore();
        ~Work();
    };
    static constexpr bool kRenames = true;
    static constexpr unsigned kExistBit = 0x1, kNamesBit = 0x2;
    static constexpr const char *kNameLabel = "Active Link Name:";
    static inline const CallRow kGet = {"ZQGetActiveLink", StubOf(zqgetactivelink_21), kFast,
                                        Wait::Normal, kRead};
    static inline const CallRow kSet = {"ZQSetActiveLink", StubOf(zqsetactivelink_21), kAdmin,
                                        Wait::Normal, kChange};
    static inline const CallRow kCreate = {"ZQCreateActiveLink", StubOf(zqcreateactivelink_21),
                                           kAdmin, Wait::Normal, kChange};
    static inline const CallRow kDelete = {"ZQDeleteActiveLink", StubOf(zqdeleteactivelink_21),
                                           kAdmin, Wait::Normal, kChange};
    // The odd one out: filters and escalations fetch several objects over kFast with a normal
    // wait, while this call goes to kList with Wait::Long.
    static inline const CallRow kMultiple = {
        "ZQGetMultipleActiveLinks", StubOf(zqgetmultipleactivelinks_21), kList, Wait::Long, kRead};
    enum {
        kOrder,
        kConnect,
        kAssigned,
        kGroups,
        kExecuteMask,
        kControlField,
        kFocusField,
        kEnable,
        kQuery,
        kActions,
        kElse,
        kHelp,
        kStamp,
        kOwner,
        kLastChanged,
        kDiary,
        kProps,
        kHandlerOptions,
        kHandlerName
    };
#define G(m) ZQ_AT(GetOut, m)
#define S(m) ZQ_AT(SetIn, m)
#define C(m) ZQ_AT(CreateIn, m)
#define M(m) ZQ_AT(MultipleOut, m)
    // The assigned group list breaks the numbering. It is answer-only and stands at row 2, yet has
    // the highest bits, 0x800 in the get mask and 0x100000 in the multiple mask. The multiple bit
    // is thus 1 << (row + 2) for the first two rows but 1 << (row + 1) from kGroups on: row 3 has
    // 0x10 and row 18 has 0x80000. Read the bit from the row and do not compute it from the
    // position.
    static constexpr Attr kAttrs[] = {
        A(Kind::Number, 0, G(order), 0x2, S(order), C(order), 0x4, M(orderList),
          "Active Link order:", "   Execution Order:", pNum, iNum),
        A(Kind::Connect, 0, G(workflowConnect), 0x4, S(workflowConnect), C(workflowConnect), 0x8,
          M(workflowConnectList), "Schema List:", "   Schema List:", pConn, iConn),
        A(Kind::List, 0x800, G(assignedGroupList), 0, kNone, kNone, 0x100000,
          M(assignedGroupListList), "Assigned Group List:", "   Assigned Group List:", pIds, iIds),
        A(Kind::List, 0x1, G(groupList), 0x8, S(groupList), C(groupList), 0x10, M(groupListList),
          "Group List:", "   Group List:", pIds, iIds),
        A(Kind::Number, 0, G(executeMask), 0x10, S(executeMask), C(executeMask), 0x20,
          M(executeMaskList), "Execute Bitmask:", "   Execute Bitmask:", pNum, iNum),
        A(Kind::Number, 0, G(controlField), 0x20, S(controlField), C(controlField), 0x40,
          M(controlFieldList), "Control Field:", "   Control Field:", pNum, iNum),
        A(Kind::Number, 0, G(focusField), 0x40, S(focusField), C(focusField), 0x80,
          M(focusFieldList), "Focus Field:", "   Focus Field:", pNum, iNum),
        A(Kind::Enable, 0, G(enable), 0x80, S(enable), C(enable), 0x100, M(enableList),
          "Enable Flag:", "   Enable Flag:", pNum, iNum),
        A(Kind::Qualifier, 0x2, G(query), 0x100, S(query), C(query), 0x200, M(queryList), "", "   ",
          pQual, iQual),
        A(Kind::List, 0x4, G(actionList), 0x200, S(actionList), C(actionList), 0x400,
          M(actionListList), "|If", "   |If", pLacts, iLacts),
        A(Kind::List, 0x8, G(elseList), 0x400, S(elseList), C(elseList), 0x800, M(elseListList),
          "|Else", "   |Else", pLacts, iLacts),
        A(Kind::Text, 0x10, G(helpText), 0x800, S(helpText), C(helpText), 0x1000, M(helpTextList),
          "Help Text:", "   Help Text:", pText, iText),
        A(Kind::Stamp, 0, G(timestamp), 0, kNone, kNone, 0x2000, M(timestampList),
          "Last Update Time:", "   Last Update Time:", pStamp, iStamp),
        A(Kind::Name, 0x80, G(owner), 0x1000, S(owner), C(owner), 0x4000, M(ownersList),
          "Owner:", "   Owner:", pName, iName, kNameSize),
        A(Kind::Name, 0x100, G(lastChanged), 0, kNone, kNone, 0x8000, M(lastChangedList),
          "Last Changed:", "   Last Changed:", pName, iName, kNameSize),
        A(Kind::Text, 0x20, G(changeDiary), 0x2000, S(changeDiary), C(changeDiary), 0x10000,
          M(changeDiaryList), "Change Diary:", "   Change Diary:", pDiary, iDiary),
        A(Kind::Props, 0x40, G(objPropList), 0x4000, S(objPropList), C(objPropList), 0x20000,
          M(objPropListList), "", "   ", pProps, iProps),
        A(Kind::Number, 0x200, G(errorActlinkOptions), 0x8000, S(errorActlinkOptions),
          C(errorActlinkOptions), 0x40000, M(errorActlinkOptionsList),
          "ErrorActlink Options Bitmask:", "   ErrorActlink Options Bitmask:", pNum, iNum),
        A(Kind::Name, 0x400, G(errorActlinkName), 0x10000, S(errorActlinkName), C(errorActlinkName),
          0x80000, M(errorActlinkNameList), "ErrorActlink Name:", "   ErrorActlink Name:", pName,
          iName, kNameSize),
    };
#undef G
#undef S
#undef C
#undef M
    static constexpr size_t kCount = std::size(kAttrs);
    static int Check(const void **in, bool create, ZQStatusList *status);
};

// ---- name lists of the kinds attached to forms ----
struct ListRow {
    // Held by value, so a list row carries its own call name, stub, queue and wait, and one
    // ListByForm can serve the three kinds by being handed a different row.
    CallRow row;
    const char *label;
};
// A const object at namespace scope is local to its source file unless declared extern; this makes
// the three rows single shared objects that are defined once.
extern const ListRow kListFilter, kListEscalation, kListActiveLink;
// The names of a form's filters, escalations or active links (schema NULL or empty: all).
int ListByForm(const ListRow &row, ZQControlStruct *control, const char *schema,
               ZQTimestamp changedSince, ZQPropList *objPropList, ZQNameList *nameList,
               ZQStatusList *status);

}  // namespace zqapi::wf

#endif
