// The serialized entry-list decoder: a list of every data type it reads, joined entry ids, the
// values the format leaves open, and texts that end early or claim more than they hold (table of
// cases), each in a buffer of exactly its length; and the seeded replay of its fuzz target.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include <zq/zq.h>

#include "api/entry_list_text.h"
#include "codec/codec.h"

#define ZQ_FUZZ_REPLAY
#include "../fuzz/entry_list_fuzz.cpp"

namespace {

// A field item: the data type and the length, each followed by a backslash, the value and the
// byte after it.
std::string Item(unsigned type, const std::string &value) {
    return std::to_string(type) + "\\" + std::to_string(value.size()) + "\\" + value + "\n";
}

struct Decoded {
    ZQEntryListFieldValueList list = {0, nullptr};
    unsigned int matches = 0;
    int rc = -1;
    explicit Decoded(const std::string &text) {
        char *buffer = static_cast<char *>(malloc(text.size() + 1));
        memcpy(buffer, text.data(), text.size());
        rc = BuildEntryListFromSerializedData(nullptr, buffer, static_cast<unsigned>(text.size()),
                                              &list, &matches);
        free(buffer);
    }
    ~Decoded() { FreeZQEntryListFieldValueList(&list, FALSE); }
    const ZQValueStruct &Value(unsigned entry, unsigned field) const {
        return list.entryList[entry].entryValues->fieldValueList[field].value;
    }
};

// The currency text as the codec writes it, with the closing backslash of an empty list of
// functional currencies that the reader wants and the writer leaves to the enclosing text.
std::string CurrencyText() {
    ZQCurrencyStruct c = {};
    c.value = const_cast<char *>("12.50");
    strcpy(c.currencyCode, "USD");
    char *text = nullptr;
    EXPECT_EQ(ConvertZQCurrencyStructToString(&c, &text), 0);
    std::string out = text ? text : "";
    free(text);
    return out + "\\";
}

TEST(EntryListText, EveryDataTypeAndJoinedIds) {
    std::string bytes("\x00\x01\xff", 3);
    std::string text = "2\n9\n9\n1\n2\n3\n4\n9\n11\n12\n20\n7\n";
    text += "AAAAAAAAAAAAAAAAAAAA|B|C\n" + Item(2, "-42") + Item(3, "QAkh+1RELRg=") +
            Item(4, "hello") + Item(9, "5\\3\\" + bytes) + Item(11, "100;40;a.txt") +
            Item(12, CurrencyText()) + Item(20, "skipped") + Item(7, "17");
    text += "D\n" + Item(2, "1") + Item(3, "") + Item(4, "") + Item(9, "1") + Item(11, "7") +
            Item(0, "") + Item(0, "") + Item(7, "0");
    Decoded d(text);
    ASSERT_EQ(d.rc, 0);
    EXPECT_EQ(d.matches, 9u);
    ASSERT_EQ(d.list.numItems, 2u);
    const ZQEntryIdList &ids = d.list.entryList[0].entryId;
    ASSERT_EQ(ids.numItems, 3u);
    EXPECT_STREQ(ids.entryIdList[0], "AAAAAAAAAAAAAAA");  // cut to 15
    EXPECT_STREQ(ids.entryIdList[2], "C");
    // Field 1 carries the id line, bars and all; it has no item of its own.
    EXPECT_STREQ(d.Value(0, 0).u.charVal, "AAAAAAAAAAAAAAAAAAAA|B|C");
    EXPECT_EQ(d.Value(0, 1).u.intVal, -42);
    EXPECT_DOUBLE_EQ(d.Value(0, 2).u.realVal, 3.141592653589793);
    EXPECT_STREQ(d.Value(0, 3).u.charVal, "hello");
    ASSERT_NE(d.Value(0, 4).u.byteListVal, nullptr);
    EXPECT_EQ(d.Value(0, 4).u.byteListVal->type, 5u);
    EXPECT_EQ(std::string(reinterpret_cast<char *>(d.Value(0, 4).u.byteListVal->bytes),
                          d.Value(0, 4).u.byteListVal->numItems),
              bytes);
    EXPECT_EQ(d.Value(0, 5).u.attachVal->origSize, 100);
    EXPECT_EQ(d.Value(0, 5).u.attachVal->compSize, 40);
    EXPECT_STREQ(d.Value(0, 5).u.attachVal->name, "a.txt");
    EXPECT_STREQ(d.Value(0, 6).u.currencyVal->value, "12.50");
    EXPECT_STREQ(d.Value(0, 6).u.currencyVal->currencyCode, "USD");
    EXPECT_EQ(d.Value(0, 7).dataType, 20u);  // only its type
    EXPECT_EQ(d.Value(0, 8).u.timeVal, 17);
    // Empty and short values: 0.0, empty text, values ended early.
    EXPECT_EQ(d.Value(1, 2).u.realVal, 0.0);
    EXPECT_STREQ(d.Value(1, 3).u.charVal, "");
    EXPECT_EQ(d.Value(1, 4).u.byteListVal->numItems, 0u);
    EXPECT_EQ(d.Value(1, 5).u.attachVal->name, nullptr);
    EXPECT_EQ(d.Value(1, 7).dataType, 0u);
}

TEST(EntryListText, RealsThatAreNotEightBytesOfBase64AreZero) {
    for (const char *text : {"", "!!!!", "QUJD", "QAkh+1RE"}) {
        SCOPED_TRACE(text);
        Decoded d("1\n1\n1\n3\nX\n" + Item(3, text));
        ASSERT_EQ(d.rc, 0);
        EXPECT_EQ(d.Value(0, 0).u.realVal, 0.0);
    }
}

TEST(EntryListText, BrokenTextsFailAndHandNothingOut) {
    struct Case {
        const char *name;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"no line feed after the count", "1"},
        {"more entries than the text holds", "4000000000\n1\n1\n7\nX\n" + Item(2, "1")},
        {"entries times fields beyond the text", "3\n3\n2\n7\n8\nX\n" + Item(2, "1")},
        {"more fields than the text holds", "0\n0\n999999\n"},
        {"a length beyond the text", "1\n1\n1\n7\nX\n2\\999\\1\n"},
        {"a length that takes the last byte", "1\n1\n1\n7\nX\n2\\2\\1\n"},
        {"a count that is not a number", "x\n0\n0\n"},
        {"an id line without its end", "1\n1\n0\nABC"},
        {"a missing item", "2\n2\n1\n7\nX\n" + Item(2, "1") + "Y\n"},
        {"a type that overflows", "1\n1\n1\n7\nX\n99999999999\\1\\1\n"},
        {"a bad currency text", "1\n1\n1\n12\nX\n" + Item(12, "\\\\\\")},
        {"a byte list counting more bytes than it holds",
         "1\n1\n1\n7\nX\n" + Item(ZQ_DATA_TYPE_BYTES, "0\\99\\ab")},
        {"a byte list counting its own digits",
         "1\n1\n1\n7\nX\n" + Item(ZQ_DATA_TYPE_BYTES, "33\\06\\")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Decoded d(c.text);
        EXPECT_NE(d.rc, 0);
        EXPECT_EQ(d.list.numItems, 0u);
        EXPECT_EQ(d.list.entryList, nullptr);
    }
}

TEST(EntryListText, FuzzReplayOfSeedsAndMutations) {
    EXPECT_GT(entrylistfuzz::Replay(20000), 20000ul);
}

}  // namespace
