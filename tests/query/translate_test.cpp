// Field references of qualification text rewritten into ids and back into labels.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>

#include "query/query.h"
#include "query_fixture.h"

namespace {

class Translate : public ::testing::Test {
  protected:
    void SetUp() override {
        std::vector<qtest::FieldSpec> specs = qtest::FormFields();
        // The quote inside this label has to be doubled in a qualification ('Owner''s Name').
        // Field 105 has an empty label, so its id stands in the text whichever way it is
        // translated.
        specs.push_back({104, ZQ_DATA_TYPE_CHAR, "Owner's Name", {}});
        specs.push_back({105, ZQ_DATA_TYPE_CHAR, "", {}});
        qtest::BuildFieldList(specs, &fields_);
        info_.fieldList = &fields_;
    }
    // fields_ is a member of the fixture, so FALSE asks for its contents to be freed but not the
    // struct itself.
    void TearDown() override { FreeUIFieldStructList(&fields_, FALSE); }
    std::string Run(const char *text, int code) {
        char *out = nullptr;
        int window = 0;
        int rc = ZQTranslateFieldsInQualString(nullptr, &info_, text, code, &out, &window);
        if (rc) {
            EXPECT_EQ(out, nullptr);
            return "error " + std::to_string(rc);
        }
        // A null result of a successful call reads as "(null)", so the rows that expect an empty
        // text prove that a real empty string came back.
        std::string s = out ? out : "(null)";
        free(out);
        return s;
    }
    UIFieldStructList fields_{};
    SchemaInfoRec info_{};
};

TEST_F(Translate, ReferencesBecomeIdsAndLabels) {
    // Code 1 gives ids and code 2 gives labels. 'Status-History.Fixed.TIME' becomes '15.3.2':
    // field 15, value 3, part 2. In '15.9.1' the 9 stays a number while the 1 becomes USER.
    struct Case {
        const char *text, *ids, *labels;
    } cases[] = {
        {"'Status' = 1", " '7' = 1", " 'Status' = 1"},
        {"'Nothing'  = \"Status\" AND $USER$ = 'A'", "'Nothing'  = \"Status\" AND $USER$ = '100'",
         "'Nothing'  = \"Status\" AND $USER$ = 'A'"},
        {"'Owner''s Name' = 1", " '104' = 1", " 'Owner''s Name' = 1"},
        {"'105' = 1", " '105' = 1", " '105' = 1"},
        {"'Price.VALUE' = 'Price.EUR' + 'Price'", " '8.1' = '8.EUR' + '8.0'",
         " 'Price.VALUE' = 'Price.EUR' + 'Price'"},
        {"'Status-History.Fixed.TIME' > 0", " '15.3.2' > 0", " 'Status-History.Fixed.TIME' > 0"},
        {"'15.9.1' > 0", " '15.9.1' > 0", " 'Status-History.9.USER' > 0"},
        {"'999' = 1", "'999' = 1", "'999' = 1"},  // an id not on the form stays as it was
        {"", "", ""},
        {"   ", "", ""},
        {"'A' = 1   ", " '100' = 1", " 'A' = 1"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Run(c.text, 1), c.ids) << c.text;
        EXPECT_EQ(Run(c.text, 2), c.labels) << c.text;
        EXPECT_EQ(Run(Run(c.text, 1).c_str(), 2), c.labels) << c.text;  // and back
    }
    // The bogus starting pointer shows that a null text sets out to null instead of leaving it
    // alone.
    char *out = reinterpret_cast<char *>(1);
    int window = 0;
    EXPECT_EQ(ZQTranslateFieldsInQualString(nullptr, &info_, nullptr, 1, &out, &window), 0);
    EXPECT_EQ(out, nullptr);
}

TEST_F(Translate, FailuresOtherThanAnUnknownFieldEndIt) {
    EXPECT_EQ(Run("'A' = \"open", 1), "error 1580");
    EXPECT_EQ(Run("'Status-History.Fixed' = 1", 1), "error 1589");
    EXPECT_EQ(Run("'Status-History.Gone.USER' = 1", 2), "error 1588");
}

}  // namespace
