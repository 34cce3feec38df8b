// The qualification parser: typed search text ('Status' = "New" AND 'Priority' < 3) into a
// qualifier tree, resolved against the form's field list without asking the server.
//
// Grammar (conventional precedence, left association):
//   qual    := and { OR and }
//   and     := not { AND not }
//   not     := { NOT } primary
//   primary := <end> | "(" qual ")" | term
//   term    := arith relop arith
//   arith   := mul { ("+" | "-") mul }
//   mul     := unary { ("*" | "/" | "%") unary }
//   unary   := { "-" } atom
//   atom    := "(" arith ")" | value
// A "(" at qualification level opens an arithmetic group when the token behind its matching ")"
// is a relational or arithmetic operator, so ('A') = 1 reads as a term.
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <new>
#include <string>
#include <vector>

#include <zq/messages.h>
#include <zq/release.h>

#include "base/record_alloc.h"
#include "locale/datetime.h"
#include "query/parse_internal.h"
#include "query/query.h"
#include "records/arith_tree.h"
#include "text/mbstring.h"
#include "text/mbutil.h"

namespace {

// Turns typed search text into a tree of qualifier nodes by recursive descent, one Parser method
// per grammar level. Text is cut by ZQGetNextToken into tokens that the parser caches, so it can
// look ahead past a parenthesis without tokenizing twice. ResolveValue turns an operand token into
// a field, a status-history or currency part, or a literal, and notes the field types that matter;
// ConvertTerm uses those notes once both sides of a comparison are read. Nodes are linked into the
// caller's root before they are filled, so after a failure the caller releases the partial tree
// through that root. Failure positions are byte offsets until the entry point converts them to
// characters.
constexpr int kMaxNesting = ZQ_PARSE_MAX_PARENS;
// Characters shown on each side of the mark in the position message.
constexpr size_t kContextChars = 15;

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
// A '-' and a '.' stay inside a word, so an unquoted Short-Name or Price.VALUE is read as one
// token.
bool EndsWord(char c) {
    return c == '\0' || strchr("()=!<>+*/%\"' \t\n", c) != nullptr;
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// At least 1 even when mbbytesinchar gives 0 or less, so the loops that step by this length keep
// moving.
size_t CharLength(const char *p) {
    int n = mbbytesinchar(p);
    return n > 0 ? static_cast<size_t>(n) : 1;
}

// Byte offset -> characters.
int CharsBefore(const char *text, size_t bytes) {
    int chars = 0;
    // Stops at the end of the text, so an offset beyond it gives the length in characters.
    for (size_t at = 0; at < bytes && text[at] != '\0'; at += CharLength(text + at)) ++chars;
    return chars;
}

// Characters -> byte offset; SIZE_MAX when the text is shorter.
size_t BytesOfChars(const char *text, size_t chars) {
    size_t at = 0;
    for (size_t i = 0; i < chars; ++i) {
        // Reached only when characters are still wanted at the terminator: for "ab", 2 gives
        // offset 2 (the end) and 3 gives SIZE_MAX.
        if (text[at] == '\0') return SIZE_MAX;
        at += CharLength(text + at);
    }
    return at;
}

// Compares a run that has no terminator of its own, hence the copy. The byte lengths must agree
// first, so a longer word that merely begins with the keyword does not match, and an empty table
// word matches nothing.
bool SameWord(const char *run, size_t length, const char *word) {
    if (word == nullptr || *word == '\0' || strlen(word) != length) return false;
    std::string copy(run, length);
    return mbstricmp(copy.c_str(), word) == 0;
}

// A decimal number: digits with an optional fraction and exponent; nothing else is read.
size_t NumberLength(const char *p) {
    // Returns the bytes that belong to the number, 0 for none. No sign is read: the '-' of -5 is a
    // token of its own, which Parser::Unary handles.
    size_t n = 0;
    while (IsDigit(p[n])) ++n;
    size_t intDigits = n;
    if (p[n] == '.') {
        size_t f = n + 1;
        while (IsDigit(p[f])) ++f;
        // A lone "." is no number, while ".5" and "5." are.
        if (intDigits == 0 && f == n + 1) return 0;
        n = f;
    }
    if (n == 0) return 0;
    if (p[n] == 'e' || p[n] == 'E') {
        size_t e = n + 1;
        if (p[e] == '+' || p[e] == '-') ++e;
        // The exponent counts only with a digit behind it: "3e2" has length 3, but "3e" has length
        // 1 and leaves the "e" to the next token.
        if (IsDigit(p[e])) {
            while (IsDigit(p[e])) ++e;
            n = e;
        }
    }
    return n;
}

// A whole value that fits 32 signed bits becomes an integer whatever its spelling: 2.0 gives
// integer 2 and 1e3 gives 1000, while 2.5 and 3000000000 stay real. from_chars ignores the locale,
// so the decimal sign is a point everywhere.
void NumberValue(const char *p, size_t length, ZQValueStruct *value) {
    double d = 0;
    std::from_chars(p, p + length, d);
    if (std::isfinite(d) && d == std::floor(d) && d >= -2147483648.0 && d <= 2147483647.0) {
        value->dataType = ZQ_DATA_TYPE_INTEGER;
        value->u.intVal = static_cast<ZQLong32>(d);
    } else {
        value->dataType = ZQ_DATA_TYPE_REAL;
        value->u.realVal = d;
    }
}

// The copy is record-allocated like the other texts held in values. On failure value is left
// untouched.
ZQBoolean CharValue(ZQValueStruct *value, const char *text, size_t length) {
    char *copy = static_cast<char *>(ZqRecordMalloc(length + 1));
    if (copy == nullptr) return FALSE;
    memcpy(copy, text, length);
    copy[length] = '\0';
    value->dataType = ZQ_DATA_TYPE_CHAR;
    value->u.charVal = copy;
    return TRUE;
}

}  // namespace

extern "C" {

// Works in two passes: the first finds the partner quote and the unescaped length, the second
// copies. For 'a''b' the first pass counts a, one quote and b, so 3 bytes and a terminator are
// allocated. Stepping by whole characters keeps a trailing byte of a multibyte character from
// being taken for a quote.
int ZQLoadQuotedString(const char *queryLine, char **resultString, const char **closingQuote) {
    char quote = *queryLine;
    size_t length = 0;
    const char *p = queryLine + 1;
    while (true) {
        if (*p == '\0') {
            *resultString = nullptr;
            *closingQuote = p;
            return ZQ_ERROR_QUAL_UNCLOSED_QUOTE;
        }
        if (*p == quote) {
            // A quote followed by another is an escaped one: skip the first and count the second
            // as text.
            if (p[1] != quote) break;
            ++p;
        }
        size_t n = CharLength(p);
        length += n;
        p += n;
    }
    char *out = static_cast<char *>(ZqRecordMalloc(length + 1));
    if (out == nullptr) {
        *resultString = nullptr;
        *closingQuote = p;
        return ZQ_ERROR_NO_MEMORY;
    }
    char *w = out;
    for (const char *q = queryLine + 1; q < p;) {
        // Any quote met before p must begin a doubled pair, because the first pass stopped at the
        // first unpaired one.
        if (*q == quote) ++q;  // the first of a doubled quote
        size_t n = CharLength(q);
        memcpy(w, q, n);
        w += n;
        q += n;
    }
    *w = '\0';
    *resultString = out;
    *closingQuote = p;
    return 0;
}

// Tries operators and quoted texts first, then && and ||, then a number, then a word. The caller
// owns the text left in value, and the next call starts at *nextToken.
int ZQGetNextToken(ZQControlStruct *control, const char *queryLine, SchemaInfoRec *schemaInfo,
                   int *token, ZQValueStruct *value, const char **nextToken, int *errorWindow) {
    (void)schemaInfo;
    const char *p = queryLine;
    while (IsBlank(*p)) ++p;
    // Cleared before anything can return, so operator tokens and failures leave no stale pointer
    // for the caller to release.
    memset(value, 0, sizeof *value);
    *nextToken = p + 1;
    // Two-character operators move the end of the token; one() relies on the default of p + 1 set
    // above or on an end its caller has just stored.
    auto two = [&](int code) {
        *nextToken = p + 2;
        *token = code;
        return 0;
    };
    auto one = [&](int code) {
        *token = code;
        return 0;
    };
    switch (*p) {
        // The end is not stepped over, so another call from *nextToken reports the end again.
        case '\0':
            *nextToken = p;
            return one(ZQ_TOKEN_END);
        case '(':
            return one(ZQ_TOKEN_OPEN);
        case ')':
            return one(ZQ_TOKEN_CLOSE);
        case '=':
            // "=" and "==" give the same token.
            return p[1] == '=' ? two(ZQ_TOKEN_EQ) : one(ZQ_TOKEN_EQ);
        case '!':
            // A "!" without "=" is the sign form of NOT.
            return p[1] == '=' ? two(ZQ_TOKEN_NE) : one(ZQ_TOKEN_NOT);
        case '<':
            if (p[1] == '=') return two(ZQ_TOKEN_LE);
            if (p[1] == '>') return two(ZQ_TOKEN_NE);
            return one(ZQ_TOKEN_LT);
        case '>':
            return p[1] == '=' ? two(ZQ_TOKEN_GE) : one(ZQ_TOKEN_GT);
        case '+':
            return one(ZQ_TOKEN_ADD);
        case '-':
            return one(ZQ_TOKEN_SUB);
        case '*':
            return one(ZQ_TOKEN_MUL);
        case '/':
            return one(ZQ_TOKEN_DIV);
        case '%':
            return one(ZQ_TOKEN_MOD);
        case '"':
        case '\'': {
            char *text = nullptr;
            const char *close = nullptr;
            int rc = ZQLoadQuotedString(p, &text, &close);
            if (rc != 0) {
                *nextToken = p;
                return rc;
            }
            value->dataType = ZQ_DATA_TYPE_CHAR;
            value->u.charVal = text;
            *nextToken = close + 1;
            // The quote sign decides the meaning: "New" is a literal value, 'New' names a field.
            return one(*p == '"' ? ZQ_TOKEN_STRING : ZQ_TOKEN_WORD);
        }
        default:
            break;
    }
    // A single & or | does not match here and goes on as part of a word.
    if ((p[0] == '&' && p[1] == '&')) return two(ZQ_TOKEN_AND);
    if ((p[0] == '|' && p[1] == '|')) return two(ZQ_TOKEN_OR);
    // Tried before words, so an unquoted 2nd reads as the number 2 followed by the word nd; a
    // label that begins with a digit needs single quotes.
    size_t number = NumberLength(p);
    if (number > 0) {
        NumberValue(p, number, value);
        *nextToken = p + number;
        return one(ZQ_TOKEN_NUMBER);
    }
    // A word: whole characters up to a character that ends a word ('-' does not).
    size_t length = 0;
    while (!EndsWord(p[length])) length += CharLength(p + length);
    // The connective and LIKE words come from the parser's word table, so their spelling is that
    // table's, not fixed here.
    const ZqParserWords *words = ZqParserWordsGet();
    static const struct {
        int op;
        int code;
    } kWordTokens[] = {{ZQ_PARSE_OP_LIKE, ZQ_TOKEN_LIKE},
                       {ZQ_PARSE_OP_AND, ZQ_TOKEN_AND},
                       {ZQ_PARSE_OP_OR, ZQ_TOKEN_OR},
                       {ZQ_PARSE_OP_NOT, ZQ_TOKEN_NOT}};
    // These words win over a field of the same name; quoting the label in single quotes returned
    // above and so avoids this test.
    for (const auto &w : kWordTokens) {
        if (SameWord(p, length, words->operators[w.op])) {
            *nextToken = p + length;
            return one(w.code);
        }
    }
    // Unlike the operator words, NULL is compared with a fixed spelling, in any letter case.
    if (SameWord(p, length, "NULL")) {
        *nextToken = p + length;
        return one(ZQ_TOKEN_NULL);
    }
    // $KEYWORD$-... : the keyword ends the word, so $DATE$-1 is the date minus one.
    if (length > 3 && p[0] == '$') {
        // For $DATE$-1 the word is 8 bytes long and the second $ is at index 5. With '-' behind it
        // and DATE a known keyword, the length shrinks to 6, and "-1" is left for the next two
        // tokens. Without a known keyword the word keeps its dash.
        const char *close = static_cast<const char *>(memchr(p + 1, '$', length - 1));
        int key = 0;
        if (close && close[1] == '-' &&
            ZQIsParameterAKeyword(p + 1, static_cast<int>(close - p - 1), &key))
            length = static_cast<size_t>(close - p + 1);
    }
    if (!CharValue(value, p, length)) return ZQ_ERROR_NO_MEMORY;
    *nextToken = p + length;
    *token = ZQ_TOKEN_WORD;
    // A word that is exactly one keyword ($USER$) is a value, not a field reference. The walk in
    // a mode without replacements tells so without computing any keyword's value.
    char temp[ZQ_KEYWORD_BUFFER], *expanded = nullptr;
    // Starts as text and changes only when the word is a keyword, which is what the test after the
    // call looks at.
    unsigned int type = ZQ_DATA_TYPE_CHAR;
    ZQCheckStringForKeyword(control, temp, value->u.charVal, &type, schemaInfo, nullptr, 0,
                            &expanded, errorWindow);
    free(expanded);
    if (type != ZQ_DATA_TYPE_CHAR) *token = ZQ_TOKEN_STRING;
    return 0;
}

// Shows the text around a character position, as ZQLoadConstructedQueryQualifier reports it, with
// ^ in front of the character there. For "A = = 1" and position 4 the result is "position 4   (A =
// ^= 1)". A null text, a negative position or one beyond the end gives an empty message.
// messageBuf must have room for ZQ_PARSE_POSITION_MESSAGE bytes.
char *ZQBuildParsePositionMessage(char *messageBuf, int position, const char *queryText) {
    messageBuf[0] = '\0';
    if (queryText == nullptr || position < 0) return messageBuf;
    size_t at = BytesOfChars(queryText, static_cast<size_t>(position));
    if (at == SIZE_MAX) return messageBuf;
    // At position 20 the context starts at character 5, and the head then ends in "..." to show
    // the cut.
    size_t startChar = position > static_cast<int>(kContextChars) ? position - kContextChars : 0;
    size_t start = BytesOfChars(queryText, startChar);
    size_t after = 0;
    size_t afterChars = 0;
    while (afterChars < kContextChars && queryText[at + after] != '\0') {
        after += CharLength(queryText + at + after);
        ++afterChars;
    }
    bool more = queryText[at + after] != '\0';
    // Written in a buffer of the call: the message of a parse that ran out of memory needs none.
    char out[64 + 2 * kContextChars * MB_LEN_MAX];
    int head = snprintf(out, sizeof out, "position %d   (%s", position,
                        position > static_cast<int>(kContextChars) ? "..." : "");
    // snprintf returns the length it wanted, or a negative value on failure, so the count is
    // clamped to what the buffer can hold.
    size_t n = head > 0 ? std::min(static_cast<size_t>(head), sizeof out - 1) : 0;
    auto put = [&](const char *from, size_t len) {
        // Keeps one byte free for the terminator that is written after the last piece.
        len = std::min(len, sizeof out - 1 - n);
        memcpy(out + n, from, len);
        n += len;
    };
    put(queryText + start, at - start);
    put("^", 1);
    put(queryText + at, after);
    put(more ? "...)" : ")", more ? 4 : 1);
    out[n] = '\0';
    mbCopyTerminated(messageBuf, out, ZQ_PARSE_POSITION_MESSAGE);
    return messageBuf;
}

}  // extern "C"

namespace zq::query {

namespace {

// The type flags of one term: the fields its operands name that need their values converted.
struct TermFlags {
    // The field itself is kept, not just a flag, because its selection labels are needed to turn a
    // text into a number.
    const UIFieldStruct *enumField = nullptr;
    // Set by either side of the term and applied to both, so "1:00" < 'Start' converts as 'Start'
    // > "1:00" does.
    bool time = false, date = false, timeOfDay = false;
};

// When a term names two selection fields, the later one replaces the earlier.
void NoteType(const UIFieldStruct *field, TermFlags *flags) {
    switch (field->dataType) {
        case ZQ_DATA_TYPE_ENUM:
            flags->enumField = field;
            break;
        case ZQ_DATA_TYPE_TIME:
            flags->time = true;
            break;
        case ZQ_DATA_TYPE_DATE:
            flags->date = true;
            break;
        case ZQ_DATA_TYPE_TIME_OF_DAY:
            flags->timeOfDay = true;
            break;
        default:
            break;
    }
}

std::string TrimRight(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
    return s;
}

const char *SkipSpaces(const char *p) {
    while (*p == ' ' || *p == '\t') ++p;
    return p;
}

const UIFieldStruct *FieldWithId(const UIFieldStructList *list, ZQInternalId id) {
    if (list == nullptr) return nullptr;
    for (unsigned i = 0; i < list->numItems; ++i)
        if (list->fieldList[i].id == id) return &list->fieldList[i];
    return nullptr;
}

// The value of a text of digits only, FALSE when it is not one or does not fit a field id.
bool DigitsValue(const char *text, size_t length, unsigned long *out) {
    unsigned long v = 0;
    for (size_t i = 0; i < length; ++i) {
        if (!IsDigit(text[i])) return false;
        v = v * 10 + static_cast<unsigned long>(text[i] - '0');
        // Tested after each digit, so a long run of digits is refused early instead of wrapping
        // round in a 64-bit long.
        if (v > 0xFFFFFFFFul) return false;
    }
    *out = v;
    return true;
}

// The part is allocated before operand is touched, so a failure leaves the operand as it was. It
// then belongs to the operand.
bool MakeCurrency(ZQFieldValueOrArithStruct *operand, ZQInternalId id, unsigned partTag,
                  const char *code) {
    auto *part =
        static_cast<ZQCurrencyPartStruct *>(ZqRecordCalloc(1, sizeof(ZQCurrencyPartStruct)));
    if (part == nullptr) return false;
    part->fieldId = id;
    part->partTag = partTag;
    // Copies exactly three bytes, so code must hold at least that many.
    if (code) memcpy(part->currencyCode, code, 3);
    operand->tag = ZQ_CURRENCY_FLD;
    operand->u.currencyField = part;
    return true;
}

// A field operand of field f (or of an id not in the list): tag 1, or tag 6 part 0 for currency.
int FieldOperand(ZQFieldValueOrArithStruct *operand, ZQInternalId id, const UIFieldStruct *f,
                 const UIFieldStruct **fieldInfo, TermFlags *flags) {
    // Currency fields always carry a part record, even when the whole field is named.
    if (f && f->dataType == ZQ_DATA_TYPE_CURRENCY) {
        if (!MakeCurrency(operand, id, 0, nullptr)) return ZQ_ERROR_NO_MEMORY;
    } else {
        operand->tag = ZQ_FIELD;
        operand->u.fieldId = id;
    }
    // An id that is not in the list still makes an operand, but notes no type, so a text compared
    // with it is not converted.
    if (f) {
        if (fieldInfo) *fieldInfo = f;
        NoteType(f, flags);
    }
    return 0;
}

// 'Status-History.<status>.<USER|TIME>': -1 when the text is no status-history reference.
int StatusHistory(const SchemaInfoRec *schema, const char *text, ZQFieldValueOrArithStruct *operand,
                  const UIFieldStruct **fieldInfo, TermFlags *flags) {
    // Reads '15.2.TIME' as status 2 and part 2. Returns -1 to let the caller try other readings; a
    // positive code means the text is a status-history reference but a faulty one, and ends the
    // search.
    const UIFieldStructList *list = schema->fieldList;
    const UIFieldStruct *history = FieldWithId(list, ZQ_FIELD_ID_STATUS_HISTORY);
    if (history == nullptr || history->curVUILabel[0] == '\0') return -1;
    size_t label = strlen(history->curVUILabel);
    const char *rest = nullptr;
    // The label is tried before the number; either one must be followed by a dot.
    if (strncmp(text, history->curVUILabel, label) == 0)
        rest = text + label;
    else if (strncmp(text, "15", 2) == 0)
        rest = text + 2;
    // Only a dot makes it one: '150' names field 150, 'Status-History X' a field of that label.
    if (rest == nullptr || *SkipSpaces(rest) != '.') return -1;
    const ZqParserWords *words = ZqParserWordsGet();
    const char *p = SkipSpaces(rest) + 1;
    p = SkipSpaces(p);
    // Splitting at the last dot lets a status label contain dots itself.
    const char *lastDot = strrchr(p, '.');
    if (lastDot == nullptr) return ZQ_ERROR_QUAL_BAD_HISTORY;
    unsigned long statusValue = 0;
    std::string piece(p, static_cast<size_t>(lastDot - p));
    piece = TrimRight(piece);
    // A piece that starts with a digit must be digits throughout; a status label that begins with
    // a digit is not looked up.
    if (!piece.empty() && IsDigit(piece[0])) {
        if (!DigitsValue(piece.c_str(), piece.size(), &statusValue))
            return ZQ_ERROR_QUAL_BAD_HISTORY;
    } else {
        if (piece.empty()) return ZQ_ERROR_QUAL_BAD_HISTORY;
        const UIFieldStruct *status = FieldWithId(list, ZQ_FIELD_ID_STATUS);
        if (status == nullptr) return ZQ_ERROR_QUAL_NO_STATUS_FIELD;
        // Status labels are matched exactly, letter case included, against the status field's
        // selection list, and the item's id is stored.
        const MultiDefaultNode *n = status->multiDefaults;
        while (n && strcmp(n->defaultVal, piece.c_str()) != 0) n = n->next;
        if (n == nullptr) return ZQ_ERROR_QUAL_NO_ITEM;
        statusValue = n->defaultId;
    }
    const char *part = SkipSpaces(lastDot + 1);
    unsigned userOrTime = 0;
    size_t used = 0;
    const char *user = words->operators[ZQ_PARSE_OP_USER];
    const char *time = words->operators[ZQ_PARSE_OP_TIME];
    // Only a prefix is compared here; the check below allows nothing but blanks behind it, so
    // USERS is refused.
    if (*user && mbstrnicmp(part, user, strlen(user)) == 0) {
        userOrTime = 1;
        used = strlen(user);
    } else if (*time && mbstrnicmp(part, time, strlen(time)) == 0) {
        userOrTime = 2;
        used = strlen(time);
    } else if (*part == '1' || *part == '2') {
        userOrTime = static_cast<unsigned>(*part - '0');
        used = 1;
    }
    if (userOrTime == 0 || *SkipSpaces(part + used) != '\0') return ZQ_ERROR_QUAL_BAD_HISTORY;
    operand->tag = ZQ_STAT_HISTORY;
    operand->u.statHistory.enumVal = static_cast<ZQULong32>(statusValue);
    operand->u.statHistory.userOrTime = userOrTime;
    if (fieldInfo) *fieldInfo = history;
    // The time part is compared with times, so a text on the other side has to be converted; the
    // user part keeps it as text.
    if (userOrTime == 2) flags->time = true;
    return 0;
}

// 'Price.VALUE', '8.2', 'Price.EUR': -1 when the text is no currency-part reference.
int CurrencyPart(const SchemaInfoRec *schema, const char *text, ZQFieldValueOrArithStruct *operand,
                 const UIFieldStruct **fieldInfo) {
    // The last dot separates the part, so labels that contain dots still work. In '8.2' the name
    // is "8" and the part "2".
    const char *dot = strrchr(text, '.');
    if (dot == nullptr || dot[1] == '\0' || schema->fieldList == nullptr) return -1;
    std::string name = TrimRight(std::string(text, static_cast<size_t>(dot - text)));
    std::string partName = SkipSpaces(dot + 1);
    const UIFieldStructList *list = schema->fieldList;
    const UIFieldStruct *field = nullptr;
    for (unsigned i = 0; i < list->numItems && field == nullptr; ++i) {
        const UIFieldStruct &f = list->fieldList[i];
        // The number must be spelled as the id prints: "8" matches id 8, "08" does not.
        if (name == f.curVUILabel || name == std::to_string(f.id)) field = &f;
    }
    if (field == nullptr || field->dataType != ZQ_DATA_TYPE_CURRENCY) return -1;
    const ZqParserWords *words = ZqParserWordsGet();
    int partTag = -1;
    unsigned long number = 0;
    if (IsDigit(partName[0])) {
        // Numeric parts are 0 to 3. Anything higher leaves partTag at -1, so the text is reported
        // as no currency part.
        if (DigitsValue(partName.c_str(), partName.size(), &number) && number <= 3)
            partTag = static_cast<int>(number);
    } else {
        // The three table words stand for parts 1 to 3, in table order.
        for (int w = 0; w < 3 && partTag < 0; ++w)
            if (SameWord(partName.c_str(), partName.size(), words->currencyParts[w]))
                partTag = w + 1;
        // Any other part of three bytes is taken as a currency code; it is not checked against a
        // list. The table words come first, so a three-letter one keeps its own meaning.
        if (partTag < 0 && partName.size() == 3) partTag = 4;
    }
    if (partTag < 0) return -1;
    if (!MakeCurrency(operand, field->id, static_cast<unsigned>(partTag),
                      partTag == 4 ? partName.c_str() : nullptr))
        return ZQ_ERROR_NO_MEMORY;
    if (fieldInfo) *fieldInfo = field;
    return 0;
}

// Tries an exact label, then status history, then a currency part, then a field id. The order
// matters: a field labelled "8" or "15.2.TIME" is found by its label before the text can be read
// in another way.
int ResolveField(SchemaInfoRec *schema, ZQValueStruct *tokenVal, ZQFieldValueOrArithStruct *operand,
                 const UIFieldStruct **fieldInfo, TermFlags *flags) {
    const char *text = tokenVal->u.charVal;
    const UIFieldStructList *list = schema->fieldList;
    auto done = [&](int rc) {
        // The token's text is released only after success; on an error it stays with the token, as
        // the callers expect.
        if (rc == 0) FreeZQValueStruct(tokenVal, FALSE);
        return rc;
    };
    for (unsigned i = 0; list && i < list->numItems; ++i) {
        const UIFieldStruct &f = list->fieldList[i];
        if (strcmp(text, f.curVUILabel) == 0)
            return done(FieldOperand(operand, f.id, &f, fieldInfo, flags));
    }
    int rc = StatusHistory(schema, text, operand, fieldInfo, flags);
    if (rc >= 0) return done(rc);
    rc = CurrencyPart(schema, text, operand, fieldInfo);
    if (rc >= 0) return done(rc);
    unsigned long id = 0;
    // A text of digits is accepted as an id even when the form's list lacks it, so an unknown id
    // is not reported here, while an unknown label is.
    if (DigitsValue(text, strlen(text), &id)) {
        ZQInternalId fid = static_cast<ZQInternalId>(id);
        return done(FieldOperand(operand, fid, FieldWithId(list, fid), fieldInfo, flags));
    }
    return ZQ_ERROR_QUAL_NO_FIELD;
}

// The value level: a token that starts an operand into operand. The token's value is moved into
// the operand or released; on failure it stays with the caller.
int ResolveValue(ZQControlStruct *control, SchemaInfoRec *schema, int token,
                 ZQValueStruct *tokenVal, ZQFieldValueOrArithStruct *operand,
                 const UIFieldStruct **fieldInfo, TermFlags *flags, int *errorWindow) {
    if (fieldInfo) *fieldInfo = nullptr;
    // The NULL token carries no text, so there is nothing to move or release.
    if (token == ZQ_TOKEN_NULL) {
        operand->tag = ZQ_VALUE;
        operand->u.value.dataType = ZQ_DATA_TYPE_NULL;
        return 0;
    }
    if (token == ZQ_TOKEN_WORD) return ResolveField(schema, tokenVal, operand, fieldInfo, flags);
    // Numbers skip the keyword walk; only texts can hold keywords.
    if (tokenVal->dataType == ZQ_DATA_TYPE_CHAR) {
        char temp[ZQ_KEYWORD_BUFFER], *expanded = nullptr;
        unsigned int type = ZQ_DATA_TYPE_CHAR;
        const char *checked =
            ZQCheckStringForKeyword(control, temp, tokenVal->u.charVal, &type, schema, nullptr,
                                    ZQ_KEY_CONVERT_EXPAND, &expanded, errorWindow);
        // A different pointer means that the walk replaced something; otherwise the original text
        // is moved as it is.
        if (checked != tokenVal->u.charVal) {
            char *copy = nullptr;
            // Copied before anything is released, because checked can point into expanded. On
            // failure the token still has its own text.
            if (type == ZQ_DATA_TYPE_CHAR && (copy = ZqRecordStrdup(checked)) == nullptr) {
                free(expanded);
                return ZQ_ERROR_NO_MEMORY;
            }
            // For a keyword value checked holds the keyword's number as text. It has to be read
            // before expanded is freed.
            int keyNum = atoi(checked);
            free(expanded);
            FreeZQValueStruct(tokenVal, FALSE);
            tokenVal->dataType = type;
            if (type == ZQ_DATA_TYPE_CHAR) {
                tokenVal->u.charVal = copy;
            } else if (type == ZQ_DATA_TYPE_KEYWORD) {
                tokenVal->u.keyNum = static_cast<unsigned>(keyNum);
                // These keywords set the time flag just as a time field does, so a text on the
                // other side of the comparison is read as a time.
                if (keyNum >= 2 && keyNum <= 4) flags->time = true;
            }
        }
    }
    operand->tag = ZQ_VALUE;
    // Moved bit by bit, then the token is cleared; otherwise the parser's destructor would release
    // the text that the tree now owns.
    operand->u.value = *tokenVal;
    memset(tokenVal, 0, sizeof *tokenVal);
    return 0;
}

// ---- Conversion of the operands of a term by the types of the fields it names ----

bool IsText(const ZQFieldValueOrArithStruct &o) {
    return o.tag == ZQ_VALUE && o.u.value.dataType == ZQ_DATA_TYPE_CHAR && o.u.value.u.charVal;
}

// Applies convert to a text operand, or to every text below an arithmetic one, from the first
// term on, those with absolute time; the first failure is returned. A sum is as deep as it has
// terms, so the terms are reached without recursion.
template <class Convert>
int ConvertOperand(ZQFieldValueOrArithStruct *o, bool absolute, Convert convert) {
    // Values that are no text, among them those an earlier conversion has already replaced, pass
    // through untouched.
    auto text = [&](ZQFieldValueOrArithStruct *t, bool abs) {
        return IsText(*t) ? convert(&t->u.value, abs) : 0;
    };
    if (!zq::records::IsArith(*o)) return text(o, absolute);
    try {
        // Operation nodes are visited without doing anything; only the leaves are converted.
        return zq::records::EachArithOperand(
            o->u.arithOp, [](ZQArithOpStruct *) { return 0; },
            [&](ZQFieldValueOrArithStruct *t) { return text(t, true); });
    } catch (const std::bad_alloc &) {
        return ZQ_ERROR_NO_MEMORY;
    }
}

// A text that is no time fails the term, unlike in the two conversions below. With absolute false
// the result may be relative, and is then stored as an integer rather than a time.
int ToTime(ZQValueStruct *v, bool absolute) {
    int t = 0;
    ZQBoolean relative = FALSE;
    if (!ConvertTimeValue(v->u.charVal, absolute ? TRUE : FALSE, &t, &relative))
        return ZQ_ERROR_QUAL_BAD_TIME;
    FreeZQValueStruct(v, FALSE);
    v->dataType = relative ? ZQ_DATA_TYPE_INTEGER : ZQ_DATA_TYPE_TIME;
    if (relative)
        v->u.intVal = t;
    else
        v->u.timeVal = t;
    return 0;
}

int ToDate(ZQValueStruct *v, bool) {
    int jd = 0;
    // Leaving the text alone is a success here, so another conversion of the same term may still
    // take it.
    if (ConvertDateStringToJD(-1, v->u.charVal, &jd) != 0) return 0;
    FreeZQValueStruct(v, FALSE);
    v->dataType = ZQ_DATA_TYPE_DATE;
    v->u.dateVal = jd;
    return 0;
}

int ToTimeOfDay(ZQValueStruct *v, bool) {
    int t = 0;
    if (!ConvertTimeOfDayValue(v->u.charVal, &t)) return 0;
    FreeZQValueStruct(v, FALSE);
    v->dataType = ZQ_DATA_TYPE_TIME_OF_DAY;
    v->u.timeOfDayVal = static_cast<ZQTime>(t);
    return 0;
}

// Runs selection, time, date and time of day in that order. Each step takes only what is still
// text, so a value converted by one step is not touched by the next.
int ConvertTerm(ZQRelOpStruct *rel, const TermFlags &flags) {
    if (flags.enumField && flags.time && flags.date && flags.timeOfDay) return 0;
    ZQFieldValueOrArithStruct *l = &rel->operandLeft, *r = &rel->operandRight;
    if (flags.enumField) {
        // Takes one text, the left one first, and only when it is an operand by itself; texts
        // inside arithmetic are not looked up as selection labels.
        ZQFieldValueOrArithStruct *o = IsText(*l) ? l : IsText(*r) ? r : nullptr;
        if (o) {
            const MultiDefaultNode *n = flags.enumField->multiDefaults;
            while (n && strcmp(n->defaultVal, o->u.value.u.charVal) != 0) n = n->next;
            // A label that is not in the field's list fails the term instead of being compared as
            // text.
            if (n == nullptr) return ZQ_ERROR_QUAL_NO_ITEM;
            FreeZQValueStruct(&o->u.value, FALSE);
            o->u.value.dataType = ZQ_DATA_TYPE_ENUM;
            o->u.value.u.enumVal = static_cast<ZQULong32>(n->defaultId);
        }
    }
    int rc = 0;
    if (flags.time) {
        // A text opposite arithmetic may be relative. In 'End' - 'Start' > "2:00:00" the left side
        // is arithmetic, so the right text is converted with absolute false; in 'End' > "2:00:00"
        // it is converted as absolute.
        rc = ConvertOperand(l, r->tag != ZQ_ARITHMETIC, ToTime);
        if (rc == 0) rc = ConvertOperand(r, l->tag != ZQ_ARITHMETIC, ToTime);
        if (rc) return rc;
    }
    // A text that is no date or time of day stays a text: only a lack of memory fails these.
    if (flags.date) {
        rc = ConvertOperand(l, true, ToDate);
        if (rc == 0) rc = ConvertOperand(r, true, ToDate);
        if (rc) return rc;
    }
    if (flags.timeOfDay) {
        rc = ConvertOperand(l, true, ToTimeOfDay);
        if (rc == 0) rc = ConvertOperand(r, true, ToTimeOfDay);
    }
    return rc;
}

// ---- The parser ----

struct Token {
    int code = ZQ_TOKEN_END;
    size_t start = 0, end = 0;  // bytes of the text, blanks in front excluded
    // Owned by the parser's token list until ResolveValue moves or releases it.
    ZQValueStruct value{};
};

// Parses one text once: the cursor, the nesting count and the error state are not reset. Methods
// return 0 or an error code, and the first error unwinds through the levels above.
class Parser {
  public:
    Parser(ZQControlStruct *control, SchemaInfoRec *schema, const char *text, int *errorWindow)
        : control_(control), schema_(schema), text_(text), errorWindow_(errorWindow) {}
    ~Parser() {
        // Releases the texts that no operand took over, as after a failure. Values that were moved
        // are zeroed and hold nothing.
        for (Token &t : tokens_) FreeZQValueStruct(&t.value, FALSE);
    }

