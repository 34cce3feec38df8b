// The test replay reader: one line cursor and one reader per item kind of the grammar.
#include "replay_reader.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace replay {
namespace {

// Thrown by the readers below when a line does not fit the grammar. ReadCommandText catches this
// type to turn it into an error string with a line number, so a reader that rejects input should
// throw Bad and not another exception type.
struct Bad : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Splits the text into lines up front and hands them out in order. The position only moves
// forward, so a reader that takes one line too many or too few shifts the meaning of the lines
// that follow it.
class Lines {
  public:
    // getline drops the newline and adds no extra line for a final one: "a\n" gives one line,
    // "a\n\n" gives "a" and an empty line. Empty text gives no lines, so AtEnd() holds from the
    // start.
    explicit Lines(const std::string &text) {
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) lines_.push_back(line);
    }
    bool AtEnd() const { return pos_ >= lines_.size(); }
    // At the end, at() throws std::out_of_range, which is not a Bad and would pass the handler in
    // ReadCommandText. Callers therefore test AtEnd() first.
    const std::string &Peek() const { return lines_.at(pos_); }
    std::string Next() {
        if (AtEnd()) throw Bad("the file ends inside a call");
        return lines_[pos_++];
    }
    size_t Where() const { return pos_ + 1; }
    // Takes one whole line as a decimal number. The line must be used up to its end, so "12x" is
    // rejected. The empty() test is needed because strtoul on an empty line also stops at the
    // terminator and would pass as 0.
    unsigned Number() {
        std::string s = Next();
        char *end = nullptr;
        unsigned long v = strtoul(s.c_str(), &end, 10);
        if (s.empty() || *end != '\0') throw Bad("not a number: '" + s + "'");
        return static_cast<unsigned>(v);
    }
    // The same whole-line check as Number(), with a wider signed result. Callers that want an int
    // or a long narrow it themselves.
    long long Signed() {
        std::string s = Next();
        char *end = nullptr;
        long long v = strtoll(s.c_str(), &end, 10);
        if (s.empty() || *end != '\0') throw Bad("not a signed number: '" + s + "'");
        return v;
    }
    // Just "T" and "F" are accepted, so a reader that has lost its place usually fails here and
    // does not go on with a wrong meaning.
    bool Flag() {
        std::string s = Next();
        if (s != "T" && s != "F") throw Bad("not T or F: '" + s + "'");
        return s == "T";
    }

  private:
    std::vector<std::string> lines_;
    size_t pos_ = 0;
};

// Reads the data of a value whose type is already known, either from its own type line (ReadValue)
// or from an earlier item of the call (Context). The type decides how many lines are taken.
Value ReadValueLines(Lines &in, unsigned type) {
    Value v;
    v.type = type;
    switch (type) {
        case ZQ_DATA_TYPE_KEYWORD:
        case ZQ_DATA_TYPE_ULONG:
            v.integer = in.Number();
            break;
        case ZQ_DATA_TYPE_INTEGER:
        case ZQ_DATA_TYPE_ENUM:
        case ZQ_DATA_TYPE_BITMASK:
        case ZQ_DATA_TYPE_TIME:
        case ZQ_DATA_TYPE_DATE:
        case ZQ_DATA_TYPE_TIME_OF_DAY:
            v.integer = in.Signed();
            break;
        case ZQ_DATA_TYPE_REAL:
            v.real = strtod(in.Next().c_str(), nullptr);
            break;
        case ZQ_DATA_TYPE_CHAR:
        case ZQ_DATA_TYPE_DIARY:
        case ZQ_DATA_TYPE_DECIMAL:
        case ZQ_DATA_TYPE_VIEW:
        case ZQ_DATA_TYPE_DISPLAY:
            v.text = in.Next();
            break;
        case ZQ_DATA_TYPE_BYTES: {
            v.byteType = in.Number();
            unsigned n = in.Number();
            // One line for each byte, in hexadecimal: the count line "2" and then "1f" and "a0"
            // give 31 and 160.
            for (unsigned i = 0; i < n; ++i)
                v.bytes.push_back(static_cast<unsigned>(strtoul(in.Next().c_str(), nullptr, 16)));
            // The closing empty line is there only when there were bytes. With a count of 0
            // nothing more is taken, as the next line already belongs to what follows.
            if (n > 0 && !in.Next().empty()) throw Bad("no empty line after the bytes");
            break;
        }
        case ZQ_DATA_TYPE_COORDS: {
            unsigned n = in.Number();
            for (unsigned i = 0; i < n; ++i) {
                // x is read into a variable first because C++ does not fix the order in which
                // arguments are evaluated. Two reads inside one call could swap x and y.
                long x = static_cast<long>(in.Signed());
                v.coords.emplace_back(x, static_cast<long>(in.Signed()));
            }
            break;
        }
        // An attachment writes its name line only when it has a name, and an absent currency
        // record one line where a present one writes three: neither reads back unambiguously.
        case ZQ_DATA_TYPE_ATTACH:
        case ZQ_DATA_TYPE_CURRENCY:
            throw Bad("a value type that does not replay");
        // Other types take no lines, so the result holds just the type number.
        default:
            break;
    }
    return v;
}

// A value that carries its own type: the type line first, then the lines for that type.
Value ReadValue(Lines &in) {
    return ReadValueLines(in, in.Number());
}

// Reads a count line and runs the reader that many times. The count leaves no trace in the result;
// CountedTok is the variant that also stores it as a token.
template <typename Read>
void Counted(Lines &in, Read read) {
    unsigned n = in.Number();
    for (unsigned i = 0; i < n; ++i) read();
}

// Declared ahead because the two readers call each other: a qualifier has operands, and a query
// operand holds a qualifier.
void ReadQualifier(Lines &in, Tokens &t);

// A qualifier tree, plain or multi-form: the operation, then both sides of AND and OR, the
// qualifier of NOT, or the relational operation and its two operands.
void QualifierTreeTok(Lines &in, Tokens &t, void (*operand)(Lines &, Tokens &)) {
    // The tree is in prefix order, so the operation alone tells how many parts follow and no
    // closing mark is needed. NOT over one relation gives the NOT number, the relation number, the
    // relational operation and then the tokens of two operands.
    unsigned op = in.Number();
    t.push_back(std::to_string(op));
    switch (op) {
        case ZQ_COND_OP_AND:
        case ZQ_COND_OP_OR:
            QualifierTreeTok(in, t, operand);
            QualifierTreeTok(in, t, operand);
            break;
        case ZQ_COND_OP_NOT:
            QualifierTreeTok(in, t, operand);
            break;
        case ZQ_COND_OP_REL_OP:
            t.push_back(std::to_string(in.Number()));
            operand(in, t);
            operand(in, t);
            break;
        // Another operation number ends the tree at once, so a qualifier without conditions is a
        // single line.
        default:
            break;
    }
}

