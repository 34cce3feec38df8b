// The command writer and the result printer of a qualifier walk chains far deeper than a small
// stack would hold one frame a term for: every node is written, in the order of the tree.
#include <string>

#include "base/process.h"
#include "recorder_fixture.h"
#include "records/deep_chain.h"

namespace {

using namespace zqtest;

class DeepQualifierWriters : public RecorderTest {
  protected:
    void SetUp() override {
        RecorderTest::SetUp();
        Open(1);
    }
};

size_t Occurrences(const std::string &text, const std::string &what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST_F(DeepQualifierWriters, ChainsAreWrittenWhole) {
    const unsigned terms = 50000;
    for (Lean lean : {Lean::Left, Lean::Right, Lean::Negations}) {
        SCOPED_TRACE(static_cast<int>(lean));
        ZQQualifierStruct *chain = Chain<ZQQualifierStruct, ZQRelOpStruct>(terms, lean);
        const size_t nodes = lean == Lean::Negations ? terms : 2 * terms - 1;
        std::string commands, results;
        OnSmallStack([&] {
            ZqBindThreadSession(block());  // the writers find the session of their thread
            commands = CommandLines([&] { LogQualifierStruct(chain); });
            results = ResultLines([&] { ZQAPIPrintResZQQualifierStruct("", chain); });
        });
        // One operation line a node (the relational terms' lines besides): the top's first, the
        // field terms' "5" each.
        EXPECT_EQ(commands.substr(0, 2), lean == Lean::Negations ? "3\n" : "1\n");
        EXPECT_EQ(Occurrences("\n" + commands, "\n5\n"),
                  lean == Lean::Negations ? 0 : terms - ((terms - 1) / 100 + 1));
        EXPECT_EQ(Occurrences(results, "Qualifier Struct:"), nodes);
        // The prefix grows by three blanks a level and starts again past 40.
        EXPECT_EQ(results.substr(0, 18), "Qualifier Struct:\n");
        EXPECT_NE(results.find("\n" + std::string(42, ' ') + "Qualifier Struct:"),
                  std::string::npos);
        EXPECT_GT(Occurrences(results, "\nQualifier Struct:"), nodes / 20);
        FreeZQQualifierStruct(chain, TRUE);
    }
}

}  // namespace
