// Deep copies of the base records that are not plain lists: values with their pointed byte
// lists, attachments, currencies and coordinates, field values, properties, display instances
// and workflow connections. A failed copy releases its partial work before it returns 300.
#include <string.h>

#include "records/copy.h"
#include "records/list_shapes.h"
#include "records/release_internal.h"

using zq::records::CopyPointed;
using zq::records::CopyText;

namespace {

constexpr int kNoMemory = ZQ_ERROR_COPY_NO_MEMORY;

// Copies n bytes into a new block; no bytes give a NULL block.
int CopyBytes(unsigned char **member, const unsigned char *src, size_t n) {
    *member = nullptr;
    // An empty source is no error: the member stays NULL and the result is 0, so callers look at
    // the pointer, not the result, to learn whether bytes exist.
    if (n == 0 || src == nullptr) return 0;
    *member = static_cast<unsigned char *>(ZqRecordMemdup(src, n));
    return *member ? 0 : kNoMemory;
}

int CopyAttach(ZQAttachStruct *des, const ZQAttachStruct *src) {
    memset(des, 0, sizeof *des);
    des->origSize = src->origSize;
    des->compSize = src->compSize;
    // The name is the first block allocated, so its failure needs no release; only the sizes set
    // above stay in des.
    int rc = CopyText(&des->name, src->name);
    if (rc != 0) return rc;
    const ZQLocStruct &loc = src->loc;
    // A buffer location counts only with both a pointer and a positive size. One with bufSize 0
    // also fails the filename test, so des->loc keeps the zeros from the start.
    if (loc.locType == ZQ_LOC_BUFFER && loc.u.buf.buffer != nullptr && loc.u.buf.bufSize > 0) {
        des->loc.locType = ZQ_LOC_BUFFER;
        des->loc.u.buf.bufSize = loc.u.buf.bufSize;
        rc = CopyBytes(&des->loc.u.buf.buffer, loc.u.buf.buffer, loc.u.buf.bufSize);
    } else if (loc.locType == ZQ_LOC_FILENAME && loc.u.filename != nullptr) {
        des->loc.locType = ZQ_LOC_FILENAME;
        rc = CopyText(&des->loc.u.filename, loc.u.filename);
    }
    // Any other location is stored as none: locType 0 and an empty buffer.
    if (rc != 0) {
        // The name may already be copied and has to be released with the location. FALSE keeps des
        // itself, which belongs to the caller, and the clearing then removes the freed pointers.
        FreeZQAttachStruct(des, FALSE);
        memset(des, 0, sizeof *des);
    }
    return rc;
}

int CopyCoordList(ZQCoordList *des, const ZQCoordList *src) {
    return zq::records::CopyFlatList<&ZQCoordList::coords>(
        des, src, zq::records::Capacity::kExactZeroed, zq::records::NullForm::kN);
}

}  // namespace

