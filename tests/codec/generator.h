// A generator of records for the round-trip tests, the fuzz seeds and the benchmark: every data
// type with a value form, every qualifier operation, operand tag and assignment kind, nested
// to a chosen depth. Deterministic for a seed.
#ifndef ZQ_TESTS_CODEC_GENERATOR_H
#define ZQ_TESTS_CODEC_GENERATOR_H

#include <stdint.h>

#include <string>
#include <vector>

#include "records.h"

namespace codectest {

// The data types that have a value form in the text.
inline const std::vector<unsigned> &ValueTypes() {
    // The numbers 15 to 39 are left out because they have no value form; Assign draws those on its
    // own. Value must be able to build each number listed here, in a case of its own or as a
    // 32-bit member in its default.
    static const std::vector<unsigned> types = {0,  1,  2,  3,  4,  5,  6,  7,  8, 9,
                                                10, 11, 12, 13, 14, 40, 41, 42, 43};
    return types;
}

// A tag without a case of its own in Operand falls to the default there and gets a field id. A new
// tag whose union member is something else needs its case in Operand before it joins this list, or
// the record would hold an id where a pointer is expected.
inline const std::vector<unsigned> &OperandTags() {
    static const std::vector<unsigned> tags = {1,  2,  3,  4,  5,  6,  13, 20, 26,
                                               50, 51, 52, 53, 54, 55, 56, 99};
    return tags;
}

// All draws come from one state, so a draw that is added, dropped or moved changes the later
// records of the same seed. The records own heap memory from malloc, calloc, strdup and New, and
// the generator keeps no pointer to it: the caller releases them with the matching FreeZQ
// function. Depth is a budget that shrinks as records nest and leaves only plain ones at zero or
// below.
class Generator {
  public:
    explicit Generator(uint32_t seed) : state_(seed) {}

    // A linear congruential step modulo 2^32, which relies on unsigned wrap-around. The low eight
    // bits are shifted out because they repeat with short periods in such a sequence. The result
    // lies in 0 to 16777215; from seed 0 the state becomes 12345 and the first draw is 48.
    uint32_t Next() {
        state_ = state_ * 1103515245u + 12345u;
        return state_ >> 8;
    }
    // Gives 0 to n - 1. An n of 0 would divide by zero, so callers pass a positive count or the
    // size of a list that is not empty.
    uint32_t Below(uint32_t n) { return Next() % n; }

    // Text of printable bytes, backslashes and blanks included.
    std::string Chars(size_t maxLen, bool backslashes = true) {
        static const char kChars[] = "abcXYZ019 .-_\\";
        // The + 1 makes maxLen itself a possible length, as 0 is. Where the result goes into a
        // fixed array by strcpy, that array needs maxLen + 1 bytes.
        size_t n = Below(static_cast<uint32_t>(maxLen + 1));
        std::string s;
        for (size_t i = 0; i < n; ++i) {
            // sizeof counts the closing zero byte; the - 1 keeps it from being drawn, as it would
            // cut the text short once it is used as a C string.
            char c = kChars[Below(sizeof kChars - 1)];
            // The backslash is swapped, not drawn again, so the flag does not change how many
            // draws a text takes.
            if (c == '\\' && !backslashes) c = '/';
            s += c;
        }
        return s;
    }

