// ZQLoadZQQualifierStruct against a fake form served through the query layer's server
// operations: the view chosen by its tag, the labels and items of the field list, the parse,
// its failures with the position message, and the words of the catalogue.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>

#include <string>
#include <thread>

#include <unistd.h>

#include <zq/zq.h>

#include "api/query_server_ops.h"
#include "base/record_alloc.h"
#include "core/session.h"
#include "core/session_fixture.h"
#include "query/query.h"
#include "query/server_ops.h"
#include "query_fixture.h"
#include "status/status.h"

namespace {

// The fake form: Status (7, selection New/Fixed) labelled "State" in view 2 and "Status" in
// common; Summary (100) without labels; Price (8, currency) with a label that is no text in
// view 2. View 1 is tagged "Admin", view 2 "User" and marked as the default.
struct FakeForm {
    // Goes up for every read of field ids, views or fields, so zero proves that a load never
    // reached the server. The fake's group and server information entries do not count.
    int calls = 0;
    int fieldReads = 0;     // fields read one at a time
    int multipleReads = 0;  // fields read all at once
    int failField = 0;      // field id whose read fails (gone: the multiple read says so too)
    bool failView = false;  // the view read fails
    bool failMultiple = false;
    bool shortMultiple = false;  // the multiple read answers one item too few
} gForm;

// Appends one property to a list that may still be empty, since realloc of null allocates. With a
// text the value is a heap copy of it and n is ignored; without one the value is the integer n.
void AddProp(ZQPropList *list, ZQULong32 prop, unsigned dataType, const char *text, long n) {
    list->props = static_cast<ZQPropStruct *>(
        realloc(list->props, (list->numItems + 1) * sizeof(ZQPropStruct)));
    ZQPropStruct &p = list->props[list->numItems++];
    memset(&p, 0, sizeof p);
    p.prop = prop;
    p.value.dataType = dataType;
    if (text)
        p.value.u.charVal = strdup(text);
    else
        p.value.u.intVal = static_cast<ZQLong32>(n);
}

// Makes a heap copy of the ids, because the storage behind the initializer list ends with the
// caller's statement.
void Ids(ZQInternalIdList *ids, std::initializer_list<ZQInternalId> values) {
    ids->numItems = static_cast<unsigned>(values.size());
    ids->internalIdList = static_cast<ZQInternalId *>(malloc(values.size() * sizeof(ZQInternalId)));
    std::copy(values.begin(), values.end(), ids->internalIdList);
}

// Gives the answer for one field and serves both the single read and ReadFields, so the two ways
// describe the same form. Summary sets only its name and type; its limits and display list stay as
// the caller passed them. Any id other than 7 and 100 is answered as Price.
int ReadField(ZQInternalId id, char *name, unsigned *dataType, ZQFieldLimitStruct *limit,
              ZQDisplayInstanceList *d, ZQStatusList *status) {
    // The default failField of 0 matches none of the form's ids, so nothing fails unless a test
    // asks for it.
    if (static_cast<int>(id) == gForm.failField)
        return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, 314, "gone");
    if (id == 7) {
        strcpy(name, "Status");
        *dataType = ZQ_DATA_TYPE_ENUM;
        limit->dataType = ZQ_DATA_TYPE_ENUM;
        limit->u.enumLimits.listStyle = ZQ_ENUM_STYLE_REGULAR;
        ZQNameList &names = limit->u.enumLimits.u.regularList;
        names.numItems = 2;
        names.nameList = static_cast<ZQNameType *>(calloc(2, sizeof(ZQNameType)));
        strcpy(names.nameList[0], "New");
        strcpy(names.nameList[1], "Fixed");
        // Property 20 carries the label. The common one applies where the chosen view has none of
        // its own, so the field is called "Status" in view 1 and "State" in view 2.
        AddProp(&d->commonProps, 20, ZQ_DATA_TYPE_CHAR, "Status", 0);
        d->numItems = 1;
        d->dInstanceList =
            static_cast<ZQDisplayInstanceStruct *>(calloc(1, sizeof(ZQDisplayInstanceStruct)));
        d->dInstanceList[0].vui = 2;
        AddProp(&d->dInstanceList[0].props, 20, ZQ_DATA_TYPE_CHAR, "State", 0);
    } else if (id == 100) {
        strcpy(name, "Summary");
        *dataType = ZQ_DATA_TYPE_CHAR;
    } else {
        strcpy(name, "Price");
        *dataType = ZQ_DATA_TYPE_CURRENCY;
        d->numItems = 1;
        d->dInstanceList =
            static_cast<ZQDisplayInstanceStruct *>(calloc(1, sizeof(ZQDisplayInstanceStruct)));
        d->dInstanceList[0].vui = 2;
        // A label that is an integer gives an empty label in view 2, not the field's name; the
        // expected lists therefore end in "Summary|" with nothing after it.
        AddProp(&d->dInstanceList[0].props, 20, ZQ_DATA_TYPE_INTEGER, nullptr, 5);
    }
    return 0;
}

