// End-to-end tests of the XML entry calls against zqtestd (which answers them from its canned
// samples and logs each argument), clear and encrypted: which documents travel enciphered and
// which as given, and the changing calls queued in a bulk-entry transaction while get and service
// are sent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <zq/zq.h>

#include "text/mbutil.h"
#include "e2e_session.h"

namespace {

using zqtest::Hex;
using zqtest::Text;

// The tests look for the hexadecimal text of this document in logged arguments. It shares no long
// run of text with kQuery, so in a call carrying both, one can be found while the other is not.
const char *kInput = "<Entry><Summary>printer on fire</Summary></Entry>";
const char *kQuery = "<Query><Id>000000000000001</Id></Query>";

class XmlE2E : public zqtest::Session {
  protected:
    void SetUp() override { Open(); }
};

TEST_P(XmlE2E, InputDocumentsTravelEncipheredTheRestAsGiven) {
    char *out = Text("stale");
    ZQXMLCreateEntry(&control, Text("CreateMap"), Text(kInput), Text("OutMap"), nullptr, &out,
                     &status);
    // The number names the procedure whose logged argument is wanted: 119 for create, 121 for get,
    // 153 for service and 122 for delete.
    std::string created = Argument(119);
    // An empty log would let the next check pass for nothing, since a search in an empty string
    // finds nothing either.
    ASSERT_FALSE(created.empty());
    EXPECT_EQ(created.find(Hex(kInput)), std::string::npos);
    EXPECT_NE(created.find(Hex("CreateMap")), std::string::npos);
    EXPECT_NE(out, Text("stale"));
    free(out);

    Reset();
    out = nullptr;
    ZQXMLGetEntry(&control, Text("QueryMap"), Text(kQuery), Text("OutMap"), nullptr, &out, &status);
    EXPECT_NE(Argument(121).find(Hex(kQuery)), std::string::npos);
    free(out);

    Reset();
    out = nullptr;
    ZQXMLServiceEntry(&control, Text("QueryMap"), Text(kQuery), Text("InMap"), Text(kInput),
                      Text("OutMap"), nullptr, &out, &status);
    std::string serviced = Argument(153);
    // The service call carries both documents in one argument, so the two treatments show side by
    // side: the input must not be readable, the query must be.
    EXPECT_EQ(serviced.find(Hex(kInput)), std::string::npos);
    EXPECT_NE(serviced.find(Hex(kQuery)), std::string::npos);
    free(out);

    Reset();
    ZQXMLDeleteEntry(&control, Text("QueryMap"), Text(kQuery), Text("InMap"), Text(kInput), nullptr,
                     &status);
    // Delete takes an input document too, but here it must be found as given, unlike the one
    // create and service send.
    EXPECT_NE(Argument(122).find(Hex(kInput)), std::string::npos);
}

TEST_P(XmlE2E, ChangingCallsQueueInABulkTransaction) {
    ASSERT_EQ(ZQBeginBulkEntryTransaction(&control, &status), 0);
    char *out = Text("stale");
    Reset();
    // Results of 0 and 1 both pass, so a queued call may report something short of an error.
    EXPECT_LT(
        ZQXMLCreateEntry(&control, Text("M"), Text(kInput), Text("O"), nullptr, &out, &status), 2);
    // The pointer was set to a text beforehand, so null here shows that the queued create itself
    // cleared it.
    EXPECT_EQ(out, nullptr);
    Reset();
    EXPECT_LT(ZQXMLSetEntry(&control, Text("Q"), Text(kQuery), Text("M"), Text(kInput), Text("O"),
                            nullptr, nullptr, &status),
              2);
    Reset();
    EXPECT_LT(
        ZQXMLDeleteEntry(&control, Text("Q"), Text(kQuery), nullptr, nullptr, nullptr, &status), 2);
    EXPECT_EQ(Calls(119) + Calls(120) + Calls(122), 0);
    Reset();
    ZQXMLGetEntry(&control, Text("Q"), Text(kQuery), Text("O"), nullptr, &out, &status);
    free(out);
    EXPECT_EQ(Calls(121), 1);  // never queued
    Reset();
    ASSERT_LT(ZQEndBulkEntryTransaction(&control, 2, nullptr, &status), 2);
}

ZQTEST_IN_BOTH_MODES(XmlE2E);

}  // namespace
