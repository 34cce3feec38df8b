// The helpers of the definition calls: text-string list moves, the lengths code set, and the
// property lists between the caller's and the wire's layouts.
#include "api/definition_frame.h"

#include <stddef.h>
#include <stdlib.h>

#include <zq/messages.h>

#include "base/record_alloc.h"

namespace {

void ReleaseWireList(ZqTextStringList *src) {
    xdr_free(reinterpret_cast<xdrproc_t>(xdr_ZqTextStringList), reinterpret_cast<char *>(src));
    src->ZqTextStringList_len = 0;
    src->ZqTextStringList_val = nullptr;
}

// The source's strings into a new array; nullptr when it cannot be allocated (the source is
// then released).
char **TakeStrings(ZqTextStringList *src) {
    u_int n = src->ZqTextStringList_len;
    auto **strings = src->ZqTextStringList_val
                         ? static_cast<char **>(ZqRecordCalloc(n, sizeof(char *)))
                         : nullptr;
    if (strings == nullptr) {
        ReleaseWireList(src);
        return nullptr;
    }
    for (u_int i = 0; i < n; ++i) {
        strings[i] = src->ZqTextStringList_val[i].ZqTextString_val;
        src->ZqTextStringList_val[i] = {0, nullptr};
    }
    free(src->ZqTextStringList_val);
    src->ZqTextStringList_val = nullptr;
    src->ZqTextStringList_len = 0;
    return strings;
}

}  // namespace

extern "C" {

int ZqTSLToZQTSL(ZQTextStringList *dst, ZqTextStringList *src) {
    if (dst != nullptr && src != nullptr) dst->numItems = 0;
    return StealZqTextStringList(dst, src);
}

int StealZqTextStringList(ZQTextStringList *dst, ZqTextStringList *src) {
    if (dst == nullptr || src == nullptr) return 0;
    dst->stringList = nullptr;
    u_int n = src->ZqTextStringList_len;
    if (n == 0) {
        ReleaseWireList(src);
        dst->numItems = 0;
        return 0;
    }
    char **strings = TakeStrings(src);
    if (strings == nullptr) return ZQ_ERROR_NO_MEMORY;
    dst->numItems = n;
    dst->stringList = strings;
    return 0;
}

int getLengthsCodeSet(ZQSessionControlBlock *session, int lengthsCodeSet) {
    if (lengthsCodeSet == -2 && session != nullptr) return session->wire.serverCodeSet;
    return lengthsCodeSet;
}

}  // extern "C"

namespace zqapi {

int PropListOut::Load(const ZQPropList *list, ZQStatusList *status) {
    return values_.Props(list, &wire_) ? 0 : values_.Report(status);
}

}  // namespace zqapi
