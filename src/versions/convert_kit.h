// The few shapes every converter and deep copy of this layer repeats: a duplicated string, a new
// node, a counted list copied element by element, and the release of a half-built record. Relies
// on the records layer's counted heap calls and on xdr_free of the generated routines.
#ifndef ZQ_VERSIONS_CONVERT_KIT_H
#define ZQ_VERSIONS_CONVERT_KIT_H

#include <string.h>

#include <initializer_list>
#include <utility>

#include <rpc/rpc.h>

#include "base/record_alloc.h"
#include "base/stack_room.h"
#include "versions/converters.h"

namespace zqconv {

// Releases what a record holds through its routine and leaves it zeroed.
template <class T>
void Release(xdrproc_t proc, T *record) {
    xdr_free(proc, reinterpret_cast<char *>(record));
    memset(static_cast<void *>(record), 0, sizeof(T));
}

template <class R, class T>
xdrproc_t Proc(R (*routine)(XDR *, T *)) {
    return reinterpret_cast<xdrproc_t>(routine);
}

// A copy of src in *dst (NULL stays NULL); 0 or 300.
inline int DupString(char **dst, const char *src, int noMemory = ZQ_CONV_NO_MEMORY) {
    *dst = nullptr;
    if (src == nullptr) return 0;
    *dst = ZqRecordStrdup(src);
    return *dst ? 0 : noMemory;
}

// Strings of a record, duplicated in member order; the first failure is returned (the strings
// not yet reached stay NULL).
inline int DupStrings(std::initializer_list<std::pair<char **, const char *>> members) {
    for (auto [dst, src] : members) *dst = nullptr;
    for (auto [dst, src] : members) {
        int rc = DupString(dst, src);
        if (rc != 0) return rc;
    }
    return 0;
}

// A new string holding the text of a fixed field of size bytes, bounded by the field.
inline int DupField(char **dst, const char *field, size_t size) {
    size_t len = strnlen(field, size);
    char *text = static_cast<char *>(ZqRecordMalloc(len + 1));
    *dst = text;
    if (text == nullptr) return ZQ_CONV_NO_MEMORY;
    memcpy(text, field, len);
    text[len] = '\0';
    return 0;
}

// A new zeroed node filled by copy(node, src); a NULL source gives 233 (nothing allocated).
template <class T, class Copy>
int NewNode(T **dst, const T *src, Copy copy, int noMemory = ZQ_CONV_NO_MEMORY) {
    *dst = nullptr;
    if (src == nullptr) return ZQ_CONV_NULL_RECORD;
    T *node = static_cast<T *>(ZqRecordCalloc(1, sizeof(T)));
    if (node == nullptr) return noMemory;
    int rc = copy(node, src);
    if (rc != 0) {
        ZqRecordFree(node);  // copy left it empty
        return rc;
    }
    *dst = node;
    return 0;
}

// A new node only when the source has one.
template <class T, class Copy>
int NewNodeIf(T **dst, const T *src, Copy copy, int noMemory = ZQ_CONV_NO_MEMORY) {
    *dst = nullptr;
    return src ? NewNode(dst, src, copy, noMemory) : 0;
}

// Copies or converts a counted array element by element; on the first failure the elements
// done so far are released with elemProc and the list is left empty. An empty source gives an
// empty list.
template <class E, class S, class Copy>
int CopyArray(u_int *dstLen, E **dstVal, u_int srcLen, const S *srcVal, Copy copy,
              xdrproc_t elemProc, int noMemory = ZQ_CONV_NO_MEMORY) {
    *dstLen = 0;
    *dstVal = nullptr;
    if (srcLen == 0 || srcVal == nullptr) return 0;
    E *array = static_cast<E *>(ZqRecordCalloc(srcLen, sizeof(E)));
    if (array == nullptr) return noMemory;
    for (u_int i = 0; i < srcLen; ++i) {
        int rc = copy(&array[i], &srcVal[i]);
        if (rc != 0) {
            for (u_int j = 0; j < i; ++j) xdr_free(elemProc, reinterpret_cast<char *>(&array[j]));
            ZqRecordFree(array);
            return rc;
        }
    }
    *dstVal = array;
    *dstLen = srcLen;
    return 0;
}

// An array of plain items (no storage of their own) copied as one block.
template <class E>
int CopyPlainArray(u_int *dstLen, E **dstVal, u_int srcLen, const E *srcVal) {
    *dstLen = 0;
    *dstVal = nullptr;
    if (srcLen == 0 || srcVal == nullptr) return 0;
    E *array = static_cast<E *>(ZqRecordMemdup(srcVal, size_t{srcLen} * sizeof(E)));
    if (array == nullptr) return ZQ_CONV_NO_MEMORY;
    *dstVal = array;
    *dstLen = srcLen;
    return 0;
}

}  // namespace zqconv

#endif