// All fields at once, as the server answers: a field that is gone is flagged as not existing.
int ReadFields(ZQControlStruct *, const char *, const ZQInternalIdList *ids, ZQBooleanList *exists,
               ZQNameList *names, ZQUnsignedIntList *types, ZQFieldLimitList *limits,
               ZQDisplayInstanceListList *d, ZQStatusList *status) {
    ++gForm.calls;
    ++gForm.multipleReads;
    // Whatever happens, the per-field reads start from an empty status list.
    ZQAddErrorMessage(status, ZQ_RETURN_WARNING, 9990, "multiple");
    if (gForm.failMultiple) return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, 9991, "");
    // All five lists get the same shortened count, so they agree with each other and differ only
    // from the number of ids asked for: two answers for three ids.
    unsigned n = ids->numItems - (gForm.shortMultiple ? 1 : 0);
    exists->numItems = names->numItems = types->numItems = limits->numItems = d->numItems = n;
    exists->booleanList = static_cast<ZQBoolean *>(calloc(n, sizeof(ZQBoolean)));
    names->nameList = static_cast<ZQNameType *>(calloc(n, sizeof(ZQNameType)));
    types->intList = static_cast<unsigned *>(calloc(n, sizeof(unsigned)));
    limits->fieldLimitList =
        static_cast<ZQFieldLimitStruct *>(calloc(n, sizeof(ZQFieldLimitStruct)));
    d->dInstanceList =
        static_cast<ZQDisplayInstanceList *>(calloc(n, sizeof(ZQDisplayInstanceList)));
    for (unsigned i = 0; i < n; ++i) {
        ZQInternalId id = ids->internalIdList[i];
        // A field that is gone is no error of this call, which still returns 0; the flag is the
        // only sign, and the field's other entries stay zero.
        exists->booleanList[i] = static_cast<int>(id) != gForm.failField;
        if (exists->booleanList[i])
            ReadField(id, names->nameList[i], &types->intList[i], &limits->fieldLimitList[i],
                      &d->dInstanceList[i], status);
    }
    return 0;
}

// The initializers follow the order of the table's members. The first two lambdas have the same
// signature, so swapping field ids and view ids would still compile. The read of all fields is
// assigned by name afterwards.
ZqQueryServerOps MakeFake() {
    ZqQueryServerOps fake = {
        [](ZQControlStruct *, const char *, ZQInternalIdList *ids, ZQStatusList *) {
            ++gForm.calls;
            // The order given here is the order of the field list, so the labels appear as Status,
            // Summary, Price.
            Ids(ids, {7, 100, 8});
            return 0;
        },
        [](ZQControlStruct *, const char *, ZQInternalIdList *ids, ZQStatusList *) {
            ++gForm.calls;
            Ids(ids, {1, 2});
            return 0;
        },
        [](ZQControlStruct *, const char *, ZQInternalId vui, ZQPropList *props,
           ZQStatusList *status) {
            ++gForm.calls;
            if (gForm.failView) return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, 303, "view");
            AddProp(props, 20, ZQ_DATA_TYPE_CHAR, vui == 1 ? "Admin" : "User", 0);
            // Property 161 with the value 1 marks the default view, the one taken when no view has
            // the requested tag.
            if (vui == 2) AddProp(props, 161, ZQ_DATA_TYPE_ENUM, nullptr, 1);
            return 0;
        },
        [](ZQControlStruct *, const char *, ZQInternalId id, char *name, unsigned *dataType,
           ZQFieldLimitStruct *limit, ZQDisplayInstanceList *d, ZQStatusList *status) {
            ++gForm.calls;
            ++gForm.fieldReads;
            return ReadField(id, name, dataType, limit, d, status);
        },
        [](ZQControlStruct *, const char *, const char *, ZQGroupInfoList *, ZQStatusList *) {
            return 0;
        },
        [](ZQControlStruct *, ZQServerInfoRequestList *, ZQServerInfoList *, ZQStatusList *) {
            return 0;
        },
    };
    fake.multipleFields = ReadFields;
    return fake;
}

