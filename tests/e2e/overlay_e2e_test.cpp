// End-to-end tests of the overlay calls, the object change times and the cache events against
// zqtestd, clear and encrypted: what arrives, what comes back (bounded, NULL outputs skipped),
// the type test of an overlay from an object, and the result block a failed request leaves out.
#include "definitions_e2e.h"

namespace {

using zqdefs::DefinitionsE2E;

// Procedure numbers, by which Calls counts requests and LastArgument finds the last one sent.
constexpr int kGetCacheEvent = 182, kCreateOverlay = 197, kCreateOverlayFromObject = 198;

class OverlayE2E : public DefinitionsE2E {
  protected:
    // The two masks differ, so an exchange of them on the wire would show. Members not set here
    // stay zero.
    static ZQOverlaidStruct Overlaid(const char *name, unsigned type, const char *form = "") {
        ZQOverlaidStruct o = {};
        strcpy(o.name, name);
        strcpy(o.schemaName, form);
        o.objType = type;
        o.id = 536870913;
        o.inheritMask = 3;
        o.extendMask = 5;
        return o;
    }
};

TEST_P(OverlayE2E, OverlaysSendTheObjectAndReturnTheirName) {
    Open();
    ZQOverlaidStruct filter = Overlaid("Route", 5);
    ZQNameType name;
    // Filled with a non-zero byte so that a missing terminator in the returned name would show.
    memset(name, 'x', sizeof name);
    ZQInternalId id = 0;
    ASSERT_EQ(ZQCreateOverlay(&control, &filter, nullptr, name, &id, &status), 0);
    EXPECT_STREQ(name, "Route__o");
    EXPECT_EQ(id, 7000u);
    Reset();
    ZqCreateOverlay20In sent;
    ASSERT_TRUE(LastArgument(kCreateOverlay, zqplain_xdr_ZqCreateOverlay20In, &sent));
    EXPECT_STREQ(sent.overlaid.name, "Route");
    EXPECT_EQ(sent.overlaid.objType, 5u);
    EXPECT_EQ(sent.overlaid.id, 536870913u);
    EXPECT_EQ(sent.overlaid.inheritMask, 3u);
    EXPECT_EQ(sent.overlaid.extendMask, 5u);
    // The label was passed as null and arrives as an empty string.
    EXPECT_STREQ(sent.objectModificationLogLabel, "");
    Release(zqplain_xdr_ZqCreateOverlay20In, &sent);

    // An answer's name longer than a name buffer is cut to 254 bytes and terminated.
    std::string longName(300, 'L');
    ZQOverlaidStruct form = Overlaid("", 14, "F");
    // For a source longer than the limit strncpy writes no terminator, so the text ends at a zero
    // that Overlaid left behind it.
    strncpy(form.schemaName, longName.c_str(), ZQ_MAX_NAME_SIZE);
    memset(name, 'x', sizeof name);
    // The id output is null here and is skipped. Any result below 2 is accepted, since only an
    // error would spoil the name check.
    ASSERT_LT(ZQCreateOverlay(&control, &form, const_cast<char *>("label"), name, nullptr, &status),
              2);
    EXPECT_EQ(strlen(name), 254u);
    Reset();

    // Only the object given: the overlaid record goes zeroed.
    ZQOverlaidStruct object = Overlaid("Escalate", 9);
    ASSERT_EQ(ZQCreateOverlayFromObject(&control, nullptr, &object, nullptr, nullptr, &id, &status),
              0);
    // The first overlay got 7000; the long-named one in between counts too, although its id was
    // not asked for.
    EXPECT_EQ(id, 7002u);
    Reset();
    ZqCreateOverlayFromObject17In pair;
    ASSERT_TRUE(
        LastArgument(kCreateOverlayFromObject, zqplain_xdr_ZqCreateOverlayFromObject17In, &pair));
    EXPECT_STREQ(pair.overlaid.name, "");
    EXPECT_EQ(pair.overlaid.objType, 0u);
    EXPECT_STREQ(pair.custom.name, "Escalate");
    EXPECT_EQ(pair.custom.objType, 9u);
    Release(zqplain_xdr_ZqCreateOverlayFromObject17In, &pair);
    EXPECT_EQ(server.Stop(), 0);
}

TEST_P(OverlayE2E, RefusedOverlaysSendNothing) {
    Open();
    // Both objects are valid by themselves, but their types, 5 and 8, differ, and that alone
    // causes the refusal.
    ZQOverlaidStruct filter = Overlaid("Route", 5), menu = Overlaid("Menu", 8);
    EXPECT_EQ(
        ZQCreateOverlayFromObject(&control, &filter, &menu, nullptr, nullptr, nullptr, &status), 2);
    EXPECT_TRUE(Has(8861));
    Reset();
    EXPECT_EQ(ZQCreateOverlay(&control, nullptr, nullptr, nullptr, nullptr, &status), 2);
    EXPECT_TRUE(Has(8857));
    Reset();
    // The name already ends in the suffix that a created overlay gets, as in Route__o above, so it
    // cannot be overlaid again.
    ZQOverlaidStruct bad = Overlaid("Route__o", 5);
    EXPECT_EQ(ZQCreateOverlay(&control, &bad, nullptr, nullptr, nullptr, &status), 2);
    EXPECT_TRUE(Has(8858));
    Reset();
    // No overlay was created earlier in this test, so the sum must be exactly 0 after the three
    // refusals.
    EXPECT_EQ(Calls(kCreateOverlay) + Calls(kCreateOverlayFromObject), 0);
    EXPECT_EQ(server.Stop(), 0);
}

TEST_P(OverlayE2E, ChangeTimesAndCacheEvents) {
    Open();
    ZQObjectChangeTimestampList times = {0, nullptr};
    ASSERT_EQ(ZQGetObjectChangeTimes(&control, &times, &status), 0);
    // Asserted, not just expected, because the next lines index the second element.
    ASSERT_EQ(times.numItems, 2u);
    EXPECT_EQ(times.objectChanges[1].objectType, 5u);
    EXPECT_EQ(times.objectChanges[1].deleteTime, 310);
    FreeZQObjectChangeTimestampList(&times, FALSE);
    Reset();
    // Without a place for the list the answer is released (the sanitizers watch for a leak).
    ASSERT_EQ(ZQGetObjectChangeTimes(&control, nullptr, &status), 0);
    Reset();

    ZQInternalId ids[] = {1, 2, 3};
    ZQInternalIdList asked = {3, ids}, occurred = {0, nullptr};
    unsigned count = 0;
    ASSERT_EQ(ZQGetCacheEvent(&control, &asked, 1, &occurred, &count, &status), 0);
    // The list and the count are separate outputs: two of the three ids asked for come back, the
    // second being 3, while the count is 3.
    ASSERT_EQ(occurred.numItems, 2u);
    EXPECT_EQ(occurred.internalIdList[1], 3u);
    EXPECT_EQ(count, 3u);
    FreeZQInternalIdList(&occurred, FALSE);
    Reset();
    count = 0;
    // Each output can be left out by itself: first the list is null and the count still arrives,
    // then the other way round.
    ASSERT_EQ(ZQGetCacheEvent(&control, &asked, 0, nullptr, &count, &status), 0);
    EXPECT_EQ(count, 3u);
    Reset();
    ASSERT_EQ(ZQGetCacheEvent(&control, nullptr, 0, &occurred, nullptr, &status), 0);
    EXPECT_EQ(occurred.numItems, 0u);
    Reset();
    ZqGetCacheEvent14In sent;
    ASSERT_TRUE(LastArgument(kGetCacheEvent, zqplain_xdr_ZqGetCacheEvent14In, &sent));
    // The null id list of the last call went out as an empty list, not as a refusal.
    EXPECT_EQ(sent.eventIdList.ZqInternalIdList_len, 0u);
    Release(zqplain_xdr_ZqGetCacheEvent14In, &sent);
    EXPECT_EQ(server.Stop(), 0);
}

// A change-time read whose request fails writes no result block.
TEST_P(OverlayE2E, FailedChangeTimeReadHasNoResultBlock) {
    // Logging is switched on here, since the test compares the command log with the result log.
    Open({}, true);
    // Set only after the session is open; the rule names one procedure, so the other requests
    // still get their answers.
    server.SetControl("drop,proc=163\n");
    EXPECT_EQ(ZQGetObjectChangeTimes(&control, nullptr, &status), 2);
    Reset();
    std::string commands = zqdefs::FileText(CommandLog());
    std::string results = zqdefs::FileText(ResultLog());
    // The call must appear in the command log; otherwise its absence from the result log could
    // simply mean that nothing was logged.
    EXPECT_NE(commands.find("ZQGetObjectChangeTimes"), std::string::npos);
    EXPECT_EQ(results.find("ZQGetObjectChangeTimes"), std::string::npos) << results;
    // Clears the drop rule before the server is stopped.
    server.SetControl("");
    EXPECT_EQ(server.Stop(), 0);
}

ZQ_DEFINITION_MODES(OverlayE2E);

}  // namespace