    int Parse(ZQQualifierStruct *root) {
        int rc = Qual(root);
        if (rc) return rc;
        const Token *t = nullptr;
        if ((rc = Peek(&t))) return rc;
        // Qual stops at a token it cannot use. In 'A' = 1 'B' = 2 that is 'B', where a connective
        // was due.
        if (t->code != ZQ_TOKEN_END) return Fail(ZQ_ERROR_QUAL_EXPECTED_ANDOR);
        // After success the reported position is the end of the text.
        errorAt_ = t->start;
        return 0;
    }
    size_t errorAt() const { return errorAt_; }

  private:
    // The token at index i of the stream, read on demand; 0 or the tokenizer's failure.
    int At(size_t i, Token **out) {
        // Reads as many tokens as index i needs. The pointer given out is valid only until the
        // next call that reads a token, since the list may move when it grows.
        while (tokens_.size() <= i) {
            // An index past the end gives the end token, so looking one token too far needs no
            // check by the caller.
            if (!tokens_.empty() && tokens_.back().code == ZQ_TOKEN_END) {
                *out = &tokens_.back();
                return 0;
            }
            // A failure is remembered, so the bad token is not read again and later calls return
            // the same code.
            if (lexError_) return lexError_;
            size_t from = tokens_.empty() ? 0 : tokens_.back().end;
            // Blanks are skipped here as well, so that start is the token's first byte and error
            // positions point at it.
            const char *p = text_ + from;
            while (IsBlank(*p)) ++p;
            Token t;
            t.start = static_cast<size_t>(p - text_);
            const char *next = nullptr;
            int rc = ZQGetNextToken(control_, p, schema_, &t.code, &t.value, &next, errorWindow_);
            if (rc) {
                lexError_ = rc;
                lexErrorAt_ = t.start;
                return rc;
            }
            t.end = static_cast<size_t>(next - text_);
            try {
                // The list's copy shares the text pointer, so ownership passes to the list; t must
                // not be released after a successful push.
                tokens_.push_back(t);
            } catch (const std::bad_alloc &) {
                // A long text's token list that cannot grow ends the parse like a bad token.
                FreeZQValueStruct(&t.value, FALSE);
                lexError_ = ZQ_ERROR_NO_MEMORY;
                lexErrorAt_ = t.start;
                return lexError_;
            }
        }
        *out = &tokens_[i];
        return 0;
    }
    int Peek(const Token **out) {
        Token *t = nullptr;
        int rc = At(cur_, &t);
        if (rc) {
            // The tokenizer's error position is taken over only here and in the other real reads.
            // Lookahead may meet the same error and ignore it.
            errorAt_ = lexErrorAt_;
            return rc;
        }
        *out = t;
        return 0;
    }
    int Fail(int rc) {
        Token *t = nullptr;
        // Points at the current token, so callers must fail before they step past the token at
        // fault.
        errorAt_ = At(cur_, &t) == 0 ? t->start : lexErrorAt_;
        return rc;
    }
    void Next() { ++cur_; }