const ZqQueryServerOps kFake = MakeFake();

class LoadQualifier : public SessionTest {
  protected:
    void SetUp() override {
        // A path without a catalogue makes the built-in English words apply. The reset is needed
        // because a table once loaded stays for the process and would carry over from an earlier
        // test.
        setenv("NLSPATH", "/nonexistent/%N", 1);
        ZqParserWordsResetForTest();
        SessionTest::SetUp();
        gForm = FakeForm{};
        previous_ = ZqSetQueryServerOps(&kFake);
    }
    void TearDown() override {
        ZqSetQueryServerOps(previous_);
        SessionTest::TearDown();
        // Drops words that a test took from the test catalogue, so they do not reach the tests
        // that follow.
        ZqParserWordsResetForTest();
    }
    // The tree, or "error N: appended text".
    std::string Load(const char *text, const char *tag = "User") {
        // Left uninitialised on purpose of the check below: a failing load has to clear it itself,
        // because the operation is compared with zero and the structure is freed on both paths.
        ZQQualifierStruct q;
        // Tests call Load several times with the same status list, and the message read below must
        // belong to this call.
        FreeZQStatusList(&status, FALSE);
        int rc = ZQLoadZQQualifierStruct(&control, "Bugs", tag, text, &q, &status);
        std::string out;
        if (rc >= ZQ_RETURN_ERROR) {
            EXPECT_EQ(q.operation, 0u);
            out = "error " + std::to_string(status.statusList[0].messageNum) + ": " +
                  (status.statusList[0].appendedText ? status.statusList[0].appendedText : "");
        } else {
            out = qtest::Dump(&q);
        }
        FreeZQQualifierStruct(&q, FALSE);
        return out;
    }
    const ZqQueryServerOps *previous_ = nullptr;
};

// An unknown tag falls back to the default view, but an empty tag does not: it takes the first
// view without reading it, so the view name comes back empty and the labels are those of view 1.
TEST_F(LoadQualifier, FieldListFollowsTheChosenView) {
    struct Case {
        const char *tag, *vui, *labels;
    } cases[] = {
        {"User", "User", "State|Summary|"},
        {"Admin", "Admin", "Status|Summary|Price"},
        {"Nothing", "User", "State|Summary|"},  // the default view
        {"", "", "Status|Summary|Price"},       // no tag: the first view, none read
    };
    for (const auto &c : cases) {
        UIFieldStructList list{};
        // Old content shows that the name is written in every row, also where the result is the
        // empty string.
        ZQNameType vui = "stale";
        ASSERT_EQ(ZQLoadFieldListForParse(&control, "Bugs", c.tag, vui, &list, &status), 0);
        EXPECT_STREQ(vui, c.vui) << c.tag;
        std::string labels;
        for (unsigned i = 0; i < list.numItems; ++i)
            labels += std::string(i ? "|" : "") + list.fieldList[i].curVUILabel;
        EXPECT_EQ(labels, c.labels) << c.tag;
        ASSERT_EQ(list.numItems, 3u);
        // A selection field's values become a chain in their stored order, numbered from zero;
        // these numbers are the E0 and E1 of the parsed trees below.
        const MultiDefaultNode *n = list.fieldList[0].multiDefaults;
        ASSERT_TRUE(n && n->next && !n->next->next);
        EXPECT_STREQ(n->defaultVal, "New");
        EXPECT_EQ(n->defaultId, 0u);
        EXPECT_STREQ(n->next->defaultVal, "Fixed");
        EXPECT_EQ(n->next->defaultId, 1u);
        FreeUIFieldStructList(&list, FALSE);
        EXPECT_EQ(list.numItems, 0u);
    }
    EXPECT_EQ(gForm.fieldReads, 0);  // every list came from the one call for all fields
    EXPECT_EQ(gForm.multipleReads, 4);
}