    ZQValueStruct Value(unsigned type) {
        ZQValueStruct v{};
        v.dataType = type;
        switch (type) {
            case ZQ_DATA_TYPE_REAL: {
                // 3.141592654 already has the ten digits that the writer keeps, so it is not
                // rounded on the way, and 1e20 is written with an exponent, as 1e+20.
                static const double kReals[] = {0.0, -1.5, 0.1, 1e20, 3.141592654, -2.5e-7};
                v.u.realVal = kReals[Below(6)];
                break;
            }
            case ZQ_DATA_TYPE_CHAR:
            case ZQ_DATA_TYPE_DIARY:
            case ZQ_DATA_TYPE_DECIMAL:
            case ZQ_DATA_TYPE_VIEW:
            case ZQ_DATA_TYPE_DISPLAY:
                // The heap copy outlives the temporary string. A drawn length of 0 gives an
                // allocated empty string, not a null pointer.
                v.u.charVal = strdup(Chars(40).c_str());
                break;
            case ZQ_DATA_TYPE_BYTES: {
                auto *b = New<ZQByteList>();
                b->type = Below(4);
                b->numItems = Below(5);
                // An empty list allocates nothing and keeps the pointer as New left it. The bytes
                // may be zero, so numItems alone tells the length.
                if (b->numItems) {
                    b->bytes = static_cast<unsigned char *>(malloc(b->numItems));
                    for (unsigned i = 0; i < b->numItems; ++i) b->bytes[i] = uint8_t(Next());
                }
                v.u.byteListVal = b;
                break;
            }
            case ZQ_DATA_TYPE_ATTACH: {
                auto *a = New<ZQAttachStruct>();
                // Shifts the draw to -4194304 to 12582911, so that negative sizes occur as well.
                a->origSize = int32_t(Next()) - (1 << 22);
                a->compSize = int32_t(Below(1000));
                a->name = strdup(Chars(20, false).c_str());
                a->loc.locType = ZQ_LOC_BUFFER;
                v.u.attachVal = a;
                break;
            }
            case ZQ_DATA_TYPE_CURRENCY: {
                static const char *kCodes[] = {"", "U", "EU", "USD"};
                auto *c =
                    Currency(Chars(12).c_str(), kCodes[Below(4)], int32_t(Next()) - (1 << 23));
                c->funcList.numItems = Below(3);
                if (c->funcList.numItems) {
                    c->funcList.funcCurrencyList = static_cast<ZQFuncCurrencyStruct *>(
                        calloc(c->funcList.numItems, sizeof(ZQFuncCurrencyStruct)));
                    for (unsigned i = 0; i < c->funcList.numItems; ++i) {
                        c->funcList.funcCurrencyList[i].value = strdup(Chars(8).c_str());
                        // The index runs from 1 to 3 and so passes over the empty code, which only
                        // the main currency may have.
                        strcpy(c->funcList.funcCurrencyList[i].currencyCode, kCodes[1 + Below(3)]);
                    }
                }
                v.u.currencyVal = c;
                break;
            }
            case ZQ_DATA_TYPE_COORDS: {
                auto *c = New<ZQCoordList>();
                c->numItems = Below(4);
                if (c->numItems)
                    c->coords =
                        static_cast<ZQCoordStruct *>(calloc(c->numItems, sizeof(ZQCoordStruct)));
                // The cast to a signed type comes before the minus, because negating the unsigned
                // draw would wrap to a large positive number. The second coordinate is thus -99 to
                // 0.
                for (unsigned i = 0; i < c->numItems; ++i)
                    c->coords[i] = {int32_t(Next()) - (1 << 23), -int32_t(Below(100))};
                v.u.coordListVal = c;
                break;
            }
            default:
                // Centres the 24-bit draw on zero: -8388608 to 8388607.
                v.u.intVal = int32_t(Next()) - (1 << 23);
                break;  // every 32-bit member
        }
        return v;
    }

    ZQValueStruct AnyValue() { return Value(ValueTypes()[Below(uint32_t(ValueTypes().size()))]); }

    // A nesting tag passes depth - 1 on, so even a call at depth 0 with such a tag ends after one
    // more level, where AnyOperand and Qualifier give only their simplest forms.
    ZQFieldValueOrArithStruct Operand(unsigned tag, int depth) {
        ZQFieldValueOrArithStruct o{};
        o.tag = tag;
        switch (tag) {
            case ZQ_VALUE:
                o.u.value = AnyValue();
                break;
            case ZQ_ARITHMETIC: {
                auto *a = New<ZQArithOpStruct>();
                a->operation = 1 + Below(6);
                // Negation takes its operand on the right; the left one stays as New left it and
                // must not be relied on.
                if (a->operation != ZQ_ARITH_OP_NEGATE) a->operandLeft = AnyOperand(depth - 1);
                a->operandRight = AnyOperand(depth - 1);
                o.u.arithOp = a;
                break;
            }
            case ZQ_STAT_HISTORY:
                o.u.statHistory = {Below(10), 1 + Below(2)};
                break;
            case ZQ_VALUE_SET: {
                // A set has one to three values and is never empty, so the calloc below is never
                // asked for zero items.
                o.u.valueSet.numItems = 1 + Below(3);
                o.u.valueSet.valueList = static_cast<ZQValueStruct *>(
                    calloc(o.u.valueSet.numItems, sizeof(ZQValueStruct)));
                for (unsigned i = 0; i < o.u.valueSet.numItems; ++i)
                    o.u.valueSet.valueList[i] = AnyValue();
                break;
            }
            case ZQ_CURRENCY_FLD:
            case ZQ_CURRENCY_FLD_TRAN:
            case ZQ_CURRENCY_FLD_DB:
            case ZQ_CURRENCY_FLD_CURRENT: {
                auto *c = New<ZQCurrencyPartStruct>();
                c->fieldId = Next();
                c->partTag = Below(5);
                // Only part 4 carries a currency code of its own; for parts 0 to 3 the code stays
                // as New left it.
                if (c->partTag == 4) strcpy(c->currencyCode, "JPY");
                o.u.currencyField = c;
                break;
            }
            case ZQ_LOCAL_VARIABLE:
                o.u.variable = Below(11);
                break;
            case ZQ_QUERY: {
                auto *q = New<ZQQueryValueStruct>();
                strcpy(q->schema, ("Form " + Chars(20)).c_str());
                // Half of the queries have no server, the others a name of 27 characters.
                strcpy(q->server, Below(2) ? "" : "server-name-longer-than-ten");
                q->valueField = Next();
                q->multiMatchCode = Below(4);
                // Two of three queries get a qualifier; the rest keep the pointer from New, so
                // both forms occur.
                if (Below(3)) q->qualifier = Qualifier(depth - 1);
                o.u.queryValue = q;
                break;
            }
            default:
                o.u.fieldId = Next();
                break;
        }
        return o;
    }