    // Both range tests rely on the ZQ_TOKEN codes being contiguous in their groups: 3 to 9 and 10
    // to 14.
    bool IsRelOp(int code) { return code >= ZQ_TOKEN_EQ && code <= ZQ_TOKEN_LIKE; }
    bool IsArithOp(int code) { return code >= ZQ_TOKEN_ADD && code <= ZQ_TOKEN_MOD; }

    // Whether the "(" at the current token opens an arithmetic group: the token behind its
    // matching ")" is an operator of a term.
    bool ArithmeticGroup() {
        // The scan starts on the "(", so depth is 1 after the first token. In ('A') = 1 it returns
        // to 0 at the ")", and the "=" behind it gives true; in ('A' = 1) AND ... the AND gives
        // false.
        int depth = 0;
        for (size_t i = cur_;; ++i) {
            Token *t = nullptr;
            // With no matching ")" or a bad token the answer is false, and the normal parse then
            // reports the error at its own place.
            if (At(i, &t) != 0 || t->code == ZQ_TOKEN_END) return false;
            if (t->code == ZQ_TOKEN_OPEN) ++depth;
            if (t->code == ZQ_TOKEN_CLOSE && --depth == 0) {
                if (At(i + 1, &t) != 0) return false;
                return IsRelOp(t->code) || IsArithOp(t->code);
            }
        }
    }

