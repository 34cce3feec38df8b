// Qualifications nested as deep as the calling thread's stack carries, against zqtestd clear and
// encrypted: chains of 5,000 AND-ed or OR-ed terms in a filter created and read back, in a list
// query built by hand or parsed from text, in the serialised text and with the recorder on, each
// on a thread of the default 8 MiB stack; a chain the thread cannot carry is refused with 9012
// before anything of it reaches the server; and a hostile server's answer nested deeper than the
// stack allows fails cleanly on a thread of 256 KiB.
#include <gtest/gtest.h>
#include <pthread.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <zq/zq.h>

#include "e2e_session.h"
#include "zqtestd_faults.h"
#include "zqtestd_harness.h"

namespace {

using zqtest::Messages;

constexpr unsigned kTerms = 5000;
// The loopback server's form whose fields the parser reads; field 8 is "Short Description".
constexpr const char *kForm = "ZQTESTD:Requests";
constexpr ZQInternalId kField = 8;
constexpr size_t kDefaultStack = 8u << 20;
constexpr size_t kSmallStack = 256u << 10;
// The thread on which the deepest chain let through is probed: with AddressSanitizer, whose frames
// are several times larger and whose stack margin is wider, the call path alone fills most of a
// thread of 256 KiB.
#if defined(__SANITIZE_ADDRESS__)
constexpr size_t kProbeStack = 1u << 20;
#else
constexpr size_t kProbeStack = kSmallStack;
#endif

// Runs fn on a thread of its own with a stack of stackBytes, and waits for it.
void OnThread(size_t stackBytes, const std::function<void()> &fn) {
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, stackBytes);
    pthread_t thread;
    auto *task = new std::function<void()>(fn);
    auto body = [](void *arg) -> void * {
        auto *f = static_cast<std::function<void()> *>(arg);
        (*f)();
        delete f;
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attr, body, task), 0);
    pthread_attr_destroy(&attr);
    pthread_join(thread, nullptr);
}

template <class T>
T *New() {
    return static_cast<T *>(calloc(1, sizeof(T)));
}

std::string Value(unsigned i) {
    return "v" + std::to_string(i);
}

// field 8 <relation> "v<value>", as a qualifier of its own.
ZQQualifierStruct *Term(unsigned relation, unsigned value) {
    auto *q = New<ZQQualifierStruct>();
    q->operation = ZQ_COND_OP_REL_OP;
    q->u.relOp = New<ZQRelOpStruct>();
    q->u.relOp->operation = relation;
    q->u.relOp->operandLeft.tag = ZQ_FIELD;
    q->u.relOp->operandLeft.u.fieldId = kField;
    q->u.relOp->operandRight.tag = ZQ_VALUE;
    q->u.relOp->operandRight.u.value.dataType = ZQ_DATA_TYPE_CHAR;
    q->u.relOp->operandRight.u.value.u.charVal = strdup(Value(value).c_str());
    return q;
}

constexpr unsigned kEqual = 1, kNotEqual = 6;

// A chain of terms joined by op, leaning left as the parser builds "a AND b AND c": as deep as it
// has terms. Term 0 (the deepest) is field 8 = "v<first>"; the others hold for every entry (AND)
// or for none (OR), so the matches tell whether the whole chain arrived.
ZQQualifierStruct *Chain(unsigned op, unsigned terms, unsigned first) {
    ZQQualifierStruct *top = Term(kEqual, first);
    for (unsigned i = 1; i < terms; ++i) {
        auto *node = New<ZQQualifierStruct>();
        node->operation = op;
        node->u.andor.operandLeft = top;
        node->u.andor.operandRight =
            op == ZQ_COND_OP_AND ? Term(kNotEqual, 100000 + i) : Term(kEqual, 100000 + i);
        top = node;
    }
    return top;
}

// The same chain as qualification text.
std::string ChainText(unsigned op, unsigned terms, unsigned first) {
    std::string text = "'Short Description' = \"" + Value(first) + "\"";
    for (unsigned i = 1; i < terms; ++i)
        text += (op == ZQ_COND_OP_AND ? " AND 'Short Description' != \""
                                      : " OR 'Short Description' = \"") +
                Value(100000 + i) + "\"";
    return text;
}

