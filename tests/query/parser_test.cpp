// The qualification parser: texts and the trees they give, texts and the error (number and
// position in characters) they give, the position message, and the release of every tree.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <zq/zq.h>

#include "base/record_alloc.h"
#include "check/validate.h"
#include "locale/datetime.h"
#include "query/parse_internal.h"
#include "query/query.h"
#include "query_fixture.h"
#include "records/copy.h"
#include "records/deep_chain.h"
#include "text/mbutil.h"

namespace {

// Every test parses under UTF-8 against a schema "Bugs" made of the shared form fields, and gets a
// fresh field list. Run is the common path: parse, dump the tree or the error, release, then check
// that no record block is left. Tests that need a very deep tree skip Run, because its dump
// recurses once per level.
class Parse : public ::testing::Test {
  protected:
    void SetUp() override {
        // The previous code set is kept so that TearDown can put it back. The setting outlives the
        // test, and later tests in the same process would otherwise run under UTF-8.
        saved_ = InitMbutil();
        mbSetNativeCodeSetForTest(ZQ_CODESET_UTF8);
        qtest::BuildFieldList(qtest::FormFields(), &fields_);
        strcpy(info_.schemaName, "Bugs");
        // info_ only points at the member list, so a test may release and rebuild fields_ in place
        // and the parser sees the new fields without info_ being touched.
        info_.fieldList = &fields_;
    }
    void TearDown() override {
        FreeUIFieldStructList(&fields_, FALSE);
        mbSetNativeCodeSetForTest(saved_);
    }
    // The tree of text, or "error N at P".
    std::string Run(const std::string &text) {
        ZQQualifierStruct q;
        // Starting at -1 makes a failing parse that never sets a position show up as "at -1",
        // which matches no row of the error table.
        int pos = -1, window = 0;
        // Counted before the parse and compared after the release, so every table row, failing
        // ones included, is also a leak check.
        int64_t before = ZqRecordLiveBlocks();
        int rc = ZQLoadConstructedQueryQualifier(nullptr, &info_, text.c_str(), &q, &pos, &window);
        // The dump is taken before the release because it reads the tree. On an error nothing is
        // dumped, yet q is still released below, so the parser has to leave it in a releasable
        // state even when it fails.
        std::string out =
            rc ? "error " + std::to_string(rc) + " at " + std::to_string(pos) : qtest::Dump(&q);
        FreeZQQualifierStruct(&q, FALSE);
        EXPECT_EQ(ZqRecordLiveBlocks(), before) << "blocks left behind by " << text;
        EXPECT_EQ(window, 0);
        return out;
    }
    int saved_ = 0;
    UIFieldStructList fields_{};
    SchemaInfoRec info_{};
};

// One row of a table. In the error table the second member holds the "error N at P" string instead
// of a tree, since Run returns either through the same string.
struct Case {
    const char *text;
    const char *tree;
};

TEST_F(Parse, TextsGiveTheirTrees) {
    // Grouping is visible in the nesting: "1 - 2 - 3" must give sub(sub(1,2),3), which is -4,
    // where the other grouping would be 2. A quoted text changes with its neighbour: "Fixed"
    // beside 'Status' becomes E3 on either side of the operator, but beside the character field
    // 'A' it stays a text. 2147483647 is the last integer; one more turns into a real, which the
    // dump rounds to 2.14748e+09r.
    const Case cases[] = {
        {"", "EMPTY"},
        {" \t\n ", "EMPTY"},
        {"'A' = 1", "=(F100,1)"},
        {"'A' == 1", "=(F100,1)"},
        {"'A' != 1", "!=(F100,1)"},
        {"'A' <> 1", "!=(F100,1)"},
        {"'A' < 1 AND 'A' <= 2 AND 'A' > 3 AND 'A' >= 4",
         "AND(AND(AND(<(F100,1),<=(F100,2)),>(F100,3)),>=(F100,4))"},
        // Conventional precedence: NOT over AND over OR, each left-associative.
        {"'A' = 1 AND 'B' = 2 OR 'A' = 3", "OR(AND(=(F100,1),=(F103,2)),=(F100,3))"},
        {"'A' = 1 OR 'B' = 2 AND 'A' = 3", "OR(=(F100,1),AND(=(F103,2),=(F100,3)))"},
        {"'A' = 1 OR 'B' = 2 AND 'A' = 3 AND 'B' = 4",
         "OR(=(F100,1),AND(AND(=(F103,2),=(F100,3)),=(F103,4)))"},
        {"'A' = 1 AND NOT 'B' = 2 OR 'A' = 3", "OR(AND(=(F100,1),NOT(=(F103,2))),=(F100,3))"},
        {"NOT 'A' = 1 AND 'B' = 2", "AND(NOT(=(F100,1)),=(F103,2))"},
        {"! 'A' = 1 && 'B' = 2 || 'A' = 3", "OR(AND(NOT(=(F100,1)),=(F103,2)),=(F100,3))"},
        {"'A' = 1 or 'B' = 2", "OR(=(F100,1),=(F103,2))"},
        {"('A' = 1 OR 'B' = 2) AND 'A' = 3", "AND(OR(=(F100,1),=(F103,2)),=(F100,3))"},
        {"NOT NOT 'A' = 1", "NOT(NOT(=(F100,1)))"},
        {"'A' = 1 AND", "AND(=(F100,1),EMPTY)"},
        {"NOT", "NOT(EMPTY)"},
        // A parenthesis around a term's left operand, and around a whole operand.
        {"('Status') = \"New\"", "=(F7,E0)"},
        {"((('A' = 1)))", "=(F100,1)"},
        // Arithmetic: * / % over + -, all left-associative; negation binds tightest.
        {"'B' = 1 - 2 - 3", "=(F103,sub(sub(1,2),3))"},
        {"'B' = 8 / 4 / 2", "=(F103,div(div(8,4),2))"},
        {"'B' = 1 + 2 * 3 * 4", "=(F103,add(1,mul(mul(2,3),4)))"},
        {"'B' = 1 + 8 / 4 / 2", "=(F103,add(1,div(div(8,4),2)))"},
        {"'B' = 2 * 3 + 4 % 5", "=(F103,add(mul(2,3),mod(4,5)))"},
        {"'B' = (1 + 2) * 3", "=(F103,mul(add(1,2),3))"},
        {"'B' = -5 * 2", "=(F103,mul(neg(5),2))"},
        {"'B' = 2 * -3", "=(F103,mul(2,neg(3)))"},
        {"'B' + -1 = - - 2", "=(add(F103,neg(1)),neg(neg(2)))"},
        {"'B' * 'B' < 'B' + 1", "<(mul(F103,F103),add(F103,1))"},
        // Numbers: decimal only; integral values in 32 bits are integers, others reals.
        {"'B' = 3.0", "=(F103,3)"},
        {"'B' = 1e3", "=(F103,1000)"},
        {"'B' = 2.5", "=(F103,2.5r)"},
        {"'B' = .5", "=(F103,0.5r)"},
        {"'B' = 2147483647", "=(F103,2147483647)"},
        {"'B' = 2147483648", "=(F103,2.14748e+09r)"},
        {"'B' = 99999999999", "=(F103,1e+11r)"},
        // Strings, quotes and keywords.
        {"'Short Description' LIKE \"%crash%\"", "LIKE(F101,\"%crash%\")"},
        {"'Short Description' like \"x\"\"y\"", "LIKE(F101,\"x\"y\")"},
        {"'a''b' = \"\"", "=(F102,\"\")"},
        {"'A' = NULL", "=(F100,NULL)"},
        {"'A' = null", "=(F100,NULL)"},
        {"'A' = $USER$", "=(F100,$1)"},
        {"'A' = \"$USER$\"", "=(F100,$1)"},
        {"'A' = $NULL$", "=(F100,NULL)"},
        {"'A' = $-5$", "=(F100,$5)"},
        {"'Create Date' > $DATE$-1", ">(F3,sub($4,1))"},
        {"'A' = \"$OPERATION$ now\"", "=(F100,\"QUERY now\")"},
        // Words are whole: ORDER is a word (here a field label), not OR and DER.
        {"'A' = 1 OR ORDER = 2", "OR(=(F100,1),=(F202,2))"},
        {"ANDY = 1", "error 1587 at 0"},
        // Field references: label, id, status history, currency parts.
        {"'' = 1", "=(F0,1)"},
        {"'536870999' = 1", "=(F536870999,1)"},
        {"'150' = 1", "=(F150,1)"},
        {"'Price' = 1", "=(C(8,0),1)"},
        {"'8' = 1", "=(C(8,0),1)"},
        {"'Price.VALUE' = 1", "=(C(8,1),1)"},
        {"'8.value' = 1", "=(C(8,1),1)"},
        {"'Price.TYPE' = \"USD\"", "=(C(8,2),\"USD\")"},
        {"'Price . 3' = 1", "=(C(8,3),1)"},
        {"'Price.EUR' = 1", "=(C(8,4,EUR),1)"},
        {"'Status-History.Fixed.TIME' > 0", ">(H(3,2),0)"},
        {"'15.3.2' > 0", ">(H(3,2),0)"},
        {"'Status-History . Assigned . user' = \"Demo\"", "=(H(1,1),\"Demo\")"},
        // Conversions by the field's type.
        {"'Status' = \"Fixed\"", "=(F7,E3)"},
        {"\"Fixed\" = 'Status'", "=(E3,F7)"},
        {"'Status' = 3", "=(F7,3)"},
        {"'Due' = \"no date at all\"", "=(F200,\"no date at all\")"},
        {"'Start' = \"not a time\"", "=(F201,\"not a time\")"},
        {"'A' = \"Fixed\"", "=(F100,\"Fixed\")"},
    };
    // All rows share this one assertion, so the text is added to the message to tell which row
    // failed.
    for (const Case &c : cases) EXPECT_EQ(Run(c.text), c.tree) << c.text;
}

TEST_F(Parse, ErrorsNameTheirNumberAndPosition) {
    // The nesting limit is 64: deep64 must still parse, while deep65 fails at its 65th
    // parenthesis, whose zero-based position is 64.
    const std::string deep64 = std::string(64, '(') + "'A' = 1" + std::string(64, ')');
    const std::string deep65 = std::string(65, '(') + "'A' = 1" + std::string(65, ')');
    // Each "NOT " is four characters long, so the 65th one, the first over the limit, starts at 64
    // * 4 = 256. The table keeps a pointer into this string and into deep65, so neither may change
    // once the table is built.
    std::string nots;
    for (int i = 0; i < 65; ++i) nots += "NOT ";
    // Positions are zero-based. An unclosed quote is reported where it opens, and a missing
    // parenthesis where the closing one was expected: "('A' = 1" has 8 characters and fails at 8.
    // A value that does not suit its field is reported at the start of its comparison, so the bad
    // time after "'A' = 1 AND " fails at 12 and not at the quoted text. In "\"ÄÖÜ\" = 1)" the
    // stray parenthesis is character 9, though it is byte 12.
    const Case cases[] = {
        {"AND", "error 1584 at 0"},
        {"()", "error 1584 at 1"},
        {"('A' = 1", "error 1586 at 8"},
        {"'A' = 1)", "error 1582 at 7"},
        {"'A' = 1 'B' = 2", "error 1582 at 8"},
        {"('A' = 1 'B' = 2)", "error 1582 at 9"},
        {"'A' 1", "error 1583 at 4"},
        {"'A'", "error 1583 at 3"},
        {"'A' = 'Nothing'", "error 1587 at 6"},
        {"'A' = \"abc", "error 1580 at 6"},
        {"'A = 1", "error 1580 at 0"},
        {"'B' = (1 + 2", "error 1586 at 12"},
        {"'B' = (1 + 2 = 3)", "error 1586 at 13"},
        {"'B' = * 2", "error 1584 at 6"},
        {"'Status' = \"Gone\"", "error 1588 at 0"},
        {"'A' = 1 AND 'Create Date' < \"not a time\"", "error 1590 at 12"},
        {"'Status-History.Fixed' = 1", "error 1589 at 0"},
        {"'Status-History.Fixed.WHEN' = 1", "error 1589 at 0"},
        {"'Status-History.Missing.USER' = 1", "error 1588 at 0"},
        {"'Price.XY' = 1", "error 1587 at 0"},
        {"'Price.4' = 1", "error 1587 at 0"},
        {"'99999999999' = 1", "error 1587 at 0"},
        {deep65.c_str(), "error 1585 at 64"},
        {nots.c_str(), "error 1585 at 256"},
        // Positions count characters, not bytes.
        {"\"ÄÖÜ\" = 1)", "error 1582 at 9"},
        {"'ÄÖÜ' = 1", "error 1587 at 0"},
        {"\"ÄÖÜ\" = 'ß'", "error 1587 at 8"},
    };
    for (const Case &c : cases) EXPECT_EQ(Run(c.text), c.tree) << c.text;
    // The deepest nesting allowed gives the same tree as the bare comparison, since parentheses
    // leave no node behind.
    EXPECT_EQ(Run(deep64), "=(F100,1)");
}

// A status given by name has to be looked up among the items of the Status field. With only field
// 15 in the form, "Fixed" cannot be turned into a number and the parse fails, while "3" needs no
// lookup and works.
TEST_F(Parse, StatusHistoryByNameNeedsTheStatusField) {
    std::vector<qtest::FieldSpec> specs = {{15, ZQ_DATA_TYPE_CHAR, "Status-History", {}}};
    // The list from SetUp has to go first, because BuildFieldList overwrites the pointer without
    // releasing anything. TearDown then releases the replacement.
    FreeUIFieldStructList(&fields_, FALSE);
    qtest::BuildFieldList(specs, &fields_);
    EXPECT_EQ(Run("'Status-History.Fixed.USER' = 1"), "error 1579 at 0");
    EXPECT_EQ(Run("'Status-History.3.USER' = 1"), "=(H(3,1),1)");
}

// "1 = 1+1+..." is an operation a term, one below the other: the tree it gives is released,
// copied and checked without a frame a term.
TEST_F(Parse, LongSumsAreReleasedCopiedAndChecked) {
    // The right side ends up with 300000 terms: this first 1 and 299999 additions, so the tree is
    // 299999 operations deep on its left side.
    std::string text = "1 = 1";
    for (int i = 1; i < 300000; ++i) text += "+1";
    int64_t before = ZqRecordLiveBlocks();
    // The text is built outside and the trees live and die inside. A failed ASSERT leaves only the
    // lambda, so the block count after it is still checked.
    zqtest::OnSmallStack([&] {
        ZQQualifierStruct q, copied;
        // The copy is checked with EXPECT, so the release of copied runs even when copying fails.
        // Zeroing it first keeps that release from reading indeterminate pointers.
        memset(&copied, 0, sizeof copied);
        int pos = -1, window = 0;
        ASSERT_EQ(ZQLoadConstructedQueryQualifier(nullptr, &info_, text.c_str(), &q, &pos, &window),
                  0);
        // This must hold before u.relOp is read in the next line, as the member of u that is valid
        // depends on the operation.
        ASSERT_EQ(q.operation, ZQ_COND_OP_REL_OP);
        // The constant sum has to stay an operation. If it were folded into one value, the checks
        // below would no longer meet a deep tree.
        EXPECT_EQ(q.u.relOp->operandRight.tag, ZQ_ARITHMETIC);
        ZQStatusList status = {0, nullptr};
        EXPECT_EQ(ValidateZQQualifierStruct(&q, TRUE, &status), 0);
        EXPECT_EQ(CopyZQQualifierStruct(&copied, &q), 0);
        FreeZQQualifierStruct(&copied, FALSE);
        FreeZQQualifierStruct(&q, FALSE);
    });
    EXPECT_EQ(ZqRecordLiveBlocks(), before);
}

// The terms of a sum as the parser builds it (leaning left), from the last one to the first.
std::vector<const ZQFieldValueOrArithStruct *> SumTerms(const ZQFieldValueOrArithStruct &sum) {
    // The pointers lead into the tree itself, so they are valid only until the qualifier is
    // released.
    std::vector<const ZQFieldValueOrArithStruct *> terms;
    const ZQFieldValueOrArithStruct *o = &sum;
    // A loop down the left operands needs no stack, whatever the depth. For 1+2+3, held as
    // add(add(1,2),3), it collects 3, then 2, and the leftmost 1 is added after the loop. An
    // operand that is no operation gives a list of one.
    for (; o->tag == ZQ_ARITHMETIC; o = &o->u.arithOp->operandLeft)
        terms.push_back(&o->u.arithOp->operandRight);
    // The leaf where the walk stops is a term too; without it the count would be one short.
    terms.push_back(o);
    return terms;
}

// A sum compared with a time, date or time-of-day field has every text among its terms converted
// as a value of the field's type, however many terms it has; a text that is no time fails the
// parse wherever it stands. The sums are far deeper than the small stack holds a frame a term.
TEST_F(Parse, LongSumsBesideTimeFieldsHaveTheirTextsConverted) {
    const int terms = 300000;
    // The expected numbers come from the conversion functions themselves and are not written as
    // literals. Mind the return values: the time and time-of-day functions give true on success,
    // the date function gives 0.
    int time = 0, date = 0, timeOfDay = 0;
    // Starts as TRUE so that the check below proves the function cleared it: "10:30:00" has to be
    // read as an absolute time.
    ZQBoolean relative = TRUE;
    ASSERT_TRUE(ConvertTimeValue("10:30:00", TRUE, &time, &relative));
    ASSERT_FALSE(relative);
    ASSERT_EQ(ConvertDateStringToJD(-1, "1/2/2020", &date), 0);
    ASSERT_TRUE(ConvertTimeOfDayValue("10:30:00", &timeOfDay));
    // Each row pairs a field with a text of its type, the data type its converted terms must carry
    // and the number they must hold.
    const struct {
        const char *field, *text;
        unsigned dataType;
        int value;
    } cases[] = {
        {"Create Date", "10:30:00", ZQ_DATA_TYPE_TIME, time},
        {"Due", "1/2/2020", ZQ_DATA_TYPE_DATE, date},
        {"Start", "10:30:00", ZQ_DATA_TYPE_TIME_OF_DAY, timeOfDay},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.field);
        // A text every thousandth term, the others integers.
        auto sum = [&](const char *last) {
            // The first term is a text and stands outside the loop. It is the deepest leaf of the
            // left-leaning tree, so conversion has to reach all the way down.
            std::string text = std::string("'") + c.field + "' > \"" + c.text + "\"";
            // The final term is decided first: at i = 299999 it becomes the given text, if there
            // is one. Otherwise a multiple of 1000 gives a text and any other i gives 1.
            for (int i = 1; i < terms; ++i)
                text += i == terms - 1 && last ? std::string("+\"") + last + "\""
                        : i % 1000 == 0        ? std::string("+\"") + c.text + "\""
                                               : std::string("+1");
            return text;
        };
        // The bad text of failing is its last term, which makes it the right operand of the
        // topmost addition and element 0 of SumTerms.
        const std::string text = sum(nullptr), failing = sum("no time at all");
        int64_t before = ZqRecordLiveBlocks();
        zqtest::OnSmallStack([&] {
            ZQQualifierStruct q;
            int pos = -1, window = 0;
            ASSERT_EQ(
                ZQLoadConstructedQueryQualifier(nullptr, &info_, text.c_str(), &q, &pos, &window),
                0);
            ASSERT_EQ(q.operation, ZQ_COND_OP_REL_OP);
            auto found = SumTerms(q.u.relOp->operandRight);
            EXPECT_EQ(found.size(), static_cast<size_t>(terms));
            size_t converted = 0;
            for (const ZQFieldValueOrArithStruct *t : found) {
                ASSERT_EQ(t->tag, ZQ_VALUE);
                // A term still of type CHAR is a text the conversion missed.
                ASSERT_NE(t->u.value.dataType, ZQ_DATA_TYPE_CHAR);
                // These are the "+1" terms, which stay integers beside a time field.
                if (t->u.value.dataType == ZQ_DATA_TYPE_INTEGER) continue;
                ASSERT_EQ(t->u.value.dataType, c.dataType);
                const auto &u = t->u.value.u;
                // The value is read from the union member that belongs to the field's type;
                // reading another one would compare unrelated data.
                EXPECT_EQ(c.dataType == ZQ_DATA_TYPE_TIME   ? u.timeVal
                          : c.dataType == ZQ_DATA_TYPE_DATE ? u.dateVal
                                                            : u.timeOfDayVal,
                          c.value);
                ++converted;
            }
            // One text in front plus those at i = 1000, 2000 up to 299000, which are 299, make 300
            // = 300000 / 1000.
            EXPECT_EQ(converted, static_cast<size_t>(terms / 1000));
            // q is used again for the failing text, so the first tree has to be released here. The
            // pointers in found are dead from this point on.
            FreeZQQualifierStruct(&q, FALSE);
            int rc = ZQLoadConstructedQueryQualifier(nullptr, &info_, failing.c_str(), &q, &pos,
                                                     &window);
            // Only a time field refuses a text that is none; the others keep it as a text.
            EXPECT_EQ(rc, c.dataType == ZQ_DATA_TYPE_TIME ? ZQ_ERROR_QUAL_BAD_TIME : 0);
            // With an error there may be no comparison to look into, so the tree is read only
            // after a successful parse.
            if (rc == 0) {
                EXPECT_EQ(SumTerms(q.u.relOp->operandRight)[0]->u.value.dataType,
                          ZQ_DATA_TYPE_CHAR);
            }
            // Runs for both outcomes, since the parse that fails on the last term must also leave
            // a releasable q.
            FreeZQQualifierStruct(&q, FALSE);
        });
        EXPECT_EQ(ZqRecordLiveBlocks(), before);
    }
}