    ZQQualifierStruct *NewQual() {
        // Zeroed, so a node that stays unfilled has operation 0 and no pointers.
        return static_cast<ZQQualifierStruct *>(ZqRecordCalloc(1, sizeof(ZQQualifierStruct)));
    }

    // Left-associative chain of one connective over the level below.
    int Chain(ZQQualifierStruct *node, int tokenCode, unsigned operation,
              int (Parser::*below)(ZQQualifierStruct *)) {
        // The first operand is parsed straight into node and stays there when no connective
        // follows.
        int rc = (this->*below)(node);
        while (rc == 0) {
            const Token *t = nullptr;
            if ((rc = Peek(&t)) || t->code != tokenCode) break;
            Next();
            // node's address is fixed by its parent, so the tree built so far moves into a new
            // left node and node becomes the connective. a OR b OR c thus gives (a OR b) OR c.
            // Both nodes are allocated before node changes, so a failure leaves it intact.
            ZQQualifierStruct *left = NewQual(), *right = left ? NewQual() : nullptr;
            if (right == nullptr) {
                ZqRecordFree(left);
                return Fail(ZQ_ERROR_NO_MEMORY);
            }
            *left = *node;
            node->operation = operation;
            node->u.andor.operandLeft = left;
            node->u.andor.operandRight = right;
            rc = (this->*below)(right);
        }
        return rc;
    }
    int Qual(ZQQualifierStruct *node) {
        // OR calls AND, which calls NOT; this order of levels is what gives the connectives their
        // precedence.
        return Chain(node, ZQ_TOKEN_OR, ZQ_COND_OP_OR, &Parser::And);
    }
    int And(ZQQualifierStruct *node) {
        return Chain(node, ZQ_TOKEN_AND, ZQ_COND_OP_AND, &Parser::Not);
    }