// The nodes of a tree in the order a recursive walk takes them (operations, relations and
// values), walked from a list of its own.
std::string Shape(const ZQQualifierStruct *q) {
    std::ostringstream out;
    std::vector<const ZQQualifierStruct *> pending{q};
    while (!pending.empty()) {
        const ZQQualifierStruct *n = pending.back();
        pending.pop_back();
        if (n == nullptr) {
            out << "-;";
            continue;
        }
        out << n->operation << ';';
        if (n->operation == ZQ_COND_OP_AND || n->operation == ZQ_COND_OP_OR) {
            pending.push_back(n->u.andor.operandRight);
            pending.push_back(n->u.andor.operandLeft);
        } else if (n->operation == ZQ_COND_OP_NOT) {
            pending.push_back(n->u.notQual);
        } else if (n->operation == ZQ_COND_OP_REL_OP && n->u.relOp) {
            const ZQRelOpStruct &r = *n->u.relOp;
            const char *v = r.operandRight.u.value.dataType == ZQ_DATA_TYPE_CHAR
                                ? r.operandRight.u.value.u.charVal
                                : "";
            out << r.operation << ',' << r.operandLeft.u.fieldId << ',' << (v ? v : "") << ';';
        }
    }
    return out.str();
}

struct Chained {
    ZQQualifierStruct *q;
    explicit Chained(ZQQualifierStruct *top) : q(top) {}
    ~Chained() { FreeZQQualifierStruct(q, TRUE); }
};

class DeepQualifierE2E : public zqtest::Session {
  protected:
    void SetUp() override {
        Open();
        for (unsigned i = 0; i < 6; ++i) {
            std::string text = Value(i);
            ZQFieldValueStruct value = {};
            value.fieldId = kField;
            value.value.dataType = ZQ_DATA_TYPE_CHAR;
            value.value.u.charVal = text.data();
            ZQFieldValueList list = {1, &value};
            ZQEntryIdType id = {};
            Reset();
            ASSERT_EQ(ZQCreateEntry(&control, const_cast<char *>(kForm), &list, id, &status), 0)
                << Messages(status);
        }
        Reset();
    }
    void TearDown() override {
        Session::TearDown();
        if (server.pid() > 0) {
            EXPECT_EQ(server.Stop(), 0);
        }
    }
    // The requests zqtestd could not decode.
    int Garbage() const { return server.CountCalls({"garbage"}); }

    int CreateFilter(const char *name, ZQQualifierStruct *q) {
        ZQNameType form = "ZQTESTD:Requests";
        ZQNameList forms = {1, &form};
        ZQWorkflowConnectStruct connect = {ZQ_WORKFLOW_CONNECT_SCHEMA_LIST, {&forms}};
        ZQFilterActionStruct log = {};
        log.action = ZQ_FILTER_ACTION_LOG;
        log.u.logFile = const_cast<char *>("/tmp/filter.log");
        ZQFilterActionList logs = {1, &log};
        Reset();
        return ZQCreateFilter(&control, const_cast<char *>(name), 5, &connect, 3, 1, q, &logs,
                              nullptr, nullptr, const_cast<char *>("Demo"), nullptr, nullptr, 0,
                              nullptr, nullptr, &status);
    }
    // The shape of the filter's qualifier as the server gives it back, or the call's result.
    std::string GetFilterShape(const char *name, int *rc) {
        ZQQualifierStruct q = {};
        Reset();
        *rc = ZQGetFilter(&control, const_cast<char *>(name), nullptr, nullptr, nullptr, nullptr,
                          &q, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                          nullptr, nullptr, nullptr, &status);
        std::string shape = *rc < 2 ? Shape(&q) : "";
        FreeZQQualifierStruct(&q, FALSE);
        return shape;
    }
    int ListMatches(ZQQualifierStruct *q, unsigned *matches) {
        ZQEntryListList list = {0, nullptr};
        *matches = 0;
        Reset();
        int rc = ZQGetListEntry(&control, const_cast<char *>(kForm), q, nullptr, nullptr, 0, 0,
                                FALSE, &list, matches, &status);
        FreeZQEntryListList(&list, FALSE);
        return rc;
    }
};

ZQTEST_IN_BOTH_MODES(DeepQualifierE2E);

struct DeepCase {
    const char *name;
    unsigned op;
    unsigned first;    // the value of the deepest term
    unsigned matches;  // the entries (field 8 is "v0" to "v5") the chain matches
};
const DeepCase kDeepCases[] = {
    {"and", ZQ_COND_OP_AND, 3, 1},
    {"or", ZQ_COND_OP_OR, 4, 1},
};

