// Field references of a qualification text rewritten into ids (so that the text survives a
// change of labels or language) or into the labels of the current view (to show a stored text),
// everything else left as it stands. References resolve as the parser resolves them.
#include <stdlib.h>
#include <string.h>

#include <string>

#include <zq/messages.h>
#include <zq/release.h>

#include "query/parse_internal.h"
#include "query/query.h"

namespace {

// A linear search by id. A null field list counts as empty, so every lookup then gives null. The
// result points into the schema's own list and must not be freed or outlive it.
const UIFieldStruct *FieldWithId(const SchemaInfoRec *schema, ZQInternalId id) {
    const UIFieldStructList *list = schema->fieldList;
    for (unsigned i = 0; list && i < list->numItems; ++i)
        if (list->fieldList[i].id == id) return &list->fieldList[i];
    return nullptr;
}

// Doubles each apostrophe but adds no outer quotes, since the caller puts those around the whole
// reference. The label Bob's becomes Bob''s, so its apostrophe cannot be read as the closing
// quote.
std::string Quoted(const char *text) {
    std::string out;
    for (const char *p = text; *p; ++p) {
        out += *p;
        if (*p == '\'') out += '\'';
    }
    return out;
}

// Accepts a null field: without a field, or with an empty label in the current view, the decimal
// id is written instead.
std::string LabelOf(const UIFieldStruct *f, ZQInternalId id) {
    return f && f->curVUILabel[0] ? Quoted(f->curVUILabel) : std::to_string(id);
}

// The canonical text of a resolved reference, without the enclosing " '" and "'"; empty when
// the reference names a field id that is not in the list (written back as it stood).
bool Canonical(const SchemaInfoRec *schema, const ZQFieldValueOrArithStruct &o, bool ids,
               std::string *out) {
    const ZqParserWords *words = ZqParserWordsGet();
    switch (o.tag) {
        case ZQ_FIELD: {
            const UIFieldStruct *f = FieldWithId(schema, o.u.fieldId);
            // Only a plain field gives up when its id is unknown. The currency and status history
            // cases below go on with a null field, for which LabelOf writes the number.
            if (f == nullptr) return false;
            *out = ids ? std::to_string(o.u.fieldId) : LabelOf(f, o.u.fieldId);
            return true;
        }
        case ZQ_CURRENCY_FLD: {
            const ZQCurrencyPartStruct *c = o.u.currencyField;
            const UIFieldStruct *f = FieldWithId(schema, c->fieldId);
            // Part 4 is written with its currency code in both directions: field 700 with code USD
            // gives 700.USD as ids. Other parts are written by number in the id form and by word
            // in the label form.
            if (c->partTag == 4) {
                *out = (ids ? std::to_string(c->fieldId) : LabelOf(f, c->fieldId)) + "." +
                       c->currencyCode;
            } else if (ids) {
                *out = std::to_string(c->fieldId) + "." + std::to_string(c->partTag);
            } else {
                *out = LabelOf(f, c->fieldId);
                // Tags 1 to 3 index the word array from 0, so tag 2 takes currencyParts[1]. With
                // another tag the label stands alone, without a suffix.
                if (c->partTag >= 1 && c->partTag <= 3)
                    *out += std::string(".") + words->currencyParts[c->partTag - 1];
            }
            return true;
        }
        case ZQ_STAT_HISTORY: {
            const ZQStatHistoryValue &h = o.u.statHistory;
            if (ids) {
                *out = std::to_string(ZQ_FIELD_ID_STATUS_HISTORY) + "." +
                       std::to_string(h.enumVal) + "." + std::to_string(h.userOrTime);
                return true;
            }
            const UIFieldStruct *status = FieldWithId(schema, ZQ_FIELD_ID_STATUS);
            // The name of the state comes from the status field's defaults, not from the history
            // field. If no node carries this value, the loop ends on null and the number is
            // written.
            const MultiDefaultNode *n = status ? status->multiDefaults : nullptr;
            while (n && n->defaultId != h.enumVal) n = n->next;
            *out = LabelOf(FieldWithId(schema, ZQ_FIELD_ID_STATUS_HISTORY),
                           ZQ_FIELD_ID_STATUS_HISTORY) +
                   "." + (n ? Quoted(n->defaultVal) : std::to_string(h.enumVal)) + "." +
                   words->operators[h.userOrTime == 1 ? ZQ_PARSE_OP_USER : ZQ_PARSE_OP_TIME];
            return true;
        }
        default:
            return false;
    }
}

}  // namespace