    // Builds one node per NOT in a loop and moves node down to the innermost. Since it sits below
    // And, NOT a AND b reads as (NOT a) AND b.
    int Not(ZQQualifierStruct *node) {
        int nots = 0;
        while (true) {
            const Token *t = nullptr;
            if (int rc = Peek(&t)) return rc;
            if (t->code != ZQ_TOKEN_NOT) break;
            // Limits the depth of the chain, which later walks of the tree have to descend.
            if (++nots > kMaxNesting) return Fail(ZQ_ERROR_QUAL_TOO_DEEP);
            Next();
            ZQQualifierStruct *inner = NewQual();
            if (inner == nullptr) return Fail(ZQ_ERROR_NO_MEMORY);
            node->operation = ZQ_COND_OP_NOT;
            node->u.notQual = inner;
            node = inner;
        }
        return Primary(node);
    }

    // A parenthesized group at the current "(": inner parses what it holds; a token other than
    // ")" behind it fails with notClosed (the end of the text always with 1586).
    template <class Inner>
    int Group(Inner inner, int notClosed) {
        // open_ counts the open groups of both kinds together, which bounds the parser's
        // recursion. It is not lowered on an error, since the parse ends there.
        if (open_ >= kMaxNesting) return Fail(ZQ_ERROR_QUAL_TOO_DEEP);
        ++open_;
        Next();
        if (int rc = inner()) return rc;
        const Token *t = nullptr;
        if (int rc = Peek(&t)) return rc;
        if (t->code == ZQ_TOKEN_END) return Fail(ZQ_ERROR_QUAL_OPEN_PAREN);
        if (t->code != ZQ_TOKEN_CLOSE) return Fail(notClosed);
        --open_;
        Next();
        return 0;
    }

