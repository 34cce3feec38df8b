// The library's own catalogue, as the build makes it from catalog/messages.txt: every message the
// library can report reads its listed text in a caller's status list, and every setting name of
// set 255 is there. The table is the list itself, generated beside the catalogue.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <zq/zq.h>

#include "status/status.h"
#include "versions/converters.h"
#include "versions/password_forms.h"

namespace {

struct Listed {
    int set;
    int number;
    const char *name;
    const char *text;
};

const std::vector<Listed> kListed = {
#define ZQ_MESSAGE_ENTRY(set, number, name, text) {set, number, name, text},
#include "zq_message_list.h"
#undef ZQ_MESSAGE_ENTRY
};

class BuiltCatalog : public ::testing::Test {
  protected:
    void SetUp() override {
        ZqCloseSharedCatalog();  // a handle left open elsewhere would answer from another file
        setenv("NLSPATH", ZQ_BUILD_CATALOG_DIR "/%N", 1);
    }
};

}  // namespace

TEST_F(BuiltCatalog, EveryReportedNumberReadsItsText) {
    ASSERT_GT(kListed.size(), 60u);
    for (const Listed &m : kListed) {
        if (m.set != ZQ_MSG_SET_MESSAGES) continue;
        SCOPED_TRACE(std::string(m.name) + " " + std::to_string(m.number));
        ZQStatusList status = {0, nullptr};
        ZQAddErrorMessage(&status, ZQ_RETURN_ERROR, m.number, nullptr);
        ASSERT_EQ(status.numItems, 1u);
        if (m.number == ZQ_NOTE_WORKFLOW_TRACE) {
            // The server's trace line travels as the appended text: the item carries no text.
            EXPECT_STREQ(status.statusList[0].messageText, "");
        } else {
            EXPECT_STREQ(status.statusList[0].messageText, m.text);
        }
        FreeZQStatusList(&status, FALSE);
    }
}

// A converter's result fails the call with that message, so each has a text.
TEST_F(BuiltCatalog, EveryConverterResultHasItsText) {
    for (int number :
         {ZQ_CONV_NO_MEMORY, ZQ_CONV_NO_MEMORY_LEGACY, ZQ_CONV_NULL_RECORD, ZQ_CONV_BAD_TAG,
          ZQ_CONV_NAME_TOO_LONG, ZQ_CONV_PASSWORD_TOO_LONG, ZQ_CONV_ENUM_LIMIT,
          ZQ_CONV_QUERY_TOO_NEW, ZQ_CONV_EMPTY_LIST, ZQ_CONV_NO_LIST}) {
        char text[ZQ_MESSAGE_BUFFER];
        EXPECT_TRUE(ZqCatalogText(ZQ_MSG_SET_MESSAGES, number, text)) << number;
    }
}

TEST_F(BuiltCatalog, EverySettingNameIsListed) {
    int names = 0;
    for (const Listed &m : kListed) {
        if (m.set != ZQ_MSG_SET_ENV_NAMES) continue;
        SCOPED_TRACE(m.name);
        char text[ZQ_MESSAGE_BUFFER];
        ASSERT_TRUE(ZqCatalogText(m.set, m.number, text));
        EXPECT_STREQ(text, m.text);
        ++names;
    }
    EXPECT_EQ(names, 7);
}

TEST_F(BuiltCatalog, UnlistedNumberSaysSoWithItsNumber) {
    ZQStatusList status = {0, nullptr};
    ZQAddErrorMessage(&status, ZQ_RETURN_ERROR, 9999, nullptr);
    EXPECT_STREQ(status.statusList[0].messageText, "Message not in catalog; Message number = 9999");
    FreeZQStatusList(&status, FALSE);
}