// Reads one side of a relation: a tag line, then the lines that tag calls for. It calls itself for
// arithmetic and goes back through ReadQualifier for a query. A tag not listed stands alone.
void ReadOperand(Lines &in, Tokens &t) {
    unsigned tag = in.Number();
    t.push_back(std::to_string(tag));
    auto num = [&] { t.push_back(std::to_string(in.Number())); };
    switch (tag) {
        case ZQ_FIELD:
        case ZQ_FIELD_TRAN:
        case ZQ_FIELD_DB:
        case 99:
        case ZQ_LOCAL_VARIABLE:
            num();
            break;
        case ZQ_VALUE: {
            Value v = ReadValue(in);
            // One token for the whole value, as type, integer and text joined by colons. Real,
            // byte and coordinate data is read past but does not show in the token, so compare
            // such values through Item::value where the item kind fills it.
            t.push_back(std::to_string(v.type) + ":" + std::to_string(v.integer) + ":" + v.text);
            break;
        }
        case ZQ_ARITHMETIC: {
            unsigned op = in.Number();
            t.push_back(std::to_string(op));
            // Negation has one operand and the other operations have two. Reading a second operand
            // after a negation would eat the lines of the next part.
            if (op != ZQ_ARITH_OP_NEGATE) ReadOperand(in, t);
            ReadOperand(in, t);
            break;
        }
        case ZQ_STAT_HISTORY:
            num();
            num();
            break;
        case ZQ_VALUE_SET:
            // The members are read to move past them; the tokens get just the tag, with neither
            // the count nor the values.
            Counted(in, [&] { ReadValue(in); });
            break;
        case ZQ_CURRENCY_FLD:
        case ZQ_CURRENCY_FLD_TRAN:
        case ZQ_CURRENCY_FLD_DB:
        case ZQ_CURRENCY_FLD_CURRENT: {
            num();
            unsigned part = in.Number();
            t.push_back(std::to_string(part));
            // Part 4 alone is followed by one more text line. The same rule holds in
            // ReadAssignField and MultiOperandTok, so the three have to change together.
            if (part == 4) t.push_back(in.Next());
            break;
        }
        case ZQ_QUERY:
            t.push_back(in.Next());
            t.push_back(in.Next());
            ReadQualifier(in, t);
            num();
            num();
            break;
        default:
            break;
    }
}

void ReadQualifier(Lines &in, Tokens &t) {
    QualifierTreeTok(in, t, ReadOperand);
}

// Two text lines, a tag with the numbers that belong to it, a qualifier and two closing numbers.
// The qualifier and the closing numbers follow whatever the tag was, even one that has no lines of
// its own.
void ReadAssignField(Lines &in, Tokens &t) {
    t.push_back(in.Next());
    t.push_back(in.Next());
    unsigned tag = in.Number();
    t.push_back(std::to_string(tag));
    auto num = [&] { t.push_back(std::to_string(in.Number())); };
    if (tag == ZQ_FIELD) {
        num();
    } else if (tag == ZQ_STAT_HISTORY) {
        num();
        num();
    } else if (tag == ZQ_CURRENCY_FLD) {
        num();
        unsigned part = in.Number();
        t.push_back(std::to_string(part));
        if (part == 4) t.push_back(in.Next());
    }
    ReadQualifier(in, t);
    num();
    num();
}

// Reads the right-hand side of an assignment: a type line, then the lines of that type. Types 4, 5
// and 8 hold further assignments and recurse, so nesting is as deep as the text makes it.
void ReadAssignment(Lines &in, Tokens &t) {
    unsigned type = in.Number();
    t.push_back(std::to_string(type));
    auto num = [&] { t.push_back(std::to_string(in.Number())); };
    switch (type) {
        case 1: {
            Value v = ReadValue(in);
            t.push_back(std::to_string(v.type) + ":" + std::to_string(v.integer) + ":" + v.text);
            break;
        }
        case 2:
            ReadAssignField(in, t);
            break;
        case 3:
            t.push_back(in.Next());
            break;
        case 4: {
            unsigned op = in.Number();
            t.push_back(std::to_string(op));
            if (op != ZQ_ARITH_OP_NEGATE) ReadAssignment(in, t);
            ReadAssignment(in, t);
            break;
        }
        case 5: {
            num();
            // Here the count becomes a token ahead of the arguments. In type 8 below the count is
            // read but not stored, so its tokens run straight from the text line into the nested
            // assignments.
            unsigned n = in.Number();
            t.push_back(std::to_string(n));
            for (unsigned i = 0; i < n; ++i) ReadAssignment(in, t);
            break;
        }
        case 6: {
            t.push_back(in.Next());
            t.push_back(in.Next());
            unsigned action = in.Number();
            t.push_back(std::to_string(action));
            t.push_back(in.Next());
            // Action 3 has one text line fewer than the others. The flag after it says whether a
            // last text line follows; the flag itself gets no token, so its presence shows only in
            // the number of tokens.
            if (action != 3) t.push_back(in.Next());
            if (in.Flag()) t.push_back(in.Next());
            break;
        }
        case 7:
            t.push_back(in.Next());
            t.push_back(in.Next());
            num();
            num();
            num();
            break;
        case 8: {
            t.push_back(in.Next());
            unsigned n = in.Number();
            for (unsigned i = 0; i < n; ++i) ReadAssignment(in, t);
            num();
            break;
        }
        default:
            break;
    }
}

// Fills item.numbered with pairs of a number and a typed value, keeping the whole Value and not a
// token, so real, byte and coordinate data stays available.
void ReadNumbered(Lines &in, Item &item) {
    Counted(in, [&] {
        Numbered n;
        n.number = in.Number();
        n.value = ReadValue(in);
        item.numbered.push_back(n);
    });
}

// What earlier items of a call say about later ones: the data type of a field's value and limit
// lines, the type of an association.
struct Context {
    // Both start at 0 for each call, since ReadCall makes a new Context. An item that depends on
    // one of them must come after the item that sets it in the row's item order.
    unsigned dataType = 0;
    unsigned associationType = 0;
};