// A transCode of 1 writes ids, and other values write labels. The result comes from strdup, so the
// caller releases it with free. On every error past the first check *newQueryLine stays null; a
// null queryLine also leaves it null but returns 0.
extern "C" int ZQTranslateFieldsInQualString(ZQControlStruct *control, SchemaInfoRec *schemaInfo,
                                             const char *queryLine, int transCode,
                                             char **newQueryLine, int *errorWindow) {
    if (newQueryLine == nullptr) return ZQ_ERROR_NULL_ARGUMENT;
    *newQueryLine = nullptr;
    if (queryLine == nullptr) return 0;
    // Stands in for a missing schema, so that the lookups meet a null field list instead of a null
    // schema pointer.
    SchemaInfoRec empty{};
    SchemaInfoRec *schema = schemaInfo ? schemaInfo : &empty;
    std::string out;
    // Input before copied is already in out, and lastEnd is where the latest token ended. If
    // 'Name' at offsets 0 to 6 resolves to field 8, out gets " '8'" and copied becomes 6; the rest
    // of the text follows unchanged later.
    size_t copied = 0, lastEnd = 0;
    const char *p = queryLine;
    try {
        while (true) {
            int token = 0;
            ZQValueStruct value;
            const char *next = nullptr;
            int rc = ZQGetNextToken(control, p, schema, &token, &value, &next, errorWindow);
            if (rc) return rc;
            if (token == ZQ_TOKEN_END) break;
            // This is the end of the previous token, so blanks before a reference belong to the
            // replaced stretch. The one blank written before the quote takes their place.
            size_t from = static_cast<size_t>(p - queryLine);
            size_t end = static_cast<size_t>(next - queryLine);
            if (token == ZQ_TOKEN_WORD) {
                ZQFieldValueOrArithStruct operand{};
                rc = zq::query::Resolve(control, schema, token, &value, &operand, errorWindow);
                std::string canonical;
                bool resolved = rc == 0 && Canonical(schema, operand, transCode == 1, &canonical);
                FreeZQFieldValueOrArithStruct(&operand, FALSE);
                // After a successful Resolve only the operand is freed; the value is freed
                // separately only when Resolve failed.
                if (rc != 0) FreeZQValueStruct(&value, FALSE);
                // A word that names no field is not an error here: it stays uncopied and goes out
                // later with the surrounding text. Any other failure ends the translation.
                if (rc != 0 && rc != ZQ_ERROR_QUAL_NO_FIELD) return rc;
                if (resolved) {
                    out.append(queryLine + copied, from - copied);
                    out += " '" + canonical + "'";
                    copied = end;
                }
            } else {
                FreeZQValueStruct(&value, FALSE);
            }
            lastEnd = end;
            p = next;
        }
        // Copies what follows the last replacement, up to the last token; blanks after that token
        // are dropped. A text without tokens gives an empty string, not null.
        if (lastEnd > copied) out.append(queryLine + copied, lastEnd - copied);
    } catch (...) {
        // The string operations can throw when memory runs out, and no exception may leave a
        // function called through the C interface.
        return ZQ_ERROR_NO_MEMORY;
    }
    *newQueryLine = strdup(out.c_str());
    return *newQueryLine ? 0 : ZQ_ERROR_NO_MEMORY;
}
