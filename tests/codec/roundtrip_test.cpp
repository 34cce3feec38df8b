// Every record the text allows survives text and back: a generated table of values of every
// data type, qualifiers of every operation and operand tag, assignments of every kind, nested.
// The text of the record read back equals the text written, and the reader consumes it whole.
#include <gtest/gtest.h>

#include "generator.h"

using namespace codectest;

namespace {

// Reads the text back and writes it again.
std::string QualifierRoundTrip(const std::string &text) {
    ZQQualifierStruct back{};
    char *pos = const_cast<char *>(text.c_str());
    int rc = LoadQualifierStruct(&pos, &back);
    std::string again = rc ? "<read " + std::to_string(rc) + ">" : Encode(&back);
    if (rc == 0 && *pos != '\0') again += "<left over>";
    FreeZQQualifierStruct(&back, FALSE);
    return again;
}

std::string AssignRoundTrip(const std::string &text) {
    ZQAssignStruct back{};
    char *pos = const_cast<char *>(text.c_str());
    int rc = LoadZQAssignStruct(&pos, &back, ZQ_ASSIGN_EXPORT_VERSION);
    std::string again = rc ? "<read " + std::to_string(rc) + ">" : Encode(&back);
    if (rc == 0 && *pos != '\0') again += "<left over>";
    FreeZQAssignStruct(&back, FALSE);
    return again;
}

TEST(CodecRoundTrip, EveryDataTypeAsAValueOperand) {
    Generator g(1);
    for (unsigned type : ValueTypes())
        for (int i = 0; i < 20; ++i) {
            SCOPED_TRACE(type);
            ZQQualifierStruct *q = RelOp(1, FieldOperand(7), ValueOperand(g.Value(type)));
            std::string text = Encode(q);
            ASSERT_NE(text[0], '<') << text;
            EXPECT_EQ(QualifierRoundTrip(text), text);
            FreeZQQualifierStruct(q, TRUE);
        }
}

TEST(CodecRoundTrip, EveryOperandTagAndOperation) {
    Generator g(2);
    for (unsigned tag : OperandTags())
        for (unsigned relOp = 1; relOp <= 9; ++relOp) {
            SCOPED_TRACE(tag);
            ZQQualifierStruct *q = RelOp(relOp, g.Operand(tag, 3), g.Operand(tag, 3));
            std::string text = Encode(q);
            ASSERT_NE(text[0], '<') << text;
            EXPECT_EQ(QualifierRoundTrip(text), text);
            FreeZQQualifierStruct(q, TRUE);
        }
    for (unsigned op = 1; op <= 5; ++op) {
        ZQQualifierStruct *q = g.Qualifier(4, op);
        std::string text = Encode(q);
        EXPECT_EQ(QualifierRoundTrip(text), text);
        FreeZQQualifierStruct(q, TRUE);
    }
}

TEST(CodecRoundTrip, EveryAssignmentKind) {
    Generator g(3);
    for (unsigned kind = 1; kind <= 8; ++kind)
        for (int i = 0; i < 40; ++i) {
            SCOPED_TRACE(kind);
            ZQAssignStruct a = g.Assign(kind, 4);
            std::string text = Encode(&a);
            ASSERT_NE(text[0], '<') << text;
            EXPECT_EQ(AssignRoundTrip(text), text);
            FreeZQAssignStruct(&a, FALSE);
        }
}

TEST(CodecRoundTrip, ValuesReadBackWithTheirContents) {
    // The text comparison above misses what both sides drop; these members are checked whole.
    Generator g(4);
    ZQAssignStruct a = ValueAssign(g.Value(ZQ_DATA_TYPE_COORDS));
    ZQAssignStruct wrapped{};
    wrapped.assignType = ZQ_ASSIGN_TYPE_FUNCTION;
    wrapped.u.function = New<ZQFunctionAssignStruct>();
    wrapped.u.function->functionCode = 3;
    wrapped.u.function->numItems = 3;
    wrapped.u.function->parameterList =
        static_cast<ZQAssignStruct *>(calloc(3, sizeof(ZQAssignStruct)));
    ZQValueStruct bytes = g.Value(ZQ_DATA_TYPE_BYTES);
    while (bytes.u.byteListVal->numItems == 0) {
        FreeZQValueStruct(&bytes, FALSE);
        bytes = g.Value(ZQ_DATA_TYPE_BYTES);
    }
    ZQValueStruct ulong{};
    ulong.dataType = ZQ_DATA_TYPE_ULONG;
    ulong.u.ulongVal = 4000000000u;
    wrapped.u.function->parameterList[0] = ValueAssign(bytes);
    wrapped.u.function->parameterList[1] = a;
    wrapped.u.function->parameterList[2] = ValueAssign(ulong);
    std::string text = Encode(&wrapped);
    ZQAssignStruct back{};
    char *pos = text.data();
    ASSERT_EQ(LoadZQAssignStruct(&pos, &back, ZQ_ASSIGN_EXPORT_VERSION), 0);
    ASSERT_EQ(back.u.function->numItems, 3u);
    const ZQByteList *b = back.u.function->parameterList[0].u.value.u.byteListVal;
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->numItems, bytes.u.byteListVal->numItems);
    EXPECT_EQ(memcmp(b->bytes, bytes.u.byteListVal->bytes, b->numItems), 0);
    EXPECT_EQ(back.u.function->parameterList[2].u.value.u.ulongVal, 4000000000u);
    FreeZQAssignStruct(&back, FALSE);
    FreeZQAssignStruct(&wrapped, FALSE);
}