void Text(Lines &in, Tokens &t) {
    t.push_back(in.Next());
}
// The token is the number printed again, not the line as it stood: "007" is stored as "7". Tests
// on t.back() rely on this plain form.
void Num(Lines &in, Tokens &t) {
    t.push_back(std::to_string(in.Number()));
}
void SignedNum(Lines &in, Tokens &t) {
    t.push_back(std::to_string(in.Signed()));
}
void FlagTok(Lines &in, Tokens &t) {
    t.push_back(in.Flag() ? "T" : "F");
}
// For a value whose type line is not next in the text: the caller supplies the type, from the
// Context or from a line it has just read.
void ValueTok(Lines &in, Tokens &t, unsigned type) {
    Value v = ReadValueLines(in, type);
    t.push_back(std::to_string(v.type) + ":" + std::to_string(v.integer) + ":" + v.text);
}
void TypedValueTok(Lines &in, Tokens &t) {
    ValueTok(in, t, in.Number());
}
// Like Counted, but the count is stored ahead of the items, so an empty list still leaves the
// token "0" and lists that follow each other stay distinct.
template <typename Read>
void CountedTok(Lines &in, Tokens &t, Read read) {
    unsigned n = in.Number();
    t.push_back(std::to_string(n));
    for (unsigned i = 0; i < n; ++i) read();
}
// A pointer list: the count, then "F" or "T" and the item.
template <typename Read>
void PointersTok(Lines &in, Tokens &t, Read read) {
    // An entry that is not given is its "F" alone. For a list of numbers, the lines "2", "T", "7",
    // "F" give the same four tokens: two entries, of which the second is absent.
    CountedTok(in, t, [&] {
        bool given = in.Flag();
        t.push_back(given ? "T" : "F");
        if (given) read();
    });
}
void NamesTok(Lines &in, Tokens &t) {
    CountedTok(in, t, [&] { Text(in, t); });
}
void NumbersTok(Lines &in, Tokens &t) {
    CountedTok(in, t, [&] { Num(in, t); });
}
void PropsTok(Lines &in, Tokens &t) {
    CountedTok(in, t, [&] {
        Num(in, t);
        TypedValueTok(in, t);
    });
}
void FieldValuesTok(Lines &in, Tokens &t) {
    PropsTok(in, t);
}

// Set bits of the month, week and day masks, then the minute.
void DayMasksTok(Lines &in, Tokens &t) {
    for (int mask = 0; mask < 3; ++mask) NumbersTok(in, t);
    Num(in, t);
}

void FieldLimitTok(Lines &in, Tokens &t, unsigned type) {
    // The flag is the reverse of the usual one: "T" means there is no limit and ends the record,
    // while "F" means the limit's lines follow.
    bool none = in.Flag();
    t.push_back(none ? "T" : "F");
    if (none) return;
    auto lines = [&](int n) {
        for (int i = 0; i < n; ++i) Text(in, t);
    };
    // The limit does not name its type in its own lines, so the number of lines rests wholly on
    // the type passed in. They are kept as text without a check that they are numbers.
    switch (type) {
        case ZQ_DATA_TYPE_INTEGER:
        case ZQ_DATA_TYPE_DATE:
        case ZQ_DATA_TYPE_ATTACH:
        case ZQ_DATA_TYPE_DISPLAY:
            lines(2);
            break;
        case ZQ_DATA_TYPE_REAL:
        case ZQ_DATA_TYPE_DECIMAL:
        case ZQ_DATA_TYPE_CURRENCY:
            lines(3);
            break;
        case ZQ_DATA_TYPE_CHAR:
            lines(8);
            break;
        case ZQ_DATA_TYPE_DIARY:
        case ZQ_DATA_TYPE_VIEW:
            lines(1);
            break;
        case 33:  // table
            lines(2);
            // The table's qualifier stands between its text lines and has no fixed length, so it
            // has to be read as a tree and cannot be counted as lines.
            ReadQualifier(in, t);
            lines(4);
            break;
        case 34:  // column
            lines(4);
            break;
        // The list style of an enumeration or bit mask is not written: its lines do not read back.
        default:
            throw Bad("a field limit that does not replay");
    }
}

void FieldMappingTok(Lines &in, Tokens &t) {
    // Read as text because an absent mapping is an empty line, which Number() would reject. The
    // empty string is stored as well, so an absent mapping still has its one token in a list.
    std::string type = in.Next();
    t.push_back(type);
    if (type.empty()) return;  // absent
    unsigned n = static_cast<unsigned>(std::stoul(type));
    if (n == 2) {
        Num(in, t);
        Num(in, t);
    } else if (n == 3 || n == 4) {
        Text(in, t);
    }
}

void PermissionsTok(Lines &in, Tokens &t) {
    CountedTok(in, t, [&] {
        SignedNum(in, t);
        SignedNum(in, t);
    });
}

void DisplayInstancesTok(Lines &in, Tokens &t) {
    PropsTok(in, t);
    CountedTok(in, t, [&] {
        Num(in, t);
        PropsTok(in, t);
    });
}

// The type decides the rest: a join has two names, a qualifier and a number; a view or vendor form
// has two text lines; other types end after the type line.
void CompoundSchemaTok(Lines &in, Tokens &t) {
    unsigned type = in.Number();
    t.push_back(std::to_string(type));
    if (type == ZQ_SCHEMA_JOIN) {
        Text(in, t);
        Text(in, t);
        ReadQualifier(in, t);
        Num(in, t);
    } else if (type == ZQ_SCHEMA_VIEW || type == ZQ_SCHEMA_VENDOR) {
        Text(in, t);
        Text(in, t);
    }
}

void PkFkTok(Lines &in, Tokens &t) {
    CountedTok(in, t, [&] {
        Num(in, t);
        Num(in, t);
    });
}

void ReferencesTok(Lines &in, Tokens &t) {
    CountedTok(in, t, [&] {
        Text(in, t);
        Text(in, t);
        Num(in, t);
        // The token is stored before the check, but the throw abandons the whole call, so a
        // half-read reference does not reach the caller's list.
        unsigned dataType = in.Number();
        t.push_back(std::to_string(dataType));
        // An external reference's value has no type line: it does not read back.
        if (dataType != 0) throw Bad("a reference that does not replay");
        Text(in, t);
    });
}

void FieldAssignsTok(Lines &in, Tokens &t) {
    CountedTok(in, t, [&] {
        Num(in, t);
        ReadAssignment(in, t);
    });
}

void SampleTok(Lines &in, Tokens &t) {
    Text(in, t);
    Text(in, t);
}

// Two text lines and a number, then two assignment lists one after the other. Each list has its
// own count, which is what marks where the first ends and the second begins.
void ServiceTok(Lines &in, Tokens &t) {
    Text(in, t);
    Text(in, t);
    Num(in, t);
    FieldAssignsTok(in, t);
    FieldAssignsTok(in, t);
    SampleTok(in, t);
}

void CallGuideTok(Lines &in, Tokens &t) {
    Text(in, t);
    Text(in, t);
    SignedNum(in, t);
    SampleTok(in, t);
}

// A push list writes nothing when it is empty: read as given.
void PushFieldsTok(Lines &in, Tokens &t) {
    // Each entry is a target, read as an assign field, followed by the assignment that supplies
    // its value. Two text lines close the list.
    CountedTok(in, t, [&] {
        ReadAssignField(in, t);
        ReadAssignment(in, t);
    });
    SampleTok(in, t);
}

void MessageTok(Lines &in, Tokens &t) {
    Num(in, t);
    SignedNum(in, t);
    Text(in, t);
    FlagTok(in, t);
}