// Round n makes the nth allocation fail, and n grows until the parse finishes without reaching it.
// A parse with k allocations therefore takes k + 1 rounds, the last one being a normal success.
// The text mixes strings, NOT, parentheses, currency, arithmetic, negation and a selection value
// so that many kinds of node get their turn.
TEST_F(Parse, EveryAllocationFailureIsReportedAndLeavesNothingBehind) {
    const char *text = "'A' = \"x\" AND NOT ('Price.EUR' + -2 * 'B' > 3 OR 'Status' = \"New\")";
    for (int n = 1;; ++n) {
        ZQQualifierStruct q;
        int pos = 0, window = 0;
        int64_t before = ZqRecordLiveBlocks();
        ZqRecordFailAllocation(n);
        int rc = ZQLoadConstructedQueryQualifier(nullptr, &info_, text, &q, &pos, &window);
        // Read while failure n is still set, before the call with 0 turns the failing off.
        bool fired = ZqRecordFailureFired();
        ZqRecordFailAllocation(0);
        // The parse may have stopped with half a tree built; releasing q must account for all of
        // it, as the next line checks.
        FreeZQQualifierStruct(&q, FALSE);
        EXPECT_EQ(ZqRecordLiveBlocks(), before) << "failure " << n;
        // Nothing failed because the parse needs fewer than n allocations, so this round has to
        // succeed and ends the loop.
        if (!fired) {
            EXPECT_EQ(rc, 0);
            break;
        }
        EXPECT_EQ(rc, ZQ_ERROR_NO_MEMORY) << "failure " << n;
    }
}

