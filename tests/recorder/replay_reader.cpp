// The test replay reader: one line cursor and one reader per item kind of the grammar.
#include "replay_reader.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace replay {
namespace {

struct Bad : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Lines {
  public:
    explicit Lines(const std::string &text) {
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) lines_.push_back(line);
    }
    bool AtEnd() const { return pos_ >= lines_.size(); }
    const std::string &Peek() const { return lines_.at(pos_); }
    std::string Next() {
        if (AtEnd()) throw Bad("the file ends inside a call");
        return lines_[pos_++];
    }
    size_t Where() const { return pos_ + 1; }
    unsigned Number() {
        std::string s = Next();
        char *end = nullptr;
        unsigned long v = strtoul(s.c_str(), &end, 10);
        if (s.empty() || *end != '\0') throw Bad("not a number: '" + s + "'");
        return static_cast<unsigned>(v);
    }
    long long Signed() {
        std::string s = Next();
        char *end = nullptr;
        long long v = strtoll(s.c_str(), &end, 10);
        if (s.empty() || *end != '\0') throw Bad("not a signed number: '" + s + "'");
        return v;
    }
    bool Flag() {
        std::string s = Next();
        if (s != "T" && s != "F") throw Bad("not T or F: '" + s + "'");
        return s == "T";
    }

  private:
    std::vector<std::string> lines_;
    size_t pos_ = 0;
};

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
            for (unsigned i = 0; i < n; ++i)
                v.bytes.push_back(static_cast<unsigned>(strtoul(in.Next().c_str(), nullptr, 16)));
            if (n > 0 && !in.Next().empty()) throw Bad("no empty line after the bytes");
            break;
        }
        case ZQ_DATA_TYPE_COORDS: {
            unsigned n = in.Number();
            for (unsigned i = 0; i < n; ++i) {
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
        default:
            break;
    }
    return v;
}

Value ReadValue(Lines &in) {
    return ReadValueLines(in, in.Number());
}

template <typename Read>
void Counted(Lines &in, Read read) {
    unsigned n = in.Number();
    for (unsigned i = 0; i < n; ++i) read();
}

void ReadQualifier(Lines &in, Tokens &t);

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
            t.push_back(std::to_string(v.type) + ":" + std::to_string(v.integer) + ":" + v.text);
            break;
        }
        case ZQ_ARITHMETIC: {
            unsigned op = in.Number();
            t.push_back(std::to_string(op));
            if (op != ZQ_ARITH_OP_NEGATE) ReadOperand(in, t);
            ReadOperand(in, t);
            break;
        }
        case ZQ_STAT_HISTORY:
            num();
            num();
            break;
        case ZQ_VALUE_SET:
            Counted(in, [&] { ReadValue(in); });
            break;
        case ZQ_CURRENCY_FLD:
        case ZQ_CURRENCY_FLD_TRAN:
        case ZQ_CURRENCY_FLD_DB:
        case ZQ_CURRENCY_FLD_CURRENT: {
            num();
            unsigned part = in.Number();
            t.push_back(std::to_string(part));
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
    unsigned op = in.Number();
    t.push_back(std::to_string(op));
    switch (op) {
        case ZQ_COND_OP_AND:
        case ZQ_COND_OP_OR:
            ReadQualifier(in, t);
            ReadQualifier(in, t);
            break;
        case ZQ_COND_OP_NOT:
            ReadQualifier(in, t);
            break;
        case ZQ_COND_OP_REL_OP:
            t.push_back(std::to_string(in.Number()));
            ReadOperand(in, t);
            ReadOperand(in, t);
            break;
        default:
            break;
    }
}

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

void ReadNumbered(Lines &in, Item &item) {
    Counted(in, [&] {
        Numbered n;
        n.number = in.Number();
        n.value = ReadValue(in);
        item.numbered.push_back(n);
    });
}

Item ReadItem(Lines &in, ZQLogItem kind) {
    Item item;
    item.kind = kind;
    auto numbers = [&] { Counted(in, [&] { item.numbers.push_back(in.Number()); }); };
    if (ZQLogItem carried = ZQLogFlaggedItem(kind); carried != ZQ_LOG_ITEM_COUNT) {
        if (!(item.present = in.Flag())) return item;
        kind = carried;
    }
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
                if (type != 0 && type != 1) item.texts.push_back(in.Next());
            });
            break;
        case ZQ_LOG_ITEM_DIARY_LIST:
        case ZQ_LOG_ITEM_STATUS_HISTORY_LIST:
            Counted(in, [&] {
                item.texts.push_back(in.Next());
                item.numbers.push_back(in.Number());
                if (kind == ZQ_LOG_ITEM_DIARY_LIST) item.texts.push_back(in.Next());
            });
            break;
        case ZQ_LOG_ITEM_FULL_TEXT_INFO_LIST:
            Counted(in, [&] {
                Numbered n;
                n.number = in.Number();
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
            if (type == 4 || type == 5) item.text = in.Next();
            break;
        }
        case ZQ_LOG_ITEM_ASSIGNMENT:
            ReadAssignment(in, item.tokens);
            break;
        case ZQ_LOG_ITEM_SIGNAL_LIST:
            Counted(in, [&] {
                std::string type = in.Next();
                item.numbers.push_back(type.empty() ? 0u : static_cast<unsigned>(std::stoul(type)));
                item.texts.push_back(in.Next());
            });
            break;
        default:
            throw Bad("not an item kind");
    }
    return item;
}

Call ReadCall(Lines &in, const std::string &mnemonic) {
    Call call;
    if (mnemonic == "st" || mnemonic == "msst") {
        call.pause = mnemonic;
        call.number = in.Number();
        return call;
    }
    call.row = ZQLogFindMnemonic(mnemonic.c_str());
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
    for (unsigned i = 0; i < call.row->numItems; ++i)
        call.items.push_back(ReadItem(in, call.row->items[i]));
    return call;
}

}  // namespace

bool ReadCommandText(const std::string &text, std::vector<Call> *calls, std::string *error) {
    Lines in(text);
    try {
        while (!in.AtEnd()) {
            // Between calls: comment lines (the header's "#" block) and the blank line that
            // closes a call's block in the one-file form.
            if (in.Peek().empty() || in.Peek()[0] == '#') {
                in.Next();
                continue;
            }
            calls->push_back(ReadCall(in, in.Next()));
        }
    } catch (const Bad &e) {
        *error = "line " + std::to_string(in.Where() - 1) + ": " + e.what();
        return false;
    }
    return true;
}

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
