// The XML companion's reader on arbitrary documents: parsing, listing and reading every kind of
// object and entry call must give a result and a status, never a crash or a leak.
#include <zq/zq.h>
#include <zqxmlutil.h>

#include <cstdint>
#include <string>

#include "records/release_internal.h"

namespace {

// Every record released in this target is a local variable, so FALSE is passed: the contents go,
// the struct itself stays. The caller reuses the same status list for its next calls.
void Clear(ZQStatusList *status) {
    FreeZQStatusList(status, FALSE);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::string text(reinterpret_cast<const char *>(data), size);
    // The document is handed over as a bare pointer without a length, so it ends at the first NUL:
    // the bytes "<a>", NUL, "<b>" are read as "<a>" alone. The text must outlive the last call
    // that takes the input, near the end of the function.
    ZQXMLInputDoc in = {ZQ_XML_DOC_CHAR_STR, {const_cast<char *>(text.c_str())}};
    ZQStatusList status = {0, nullptr};
    ZQXMLParserHandle handle = {nullptr};
    InitXMLParser(&status);
    CreateXMLParserHandle(&handle, &status);
    ZQObjectInfoList objects = {0, nullptr};
    // Works on the raw document before it is parsed; the result is ignored, and the list starts
    // empty so that it can be released whatever came back.
    GetListXMLObjects(&handle, &in, &objects, &status);
    FreeZQObjectInfoList(&objects, FALSE);
    Clear(&status);
    ZQXMLParsedStream stream = {nullptr};
    ZQStructItemList parsed = {0, nullptr};
    // Results 0 and 1 go on to the readers, 2 and above skip them. Stream and item list start
    // empty because their release below runs in both cases.
    if (ParseXMLDocument(&handle, &in, nullptr, &stream, &parsed, nullptr, &status) < 2) {
        for (unsigned int i = 0; i < parsed.numItems; ++i) {
            // Borrowed from the item list, which is therefore released only after the loop. The
            // item's kind is not looked at: each name goes to all ten readers, so a document with
            // one filter and one menu makes 20 calls, most of them for the wrong kind.
            char *name = parsed.structItemList[i].name;
            // Every output NULL: the reader fills its own record and releases it whole.
            GetSchemaFromXML(&stream, name, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                             nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                             nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                             &status);
            GetFilterFromXML(&stream, name, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                             nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                             nullptr, nullptr, nullptr, nullptr, &status);
            GetActiveLinkFromXML(&stream, name, nullptr, nullptr, nullptr, nullptr, nullptr,
                                 nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                 nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                 nullptr, nullptr, nullptr, &status);
            GetEscalationFromXML(&stream, name, nullptr, nullptr, nullptr, nullptr, nullptr,
                                 nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                 nullptr, nullptr, nullptr, &status);
            GetContainerFromXML(&stream, name, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                nullptr, nullptr, nullptr, nullptr, nullptr, &status);
            // Unlike the other readers, this one gets a real output record. It is zeroed for each
            // item, as the release that follows runs even when the read fails.
            ZQCharMenuStruct menu = {};
            GetMenuFromXML(&stream, name, nullptr, nullptr, &menu, nullptr, nullptr, nullptr,
                           nullptr, nullptr, nullptr, nullptr, &status);
            FreeZQCharMenuStruct(&menu, FALSE);
            GetVUIFromXML(&stream, name, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                          nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &status);
            GetFieldFromXML(&stream, name, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr, nullptr, nullptr, nullptr, &status);
            GetImageFromXML(&stream, name, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr, nullptr, nullptr, &status);
            GetDSOMappingFromXML(&stream, name, nullptr, nullptr, nullptr, nullptr, nullptr,
                                 nullptr, nullptr, nullptr, nullptr, nullptr, &status);
            // Keeps the messages of one name from carrying over to the next.
            Clear(&status);
        }
    }
    FreeZQStructItemList(&parsed, FALSE);
    FreeZQXMLParsedStreamInternal(&stream, FALSE);
    // This call and the two after it take the raw document, not the parsed stream, so they also
    // run on text the parser turned down.
    ZQComplexEntryCreate tree = {};
    GetComplexEntryCreateFromXML(&in, &tree, &status);
    FreeZQComplexEntryCreate(&tree, FALSE);
    ZQNameType schema;
    PullSetEntryFromXML(&in, schema, nullptr, nullptr, nullptr, nullptr, &status);
    PullGetListEntryFromXML(&in, schema, nullptr, nullptr, nullptr, nullptr, nullptr, &status);
    Clear(&status);
    FreeZQXMLParserHandleInternal(&handle, FALSE);
    return 0;
}
