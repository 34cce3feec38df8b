// The fixed texts of values, qualifiers and assignments, byte for byte, written and read back.
#include <gtest/gtest.h>

#include <clocale>

#include "records.h"

using namespace codectest;

namespace {

// Each value with the text it must give; the text reads back to a value of the same text.
struct ValueCase {
    // Shown in the trace when a case fails. The name "no value form" is also compared in the test,
    // which skips the reading for it, so the two must change together.
    const char *name;
    // A function and not a finished value, so that each run builds its own heap memory and can
    // free it.
    ZQValueStruct (*make)();
    const char *text;
};

// Gives 9\1\2\0aff\: type 1, two bytes, then two hex digits for each byte. 0x0A checks that the
// leading zero is kept, 0xFF that the byte is not taken as signed.
ZQValueStruct ByteList() {
    ZQValueStruct v{};
    v.dataType = ZQ_DATA_TYPE_BYTES;
    v.u.byteListVal = New<ZQByteList>();
    v.u.byteListVal->type = 1;
    v.u.byteListVal->numItems = 2;
    v.u.byteListVal->bytes = static_cast<unsigned char *>(malloc(2));
    v.u.byteListVal->bytes[0] = 0x0A;
    v.u.byteListVal->bytes[1] = 0xFF;
    return v;
}

// The numbers count up through the pairs, so a swapped or skipped coordinate shows in the text:
// Coords(2) holds 1, 2 and 3, 4. With n = 0 no array is allocated.
ZQValueStruct Coords(unsigned n) {
    ZQValueStruct v{};
    v.dataType = ZQ_DATA_TYPE_COORDS;
    v.u.coordListVal = New<ZQCoordList>();
    v.u.coordListVal->numItems = n;
    if (n)
        v.u.coordListVal->coords = static_cast<ZQCoordStruct *>(calloc(n, sizeof(ZQCoordStruct)));
    for (unsigned i = 0; i < n; ++i) v.u.coordListVal->coords[i] = {int(2 * i + 1), int(2 * i + 2)};
    return v;
}

ZQValueStruct CurrencyValue() {
    ZQValueStruct v{};
    v.dataType = ZQ_DATA_TYPE_CURRENCY;
    v.u.currencyVal = Currency("12.50", "USD");
    return v;
}

ZQValueStruct Real(double d) {
    ZQValueStruct v{};
    v.dataType = ZQ_DATA_TYPE_REAL;
    v.u.realVal = d;
    return v;
}

// The number goes in through the integer member whatever the type is, so it suits types with a
// 32-bit member. For a type that holds a pointer, pass only 0.
ZQValueStruct Typed(unsigned type, int32_t member) {
    ZQValueStruct v{};
    v.dataType = type;
    v.u.intVal = member;
    return v;
}

// Strings carry their length in front and are not escaped: v\w is written as 3\v\w\. Reals keep
// ten significant digits, and the time -1 appears as the unsigned 4294967295, which is 2^32 - 1.
const ValueCase kValues[] = {
    {"integer", [] { return Int(-5); }, "2\\-5\\"},
    {"character", [] { return Text("abc"); }, "4\\3\\abc\\"},
    {"empty character", [] { return Text(""); }, "4\\0\\\\"},
    {"null", [] { return ZQValueStruct{}; }, "0\\"},
    {"real", [] { return Real(0.1); }, "3\\0.1\\"},
    {"real ten digits", [] { return Real(3.14159265358979); }, "3\\3.141592654\\"},
    {"byte list", ByteList, "9\\1\\2\\0aff\\"},
    {"coordinates", [] { return Coords(2); }, "41\\2\\1\\2\\3\\4\\"},
    {"no coordinates", [] { return Coords(0); }, "41\\0\\\\"},
    {"currency", CurrencyValue, "12\\18\\5\\12.50\\3\\USD\\0\\0\\\\"},
    {"timestamp -1", [] { return Typed(ZQ_DATA_TYPE_TIME, -1); }, "7\\4294967295\\"},
    {"view", [] { return Text("v\\w", ZQ_DATA_TYPE_VIEW); }, "42\\3\\v\\w\\"},
    {"no value form", [] { return Typed(20, 0); }, "20\\\\"},
};

TEST(CodecGolden, ValuesWriteTheirTextAndReadBack) {
    for (const ValueCase &c : kValues) {
        SCOPED_TRACE(c.name);
        ZQValueStruct v = c.make();
        EXPECT_EQ(EncodeValue(&v), c.text);
        // FALSE because the struct itself is on the stack: only what it points to is released.
        FreeZQValueStruct(&v, FALSE);
        if (strcmp(c.name, "no value form") == 0) continue;
        ZQValueStruct back{};
        // The reader takes a pointer to writable text but is given a literal here, so it must not
        // write to the text, not even for a moment.
        char *pos = const_cast<char *>(c.text);
        ASSERT_EQ(LoadValueStruct(&pos, &back), 0);
        // The reader must move the position past the whole text, closing backslash included, since
        // the next item of a record starts there.
        EXPECT_EQ(*pos, '\0');
        // The values are compared through their texts, because the structs hold pointers that
        // differ after reading.
        EXPECT_EQ(EncodeValue(&back), c.text);
        FreeZQValueStruct(&back, FALSE);
    }
}

TEST(CodecGolden, ReadBackValuesHoldWhatWasWritten) {
    ZQValueStruct v{};
    // The length 3 covers a\b, so the reader must go by the count and not stop at the backslash
    // within the string.
    char text1[] = "4\\3\\a\\b\\";
    char *pos = text1;
    ASSERT_EQ(LoadValueStruct(&pos, &v), 0);
    EXPECT_STREQ(v.u.charVal, "a\\b");
    FreeZQValueStruct(&v, FALSE);
    // A number above the signed range has to wrap to -1 and not be cut to the largest integer.
    // Numbers own no memory, so v is used again without being freed.
    char text2[] = "7\\4294967295\\";
    pos = text2;
    ASSERT_EQ(LoadValueStruct(&pos, &v), 0);
    EXPECT_EQ(v.u.timeVal, -1);
    char text3[] = "3\\3.141592654\\";
    pos = text3;
    ASSERT_EQ(LoadValueStruct(&pos, &v), 0);
    EXPECT_DOUBLE_EQ(v.u.realVal, 3.141592654);
}

// The currency text alone has neither the type nor the length that precede it in a value.
TEST(CodecGolden, CurrencyText) {
    ZQCurrencyStruct *c = Currency("12.50", "USD");
    char *text = nullptr;
    ASSERT_EQ(ConvertZQCurrencyStructToString(c, &text), 0);
    EXPECT_STREQ(text, "5\\12.50\\3\\USD\\0\\0\\");
    ZQCurrencyStruct back{};
    // The reader looks one byte past the count for the enclosing value's backslash.
    std::string enclosed = std::string(text) + "\\";
    EXPECT_EQ(LoadZQCurrencyStruct(enclosed.data(), &back), 0);
    EXPECT_STREQ(back.value, "12.50");
    EXPECT_STREQ(back.currencyCode, "USD");
    FreeZQCurrencyStruct(&back, FALSE);
    // TRUE also releases the struct, which Currency put on the heap, while back above lives on the
    // stack.
    FreeZQCurrencyStruct(c, TRUE);
    free(text);
}

TEST(CodecGolden, ValueTextOfEachType) {
    // Short texts can be built in this buffer, which the next call may overwrite, so each text is
    // checked before the next one is asked for. freeIt tells when the text is a separate
    // allocation that the caller must free.
    char scratch[ZQ_VALUE_TEXT_SCRATCH];
    char *text = nullptr;
    ZQBoolean freeIt = FALSE;
    ZQValueStruct abc = Text("abc");
    ASSERT_EQ(ZQValueStructAsciiPtr(&abc, TRUE, scratch, &text, &freeIt), 0);
    // Compares addresses, not characters. The text lives inside the value here, so the value may
    // be freed only after the check.
    EXPECT_EQ(text, abc.u.charVal);  // the value's own string
    EXPECT_FALSE(freeIt);
    FreeZQValueStruct(&abc, FALSE);

    struct Case {
        ZQValueStruct v;
        const char *text;
        bool allocated;
    } cases[] = {
        {Int(-5), "-5", false},
        {Typed(ZQ_DATA_TYPE_ENUM, 3), "3", false},
        {Real(0.1), "0.1", false},
        {Real(1e20), "1e+20", false},
        {ByteList(), "1\\2\\0aff\\", false},
        {Typed(ZQ_DATA_TYPE_BYTES, 0), "0\\0\\\\", false},
        {Coords(2), "2\\1\\2\\3\\4", true},
        {Coords(0), "0\\", true},
        {Typed(20, 0), "", false},
    };
    for (Case &c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_EQ(ZQValueStructAsciiPtr(&c.v, TRUE, scratch, &text, &freeIt), 0);
        EXPECT_STREQ(text, c.text);
        EXPECT_EQ(bool(freeIt), c.allocated);
        if (freeIt) free(text);
        // Type 20 owns nothing, so there is nothing to release for it.
        if (c.v.dataType != 20) FreeZQValueStruct(&c.v, FALSE);
    }
    ZQValueStruct a{};
    a.dataType = ZQ_DATA_TYPE_ATTACH;
    a.u.attachVal = New<ZQAttachStruct>();
    a.u.attachVal->origSize = 100;
    a.u.attachVal->compSize = 40;
    // A name longer than 255 bytes is taken whole.
    std::string name = std::string(300, 'n') + ".txt";
    // The name has 304 characters and follows the 7 of 100\40\, so the text of 311 must come back
    // as an allocation.
    a.u.attachVal->name = strdup(name.c_str());
    ASSERT_EQ(ZQValueStructAsciiPtr(&a, TRUE, scratch, &text, &freeIt), 0);
    EXPECT_EQ(std::string(text), "100\\40\\" + name);
    EXPECT_TRUE(freeIt);
    free(text);
    FreeZQValueStruct(&a, FALSE);
    ZQValueStruct none{};
    ASSERT_EQ(ZQValueStructAsciiPtr(&none, TRUE, scratch, &text, &freeIt), 0);
    // A null value gives a null pointer, unlike type 20 above, which gives an empty string.
    EXPECT_EQ(text, nullptr);
}

TEST(CodecGolden, RealsAreTheSameInADecimalCommaLocale) {
    const char *old = setlocale(LC_NUMERIC, nullptr);
    // The string from setlocale may be overwritten by the next call, so it is copied before the
    // loop changes the locale.
    std::string saved = old ? old : "C";
    // Any installed locale with a comma; the test still checks the C form where none is.
    for (const char *name : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE", "C"})
        if (setlocale(LC_NUMERIC, name)) break;
    ZQValueStruct v = Real(2.5);
    EXPECT_EQ(EncodeValue(&v), "3\\2.5\\");
    char text[] = "3\\2.5\\";
    char *pos = text;
    ZQValueStruct back{};
    ASSERT_EQ(LoadValueStruct(&pos, &back), 0);
    EXPECT_DOUBLE_EQ(back.u.realVal, 2.5);
    // The locale belongs to the whole process; left as it is, it would change how later tests
    // format numbers.
    setlocale(LC_NUMERIC, saved.c_str());
}

TEST(CodecGolden, Qualifiers) {
    ZQQualifierStruct *eq = RelOp(1, FieldOperand(7), ValueOperand(Text("abc")));
    // 4 is the comparison and the next 1 its operation; 1\7 is the operand field 7, and 2 opens a
    // value operand with the text 4\3\abc\.
    EXPECT_EQ(Encode(eq), "4\\1\\1\\7\\2\\4\\3\\abc\\");
    auto *notq = New<ZQQualifierStruct>();
    notq->operation = ZQ_COND_OP_NOT;
    notq->u.notQual = New<ZQQualifierStruct>();
    notq->u.notQual->operation = ZQ_COND_OP_FROM_FIELD;
    notq->u.notQual->u.fieldId = 7;
    // The 3 of the negation is followed directly by the inner qualifier, 5\7\, with no count
    // between them.
    EXPECT_EQ(Encode(notq), "3\\5\\7\\");

    ZQFieldValueOrArithStruct arith{};
    arith.tag = ZQ_ARITHMETIC;
    arith.u.arithOp = New<ZQArithOpStruct>();
    arith.u.arithOp->operation = 1;
    arith.u.arithOp->operandLeft = FieldOperand(8);
    arith.u.arithOp->operandRight = ValueOperand(Int(2));
    // One byte more than the limit of 63 given to the writer. pos starts at 0 and ends as the
    // length written, so only that part is compared.
    std::string buf(64, '\0');
    int pos = 0;
    ASSERT_EQ(ZQFieldValueOrArithStructToText(&arith, &pos, 63, buf.data()), 0);
    // Reads as arithmetic 3 with operation 1, field 8 as 1\8\, then the value tag 2 and the
    // integer 2 as 2\2\.
    EXPECT_EQ(buf.substr(0, pos), "3\\1\\1\\8\\2\\2\\2\\");

    for (const char *text : {"4\\1\\1\\7\\2\\4\\3\\abc\\", "3\\5\\7\\"}) {
        ZQQualifierStruct back{};
        char *p = const_cast<char *>(text);
        ASSERT_EQ(LoadQualifierStruct(&p, &back), 0);
        EXPECT_EQ(Encode(&back), text);
        FreeZQQualifierStruct(&back, FALSE);
    }
    FreeZQFieldValueOrArithStruct(&arith, FALSE);
    FreeZQQualifierStruct(eq, TRUE);
    FreeZQQualifierStruct(notq, TRUE);
}

// Takes over whatever l and r point to, so the caller frees only the result. For operation 6 the
// left side is an empty assignment and does not appear in the text.
ZQAssignStruct Arith(unsigned op, ZQAssignStruct l, ZQAssignStruct r) {
    ZQAssignStruct a{};
    a.assignType = ZQ_ASSIGN_TYPE_ARITH;
    a.u.arithOp = New<ZQArithOpAssignStruct>();
    a.u.arithOp->operation = op;
    a.u.arithOp->operandLeft = l;
    a.u.arithOp->operandRight = r;
    return a;
}

struct AssignCase {
    const char *text;
    ZQAssignStruct (*make)();
};

const AssignCase kAssigns[] = {
    {"101\\2\\5\\", [] { return ValueAssign(Int(5)); }},
    {"101\\4\\3\\abc\\", [] { return ValueAssign(Text("abc")); }},
    {"101\\0\\", [] { return ValueAssign(ZQValueStruct{}); }},
    {"102\\0\\\\5\\Tasks\\1\\8\\0\\1\\1\\",
     [] {
         ZQAssignStruct a{};
         a.assignType = ZQ_ASSIGN_TYPE_FIELD;
         a.u.field = New<ZQAssignFieldStruct>();
         strcpy(a.u.field->schema, "Tasks");
         a.u.field->tag = ZQ_FIELD;
         a.u.field->u.fieldId = 8;
         a.u.field->noMatchOption = a.u.field->multiMatchOption = 1;
         return a;
     }},
    {"104\\1\\101\\2\\2\\101\\2\\3\\",
     [] { return Arith(1, ValueAssign(Int(2)), ValueAssign(Int(3))); }},
    {"104\\6\\101\\2\\4\\", [] { return Arith(6, ZQAssignStruct{}, ValueAssign(Int(4))); }},
    {"105\\1\\0\\",
     [] {
         ZQAssignStruct a{};
         a.assignType = ZQ_ASSIGN_TYPE_FUNCTION;
         a.u.function = New<ZQFunctionAssignStruct>();
         a.u.function->functionCode = 1;
         return a;
     }},
    {"103\\2\\ls\\",
     [] {
         ZQAssignStruct a{};
         a.assignType = ZQ_ASSIGN_TYPE_PROCESS;
         a.u.process = strdup("ls");
         return a;
     }},
    {"106\\1\\S\\1\\T\\1\\0\\\\0\\\\1\\I\\",
     [] {
         ZQAssignStruct a{};
         a.assignType = ZQ_ASSIGN_TYPE_DDE;
         // command is left unset and pathToProgram is an empty string, yet both are written as
         // 0\\. The item comes last in the text, after these two.
         a.u.dde = New<ZQDDEStruct>();
         a.u.dde->serviceName = strdup("S");
         a.u.dde->topic = strdup("T");
         a.u.dde->action = 1;
         a.u.dde->pathToProgram = strdup("");
         a.u.dde->item = strdup("I");
         return a;
     }},
    {"107\\0\\\\8\\select 1\\1\\1\\1\\",
     [] {
         ZQAssignStruct a{};
         a.assignType = ZQ_ASSIGN_TYPE_SQL;
         a.u.sql = New<ZQAssignSQLStruct>();
         a.u.sql->sqlCommand = strdup("select 1");
         a.u.sql->valueIndex = a.u.sql->noMatchOption = a.u.sql->multiMatchOption = 1;
         return a;
     }},
    {"108\\1\\F\\1\\101\\2\\7\\0\\",
     [] {
         ZQAssignStruct a{};
         a.assignType = ZQ_ASSIGN_TYPE_FILTER_API;
         a.u.filterApi = New<ZQAssignFilterApiStruct>();
         strcpy(a.u.filterApi->serviceName, "F");
         a.u.filterApi->numItems = 1;
         // New makes a single struct, which is enough for a numItems of 1; more inputs need one
         // array allocated for all of them.
         a.u.filterApi->inputValues = New<ZQAssignStruct>();
         a.u.filterApi->inputValues[0] = ValueAssign(Int(7));
         return a;
     }},
};

// Each text is built, written, read and written again. The nested cases also show that an inner
// assignment stops at its own end, as the outer one goes on reading from there.
TEST(CodecGolden, Assignments) {
    for (const AssignCase &c : kAssigns) {
        SCOPED_TRACE(c.text);
        ZQAssignStruct a = c.make();
        EXPECT_EQ(Encode(&a), c.text);
        FreeZQAssignStruct(&a, FALSE);
        ZQAssignStruct back{};
        char *pos = const_cast<char *>(c.text);
        ASSERT_EQ(LoadZQAssignStruct(&pos, &back, ZQ_ASSIGN_EXPORT_VERSION), 0);
        EXPECT_EQ(*pos, '\0');
        EXPECT_EQ(Encode(&back), c.text);
        FreeZQAssignStruct(&back, FALSE);
    }
}

}  // namespace
