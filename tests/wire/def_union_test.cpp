// Every union of the definition and object call records: each arm's sample round-trips through
// our routine and the plain reference, and every discriminant no arm names (the gaps, the next
// value, values with the sign bit set) fails on decode and on encode. The arm lists come from the
// schema model through tools/wire_crosscheck.py, so a union added later is tried too.
#include <stdio.h>

#include <map>
#include <set>
#include <sstream>

#include "wire_fixture.h"

#include "zq_schema_samples.inc"

namespace wiretest {
namespace {

struct UnionCases {
    std::string name;
    std::set<uint32_t> cases;
    std::set<std::string> armLabels;  // "arm <first case>", as the samples are labelled
};

// The unions of the definition and object call schema files with the cases their arms name.
std::vector<UnionCases> LoadUnionCases() {
    // The source tree by the build's name for it: __FILE__ may be relative to the build folder.
    std::string root = ZQ_SOURCE_DIR;
    std::string command =
        "python3 '" + root + "/tools/wire_crosscheck.py' --cases --files '[67][0-9]_*.x'";
    std::vector<UnionCases> out;
    FILE *pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return out;
    char line[4096];
    while (fgets(line, sizeof line, pipe) != nullptr) {
        std::istringstream in(line);
        UnionCases u;
        in >> u.name;
        std::string arm;
        while (in >> arm) {
            u.armLabels.insert("arm " + arm.substr(0, arm.find(',')));
            std::istringstream values(arm);
            std::string value;
            while (std::getline(values, value, ',')) u.cases.insert(std::stoul(value));
        }
        if (!u.name.empty()) out.push_back(u);
    }
    pclose(pipe);
    return out;
}

// Values no arm names: every gap below the highest case, the next value, and large values that
// a signed comparison would take for negative ones.
std::vector<uint32_t> Unnamed(const std::set<uint32_t> &cases) {
    std::vector<uint32_t> out;
    uint32_t top = *cases.rbegin();
    for (uint32_t v = 0; v < top; ++v)
        if (!cases.count(v)) out.push_back(v);
    out.push_back(top + 1);
    out.push_back(0x80000000u);
    out.push_back(0xFFFFFFFFu);
    return out;
}

class DefUnions : public WireTest {
  protected:
    static void SetUpTestSuite() { unions_ = new std::vector<UnionCases>(LoadUnionCases()); }
    static void TearDownTestSuite() {
        delete unions_;
        unions_ = nullptr;
    }
    static const ZqSchemaSample *FirstSample(const std::string &record) {
        for (const ZqSchemaSample &s : kSchemaSamples)
            if (record == s.record) return &s;
        return nullptr;
    }
    static std::vector<UnionCases> *unions_;
};
std::vector<UnionCases> *DefUnions::unions_ = nullptr;

TEST_F(DefUnions, TheModelListsTheUnionsOfEveryDefinitionFamily) {
    std::set<std::string> names;
    for (const UnionCases &u : *unions_) names.insert(u.name);
    for (const char *expected :
         {"ZqArchiveTarget", "ZqAssignStruct8", "ZqAssignFieldDetail", "ZqCOMValueDetail6",
          "ZqFilterActionStruct14", "ZqActiveLinkActionStruct6", "ZqFieldLimitStruct15",
          "ZqEnumLimitsStruct", "ZqCharMenuStruct15", "ZqCharMenuUnion2", "ZqCharMenuDDUnion8",
          "ZqFullTextInfoStruct", "ZqCompoundSchema12", "ZqFieldMappingStruct10",
          "ZqEscalationTmStruct", "ZqAssociationMapping21", "ZqReferenceUnion8"})
        EXPECT_TRUE(names.count(expected)) << expected;
}

TEST_F(DefUnions, EveryArmRoundTrips) {
    for (const UnionCases &u : *unions_) {
        std::set<std::string> labels;
        for (const ZqSchemaSample &s : kSchemaSamples) {
            if (u.name != s.record) continue;
            SCOPED_TRACE(u.name + " " + s.label);
            labels.insert(s.label);
            Bytes sample(s.bytes, s.bytes + s.length);
            std::vector<char> ours(s.size + 16), plain(s.size + 16);
            ASSERT_TRUE(Decode(s.routine, sample, ours.data()));
            Bytes again, viaPlain;
            EXPECT_TRUE(Encode(s.routine, ours.data(), &again));
            EXPECT_EQ(ToHex(again), ToHex(sample));
            ASSERT_TRUE(Decode(s.plain, sample, plain.data()));
            EXPECT_TRUE(Encode(s.routine, plain.data(), &viaPlain));
            EXPECT_EQ(ToHex(viaPlain), ToHex(sample));
            Free(s.routine, ours.data());
            Free(s.plain, plain.data());
        }
        EXPECT_EQ(labels, u.armLabels) << u.name;  // one sample per arm
    }
}

TEST_F(DefUnions, AnUnknownDiscriminantFailsBothWays) {
    for (const UnionCases &u : *unions_) {
        const ZqSchemaSample *s = FirstSample(u.name);
        ASSERT_NE(s, nullptr) << u.name;
        for (uint32_t bad : Unnamed(u.cases)) {
            SCOPED_TRACE(u.name + " discriminant " + std::to_string(bad));
            // Whatever follows the discriminant, the routine stops at it.
            Bytes wire = Cat({Words({bad}), Bytes(512, 0)});
            std::vector<char> record(s->size + 16, 0);
            EXPECT_FALSE(Decode(s->routine, wire, record.data()));
            Free(s->routine, record.data());

            // A union begins with its discriminant in memory as on the wire.
            std::vector<char> out(s->size + 16, 0);
            memcpy(out.data(), &bad, sizeof bad);
            Bytes encoded;
            EXPECT_FALSE(Encode(s->routine, out.data(), &encoded));
            EXPECT_EQ(encoded.size(), 4u);  // the discriminant went out, nothing after it
        }
    }
}

}  // namespace
}  // namespace wiretest
