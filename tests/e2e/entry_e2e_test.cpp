// End-to-end tests of the entry calls against zqtestd, clear and encrypted: the round trip of
// create, get, set, service, set-get, merge and delete with values of every layout the frame
// converts (byte lists, attachments from buffers and files), password values, the error table
// of the attachments and the early returns that send nothing.
#include <gtest/gtest.h>
#include <stdio.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <zq/zq.h>

#include "core/connection.h"
#include "core/session.h"
#include "e2e_session.h"
#include "e2e_values.h"
#include "zqtestd_harness.h"

namespace {

using zqtest::Char;
using zqtest::Int;

// The form that the entry calls here work on. The library takes form names as plain char pointers,
// hence the const_cast at the calls.
constexpr const char *kForm = "HelpDesk";

// Unlike zqtest::Mode, which the shared fixture uses, this one also carries the encryption flag
// that the server's log should show. The members are filled by position in the instantiation
// below, so their order matters.
struct Mode {
    const char *name;
    std::vector<std::string> options;
    bool encrypted;
};

// GoogleTest finds this by argument lookup and prints the mode's name in failure messages instead
// of a dump of the struct's bytes.
void PrintTo(const Mode &mode, std::ostream *os) {
    *os << mode.name;
}

using zqtest::Messages;

// Each test gets a new fixture object with a server, a session and a status list of its own. The
// helpers and the test bodies share control and status: a helper that makes a call first empties
// status, so a check made with Has afterwards sees the messages of that latest call alone.
class EntryE2E : public ::testing::TestWithParam<Mode> {
  protected:
    // Starts the server with the mode's options followed by the extra ones, then logs in as Demo.
    // It returns void because the fatal ASSERT macros expand to a plain return.
    void Open(std::vector<std::string> extra = {}) {
        std::vector<std::string> options = GetParam().options;
        options.insert(options.end(), extra.begin(), extra.end());
        ASSERT_TRUE(zqtest::OpenSession(server, options, "Demo", &control, &status));
    }
    // Releases what the test left in status before ending the session, then what the ending itself
    // reported. A test that ends its session itself and zeroes control makes the sessionId check
    // skip the second ending.
    void TearDown() override {
        Reset();
        if (control.sessionId) ZQTermination(&control, &status);
        Reset();
    }
    // Call this before a library call that reuses status: the calls empty a list that holds items
    // but do not release those items, so the old messages would leak.
    void Reset() { FreeZQStatusList(&status, FALSE); }
    bool Has(int number) const {
        for (unsigned i = 0; i < status.numItems; ++i)
            if (status.statusList[i].messageNum == number) return true;
        return false;
    }
    // Creates one entry and returns its id. The values come by copy so that the list can point at
    // writable storage, but the texts and attachments inside them still belong to the caller. The
    // check is an EXPECT because the ASSERT macros cannot be used in a function that returns a
    // value; a failed create shows up as one failure here, and the test goes on with whatever the
    // id buffer holds.
    std::string Create(std::vector<ZQFieldValueStruct> values) {
        ZQFieldValueList list = {static_cast<unsigned>(values.size()), values.data()};
        // Zeroed so that the conversion to a string on return finds a terminator even when the
        // call wrote nothing.
        ZQEntryIdType id = {};
        Reset();
        EXPECT_EQ(ZQCreateEntry(&control, const_cast<char *>(kForm), &list, id, &status), 0);
        return id;
    }
    // Reads one entry and returns the call's return code unchecked, so that tests can also expect
    // failures. With no ids the list has zero items, and the round trip shows that the entry's
    // fields then come back without being named. The caller releases out with
    // FreeZQFieldValueList.
    int Get(const std::string &id, ZQFieldValueList *out, std::vector<ZQInternalId> ids = {}) {
        ZQEntryIdType entry = {};
        // strncpy writes no terminator when the id fills the whole count, so the buffer is zeroed
        // beforehand.
        strncpy(entry, id.c_str(), ZQ_MAX_ENTRYID_SIZE);
        ZQEntryIdList entryId = {1, &entry};
        ZQInternalIdList idList = {static_cast<unsigned>(ids.size()), ids.data()};
        Reset();
        return ZQGetEntry(&control, const_cast<char *>(kForm), &entryId, &idList, out, &status);
    }
    // Returns a pointer into the list, valid until the list is freed, or nullptr when the field
    // did not come back. Tests that dereference the result directly rely on the field being
    // present.
    static const ZQValueStruct *Find(const ZQFieldValueList &list, ZQInternalId id) {
        for (unsigned i = 0; i < list.numItems; ++i)
            if (list.fieldValueList[i].fieldId == id) return &list.fieldValueList[i].value;
        return nullptr;
    }
    // The space after the number ends it, so that counting procedure 1 does not also pick up 134
    // or 183.
    int Calls(const std::string &proc) const { return server.CountCalls({"proc=" + proc + " "}); }