    ZQFieldValueOrArithStruct AnyOperand(int depth) {
        // This ends the recursion: neither a field nor a value leads back here.
        if (depth <= 0) return Operand(Below(2) ? ZQ_FIELD : ZQ_VALUE, 0);
        return Operand(OperandTags()[Below(uint32_t(OperandTags().size()))], depth);
    }

    ZQQualifierStruct *Qualifier(int depth, unsigned op = 0) {
        auto *q = New<ZQQualifierStruct>();
        // At depth 0 or below only 4 and 5 are drawn, the comparison and the single field, because
        // 1 to 3 would need further qualifiers. An op given by the caller is taken at any depth,
        // and its children then end the tree.
        q->operation = op ? op : (depth <= 0 ? 4 + Below(2) : 1 + Below(5));
        switch (q->operation) {
            case ZQ_COND_OP_AND:
            case ZQ_COND_OP_OR:
                q->u.andor.operandLeft = Qualifier(depth - 1);
                q->u.andor.operandRight = Qualifier(depth - 1);
                break;
            case ZQ_COND_OP_NOT:
                q->u.notQual = Qualifier(depth - 1);
                break;
            case ZQ_COND_OP_REL_OP:
                q->u.relOp = New<ZQRelOpStruct>();
                q->u.relOp->operation = 1 + Below(9);
                // The depth is passed on whole, since AnyOperand and Operand lower it themselves.
                // At depth 0 both sides are therefore a field or a value.
                q->u.relOp->operandLeft = AnyOperand(depth);
                q->u.relOp->operandRight = AnyOperand(depth);
                break;
            default:
                q->u.fieldId = Next();
                break;
        }
        return q;
    }

    std::vector<ZQAssignStruct> List(unsigned n, int depth) {
        std::vector<ZQAssignStruct> v;
        // The depth is lowered here, so callers pass their own depth and not depth - 1.
        for (unsigned i = 0; i < n; ++i) v.push_back(Assign(0, depth - 1));
        return v;
    }

    // The structs are copied bit by bit, so the strings and nested records now belong to the
    // array; the vector must not be used to free them. An empty list gives null, to go with a
    // numItems of 0.
    static ZQAssignStruct *Array(const std::vector<ZQAssignStruct> &v) {
        if (v.empty()) return nullptr;
        auto *a = static_cast<ZQAssignStruct *>(calloc(v.size(), sizeof(ZQAssignStruct)));
        memcpy(a, v.data(), v.size() * sizeof(ZQAssignStruct));
        return a;
    }