// A filter of 5,000 terms is created and read back whole; a list query of them, built by hand or
// parsed from text, matches what the whole chain matches; the serialised text writes and reads
// it back whole.
TEST_P(DeepQualifierE2E, ChainsOfFiveThousandTermsGoOutAndComeBackWhole) {
    for (const DeepCase &k : kDeepCases) {
        SCOPED_TRACE(k.name);
        Chained chain(Chain(k.op, kTerms, k.first));
        const std::string sent = Shape(chain.q);
        OnThread(kDefaultStack, [&] {
            const std::string name = std::string("deep ") + k.name;
            EXPECT_EQ(CreateFilter(name.c_str(), chain.q), 0) << Messages(status);
            int rc = 0;
            EXPECT_TRUE(GetFilterShape(name.c_str(), &rc) == sent) << Messages(status);
            EXPECT_EQ(rc, 0);

            unsigned matches = 0;
            EXPECT_EQ(ListMatches(chain.q, &matches), 0) << Messages(status);
            EXPECT_EQ(matches, k.matches);

            ZQQualifierStruct parsed = {};
            Reset();
            ASSERT_EQ(
                ZQLoadZQQualifierStruct(&control, kForm, nullptr,
                                        ChainText(k.op, kTerms, k.first).c_str(), &parsed, &status),
                0)
                << Messages(status);
            EXPECT_TRUE(Shape(&parsed) == sent);
            EXPECT_EQ(ListMatches(&parsed, &matches), 0) << Messages(status);
            EXPECT_EQ(matches, k.matches);
            FreeZQQualifierStruct(&parsed, FALSE);

            char *text = nullptr;
            Reset();
            ASSERT_EQ(ZQEncodeZQQualifierStruct(&control, chain.q, &text, &status), 0)
                << Messages(status);
            ZQQualifierStruct back = {};
            Reset();
            EXPECT_EQ(ZQDecodeZQQualifierStruct(&control, text, &back, &status), 0)
                << Messages(status);
            EXPECT_TRUE(Shape(&back) == sent);
            FreeZQQualifierStruct(&back, FALSE);
            free(text);
        });
    }
    EXPECT_EQ(Garbage(), 0) << server.LogLines().size();
}