// A multiple read that fails or answers too few items is thrown away as a whole, and all three
// fields are read singly. With field 100 gone, the single reads go 7, then 100, and stop at the
// failure, which gives two reads and an empty list.
TEST_F(LoadQualifier, FieldsAreReadOneByOneWhenTheMultipleReadCannotBeUsed) {
    struct Case {
        const char *what;
        bool failMultiple, shortMultiple;
        int failField;
        int rc, fieldReads;
        const char *labels;
    } cases[] = {
        {"all there", false, false, 0, 0, 0, "State|Summary|"},
        {"the call fails", true, false, 0, 0, 3, "State|Summary|"},
        {"one item too few", false, true, 0, 0, 3, "State|Summary|"},
        {"a field is gone", false, false, 100, ZQ_RETURN_ERROR, 2, ""},
    };
    for (const auto &c : cases) {
        // Each row starts with fresh counters, so the expected numbers are those of one load.
        gForm = FakeForm{};
        gForm.failMultiple = c.failMultiple;
        gForm.shortMultiple = c.shortMultiple;
        gForm.failField = c.failField;
        UIFieldStructList list{};
        ZQNameType vui = "";
        FreeZQStatusList(&status, FALSE);
        EXPECT_EQ(ZQLoadFieldListForParse(&control, "Bugs", "User", vui, &list, &status), c.rc)
            << c.what;
        EXPECT_EQ(gForm.multipleReads, 1) << c.what;
        EXPECT_EQ(gForm.fieldReads, c.fieldReads) << c.what;
        std::string labels;
        for (unsigned i = 0; i < list.numItems; ++i)
            labels += std::string(i ? "|" : "") + list.fieldList[i].curVUILabel;
        EXPECT_EQ(labels, c.labels) << c.what;
        // What the multiple read reported is gone; a failed field read leaves its own message.
        if (c.rc) {
            ASSERT_EQ(status.numItems, 1u) << c.what;
            EXPECT_EQ(status.statusList[0].messageNum, 314);
        } else {
            EXPECT_EQ(status.numItems, 0u) << c.what;
        }
        FreeUIFieldStructList(&list, FALSE);
    }
}

// In the dumped trees F is a field id, E the index of a selection value and $ a keyword number.
// Fields are found by their label in the chosen view: 'State' works for "User", 'Status' for
// "Admin".
TEST_F(LoadQualifier, TextBecomesTheTreeOrAPositionedError) {
    EXPECT_EQ(Load("'State' = \"Fixed\" AND 'Summary' LIKE \"%x%\""),
              "AND(=(F7,E1),LIKE(F100,\"%x%\"))");
    EXPECT_EQ(Load("'Status' = \"New\"", "Admin"), "=(F7,E0)");
    EXPECT_EQ(Load("'Summary' = $USER$"), "=(F100,$1)");
    // The caret stands at the reported position with up to 15 characters of text on each side; the
    // closing quote after Gone is the sixteenth and is cut off.
    EXPECT_EQ(Load("'State' = \"Gone\""), "error 1588: position 0   (^'State' = \"Gone...)");
    // 'Status' is not a label of the "User" view. The text before it, "'Summary' = 1 OR ", has 17
    // characters, which is the position reported.
    EXPECT_EQ(Load("'Summary' = 1 OR 'Status' = 2"),
              "error 1587: position 17   (...ummary' = 1 OR ^'Status' = 2)");
}