    // kind 0: any kind (a plain value at depth 0).
    ZQAssignStruct Assign(unsigned kind, int depth) {
        if (kind == 0) kind = depth <= 0 ? ZQ_ASSIGN_TYPE_VALUE : 1 + Below(8);
        ZQAssignStruct a{};
        a.assignType = kind;
        switch (kind) {
            case ZQ_ASSIGN_TYPE_VALUE: {
                // Types without a value form have their place in assignments too.
                unsigned t = Below(8) == 0 ? 15 + Below(25)
                                           : ValueTypes()[Below(uint32_t(ValueTypes().size()))];
                // The range test catches just the 15 to 39 drawn in one of eight cases, as
                // ValueTypes has none of them. Such a value gets its type and an empty union,
                // because Value would put a random integer in it.
                a.u.value = t >= 15 && t < 40 ? ZQValueStruct{t, {}} : Value(t);
                break;
            }
            case ZQ_ASSIGN_TYPE_FIELD: {
                auto *f = New<ZQAssignFieldStruct>();
                strcpy(f->server, Below(2) ? "" : "srv");
                strcpy(f->schema, Chars(30).c_str());
                static const unsigned kTags[] = {ZQ_FIELD, ZQ_STAT_HISTORY, ZQ_CURRENCY_FLD};
                f->tag = kTags[Below(3)];
                if (f->tag == ZQ_FIELD) f->u.fieldId = Next();
                if (f->tag == ZQ_STAT_HISTORY) f->u.statHistory = {Below(9), 1 + Below(2)};
                if (f->tag == ZQ_CURRENCY_FLD) {
                    f->u.currencyField = New<ZQCurrencyPartStruct>();
                    f->u.currencyField->fieldId = Next();
                    f->u.currencyField->partTag = Below(5);
                    if (f->u.currencyField->partTag == 4)
                        strcpy(f->u.currencyField->currencyCode, "EUR");
                }
                if (Below(2)) {
                    // The field holds its qualifier by value. The copy takes over the children, so
                    // only the outer struct is released with plain free; FreeZQQualifierStruct
                    // would release the children that the copy still points to.
                    ZQQualifierStruct *q = Qualifier(depth - 1);
                    f->qualifier = *q;
                    free(q);
                }
                f->noMatchOption = 1 + Below(4);
                f->multiMatchOption = 1 + Below(7);
                a.u.field = f;
                break;
            }
            case ZQ_ASSIGN_TYPE_PROCESS:
                a.u.process = strdup(Chars(60).c_str());
                break;
            case ZQ_ASSIGN_TYPE_ARITH: {
                auto *p = New<ZQArithOpAssignStruct>();
                p->operation = 1 + Below(6);
                if (p->operation != ZQ_ARITH_OP_NEGATE) p->operandLeft = Assign(0, depth - 1);
                p->operandRight = Assign(0, depth - 1);
                a.u.arithOp = p;
                break;
            }
            case ZQ_ASSIGN_TYPE_FUNCTION: {
                auto *p = New<ZQFunctionAssignStruct>();
                p->functionCode = 1 + Below(67);
                std::vector<ZQAssignStruct> v = List(Below(4), depth);
                p->numItems = unsigned(v.size());
                p->parameterList = Array(v);
                a.u.function = p;
                break;
            }
            case ZQ_ASSIGN_TYPE_DDE: {
                auto *d = New<ZQDDEStruct>();
                d->serviceName = strdup(Chars(10).c_str());
                d->topic = strdup(Chars(10).c_str());
                d->item = strdup(Chars(10).c_str());
                d->action = 1 + Below(3);
                d->pathToProgram = strdup(Chars(10).c_str());
                d->command = strdup(Chars(10).c_str());
                a.u.dde = d;
                break;
            }
            case ZQ_ASSIGN_TYPE_SQL: {
                auto *s = New<ZQAssignSQLStruct>();
                strcpy(s->server, Chars(64).c_str());
                s->sqlCommand = strdup(("select " + Chars(50)).c_str());
                s->valueIndex = Below(10);
                s->noMatchOption = 1 + Below(4);
                // The choices have a gap at 5 and 6, so they come from a table and not from a
                // range.
                static const unsigned kMulti[] = {1, 2, 3, 4, 7, 8};
                s->multiMatchOption = kMulti[Below(6)];
                a.u.sql = s;
                break;
            }
            default: {
                auto *f = New<ZQAssignFilterApiStruct>();
                strcpy(f->serviceName, Chars(64).c_str());
                std::vector<ZQAssignStruct> v = List(Below(3), depth);
                f->numItems = unsigned(v.size());
                f->inputValues = Array(v);
                f->valueIndex = Below(5);
                a.u.filterApi = f;
                break;
            }
        }
        return a;
    }

  private:
    uint32_t state_;
};

}  // namespace codectest

#endif