// One filter action: its type number, then the lines of that type. A type not listed leaves only
// its number, and reading goes on with the next action of the list.
void FilterActionTok(Lines &in, Tokens &t) {
    unsigned action = in.Number();
    t.push_back(std::to_string(action));
    switch (action) {
        case 1:  // notify
            for (int i = 0; i < 2; ++i) Text(in, t);
            SignedNum(in, t);
            Text(in, t);
            SignedNum(in, t);
            SignedNum(in, t);
            Num(in, t);  // the mechanism, and its cross-reference for 99
            // Num has just stored its number, so t.back() is the mechanism. A 99 brings one more
            // number line; other mechanisms go straight on to the nine text lines.
            if (t.back() == "99") Num(in, t);
            for (int i = 0; i < 9; ++i) Text(in, t);
            Num(in, t);  // the field list type; 2: the ids follow
            // Uses t.back() in the same way, so nothing may be stored between the Num above and
            // this test. Other list types have no id list, not even a count of 0.
            if (t.back() == std::to_string(ZQ_FIELD_ID_LIST_TYPE_IDS)) NumbersTok(in, t);
            break;
        case 2:
            Num(in, t);
            SignedNum(in, t);
            Text(in, t);
            break;
        case 3:
        case 5:
        case 11:
            Text(in, t);
            break;
        case 4:
            FieldAssignsTok(in, t);
            SampleTok(in, t);
            break;
        case 6:
            PushFieldsTok(in, t);
            break;
        case 7:
            SampleTok(in, t);
            break;
        case 8:
            Num(in, t);
            Num(in, t);
            break;
        case 9:
            CallGuideTok(in, t);
            break;
        case 10:
            FlagTok(in, t);
            break;
        case 12:
            ServiceTok(in, t);
            break;
        default:
            break;
    }
}

// One active link action, built like FilterActionTok but with its own numbering: 4 is a message
// here and an assignment list there. The two switches cannot share cases.
void ActiveLinkActionTok(Lines &in, Tokens &t) {
    unsigned action = in.Number();
    t.push_back(std::to_string(action));
    switch (action) {
        case 1: {  // macro
            Text(in, t);
            Text(in, t);
            // The parameter count is not stored; each parameter adds two text tokens. Three
            // parameters give six tokens after the two text lines above.
            unsigned n = in.Number();
            for (unsigned i = 0; i < n; ++i) SampleTok(in, t);
            break;
        }
        case 2:
            FieldAssignsTok(in, t);
            SampleTok(in, t);
            break;
        case 3:
        case 15:
        case 16:
            Text(in, t);
            break;
        case 4:
            MessageTok(in, t);
            break;
        case 5:  // field characteristics
            Num(in, t);
            Num(in, t);
            // The flag tells whether a text line follows and is not stored itself. Without the
            // text the property count comes next, so these tokens have to be told apart by their
            // number.
            if (in.Flag()) Text(in, t);
            PropsTok(in, t);
            FlagTok(in, t);
            Num(in, t);
            break;
        case 6: {  // DDE
            Text(in, t);
            Text(in, t);
            unsigned dde = in.Number();
            t.push_back(std::to_string(dde));
            Text(in, t);
            // The text line is missing for type 3 only. The flag line after it is there in both
            // cases and decides on one more text line.
            if (dde != 3) Text(in, t);
            if (in.Flag()) Text(in, t);
            break;
        }
        case 7:
            PushFieldsTok(in, t);
            break;
        case 10:  // open dialog
            // The order of the dialog's parts is fixed, and its lists, qualifier and message each
            // have their own length. Moving one of these reads would make the following ones start
            // on the wrong line.
            for (int i = 0; i < 3; ++i) Text(in, t);
            FlagTok(in, t);
            FieldAssignsTok(in, t);
            FieldAssignsTok(in, t);
            SignedNum(in, t);
            Text(in, t);
            ReadQualifier(in, t);
            FlagTok(in, t);
            FlagTok(in, t);
            MessageTok(in, t);
            Num(in, t);
            Text(in, t);
            CountedTok(in, t, [&] {
                Num(in, t);
                Num(in, t);
            });
            break;
        case 11:
        case 12:
        case 14:
            FlagTok(in, t);
            break;
        case 13:
            CallGuideTok(in, t);
            break;
        case 18:
            ServiceTok(in, t);
            break;
        default:
            break;
    }
}

void CharMenuTok(Lines &in, Tokens &t);

// A text line, two lists of numbered values, a counted list of qualifiers and two closing text
// lines. It serves both as an item of its own and as menu type 5.
void SearchMenuTok(Lines &in, Tokens &t) {
    Text(in, t);
    FieldValuesTok(in, t);
    FieldValuesTok(in, t);
    CountedTok(in, t, [&] { ReadQualifier(in, t); });
    SampleTok(in, t);
}

void CharMenuTok(Lines &in, Tokens &t) {
    unsigned type = in.Number();
    t.push_back(std::to_string(type));
    switch (type) {
        case 1:
            // A child menu (item type 2) is written only when it is given: read as given.
            CountedTok(in, t, [&] {
                Text(in, t);
                unsigned itemType = in.Number();
                t.push_back(std::to_string(itemType));
                if (itemType == 1) Text(in, t);
                // A child menu is a full menu record with its own type line, so this recurses. Its
                // tokens lie in line with the parent's, and the parent's count covers only its own
                // entries.
                if (itemType == 2) CharMenuTok(in, t);
            });
            break;
        case 2:
            SampleTok(in, t);
            ReadQualifier(in, t);
            Text(in, t);  // the label fields
            Num(in, t);
            FlagTok(in, t);
            SampleTok(in, t);
            break;
        case 3:
            Num(in, t);
            Text(in, t);
            break;
        case 4:
            for (int i = 0; i < 3; ++i) Text(in, t);
            SignedNum(in, t);
            break;
        case 5:
            SearchMenuTok(in, t);
            break;
        case 6: {
            Text(in, t);
            Num(in, t);
            Num(in, t);
            unsigned structType = in.Number();
            t.push_back(std::to_string(structType));
            // The structure type adds two lines for 1 and for 2, each pair with its own line
            // kinds. Other values add nothing.
            if (structType == 1) {
                Num(in, t);
                FlagTok(in, t);
            } else if (structType == 2) {
                Num(in, t);
                Text(in, t);
            }
            break;
        }
        default:
            break;
    }
}

// Multi-form queries: fields named by their form's alias.
void MultiQualifierTok(Lines &in, Tokens &t);
// Declared ahead because operands, qualifiers and query sources refer to one another: an operand
// may be a query, whose sources have qualifiers, which have operands again.
void MultiQueryFromTok(Lines &in, Tokens &t);

void MultiFieldTok(Lines &in, Tokens &t) {
    Text(in, t);
    Num(in, t);
}
void MultiFuncTok(Lines &in, Tokens &t) {
    MultiFieldTok(in, t);
    Num(in, t);
}
void MultiFuncsTok(Lines &in, Tokens &t) {
    CountedTok(in, t, [&] { MultiFuncTok(in, t); });
}