    zqtest::TestServer server;
    ZQControlStruct control;
    ZQStatusList status = {0, nullptr};
};

// Keeps only the pointer, so the attachment struct and the buffer or file name it refers to must
// outlive the call that sends the value.
ZQFieldValueStruct Attach(ZQInternalId id, ZQAttachStruct *a) {
    ZQFieldValueStruct f = {};
    f.fieldId = id;
    f.value.dataType = ZQ_DATA_TYPE_ATTACH;
    f.value.u.attachVal = a;
    return f;
}

// Builds repeatable text of exactly size bytes in which each line carries its own offset, so lost
// or swapped pieces change the result. For size 40 the lines start at 0, 18 and 37, the text grows
// to 56 bytes, and the last line is then cut. Its repeated wording makes it compress well, which
// the attachment tests depend on.
std::string Repeated(size_t size) {
    std::string text;
    while (text.size() < size) text += "attachment line " + std::to_string(text.size()) + "\n";
    // The loop stops at or past the size, never short of it, so this only ever cuts.
    text.resize(size);
    return text;
}

// Returns the attachment's bytes, or "?" when the value is absent, is no attachment or is not held
// in a buffer. A comparison with the expected contents then fails with a readable message instead
// of a crash on a null pointer.
std::string AttachBytes(const ZQValueStruct *v) {
    if (v == nullptr || v->dataType != ZQ_DATA_TYPE_ATTACH || v->u.attachVal == nullptr) return "?";
    const ZQAttachStruct *a = v->u.attachVal;
    if (a->loc.locType != ZQ_LOC_BUFFER) return "?";
    // The length comes from bufSize, so bytes of value zero inside the attachment do not end the
    // string early.
    return std::string(reinterpret_cast<const char *>(a->loc.u.buf.buffer), a->loc.u.buf.bufSize);
}

// Follows one entry through its whole life, so the steps build on each other: field 7 is 2 after
// the create, still 2 after the service call that shows 9, and 3 after the set-get.
TEST_P(EntryE2E, CreateGetSetServiceDeleteRoundTrip) {
    Open();
    std::string contents = Repeated(50000);
    ZQAttachStruct attach = {};
    attach.name = const_cast<char *>("notes.txt");
    attach.loc.locType = ZQ_LOC_BUFFER;
    attach.loc.u.buf.bufSize = static_cast<ZQULong32>(contents.size());
    attach.loc.u.buf.buffer = reinterpret_cast<unsigned char *>(contents.data());
    // The leading zero would cut the value to nothing if it were handled as C text, and 0xff and
    // 0x80 have the top bit set, which shows up sign or character set conversions.
    unsigned char raw[] = {0, 1, 2, 0xff, 0x80};
    ZQByteList bytes = {7, 0, sizeof raw, raw};
    ZQFieldValueStruct byteField = {};
    byteField.fieldId = 540;
    byteField.value.dataType = ZQ_DATA_TYPE_BYTES;
    byteField.value.u.byteListVal = &bytes;
    std::string id =
        Create({Char(8, "Printer on fire"), Int(7, 2), byteField, Attach(536870920, &attach)});
    ASSERT_EQ(id.size(), 15u);
    // The caller's records are untouched by the working copy.
    EXPECT_EQ(attach.loc.locType, ZQ_LOC_BUFFER);
    // Comparing the pointer as well as the locator type shows that the library did not swap its
    // own compressed buffer into the caller's struct.
    EXPECT_EQ(attach.loc.u.buf.buffer, reinterpret_cast<unsigned char *>(contents.data()));

    ZQFieldValueList got = {0, nullptr};
    ASSERT_EQ(Get(id, &got), 0);
    ASSERT_NE(Find(got, 8), nullptr);
    EXPECT_STREQ(Find(got, 8)->u.charVal, "Printer on fire");
    EXPECT_EQ(Find(got, 7)->u.intVal, 2);
    // Field 1 holds the entry's id, so the id handed out by the create and the stored one must
    // agree.
    EXPECT_STREQ(Find(got, 1)->u.charVal, id.c_str());
    const ZQValueStruct *b = Find(got, 540);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(b->u.byteListVal, nullptr);
    EXPECT_EQ(b->u.byteListVal->type, 7u);
    // Both strings are built with explicit lengths, so the comparison runs over all five bytes
    // despite the zero at the front.
    EXPECT_EQ(
        std::string(reinterpret_cast<char *>(b->u.byteListVal->bytes), b->u.byteListVal->numItems),
        std::string(reinterpret_cast<char *>(raw), sizeof raw));
    const ZQValueStruct *a = Find(got, 536870920);
    EXPECT_EQ(AttachBytes(a), contents);
    EXPECT_EQ(a->u.attachVal->origSize, static_cast<ZQLong32>(contents.size()));
    EXPECT_LT(a->u.attachVal->compSize, a->u.attachVal->origSize);  // it travelled compressed
    EXPECT_STREQ(a->u.attachVal->name, "notes.txt");
    FreeZQFieldValueList(&got, FALSE);

    // Only the fields asked for.
    ASSERT_EQ(Get(id, &got, {7}), 0);
    ASSERT_EQ(got.numItems, 1u);
    FreeZQFieldValueList(&got, FALSE);

    ZQEntryIdType entry = {};
    strcpy(entry, id.c_str());
    ZQEntryIdList entryId = {1, &entry};
    ZQFieldValueStruct change = Char(8, "Printer cooled down");
    ZQFieldValueList changes = {1, &change};
    Reset();
    ASSERT_EQ(ZQSetEntry(&control, const_cast<char *>(kForm), &entryId, &changes, 0, 0, &status),
              0);
    ASSERT_EQ(Get(id, &got, {8}), 0);
    EXPECT_STREQ(Find(got, 8)->u.charVal, "Printer cooled down");
    FreeZQFieldValueList(&got, FALSE);

    // Service: the stored entry with the input laid over it, nothing stored.
    ZQFieldValueStruct input = Int(7, 9);
    ZQFieldValueList inputs = {1, &input};
    ZQInternalId wanted[] = {7, 8};
    ZQInternalIdList idList = {2, wanted};
    ZQFieldValueList serviced = {0, nullptr};
    Reset();
    ASSERT_EQ(ZQServiceEntry(&control, const_cast<char *>(kForm), &entryId, &inputs, &idList,
                             &serviced, &status),
              0);
    EXPECT_EQ(Find(serviced, 7)->u.intVal, 9);
    EXPECT_STREQ(Find(serviced, 8)->u.charVal, "Printer cooled down");
    FreeZQFieldValueList(&serviced, FALSE);
    // Reads the entry again to show that the 9 from the service call was not stored.
    ASSERT_EQ(Get(id, &got, {7}), 0);
    EXPECT_EQ(Find(got, 7)->u.intVal, 2);
    FreeZQFieldValueList(&got, FALSE);

    // Set-get in one request, each part's messages in its own list.
    ZQFieldValueStruct change2 = Int(7, 3);
    ZQFieldValueList changes2 = {1, &change2};
    // The get part reports into this list, which the fixture does not know, so the test has to
    // release it itself.
    ZQStatusList geStatus = {0, nullptr};
    Reset();
    ASSERT_EQ(ZQSetGetEntry(&control, const_cast<char *>(kForm), &entryId, &changes2, 0, 0, &idList,
                            &got, &status, &geStatus),
              0);
    EXPECT_EQ(Find(got, 7)->u.intVal, 3);
    FreeZQFieldValueList(&got, FALSE);
    // One logged call of procedure 183 shows that both parts travelled in a single request.
    EXPECT_EQ(Calls("183"), 1);
    FreeZQStatusList(&geStatus, FALSE);

    Reset();
    ASSERT_EQ(ZQDeleteEntry(&control, const_cast<char *>(kForm), &entryId, 0, &status), 0);
    // Reading the deleted entry must fail with 302 and leave the output list empty, so there is
    // nothing to free afterwards.
    EXPECT_EQ(Get(id, &got), 2);
    EXPECT_TRUE(Has(302));
    EXPECT_EQ(got.numItems, 0u);
    // The test makes one create, so exactly one line of procedure 3 must carry the encryption flag
    // of this mode. This shows that the mode really took effect on the connection.
    EXPECT_EQ(server.CountCalls({"proc=3 ", GetParam().encrypted ? "enc=1" : "enc=0"}), 1);
}

// The server's limit of 20000 bytes sits between two cases: 30000 bytes of repetitive text pass
// because they shrink below it, while 60000 bytes of noise do not.
TEST_P(EntryE2E, AttachmentFromFileAndItsFaults) {
    Open({"--max-attach-size", "20000"});
    // mkdtemp writes the folder's real name over the X characters, so this must be a writable
    // array and not a string literal.
    char dir[] = "/tmp/zqattachXXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::string small = std::string(dir) + "/small.txt", empty = std::string(dir) + "/empty.txt",
                big = std::string(dir) + "/big.bin";
    std::string contents = Repeated(30000);  // compresses below the server's maximum
    std::ofstream(small) << contents;
    std::ofstream(empty).close();
    {
        // The inner block closes the stream, which flushes the bytes to disk before the library
        // reads the file.
        std::ofstream out(big, std::ios::binary);
        // A fixed seed gives the same bytes on every run. Taking bits 16 to 23 of each step gives
        // noise that hardly compresses, so the file stays over the limit. The arithmetic is
        // unsigned because it is meant to wrap.
        unsigned x = 12345;
        for (int i = 0; i < 60000; ++i)
            out.put(static_cast<char>((x = x * 1103515245 + 12345) >> 16));
    }
    // The struct names only the file; the library opens and reads it during the create. The size
    // left at 0 makes it take the whole file.
    ZQAttachStruct attach = {};
    attach.name = const_cast<char *>("small.txt");
    attach.loc.locType = ZQ_LOC_FILENAME;
    attach.loc.u.filename = small.data();
    std::string id = Create({Attach(536870920, &attach)});
    ZQFieldValueList got = {0, nullptr};
    ASSERT_EQ(Get(id, &got), 0);
    // Although it was sent by file name, the attachment comes back in a memory buffer, which is
    // the only form AttachBytes accepts.
    EXPECT_EQ(AttachBytes(Find(got, 536870920)), contents);
    FreeZQFieldValueList(&got, FALSE);
    // A positive size reads no more than it.
    attach.origSize = 100;
    // The same file is sent again, this time with the size limit set, so only the first 100 of its
    // 30000 bytes may be stored.
    id = Create({Attach(536870920, &attach)});
    ASSERT_EQ(Get(id, &got), 0);
    EXPECT_EQ(AttachBytes(Find(got, 536870920)), contents.substr(0, 100));
    FreeZQFieldValueList(&got, FALSE);

    // Each row must make the create return 2 with the given message before anything is sent. The
    // file is a std::string rather than a literal because the attachment needs a writable pointer
    // to the name.
    struct Case {
        const char *name;
        unsigned locType;
        std::string file;
        ZQLong32 origSize;
        int message;
    } cases[] = {
        {"empty file", ZQ_LOC_FILENAME, empty, 0, 295},
        {"missing file", ZQ_LOC_FILENAME, std::string(dir) + "/none", 0, 342},
        {"negative size", ZQ_LOC_FILENAME, small, -1, 8703},
        {"over the server's maximum", ZQ_LOC_FILENAME, big, 0, 8703},
        {"unknown locator", 7, small, 0, 8700},
    };
    // Taken after the two successful creates, so the comparison after the loop shows whether a
    // faulty one reached the server.
    int creates = Calls("3");
    // The reference is not const because data() must give a plain char pointer for the filename
    // member.
    for (Case &c : cases) {
        SCOPED_TRACE(c.name);
        ZQAttachStruct bad = {};
        bad.name = const_cast<char *>("x");
        bad.origSize = c.origSize;
        bad.loc.locType = c.locType;
        bad.loc.u.filename = c.file.data();
        ZQFieldValueStruct f = Attach(536870920, &bad);
        ZQFieldValueList list = {1, &f};
        ZQEntryIdType newId = {};
        Reset();
        EXPECT_EQ(ZQCreateEntry(&control, const_cast<char *>(kForm), &list, newId, &status), 2);
        EXPECT_TRUE(Has(c.message));
        // For a file that cannot be found, the message must also name the path. The size is
        // asserted first because statusList[0] does not exist in an empty list.
        if (c.message == 342) {
            ASSERT_GT(status.numItems, 0u);
            EXPECT_STREQ(status.statusList[0].appendedText, c.file.c_str());
        }
    }
    EXPECT_EQ(Calls("3"), creates);  // none of them was sent
    // rmdir removes only an empty folder, so the three files go first.
    for (const std::string &f : {small, empty, big}) unlink(f.c_str());
    rmdir(dir);
}

// The length decides what happens to the text in field 102: the 6 characters of "secret" come back
// as 28 different ones, while a value that already has 28 characters comes back unchanged.
TEST_P(EntryE2E, PasswordFieldTravelsHashed) {
    Open();
    const char *stored = "0123456789012345678901234567";  // a hash already: 28 characters
    std::string plainId = Create({Char(102, "secret")});
    std::string hashedId = Create({Char(102, stored)});
    ZQFieldValueList got = {0, nullptr};
    ASSERT_EQ(Get(plainId, &got, {102}), 0);
    ASSERT_NE(Find(got, 102), nullptr);
    EXPECT_EQ(strlen(Find(got, 102)->u.charVal), 28u);
    EXPECT_STRNE(Find(got, 102)->u.charVal, "secret");
    FreeZQFieldValueList(&got, FALSE);
    ASSERT_EQ(Get(hashedId, &got, {102}), 0);
    EXPECT_STREQ(Find(got, 102)->u.charVal, stored);
    FreeZQFieldValueList(&got, FALSE);
}

// The argument after the value list picks what happens when the id exists already: 1 refuses with
// 382 and 2 overwrites the entry. A merge without an id creates a new entry under either name of
// the call, as the first step does with 1.
TEST_P(EntryE2E, MergeCreatesOverwritesOrRefusesAndKeepsTheLastId) {
    Open();
    ZQFieldValueStruct f = Char(8, "first");
    ZQFieldValueList list = {1, &f};
    ZQEntryIdType id = {};
    Reset();
    ASSERT_EQ(ZQMergeEntry(&control, const_cast<char *>(kForm), &list, 1, nullptr, 0, id, &status),
              0);
    ASSERT_EQ(strlen(id), 15u);
    // Reaches into the library's own session record, since lastId has no public call in this test.
    // The pointer is used again further down, which works while the session stays open.
    ZQSessionControlBlock *s = GetSessionControlBlockPtr(&control, nullptr);
    EXPECT_STREQ(s->lastId, id);

    // Putting the id in field 1 is what aims the merge at the existing entry; the first merge left
    // that field out and so created one.
    ZQFieldValueStruct again[] = {Char(1, id), Char(8, "second")};
    ZQFieldValueList againList = {2, again};
    Reset();
    EXPECT_EQ(ZQMergeEntry(&control, const_cast<char *>(kForm), &againList, 1, nullptr, 0, nullptr,
                           &status),
              2);
    EXPECT_TRUE(Has(382));
    Reset();
    EXPECT_EQ(ZQMergeEntry(&control, const_cast<char *>(kForm), &againList, 2, nullptr, 0, nullptr,
                           &status),
              0);
    ZQFieldValueList got = {0, nullptr};
    ASSERT_EQ(Get(id, &got, {8}), 0);
    EXPECT_STREQ(Find(got, 8)->u.charVal, "second");
    FreeZQFieldValueList(&got, FALSE);

    // Create with no place for the id still keeps it in the session.
    Reset();
    ASSERT_EQ(ZQCreateEntry(&control, const_cast<char *>(kForm), &list, nullptr, &status), 0);
    // Fifteen characters that differ from the merge's id show that lastId was replaced by the new
    // entry's id and is not left over from the earlier call.
    EXPECT_EQ(strlen(s->lastId), 15u);
    EXPECT_STRNE(s->lastId, id);
}

TEST_P(EntryE2E, EarlyReturnsSendNothing) {
    Open();
    // Counts the calls of all procedures logged so far, including those made while opening the
    // session, so the same count at the end means that none of the calls below reached the server.
    int before = server.CountCalls({"proc="});
    ZQEntryIdList none = {0, nullptr};
    // Starts with a false count of 5 over a null list so that the clearing of the count can be
    // seen.
    ZQFieldValueList out = {5, nullptr};
    ZQFieldValueStruct f = Char(8, "x");
    ZQFieldValueList list = {1, &f};
    ZQEntryIdType entry = "000000000000001";
    ZQEntryIdList one = {1, &entry};

    // Status list missing: 4, and the output count is still cleared.
    EXPECT_EQ(ZQGetEntry(&control, const_cast<char *>(kForm), &one, nullptr, &out, nullptr), 4);
    EXPECT_EQ(out.numItems, 0u);
    // Nothing to get or set.
    Reset();
    EXPECT_EQ(ZQGetEntry(&control, const_cast<char *>(kForm), &none, nullptr, &out, &status), 0);
    EXPECT_EQ(ZQSetEntry(&control, const_cast<char *>(kForm), &one, nullptr, 0, 0, &status), 0);
    EXPECT_EQ(ZQSetEntry(&control, const_cast<char *>(kForm), &none, &list, 0, 0, &status), 0);
    // An empty set is a no-op even without a session.
    ZQControlStruct stranger = control;
    // A copy of the valid control struct with another session id, so that the session lookup is
    // the only thing that can fail.
    stranger.sessionId = 0x5a5a;
    ZQFieldValueList empty = {0, nullptr};
    EXPECT_EQ(ZQSetEntry(&stranger, const_cast<char *>(kForm), &one, &empty, 0, 0, &status), 0);
    EXPECT_EQ(status.numItems, 0u);
    // No session: 3 with 161; a status list holding items is emptied first.
    EXPECT_EQ(ZQDeleteEntry(&stranger, const_cast<char *>(kForm), &one, 0, &status), 3);
    EXPECT_TRUE(Has(161));
    // Copying the struct copies the pointer to the items. The next call resets status without
    // freeing them, so this copy is the only way left to release them.
    ZQStatusList held = status;  // emptied by the next call, never released by it
    EXPECT_EQ(ZQGetEntry(&control, nullptr, &one, nullptr, &out, &status), 2);
    EXPECT_FALSE(Has(161));
    FreeZQStatusList(&held, FALSE);
    Reset();
    EXPECT_EQ(
        ZQMergeEntry(&control, const_cast<char *>(kForm), &list, 1, nullptr, 2, nullptr, &status),
        2);
    EXPECT_TRUE(Has(233));
    // Covers every step above at once: successes that had nothing to do as well as refusals.
    EXPECT_EQ(server.CountCalls({"proc="}), before);
}

// Runs each test of the suite once per mode, including those defined further down, because
// GoogleTest combines tests and parameters at start-up. The lambda turns the mode's name into the
// end of the test's name, so names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Modes, EntryE2E,
                         ::testing::Values(Mode{"Clear", {"--encrypt-policy", "2"}, false},
                                           Mode{"Encrypted", {}, true}),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace

namespace {

// Walks through the states of a transaction: open, refused second begin, queueing, refused end,
// sending, closed, cancelled, and left open at the end of the session. The counts of procedure
// 134, the request that carries a queue, must stay at 1 from the first sending on.
TEST_P(EntryE2E, BulkTransactionQueuesThenSendsInOneRequest) {
    Open();
    std::string kept = Create({Char(8, "kept")});
    Reset();
    ASSERT_EQ(ZQBeginBulkEntryTransaction(&control, &status), 0);
    // The refused second begin leaves the first transaction open; the calls below are still
    // queued.
    EXPECT_EQ(ZQBeginBulkEntryTransaction(&control, &status), 2);
    EXPECT_TRUE(Has(9710));
    // Taken after the begin calls, so the comparison further down covers only the five queued
    // calls.
    int sent = server.CountCalls({"proc="});
    ZQFieldValueStruct f = Char(8, "queued");
    ZQFieldValueList list = {1, &f};
    ZQEntryIdType newId = {};
    Reset();
    EXPECT_EQ(ZQCreateEntry(&control, const_cast<char *>(kForm), &list, newId, &status), 0);
    EXPECT_EQ(newId[0], '\0');  // known only when the queue is sent
    ZQEntryIdType keptId = {};
    strcpy(keptId, kept.c_str());
    ZQEntryIdList keptList = {1, &keptId};
    EXPECT_EQ(ZQSetEntry(&control, const_cast<char *>(kForm), &keptList, &list, 0, 0, &status), 0);
    // No entry has this id on the fresh server. Its deletion is queued without complaint and fails
    // only when the server runs the queue.
    ZQEntryIdType missing = "000000000009999";
    ZQEntryIdList missingList = {1, &missing};
    EXPECT_EQ(ZQDeleteEntry(&control, const_cast<char *>(kForm), &missingList, 0, &status), 0);
    char doc[] = "<?xml version=\"1.0\"?><e/>", mapping[] = "m";
    char *xmlOut = nullptr;
    EXPECT_EQ(ZQXMLCreateEntry(&control, mapping, doc, mapping, nullptr, &xmlOut, &status), 0);
    EXPECT_EQ(ZQXMLDeleteEntry(&control, mapping, doc, nullptr, nullptr, nullptr, &status), 0);
    EXPECT_EQ(server.CountCalls({"proc="}), sent);  // nothing left the client yet
    // The queue holds the create, the set, the delete and the two XML calls, in that order, and
    // the results below are read by the same positions.
    EXPECT_EQ(GetSessionControlBlockPtr(&control, nullptr)->numBulkEntryCalls, 5u);

    ZQBulkEntryReturnList results = {0, nullptr};
    Reset();
    // An unknown action type is refused with 9712 and keeps the transaction and its queue, which
    // is why the next call can still send all five.
    EXPECT_EQ(ZQEndBulkEntryTransaction(&control, 3, &results, &status), 2);
    EXPECT_TRUE(Has(9712));
    Reset();
    ASSERT_EQ(ZQEndBulkEntryTransaction(&control, 1, &results, &status), 0);
    EXPECT_EQ(Calls("134"), 1);
    ASSERT_EQ(results.numItems, 5u);
    // The results come in queue order, and entryCallType tells which member of the union u is
    // valid for each of them.
    EXPECT_EQ(results.entryReturnList[0].entryCallType, 1u);
    // The XML create's document in the client's encoding; the XML delete's status.
    ASSERT_EQ(results.entryReturnList[3].entryCallType, unsigned{ZQ_BULK_ENTRY_XMLCREATE});
    ASSERT_NE(results.entryReturnList[3].u.xmlCreateEntryReturn.outputDoc, nullptr);
    EXPECT_NE(strstr(results.entryReturnList[3].u.xmlCreateEntryReturn.outputDoc,
                     "encoding=\"utf-8\"?><entry call=\"3\"/>"),
              nullptr)
        << results.entryReturnList[3].u.xmlCreateEntryReturn.outputDoc;
    EXPECT_EQ(results.entryReturnList[4].entryCallType, unsigned{ZQ_BULK_ENTRY_XMLDELETE});
    EXPECT_EQ(results.entryReturnList[4].u.xmlDeleteEntryReturn.numItems, 0u);
    // The create's id, which could not be given when the call was queued, arrives here.
    EXPECT_EQ(strlen(results.entryReturnList[0].u.createEntryReturn.entryId), 15u);
    EXPECT_EQ(results.entryReturnList[1].u.setEntryReturn.numItems, 0u);
    // The deletion that failed reports 302 in its own result, while the transaction as a whole
    // returned 0 and the set queued before it took effect, as the read below confirms.
    ASSERT_EQ(results.entryReturnList[2].u.deleteEntryReturn.numItems, 1u);
    EXPECT_EQ(results.entryReturnList[2].u.deleteEntryReturn.statusList[0].messageNum, 302);
    FreeZQBulkEntryReturnList(&results, FALSE);
    ZQFieldValueList got = {0, nullptr};
    ASSERT_EQ(Get(kept, &got, {8}), 0);
    EXPECT_STREQ(Find(got, 8)->u.charVal, "queued");
    FreeZQFieldValueList(&got, FALSE);

    // The transaction is closed; cancelling throws a queue away unsent.
    Reset();
    EXPECT_EQ(ZQEndBulkEntryTransaction(&control, 1, nullptr, &status), 2);
    EXPECT_TRUE(Has(9711));
    Reset();
    ASSERT_EQ(ZQBeginBulkEntryTransaction(&control, &status), 0);
    EXPECT_EQ(ZQCreateEntry(&control, const_cast<char *>(kForm), &list, nullptr, &status), 0);
    // Action type 2 drops the queue, so the count of 134 does not move.
    EXPECT_EQ(ZQEndBulkEntryTransaction(&control, 2, nullptr, &status), 0);
    EXPECT_EQ(Calls("134"), 1);
    // The single call of procedure 3 is the create made before the transaction; queued creates do
    // not travel as calls of their own.
    EXPECT_EQ(Calls("3"), 1);

    // A session that ends with a transaction open releases its queue (LeakSanitizer checks).
    Reset();
    ASSERT_EQ(ZQBeginBulkEntryTransaction(&control, &status), 0);
    EXPECT_EQ(ZQCreateEntry(&control, const_cast<char *>(kForm), &list, nullptr, &status), 0);
    EXPECT_EQ(ZQTermination(&control, &status), 0);
    EXPECT_EQ(Calls("134"), 1);
}

}  // namespace

namespace {

ZQFieldValueStruct Real(ZQInternalId id, double value) {
    ZQFieldValueStruct f = {};
    f.fieldId = id;
    f.value.dataType = ZQ_DATA_TYPE_REAL;
    f.value.u.realVal = value;
    return f;
}

// operand tag 1 (field) against tag 2 (integer value).
struct RelOp {
    ZQRelOpStruct op = {};
    ZQQualifierStruct q = {};
    // Builds a comparison of a field with an integer. As the tests use it, operation 1 matches
    // equal values, 3 greater or equal and 4 less.
    RelOp(unsigned operation, ZQInternalId field, int value) {
        op.operation = operation;
        op.operandLeft.tag = ZQ_FIELD;
        op.operandLeft.u.fieldId = field;
        op.operandRight.tag = ZQ_VALUE;
        op.operandRight.u.value.dataType = ZQ_DATA_TYPE_INTEGER;
        op.operandRight.u.value.u.intVal = value;
        q.operation = ZQ_COND_OP_REL_OP;
        // The qualifier points at the op inside the same object. A copied RelOp would still point
        // into the one it was copied from, so use the object in place and keep it alive until the
        // query returns.
        q.u.relOp = &op;
    }
};

// Thirty entries carry i in field 7, "item i" in field 8 and i + 0.25 in field 9, so a row can be
// checked by arithmetic. The qualifier selects the ten rows from 10 to 19.
TEST_P(EntryE2E, ListQueriesEvaluateSortAndArriveInChunks) {
    Open();
    for (int i = 0; i < 30; ++i) {
        std::string text = "item " + std::to_string(i);
        Create({Int(7, i), Char(8, text.c_str()), Real(9, i + 0.25)});
    }
    // 10 <= field 7 < 20, descending by field 7.
    RelOp low(3, 7, 10), high(4, 7, 20);
    ZQQualifierStruct both = {};
    both.operation = ZQ_COND_OP_AND;
    // The qualifier tree is linked by pointers to low and high, so both must live as long as the
    // queries that use it.
    both.u.andor.operandLeft = &low.q;
    both.u.andor.operandRight = &high.q;
    // The 2 sorts descending, so the row with 19 comes first; the statistics test uses 1 for
    // ascending order.
    ZQSortStruct order = {7, 2};
    ZQSortList sort = {1, &order};
    ZQEntryListFieldStruct shown = {8, 10, " "};
    ZQEntryListFieldList fields = {1, &shown};
    // Set directly in the session record to make the server split the answer. It stays in force
    // for the later queries of this test as well.
    GetSessionControlBlockPtr(&control, nullptr)->chunkResponseSize = 60;

    ZQEntryListList list = {0, nullptr};
    unsigned int matches = 0;
    Reset();
    ASSERT_EQ(ZQGetListEntry(&control, const_cast<char *>(kForm), &both, &fields, &sort, 0, 0,
                             FALSE, &list, &matches, &status),
              0);
    ASSERT_EQ(list.numItems, 10u);
    // The total must survive the later chunks: adding or overwriting with their 0 would show up
    // here.
    EXPECT_EQ(matches, 10u);  // from the first chunk; the later ones carry 0
    EXPECT_STREQ(list.entryList[0].shortDesc, "item 19");
    EXPECT_STREQ(list.entryList[9].shortDesc, "item 10");
    EXPECT_EQ(list.entryList[0].entryId.numItems, 1u);
    EXPECT_GT(Calls("5"), 2);  // several chunks
    FreeZQEntryListList(&list, FALSE);

    // With fields: the serialized list in pieces, joined and decoded; no count asked.
    ZQEntryListFieldStruct columns[] = {{1, 15, " "}, {7, 5, " "}, {8, 10, " "}, {9, 8, " "}};
    ZQEntryListFieldList withFields = {4, columns};
    ZQEntryListFieldValueList values = {0, nullptr};
    Reset();
    // The 2 skips rows and the 5 limits them: of 19, 18, 17 and so on, the answer starts at 17 and
    // holds five rows.
    ASSERT_EQ(ZQGetListEntryWithFields(&control, const_cast<char *>(kForm), &both, &withFields,
                                       &sort, 2, 5, FALSE, &values, nullptr, &status),
              0)
        << Messages(status);
    ASSERT_EQ(values.numItems, 5u);
    const ZQFieldValueList *first = values.entryList[0].entryValues;
    ASSERT_EQ(first->numItems, 4u);
    // The first column is field 1, so its value must equal the id given separately for the same
    // row.
    EXPECT_STREQ(first->fieldValueList[0].value.u.charVal,
                 values.entryList[0].entryId.entryIdList[0]);
    EXPECT_EQ(first->fieldValueList[1].value.u.intVal, 17);
    EXPECT_STREQ(first->fieldValueList[2].value.u.charVal, "item 17");
    // A fraction of 0.25 has an exact binary form, so the value can be compared without a
    // tolerance.
    EXPECT_DOUBLE_EQ(first->fieldValueList[3].value.u.realVal, 17.25);
    // Without a place for the match count, the session still keeps the number of rows returned,
    // here the limit of 5 and not the 10 matches.
    EXPECT_EQ(GetSessionControlBlockPtr(&control, nullptr)->lastCount, 5);
    EXPECT_GT(Calls("73"), 1);
    FreeZQEntryListFieldValueList(&values, FALSE);

    // The first match alone.
    Reset();
    ASSERT_EQ(ZQGetOneEntryWithFields(&control, const_cast<char *>(kForm), &both, &withFields,
                                      &sort, FALSE, &values, &matches, &status),
              0);
    // One row comes back while the count still covers all ten matches.
    ASSERT_EQ(values.numItems, 1u);
    EXPECT_EQ(matches, 10u);
    FreeZQEntryListFieldValueList(&values, FALSE);

    // Nothing matches: an empty list, and the query still completes.
    RelOp none(1, 7, 1000);
    Reset();
    ASSERT_EQ(ZQGetListEntryWithFields(&control, const_cast<char *>(kForm), &none.q, &withFields,
                                       nullptr, 0, 0, FALSE, &values, &matches, &status),
              0);
    EXPECT_EQ(values.numItems, 0u);
    EXPECT_EQ(matches, 0u);

    // A chunk the server refuses ends the query with its messages and hands out nothing.
    server.SetControl("status,proc=73,num=8950,type=2,count=1\n");
    // Remembered to show that a failed query leaves the count of the last successful one alone.
    int32_t lastCount = GetSessionControlBlockPtr(&control, nullptr)->lastCount;
    Reset();
    EXPECT_EQ(ZQGetListEntryWithFields(&control, const_cast<char *>(kForm), &both, &withFields,
                                       &sort, 0, 0, FALSE, &values, &matches, &status),
              2);
    EXPECT_TRUE(Has(8950));
    EXPECT_EQ(values.numItems, 0u);
    EXPECT_EQ(GetSessionControlBlockPtr(&control, nullptr)->lastCount, lastCount);
    // Clears the script so that it cannot affect the calls that follow.
    server.SetControl("");

    // No place for the answer: 105 before anything is sent.
    int before = server.CountCalls({"proc="});
    Reset();
    EXPECT_EQ(ZQGetListEntry(&control, const_cast<char *>(kForm), nullptr, nullptr, nullptr, 0, 0,
                             FALSE, nullptr, nullptr, &status),
              2);
    EXPECT_TRUE(Has(105));
    EXPECT_EQ(server.CountCalls({"proc="}), before);
}

// Several entries by id in small chunks: entries continued across chunks, character values cut
// in two and joined again, a missing entry flagged, an attachment inflated.
TEST_P(EntryE2E, MultipleEntriesArriveInChunksAndAreJoined) {
    // Five entries have texts of 40, 77, 114, 151 and 188 characters, and entry 3 also has an
    // attachment. The different lengths make the joins fall at different places, and a piece
    // joined to the wrong entry would change its text.
    Open();
    std::string contents = Repeated(3000);
    ZQAttachStruct attach = {};
    attach.name = const_cast<char *>("log.txt");
    attach.loc.locType = ZQ_LOC_BUFFER;
    attach.loc.u.buf.bufSize = static_cast<ZQULong32>(contents.size());
    attach.loc.u.buf.buffer = reinterpret_cast<unsigned char *>(contents.data());
    std::vector<std::string> texts, ids;
    for (int i = 0; i < 5; ++i) texts.push_back(Repeated(40 + 37 * i));
    for (int i = 0; i < 5; ++i) {
        std::vector<ZQFieldValueStruct> values = {Int(7, i), Char(8, texts[i].c_str())};
        if (i == 3) values.push_back(Attach(536870920, &attach));
        ids.push_back(Create(values));
    }
    // The id without an entry stands in the middle, so the answer must keep its place and not move
    // the later entries up.
    std::vector<std::string> asked = {ids[0], ids[1], "000000000009999", ids[2], ids[3], ids[4]};
    // Sized once and never grown, because the lists below keep pointers to its elements and a
    // reallocation would leave them dangling.
    std::vector<ZQEntryIdType> idBuf(asked.size());
    std::vector<ZQEntryIdList> lists;
    for (size_t i = 0; i < asked.size(); ++i) {
        memset(idBuf[i], 0, sizeof idBuf[i]);
        strncpy(idBuf[i], asked[i].c_str(), ZQ_MAX_ENTRYID_SIZE);
        lists.push_back({1, &idBuf[i]});
    }
    ZQEntryIdListList entryIds = {static_cast<unsigned>(lists.size()), lists.data()};
    ZQInternalId wanted[] = {7, 8, 536870920};
    ZQInternalIdList idList = {3, wanted};

    // Runs the same request without a chunk size and with two small ones; the joined result must
    // be identical. The value 23 is below the length of even the shortest text.
    for (int size : {0, 50, 23}) {
        SCOPED_TRACE("chunk size " + std::to_string(size));
        GetSessionControlBlockPtr(&control, nullptr)->chunkResponseSize = size;
        int before = Calls("67");
        ZQBooleanList exist = {0, nullptr};
        ZQFieldValueListList values = {0, nullptr};
        Reset();
        ASSERT_EQ(ZQGetMultipleEntries(&control, const_cast<char *>(kForm), &entryIds, &idList,
                                       &exist, &values, &status),
                  0)
            << Messages(status);
        ASSERT_EQ(exist.numItems, 6u);
        ASSERT_EQ(values.numItems, 6u);
        // Only a positive size must lead to more than five requests; for 0 the number of requests
        // is not checked.
        if (size > 0) {
            EXPECT_GT(Calls("67") - before, 5);
        }
        for (size_t e = 0; e < asked.size(); ++e) {
            const ZQFieldValueList &got = values.valueListList[e];
            if (e == 2) {
                EXPECT_FALSE(exist.booleanList[e]);
                EXPECT_EQ(got.numItems, 0u);
                continue;
            }
            // Turns the position in the request into the number of the created entry by stepping
            // over the absent one: positions 0, 1, 3, 4 and 5 give entries 0, 1, 2, 3 and 4.
            size_t i = e < 2 ? e : e - 1;
            EXPECT_TRUE(exist.booleanList[e]);
            ASSERT_EQ(got.numItems, i == 3 ? 3u : 2u) << "entry " << e;
            EXPECT_EQ(Find(got, 7)->u.intVal, static_cast<int>(i));
            EXPECT_EQ(std::string(Find(got, 8)->u.charVal), texts[i]);
            if (i == 3) {
                EXPECT_EQ(AttachBytes(Find(got, 536870920)), contents);
            }
        }
        // All six ids count here, including the one that has no entry.
        EXPECT_EQ(GetSessionControlBlockPtr(&control, nullptr)->lastCount, 6);
        FreeZQBooleanList(&exist, FALSE);
        FreeZQFieldValueListList(&values, FALSE);
    }

    // Only the flags: no values asked for, none sent.
    ZQBooleanList exist = {0, nullptr};
    // A null values list asks for the flags alone; position 2 is still the absent entry.
    Reset();
    ASSERT_EQ(ZQGetMultipleEntries(&control, const_cast<char *>(kForm), &entryIds, &idList, &exist,
                                   nullptr, &status),
              0);
    ASSERT_EQ(exist.numItems, 6u);
    EXPECT_FALSE(exist.booleanList[2]);
    EXPECT_TRUE(exist.booleanList[5]);
    FreeZQBooleanList(&exist, FALSE);

    // A refused chunk hands out nothing.
    server.SetControl("status,proc=67,num=8950,type=2,count=1\n");
    // This list only has to stay empty, as the refused request must not hand out the parts it may
    // have collected.
    ZQFieldValueListList values = {0, nullptr};
    Reset();
    EXPECT_EQ(ZQGetMultipleEntries(&control, const_cast<char *>(kForm), &entryIds, &idList, nullptr,
                                   &values, &status),
              2);
    EXPECT_TRUE(Has(8950));
    EXPECT_EQ(values.numItems, 0u);
    server.SetControl("");

    // No entry id: 0 at once, nothing sent; a bad entry id: refused before sending.
    int before = server.CountCalls({"proc="});
    ZQEntryIdListList none = {0, nullptr};
    Reset();
    EXPECT_EQ(ZQGetMultipleEntries(&control, const_cast<char *>(kForm), &none, nullptr, nullptr,
                                   &values, &status),
              0);
    // An outer list with one empty id list is an error, unlike the empty outer list above, which
    // counts as nothing to do.
    ZQEntryIdList empty = {0, nullptr};
    ZQEntryIdListList bad = {1, &empty};
    Reset();
    EXPECT_GE(ZQGetMultipleEntries(&control, const_cast<char *>(kForm), &bad, nullptr, nullptr,
                                   &values, &status),
              2);
    EXPECT_EQ(server.CountCalls({"proc="}), before);
}

}  // namespace

namespace {

// Field 7 runs from 0 to 6 and field 8 says whether it is even or odd. This gives seven rows for
// the blocks and two groups with known sums for the statistics.
TEST_P(EntryE2E, EntryBlocksAndStatistics) {
    Open();
    for (int i = 0; i < 7; ++i) {
        std::string text = i % 2 ? "odd" : "even";
        Create({Int(7, i), Char(8, text.c_str())});
    }
    ZQEntryListFieldStruct columns[] = {{7, 5, " "}, {8, 10, " "}};
    ZQEntryListFieldList fields = {2, columns};
    ZQSortStruct order = {7, 1};
    ZQSortList sort = {1, &order};
    ZQEntryBlockList blocks = {0, nullptr};
    unsigned int rows = 0, matches = 0;
    Reset();
    // The 3 is the number of rows per block: seven rows in ascending order make blocks of 3, 3 and
    // 1.
    ASSERT_EQ(ZQGetListEntryBlocks(&control, const_cast<char *>(kForm), nullptr, &fields, &sort, 3,
                                   0, 0, FALSE, &blocks, &rows, &matches, &status),
              0)
        << Messages(status);
    EXPECT_EQ(rows, 7u);
    EXPECT_EQ(matches, 7u);
    ASSERT_EQ(blocks.numItems, 3u);
    ZQEntryListFieldValueList list = {0, nullptr};
    for (int round = 0; round < 2; ++round) {  // a block decodes any number of times
        ASSERT_EQ(ZQGetEntryBlock(&blocks, 2, &list, &status), 0) << Messages(status);
        // Blocks count from 0, so block 2 is the last one and holds the single remaining row,
        // whose field 7 is 6.
        ASSERT_EQ(list.numItems, 1u);
        EXPECT_EQ(list.entryList[0].entryValues->fieldValueList[0].value.u.intVal, 6);
        FreeZQEntryListFieldValueList(&list, FALSE);
    }
    ASSERT_EQ(ZQGetEntryBlock(&blocks, 0, &list, &status), 0);
    EXPECT_EQ(list.numItems, 3u);
    // Block 0 holds the rows 0, 1 and 2, so its second row is the odd one.
    EXPECT_STREQ(list.entryList[1].entryValues->fieldValueList[1].value.u.charVal, "odd");
    FreeZQEntryListFieldValueList(&list, FALSE);
    // The index just past the last block gives 441, as does any index into an empty list, while a
    // null list gives 442.
    EXPECT_EQ(ZQGetEntryBlock(&blocks, 3, &list, &status), 2);
    EXPECT_TRUE(Has(441));
    ZQEntryBlockList empty = {0, nullptr};
    Reset();
    EXPECT_EQ(ZQGetEntryBlock(&empty, 0, &list, &status), 2);
    EXPECT_TRUE(Has(441));
    Reset();
    EXPECT_EQ(ZQGetEntryBlock(nullptr, 0, &list, &status), 2);
    EXPECT_TRUE(Has(442));
    FreeZQEntryBlockList(&blocks, FALSE);
    Reset();
    // Without a count asked for, the session keeps the rows returned.
    ASSERT_EQ(ZQGetListEntryBlocks(&control, const_cast<char *>(kForm), nullptr, &fields, &sort, 3,
                                   0, 4, FALSE, &blocks, nullptr, nullptr, &status),
              0);
    // The limit of 4 cuts the seven matches, and the session keeps the 4.
    EXPECT_EQ(GetSessionControlBlockPtr(&control, nullptr)->lastCount, 4);
    FreeZQEntryBlockList(&blocks, FALSE);
    Reset();
    EXPECT_EQ(ZQGetListEntryBlocks(&control, const_cast<char *>(kForm), nullptr, &fields, &sort, 3,
                                   0, 4, FALSE, nullptr, nullptr, nullptr, &status),
              2);
    EXPECT_TRUE(Has(105));

    // Sum of field 7 grouped by field 8: even 0+2+4+6, odd 1+3+5.
    ZQFieldValueOrArithStruct target = {};
    target.tag = ZQ_FIELD;
    target.u.fieldId = 7;
    ZQInternalId by = 8;
    ZQInternalIdList groupBy = {1, &by};
    ZQStatisticsResultList results = {0, nullptr};
    Reset();
    // Statistic 2 is the sum. It comes back as a real although field 7 holds integers, so the
    // results below are read from realVal.
    ASSERT_EQ(ZQGetEntryStatistics(&control, const_cast<char *>(kForm), nullptr, &target, 2,
                                   &groupBy, &results, &status),
              0)
        << Messages(status);
    ASSERT_EQ(results.numItems, 2u);
    EXPECT_STREQ(results.resultList[0].groupByValues.valueList[0].u.charVal, "even");
    EXPECT_DOUBLE_EQ(results.resultList[0].result.u.realVal, 12.0);
    EXPECT_DOUBLE_EQ(results.resultList[1].result.u.realVal, 9.0);
    FreeZQStatisticsResultList(&results, FALSE);
    // A count with no target (tag 0 travels as none) and no grouping.
    ZQFieldValueOrArithStruct none = {};
    Reset();
    ASSERT_EQ(ZQGetEntryStatistics(&control, const_cast<char *>(kForm), nullptr, &none, 1, nullptr,
                                   &results, &status),
              0);
    ASSERT_EQ(results.numItems, 1u);
    // Statistic 1 counts entries and gives an integer, here all seven, in a single result because
    // nothing is grouped.
    EXPECT_EQ(results.resultList[0].result.u.intVal, 7);
    FreeZQStatisticsResultList(&results, FALSE);
    int sent = Calls("6");
    // Tries a statistic below and one above the accepted codes; both must be refused with 126
    // before sending, which the unchanged call count confirms.
    for (unsigned statistic : {0u, 6u}) {
        Reset();
        EXPECT_EQ(ZQGetEntryStatistics(&control, const_cast<char *>(kForm), nullptr, &target,
                                       statistic, nullptr, &results, &status),
                  2);
        EXPECT_TRUE(Has(126));
    }
    EXPECT_EQ(Calls("6"), sent);
}

}  // namespace

namespace {

// Reads the whole file as it is at this moment. A file that cannot be opened gives an empty string
// and not an error.
std::string FileText(const std::string &path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Counts places where the text occurs, also inside longer words. The names searched for start with
// ZQ, so "ZQGetEntry" is not found within "ZQSetGetEntry".
int Occurrences(const std::string &text, const std::string &what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// With the recorder on: a call that fails its checks writes nothing, a call writes one command
// entry and one result block, and a queued call and the end of its transaction are recorded.
TEST_P(EntryE2E, RecordedCallsWriteOneEntryEachAndFailedChecksNothing) {
    // Starts the server and opens the session by hand because the fixture's Open has no way to
    // pass the recorder's files.
    ASSERT_TRUE(server.Start(GetParam().options)) << server.error();
    zqtest::RecorderFiles files;
    // An empty name means the folder could not be made. It would also make OpenSessionOn open a
    // session without the recorder, so the test must stop here.
    ASSERT_FALSE(files.cmd.empty());
    const std::string &cmd = files.cmd, &res = files.res;
    ASSERT_TRUE(zqtest::OpenSessionOn(server, "Demo", &control, &status, cmd, res));

    ZQFieldValueStruct f = Char(8, "recorded");
    ZQFieldValueList list = {1, &f};
    ZQEntryIdType id = {};
    EXPECT_EQ(ZQCreateEntry(&control, nullptr, &list, id, &status), 2);  // no form name
    Reset();
    EXPECT_EQ(ZQMergeEntry(&control, const_cast<char *>(kForm), &list, 1, nullptr, 5, id, &status),
              2);
    Reset();
    // The files are read while the session is open, so this relies on the recorder having written
    // its entries by the time a call returns.
    EXPECT_EQ(Occurrences(FileText(cmd), "ZQCreateEntry"), 0);
    EXPECT_EQ(Occurrences(FileText(cmd), "ZQMergeEntry"), 0);
    ASSERT_EQ(ZQCreateEntry(&control, const_cast<char *>(kForm), &list, id, &status), 0);
    Reset();
    ZQEntryIdList entry = {1, &id};
    ZQFieldValueList got = {0, nullptr};
    ASSERT_EQ(ZQGetEntry(&control, const_cast<char *>(kForm), &entry, nullptr, &got, &status), 0);
    FreeZQFieldValueList(&got, FALSE);
    Reset();
    ZQEntryIdListList entries = {1, &entry};
    ZQBooleanList exist = {0, nullptr};
    ZQFieldValueListList gotMany = {0, nullptr};
    ASSERT_EQ(ZQGetMultipleEntries(&control, const_cast<char *>(kForm), &entries, nullptr, &exist,
                                   &gotMany, &status),
              0);
    FreeZQBooleanList(&exist, FALSE);
    FreeZQFieldValueListList(&gotMany, FALSE);
    Reset();
    ASSERT_EQ(ZQBeginBulkEntryTransaction(&control, &status), 0);
    // This delete is only queued, yet it must appear in the command file like a call that was
    // sent.
    ASSERT_EQ(ZQDeleteEntry(&control, const_cast<char *>(kForm), &entry, 0, &status), 0);
    ASSERT_EQ(ZQEndBulkEntryTransaction(&control, 1, nullptr, &status), 0);
    Reset();
    std::string commands = FileText(cmd), results = FileText(res);
    EXPECT_EQ(Occurrences(commands, "ZQCreateEntry"), 1);
    EXPECT_EQ(Occurrences(commands, "ZQGetEntry"), 1);
    EXPECT_EQ(Occurrences(commands, "ZQDeleteEntry"), 1);
    EXPECT_EQ(Occurrences(commands, "ZQEndBulkEntryTransaction"), 1);
    EXPECT_EQ(Occurrences(results, "ZQCreateEntry results"), 1);
    EXPECT_EQ(Occurrences(results, "ZQGetEntry results"), 1);
    EXPECT_EQ(Occurrences(commands, "ZQGetMultipleEntries"), 1);
    EXPECT_EQ(Occurrences(results, "ZQGetMultipleEntries results"), 1);
    EXPECT_NE(results.find("Exists?:"), std::string::npos);
    EXPECT_NE(results.find(id), std::string::npos);          // the new id printed
    EXPECT_NE(results.find("recorded"), std::string::npos);  // the field values got back
    // Ends the session before files goes out of scope, since its destructor deletes the recorder's
    // files and runs before TearDown. Zeroing control then keeps TearDown from ending the session
    // again.
    ZQTermination(&control, &status);
    memset(&control, 0, sizeof control);
    Reset();
}

// Every end of a bulk transaction is recorded in both files, with its outcome in the result
// block: a replay that missed a cancel, an empty end or an end without a transaction would keep
// its transaction open and queue every later change for good. Only the call that sends the
// queue reaches the server.
TEST_P(EntryE2E, EveryEndOfABulkTransactionIsRecorded) {
    ASSERT_TRUE(server.Start(GetParam().options)) << server.error();
    zqtest::RecorderFiles files;
    ASSERT_FALSE(files.cmd.empty());
    const std::string &cmd = files.cmd, &res = files.res;
    ASSERT_TRUE(zqtest::OpenSessionOn(server, "Demo", &control, &status, cmd, res));
    // A result block starts with an empty line and the call's name; the return code's word follows
    // directly, so the cases append it.
    const std::string header = "\n   ZQEndBulkEntryTransaction results\nReturn Code: ";
    // Builds the start of the block for a refused end, stopping before the message text so that
    // the check does not depend on its wording.
    auto refused = [&](const char *number) {
        return header + "ERROR\nStatus List: 1 items\nStatus Struct:\n   Message type: ERROR\n" +
               "   Message number: " + number + "\n";
    };
    // The closed column describes the state after the call. It is therefore true for the row
    // without a transaction as well, where there was none to close.
    struct Case {
        const char *what;
        bool open;    // a transaction is open when the end is called
        bool queued;  // a create waits in its queue
        unsigned actionType;
        int rc;
        std::string result;  // the result block, up to the text of its message
        bool closed;         // the end closes the transaction
    } cases[] = {
        {"cancel", true, true, 2, 0, header + "OK\nStatus List: 0 items\n", true},
        {"empty end", true, false, 1, 0, header + "OK\nStatus List: 0 items\n", true},
        {"no transaction", false, false, 1, 2, refused("9711"), true},
        {"bad action type", true, true, 3, 2, refused("9712"), false},
    };
    ZQFieldValueStruct f = Char(8, "never sent");
    ZQFieldValueList list = {1, &f};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.open) {
            ASSERT_EQ(ZQBeginBulkEntryTransaction(&control, &status), 0);
        }
        if (c.queued) {
            ASSERT_EQ(ZQCreateEntry(&control, const_cast<char *>(kForm), &list, nullptr, &status),
                      0);
        }
        Reset();
        // The begin and the queued create have already written their own entries, so the sizes
        // taken here let the checks look only at what the end adds.
        size_t commandsBefore = FileText(cmd).size(), resultsBefore = FileText(res).size();
        EXPECT_EQ(ZQEndBulkEntryTransaction(&control, c.actionType, nullptr, &status), c.rc);
        // The command entry must match exactly: three comment lines, the short command name and
        // the action type, so a cancel ends in "ebet" and "2" on lines of their own.
        EXPECT_EQ(
            FileText(cmd).substr(commandsBefore),
            "#\n# ZQEndBulkEntryTransaction\n#\nebet\n" + std::to_string(c.actionType) + "\n");
        std::string results = FileText(res).substr(resultsBefore);
        // Searching backwards from position 0 can match only at the start, which makes this a test
        // for a prefix.
        EXPECT_EQ(results.rfind(c.result, 0), 0u) << results;
        EXPECT_EQ(GetSessionControlBlockPtr(&control, nullptr)->isBulkEntryTxnActive == FALSE,
                  c.closed);
        Reset();
        // A refused end leaves its transaction open. Cancelling it here keeps the next row,
        // wherever the table places it, from starting inside an old transaction.
        if (!c.closed) {
            EXPECT_EQ(ZQEndBulkEntryTransaction(&control, 2, nullptr, &status), 0);
            Reset();
        }
    }
    // Holds for all rows, the empty end included: it returns 0 without a request.
    EXPECT_EQ(Calls("134"), 0);
    ZQTermination(&control, &status);
    memset(&control, 0, sizeof control);
    Reset();
}

}  // namespace

namespace {

// The result block of the one recorded set-get call: from its header to the next block.
std::string SetGetBlock(const std::string &results) {
    size_t at = results.find("   ZQSetGetEntry results\n");
    if (at == std::string::npos) return "";
    size_t next = results.find("\n\n   ", at);
    // Every block header follows an empty line. The first of the two newlines found ends this
    // block's last line and is kept by the + 1; the second belongs to the next block and is left
    // out. Without a next block the rest of the file is returned.
    return results.substr(at, next == std::string::npos ? next : next + 1 - at);
}

// The set-get call is recorded as one call with one result block, which names both parts'
// messages under their headings and prints no field values. A server of protocol 14 or less has
// no set-get procedure: a set, then a get (the recorder is off around both inner calls).
TEST_P(EntryE2E, SetGetIsRecordedOnceWithBothStatusLists) {
    // One server serves both rounds, so its log keeps growing and the calls are compared as
    // differences from counts taken within each round.
    ASSERT_TRUE(server.Start(GetParam().options)) << server.error();
    for (unsigned version : {0u, 14u}) {  // 0: the server's own
        SCOPED_TRACE(version);
        zqtest::RecorderFiles files;
        ASSERT_FALSE(files.cmd.empty());
        const std::string &cmd = files.cmd, &res = files.res;
        ASSERT_TRUE(zqtest::OpenSessionOn(server, "Demo", &control, &status, cmd, res));
        std::string id = Create({Int(7, 1)});
        ZQSessionControlBlock *s = GetSessionControlBlockPtr(&control, nullptr);
        ASSERT_NE(s->connectionPtr[ZQ_QUEUE_FAST], nullptr);
        // Lowers the version noted on the open connection so that the library takes the path for
        // old servers, although the server itself has not changed. It is set after the create,
        // which thus runs the same way in both rounds.
        if (version != 0) s->connectionPtr[ZQ_QUEUE_FAST]->protocolVersion = version;

        ZQEntryIdType entry = {};
        strcpy(entry, id.c_str());
        ZQEntryIdList entryId = {1, &entry};
        ZQFieldValueStruct change = Int(7, 2);
        ZQFieldValueList changes = {1, &change};
        ZQInternalId wanted = 7;
        ZQInternalIdList idList = {1, &wanted};
        ZQFieldValueList got = {0, nullptr};
        ZQStatusList geStatus = {0, nullptr};
        int setGets = Calls("183"), sets = Calls("2"), gets = Calls("1");
        int rc = ZQSetGetEntry(&control, const_cast<char *>(kForm), &entryId, &changes, 0, 0,
                               &idList, &got, &status, &geStatus);
        ASSERT_EQ(rc, 0) << Messages(status);
        // In round 0 only procedure 183 may be called, and in round 14 only procedures 2 and 1,
        // once each.
        EXPECT_EQ(Calls("183") - setGets, version ? 0 : 1);
        EXPECT_EQ(Calls("2") - sets, version ? 1 : 0);
        EXPECT_EQ(Calls("1") - gets, version ? 1 : 0);
        ASSERT_EQ(got.numItems, 1u);
        EXPECT_EQ(got.fieldValueList[0].value.u.intVal, 2);
        // The inner set and get run with the recorder off, and a flag left off would silently end
        // the recording for the rest of the session.
        EXPECT_TRUE(s->logFlag);  // back on after the inner calls
        FreeZQFieldValueList(&got, FALSE);
        FreeZQStatusList(&geStatus, FALSE);
        std::string commands = FileText(cmd);
        EXPECT_EQ(Occurrences(commands, "ZQSetGetEntry"), 1);
        // The recorder files are new in every round, so any count above 0 here comes from an inner
        // call of this round.
        EXPECT_EQ(Occurrences(commands, "ZQSetEntry"), 0);
        EXPECT_EQ(Occurrences(commands, "ZQGetEntry"), 0);
        std::string results = FileText(res);
        EXPECT_EQ(Occurrences(results, "ZQSetGetEntry results"), 1);
        EXPECT_EQ(SetGetBlock(results),
                  "   ZQSetGetEntry results\nReturn Code: OK\nseStatus\nStatus List: 0 items\n"
                  "geStatus\nStatus List: 0 items\n")
            << results;
        // Ends this round's session while its recorder files still exist, since they are deleted
        // when the loop body ends, and leaves control clean for the next round or for TearDown.
        ZQTermination(&control, &status);
        memset(&control, 0, sizeof control);
        Reset();
    }
}

}  // namespace
