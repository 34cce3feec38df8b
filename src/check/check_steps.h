// The steps the checks share: adding one error, an outer number after an inner failure, the
// count-and-array rule of every list, the walk over a list's items and that of an arithmetic
// tree, the nesting the calling thread's stack carries. Relies on the status list routines, the
// records layer's walk of arithmetic trees and the wire's measure of one level of nesting.
#ifndef ZQ_CHECK_CHECK_STEPS_H
#define ZQ_CHECK_CHECK_STEPS_H

#include <stddef.h>
#include <string.h>

#include <algorithm>
#include <new>
#include <vector>

#include <zq/messages.h>

#include "base/stack_room.h"
#include "check/validate.h"
#include "records/arith_tree.h"
#include "status/status.h"
#include "wire/nesting_cost.h"

namespace zqcheck {

inline int Fail(ZQStatusList *status, int number, const char *text = "") {
    return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, number, text);
}
inline int FailId(ZQStatusList *status, int number, ZQInternalId id) {
    return ZQAddErrorMessageId(status, ZQ_RETURN_ERROR, number, id);
}
// 103 for a text longer than its field allows: the appended text says what kind of text it is,
// how long it is and how long it may be, and shows its start, so that a caller can tell which
// argument it was. length is the text's length (the field's width when it fills its field
// without a terminator); never used for a secret.
int TooLong(ZQStatusList *status, const char *what, const char *value, size_t length, size_t width);
// An inner check's failure followed by the outer check's own number.
inline int Then(int rc, ZQStatusList *status, int number) {
    return rc != 0 ? Fail(status, number) : 0;
}
inline int ThenId(int rc, ZQStatusList *status, int number, ZQInternalId id) {
    return rc != 0 ? FailId(status, number, id) : 0;
}

inline bool Empty(const char *s) {
    return s == nullptr || *s == '\0';
}
// Missing, empty or, measured in the server's code set, at least limit bytes long.
inline bool EmptyOrFrom(const char *s, size_t limit) {
    return Empty(s) || zqstrlen(s) >= limit;
}
inline bool LongerThan(const char *s, size_t limit) {
    return s != nullptr && zqstrlen(s) > limit;
}

// Runs each item through check in order and returns the first result of at least stopAt; a
// count above 0 without an array is 165.
template <class T, class F>
int EachItem(T *items, unsigned int count, ZQStatusList *status, F &&check, int stopAt = 1) {
    if (count > 0 && items == nullptr) return Fail(status, ZQ_ERROR_MISSING_PART);
    for (unsigned int i = 0; i < count; ++i) {
        int rc = check(items[i]);
        if (rc >= stopAt) return rc;
    }
    return 0;
}

// The length in the server's code set of a text held in a fixed field; a field filled to the end
// without a terminator counts as its whole width, so it fails any limit it must be below.
template <size_t N>
size_t FieldLength(const char (&field)[N]) {
    return memchr(field, '\0', N) == nullptr ? N : zqstrlen(field);
}

// The name checks for a name held in a fixed field of a record: a field the caller filled to
// the end without a terminator is too long (103) and is not read past.
template <size_t N>
int NameField(const char (&field)[N], ZQBoolean nullOK, ZQStatusList *status) {
    if (memchr(field, '\0', N) == nullptr) return TooLong(status, "name", field, N, N);
    return ValidateZQNameType(field, nullOK, status);
}
template <size_t N>
int ServerNameField(const char (&field)[N], ZQBoolean nullOK, ZQStatusList *status) {
    if (memchr(field, '\0', N) == nullptr) return TooLong(status, "server name", field, N, N);
    return ValidateZQServerNameType(field, nullOK, status);
}
// A text in a fixed field of N bytes that must end before width (terminator included): 103.
template <size_t N>
int FieldFits(const char (&field)[N], size_t width, const char *what, ZQStatusList *status) {
    size_t length = FieldLength(field);
    return length >= width ? TooLong(status, what, field, length, width) : 0;
}

// ---- what plain and multi-form qualifiers share ----

// Operand tags that carry nothing a check looks at: field references and the keyword-like kinds.
inline bool InertOperandTag(unsigned int tag) {
    return tag == 1 || tag == 50 || tag == 51 || tag == 99 || (tag >= 13 && tag <= 26);
}