// The multi-form counterpart of ReadOperand. A field takes two lines here, its form's alias and
// its number, where the plain form has the number alone. A value set stores its count and values
// as tokens, which ReadOperand does not.
void MultiOperandTok(Lines &in, Tokens &t) {
    unsigned tag = in.Number();
    t.push_back(std::to_string(tag));
    switch (tag) {
        case ZQ_FIELD:
        case ZQ_FIELD_TRAN:
        case ZQ_FIELD_DB:
        case 99:
            MultiFieldTok(in, t);
            break;
        case ZQ_VALUE:
            TypedValueTok(in, t);
            break;
        case ZQ_ARITHMETIC: {
            unsigned op = in.Number();
            t.push_back(std::to_string(op));
            if (op != ZQ_ARITH_OP_NEGATE) MultiOperandTok(in, t);
            MultiOperandTok(in, t);
            break;
        }
        case ZQ_STAT_HISTORY:
            Num(in, t);
            Num(in, t);
            break;
        case ZQ_VALUE_SET:
            CountedTok(in, t, [&] { TypedValueTok(in, t); });
            break;
        case ZQ_CURRENCY_FLD:
        case ZQ_CURRENCY_FLD_TRAN:
        case ZQ_CURRENCY_FLD_DB:
        case ZQ_CURRENCY_FLD_CURRENT: {
            MultiFuncTok(in, t);
            unsigned part = in.Number();
            t.push_back(std::to_string(part));
            if (part == 4) Text(in, t);
            break;
        }
        case ZQ_QUERY:
            // A query used as an operand: its counted sources, the one field it yields, then its
            // qualifier.
            CountedTok(in, t, [&] { MultiQueryFromTok(in, t); });
            MultiFieldTok(in, t);
            MultiQualifierTok(in, t);
            break;
        default:
            break;
    }
}

// The same tree reader as for plain qualifiers; only the operand reader differs, so a new
// operation is added once and holds for both.
void MultiQualifierTok(Lines &in, Tokens &t) {
    QualifierTreeTok(in, t, MultiOperandTok);
}

void MultiQueryFromTok(Lines &in, Tokens &t) {
    unsigned type = in.Number();
    t.push_back(std::to_string(type));
    // Type 0 is a form by name, type 1 a nested query, and type 2 a nested query with an extra
    // text line in front and a second qualifier and a number behind. All types then share the text
    // line, number and qualifier at the end.
    if (type == 0) {
        Text(in, t);
    } else if (type == 1) {
        CountedTok(in, t, [&] { MultiQueryFromTok(in, t); });
        MultiFuncsTok(in, t);
        MultiQualifierTok(in, t);
    } else if (type == 2) {
        Text(in, t);
        CountedTok(in, t, [&] { MultiQueryFromTok(in, t); });
        MultiFuncsTok(in, t);
        MultiQualifierTok(in, t);
        MultiQualifierTok(in, t);
        Num(in, t);
    }
    Text(in, t);
    Num(in, t);
    MultiQualifierTok(in, t);
}

// The caller must set *formView to false first, as it is only ever set to true here. A null
// pointer means the caller does not need to know whether an item had type 3 or 103.
void StructItemsTok(Lines &in, Tokens &t, bool *formView) {
    unsigned kind = in.Number();
    t.push_back(std::to_string(kind));
    // Kind 0 has no count line, so going on would take the next item's first line as a count.
    if (kind == 0) return;
    // Selected elements are written only when an item has some: read as none.
    CountedTok(in, t, [&] {
        unsigned type = in.Number();
        t.push_back(std::to_string(type));
        if (formView && (type == 3 || type == 103)) *formView = true;
        Text(in, t);
    });
}

void OverlaidTok(Lines &in, Tokens &t, bool nameFirst) {
    // The name comes either before the type or after it. With the name first, a type of 5 gives
    // name and type; otherwise it gives type and name. Types 14 and 15 add a text line and a
    // number in both forms.
    if (nameFirst) Text(in, t);
    unsigned type = in.Number();
    t.push_back(std::to_string(type));
    if (type == 14 || type == 15) {
        Text(in, t);
        Num(in, t);
    } else if (!nameFirst) {
        Text(in, t);
    }
}

// The kinds that are one record read into tokens by one reader.
struct TokenReader {
    // Readers that need a Context or fill a field of Item other than its tokens do not fit this
    // signature and have their case in ReadRecordItem.
    ZqLogItem kind;
    void (*read)(Lines &, Tokens &);
};

// ReadRecordItem looks here before its switch, so a kind listed here never reaches a case of the
// same name there.
const TokenReader kTokenReaders[] = {
    {ZQ_LOG_ITEM_LOCATOR, Text},
    {ZQ_LOG_ITEM_COMPOUND_SCHEMA, CompoundSchemaTok},
    {ZQ_LOG_ITEM_PERMISSION_LIST, PermissionsTok},
    {ZQ_LOG_ITEM_FIELD_MAPPING, FieldMappingTok},
    {ZQ_LOG_ITEM_DISPLAY_INSTANCE_LIST, DisplayInstancesTok},
    {ZQ_LOG_ITEM_UNSIGNED_INT_LIST, NumbersTok},
    {ZQ_LOG_ITEM_REFERENCE_LIST, ReferencesTok},
    {ZQ_LOG_ITEM_CHAR_MENU, CharMenuTok},
    {ZQ_LOG_ITEM_SEARCH_MENU, SearchMenuTok},
    {ZQ_LOG_ITEM_MULTI_QUALIFIER, MultiQualifierTok},
    {ZQ_LOG_ITEM_MULTI_FUNC_LIST, MultiFuncsTok},
};

