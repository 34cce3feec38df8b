// The multi-form query (procedure 171, protocol 17 on) over the entry store: the sources are
// forms, each under its alias; the rows are the combinations of their entries that every join
// qualifier and the WHERE qualifier accept (inner joins, whatever the join type); operands are
// field references through an alias and values; the rows are sorted, cut to the asked range, and
// answered as a compressed serialized list whose id line joins the row's entry ids with bars, whose
// field header is one 0 per selected field, and whose items are the selected values in order. A
// source of another kind, a grouping or a HAVING qualifier is answered with error 9982.
#include <algorithm>

#include "base/stack_room.h"
#include "zqtestd_serve.h"

namespace {

using namespace zqtestd;

// One combination: for each alias the entry id it takes.
using Row = std::map<std::string, std::pair<std::string, std::string>>;  // alias -> (form, id)

std::string Text(const char *buffer, size_t size) {
    return std::string(buffer, strnlen(buffer, size));
}

// The value an operand stands for in a row; false when it has none.
struct Value {
    ZqValueStruct v = {};
    bool owned = false;
    const ZqValueStruct *p = nullptr;
    Value() = default;
    Value(const Value &) = delete;
    ~Value() {
        if (owned)
            xdr_free(reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqValueStruct),
                     reinterpret_cast<char *>(&v));
    }
};

bool Field(const Row &row, const ZqMultiSchemaFieldIdStruct17 &f, Value *out) {
    auto it = row.find(Text(f.queryFromAlias, sizeof f.queryFromAlias));
    if (it == row.end()) return false;
    out->owned = StoredValueOf(it->second.first, it->second.second, f.fieldId, &out->v);
    out->p = out->owned ? &out->v : nullptr;
    return out->owned;
}

bool Operand(const Row &row, const ZqMultiSchemaFieldValueOrArithStruct17 &o, Value *out) {
    const auto &u = o.ZqMultiSchemaFieldValueOrArithStruct17_u;
    if (o.tag == 1) return Field(row, u.fieldId, out);
    if (o.tag == 2) {
        out->p = &u.value;
        return true;
    }
    return false;
}

// A level of the tree a time, as deep as the stack carries (as deep as it decoded).
bool Matches(const Row &row, const ZqMultiSchemaQualifierStruct17 *q, int depth = 0) {
    if (q == nullptr || q->operation == 0) return true;
    if (!zq::StackHasRoom()) return false;
    const auto &u = q->ZqMultiSchemaQualifierStruct17_u;
    switch (q->operation) {
        case 1:
            return Matches(row, u.andQual.operandLeft, depth + 1) &&
                   Matches(row, u.andQual.operandRight, depth + 1);
        case 2:
            return Matches(row, u.orQual.operandLeft, depth + 1) ||
                   Matches(row, u.orQual.operandRight, depth + 1);
        case 3:
            return !Matches(row, u.notQual, depth + 1);
        case 4: {
            Value a, b;
            if (u.relOp == nullptr || !Operand(row, u.relOp->operandLeft, &a) ||
                !Operand(row, u.relOp->operandRight, &b))
                return false;
            return RelationHolds(u.relOp->operation, *a.p, *b.p);
        }
        default:
            return false;
    }
}

// The rows of the sources, each source joined to the rows before it.
std::vector<Row> Rows(const ZqMultiSchemaFuncQueryFromList &from) {
    std::vector<Row> rows = {Row{}};
    for (u_int k = 0; k < from.ZqMultiSchemaFuncQueryFromList_len; ++k) {
        const ZqMultiSchemaFuncQueryFromStruct &source = from.ZqMultiSchemaFuncQueryFromList_val[k];
        std::string form = Text(source.schemaOrQuery.ZqMultiSchemaFuncQueryFromUnion_u.schemaName,
                                sizeof(ZqNameType8));
        std::string alias = Text(source.queryFromAlias, sizeof source.queryFromAlias);
        std::vector<Row> joined;
        for (const Row &row : rows) {
            for (const std::string &id : StoredIds(form)) {
                Row next = row;
                next[alias] = {form, id};
                if (Matches(next, source.joinQual)) joined.push_back(std::move(next));
            }
        }
        rows = std::move(joined);
    }
    return rows;
}

