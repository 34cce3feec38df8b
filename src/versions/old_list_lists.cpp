// Lists of action lists and of menus between the forms of protocol 8, 9 and 10, element by
// element with the single object's converter (see converters.h for what each destination owns).
#include "versions/legacy_kit.h"

using namespace zqlegacy;

namespace {

// On a failure the shallow lists converted so far give back their element arrays alone: the
// actions are the source's.
template <typename L>
bool_t ArrayOnly(XDR *, L *list) {
    auto &[count, elements] = *list;
    ZqRecordFree(elements);
    elements = nullptr;
    count = 0;
    return TRUE;
}

}  // namespace

#define ZQ_LIST_OF_LISTS(name, SLL, DLL, SL, DL, elem, elemRoutine)                           \
    int name(const SLL *src, DLL *dst) {                                                      \
        return Entry(src, dst, [](const SLL &s, DLL &d) {                                     \
            return CopyArray(                                                                 \
                &d.DLL##_len, &d.DLL##_val, s.SLL##_len, s.SLL##_val,                         \
                [](DL *n, const SL *e) { return elem(e, n); }, Proc(elemRoutine), kNoMemory); \
        });                                                                                   \
    }

extern "C" {

ZQ_LIST_OF_LISTS(V8ToV9FilterActionListList, ZqFilterActionListList, ZqFilterActionListList9,
                 ZqFilterActionList8, ZqFilterActionList9, V8ToV9FilterActionList,
                 ArrayOnly<ZqFilterActionList9>)
ZQ_LIST_OF_LISTS(V9ToV10FilterActionListList, ZqFilterActionListList9, ZqFilterActionListList10,
                 ZqFilterActionList9, ZqFilterActionList10, V9ToV10FilterActionList,
                 ArrayOnly<ZqFilterActionList10>)
ZQ_LIST_OF_LISTS(V8ToV10ActiveLinkActionListList, ZqActiveLinkActionListList,
                 ZqActiveLinkActionListList10, ZqActiveLinkActionList8, ZqActiveLinkActionList10,
                 V8ToV10ActiveLinkActionList, ArrayOnly<ZqActiveLinkActionList10>)
ZQ_LIST_OF_LISTS(V8ToV10ZqCharMenuList, ZqCharMenuList8, ZqCharMenuList10, ZqCharMenuStruct8,
                 ZqCharMenuStruct10, V8ToV10ZqCharMenuStruct, xdr_ZqCharMenuStruct10)

}  // extern "C"

#undef ZQ_LIST_OF_LISTS