// The kinds of records that read into tokens; FALSE for another kind.
bool ReadRecordItem(Lines &in, ZqLogItem kind, Context &ctx, Item &item) {
    // Everything here works on the one cursor and the one item. FALSE is returned only from the
    // default case, before a line has been taken, so that ReadItem can go on with its own switch.
    Tokens &t = item.tokens;
    for (const TokenReader &r : kTokenReaders)
        if (r.kind == kind) {
            r.read(in, t);
            return true;
        }
    switch (kind) {
        case ZQ_LOG_ITEM_DATA_TYPE:
            // Stored in the item and in the Context at once: the later value and limit items of
            // this call have no type line and would read the wrong number of lines without it.
            item.number = ctx.dataType = in.Number();
            return true;
        case ZQ_LOG_ITEM_ASSOCIATION_TYPE:
            item.number = ctx.associationType = in.Number();
            return true;
        case ZQ_LOG_ITEM_VALUE_LINES:
            ValueTok(in, t, ctx.dataType);
            return true;
        case ZQ_LOG_ITEM_FIELD_LIMIT:
            FieldLimitTok(in, t, ctx.dataType);
            return true;
        case ZQ_LOG_ITEM_TYPED_VALUE:
            // The flag goes to item.present and not into the tokens. The "=" is an assignment: the
            // flag is stored and tested in one step.
            if ((item.present = in.Flag())) ValueTok(in, t, ctx.dataType);
            return true;
        case ZQ_LOG_ITEM_TYPED_LIMIT:
            if ((item.present = in.Flag())) FieldLimitTok(in, t, ctx.dataType);
            return true;
        case ZQ_LOG_ITEM_INDEX_LIST:
            CountedTok(in, t, [&] {
                unsigned n = in.Number();
                t.push_back(std::to_string(n));
                for (unsigned i = 0; i < n; ++i) Num(in, t);
                FlagTok(in, t);
            });
            return true;
        case ZQ_LOG_ITEM_ARCHIVE_INFO: {
            unsigned type = in.Number();
            t.push_back(std::to_string(type));
            // A bit test, as the type is a mask: the text line is there when the form bit is set,
            // whatever other bits are set with it.
            if (type & ZQ_ARCHIVE_FORM) Text(in, t);
            Num(in, t);
            Text(in, t);
            ReadQualifier(in, t);
            // This line carries no data and must read "F". It is checked so that a shifted record
            // fails here and is not read as day masks.
            if (in.Flag()) throw Bad("not the F line of an archive");
            DayMasksTok(in, t);
            FlagTok(in, t);
            Num(in, t);
            Num(in, t);
            return true;
        }
        case ZQ_LOG_ITEM_ASSOCIATIONS_TO_FOLLOW:
            if (!(item.present = in.Flag())) return true;
            Num(in, t);
            Num(in, t);
            NamesTok(in, t);
            return true;
        case ZQ_LOG_ITEM_AUDIT_INFO:
            Num(in, t);
            Num(in, t);
            Text(in, t);
            ReadQualifier(in, t);
            return true;
        case ZQ_LOG_ITEM_FIELD_MAPPING_LIST:
            CountedTok(in, t, [&] { FieldMappingTok(in, t); });
            return true;
        case ZQ_LOG_ITEM_FIELD_MAPPING_PTR_LIST:
            PointersTok(in, t, [&] { FieldMappingTok(in, t); });
            return true;
        case ZQ_LOG_ITEM_DISPLAY_INSTANCE_PTR_LIST:
            PointersTok(in, t, [&] { DisplayInstancesTok(in, t); });
            return true;
        case ZQ_LOG_ITEM_NAME_PTR_LIST:
        case ZQ_LOG_ITEM_ACCESS_NAME_PTR_LIST:
        case ZQ_LOG_ITEM_TEXT_STRING_LIST:
            PointersTok(in, t, [&] { Text(in, t); });
            return true;
        case ZQ_LOG_ITEM_UNSIGNED_INT_PTR_LIST:
            PointersTok(in, t, [&] { Num(in, t); });
            return true;
        case ZQ_LOG_ITEM_BOOLEAN_LIST:
            CountedTok(in, t, [&] { FlagTok(in, t); });
            return true;
        case ZQ_LOG_ITEM_VALUE_PTR_LIST:
            PointersTok(in, t, [&] { TypedValueTok(in, t); });
            return true;
        case ZQ_LOG_ITEM_PERMISSION_LIST_PTR_LIST:
            PointersTok(in, t, [&] { PermissionsTok(in, t); });
            return true;
        case ZQ_LOG_ITEM_FIELD_LIMIT_PTR_LIST:
            PointersTok(in, t, [&] {
                // The type stands inside each entry, so the entries of one list may have different
                // types and the Context is neither used nor changed.
                unsigned type = in.Number();
                t.push_back(std::to_string(type));
                FieldLimitTok(in, t, type);
            });
            return true;
        case ZQ_LOG_ITEM_SCHEMA_TYPE_LIST:
            // Pairs with no count line: they end where a line is not a number.
            while (!in.AtEnd() && !in.Peek().empty() &&
                   isdigit(static_cast<unsigned char>(in.Peek()[0]))) {
                // A type and a flag make one number, with 1024 added back for "T": the lines "2"
                // and "T" give 1026, and "2" and "F" give 2. This works only if the item after the
                // list does not begin with a digit.
                unsigned type = in.Number();
                item.numbers.push_back(in.Flag() ? type + 1024 : type);
            }
            return true;
        case ZQ_LOG_ITEM_SCHEMA_LIST_OR_ALL:
            // 0 means that a name list follows; another number means all forms and has no list. So
            // item.present is true exactly when names were read.
            if ((item.present = in.Number() == 0)) NamesTok(in, t);
            return true;
        case ZQ_LOG_ITEM_IMAGE_DATA: {
            unsigned n = in.Number();
            t.push_back(std::to_string(n));
            for (unsigned i = 0; i < n; ++i) Text(in, t);
            // The same rule as for byte values: a closing empty line after at least one data line,
            // and none for a count of 0. The data lines are kept as text and not decoded.
            if (n > 0 && !in.Next().empty()) throw Bad("no empty line after the bytes");
            return true;
        }
        case ZQ_LOG_ITEM_REFERENCES:
            if (!(item.present = in.Flag())) return true;
            ReferencesTok(in, t);
            FlagTok(in, t);
            return true;
        case ZQ_LOG_ITEM_WORKFLOW_CONNECT: {
            // An absent connection ("0" and "F") reads as one of type 0 and leaves its "F".
            unsigned type = static_cast<unsigned>(in.Signed());
            t.push_back(std::to_string(type));
            // Only type 1 has a name list. For another type the number is the whole item.
            if (type == 1) NamesTok(in, t);
            return true;
        }
        case ZQ_LOG_ITEM_FILTER_ACTION_LIST:
            CountedTok(in, t, [&] { FilterActionTok(in, t); });
            return true;
        case ZQ_LOG_ITEM_ACTIVE_LINK_ACTION_LIST:
            CountedTok(in, t, [&] { ActiveLinkActionTok(in, t); });
            return true;
        case ZQ_LOG_ITEM_ESCALATION_TIME:
            // 1 stands for an interval and is followed by one number, so "1" and "3600" become the
            // tokens "1" and "3600". Another number means a day schedule; the token "day" then
            // replaces the number read.
            if (in.Number() == 1) {
                t.push_back("1");
                Num(in, t);
            } else {
                t.push_back("day");
                DayMasksTok(in, t);
            }
            return true;
        case ZQ_LOG_ITEM_EXPORT_ITEMS: {
            bool formView = false;
            StructItemsTok(in, t, &formView);
            // The two extra lines are there only when one of the items had type 3 or 103, and they
            // follow the whole list, not the item concerned. That is why the fact is carried out
            // of StructItemsTok.
            if (formView) {
                Text(in, t);
                Num(in, t);
            }
            return true;
        }
        case ZQ_LOG_ITEM_STRUCT_ITEM_LIST:
            StructItemsTok(in, t, nullptr);
            return true;
        case ZQ_LOG_ITEM_WORKFLOW_LOCK:
            item.number = in.Number();
            // A lock type of 0 has no key line. For the others the line must be the placeholder,
            // so a file that holds a real key is rejected.
            if (item.number != 0) {
                item.masked = in.Next() == "<password here>";
                if (!item.masked) throw Bad("no password placeholder for the lock key");
            }
            return true;
        case ZQ_LOG_ITEM_OVERLAID:
            OverlaidTok(in, t, false);
            return true;
        case ZQ_LOG_ITEM_OVERLAY_PAIR: {
            unsigned code = in.Number();
            item.number = code;
            // Code 2 has two records, codes 1 and 3 have one each, and other codes have none. A
            // single record looks alike for 1 and 3, so item.number is what tells which side it
            // belongs to.
            if (code == 2 || code == 3) OverlaidTok(in, t, true);
            if (code == 1 || code == 2) OverlaidTok(in, t, true);
            return true;
        }
        case ZQ_LOG_ITEM_ASSOCIATION_MAPPING: {
            // An absent mapping ("1", "0") reads as a key mapping of type 1 without keys.
            unsigned type = ctx.associationType = in.Number();
            t.push_back(std::to_string(type));
            if (type == ZQ_ASSOCIATION_PKFK) PkFkTok(in, t);
            if (type == ZQ_ASSOCIATION_FORM) {
                PkFkTok(in, t);
                PkFkTok(in, t);
            }
            return true;
        }
        case ZQ_LOG_ITEM_ASSOCIATION_FORMS:
            if (!(item.present = !in.AtEnd() && in.Peek() == "T")) return true;
            // Takes the "T" that was only peeked at. An absent record writes no "F", so reading a
            // flag outright would eat the first line of the next item.
            in.Next();
            for (int i = 0; i < 3; ++i) Text(in, t);
            return true;
        case ZQ_LOG_ITEM_ASSOCIATION_FORM_QUALIFIER:
            // For other association types not even the flag line is written, so the item ends
            // without touching the text.
            if (ctx.associationType != ZQ_ASSOCIATION_FORM) return true;
            if ((item.present = in.Flag())) ReadQualifier(in, t);
            return true;
        case ZQ_LOG_ITEM_NONZERO_NUMBER:
            if ((item.present = in.Flag())) item.number = in.Number();
            return true;
        // Written only when the mapping is given: read as given.
        case ZQ_LOG_ITEM_NEW_ASSOCIATION_FORM_NAME:
            if (ctx.associationType == ZQ_ASSOCIATION_FORM) Text(in, t);
            return true;
        case ZQ_LOG_ITEM_NEW_ASSOCIATION_QUALIFIER:
            if (ctx.associationType == ZQ_ASSOCIATION_FORM) ReadQualifier(in, t);
            return true;
        case ZQ_LOG_ITEM_NEW_ASSOCIATION_MAPPING:
            PkFkTok(in, t);
            // A form association has two key lists, the others one. The number of lists comes from
            // the Context, as nothing in the lines themselves tells.
            if (ctx.associationType == ZQ_ASSOCIATION_FORM) PkFkTok(in, t);
            return true;
        case ZQ_LOG_ITEM_LOCALIZED_REQUEST_LIST:
            CountedTok(in, t, [&] {
                unsigned type = in.Number();
                t.push_back(std::to_string(type));
                Text(in, t);
                // These five types carry one number after their text. ReadItem repeats the same
                // set for a single request, and the two must agree.
                if (type == 1 || type == 2 || type == 5 || type == 8 || type == 14) Num(in, t);
            });
            return true;
        case ZQ_LOG_ITEM_MULTI_SORT_LIST:
            CountedTok(in, t, [&] {
                MultiFieldTok(in, t);
                Num(in, t);
            });
            return true;
        default:
            return false;
    }
}