extern "C" {

int CopyZQByteList(ZQByteList *des, const ZQByteList *src) {
    if (des == nullptr) return 0;
    if (src == nullptr) {
        memset(des, 0, sizeof *des);
        return 0;
    }
    *des = *src;
    // The assignment left the source's block in des->bytes. CopyBytes overwrites that pointer
    // first, so the two records do not share it after this call, even on failure.
    int rc = CopyBytes(&des->bytes, src->bytes, src->bytes ? src->numItems : 0);
    if (rc != 0 || des->bytes == nullptr) des->numItems = 0;
    return rc;
}

int CopyZQImageDataStruct(ZQImageDataStruct *des, const ZQImageDataStruct *src) {
    if (des == nullptr) return 0;
    if (src == nullptr) {
        memset(des, 0, sizeof *des);
        return 0;
    }
    int rc = CopyBytes(&des->bytes, src->bytes, src->bytes ? src->numItems : 0);
    // The count follows the block actually made: a source with numItems 10 and NULL bytes gives 0,
    // and so does a failed copy.
    des->numItems = des->bytes ? src->numItems : 0;
    return rc;
}

// The assignment is the whole copy for types that hold no pointer; for the others it leaves the
// source's pointer in the union, and the switch must replace it with a new block. A new pointer
// type needs its own case, or both records would own one block. A NULL src leaves des untouched.
int CopyZQValueStruct(ZQValueStruct *des, const ZQValueStruct *src) {
    if (des == nullptr || src == nullptr) return 0;
    *des = *src;
    switch (src->dataType) {
        case ZQ_DATA_TYPE_CHAR:
        case ZQ_DATA_TYPE_DIARY:
        case ZQ_DATA_TYPE_DECIMAL:
        case ZQ_DATA_TYPE_VIEW:
        case ZQ_DATA_TYPE_DISPLAY:
            return CopyText(&des->u.charVal, src->u.charVal);
        case ZQ_DATA_TYPE_BYTES:
            return CopyPointed(&des->u.byteListVal, src->u.byteListVal, CopyZQByteList);
        case ZQ_DATA_TYPE_ATTACH:
            return CopyPointed(&des->u.attachVal, src->u.attachVal, CopyAttach);
        case ZQ_DATA_TYPE_CURRENCY:
            return CopyPointed(&des->u.currencyVal, src->u.currencyVal, CopyZQCurrencyStruct);
        case ZQ_DATA_TYPE_COORDS:
            return CopyPointed(&des->u.coordListVal, src->u.coordListVal, CopyCoordList);
        default:
            return 0;
    }
}

int CopyZQFieldValueStruct(ZQFieldValueStruct *des, const ZQFieldValueStruct *src) {
    if (des == nullptr || src == nullptr) return 0;
    memset(des, 0, sizeof *des);
    des->fieldId = src->fieldId;
    int rc = CopyZQValueStruct(&des->value, &src->value);
    // Only the value can own memory here, so clearing is enough and also drops the field id.
    if (rc != 0) memset(des, 0, sizeof *des);
    return rc;
}

int CopyZQPropStruct(ZQPropStruct *des, const ZQPropStruct *src) {
    if (des == nullptr || src == nullptr) return 0;
    des->prop = src->prop;
    int rc = CopyZQValueStruct(&des->value, &src->value);
    if (rc != 0) memset(des, 0, sizeof *des);
    return rc;
}

int CopyZQDisplayInstanceStruct(ZQDisplayInstanceStruct *des, const ZQDisplayInstanceStruct *src) {
    if (des == nullptr || src == nullptr) return 0;
    des->vui = src->vui;
    int rc = CopyZQPropList(&des->props, &src->props);
    if (rc != 0) memset(des, 0, sizeof *des);
    return rc;
}

// The common properties are copied also when the list has no instance: they are the record's
// data as much as the instances are.
int CopyZQDisplayInstanceList(ZQDisplayInstanceList *des, const ZQDisplayInstanceList *src) {
    if (des == nullptr || src == nullptr) return 0;
    memset(des, 0, sizeof *des);
    int rc = CopyZQPropList(&des->commonProps, &src->commonProps);
    if (rc != 0) return rc;
    if (src->numItems == 0 || src->dInstanceList == nullptr) return 0;
    des->dInstanceList = static_cast<ZQDisplayInstanceStruct *>(
        ZqRecordCalloc(src->numItems, sizeof(ZQDisplayInstanceStruct)));
    if (des->dInstanceList == nullptr) rc = kNoMemory;
    // When the array could not be allocated rc is already set, so the loop is skipped and the
    // release below still frees the common properties.
    for (unsigned i = 0; rc == 0 && i < src->numItems; ++i) {
        rc = CopyZQDisplayInstanceStruct(&des->dInstanceList[i], &src->dInstanceList[i]);
        // Counts finished items only. If the third of four fails, numItems is 2 and the release
        // does not count the failed one, which has cleared itself.
        if (rc == 0) des->numItems = i + 1;
    }
    if (rc != 0) {
        FreeZQDisplayInstanceList(des, FALSE);
        memset(des, 0, sizeof *des);
    }
    return rc;
}

int CopyZQFuncCurrencyStruct(ZQFuncCurrencyStruct *des, const ZQFuncCurrencyStruct *src) {
    if (des == nullptr) return 0;
    if (src == nullptr) {
        memset(des, 0, sizeof *des);
        return 0;
    }
    memcpy(des->currencyCode, src->currencyCode, sizeof des->currencyCode);
    return CopyText(&des->value, src->value);
}

int CopyZQCurrencyStruct(ZQCurrencyStruct *des, const ZQCurrencyStruct *src) {
    if (des == nullptr) return 0;
    if (src == nullptr) {
        memset(des, 0, sizeof *des);
        return 0;
    }
    *des = *src;
    int rc = CopyText(&des->value, src->value);
    if (rc == 0) rc = CopyZQFuncCurrencyList(&des->funcList, &src->funcList);
    if (rc != 0) {
        // Only value is freed, not the whole record: if the text copy failed, funcList still holds
        // the source's pointer, which a full release could free.
        ZqRecordFree(des->value);
        memset(des, 0, sizeof *des);
    }
    return rc;
}

int CopyZQWorkflowConnectStruct(ZQWorkflowConnectStruct *des, const ZQWorkflowConnectStruct *src) {
    if (des == nullptr) return 0;
    if (src == nullptr) {
        memset(des, 0, sizeof *des);
        return 0;
    }
    *des = *src;
    // Other types are done with the assignment; only the schema list is a pointer that needs its
    // own block.
    if (src->type != ZQ_WORKFLOW_CONNECT_SCHEMA_LIST) return 0;
    return CopyPointed(&des->u.schemaList, src->u.schemaList, CopyZQNameList);
}

}  // extern "C"
