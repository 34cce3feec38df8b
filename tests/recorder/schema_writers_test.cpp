// The command writers of the form, field, user, XML entry and server-information calls: each
// finds its grammar row (a misnamed call would write nothing) and writes its arguments in the
// row's order.
#include <functional>
#include <string>

#include "recorder/schema_writers.h"
#include "recorder_fixture.h"

namespace {

// Both tests follow one path: SetUp readies the recorder with Open(1), CommandLines runs a writer
// and returns the text it recorded, and that text is compared with what Head builds.
class SchemaWriters : public RecorderTest {
  protected:
    void SetUp() override {
        RecorderTest::SetUp();
        Open(1);
    }
};

// Gives the lines expected before the arguments: Head("ZQGetField", "gsf") is "#", "# ZQGetField",
// "#" and "gsf", each ended by a newline, so a test can append argument lines directly.
std::string Head(const char *call, const char *mnemonic) {
    return std::string("#\n# ") + call + "\n#\n" + mnemonic + "\n";
}

TEST_F(SchemaWriters, EveryWriterFindsItsRow) {
    // Declared before the table because one case captures it by reference; it must outlive the
    // loop that runs the writers.
    ZQLocalizedRequestStruct request = {};
    struct Case {
        const char *call, *mnemonic;
        // A std::function lets the capturing lambda share the array with those that capture
        // nothing.
        std::function<void()> write;
    } cases[] = {
        {"ZQGetSchema", "gs", [] { LogGetSchema("F"); }},
        {"ZQSetSchema", "ss",
         [] {
             LogSetSchema("F", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                          nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                          "", nullptr);
         }},
        {"ZQCreateSchema", "cs",
         [] {
             LogCreateSchema("F", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                             nullptr, nullptr, "", "", "", "", nullptr, "", nullptr);
         }},
        {"ZQDeleteSchema", "ds", [] { LogDeleteSchema("F", 0, "", nullptr); }},
        {"ZQGetListSchema", "gls", [] { LogGetListSchema(0, 0, nullptr, nullptr, nullptr); }},
        {"ZQGetListSchemaWithAlias", "glsa",
         [] { LogGetListSchemaWithAlias(0, 0, nullptr, "", nullptr); }},
        {"ZQGetField", "gsf", [] { LogGetField("F", 8); }},
        {"ZQSetField", "ssf",
         [] {
             LogSetField("F", 8, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr, nullptr, nullptr, nullptr, nullptr);
         }},
        {"ZQDeleteField", "dsf", [] { LogDeleteField("F", 8, 0); }},
        {"ZQGetListField", "glsf", [] { LogGetListField("F", 0, 1, nullptr); }},
        {"ZQDeleteMultipleFields", "dmsf", [] { LogDeleteMultipleFields("F", nullptr, 0); }},
        {"ZQGetListUser", "glu", [] { LogGetListUser(4, 0); }},
        {"ZQVerifyUser", "ver", [] { LogVerifyUser(); }},
        {"ZQXMLCreateEntry", "xmlce", [] { LogXMLCreateEntry(); }},
        {"ZQXMLSetEntry", "xmlse", [] { LogXMLSetEntry(); }},
        {"ZQXMLGetEntry", "xmlge", [] { LogXMLGetEntry(); }},
        {"ZQXMLServiceEntry", "xmlsve", [] { LogXMLServiceEntry(); }},
        {"ZQXMLDeleteEntry", "xmlde", [] { LogXMLDeleteEntry(); }},
        {"ZQGetServerCharSet", "gscs", [] { LogGetServerCharSet(); }},
        {"ZQGetClientCharSet", "gccs", [] { LogGetClientCharSet(); }},
        {"ZQGetLocalizedValue", "glv", [&] { LogGetLocalizedValue(&request, nullptr, nullptr); }},
        {"ZQGetMultipleLocalizedValues", "gmlv",
         [] { LogGetMultipleLocalizedValues(nullptr, nullptr, nullptr); }},
    };
    for (const Case &c : cases) {
        std::string lines = CommandLines(c.write);
        // Only the head is compared, so the argument lines of these mostly null calls are free to
        // differ. If a writer records nothing, substr(0, n) gives an empty string and the
        // comparison fails without throwing; the streamed call name tells which case it was.
        EXPECT_EQ(lines.substr(0, Head(c.call, c.mnemonic).size()), Head(c.call, c.mnemonic))
            << c.call;
    }
}

// The whole output is compared here, so a missing, extra or swapped argument line fails.
TEST_F(SchemaWriters, ArgumentsInTheRowsOrder) {
    EXPECT_EQ(CommandLines([] { LogGetField("Tickets", 536870913); }),
              Head("ZQGetField", "gsf") + "Tickets\n536870913\n");
    // The numbers 8 and 2 differ so that an exchange of the two would show.
    EXPECT_EQ(CommandLines([] { LogDeleteField("Tickets", 8, 2); }),
              Head("ZQDeleteField", "dsf") + "Tickets\n8\n2\n");
    EXPECT_EQ(CommandLines([] { LogGetListUser(3, 1700000000); }),
              Head("ZQGetListUser", "glu") + "3\n1700000000\n");
    // The null last argument still takes a line, an empty one, hence the two newlines after "why".
    EXPECT_EQ(CommandLines([] { LogDeleteSchema("Tickets", 1, "why", nullptr); }),
              Head("ZQDeleteSchema", "ds") + "Tickets\n1\nwhy\n\n");
}

}  // namespace
