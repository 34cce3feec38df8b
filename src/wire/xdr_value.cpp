// The converting routine of the value union, and the table that keeps the layout each decoded
// attachment was read in, so that freeing releases that layout whichever server is current.
#include <mutex>
#include <unordered_map>

#include "wire/value_union.h"
#include "wire/xdr_primitives.h"

namespace {

struct Converting {
    static bool_t String(XDR *xdrs, char **p) { return Zq_xdr_string(xdrs, p, ~0u); }
    static bool_t Pointer(XDR *xdrs, char **p, u_int size, xdrproc_t proc) {
        return Zq_xdr_pointer(xdrs, p, size, proc);
    }
    static int ProtocolVersion() { return Zq_xdr_server_protocol_vers(); }
    static constexpr auto AttachStruct6 = xdr_ZqAttachStruct6;
    static constexpr auto AttachStruct8 = xdr_ZqAttachStruct8;
    static constexpr auto AttachStruct11 = xdr_ZqAttachStruct11;
    static constexpr auto ByteList = xdr_ZqByteList;
    static constexpr auto CurrencyStruct = xdr_ZqCurrencyStruct;
    static constexpr auto CoordList = xdr_ZqCoordList;
};

std::mutex gLayoutMutex;
std::unordered_map<const void *, unsigned int> &Layouts() {
    static auto *table = new std::unordered_map<const void *, unsigned int>;
    return *table;
}

}  // namespace

extern "C" {

void ZqWireRememberAttachLayout(const void *attachment, unsigned int layout) {
    std::lock_guard<std::mutex> lock(gLayoutMutex);
    Layouts()[attachment] = layout;
}

unsigned int ZqWireTakeAttachLayout(const void *attachment) {
    std::lock_guard<std::mutex> lock(gLayoutMutex);
    auto it = Layouts().find(attachment);
    if (it == Layouts().end()) return 0;
    unsigned int layout = it->second;
    Layouts().erase(it);
    return layout;
}

bool_t xdr_ZqValueStruct(XDR *xdrs, ZqValueStruct *objp) {
    return zqwire::ValueStructRoutine<Converting>(xdrs, objp);
}

}  // extern "C"