    int Primary(ZQQualifierStruct *node) {
        const Token *t = nullptr;
        if (int rc = Peek(&t)) return rc;
        if (t->code == ZQ_TOKEN_END) return 0;  // an empty operand, as after a final AND
        // The lookahead may grow the token list, so t must not be used after this test.
        if (t->code == ZQ_TOKEN_OPEN && !ArithmeticGroup())
            return Group([&] { return Qual(node); }, ZQ_ERROR_QUAL_EXPECTED_ANDOR);
        auto *rel = static_cast<ZQRelOpStruct *>(ZqRecordCalloc(1, sizeof(ZQRelOpStruct)));
        if (rel == nullptr) return Fail(ZQ_ERROR_NO_MEMORY);
        // Linked into the tree before the term is parsed, so a failure inside it leaves nothing
        // unreachable.
        node->operation = ZQ_COND_OP_REL_OP;
        node->u.relOp = rel;
        return Term(rel);
    }

    int Term(ZQRelOpStruct *rel) {
        static const struct {
            int token;
            unsigned operation;
        } kRelOps[] = {{ZQ_TOKEN_EQ, 1}, {ZQ_TOKEN_GT, 2}, {ZQ_TOKEN_GE, 3},  {ZQ_TOKEN_LT, 4},
                       {ZQ_TOKEN_LE, 5}, {ZQ_TOKEN_NE, 6}, {ZQ_TOKEN_LIKE, 7}};
        // Kept because a conversion fails only after both sides are read, when the current token
        // already lies behind the term. A failed read is ignored here; Arith meets it again and
        // reports it.
        size_t termStart = 0;
        {
            Token *first = nullptr;
            if (At(cur_, &first) == 0) termStart = first->start;
        }
        // Fresh for each term, so the types of one comparison do not affect another.
        TermFlags flags;
        if (int rc = Arith(&rel->operandLeft, &flags)) return rc;
        const Token *t = nullptr;
        if (int rc = Peek(&t)) return rc;
        for (const auto &r : kRelOps)
            if (r.token == t->code) rel->operation = r.operation;
        // The operation codes start at 1, so the zero from the allocation means that no relational
        // operator matched.
        if (rel->operation == 0) return Fail(ZQ_ERROR_QUAL_EXPECTED_RELOP);
        Next();
        if (int rc = Arith(&rel->operandRight, &flags)) return rc;
        if (flags.enumField || flags.time || flags.date || flags.timeOfDay) {
            if (int rc = ConvertTerm(rel, flags)) {
                errorAt_ = termStart;
                return rc;
            }
        }
        return 0;
    }