// With the recorder on, the deep filter is written to the command file and still goes out whole.
TEST_P(DeepQualifierE2E, RecordedChainsGoOutWhole) {
    Reset();
    if (control.sessionId) ZQTermination(&control, &status);
    Reset();
    zqtest::RecorderFiles files;
    ASSERT_FALSE(files.cmd.empty());
    ASSERT_TRUE(zqtest::OpenSessionOn(server, "Demo", &control, &status, files.cmd, files.res));
    for (const DeepCase &k : kDeepCases) {
        SCOPED_TRACE(k.name);
        Chained chain(Chain(k.op, kTerms, k.first));
        OnThread(kDefaultStack, [&] {
            const std::string name = std::string("recorded ") + k.name;
            EXPECT_EQ(CreateFilter(name.c_str(), chain.q), 0) << Messages(status);
            int rc = 0;
            EXPECT_TRUE(GetFilterShape(name.c_str(), &rc) == Shape(chain.q)) << Messages(status);
            unsigned matches = 0;
            EXPECT_EQ(ListMatches(chain.q, &matches), 0) << Messages(status);
            EXPECT_EQ(matches, k.matches);
        });
    }
    Reset();
    ZQTermination(&control, &status);
    control.sessionId = 0;
    std::ifstream in(files.cmd);
    std::string commands((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(commands.find("recorded and"), std::string::npos);
    EXPECT_EQ(Garbage(), 0);
}

// A chain deeper than the calling thread's stack carries is refused with 9012 before anything of
// the call is sent: the server logs no request of it, not even one it could not decode.
TEST_P(DeepQualifierE2E, ChainsTooDeepForTheThreadAreRefusedBeforeAnythingIsSent) {
    struct TooDeep {
        const char *name;
        size_t stack;
        unsigned terms;
    } cases[] = {
        {"5,000 terms on 256 KiB", kSmallStack, kTerms},
        {"a million terms on 8 MiB", kDefaultStack, 1000000},
    };
    for (const TooDeep &k : cases) {
        SCOPED_TRACE(k.name);
        Chained chain(Chain(ZQ_COND_OP_OR, k.terms, 1));
        const int filtersBefore = Calls(23), listsBefore = server.CountCalls({"proc=5 "});
        OnThread(k.stack, [&] {
            EXPECT_EQ(CreateFilter("too deep", chain.q), 2);
            EXPECT_TRUE(Has(ZQ_ERROR_NESTED_TOO_DEEP)) << Messages(status);
            EXPECT_FALSE(Has(ZQ_ERROR_RPC_FAILED)) << Messages(status);
            unsigned matches = 0;
            EXPECT_EQ(ListMatches(chain.q, &matches), 2);
            EXPECT_TRUE(Has(ZQ_ERROR_NESTED_TOO_DEEP)) << Messages(status);
            char *text = nullptr;
            Reset();
            EXPECT_EQ(ZQEncodeZQQualifierStruct(&control, chain.q, &text, &status), 2);
            EXPECT_TRUE(Has(ZQ_ERROR_NESTED_TOO_DEEP)) << Messages(status);
            EXPECT_EQ(text, nullptr);
        });
        EXPECT_EQ(Calls(23), filtersBefore);
        EXPECT_EQ(server.CountCalls({"proc=5 "}), listsBefore);
        EXPECT_EQ(Garbage(), 0);
    }
}

// On a thread of 256 KiB (1 MiB with AddressSanitizer) the deepest chain the checks let through
// is sent and stored whole, and one term more is refused with nothing sent: the checks' estimate of
// the stack the encoding takes never lets a chain out that the encoding then cannot finish.
TEST_P(DeepQualifierE2E, TheDeepestChainLetThroughArrivesWhole) {
    unsigned low = 1, high = 20000;  // low is let through, high is refused
    auto name = [](unsigned terms) { return "probe " + std::to_string(terms); };
    const int filtersBefore = Calls(23);
    int accepted = 0;
    // Whether a chain of terms is let through; one let through must have been stored whole.
    auto letThrough = [&](unsigned terms) {
        Chained chain(Chain(ZQ_COND_OP_AND, terms, 3));
        int rc = 0;
        bool refused = false;
        OnThread(kProbeStack, [&] {
            rc = CreateFilter(name(terms).c_str(), chain.q);
            refused = rc == 2 && Has(ZQ_ERROR_NESTED_TOO_DEEP);
        });
        EXPECT_TRUE(refused || rc == 0) << terms << ": " << Messages(status);
        accepted += refused ? 0 : 1;
        return !refused;
    };
    ASSERT_FALSE(letThrough(high));
    while (high - low > 1) {
        unsigned mid = low + (high - low) / 2;
        (letThrough(mid) ? low : high) = mid;
    }
    RecordProperty("deepest_let_through", static_cast<int>(low));
    EXPECT_GT(low, 64u) << "a small thread still carries a useful depth";
    Chained chain(Chain(ZQ_COND_OP_AND, low, 3));
    int rc = 0;
    EXPECT_TRUE(GetFilterShape(name(low).c_str(), &rc) == Shape(chain.q)) << Messages(status);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(Calls(23) - filtersBefore, accepted) << "a refused chain reached the server";
    EXPECT_EQ(Garbage(), 0);
}

// A hostile server answers a stored filter with its qualifier under a million negations: the
// read fails cleanly with 233 on a thread of 256 KiB, whose stack the decoding never exhausts,
// and the session goes on.
TEST_P(DeepQualifierE2E, HostileDeepAnswerFailsCleanlyOnASmallThread) {
    Chained mark(Term(kEqual, 0));
    FreeZQValueStruct(&mark.q->u.relOp->operandRight.u.value, FALSE);
    mark.q->u.relOp->operandLeft.u.fieldId = zqtestd::kDeepQualMarkField;
    mark.q->u.relOp->operandRight.tag = ZQ_FIELD;
    mark.q->u.relOp->operandRight.u.fieldId = zqtestd::kDeepQualMarkField;
    ASSERT_EQ(CreateFilter("marked", mark.q), 0) << Messages(status);
    server.SetControl("deepqual,proc=21,num=1000000\n");
    OnThread(kSmallStack, [&] {
        int rc = 0;
        GetFilterShape("marked", &rc);
        EXPECT_EQ(rc, 2);
        EXPECT_TRUE(Has(ZQ_ERROR_INVALID_DATA)) << Messages(status);
    });
    server.SetControl("");
    int rc = 0;
    GetFilterShape("marked", &rc);
    EXPECT_EQ(rc, 0) << Messages(status);
}

}  // namespace