// A currency part: 0 to 4, a missing record counting as a bad part; part 4 names a 3-byte code.
template <class Part>
int CurrencyPartCheck(const Part *part, ZQStatusList *status) {
    if (part == nullptr || part->partTag > 4) return Fail(status, ZQ_ERROR_BAD_CURRENCY_PART);
    if (part->partTag == 4 && strnlen(part->currencyCode, sizeof part->currencyCode) != 3)
        return Fail(status, ZQ_ERROR_BAD_CURRENCY_CODE);
    return 0;
}

// An operand of a qualifier: the kinds plain and multi-form operands share, then `own(value)`
// for the tags of its family, which returns -1 for a tag it does not know (148).
template <class Operand, class Arith, class Own>
int OperandCheck(Operand *value, ZQStatusList *status, Arith &&arith, Own &&own) {
    if (value == nullptr) return Fail(status, ZQ_ERROR_NO_OPERAND);
    if (InertOperandTag(value->tag)) return 0;
    switch (value->tag) {
        case 2:
            return ValidateZQValueStruct(&value->u.value, status);
        case 3:
            return arith(value->u.arithOp, status);
        case 4: {
            unsigned int which = value->u.statHistory.userOrTime;
            return which == 1 || which == 2 ? 0 : Fail(status, ZQ_ERROR_BAD_STAT_HISTORY);
        }
        case 5:
            return ValidateZQValueList(&value->u.valueSet, status);
        case 6:
        case 54:
        case 55:
        case 56:
            return CurrencyPartCheck(value->u.currencyField, status);
        default: {
            int rc = own(*value);
            return rc >= 0 ? rc : Fail(status, ZQ_ERROR_BAD_OPERAND_TAG);
        }
    }
}

// The left operand of a unary minus is none: it is marked so in the caller's record, and not
// looked at. A qualifier's operand is marked as a field reference, an assignment as none, which
// the releases skip.
template <class Operand>
void MarkNoOperand(Operand &operand) {
    operand.tag = ZQ_FIELD;
}
inline void MarkNoOperand(ZQAssignStruct &operand) {
    operand.assignType = ZQ_ASSIGN_TYPE_NONE;
}

// An arithmetic operation of any family and the operations below it, visited in the order a
// recursive walk would take (the operation, its left operand, its right one) from a list of
// their own: "1+1+..." is as deep as it has terms. term(operand) checks an operand that holds no
// operation.
template <class Op, class Term>
int ArithTreeCheck(Op *value, ZQStatusList *status, Term &&term) {
    auto operation = [status](Op *op) {
        if (op == nullptr) return Fail(status, ZQ_ERROR_NO_ARITH_OP);
        if (op->operation < 1 || op->operation > 6) return Fail(status, ZQ_ERROR_BAD_ARITH_OP);
        if (op->operation == ZQ_ARITH_OP_NEGATE) MarkNoOperand(op->operandLeft);
        return 0;
    };
    try {
        return zq::records::EachArithOperand(value, operation, term);
    } catch (const std::bad_alloc &) {
        return Fail(status, ZQ_ERROR_NO_MEMORY);
    }
}

// The arithmetic operation of a qualifier's operand (plain or multi-form); own(operand) checks
// the operand tags of the family as OperandCheck takes it.
template <class Op, class Own>
int ArithOpCheck(Op *value, ZQStatusList *status, Own &&own) {
    // The walk hands the operations to ArithTreeCheck: a term never holds one.
    auto none = [](Op *, ZQStatusList *) { return 0; };
    return ArithTreeCheck(value, status,
                          [&](auto *operand) { return OperandCheck(operand, status, none, own); });
}

template <class Op, class Operand>
int RelOpCheck(Op *value, ZQStatusList *status, int (*operand)(Operand *, ZQStatusList *)) {
    if (value == nullptr) return Fail(status, ZQ_ERROR_NO_REL_OP);
    if (value->operation < 1 || value->operation > 9) return Fail(status, ZQ_ERROR_BAD_REL_OP);
    if (int rc = operand(&value->operandLeft, status)) return rc;
    return operand(&value->operandRight, status);
}

// ---- the nesting the stack carries ----

// The tree levels an argument holds above the tree a check walks now: those of the trees and
// queries it hangs from. The encoding takes them all one after the other on the stack.
inline int &LevelsAbove() {
    static thread_local int levels = 0;
    return levels;
}
// While it lives, the trees checked hang levels deeper.
class Below {
  public:
    explicit Below(int levels) : levels_(levels) { LevelsAbove() += levels_; }
    ~Below() { LevelsAbove() -= levels_; }
    Below(const Below &) = delete;
    Below &operator=(const Below &) = delete;