// Text of blanks only and a null text both give the empty qualifier before any field or view is
// read.
TEST_F(LoadQualifier, BlankTextNeedsNoServer) {
    EXPECT_EQ(Load(" \t "), "EMPTY");
    EXPECT_EQ(Load(nullptr), "EMPTY");
    EXPECT_EQ(gForm.calls, 0);
}

TEST_F(LoadQualifier, ServerFailuresComeBackUnchanged) {
    // The qualification does not mention field 100, yet the load fails: the whole field list is
    // read before the text is parsed.
    gForm.failField = 100;
    EXPECT_EQ(Load("'State' = 1"), "error 314: gone");
    // Clears the field failure, so that only the view read can fail in the next load.
    gForm = FakeForm{};
    gForm.failView = true;
    EXPECT_EQ(Load("'State' = 1"), "error 303: view");
    // The calls' table asks ZQGetListField, whose own message comes back unchanged (this
    // control record names no server); the layer's own reaches no server at all.
    ZqSetQueryServerOps(zqapi::QueryServerCalls());
    EXPECT_EQ(Load("'State' = 1"), "error 150: ");
    ZqSetQueryServerOps(nullptr);
    EXPECT_EQ(Load("'State' = 1"), "error 288: field ids");
}

TEST_F(LoadQualifier, ArgumentsAreChecked) {
    ZQQualifierStruct q;
    // Without a status list there is no place for a message, so the return code alone tells the
    // fault.
    EXPECT_EQ(ZQLoadZQQualifierStruct(&control, "Bugs", "", "'A' = 1", &q, nullptr),
              ZQ_RETURN_BAD_STATUS);
    EXPECT_EQ(ZQLoadZQQualifierStruct(&control, "Bugs", "", "'A' = 1", nullptr, &status),
              ZQ_RETURN_ERROR);
    EXPECT_EQ(status.statusList[0].messageNum, ZQ_ERROR_NULL_QUALIFIER);
    FreeZQStatusList(&status, FALSE);
    ZQControlStruct stale = control;
    // The copy names a session that was never opened, which is fatal, while the bad arguments
    // around it are ordinary errors.
    stale.sessionId = 12345;
    EXPECT_EQ(ZQLoadZQQualifierStruct(&stale, "Bugs", "", "'A' = 1", &q, &status), ZQ_RETURN_FATAL);
    FreeZQStatusList(&status, FALSE);
    EXPECT_EQ(ZQLoadZQQualifierStruct(&control, nullptr, "", "'A' = 1", &q, &status),
              ZQ_RETURN_ERROR);
    FreeZQStatusList(&status, FALSE);
    EXPECT_EQ(ZQLoadZQQualifierStruct(&control, std::string(300, 'x').c_str(), "", "'A' = 1", &q,
                                      &status),
              ZQ_RETURN_ERROR);
}

// The table is still empty here because SetUp reset it. Every thread must get the same pointer,
// and the word "UND" shows that the table came from the catalogue instead of the built-in words.
TEST_F(LoadQualifier, ThreadsMeetingTheEmptyTableLoadItOnce) {
    setenv("NLSPATH", ZQ_TEST_CATALOG_DIR "/%N", 1);
    // One slot for each thread, sized before they start, so they write without a lock; the joins
    // come before the slots are read.
    std::vector<const ZqParserWords *> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&, i] {
            GetSessionControlBlockPtr(&control, nullptr);  // binds the session to this thread
            seen[i] = ZqParserWordsGet();
        });
    for (auto &t : threads) t.join();
    for (const ZqParserWords *w : seen) {
        EXPECT_EQ(w, seen[0]);
        EXPECT_STREQ(w->operators[ZQ_PARSE_OP_AND], "UND");
    }
}