    // Makes operand the left side of a new operation node; the right side is returned.
    ZQFieldValueOrArithStruct *Lift(ZQFieldValueOrArithStruct *operand, unsigned operation) {
        // The counterpart of the rearrangement in Chain: for 1 - 2 - 3 the finished 1 - 2 becomes
        // the left side of the second minus. When the allocation fails, operand is unchanged and
        // still released with the tree.
        auto *op = static_cast<ZQArithOpStruct *>(ZqRecordCalloc(1, sizeof(ZQArithOpStruct)));
        if (op == nullptr) return nullptr;
        op->operation = operation;
        // A negation has no left side: -5 is a node with 5 on the right.
        if (operation != ZQ_ARITH_OP_NEGATE) op->operandLeft = *operand;
        operand->tag = ZQ_ARITHMETIC;
        operand->u.arithOp = op;
        return &op->operandRight;
    }

    // Left-associative chain of the operators in ops over the level below.
    template <size_t N>
    int ArithChain(ZQFieldValueOrArithStruct *operand, TermFlags *flags, const int (&ops)[N][2],
                   int (Parser::*below)(ZQFieldValueOrArithStruct *, TermFlags *)) {
        int rc = (this->*below)(operand, flags);
        while (rc == 0) {
            const Token *t = nullptr;
            if ((rc = Peek(&t))) break;
            // Zero means that the token belongs to another level; it is left unread for the
            // caller.
            unsigned operation = 0;
            for (const auto &o : ops)
                if (o[0] == t->code) operation = static_cast<unsigned>(o[1]);
            if (operation == 0) break;
            Next();
            ZQFieldValueOrArithStruct *right = Lift(operand, operation);
            if (right == nullptr) return Fail(ZQ_ERROR_NO_MEMORY);
            // right already hangs in the tree, so whatever is built there is reachable even if
            // this call fails.
            rc = (this->*below)(right, flags);
        }
        return rc;
    }
    int Arith(ZQFieldValueOrArithStruct *operand, TermFlags *flags) {
        static const int kAdd[][2] = {{ZQ_TOKEN_ADD, 1}, {ZQ_TOKEN_SUB, 2}};
        return ArithChain(operand, flags, kAdd, &Parser::Mul);
    }
    int Mul(ZQFieldValueOrArithStruct *operand, TermFlags *flags) {
        static const int kMul[][2] = {{ZQ_TOKEN_MUL, 3}, {ZQ_TOKEN_DIV, 4}, {ZQ_TOKEN_MOD, 5}};
        return ArithChain(operand, flags, kMul, &Parser::Unary);
    }
    int Unary(ZQFieldValueOrArithStruct *operand, TermFlags *flags) {
        // Collects leading minus signs in a loop, each one a node around the next. Called from
        // below Mul, so -2 * 3 is (-2) * 3, and in 2 - -3 the second minus arrives here.
        int negations = 0;
        while (true) {
            const Token *t = nullptr;
            if (int rc = Peek(&t)) return rc;
            if (t->code != ZQ_TOKEN_SUB) break;
            if (++negations > kMaxNesting) return Fail(ZQ_ERROR_QUAL_TOO_DEEP);
            Next();
            operand = Lift(operand, ZQ_ARITH_OP_NEGATE);
            if (operand == nullptr) return Fail(ZQ_ERROR_NO_MEMORY);
        }
        return Atom(operand, flags);
    }
    int Atom(ZQFieldValueOrArithStruct *operand, TermFlags *flags) {
        // Uses At instead of Peek because the token's value is changed when it moves into the
        // operand.
        Token *t = nullptr;
        if (int rc = At(cur_, &t)) {
            errorAt_ = lexErrorAt_;
            return rc;
        }
        if (t->code == ZQ_TOKEN_OPEN)
            return Group([&] { return Arith(operand, flags); }, ZQ_ERROR_QUAL_OPEN_PAREN);
        // Relies on the operand codes NULL, NUMBER, STRING and WORD being contiguous, 18 to 21.
        if (t->code < ZQ_TOKEN_NULL || t->code > ZQ_TOKEN_WORD)
            return Fail(ZQ_ERROR_QUAL_BAD_OPERAND);
        const UIFieldStruct *field = nullptr;
        int rc = ResolveValue(control_, schema_, t->code, &t->value, operand, &field, flags,
                              errorWindow_);
        // Fails before Next, so the position is that of this operand, and the token keeps its text
        // for the destructor.
        if (rc) return Fail(rc);
        Next();
        return 0;
    }

