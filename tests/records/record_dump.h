// Test helper: writes a record out as text, member by member (only the counted items of a
// list, never its spare capacity), and collects every owned block it passes. Two records are
// equal field by field when their texts are equal; a deep copy shares no block with its
// source when the two block sets are disjoint.
#pragma once

#include <set>
#include <sstream>
#include <string>

#include <zq/release.h>

namespace zqtest {

struct Dump {
    std::ostringstream out;
    std::set<const void *> blocks;

    void Block(const void *p) {
        if (p) blocks.insert(p);
    }
    void Text(const char *name, const char *s) {
        Block(s);
        out << name << '=' << (s ? '"' + std::string(s) + '"' : std::string("NULL")) << ';';
    }
    template <typename T>
    void Num(const char *name, T v) {
        out << name << '=' << +v << ';';
    }
    void Bytes(const char *name, const unsigned char *p, size_t n) {
        Block(p);
        out << name << "=[";
        for (size_t i = 0; p && i < n; ++i) out << +p[i] << ',';
        out << (p ? "]" : "NULL]") << ';';
    }
    void Open(const char *name) { out << name << '{'; }
    void Close() { out << '}'; }
    std::string str() const { return out.str(); }
};

// Lists: the count, then each item.
template <typename Item, typename F>
void DumpItems(Dump &d, const char *name, long count, const Item *items, F each) {
    d.Block(items);
    d.Open(name);
    d.Num("n", count);
    for (long i = 0; items && i < count; ++i) each(d, items[i]);
    d.Close();
}

inline void DumpName(Dump &d, const char *name, const char *fixed) {
    d.out << name << "='" << fixed << "';";
}

void D(Dump &d, const ZQValueStruct &v);
void D(Dump &d, const ZQValueList &v);
void D(Dump &d, const ZQPropList &v);
void D(Dump &d, const ZQFieldValueList &v);
void D(Dump &d, const ZQCurrencyStruct &v);
void D(Dump &d, const ZQNameList &v);
void D(Dump &d, const ZQInternalIdList &v);
void D(Dump &d, const ZQEntryIdList &v);
void D(Dump &d, const ZQDisplayInstanceList &v);
void D(Dump &d, const ZQEntryListFieldValueList &v);
void D(Dump &d, const ZQTextStringList &v);
void D(Dump &d, const ZQStatusList &v);
void D(Dump &d, const ZQWorkflowConnectStruct &v);
void D(Dump &d, const ZQQualifierStruct &v);
void D(Dump &d, const ZQFieldValueOrArithStruct &v);
void D(Dump &d, const ZQMultiSchemaQueryFromList &v);
void D(Dump &d, const ZQMultiSchemaFuncQueryFromList &v);
void D(Dump &d, const ZQMultiSchemaQualifierStruct &v);
void D(Dump &d, const ZQMultiSchemaFuncQualifierStruct &v);
void D(Dump &d, const ZQMultiSchemaValueSetFuncQueryStruct &v);
void D(Dump &d, const ZQAssignStruct &v);
void D(Dump &d, const ZQFieldAssignList &v);
void D(Dump &d, const ZQFilterActionList &v);
void D(Dump &d, const ZQActiveLinkActionList &v);
void D(Dump &d, const ZQFieldLimitStruct &v);
void D(Dump &d, const ZQCharMenuStruct &v);
void D(Dump &d, const ZQFieldInfoStruct &v);
void D(Dump &d, const ZQExportFieldInfoStruct &v);
void D(Dump &d, const ZQFieldInfoList &v);
void D(Dump &d, const ZQExportFieldInfoList &v);
void D(Dump &d, const ZQVuiInfoList &v);
void D(Dump &d, const ZQReferenceList &v);
void D(Dump &d, const ZQSupportFileInfoList &v);
void D(Dump &d, const ZQStructItemList &v);
void D(Dump &d, const ZQObjectInfoList &v);
void D(Dump &d, const ZQArchiveInfoStruct &v);
void D(Dump &d, const ZQAuditInfoStruct &v);
void D(Dump &d, const ZQAssociationsToFollowInfoStruct &v);
void D(Dump &d, const ZQCompoundSchema &v);
void D(Dump &d, const ZQPermissionListList &v);

template <typename T>
Dump DumpOf(const T &v) {
    Dump d;
    D(d, v);
    return d;
}

}  // namespace zqtest