TEST_F(LoadQualifier, WordsComeFromTheCatalogueOnceASessionIsThere) {
    // A thread without a session gets the built-in words and leaves the table unloaded.
    std::thread([] { EXPECT_STREQ(ZqParserWordsGet()->operators[ZQ_PARSE_OP_AND], "AND"); }).join();
    // Takes effect only because the thread above left the table unloaded; had it loaded the
    // built-in words, they would have stayed.
    setenv("NLSPATH", ZQ_TEST_CATALOG_DIR "/%N", 1);
    // With the German words AND is no longer an operator. It starts at position 47, after 46
    // characters of valid text and a blank. The next load shows that "und" also works in lower
    // case and that && does not depend on the catalogue.
    EXPECT_EQ(Load("'State' = 1 UND 'Summary' = 2 && 'Summary' = 3 AND"),
              "error 1582: position 47   (... 'Summary' = 3 ^AND)");
    EXPECT_EQ(Load("'State' = 1 und 'Summary' = 2 && 'Summary' = 3"),
              "AND(AND(=(F7,1),=(F100,2)),=(F100,3))");
    const ZqParserWords *words = ZqParserWordsGet();
    EXPECT_STREQ(words->keywords[1], "BENUTZER");
    EXPECT_STREQ(words->keywords[2], "TIMESTAMP");  // no text: the built-in word
    int key = 0;
    // The catalogue replaces the name and not the number: BENUTZER is still keyword 1, and USER is
    // no longer recognised.
    EXPECT_TRUE(ZQIsParameterAKeyword("BENUTZER", 8, &key));
    EXPECT_EQ(key, 1);
    EXPECT_FALSE(ZQIsParameterAKeyword("USER", 4, &key));
    // Once loaded the table stays, whatever the catalogue does.
    setenv("NLSPATH", "/nonexistent/%N", 1);
    EXPECT_EQ(ZqParserWordsGet(), words);
}

}  // namespace

namespace {

// A file that cannot be opened gives an empty string, so the searches in the test then fail
// instead of the read.
std::string ReadFile(const std::string &path) {
    std::string out;
    if (FILE *f = fopen(path.c_str(), "r")) {
        char buf[512];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
        fclose(f);
    }
    return out;
}

// Opens its own session instead of using the fixture, because the log files are named when the
// session is opened.
TEST(LoadQualifierRecorded, CommandAndResultAreRecorded) {
    // The process id keeps the files of test programs running at the same time apart.
    std::string base = std::string(ZQ_TEST_BINARY_DIR) + "/lqs_" + std::to_string(getpid());
    std::string cmd = base + "_cmd.log", res = base + "_res.log";
    setenv("NLSPATH", "/nonexistent/%N", 1);
    setenv("ZQAPILOGGING", "1", 1);
    ZqParserWordsResetForTest();
    ZQControlStruct control;
    memset(&control, 0, sizeof control);
    strcpy(control.user, "Demo");
    ZQStatusList status = {0, nullptr};
    ASSERT_LT(ZQInitializationWithLogs(&control, cmd.c_str(), res.c_str(), TRUE, &status),
              ZQ_RETURN_ERROR);
    FreeZQStatusList(&status, FALSE);
    const ZqQueryServerOps *previous = ZqSetQueryServerOps(&kFake);
    ZQQualifierStruct q;
    EXPECT_EQ(ZQLoadZQQualifierStruct(&control, "Bugs", "User", "'State' = \"New\"", &q, &status),
              0);
    FreeZQQualifierStruct(&q, FALSE);
    FreeZQStatusList(&status, FALSE);
    ZqSetQueryServerOps(previous);
    // The session is ended before the two files are read.
    ZQTermination(&control, &status);
    FreeZQStatusList(&status, FALSE);
    unsetenv("ZQAPILOGGING");
    ZqParserWordsResetForTest();
    std::string commands = ReadFile(cmd), results = ReadFile(res);
    // The log uses the name ZQLoadQualifierStruct, which differs from that of the function called.
    EXPECT_NE(commands.find("ZQLoadQualifierStruct"), std::string::npos) << commands;
    // The form, the view tag and the qualification are recorded as lines of their own, in the
    // order of the arguments.
    EXPECT_NE(commands.find("Bugs\nUser\n'State' = \"New\"\n"), std::string::npos) << commands;
    EXPECT_NE(results.find("ZQLoadQualifierStruct"), std::string::npos) << results;
    unlink(cmd.c_str());
    unlink(res.c_str());
}

}  // namespace