  private:
    int levels_;
};

// A tree this shallow is always let through: its encoding checks its own levels as it goes, and
// an ordinary call measures nothing.
constexpr size_t kShallowLevels = 32;
// The stack the path from the checks down to the record routines takes (the call frame, the
// dispatcher, the version converters, the stub, the sealed call's packaging, libtirpc) and the
// levels of the argument record above its trees.
constexpr size_t kCallPathBytes = (zq::kAddressSanitizer ? 96 : 32) * 1024;

// Whether the stack left to the calling thread carries a tree of levels under the levels above
// it all the way to the record routines. The measure of a level is taken only for a tree that a
// level's largest cost does not settle.
inline bool StackCarries(int depth) {
    const size_t levels = static_cast<size_t>(depth + LevelsAbove());
    if (levels <= kShallowLevels) return true;
    const size_t room = zq::StackRoomLeft();
    if (room < kCallPathBytes) return false;
    const size_t left = room - kCallPathBytes;
    constexpr size_t kLargestLevel = 4096;
    if (levels <= left / kLargestLevel) return true;
    return levels <= left / ZqWireLevelStackBytes();
}

// The walk of a qualifier tree: an empty node only at the top, connectives with both operands,
// a negation with its operand, relational operations by `rel`, field nodes as they are. The
// nodes are visited in the order a recursive walk would take (a node, then its left operand's
// tree, then its right one's), from a list of their own: a chain of AND or OR is as deep as it
// has terms. A tree deeper than the calling thread's stack carries to the record routines is
// refused with 9012 before anything of the call is sent; a relational operation's queries are
// checked as hanging below the node that holds it.
template <class Q, class Rel>
int QualifierCheck(Q *value, ZQBoolean topLevel, ZQStatusList *status,
                   int (*rel)(Rel *, ZQStatusList *)) {
    if (value == nullptr) return 0;
    if (value->operation == 0) return topLevel ? 0 : Fail(status, ZQ_ERROR_BAD_QUALIFIER);
    struct Pending {
        Q *node;
        int depth;
    };
    std::vector<Pending> pending;
    int deepest = 0;
    try {
        for (pending.push_back({value, 1}); !pending.empty();) {
            auto [node, depth] = pending.back();
            pending.pop_back();
            deepest = std::max(deepest, depth);
            switch (node->operation) {
                case 1:
                case 2: {
                    Q *left = node->u.andor.operandLeft, *right = node->u.andor.operandRight;
                    if (left == nullptr || right == nullptr)
                        return Fail(status, ZQ_ERROR_BAD_QUALIFIER);
                    pending.push_back({right, depth + 1});
                    pending.push_back({left, depth + 1});
                    break;
                }
                case 3:
                    if (node->u.notQual == nullptr) return Fail(status, ZQ_ERROR_BAD_QUALIFIER);
                    pending.push_back({node->u.notQual, depth + 1});
                    break;
                case 4: {
                    Below below(depth + 1);
                    if (int rc = rel(node->u.relOp, status); rc != 0) return rc;
                    break;
                }
                case 5:
                    break;
                case 0:
                    return Fail(status, ZQ_ERROR_BAD_QUALIFIER);
                default:
                    return Fail(status, ZQ_ERROR_BAD_COND_OP);
            }
        }
    } catch (const std::bad_alloc &) {
        return Fail(status, ZQ_ERROR_NO_MEMORY);
    }
    return StackCarries(deepest) ? 0 : Fail(status, ZQ_ERROR_NESTED_TOO_DEEP);
}

// One level of queries inside queries (the subquery of a plain operand, a multi-form value-set or
// recursive query), which the checks walk by recursion. On the wire each takes two levels at
// least (the query, and the condition through which it holds the next), under which its own
// trees hang; TooDeep refuses with 9012 a level the calling thread's stack no longer carries
// before the walk goes further.
class QueryLevel {
  public:
    int TooDeep(ZQStatusList *status) const {
        return zq::StackHasRoom() && StackCarries(0) ? 0 : Fail(status, ZQ_ERROR_NESTED_TOO_DEEP);
    }

  private:
    Below below_{2};
};

// Replaces a missing text by an allocated empty one; 154 when that fails.
int FillEmpty(char **text, ZQStatusList *status);

}  // namespace zqcheck

#endif