// No time is measured here: 2001 groups in a row are parsed, and a look-ahead running to the end
// of the text for each group would show as a slow test.
TEST_F(Parse, CostGrowsWithTheTextNotItsSquare) {
    // Sequential groups each look ahead only to their own closing parenthesis.
    std::string text = "('A' = 1)";
    for (int i = 0; i < 2000; ++i) text += " OR ('B' = " + std::to_string(i) + ")";
    std::string tree = Run(text);
    // rfind starting at 0 can match only at the front, which makes it a prefix test: the root must
    // be an OR.
    EXPECT_EQ(tree.rfind("OR(", 0), 0u);
}

TEST(PositionMessage, ShowsFifteenCharactersEachSide) {
    char buf[ZQ_PARSE_POSITION_MESSAGE];
    const std::string forty = "0123456789abcdefghijABCDEFGHIJ0123456789";
    // Position 20 of 40 keeps characters 5 to 19 before the caret and 20 to 34 after it. The dots
    // appear only on a side where something was cut off. The caret may stand right behind the last
    // character, as with 10 of 10, but a position beyond that or below zero gives an empty
    // message.
    EXPECT_STREQ(ZQBuildParsePositionMessage(buf, 20, forty.c_str()),
                 "position 20   (...56789abcdefghij^ABCDEFGHIJ01234...)");
    EXPECT_STREQ(ZQBuildParsePositionMessage(buf, 3, "0123456789"), "position 3   (012^3456789)");
    EXPECT_STREQ(ZQBuildParsePositionMessage(buf, 10, "0123456789"), "position 10   (0123456789^)");
    EXPECT_STREQ(ZQBuildParsePositionMessage(buf, 11, "0123456789"), "");
    EXPECT_STREQ(ZQBuildParsePositionMessage(buf, -1, "0123456789"), "");
}