// Reads one item of a call. It first resolves the two wrapped forms of a kind, then offers the
// kind to ReadRecordItem, and handles what is left in its own switch.
Item ReadItem(Lines &in, ZqLogItem kind, Context &ctx) {
    Item item;
    item.kind = kind;
    auto numbers = [&] { Counted(in, [&] { item.numbers.push_back(in.Number()); }); };
    if (ZqLogItem carried = ZqLogFlaggedItem(kind); carried != ZQ_LOG_ITEM_COUNT) {
        // item.kind keeps the wrapped kind the row named; only the local kind changes to the
        // carried one, so the switches below see a plain kind. An "F" ends the item here.
        if (!(item.present = in.Flag())) return item;
        kind = carried;
    } else if (ZqLogItem given = ZqLogIfGivenItem(kind); given != ZQ_LOG_ITEM_COUNT) {
        // Nothing at all when absent: a "T" here may as well open the next item.
        if (!(item.present = !in.AtEnd() && in.Peek() == "T")) return item;
        // The "T" has only been peeked at so far and has to be consumed before the carried item
        // starts.
        in.Next();
        kind = given;
    }
    if (ReadRecordItem(in, kind, ctx, item)) return item;
    switch (kind) {
        case ZQ_LOG_ITEM_NUMBER:
            item.number = in.Number();
            break;
        case ZQ_LOG_ITEM_SIGNED:
            item.signedNumber = static_cast<int>(in.Signed());
            break;
        case ZQ_LOG_ITEM_CHAR:
        case ZQ_LOG_ITEM_LONG_TEXT:
            item.text = in.Next();
            break;
        case ZQ_LOG_ITEM_BOOLEAN:
        case ZQ_LOG_ITEM_PRESENCE:
            item.present = in.Flag();
            break;
        case ZQ_LOG_ITEM_USER_AND_PASSWORD:
            if ((item.present = in.Flag())) {
                item.text = in.Next();
                // The third line must be the placeholder. The error message does not quote the
                // line that stood there, unlike those for a bad number or flag.
                item.masked = in.Next() == "<password here>";
                if (!item.masked) throw Bad("no password placeholder after the user name");
            }
            break;
        case ZQ_LOG_ITEM_EMPTY_LINE:
            if (!in.Next().empty()) throw Bad("not an empty line");
            break;
        case ZQ_LOG_ITEM_FILE:
            if (in.Next() != "****** FILE NAME ******") throw Bad("not the file placeholder");
            break;
        case ZQ_LOG_ITEM_QUALIFIER:
            ReadQualifier(in, item.tokens);
            break;
        case ZQ_LOG_ITEM_FIELD_VALUE_OR_ARITH:
            ReadOperand(in, item.tokens);
            break;
        case ZQ_LOG_ITEM_VALUE_STRUCT:
            item.value = ReadValue(in);
            break;
        case ZQ_LOG_ITEM_INTERNAL_ID_LIST:
        case ZQ_LOG_ITEM_TIMESTAMP_LIST:
        case ZQ_LOG_ITEM_SERVER_INFO_REQUEST_LIST:
        case ZQ_LOG_ITEM_FULL_TEXT_INFO_REQUEST_LIST:
            numbers();
            break;
        case ZQ_LOG_ITEM_NAME_LIST:
        case ZQ_LOG_ITEM_ENTRY_ID_LIST:
            Counted(in, [&] { item.texts.push_back(in.Next()); });
            break;
        case ZQ_LOG_ITEM_ENTRY_ID_LIST_LIST:
            // Each inner list has its own count: the lines "2", "1", "A", "0" give one list
            // holding "A" and one empty list, and the empty one is kept.
            Counted(in, [&] {
                std::vector<std::string> ids;
                Counted(in, [&] { ids.push_back(in.Next()); });
                item.textLists.push_back(ids);
            });
            break;
        case ZQ_LOG_ITEM_SERVER_INFO_LIST:
        case ZQ_LOG_ITEM_FIELD_VALUE_LIST:
        case ZQ_LOG_ITEM_PROP_LIST:
            ReadNumbered(in, item);
            break;
        case ZQ_LOG_ITEM_SORT_LIST:
            Counted(in, [&] {
                // Read into a variable first, as the order of two reads within one argument list
                // is not fixed and the field could trade places with its second number.
                unsigned field = in.Number();
                item.pairs.emplace_back(field, in.Number());
            });
            break;
        case ZQ_LOG_ITEM_ENTRY_LIST_FIELD_LIST:
            Counted(in, [&] {
                unsigned field = in.Number();
                item.pairs.emplace_back(field, in.Number());
                item.texts.push_back(in.Next());
            });
            break;
        case ZQ_LOG_ITEM_CONTAINER_TYPE_LIST:
        case ZQ_LOG_ITEM_REFERENCE_TYPE_LIST:
            numbers();
            break;
        case ZQ_LOG_ITEM_CONTAINER_OWNER_LIST:
            Counted(in, [&] {
                unsigned type = in.Number();
                item.numbers.push_back(type);
                // Owner types 0 and 1 have no name line, so texts can be shorter than numbers. For
                // types 0 and 2 there are two numbers and one text; pair them by walking the
                // types, not by index.
                if (type != 0 && type != 1) item.texts.push_back(in.Next());
            });
            break;
        case ZQ_LOG_ITEM_DIARY_LIST:
        case ZQ_LOG_ITEM_STATUS_HISTORY_LIST:
            Counted(in, [&] {
                item.texts.push_back(in.Next());
                item.numbers.push_back(in.Number());
                // A diary entry has a second text after the number, a status history entry does
                // not. For a diary, entry i therefore has its texts at 2i and 2i + 1 and its
                // number at i.
                if (kind == ZQ_LOG_ITEM_DIARY_LIST) item.texts.push_back(in.Next());
            });
            break;
        case ZQ_LOG_ITEM_FULL_TEXT_INFO_LIST:
            Counted(in, [&] {
                Numbered n;
                n.number = in.Number();
                // Request 2 holds a list of values, which is read past and not kept. Requests 1, 3
                // to 6 and 9 have one value; for the rest, such as 7, the number stands alone with
                // no value line.
                if (n.number == 2)
                    Counted(in, [&] { ReadValue(in); });
                else if (n.number == 1 || (n.number >= 3 && n.number <= 6) || n.number == 9)
                    n.value = ReadValue(in);
                item.numbered.push_back(n);
            });
            break;
        case ZQ_LOG_ITEM_LOCALIZED_REQUEST: {
            item.number = in.Number();
            item.text = in.Next();
            unsigned t = item.number;
            if (t == 1 || t == 2 || t == 5 || t == 8 || t == 14)
                item.numbers.push_back(in.Number());
            break;
        }
        case ZQ_LOG_ITEM_SCHEMA_TYPE: {
            unsigned type = in.Number();
            item.present = in.Flag();  // "T": the type had 1024 added
            item.number = item.present ? type + 1024 : type;
            // Tests the type as it was read, before 1024 is added: "4" and "T" give the number
            // 1028 and still bring a name line.
            if (type == 4 || type == 5) item.text = in.Next();
            break;
        }
        case ZQ_LOG_ITEM_ASSIGNMENT:
            ReadAssignment(in, item.tokens);
            break;
        case ZQ_LOG_ITEM_SIGNAL_LIST:
            Counted(in, [&] {
                std::string type = in.Next();
                // An empty type line counts as 0, which Number() would reject, so the line is read
                // as text first. Both vectors grow by one for each signal and can be matched by
                // index.
                item.numbers.push_back(type.empty() ? 0u : static_cast<unsigned>(std::stoul(type)));
                item.texts.push_back(in.Next());
            });
            break;
        default:
            // Reached when neither ReadRecordItem nor this switch knows the kind. The length of
            // such an item is unknown, so the rest of the call could not be read.
            throw Bad("not an item kind");
    }
    return item;
}

