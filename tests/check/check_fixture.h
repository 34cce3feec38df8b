// What the check tests share: a live session bound to the thread (zqstrlen measures with its
// code sets) and the messages of the status list in the order the checks added them.
#ifndef ZQ_TESTS_CHECK_FIXTURE_H
#define ZQ_TESTS_CHECK_FIXTURE_H

#include <algorithm>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "check/validate.h"
#include "text/codeset.h"
#include "core/session_fixture.h"

using Added = std::vector<std::pair<int, std::string>>;

// One row of a family's table: what is broken, the call on a record built for the row, and the
// messages it must leave, oldest first (none: the record passes). The result is the worst type
// added: 2 for errors, 1 for a warning alone.
struct CheckCase {
    const char *what;
    std::function<int(ZQStatusList *)> run;
    Added expect;
};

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
    // Client texts in ISO 8859-2, the server in UTF-8: Latin(n) is n bytes here, 2n there.
    void ServerInUtf8() {
        block()->wire.clientCodeSet = ZQ_CODESET_8859_2;
        block()->wire.serverCodeSet = ZQ_CODESET_UTF8;
    }
    void Clear() { FreeZQStatusList(&status, FALSE); }
    void Run(const std::vector<CheckCase> &cases) {
        for (const CheckCase &c : cases) {
            Clear();
            int rc = c.run(&status);
            int worst = 0;
            for (unsigned i = 0; i < status.numItems; ++i)
                worst = std::max(worst, static_cast<int>(status.statusList[i].messageType));
            EXPECT_EQ(rc, c.expect.empty() ? 0 : worst) << c.what;
            if (!c.expect.empty()) {
                EXPECT_GE(rc, 1) << c.what;
            }
            EXPECT_EQ(Named103(added(), c.expect, c.what), c.expect) << c.what;
        }
        Clear();
    }
    // Every 103 names what was too long in its appended text; where a row expects 103 with an
    // empty text, the text is checked to be there and then left out of the comparison (the texts
    // themselves are the control checks' test).
    static Added Named103(Added got, const Added &expect, const char *what) {
        for (size_t i = 0; i < got.size(); ++i) {
            if (got[i].first != ZQ_ERROR_NAME_TOO_LONG) continue;
            EXPECT_FALSE(got[i].second.empty()) << what << ": 103 without the name of the text";
            if (i < expect.size() && expect[i] == Added::value_type{ZQ_ERROR_NAME_TOO_LONG, ""})
                got[i].second.clear();
        }
        return got;
    }
};

// Messages with empty appended texts, oldest first.
inline Added Msgs(std::initializer_list<int> numbers) {
    Added out;
    for (int n : numbers) out.emplace_back(n, "");
    return out;
}

// A text that lives until the program ends, for records whose texts the checks only read.
inline char *Keep(const std::string &s) {
    static std::deque<std::string> keep;  // deque: the texts already handed out never move
    keep.push_back(s);
    return keep.back().data();
}

inline std::string Latin(size_t n) {
    return std::string(n, '\xE9');
}

inline std::string Repeat(size_t n, char c = 'a') {
    return std::string(n, c);
}

#endif