bool Supported(const ZqGetListEntryWithMultiSchemaFields17In &in) {
    for (u_int k = 0; k < in.queryFromList.ZqMultiSchemaFuncQueryFromList_len; ++k)
        if (in.queryFromList.ZqMultiSchemaFuncQueryFromList_val[k].schemaOrQuery.type != 0)
            return false;
    return in.groupBy.ZqMultiSchemaFieldIdList17_len == 0 && in.having.operation == 0;
}

std::string Answer(const ZqGetListEntryWithMultiSchemaFields17In &in) {
    std::vector<Row> rows = Rows(in.queryFromList);
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [&](const Row &r) { return !Matches(r, &in.qualifier); }),
               rows.end());
    const ZqMultiSchemaSortList17 &sort = in.sortList;
    for (u_int k = sort.ZqMultiSchemaSortList17_len; k-- > 0;) {
        const ZqMultiSchemaSortStruct17 &key = sort.ZqMultiSchemaSortList17_val[k];
        std::stable_sort(rows.begin(), rows.end(), [&](const Row &x, const Row &y) {
            Value a, b;
            bool ha = Field(x, key.fieldId, &a), hb = Field(y, key.fieldId, &b);
            if (!ha || !hb) return ha < hb;
            int c = CompareValues(*a.p, *b.p);
            return key.sortOrder == 2 ? c > 0 : c < 0 && c != -2;
        });
    }
    size_t matches = rows.size();
    size_t first = std::min<size_t>(in.firstRetrieve, rows.size());
    rows.erase(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(first));
    if (in.maxRetrieve > 0 && rows.size() > in.maxRetrieve) rows.resize(in.maxRetrieve);

    const ZqMultiSchemaFieldFuncList &fields = in.getListFields;
    std::string text = std::to_string(rows.size()) + "\n" + std::to_string(matches) + "\n" +
                       std::to_string(fields.ZqMultiSchemaFieldFuncList_len) + "\n";
    for (u_int f = 0; f < fields.ZqMultiSchemaFieldFuncList_len; ++f) text += "0\n";
    for (const Row &row : rows) {
        std::string ids;
        for (u_int k = 0; k < in.queryFromList.ZqMultiSchemaFuncQueryFromList_len; ++k) {
            const auto &source = in.queryFromList.ZqMultiSchemaFuncQueryFromList_val[k];
            if (k) ids += '|';
            ids += row.at(Text(source.queryFromAlias, sizeof source.queryFromAlias)).second;
        }
        text += ids + "\n";
        for (u_int f = 0; f < fields.ZqMultiSchemaFieldFuncList_len; ++f) {
            const ZqMultiSchemaFieldFuncStruct &ref = fields.ZqMultiSchemaFieldFuncList_val[f];
            ZqMultiSchemaFieldIdStruct17 plain;
            memcpy(plain.queryFromAlias, ref.queryFromAlias, sizeof plain.queryFromAlias);
            plain.fieldId = ref.fieldId;
            Value v;
            text += SerializedItem(Field(row, plain, &v) ? v.p : nullptr);
        }
    }
    return text;
}

bool ServeMultiSchemaQuery(void *a, void *r, Call &call) {
    auto *in = static_cast<ZqGetListEntryWithMultiSchemaFields17In *>(a);
    auto *out = static_cast<ZqStatusBuffer12Out *>(r);
    EchoControl(&in->control, &out->control);
    LogArgument(
        call, reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqGetListEntryWithMultiSchemaFields17In), in);
    if (!Supported(*in)) {
        SetStatus(&out->status, {Error(kMsgUnsupportedSource, "")}, call);
        return true;
    }
    int newId = 0;
    bool done = true;
    std::vector<char> piece = AnswerPiece(in->control.requestId, in->control.maxResponse, &newId,
                                          &done, [&] { return Answer(*in); });
    out->outputBuf.ZqGuardedBytes_len = static_cast<u_int>(piece.size());
    out->outputBuf.ZqGuardedBytes_val =
        piece.empty() ? nullptr : static_cast<char *>(malloc(piece.size()));
    if (!piece.empty()) memcpy(out->outputBuf.ZqGuardedBytes_val, piece.data(), piece.size());
    out->control.requestId = newId;
    out->control.done = done;
    SetStatus(&out->status, {}, call);
    return true;
}

const Procedure kMultiFormProcedures[] = {
    {ZQ_PROC(171, 17, 21, false, ZqGetListEntryWithMultiSchemaFields17In, ZqStatusBuffer12Out),
     ServeMultiSchemaQuery, kC12},
};
ZQTESTD_SERVES(kMultiFormProcedures);

}  // namespace