// The caller has already taken the mnemonic line. From there the table row drives the reading: its
// header kind first, then its items in order.
Call ReadCall(Lines &in, const std::string &mnemonic) {
    Call call;
    // The two pauses are not looked up in the command table. They have one number and no items,
    // and call.pause is what marks them.
    if (mnemonic == "st" || mnemonic == "msst") {
        call.pause = mnemonic;
        call.number = in.Number();
        return call;
    }
    call.row = ZqLogFindMnemonic(mnemonic.c_str());
    if (call.row == nullptr) throw Bad("unknown command '" + mnemonic + "'");
    switch (call.row->header) {
        case ZQ_LOG_HEADER_NONE:
            break;
        case ZQ_LOG_HEADER_NAME:
        case ZQ_LOG_HEADER_COMMAND:
            call.name = in.Next();
            break;
        case ZQ_LOG_HEADER_NUMBER:
            call.number = in.Number();
            break;
    }
    // One Context for the whole call, shared by its items and dropped at the end, so a data type
    // from one call cannot affect the next.
    Context ctx;
    for (unsigned i = 0; i < call.row->numItems; ++i)
        call.items.push_back(ReadItem(in, call.row->items[i], ctx));
    return call;
}

}  // namespace

bool ReadCommandText(const std::string &text, std::vector<Call> *calls, std::string *error) {
    // Lives outside the try block because the handler asks it for the line at which reading
    // stopped.
    Lines in(text);
    try {
        while (!in.AtEnd()) {
            // Between calls: comment lines (the header's "#" block) and the blank line that
            // closes a call's block in the one-file form.
            if (in.Peek().empty() || in.Peek()[0] == '#') {
                in.Next();
                continue;
            }
            // Next() runs before ReadCall is entered, so the cursor is already past the mnemonic.
            // A call is appended only once it is complete: after a failure, calls still holds
            // those before it. The vector is not cleared first.
            calls->push_back(ReadCall(in, in.Next()));
        }
    } catch (const Bad &e) {
        *error = "line " + std::to_string(in.Where() - 1) + ": " + e.what();
        return false;
    }
    return true;
}

// A file that cannot be opened is an error, while an empty one succeeds with no calls added, since
// it gives no lines to read.
bool ReadCommandFile(const std::string &path, std::vector<Call> *calls, std::string *error) {
    std::ifstream f(path);
    if (!f) {
        *error = "cannot open " + path;
        return false;
    }
    std::stringstream text;
    text << f.rdbuf();
    return ReadCommandText(text.str(), calls, error);
}

}  // namespace replay
