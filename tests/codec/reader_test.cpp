// The readers on texts they must refuse or read in a particular way: the message number and the
// context text left in the session's appendage, nesting past the depth limit, counts that the
// text cannot hold.
#include <gtest/gtest.h>

#include "core/session_fixture.h"
#include "records.h"

using namespace codectest;

namespace {

class CodecReader : public SessionTest {
  protected:
    const char *appendage() { return block()->errorMessageAppendage; }
    void SetUp() override {
        SessionTest::SetUp();
        block()->errorMessageAppendage[0] = '\0';
    }
    int ReadAssign(const std::string &text, ZQAssignStruct *a, size_t *consumed = nullptr) {
        block()->errorMessageAppendage[0] = '\0';
        char *pos = const_cast<char *>(text.c_str());
        int rc = LoadZQAssignStruct(&pos, a, ZQ_ASSIGN_EXPORT_VERSION);
        if (consumed) *consumed = size_t(pos - text.c_str());
        return rc;
    }
    int ReadQualifier(const std::string &text, ZQQualifierStruct *q) {
        block()->errorMessageAppendage[0] = '\0';
        char *pos = const_cast<char *>(text.c_str());
        return LoadQualifierStruct(&pos, q);
    }
};

struct Refusal {
    const char *text;
    int rc;
    const char *context;  // NULL: not checked
};

TEST_F(CodecReader, AssignmentsRefused) {
    const std::string server65(65, 's');
    const std::string field65 = "102\\65\\" + server65 + "\\5\\Tasks\\1\\8\\0\\1\\1\\";
    const std::string sql65 = "107\\65\\" + server65 + "\\1\\x\\1\\1\\1\\";
    const std::string api65 = "108\\65\\" + server65 + "\\0\\0\\";
    const Refusal cases[] = {
        {"abc", 233, "(missing assign info)"},
        {"101", 402, "(missing assign info)"},
        {"101\\2\\5", 402, "(bad assign value)"},
        {"101\\11\\10\\5", 402, "(bad assign value -- value)"},
        {"101\\4\\3", 402, "(bad assign value -- char/diary)"},
        {"101\\4\\2\\abc\\", 402, "(bad assign value -- \\abc\\)"},
        {"104\\1\\100\\101\\2\\3\\", 402, nullptr},  // a nested assignment of type 0
        {"104\\9\\101\\2\\3\\101\\2\\3\\", 146, nullptr},
        {"105\\68\\0\\", 230, nullptr},
        {"106\\1\\S\\1\\T\\4\\0\\\\0\\\\1\\I\\", 239, nullptr},
        {"107\\0\\\\1\\x\\1\\5\\1\\", 259, nullptr},
        {"107\\0\\\\1\\x\\1\\1\\5\\", 260, nullptr},
        {"102\\0\\\\5\\Tasks\\1\\8\\0\\1\\8\\", 260, nullptr},
        {"102\\0\\\\5\\Tasks\\7\\8\\0\\1\\1\\", 194, nullptr},
        {"103\\300\\", 117, nullptr},
        {field65.c_str(), 402, nullptr},
        {sql65.c_str(), 402, nullptr},
        {api65.c_str(), 402, nullptr},
        {"9\\ab", 402, "(bad assign value -- ab)"},  // older form of a type it cannot read
        {"105\\1\\4000000000\\", 402, nullptr},      // a count the text cannot hold
    };
    for (const Refusal &c : cases) {
        SCOPED_TRACE(c.text);
        ZQAssignStruct a{};
        EXPECT_EQ(ReadAssign(c.text, &a), c.rc);
        if (c.context) {
            EXPECT_STREQ(appendage(), c.context);
        }
        FreeZQAssignStruct(&a, FALSE);
    }
}

TEST_F(CodecReader, AssignmentsTaken) {
    ZQAssignStruct a{};
    size_t consumed = 0;
    ASSERT_EQ(ReadAssign(" \t101\\2\\5\\", &a, &consumed), 0);
    EXPECT_EQ(a.u.value.u.intVal, 5);
    // The older form takes the whole rest of the text.
    ASSERT_EQ(ReadAssign("2\\17", &a, &consumed), 0);
    EXPECT_EQ(a.assignType, unsigned(ZQ_ASSIGN_TYPE_VALUE));
    EXPECT_EQ(a.u.value.u.intVal, 17);
    EXPECT_EQ(consumed, 4u);
    ASSERT_EQ(ReadAssign("4\\a\\b", &a), 0);
    EXPECT_STREQ(a.u.value.u.charVal, "a\\b");
    FreeZQAssignStruct(&a, FALSE);
    // Multi-match options from 7 up are taken by the SQL reader.
    for (const char *t : {"107\\0\\\\1\\x\\1\\1\\7\\", "107\\0\\\\1\\x\\1\\1\\8\\"}) {
        ASSERT_EQ(ReadAssign(t, &a), 0) << t;
        FreeZQAssignStruct(&a, FALSE);
    }
    // No text and the empty text are no assignment.
    char *none = nullptr;
    EXPECT_EQ(LoadZQAssignStruct(&none, &a, ZQ_ASSIGN_EXPORT_VERSION), 0);
    EXPECT_EQ(ReadAssign("", &a), 0);
    EXPECT_EQ(a.assignType, 0u);
    // An attachment in a function's parameters reads back with exactly its own name.
    ASSERT_EQ(ReadAssign("105\\1\\2\\101\\11\\10\\5\\a.txt\\101\\2\\1\\", &a), 0);
    EXPECT_STREQ(a.u.function->parameterList[0].u.value.u.attachVal->name, "a.txt");
    EXPECT_EQ(a.u.function->parameterList[1].u.value.u.intVal, 1);
    FreeZQAssignStruct(&a, FALSE);
}

TEST_F(CodecReader, QualifiersRefused) {
    const Refusal cases[] = {
        {"x\\", 402, "(missing cond op -- x\\)"},
        {"6\\", 142, nullptr},
        {"4\\10\\1\\1\\1\\2\\", 144, nullptr},
        {"4\\1\\7\\1\\1\\2\\", 148, nullptr},
        {"4\\1\\4\\1\\3\\1\\1\\", 170, nullptr},
        {"4\\1\\5\\0\\1\\1\\", 402, "(bad value set -- 0\\1\\1\\)"},
        {"4\\1\\1\\1\\2\\4\\4\\abc\\", 402, nullptr},  // one byte too long
        {"4\\1\\1\\1\\2\\4\\2\\abc\\", 402, nullptr},  // one byte too short
        {"4\\1\\1\\1\\2\\20\\\\", 402, nullptr},
        {"4\\1\\1\\1\\2\\44\\", 110, nullptr},
        {"4\\1\\1\\1\\53\\0\\\\0\\\\1\\1\\0\\", 402, nullptr},  // a query without a form
        {"4\\1\\1\\1\\2\\9\\1\\3\\0aff\\", 402, nullptr},       // fewer bytes than counted
        {"4\\1\\1\\1\\2\\41\\4000000000\\", 402, nullptr},
        {"4\\1\\1\\1\\2\\12\\5\\1\\", 402, nullptr},  // the currency text runs past the end
    };
    for (const Refusal &c : cases) {
        SCOPED_TRACE(c.text);
        ZQQualifierStruct q{};
        EXPECT_EQ(ReadQualifier(c.text, &q), c.rc);
        if (c.context) {
            EXPECT_STREQ(appendage(), c.context);
        }
        // What was read so far is released: the record is empty.
        EXPECT_EQ(q.operation, 0u);
    }
    // An AND with an empty left side reads but cannot be written.
    ZQQualifierStruct q{};
    ASSERT_EQ(ReadQualifier("1\\0\\5\\7\\", &q), 0);
    EXPECT_EQ(Encode(&q), "<142>");
    FreeZQQualifierStruct(&q, FALSE);
}

TEST_F(CodecReader, ContextTextsStayWithin255Bytes) {
    std::string text = "4\\1\\1\\1\\2\\4\\9999\\" + std::string(1000, 'z') + "\\";
    ZQQualifierStruct q{};
    EXPECT_EQ(ReadQualifier(text, &q), 402);
    EXPECT_LE(strlen(appendage()), 255u);
    EXPECT_EQ(std::string(appendage()).rfind("(value format -- ", 0), 0u);
}

// Texts nested deeper than the calling thread's stack carries are refused with 9012, nothing left
// allocated (the sanitizer build checks the leak); deeper than any fixed bound of old, but within
// the stack, the same shapes read.
TEST_F(CodecReader, DeepTextsFailCleanlyWhereTheStackEnds) {
    constexpr int kPastTheStack = 1000000;
    std::string nots;
    for (int i = 0; i < kPastTheStack; ++i) nots += "3\\";
    ZQQualifierStruct q{};
    EXPECT_EQ(ReadQualifier(nots + "5\\7\\", &q), ZQ_ERROR_NESTED_TOO_DEEP);
    EXPECT_EQ(std::string(appendage()).rfind("(nesting too deep -- ", 0), 0u);
    EXPECT_EQ(q.operation, 0u);
    std::string negs;
    for (int i = 0; i < kPastTheStack; ++i) negs += "104\\6\\";
    ZQAssignStruct a{};
    EXPECT_EQ(ReadAssign(negs + "101\\2\\4\\", &a), ZQ_ERROR_NESTED_TOO_DEEP);
    FreeZQAssignStruct(&a, FALSE);
    std::string ariths = "4\\1\\1\\1\\";
    for (int i = 0; i < kPastTheStack; ++i) ariths += "3\\6\\";
    EXPECT_EQ(ReadQualifier(ariths + "1\\1\\", &q), ZQ_ERROR_NESTED_TOO_DEEP);
    std::string fine;
    for (int i = 0; i < 5000; ++i) fine += "3\\";
    ASSERT_EQ(ReadQualifier(fine + "5\\7\\", &q), 0);
    EXPECT_EQ(Encode(&q), fine + "5\\7\\");
    FreeZQQualifierStruct(&q, FALSE);
}

// The writer writes a record as deep as the stack carries, and refuses a deeper one with 9012.
TEST_F(CodecReader, DeepRecordsAreWrittenAsDeepAsTheStackCarries) {
    struct Case {
        int levels;
        bool written;
    } cases[] = {{5000, true}, {1000000, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.levels);
        // A chain of AND leaning left, a field node on the right of each.
        ZQQualifierStruct *q = New<ZQQualifierStruct>();
        q->operation = ZQ_COND_OP_FROM_FIELD;
        for (int i = 0; i < c.levels; ++i) {
            auto *n = New<ZQQualifierStruct>();
            n->operation = ZQ_COND_OP_AND;
            n->u.andor.operandLeft = q;
            n->u.andor.operandRight = New<ZQQualifierStruct>();
            n->u.andor.operandRight->operation = ZQ_COND_OP_FROM_FIELD;
            q = n;
        }
        std::string expected = "<9012>";
        if (c.written) {
            expected.clear();
            for (int i = 0; i < c.levels; ++i) expected += "1\\";
            for (int i = 0; i <= c.levels; ++i) expected += "5\\0\\";
        }
        EXPECT_TRUE(Encode(q) == expected);
        FreeZQQualifierStruct(q, TRUE);
    }
}

}  // namespace
