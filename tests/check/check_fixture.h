// What the check tests share: a live session bound to the thread (zqstrlen measures with its
// code sets) and the messages of the status list in the order the checks added them.
#ifndef ZQ_TESTS_CHECK_FIXTURE_H
#define ZQ_TESTS_CHECK_FIXTURE_H

#include <string>
#include <utility>
#include <vector>

#include "check/validate.h"
#include "core/session_fixture.h"

using Added = std::vector<std::pair<int, std::string>>;

class CheckTest : public SessionTest {
  protected:
    void SetUp() override {
        SessionTest::SetUp();
        strcpy(control.server, "host");
        GetSessionControlBlockPtr(&control, nullptr);
    }
    // Numbers and appended texts, oldest first (the list keeps the newest first within a type).
    Added added() const {
        Added out;
        for (unsigned i = status.numItems; i-- > 0;) {
            const ZQStatusStruct &s = status.statusList[i];
            out.emplace_back(s.messageNum, s.appendedText ? s.appendedText : "");
        }
        return out;
    }
    std::vector<int> numbers() const {
        std::vector<int> out;
        for (auto &[n, text] : added()) out.push_back(n);
        return out;
    }
    void Clear() { FreeZQStatusList(&status, FALSE); }
};

inline std::string Repeat(size_t n, char c = 'a') {
    return std::string(n, c);
}

#endif
