// Result printers of entry results: lists of value lists and field-value lists, entry lists with
// and without field values, entry blocks, bulk-entry results and statistics results. Built on the
// value printers; entries joined from several forms print their ids joined by a vertical bar.
#include <string>

#include "recorder/recorder.h"

namespace {

std::string JoinedIds(const ZQEntryIdList &ids) {
    std::string text;
    unsigned n = ids.entryIdList ? ids.numItems : 0;
    for (unsigned i = 0; i < n; ++i) {
        if (i > 0) text += '|';
        text += ids.entryIdList[i];
    }
    return text;
}

bool HasIds(const ZQEntryIdList &ids) {
    return ids.entryIdList != nullptr && ids.numItems > 0;
}

// A list's title with its count, then each item.
template <typename List, typename Item, typename Print>
void Titled(const char *title, const List *list, Item *List::*items, Print print) {
    unsigned n = list && list->*items ? list->numItems : 0;
    ZQAPIPrint(title, n);
    for (unsigned i = 0; i < n; ++i) print((list->*items)[i]);
}

}  // namespace

extern "C" {

void ZQAPIPrintResZQValueListList(const ZQValueListList *value) {
    Titled("Value List List: %u items\n", value, &ZQValueListList::valueListList,
           [](const ZQValueList &l) { ZQAPIPrintResZQValueList("   ", &l); });
}

void ZQAPIPrintResZQFieldValueListList(const ZQFieldValueListList *value) {
    Titled("Field Value List List: %u items\n", value, &ZQFieldValueListList::valueListList,
           [](const ZQFieldValueList &l) { ZQAPIPrintResZQFieldValueList("   ", &l); });
}

void ZQAPIPrintResZQEntryListStruct(const ZQEntryListStruct *value) {
    if (value == nullptr) return;
    ZQAPIPrint("   Entry List Struct:\n");
    if (!HasIds(value->entryId)) return;
    ZQAPIPrint("      Entry Id: %s\n", JoinedIds(value->entryId).c_str());
    ZQAPIPrintResChar("      Short Description:", value->shortDesc);
}

void ZQAPIPrintResZQEntryListList(const ZQEntryListList *value) {
    Titled("Entry List List: %u items\n", value, &ZQEntryListList::entryList,
           [](const ZQEntryListStruct &e) { ZQAPIPrintResZQEntryListStruct(&e); });
}

void ZQAPIPrintResZQEntryListFieldValueStruct(const ZQEntryListFieldValueStruct *value) {
    if (value == nullptr) return;
    ZQAPIPrint("Entry List Struct:\n");
    if (HasIds(value->entryId)) ZQAPIPrint("   Entry Id: %s\n", JoinedIds(value->entryId).c_str());
    ZQAPIPrint("   Entry Field/Value List:\n");
    ZQAPIPrintResZQFieldValueList("   ", value->entryValues);
}

void ZQAPIPrintResZQEntryListFieldValueList(const ZQEntryListFieldValueList *value) {
    Titled(
        "Entry List Field Value List: %u items\n", value, &ZQEntryListFieldValueList::entryList,
        [](const ZQEntryListFieldValueStruct &e) { ZQAPIPrintResZQEntryListFieldValueStruct(&e); });
}

void ZQAPIPrintResZQEntryBlockList(const ZQEntryBlockList *value) {
    Titled("Entry Block List: %u items\n", value, &ZQEntryBlockList::entryBlockList,
           [](const ZQEntryBlockStruct &b) {
               ZQAPIPrint("Entry Block:\n");
               ZQAPIPrint("   Block size: %d\n", static_cast<int>(b.blockSize));
           });
}

void ZQAPIPrintZQBulkEntryReturnList(const ZQBulkEntryReturnList *value) {
    if (value == nullptr) return;
    Titled("Bulk Entry Result List : %u items\n", value, &ZQBulkEntryReturnList::entryReturnList,
           [](const ZQBulkEntryReturn &r) {
               ZQAPIPrint("   Entry Call Type : %u\n", r.entryCallType);
               const char *indent = "      ";
               switch (r.entryCallType) {
                   case 1:
                   case 4: {
                       const ZQEntryReturn &e =
                           r.entryCallType == 1 ? r.u.createEntryReturn : r.u.mergeEntryReturn;
                       ZQAPIPrint("      Entry id: %s\n", e.entryId);
                       ZQAPIPrintResZQStatusListIndent(indent, &e.status);
                       break;
                   }
                   case 2:
                       ZQAPIPrintResZQStatusListIndent(indent, &r.u.setEntryReturn);
                       break;
                   case 3:
                       ZQAPIPrintResZQStatusListIndent(indent, &r.u.deleteEntryReturn);
                       break;
                   case 7:
                       ZQAPIPrintResZQStatusListIndent(indent, &r.u.xmlDeleteEntryReturn);
                       break;
                   case 5:
                   case 6: {
                       const ZQXMLEntryReturn &x =
                           r.entryCallType == 5 ? r.u.xmlCreateEntryReturn : r.u.xmlSetEntryReturn;
                       ZQAPIPrint("      %s\n", x.outputDoc ? x.outputDoc : "");
                       ZQAPIPrintResZQStatusListIndent(indent, &x.status);
                       break;
                   }
                   default:
                       break;
               }
           });
}

void ZQAPIPrintResZQStatisticsResultList(const char *header, const ZQStatisticsResultList *value) {
    std::string in = header ? header : "";
    std::string nested = in.size() < 40 ? in + "   " : std::string();
    std::string title = in + "Statistics Result List: %u items\n";
    Titled(title.c_str(), value, &ZQStatisticsResultList::resultList,
           [&](const ZQStatisticsResultStruct &r) {
               unsigned n = r.groupByValues.valueList ? r.groupByValues.numItems : 0;
               for (unsigned i = 0; i < n; ++i)
                   ZQAPIPrintResZQValueStruct(
                       (nested + (i == 0 ? "Grouped by " : " then by ")).c_str(),
                       &r.groupByValues.valueList[i]);
               ZQAPIPrintResZQValueStruct((nested + "   Stat ").c_str(), &r.result);
           });
}

// A field value of field 15 is a status history; it is printed as its stored text here, as the
// value printer does, until the history decoder comes with the text encoders and decoders.
void ZQAPIPrintResZQMultiSchemaFieldFuncValueListList(
    const ZQMultiSchemaFieldFuncValueListList *value) {
    Titled("Multi Schema Field Func Value List List: %u items\n", value,
           &ZQMultiSchemaFieldFuncValueListList::listPtr,
           [](const ZQMultiSchemaFieldFuncValueList &l) {
               Titled("Multi Schema Field Func Value List: %u items\n", &l,
                      &ZQMultiSchemaFieldFuncValueList::listPtr,
                      [](const ZQMultiSchemaFieldFuncValueStruct &v) {
                          ZQAPIPrint("Multi Schema Field Func Value Struct:\n");
                          ZQAPIPrint("   Entry Result Set: %s\n", v.fieldId.queryFromAlias);
                          ZQAPIPrint("   Entry ID: %d\n", static_cast<int>(v.fieldId.fieldId));
                          ZQAPIPrint("   Func ID: %d\n", static_cast<int>(v.fieldId.funcId));
                          ZQAPIPrint("   Entry Field/Value List:\n");
                          ZQAPIPrintResZQValueStruct("", &v.value);
                      });
           });
}

}  // extern "C"
