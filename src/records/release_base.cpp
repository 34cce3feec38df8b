// Release of the base records that are not plain lists: values and their pointed records,
// attachments, currency, properties, field values, entry-list rows and workflow connections.
// The lists are in list_release.cpp; every freed pointer member is left NULL.
#include <string.h>

#include <zq/release.h>

#include "records/list_shapes.h"
#include "records/release_internal.h"

using zq::records::FreeText;

extern "C" {

// dataType tells which pointer of the union is live, so it must still match what was stored when
// the value is released. Types that fall to default have nothing freed for them. The record is
// wiped last: with FALSE both dataType and the union become zero, so a second release finds a NULL
// pointer instead of the freed one.
void FreeZQValueStruct(ZQValueStruct *value, ZQBoolean freeStruct) {
    if (value == nullptr) return;
    switch (value->dataType) {
        case ZQ_DATA_TYPE_CHAR:
        case ZQ_DATA_TYPE_DIARY:
        case ZQ_DATA_TYPE_DECIMAL:
        case ZQ_DATA_TYPE_VIEW:
        case ZQ_DATA_TYPE_DISPLAY:
            // charVal, diaryVal and decimalVal share the one text pointer of the union.
            ZqRecordFree(value->u.charVal);
            break;
        case ZQ_DATA_TYPE_COORDS:
            // The list record is a block of its own that the value points to, hence TRUE: its
            // contents and the record go together. The arms below follow the same rule, and none
            // clears the pointer, because the end of the routine wipes or frees the value.
            FreeZQCoordList(value->u.coordListVal, TRUE);
            break;
        case ZQ_DATA_TYPE_BYTES:
            FreeZQByteList(value->u.byteListVal, TRUE);
            break;
        case ZQ_DATA_TYPE_ATTACH:
            FreeZQAttachStruct(value->u.attachVal, TRUE);
            break;
        case ZQ_DATA_TYPE_CURRENCY:
            FreeZQCurrencyStruct(value->u.currencyVal, TRUE);
            break;
        default:
            break;
    }
    if (freeStruct)
        ZqRecordFree(value);
    else
        memset(value, 0, sizeof *value);
}

// With FALSE the inner value ends zeroed, while the other members of the record keep their
// contents.
void FreeZQFieldValueStruct(ZQFieldValueStruct *value, ZQBoolean freeStruct) {
    if (value == nullptr) return;
    FreeZQValueStruct(&value->value, FALSE);
    if (freeStruct) ZqRecordFree(value);
}

void FreeZQPropStruct(ZQPropStruct *value, ZQBoolean freeStruct) {
    if (value == nullptr) return;
    FreeZQValueStruct(&value->value, FALSE);
    if (freeStruct)
        ZqRecordFree(value);
    else
        value->prop = 0;
}

void FreeZQEntryListFieldValueStruct(ZQEntryListFieldValueStruct *value, ZQBoolean freeStruct) {
    if (value == nullptr) return;
    // entryId lies inside the row and is released with FALSE; entryValues points to a separate
    // list record and takes TRUE. That pointer is then cleared by hand, since with FALSE the row
    // lives on and would keep an address already freed.
    FreeZQEntryIdList(&value->entryId, FALSE);
    FreeZQFieldValueList(value->entryValues, TRUE);
    value->entryValues = nullptr;
    if (freeStruct) ZqRecordFree(value);
}

void FreeZQWorkflowConnectStruct(ZQWorkflowConnectStruct *value, ZQBoolean freeStruct) {
    if (value == nullptr) return;
    if (value->type == ZQ_WORKFLOW_CONNECT_SCHEMA_LIST) {
        FreeZQNameList(value->u.schemaList, TRUE);
        value->u.schemaList = nullptr;
    }
    if (freeStruct)
        ZqRecordFree(value);
    else
        value->type = 0;
}

void FreeZQByteList(ZQByteList *value, ZQBoolean freeStruct) {
    if (value == nullptr) return;
    ZqRecordFree(value->bytes);
    value->numItems = 0;
    value->bytes = nullptr;
    if (freeStruct) ZqRecordFree(value);
}

void FreeZQBufStruct(ZQBufStruct *value, ZQBoolean freeStruct) {
    if (value == nullptr) return;
    ZqRecordFree(value->buffer);
    value->buffer = nullptr;
    value->bufSize = 0;
    if (freeStruct) ZqRecordFree(value);
}

void FreeZQLocStruct(ZQLocStruct *value, ZQBoolean freeStruct) {
    if (value == nullptr) return;
    // locType tells whether the union holds a buffer or a file name, so it is reset only after the
    // matching arm has been released.
    if (value->locType == ZQ_LOC_BUFFER)
        FreeZQBufStruct(&value->u.buf, FALSE);
    else if (value->locType == ZQ_LOC_FILENAME)
        FreeText(&value->u.filename);
    if (freeStruct)
        ZqRecordFree(value);
    else
        value->locType = 0;
}

void FreeZQAttachStruct(ZQAttachStruct *value, ZQBoolean freeStruct) {
    if (value == nullptr) return;
    FreeText(&value->name);
    FreeZQLocStruct(&value->loc, FALSE);
    // Returning here keeps the two size resets below from writing into the freed record.
    if (freeStruct) {
        ZqRecordFree(value);
        return;
    }
    value->origSize = 0;
    value->compSize = 0;
}

void FreeZQImageDataStruct(ZQImageDataStruct *value, ZQBoolean freeStruct) {
    if (value == nullptr) return;
    ZqRecordFree(value->bytes);
    value->bytes = nullptr;
    value->numItems = 0;
    if (freeStruct) ZqRecordFree(value);
}

void FreeZQFuncCurrencyStruct(ZQFuncCurrencyStruct *value, ZQBoolean freeStruct) {
    if (value == nullptr) return;
    FreeText(&value->value);
    if (freeStruct) ZqRecordFree(value);
}

void FreeZQCurrencyStruct(ZQCurrencyStruct *value, ZQBoolean freeStruct) {
    if (value == nullptr) return;
    FreeText(&value->value);
    FreeZQFuncCurrencyList(&value->funcList, FALSE);
    if (freeStruct) ZqRecordFree(value);
}

}  // extern "C"