TEST(CodecRoundTrip, DeepRandomTrees) {
    Generator g(5);
    for (int i = 0; i < 200; ++i) {
        ZQQualifierStruct *q = g.Qualifier(6);
        std::string text = Encode(q);
        ASSERT_NE(text[0], '<') << text;
        EXPECT_EQ(QualifierRoundTrip(text), text);
        FreeZQQualifierStruct(q, TRUE);
        ZQAssignStruct a = g.Assign(0, 6);
        text = Encode(&a);
        ASSERT_NE(text[0], '<') << text;
        EXPECT_EQ(AssignRoundTrip(text), text);
        FreeZQAssignStruct(&a, FALSE);
    }
}

TEST(CodecRoundTrip, FixedBufferWritersFitExactlyOrRefuse) {
    Generator g(6);
    for (int i = 0; i < 50; ++i) {
        ZQQualifierStruct *q = g.Qualifier(4);
        std::string text = Encode(q);
        int len = static_cast<int>(text.size());
        for (int maxLength : {len, len - 1, len / 2}) {
            std::string buf(static_cast<size_t>(len) + 8, '#');
            int pos = 0;
            int rc = ZQQualifierStructToText(q, &pos, maxLength, buf.data());
            if (maxLength == len) {
                EXPECT_EQ(rc, 0);
                EXPECT_EQ(buf.substr(0, pos), text);
            } else {
                EXPECT_EQ(rc, ZQ_TEXT_NO_ROOM);
            }
            // Nothing past maxLength bytes and the terminator.
            EXPECT_EQ(buf.substr(static_cast<size_t>(maxLength) + 1),
                      std::string(size_t(len - maxLength) + 7, '#'));
        }
        FreeZQQualifierStruct(q, TRUE);
    }
}

TEST(CodecRoundTrip, LongTextsGrowTheBuilder) {
    // Past the first 1024 bytes and far past: the same text as written in one piece.
    for (size_t length : {1500u, 70000u}) {
        ZQQualifierStruct *q =
            RelOp(1, FieldOperand(1), ValueOperand(Text(std::string(length, 'x').c_str())));
        std::string text = Encode(q);
        EXPECT_EQ(text, "4\\1\\1\\1\\2\\4\\" + std::to_string(length) + "\\" +
                            std::string(length, 'x') + "\\");
        FreeZQQualifierStruct(q, TRUE);
    }
}

}  // namespace