    ZQControlStruct *control_;
    SchemaInfoRec *schema_;
    // Borrowed; token offsets count from here, so the text must outlive the parser.
    const char *text_;
    int *errorWindow_;
    std::vector<Token> tokens_;
    // Index of the current token in tokens_; it only moves forward, and lookahead does not change
    // it.
    size_t cur_ = 0;
    int open_ = 0;
    int lexError_ = 0;
    // Kept apart from errorAt_, because a bad token met in lookahead is not an error until the
    // parse reaches it.
    size_t lexErrorAt_ = 0;
    size_t errorAt_ = 0;
};

}  // namespace

int Resolve(ZQControlStruct *control, SchemaInfoRec *schema, int token, ZQValueStruct *tokenVal,
            ZQFieldValueOrArithStruct *operand, int *errorWindow) {
    // The type notes are dropped here, so a caller gets the operand without the conversion that a
    // whole term would bring.
    TermFlags flags;
    const UIFieldStruct *field = nullptr;
    return ResolveValue(control, schema, token, tokenVal, operand, &field, &flags, errorWindow);
}

}  // namespace zq::query

extern "C" int ZQLoadConstructedQueryQualifier(ZQControlStruct *control, SchemaInfoRec *schemaInfo,
                                               const char *queryLine, ZQQualifierStruct *value,
                                               int *errorPos, int *errorWindow) {
    // Set before the first return, so the caller reads a defined position in each case.
    if (errorPos) *errorPos = 0;
    if (value == nullptr) return ZQ_ERROR_NULL_ARGUMENT;
    // Cleared first, so that releasing value is possible after any failure. A tree it still held
    // would be lost, so the caller must release that beforehand.
    memset(value, 0, sizeof *value);
    if (queryLine == nullptr) return 0;
    // Stands in when no form is given: field ids written as digits still resolve, labels do not.
    SchemaInfoRec empty{};
    // Declared outside the try block, so that its error position can still be read after an
    // exception.
    zq::query::Parser parser(control, schemaInfo ? schemaInfo : &empty, queryLine, errorWindow);
    int rc = 0;
    try {
        rc = parser.Parse(value);
    } catch (const std::bad_alloc &) {
        // Any other allocation of the parse: the caller releases what was built, as for a
        // qualification that does not parse.
        rc = ZQ_ERROR_NO_MEMORY;
    }
    // Converted to characters, the unit ZQBuildParsePositionMessage takes, so multibyte text
    // before the error does not shift the mark.
    if (errorPos) *errorPos = CharsBefore(queryLine, parser.errorAt());
    return rc;
}