TEST(PositionMessage, CountsAndCutsWholeCharacters) {
    // This test has no fixture, so it saves and restores the code set itself. It uses only EXPECT,
    // so a failed check does not skip the restoring call at the end.
    int saved = InitMbutil();
    mbSetNativeCodeSetForTest(ZQ_CODESET_UTF8);
    char buf[ZQ_PARSE_POSITION_MESSAGE];
    const std::string text = "ÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄ";  // 20 characters, 40 bytes
    // Fifteen of the 18 characters in front are kept and three are cut, hence the dots on the
    // left; the two behind the caret fit whole.
    EXPECT_STREQ(ZQBuildParsePositionMessage(buf, 18, text.c_str()),
                 "position 18   (...ÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄ^ÄÄ)");
    // 21 lies past the 20 characters but well within the 40 bytes, so a limit counted in bytes
    // would wrongly accept it.
    EXPECT_STREQ(ZQBuildParsePositionMessage(buf, 21, text.c_str()), "");
    mbSetNativeCodeSetForTest(saved);
}

TEST(Tokenizer, GivesEachTokenItsCode) {
    // Operators take the longest match, so "<=" is one token. A number ends where it stops being
    // decimal: "1e" without exponent digits gives only 1, and "0x1F" only 0. Words are read whole,
    // so "NULLS" is not NULL, and a "$USER$" with a letter right behind it becomes a plain word of
    // 7 characters.
    struct TokenCase {
        const char *text;
        int code;
        size_t length;  // of the token, blanks in front included
    } cases[] = {
        {"", ZQ_TOKEN_END, 0},
        {"  (", ZQ_TOKEN_OPEN, 3},
        {")", ZQ_TOKEN_CLOSE, 1},
        {"==", ZQ_TOKEN_EQ, 2},
        {"!=", ZQ_TOKEN_NE, 2},
        {"!x", ZQ_TOKEN_NOT, 1},
        {"<>", ZQ_TOKEN_NE, 2},
        {"<=", ZQ_TOKEN_LE, 2},
        {">=", ZQ_TOKEN_GE, 2},
        {"%", ZQ_TOKEN_MOD, 1},
        {"&&x", ZQ_TOKEN_AND, 2},
        {"||", ZQ_TOKEN_OR, 2},
        {"Like(", ZQ_TOKEN_LIKE, 4},
        {"NULLS", ZQ_TOKEN_WORD, 5},
        {"12ab", ZQ_TOKEN_NUMBER, 2},
        {"1e", ZQ_TOKEN_NUMBER, 1},
        {"nan", ZQ_TOKEN_WORD, 3},
        {"info", ZQ_TOKEN_WORD, 4},
        {"0x1F", ZQ_TOKEN_NUMBER, 1},
        {"a-b c", ZQ_TOKEN_WORD, 3},
        {"$USER$ x", ZQ_TOKEN_STRING, 6},
        {"$USER$x", ZQ_TOKEN_WORD, 7},
        {"\"q\"", ZQ_TOKEN_STRING, 3},
        {"'q'", ZQ_TOKEN_WORD, 3},
    };
    for (const auto &c : cases) {
        int token = -1, window = 0;
        ZQValueStruct v;
        const char *next = nullptr;
        ASSERT_EQ(ZQGetNextToken(nullptr, c.text, nullptr, &token, &v, &next, &window), 0)
            << c.text;
        EXPECT_EQ(token, c.code) << c.text;
        // next points into the same text, so the difference is what was consumed, leading blanks
        // included.
        EXPECT_EQ(static_cast<size_t>(next - c.text), c.length) << c.text;
        // Released for every token, also for those that carry no value, so the tokenizer has to
        // leave v releasable each time.
        FreeZQValueStruct(&v, FALSE);
    }
}

}  // namespace
