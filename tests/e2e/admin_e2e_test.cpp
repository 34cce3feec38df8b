// End-to-end tests of the administration calls against zqtestd, clear and encrypted: processes,
// full-text settings, statistics, definition texts, signals and the form cache; the time-out a
// settings change waits for; the notices of users and groups read back through the roles of the
// user (its password checked by the server after decryption); application states; alert events,
// registrations and counts; currency ratios; and the early refusals that send nothing. Where the
// server answers from samples, the argument it decoded is read back from its log and compared.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <map>
#include <string>
#include <vector>

#include <zq/zq.h>

#include "api/admin_internal.h"
#include "check/validate.h"
#include "e2e_session.h"
#include "transport/crypto_settings.h"
#include "transport/password_crypt.h"
#include "transport/scrambler.h"
#include "zq_plain.h"
#include "zqtestd_harness.h"

namespace {

// One way of running the whole suite: the options go to the server at its start, and the name
// becomes part of each test's name.
struct Mode {
    const char *name;
    std::vector<std::string> options;
    bool encrypted;
};

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of Mode. Without it a failure would show the parameter as raw bytes.
void PrintTo(const Mode &mode, std::ostream *os) {
    *os << mode.name;
}

using zqtest::Messages;

// Runs the client library against a server process. Open starts the server and then the session; a
// test makes its calls and checks the caller's records, and Argument shows from the server's log
// what was received. TearDown ends the session while the server, a member of the fixture, still
// exists.
class AdminE2E : public ::testing::TestWithParam<Mode> {
  public:  // SetPasswordSettings below drives the fixture
    // Called by the tests rather than from SetUp, so that a test can add server options such as an
    // older protocol version. It returns void because the ASSERT macros leave a function with a
    // plain return.
    void Open(std::vector<std::string> extra = {}) {
        std::vector<std::string> options = GetParam().options;
        options.insert(options.end(), extra.begin(), extra.end());
        ASSERT_TRUE(server.Start(options)) << server.error();
        // The library learns the port from this variable, and the port is known only once the
        // server has started, so the order of these steps matters.
        setenv("ZQTCPPORT", server.PortText().c_str(), 1);
        memset(&control, 0, sizeof control);
        strcpy(control.user, "Demo");
        strcpy(control.server, "127.0.0.1");
        // Below 2 lets notes and warnings pass; 2 is an error. The same bound is used wherever a
        // test does not insist on a code of 0.
        ASSERT_LT(ZQInitialization(&control, &status), 2);
        Reset();
    }
    void TearDown() override {
        Reset();
        // A session id of 0 means that there is nothing to end. A test that terminates its session
        // by itself zeroes the record, so that the session is not ended twice.
        if (control.sessionId) ZQTermination(&control, &status);
        Reset();
        // The environment belongs to the whole process; a port left here would point later tests
        // at a server that is gone.
        unsetenv("ZQTCPPORT");
    }
    // Releases the messages of the call before, so that Has and Messages speak only of the next
    // call. The list is left with no items and a null pointer and can be used again at once.
    void Reset() { FreeZQStatusList(&status, FALSE); }
    bool Has(int number) const {
        for (unsigned i = 0; i < status.numItems; ++i)
            if (status.statusList[i].messageNum == number) return true;
        return false;
    }
    // The code of a call answered from the schema's samples: the type of the sample's worst
    // message, all of which arrive in the caller's list.
    void ExpectSampleCode(int rc) const {
        ASSERT_GT(status.numItems, 0u);
        // Lists are kept in descending order of type, so the first message has the worst type,
        // which is what the call returns.
        EXPECT_EQ(rc, static_cast<int>(status.statusList[0].messageType)) << Messages(status);
    }
    // The blank after the number keeps procedure 10 from matching a line of procedure 100. The
    // count covers the log so far, so tests compare values taken before and after a call.
    int Calls(int proc) const { return server.CountCalls({"proc=" + std::to_string(proc) + " "}); }
    // The last argument of the procedure that the server logged, decoded with the plain routine
    // into *record (released by the caller with xdr_free); false when there is none.
    template <typename T>
    bool Argument(int proc, bool_t (*routine)(XDR *, T *), T *record) {
        return zqtest::LoggedArgument(server, proc, routine, record);
    }
    template <typename T>
    static void Release(bool_t (*routine)(XDR *, T *), T *record) {
        // Decoding allocates the strings and arrays inside the record, so each successful Argument
        // needs one Release with the same routine.
        zqtest::ReleaseArgument(routine, record);
    }

    // Being a member, the server is destroyed after TearDown has run, so the termination there
    // still finds it answering.
    zqtest::TestServer server;
    ZQControlStruct control;
    ZQStatusList status = {0, nullptr};
};

// The two outputs are optional and are asked for by passing a place for them. The third case asks
// for neither, the last gives no command and has to fail before anything is sent.
TEST_P(AdminE2E, ProcessesRunWithTheirOutputsAndACommandIsRequired) {
    Open();
    struct Case {
        const char *command;
        bool wantStatus, wantOutput;
        int rc, message;
    } cases[] = {
        {"echo hello", true, true, 0, 0},
        {"echo hello", false, true, 0, 0},
        {"true", false, false, 0, 0},
        {nullptr, true, true, 2, ZQ_ERROR_BAD_PROCESS},
    };
    for (const Case &c : cases) {
        int returnStatus = -1;
        // Both outputs start with values that the server does not give, so an output that was left
        // untouched shows up in the checks below.
        char *output = reinterpret_cast<char *>(1);
        int before = Calls(61);
        Reset();
        int rc = ZQExecuteProcess(&control, const_cast<char *>(c.command),
                                  c.wantStatus ? &returnStatus : nullptr,
                                  c.wantOutput ? &output : nullptr, &status);
        EXPECT_EQ(rc, c.rc) << Messages(status);
        if (c.rc >= 2) {
            EXPECT_TRUE(Has(c.message));
            // The unchanged count proves that the library itself refused the call and did not pass
            // on a refusal by the server.
            EXPECT_EQ(Calls(61), before) << "refused before sending";
            continue;
        }
        std::string command = c.command;
        if (c.wantStatus) {
            // The test server returns the length of the command as its exit status, so "echo
            // hello" gives 10.
            EXPECT_EQ(returnStatus, static_cast<int>(command.size()));
        }
        if (c.wantOutput) {
            ASSERT_NE(output, nullptr);
            EXPECT_STREQ(output, ("ran: " + command).c_str());
            // The output text belongs to the caller, who releases it with free.
            free(output);
        }
        ZqExecuteProcess12In arg;
        ASSERT_TRUE(Argument(61, zqplain_xdr_ZqExecuteProcess12In, &arg));
        EXPECT_STREQ(arg.command, c.command);
        // The mask tells the server whether an answer is wanted: 1 when either output was asked
        // for, 0 when both places are null, as for "true".
        EXPECT_EQ(arg.mask, (c.wantStatus || c.wantOutput) ? 1u : 0u);
        Release(zqplain_xdr_ZqExecuteProcess12In, &arg);
    }
}

// Writes one setting that is a list and one that is a single value, then asks for both again. The
// two use different members of the same union, so each has to be filled and read according to its
// infoType.
TEST_P(AdminE2E, FullTextSettingsReadBackAsWritten) {
    Open();
    ZQValueStruct words[2] = {};
    words[0].dataType = ZQ_DATA_TYPE_CHAR;
    words[0].u.charVal = const_cast<char *>("the");
    words[1].dataType = ZQ_DATA_TYPE_CHAR;
    words[1].u.charVal = const_cast<char *>("and");
    ZQFullTextInfoStruct items[2] = {};
    items[0].infoType = ZQ_FULLTEXT_INFO_STOP_WORD;
    items[0].u.valueList = {2, words};
    items[1].infoType = 4;  // case-insensitive search
    items[1].u.value.dataType = ZQ_DATA_TYPE_INTEGER;
    items[1].u.value.u.intVal = 1;
    ZQFullTextInfoList settings = {2, items};
    ASSERT_LT(ZQSetFullTextInfo(&control, &settings, &status), 2) << Messages(status);

    unsigned asked[] = {ZQ_FULLTEXT_INFO_STOP_WORD, 4};
    ZQFullTextInfoRequestList request = {2, asked};
    // The count starts wrong on purpose: 7 items with no array. The call has to overwrite it
    // without trusting or releasing what it says.
    ZQFullTextInfoList got = {7, nullptr};
    Reset();
    ASSERT_EQ(ZQGetFullTextInfo(&control, &request, &got, &status), 0) << Messages(status);
    ASSERT_EQ(got.numItems, 2u);
    // The answer comes in the order of the request, which is why the stop words are looked for at
    // index 0 and the other setting at index 1.
    EXPECT_EQ(got.fullTextInfoList[0].infoType, unsigned(ZQ_FULLTEXT_INFO_STOP_WORD));
    ASSERT_EQ(got.fullTextInfoList[0].u.valueList.numItems, 2u);
    EXPECT_STREQ(got.fullTextInfoList[0].u.valueList.valueList[1].u.charVal, "and");
    EXPECT_EQ(got.fullTextInfoList[1].u.value.u.intVal, 1);
    FreeZQFullTextInfoList(&got, FALSE);

    // A place for the answer is required.
    Reset();
    EXPECT_EQ(ZQGetFullTextInfo(&control, &request, nullptr, &status), 2);
    // The request itself is valid here, so the message can only concern the null place for the
    // answer.
    EXPECT_TRUE(Has(ZQ_ERROR_NO_RESULT_LIST));
}

// For these calls the server returns fixed sample records, which say nothing about the request.
// Each block therefore checks the returned code and then decodes the logged argument to see that
// the request arrived as it was given.
TEST_P(AdminE2E, SampleAnsweredCallsSendTheirArguments) {
    Open();
    // Statistics: the sample's list comes back; the request arrives as given.
    unsigned wanted[] = {1, 2};
    ZQServerInfoRequestList request = {2, wanted};
    ZQServerInfoList stats = {0, nullptr};
    // The samples' own messages come back with their answers: the code is theirs.
    ExpectSampleCode(ZQGetServerStatistics(&control, &request, &stats, &status));
    // The contents are the sample's and are not examined, but the list still belongs to the caller
    // and has to be released.
    FreeZQServerInfoList(&stats, FALSE);
    ZqGetServerInfo12In statsArg;
    ASSERT_TRUE(Argument(57, zqplain_xdr_ZqGetServerInfo12In, &statsArg));
    // ASSERT and not EXPECT, since the next line reads index 1 of the array.
    ASSERT_EQ(statsArg.requestList.ZqServerInfoRequestList_len, 2u);
    EXPECT_EQ(statsArg.requestList.ZqServerInfoRequestList_val[1], 2u);
    Release(zqplain_xdr_ZqGetServerInfo12In, &statsArg);

    // The definition text: no text travels as the empty text, a text by its length.
    for (const char *text : {static_cast<const char *>(nullptr), "Text: abc"}) {
        char *buffer = nullptr;
        Reset();
        ExpectSampleCode(XZQGetStructureText(&control, 1, 2, const_cast<char *>("Menu"), 7,
                                             const_cast<char *>(text), &buffer, &status));
        EXPECT_NE(buffer, nullptr);
        free(buffer);
        ZqGetStructureText12In arg;
        ASSERT_TRUE(Argument(58, zqplain_xdr_ZqGetStructureText12In, &arg));
        // A null text arrives with length 0 and "Text: abc" with length 9: the terminator is not
        // counted.
        EXPECT_EQ(arg.Text.Text_len, text ? strlen(text) : 0u);
        EXPECT_STREQ(arg.objName, "Menu");
        EXPECT_EQ(arg.objId, 7);
        Release(zqplain_xdr_ZqGetStructureText12In, &arg);
    }

    // Signals arrive as given.
    ZQSignalStruct signals[] = {{2, const_cast<char *>("HelpDesk")}, {1, nullptr}};
    ZQSignalList signalList = {2, signals};
    Reset();
    ExpectSampleCode(ZQSignal(&control, &signalList, &status));
    ZqSignal12In sigArg;
    ASSERT_TRUE(Argument(100, zqplain_xdr_ZqSignal12In, &sigArg));
    ASSERT_EQ(sigArg.signalList.ZqSignalList9_len, 2u);
    EXPECT_EQ(sigArg.signalList.ZqSignalList9_val[0].signalType, 2u);
    // The second signal has a null argument; the count of 2 above shows that this does not drop it
    // from the list.
    EXPECT_STREQ(sigArg.signalList.ZqSignalList9_val[0].sigArgument, "HelpDesk");
    Release(zqplain_xdr_ZqSignal12In, &sigArg);

    // The form cache: the changed menus and guides arrive as name lists.
    ZQTimestamp formChanged = -1, groups = -1, user = -1;
    int onForm = -1, since = -1;
    // Both lists start with 9 items and no array, so a count below 9 after the call proves that it
    // was replaced.
    ZQNameList menus = {9, nullptr}, guides = {9, nullptr};
    Reset();
    ExpectSampleCode(ZQValidateFormCache(&control, const_cast<char *>("HelpDesk"), 11, 22, 33,
                                         &formChanged, &onForm, &since, &menus, &groups, &user,
                                         &guides, &status));
    // Timestamps start at -1 for the same reason: a value that has not changed would mean that the
    // output was not written.
    EXPECT_NE(formChanged, -1);
    EXPECT_LT(menus.numItems, 9u);
    FreeZQNameList(&menus, FALSE);
    FreeZQNameList(&guides, FALSE);
    ZqValidateFormCache12In cacheArg;
    ASSERT_TRUE(Argument(94, zqplain_xdr_ZqValidateFormCache12In, &cacheArg));
    EXPECT_STREQ(cacheArg.form, "HelpDesk");
    // Three different numbers were passed, 11, 22 and 33, so two that were swapped on the way
    // would be noticed.
    EXPECT_EQ(cacheArg.mostRecentActLink, 11);
    EXPECT_EQ(cacheArg.mostRecentMenu, 22);
    EXPECT_EQ(cacheArg.mostRecentGuide, 33);
    Release(zqplain_xdr_ZqValidateFormCache12In, &cacheArg);
}

// Sets a plain and a prefixed password setting whose texts lie on the caller's stack, after the
// first contact (or, with firstCall, as the session's first call), and gives the two texts the
// server received in the record In of the version (empty when the call did not arrive); the
// caller's list must be neither released nor changed.
template <typename In>
std::vector<std::string> SetPasswordSettings(AdminE2E *t, bool_t (*decode)(XDR *, In *),
                                             bool firstCall = false) {
    // Asking for the character set contacts the server, after which its protocol version is known
    // to the session. With firstCall set this is left out, and the setting call has to find the
    // version by itself.
    if (!firstCall) {
        char charSet[64];
        EXPECT_EQ(ZQGetServerCharSet(&t->control, charSet, &t->status), 0) << "the first contact";
        t->Reset();
    }
    int before = t->Calls(44);
    // These arrays lie on the stack, so a library that released the caller's texts or ciphered
    // them in place would fail here or in the checks after the call.
    char plain[] = "secret", prefixed[] = "dso:pw";
    ZQServerInfoStruct items[2] = {};
    items[0].operation = 151;
    items[1].operation = 152;
    for (auto [item, text] : {std::pair{&items[0], plain}, {&items[1], prefixed}}) {
        item->value.dataType = ZQ_DATA_TYPE_CHAR;
        item->value.u.charVal = text;
    }
    ZQServerInfoList settings = {2, items};
    // The code is not looked at here; whether the call arrived is judged from the server's log,
    // and the caller of this helper prints the status list when it did not.
    ZQSetServerInfo(&t->control, &settings, &t->status);
    // The pointers are compared first and the texts after them: the list must still point to the
    // same arrays, and these must still hold the plain words.
    EXPECT_EQ(items[0].value.u.charVal, plain);
    EXPECT_EQ(items[1].value.u.charVal, prefixed);
    EXPECT_STREQ(plain, "secret");
    EXPECT_STREQ(prefixed, "dso:pw");
    std::vector<std::string> sent;
    In arg;
    // Exactly one new call must be in the log. If none or several are found, or the argument
    // cannot be decoded, the empty vector makes the size check in the test fail.
    if (t->Calls(44) != before + 1 || !t->Argument(44, decode, &arg)) return sent;
    for (unsigned i = 0; i < arg.serverInfoList.ZqServerInfoList_len; ++i)
        sent.push_back(arg.serverInfoList.ZqServerInfoList_val[i].value.ZqValueStruct_u.charVal);
    // The texts were copied into strings above, so the decoded record can be released before they
    // are returned.
    t->Release(decode, &arg);
    return sent;
}

// The two texts of SetPasswordSettings as a server of the version reads them back: below 10
// unscrambled with the fixed seed, from 10 deciphered with the password key.
void ExpectPasswordForm(unsigned version, const std::vector<std::string> &sent) {
    ASSERT_EQ(sent.size(), 2u);
    // The prefix travels in clear and only what follows it is hidden, so the four bytes "dso:" are
    // checked here and skipped below: "dso:pw" is deciphered to "pw".
    ASSERT_EQ(sent[1].substr(0, 4), "dso:");
    ZQBufStruct key = {0, nullptr};
    // The key is needed only from version 10. Below that the buffer stays null, which free at the
    // end accepts.
    if (version >= 10) {
        ASSERT_EQ(ZqGetPasswordKey(&key), 0);
    }
    // Each text is a copy, so deciphering it in place leaves the vector of the caller unchanged.
    for (auto [text, expected] : {std::pair{sent[0], "secret"}, {sent[1].substr(4), "pw"}}) {
        if (version < 10) {
            // The scrambled form has a fixed length of 30 bytes whatever the password; the buffer
            // has one byte more for the terminator.
            ASSERT_EQ(text.size(), 30u);
            char back[31];
            snprintf(back, sizeof back, "%s", text.c_str());
            DecryptPassword(ZQ_SERVER_INFO_LEGACY_SEED, back);
            EXPECT_STREQ(back, expected);
        } else {
            ASSERT_EQ(text.size(), size_t{ZQ_ENCRYPTED_PASSWORD_LEN});
            EXPECT_EQ(DecryptCharPasswordEx(&key, text.data()), 0);
            // The string keeps the length of the cipher text after it is deciphered in place.
            // Comparing through c_str stops at the terminator, where the password ends.
            EXPECT_STREQ(text.c_str(), expected);
        }
    }
    free(key.buffer);
}

// The password settings leave scrambled for a server below protocol version 10.
TEST_P(AdminE2E, PasswordSettingsLeaveTheCallersListAsItWas) {
    // Version 9 lies just below the change of form, and its argument is decoded with the routine
    // of the older record layout.
    Open({"--version", "9"});
    std::vector<std::string> sent = SetPasswordSettings(this, zqplain_xdr_ZqSetServerInfo6In);
    ASSERT_EQ(sent.size(), 2u) << Messages(status);
    ExpectPasswordForm(9, sent);
}

// From protocol version 10 they leave in the version-10 cipher text, which the server deciphers
// with the password key.
TEST_P(AdminE2E, PasswordSettingsLeaveEncipheredForVersionTenAndLater) {
    // Without a version option the server speaks its newest version, 21, and the argument has the
    // newer record layout.
    Open();
    std::vector<std::string> sent = SetPasswordSettings(this, zqplain_xdr_ZqSetServerInfo12In);
    ASSERT_EQ(sent.size(), 2u) << Messages(status);
    ExpectPasswordForm(21, sent);
}

// As the session's first call, before which the server's version reads as the newest, the
// settings still leave in the form of the server's own version, on either side of 10.
TEST_P(AdminE2E, PasswordSettingsAsTheFirstCallTakeTheFormOfTheServersVersion) {
    // The last version with the scrambled form and the first with the cipher text, so a boundary
    // that is off by one is caught.
    const unsigned versions[] = {9, 10};
    for (unsigned version : versions) {
        SCOPED_TRACE(version);
        if (version != versions[0]) TearDown();  // the session of the version before
        Open({"--version", std::to_string(version)});
        // Taken after Open, so that the contact counted later can only come from the setting call.
        int contacts = Calls(36);
        std::vector<std::string> sent =
            SetPasswordSettings(this, zqplain_xdr_ZqSetServerInfo6In, true);
        // Procedure 36 is the exchange that tells the library the server's version. Had it already
        // been made in Open, the test would not cover the first call at all.
        EXPECT_GT(Calls(36), contacts) << "the setting call made the first contact";
        ASSERT_EQ(sent.size(), 2u) << Messages(status);
        // Both versions are decoded with the same record layout, so what differs between the two
        // rounds is the form of the password.
        ExpectPasswordForm(version, sent);
    }
}

// A first contact made by another call of the administration queue (a setting without a
// password) leaves the version found where the next call reads it.
TEST_P(AdminE2E, PasswordSettingsAfterAnotherFirstCallTakeTheFormOfTheServersVersion) {
    Open({"--version", "9"});
    ZQServerInfoStruct item = {};
    // This setting carries no password, so nothing in it depends on the version; its purpose is to
    // make the first contact.
    item.operation = ZQ_SERVER_INFO_MAX_ENTRIES_PER_QUERY;
    item.value.dataType = ZQ_DATA_TYPE_INTEGER;
    item.value.u.intVal = 500;
    ZQServerInfoList list = {1, &item};
    ZQSetServerInfo(&control, &list, &status);
    // Exactly one call must have arrived: with none, the next call would be the first contact
    // again and the test would check the wrong case.
    ASSERT_EQ(Calls(44), 1) << Messages(status);
    Reset();
    // The last argument is true although this is no longer the first call. It keeps the helper
    // from making a contact of its own, which could hide a version that was not kept.
    std::vector<std::string> sent = SetPasswordSettings(this, zqplain_xdr_ZqSetServerInfo6In, true);
    ASSERT_EQ(sent.size(), 2u) << Messages(status);
    ExpectPasswordForm(9, sent);
}

// The ordinary time-out is set to 1 second and the extra-long one to 20, while the server delays
// its answer by 1.5 seconds. A call that waits the ordinary time must report a time-out, one that
// waits longer must not.
TEST_P(AdminE2E, AnUpgradeSettingWaitsTheExtraLongTimeOut) {
    Open();
    ZQValueStruct seconds = {};
    seconds.dataType = ZQ_DATA_TYPE_INTEGER;
    seconds.u.intVal = 1;
    ASSERT_EQ(ZQSetSessionConfiguration(&control, 2, &seconds, &status), 0);
    seconds.u.intVal = 20;
    Reset();
    ASSERT_EQ(ZQSetSessionConfiguration(&control, 4, &seconds, &status), 0);
    // The delay is set after the session has been configured and holds for procedure 44 alone, so
    // other calls are answered at once.
    server.SetControl("delay,proc=44,ms=1500\n");
    struct Case {
        unsigned option;
        bool waits;
    } cases[] = {{355, true}, {357, true}, {5, false}};
    for (const Case &c : cases) {
        ZQServerInfoStruct items[2] = {};
        // The first item is the same ordinary setting in all cases and the deciding one comes
        // second, so the library has to look through the whole list to choose its time-out.
        items[0].operation = 6;
        items[0].value.dataType = ZQ_DATA_TYPE_INTEGER;
        items[1].operation = c.option;
        // Option 357 takes a text and the others an integer, so the data type has to follow the
        // option.
        if (c.option == 357) {
            items[1].value.dataType = ZQ_DATA_TYPE_CHAR;
            items[1].value.u.charVal = const_cast<char *>("Admin");
        } else {
            items[1].value.dataType = ZQ_DATA_TYPE_INTEGER;
        }
        ZQServerInfoList settings = {2, items};
        Reset();
        ZQSetServerInfo(&control, &settings, &status);
        // The answer comes late: only the extra-long time-out sees it.
        EXPECT_EQ(Has(ZQ_ERROR_TIMEOUT_CHANGE), !c.waits) << c.option << ": " << Messages(status);
        // The first case brings the count to 1, the second to 2 and the third to 3. The call that
        // timed out is thus in the log once: it was sent and was not repeated.
        EXPECT_EQ(Calls(44), 1 + static_cast<int>(&c - cases));
    }
}

// The create and delete calls take the name of a server and not a control record, so they run in a
// session of their own. Their effect is seen through the role call, which the test makes in the
// fixture's session.
TEST_P(AdminE2E, UserAndGroupNoticesReadBackThroughTheUsersRoles) {
    Open();
    char *target = const_cast<char *>("127.0.0.1");
    ZQInternalId groupIds[] = {3, 14};
    ZQInternalIdList groups = {2, groupIds};
    ASSERT_EQ(
        ZQCreateUser(target, 0, const_cast<char *>("000000000000042"), const_cast<char *>("Ann"),
                     const_cast<char *>("s3cret"), const_cast<char *>("ann@example.org"), &groups,
                     1, nullptr, nullptr, &status),
        0)
        << Messages(status);
    ZqCreateUser12In userArg;
    ASSERT_TRUE(Argument(90, zqplain_xdr_ZqCreateUser12In, &userArg));
    EXPECT_STREQ(userArg.user, "Ann");
    EXPECT_STREQ(userArg.authAliasString, "") << "absent texts travel empty";
    // The test gives no machine name; the library fills this in by itself.
    EXPECT_STRNE(userArg.sourceMachine, "");
    Release(zqplain_xdr_ZqCreateUser12In, &userArg);
    // The notice's own session meets the server as the notice user.
    EXPECT_GE(server.CountCalls({"proc=36 ", "user=AccessUser "}), 1);

    // The right password and no password at all both succeed, so the check is made only when a
    // password is given. The wrong one brings the server's own error, 9965.
    struct RoleCase {
        const char *password;
        int rc, message;
    } roleCases[] = {
        {"s3cret", 0, 0},
        {"wrong", 2, 9965},
        {nullptr, 0, 0},
    };
    for (const RoleCase &c : roleCases) {
        // The count starts at 5 with no array, so the failing case can show that the call sets it
        // to 0.
        ZQRoleInfoList roles = {5, nullptr};
        Reset();
        int rc = ZQGetListRole(&control, const_cast<char *>("Desk"), const_cast<char *>("Ann"),
                               const_cast<char *>(c.password), &roles, &status);
        EXPECT_EQ(rc, c.rc) << Messages(status);
        if (c.rc >= 2) {
            EXPECT_TRUE(Has(c.message)) << Messages(status);
            EXPECT_EQ(roles.numItems, 0u);
            continue;
        }
        // The two roles are the groups 3 and 14 that the user was created with, in that order. A
        // name is made of the application and the group's id, as in "Desk/14".
        ASSERT_EQ(roles.numItems, 2u);
        EXPECT_EQ(roles.roleList[1].roleId, 14);
        EXPECT_STREQ(roles.roleList[1].roleName, "Desk/14");
        FreeZQRoleInfoList(&roles, FALSE);
        ZqGetListRole12In arg;
        ASSERT_TRUE(Argument(126, zqplain_xdr_ZqGetListRole12In, &arg));
        if (c.password) {
            ASSERT_NE(arg.password, nullptr);
            // The plain password must not appear anywhere in the text that was sent, not even as a
            // part of it. That the server could still read it is shown by the different results of
            // the cases.
            EXPECT_EQ(strstr(arg.password, c.password), nullptr) << "never the plain text";
        } else {
            EXPECT_TRUE(arg.password == nullptr || arg.password[0] == '\0');
        }
        Release(zqplain_xdr_ZqGetListRole12In, &arg);
    }

    // Deleted, the user has no roles; a second delete is refused by the server.
    Reset();
    // The first delete succeeds, which makes the second one an error: 9962 comes from the server,
    // not from a check in the library.
    EXPECT_EQ(ZQDeleteUser(target, 0, nullptr, const_cast<char *>("Ann"), &status), 0);
    Reset();
    EXPECT_EQ(ZQDeleteUser(target, 0, nullptr, const_cast<char *>("Ann"), &status), 2);
    EXPECT_TRUE(Has(9962));
    ZQRoleInfoList roles = {0, nullptr};
    Reset();
    EXPECT_EQ(ZQGetListRole(&control, nullptr, const_cast<char *>("Ann"), nullptr, &roles, &status),
              2);

    // Groups: the parent and overlay travel; a second create of one name is refused.
    Reset();
    ASSERT_EQ(ZQCreateGroup(target, 0, nullptr, const_cast<char *>("Support"), 20, 1, 0,
                            const_cast<char *>("'Status' = 1"), 7, 2, &status),
              0)
        << Messages(status);
    ZqCreateGroup20In groupArg;
    ASSERT_TRUE(Argument(92, zqplain_xdr_ZqCreateGroup20In, &groupArg));
    // The id 20, the parent 7 and the overlay 2 all differ, so values exchanged on the way would
    // be noticed.
    EXPECT_EQ(groupArg.groupId, 20);
    EXPECT_EQ(groupArg.groupParent, 7);
    EXPECT_EQ(groupArg.groupOverlay, 2u);
    EXPECT_STREQ(groupArg.groupQualification, "'Status' = 1");
    Release(zqplain_xdr_ZqCreateGroup20In, &groupArg);
    Reset();
    EXPECT_EQ(ZQCreateGroup(target, 0, nullptr, const_cast<char *>("Support"), 20, 1, 0, nullptr, 0,
                            0, &status),
              2);
    // A message of the server, so this refusal comes after sending, unlike the one for long texts
    // further down.
    EXPECT_TRUE(Has(9963));
    Reset();
    EXPECT_EQ(ZQDeleteGroup(target, 0, nullptr, const_cast<char *>("Support"), &status), 0);
    Reset();
    EXPECT_EQ(ZQDeleteGroup(target, 0, nullptr, const_cast<char *>("Support"), &status), 2);

    // Texts too long for their fields are refused before anything is sent.
    int before = Calls(90);
    Reset();
    // The name is short and the password has 31 characters, so the message can only be about the
    // password.
    EXPECT_EQ(ZQCreateUser(target, 0, nullptr, const_cast<char *>("Bob"),
                           const_cast<char *>("0123456789012345678901234567890"), nullptr, nullptr,
                           0, nullptr, nullptr, &status),
              2);
    EXPECT_TRUE(Has(ZQ_ERROR_NAME_TOO_LONG));
    EXPECT_EQ(Calls(90), before);
    // Without a status list there is no place for a message, so the code alone has to tell of the
    // failure; it is 4, above the types that a list can hold.
    EXPECT_EQ(ZQCreateUser(target, 0, nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr,
                           nullptr, nullptr),
              4);
}

TEST_P(AdminE2E, ApplicationStatesReadBackAndNamesAreBounded) {
    Open();
    ASSERT_EQ(ZQSetApplicationState(&control, const_cast<char *>("Desk"),
                                    const_cast<char *>("Rollout"), &status),
              0)
        << Messages(status);
    // The array starts with a mark, so a call that returned 0 without writing the state would be
    // noticed.
    ZQNameType state = "?";
    Reset();
    ASSERT_EQ(ZQGetApplicationState(&control, const_cast<char *>("Desk"), state, &status), 0);
    EXPECT_STREQ(state, "Rollout");
    ZQNameList states = {0, nullptr};
    Reset();
    ASSERT_EQ(ZQGetListApplicationState(&control, &states, &status), 0);
    // The application's new state is added after three others, so it is found at index 3.
    ASSERT_EQ(states.numItems, 4u);
    EXPECT_STREQ(states.nameList[3], "Rollout");
    FreeZQNameList(&states, FALSE);

    // A state that fills its whole field comes back as its first 254 bytes.
    Reset();
    ASSERT_EQ(ZQGetApplicationState(&control, const_cast<char *>("LongStateApp"), state, &status),
              0);
    EXPECT_EQ(std::string(state), std::string(254, 'S'));

    // Names of 255 bytes or more, passwords over 120 bytes and missing outputs: refused unsent.
    std::string longName(255, 'n'), longPassword(121, 'p'), fits(254, 'n');
    // Stays empty throughout: every call that gets it below is refused before an answer could fill
    // it.
    ZQRoleInfoList roles = {0, nullptr};
    struct Refusal {
        const char *what;
        int message;
        // The call is held as a function so that one loop can clear the status list, make the call
        // and check code and message in the same way for all of them.
        std::function<int()> call;
    } refusals[] = {
        {"set, long application", ZQ_ERROR_NAME_TOO_LONG,
         [&] {
             return ZQSetApplicationState(&control, longName.data(), const_cast<char *>("x"),
                                          &status);
         }},
        {"set, long state", ZQ_ERROR_NAME_TOO_LONG,
         [&] { return ZQSetApplicationState(&control, fits.data(), longName.data(), &status); }},
        {"get, long application", ZQ_ERROR_NAME_TOO_LONG,
         [&] { return ZQGetApplicationState(&control, longName.data(), state, &status); }},
        {"roles, long application", ZQ_ERROR_NAME_TOO_LONG,
         [&] {
             return ZQGetListRole(&control, longName.data(), nullptr, nullptr, &roles, &status);
         }},
        {"roles, long password", ZQ_ERROR_SIZE_RANGE,
         [&] {
             return ZQGetListRole(&control, nullptr, const_cast<char *>("Ann"), longPassword.data(),
                                  &roles, &status);
         }},
        {"roles, no list", ZQ_ERROR_NO_RESULT_LIST,
         [&] { return ZQGetListRole(&control, nullptr, nullptr, nullptr, nullptr, &status); }},
        {"states, no list", ZQ_ERROR_NO_RESULT_LIST,
         [&] { return ZQGetListApplicationState(&control, nullptr, &status); }},
    };
    // The whole log is counted and not a single procedure, so even a first contact made on the way
    // to a refusal would be noticed.
    int before = static_cast<int>(server.LogLines().size());
    for (const Refusal &r : refusals) {
        Reset();
        EXPECT_EQ(r.call(), 2) << r.what;
        EXPECT_TRUE(Has(r.message)) << r.what << ": " << Messages(status);
    }
    EXPECT_EQ(static_cast<int>(server.LogLines().size()), before) << "nothing was sent";

    // The messages and reports of an application come from the server's samples.
    ZQEntryIdList ids = {0, nullptr};
    Reset();
    // The answer is a sample and says nothing about the application "Desk"; only the code and the
    // release of the list are exercised here.
    ExpectSampleCode(ZQGetApplicationMessages(&control, const_cast<char *>("Desk"), &ids, &status));
    FreeZQEntryIdList(&ids, FALSE);
    Reset();
    ExpectSampleCode(ZQGetApplicationReports(&control, const_cast<char *>("Desk"), &ids, &status));
    FreeZQEntryIdList(&ids, FALSE);
}

// Follows one alert through the server: created, read back as an entry of its form, counted, and
// then the registration of a listener on a port, from the first call to its removal.
TEST_P(AdminE2E, AlertEventsRegistrationsAndCounts) {
    Open();
    ZQEntryIdType id = "?";
    ASSERT_EQ(
        ZQCreateAlertEvent(&control, const_cast<char *>("Ann"), const_cast<char *>("Disk full"), 3,
                           nullptr, const_cast<char *>("Box"), nullptr, nullptr, id, &status),
        0)
        << Messages(status);
    // The id must have been replaced by one from the server, because it is the key for reading the
    // entry back below.
    ASSERT_STRNE(id, "");
    // The event is an entry of the alert form.
    ZQEntryIdType entry = {};
    // The list of ids is an array of fixed-size texts, so the id is copied into an element and not
    // pointed to.
    strcpy(entry, id);
    ZQEntryIdList entryIds = {1, &entry};
    ZQFieldValueList fields = {0, nullptr};
    Reset();
    ASSERT_EQ(ZQGetEntry(&control, const_cast<char *>("Alert Events"), &entryIds, nullptr, &fields,
                         &status),
              0)
        << Messages(status);
    // The map holds pointers into the list of fields, so it may be used only until that list is
    // released below.
    std::map<ZQInternalId, const ZQValueStruct *> byId;
    for (unsigned i = 0; i < fields.numItems; ++i)
        byId[fields.fieldValueList[i].fieldId] = &fields.fieldValueList[i].value;
    ASSERT_TRUE(byId.count(704));
    EXPECT_STREQ(byId[704]->u.charVal, "Disk full");
    EXPECT_EQ(byId[705]->u.intVal, 3);
    EXPECT_STREQ(byId[703]->u.charVal, "Box");
    EXPECT_STREQ(byId[2]->u.charVal, "Ann");
    FreeZQFieldValueList(&fields, FALSE);

    unsigned count = 99;
    Reset();
    ASSERT_EQ(ZQGetAlertCount(&control, nullptr, &count, &status), 0);
    // The alert created above is the only one, and a null qualifier counts all alerts.
    EXPECT_EQ(count, 1u);
    ZqGetNotificationCount12In countArg;
    ASSERT_TRUE(Argument(115, zqplain_xdr_ZqGetNotificationCount12In, &countArg));
    EXPECT_EQ(countArg.qualifier.operation, 0u) << "no qualifier travels as none";
    Release(zqplain_xdr_ZqGetNotificationCount12In, &countArg);

    // No alert text: refused before anything is sent.
    Reset();
    // The place for the new id is null here, which is not what the message is about: the empty
    // alert text is reported.
    EXPECT_EQ(ZQCreateAlertEvent(&control, const_cast<char *>("Ann"), const_cast<char *>(""), 1,
                                 nullptr, nullptr, nullptr, nullptr, nullptr, &status),
              2);
    EXPECT_TRUE(Has(ZQ_ERROR_NO_NOTIFY_TEXT));

    // Registration: the locale from LANG, the flags; then the list of registered users.
    struct Lang {
        const char *lang;
        const char *sent;
    } langs[] = {
        {"ja_JP.eucJP", "ja_JP.eucJP;EUC"},
        {"en_US.UTF-8", ""},
        {"de_DE.ISO-8859-15@euro", "de_DE.ISO-8859-"},
    };
    const char *savedLang = getenv("LANG");
    // Copied because setenv below may overwrite or release the text that getenv pointed to. The
    // old pointer is used afterwards only to tell whether the variable was set.
    std::string saved = savedLang ? savedLang : "";
    for (const Lang &l : langs) {
        setenv("LANG", l.lang, 1);
        Reset();
        ASSERT_EQ(ZQRegisterForAlerts(&control, 7001, 5, &status), 0) << Messages(status);
        ZqRegisterForNotifications12In arg;
        ASSERT_TRUE(Argument(102, zqplain_xdr_ZqRegisterForNotifications12In, &arg));
        EXPECT_STREQ(arg.control.localeInfo.locale, l.sent) << l.lang;
        // The port and the flags were passed as 7001 and 5; they are checked in every round, since
        // the locale must not disturb them.
        EXPECT_EQ(arg.clientPort, 7001u);
        EXPECT_EQ(arg.registrationFlags, 5u);
        EXPECT_STREQ(arg.serverIPAddr, "127.0.0.1");
        EXPECT_STRNE(arg.clientAddr, "");
        Release(zqplain_xdr_ZqRegisterForNotifications12In, &arg);
    }
    // Put back as it was found, including the case that it was not set at all, because the locale
    // variable affects the whole process.
    if (savedLang)
        setenv("LANG", saved.c_str(), 1);
    else
        unsetenv("LANG");
    ZQAccessNameList users = {0, nullptr};
    Reset();
    ASSERT_EQ(ZQGetListAlertUser(&control, &users, &status), 0);
    // Three registrations were made above, but by the same user and on the same port, so the list
    // names that user once.
    ASSERT_EQ(users.numItems, 1u);
    EXPECT_STREQ(users.nameList[0], "Demo");
    FreeZQAccessNameList(&users, FALSE);
    Reset();
    EXPECT_EQ(ZQDeregisterForAlerts(&control, 7001, &status), 0) << Messages(status);
    Reset();
    // The first removal took the registration away; a second one on the same port finds nothing
    // and is an error.
    EXPECT_EQ(ZQDeregisterForAlerts(&control, 7001, &status), 2) << "no longer registered";
    Reset();
    ASSERT_EQ(ZQGetListAlertUser(&control, &users, &status), 0);
    EXPECT_EQ(users.numItems, 0u);
    FreeZQAccessNameList(&users, FALSE);
    Reset();
    EXPECT_EQ(ZQGetListAlertUser(&control, nullptr, &status), 2);
    EXPECT_TRUE(Has(ZQ_ERROR_NO_RESULT_LIST));
}

TEST_P(AdminE2E, CurrencyRatiosFromTheServerAndLookedUpLocally) {
    Open();
    ZQTimestamp times[] = {0, 1700000000};
    ZQTimestampList ratioTimes = {2, times};
    ZQTextStringList sets = {0, nullptr};
    ExpectSampleCode(ZQGetMultipleCurrencyRatioSets(&control, &ratioTimes, &sets, &status));
    // The number of sets is up to the sample, so just the pointers are checked: no text in the
    // list may be null.
    for (unsigned i = 0; i < sets.numItems; ++i) EXPECT_NE(sets.stringList[i], nullptr);
    FreeZQTextStringList(&sets, FALSE);

    // An entry is the two currency codes followed by the ratio, and a slash separates entries:
    // "USDEUR0.92" gives 0.92 from USD to EUR. Entries are expected in ascending order of the
    // pair, so looking for EURUSD in a set that begins with USDEUR ends at once without a match.
    struct Case {
        const char *set, *from, *to;
        const char *ratio;  // nullptr: no match
    } cases[] = {
        {"EURUSD1.08/USDEUR0.92", "USD", "EUR", "0.92"},
        {"EURUSD1.08/USDEUR0.92", "EUR", "USD", "1.08"},
        {"EURUSD1.08/USDEUR0.92", "USDX", "EUR", nullptr},
        {"EURUSD1.08/USDEUR0.92", "CHF", "EUR", nullptr},
        // A last entry of exactly seven bytes is examined.
        {"EURUSD1.08/USDEUR9", "USD", "EUR", "9"},
        // The search stops at the first larger pair.
        {"USDEUR0.92/EURUSD1.08", "EUR", "USD", nullptr},
        {nullptr, "USD", "EUR", nullptr},
        {"USDEUR", "USD", "EUR", nullptr},
    };
    int before = static_cast<int>(server.LogLines().size());
    for (const Case &c : cases) {
        ZQValueStruct value = {};
        // A type that the call does not use, so both results, a decimal and a null value, have to
        // be written by it.
        value.dataType = 99;
        Reset();
        EXPECT_EQ(
            ZQGetCurrencyRatio(&control, const_cast<char *>(c.set), const_cast<char *>(c.from),
                               const_cast<char *>(c.to), &value, &status),
            0)
            << (c.set ? c.set : "(none)") << " " << c.from << c.to;
        if (c.ratio) {
            EXPECT_EQ(value.dataType, unsigned(ZQ_DATA_TYPE_DECIMAL));
            EXPECT_STREQ(value.u.decimalVal, c.ratio);
        } else {
            // No match is not an error: the code is 0 and the null type tells the caller that
            // there is no ratio. This also holds for a null set and for "USDEUR", which has no
            // ratio after its six letters.
            EXPECT_EQ(value.dataType, unsigned(ZQ_DATA_TYPE_NULL));
        }
        // A decimal value owns its text, which is released here; the loop makes a new value in
        // each round.
        FreeZQValueStruct(&value, FALSE);
    }
    EXPECT_EQ(static_cast<int>(server.LogLines().size()), before) << "looked up without the server";
    Reset();
    EXPECT_EQ(ZQGetCurrencyRatio(&control, nullptr, nullptr, nullptr, nullptr, &status), 2);
    EXPECT_TRUE(Has(ZQ_ERROR_NULL_ARGUMENT));
}

// The server returns one entry per application and entry point, and each output is a list in that
// same order. Index 0 is HR:Open, 1 is HR:Report, 2 is Desk:Open and 3 is Desk:Report; checking
// different indexes in different lists shows that they stay in step.
TEST_P(AdminE2E, EntryPointsComeAsParallelListsOfWhatWasAskedFor) {
    Open();
    ZQNameList names = {0, nullptr}, owners = {0, nullptr};
    ZQUnsignedIntList types = {0, nullptr};
    ZQTextStringList labels = {0, nullptr}, ownerLabels = {0, nullptr}, descriptions = {0, nullptr},
                     helps = {0, nullptr};
    ZQPermissionListList groups = {0, nullptr};
    ZQContainerOwnerObjListList ownerObjects = {0, nullptr};
    ZQReferenceListList references = {0, nullptr};
    ZQTimestampList times = {0, nullptr};
    ZQPropListList props = {0, nullptr};
    ZQNameType apps[2] = {"HR", "Desk"};
    ZQNameList appList = {2, apps};
    // The type is passed by its address, so that null can stand for not given, as in the second
    // call below.
    unsigned vui = 3;
    ASSERT_EQ(ZQGetMultipleEntryPoints(&control, 17, &appList, nullptr, const_cast<char *>("Web"),
                                       &vui, 9, &names, &types, &labels, &owners, &ownerLabels,
                                       &groups, &ownerObjects, &descriptions, &references, &helps,
                                       &times, &props, &status),
              0)
        << Messages(status);
    ZqGetMultipleEntryPoints15In arg;
    ASSERT_TRUE(Argument(125, zqplain_xdr_ZqGetMultipleEntryPoints15In, &arg));
    // One bit for each output asked for: all twelve lists were given, so the twelve lowest bits
    // are set.
    EXPECT_EQ(arg.mask, 0xFFFu);
    EXPECT_EQ(arg.changedSince, 17);
    ASSERT_EQ(arg.appNameList.ZqNameList15_len, 2u);
    EXPECT_STREQ(arg.appNameList.ZqNameList15_val[1], "Desk");
    EXPECT_STREQ(arg.displayTag, "Web");
    EXPECT_EQ(arg.vuiType, 3u);
    EXPECT_EQ(arg.attribute, 9u);
    Release(zqplain_xdr_ZqGetMultipleEntryPoints15In, &arg);

    ASSERT_EQ(names.numItems, 4u);
    EXPECT_STREQ(names.nameList[3], "Desk:Report");
    ASSERT_EQ(types.numItems, 4u);
    EXPECT_EQ(types.intList[1], 2u);
    ASSERT_EQ(labels.numItems, 4u);
    EXPECT_STREQ(labels.stringList[0], "HR:Open label");
    EXPECT_STREQ(owners.nameList[2], "Desk");
    EXPECT_STREQ(ownerLabels.stringList[1], "HR:Report owner");
    ASSERT_EQ(groups.numItems, 4u);
    // Group ids and timestamps carry the index of their entry: 102 belongs to index 2, and the
    // time ending in 3 to index 3.
    EXPECT_EQ(groups.permissionList[2].permissionList[0].groupId, 102);
    ASSERT_EQ(ownerObjects.numItems, 4u);
    EXPECT_STREQ(ownerObjects.ownerObjListList[3].ownerObjList[0].ownerName, "Desk");
    EXPECT_STREQ(descriptions.stringList[3], "Desk:Report description");
    EXPECT_STREQ(helps.stringList[2], "Desk:Open help");
    EXPECT_EQ(times.timestampList[3], 1700000003);
    // The reference's byte list and the properties' values arrive in the caller's layouts.
    ASSERT_EQ(references.numItems, 4u);
    // Refers into the list of references, so it must not be used after that list is released
    // below.
    const ZQReferenceStruct &ref = references.referenceListList[1].referenceList[0];
    EXPECT_STREQ(ref.label, "link");
    ASSERT_EQ(ref.reference.dataType, 1u);
    const ZQValueStruct &bytes = ref.reference.u.extRef.value;
    ASSERT_EQ(bytes.dataType, unsigned(ZQ_DATA_TYPE_BYTES));
    // Checked before the next line follows the pointer; a byte list is held by pointer in the
    // value and not in place.
    ASSERT_NE(bytes.u.byteListVal, nullptr);
    ASSERT_EQ(bytes.u.byteListVal->numItems, 3u);
    EXPECT_EQ(bytes.u.byteListVal->bytes[2], 3);
    ASSERT_EQ(props.numItems, 4u);
    ASSERT_EQ(props.propsList[2].numItems, 2u);
    EXPECT_EQ(props.propsList[2].props[0].value.u.intVal, 2);
    EXPECT_STREQ(props.propsList[2].props[1].value.u.charVal, "Desk:Open");
    // The lists are independent of each other, and the caller releases each with the routine for
    // its own type. The names and types are then filled again by the next call.
    FreeZQNameList(&names, FALSE);
    FreeZQUnsignedIntList(&types, FALSE);
    FreeZQTextStringList(&labels, FALSE);
    FreeZQNameList(&owners, FALSE);
    FreeZQTextStringList(&ownerLabels, FALSE);
    FreeZQPermissionListList(&groups, FALSE);
    FreeZQContainerOwnerObjListList(&ownerObjects, FALSE);
    FreeZQTextStringList(&descriptions, FALSE);
    FreeZQReferenceListList(&references, FALSE);
    FreeZQTextStringList(&helps, FALSE);
    FreeZQTimestampList(&times, FALSE);
    FreeZQPropListList(&props, FALSE);

    // Only the two required lists: only their bits; no applications: the server's own.
    Reset();
    ASSERT_EQ(ZQGetMultipleEntryPoints(&control, 0, nullptr, nullptr, nullptr, nullptr, 0, &names,
                                       &types, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                       nullptr, nullptr, nullptr, nullptr, &status),
              0)
        << Messages(status);
    // With no applications named, the server answers for its own choice, which gives two entries
    // here.
    EXPECT_EQ(names.numItems, 2u);
    ASSERT_TRUE(Argument(125, zqplain_xdr_ZqGetMultipleEntryPoints15In, &arg));
    // Bits 1 and 2 stand for the names and the types, the two outputs that were given.
    EXPECT_EQ(arg.mask, 3u);
    EXPECT_EQ(arg.appNameList.ZqNameList15_len, 0u);
    Release(zqplain_xdr_ZqGetMultipleEntryPoints15In, &arg);
    FreeZQNameList(&names, FALSE);
    FreeZQUnsignedIntList(&types, FALSE);

    // Both are required: refused unsent, the missing one named.
    int before = Calls(125);
    // In the first round both lists are missing and the names are reported; in the second only the
    // types are missing. One message comes each time, so the check ends at the first missing list.
    for (bool withNames : {false, true}) {
        Reset();
        EXPECT_EQ(ZQGetMultipleEntryPoints(&control, 0, nullptr, nullptr, nullptr, nullptr, 0,
                                           withNames ? &names : nullptr, nullptr, nullptr, nullptr,
                                           nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                           nullptr, nullptr, &status),
                  2);
        ASSERT_EQ(status.numItems, 1u);
        EXPECT_EQ(status.statusList[0].messageNum, ZQ_ERROR_NO_RESULT_LIST);
        EXPECT_STREQ(status.statusList[0].appendedText,
                     withNames ? "entryPointTypeList" : "entryPointNameList");
    }
    EXPECT_EQ(Calls(125), before);
}

// Both calls are answered from samples, so the sent arguments are decoded and compared; the bad
// arguments after them must be stopped by the library.
TEST_P(AdminE2E, ExternalCandidatesSendTheirArgumentsAndRefuseBadOnes) {
    Open();
    ZQCompoundSchemaList forms = {9, nullptr};
    ExpectSampleCode(ZQGetListExtSchemaCandidates(&control, 3, &forms, &status));
    FreeZQCompoundSchemaList(&forms, FALSE);
    ZqGetListExtSchemaCandidates12In listArg;
    ASSERT_TRUE(Argument(106, zqplain_xdr_ZqGetListExtSchemaCandidates12In, &listArg));
    EXPECT_EQ(listArg.schemaType, 3u);
    Release(zqplain_xdr_ZqGetListExtSchemaCandidates12In, &listArg);

    ZQCompoundSchema view = {};
    // The type selects the member of the union, so it has to be set together with the table name
    // that is stored in the view member.
    view.schemaType = ZQ_SCHEMA_VIEW;
    strcpy(view.u.view.tableName, "customers");
    ZQFieldMappingList mappings = {9, nullptr};
    ZQFieldLimitList limits = {9, nullptr};
    ZQUnsignedIntList types = {9, nullptr};
    Reset();
    ExpectSampleCode(
        ZQGetMultipleExtFieldCandidates(&control, &view, &mappings, &limits, &types, &status));
    // The lists are parallel: each candidate has one mapping and one limit at the same index.
    EXPECT_EQ(mappings.numItems, limits.numItems);
    FreeZQFieldMappingList(&mappings, FALSE);
    FreeZQFieldLimitList(&limits, FALSE);
    FreeZQUnsignedIntList(&types, FALSE);
    ZqGetMultipleExtFieldCandidates12In fieldsArg;
    ASSERT_TRUE(Argument(107, zqplain_xdr_ZqGetMultipleExtFieldCandidates12In, &fieldsArg));
    EXPECT_EQ(fieldsArg.schema.schemaType, unsigned(ZQ_SCHEMA_VIEW));
    EXPECT_STREQ(fieldsArg.schema.ZqCompoundSchema12_u.view.tableName, "customers");
    Release(zqplain_xdr_ZqGetMultipleExtFieldCandidates12In, &fieldsArg);

    // Each call lacks or breaks a single required argument. The lists in the other places are
    // valid, so a wrong message would show that another argument had been blamed.
    struct Refusal {
        const char *what;
        int message;
        std::function<int()> call;
    } refusals[] = {
        {"form type 7", ZQ_ERROR_INVALID_DATA,
         [&] { return ZQGetListExtSchemaCandidates(&control, 7, &forms, &status); }},
        {"no form list", ZQ_ERROR_NO_RESULT_LIST,
         [&] { return ZQGetListExtSchemaCandidates(&control, 1, nullptr, &status); }},
        {"no form", ZQ_ERROR_INVALID_DATA,
         [&] {
             return ZQGetMultipleExtFieldCandidates(&control, nullptr, &mappings, nullptr, nullptr,
                                                    &status);
         }},
        {"no mapping list", ZQ_ERROR_NO_RESULT_LIST,
         [&] {
             return ZQGetMultipleExtFieldCandidates(&control, &view, nullptr, &limits, &types,
                                                    &status);
         }},
    };
    // Counted over the whole log, so that no other procedure can slip through unseen.
    size_t before = server.LogLines().size();
    for (const Refusal &r : refusals) {
        Reset();
        EXPECT_EQ(r.call(), 2) << r.what;
        EXPECT_TRUE(Has(r.message)) << r.what << ": " << Messages(status);
    }
    EXPECT_EQ(server.LogLines().size(), before) << "nothing was sent";
}

TEST_P(AdminE2E, SeveralFieldsAreCreatedAndChangedInOneRequest) {
    Open();
    // An id of 0 asks the server to choose one, while 536870920 is given by the caller; its flag
    // in the list below is TRUE, as the test asks for that id itself.
    ZQInternalId ids[] = {0, 536870920, 0};
    ZQInternalIdList idList = {3, ids};
    ZQBoolean reserved[] = {FALSE, TRUE, FALSE};
    ZQBooleanList reservedList = {3, reserved};
    char *names[] = {const_cast<char *>("Alpha"), nullptr, const_cast<char *>("Gamma")};
    ZQNamePtrList nameList = {3, names};
    unsigned types[] = {4, 2, 4}, options[] = {1, 2, 4}, modes[] = {1, 2, 1},
             fieldOptions[] = {1, 1, 1};
    ZQUnsignedIntList typeList = {3, types}, optionList = {3, options}, modeList = {3, modes},
                      fieldOptionList = {3, fieldOptions};
    // Only the middle field has a help text. A null pointer in a list of texts stands for a field
    // without one, so the list keeps one item per field.
    char *helps[] = {nullptr, const_cast<char *>("help two"), nullptr};
    ZQTextStringList helpList = {3, helps};
    ZQFieldMappingStruct mappings[3] = {};
    for (ZQFieldMappingStruct &m : mappings) m.fieldType = 1;
    ZQFieldMappingList mappingList = {3, mappings};
    ASSERT_EQ(ZQCreateMultipleFields(&control, const_cast<char *>("HelpDesk"), &idList,
                                     &reservedList, &nameList, &mappingList, &typeList, &optionList,
                                     &modeList, &fieldOptionList, nullptr, nullptr, nullptr,
                                     nullptr, &helpList, nullptr, nullptr, nullptr, &status),
              0)
        << Messages(status);
    // The server's ids replace the list's contents.
    ASSERT_EQ(idList.numItems, 3u);
    // The new array must not be the one on the stack, because the test releases it with free
    // further down.
    ASSERT_NE(idList.internalIdList, ids);
    // The fields that asked for an id get 536870913 and 536870914 in turn, and the id that the
    // caller gave is returned unchanged between them.
    EXPECT_EQ(idList.internalIdList[0], 536870913);
    EXPECT_EQ(idList.internalIdList[1], 536870920);
    EXPECT_EQ(idList.internalIdList[2], 536870914);
    ZqCreateMultipleFields16In createArg;
    ASSERT_TRUE(Argument(151, zqplain_xdr_ZqCreateMultipleFields16In, &createArg));
    ASSERT_EQ(createArg.fieldNameList.ZqNameList15_len, 3u);
    EXPECT_STREQ(createArg.fieldNameList.ZqNameList15_val[1], "") << "a missing name is empty";
    EXPECT_STREQ(createArg.fieldNameList.ZqNameList15_val[2], "Gamma");
    ASSERT_EQ(createArg.helpTextList.ZqTextStringList_len, 3u);
    // "help two" has 8 characters, and the terminator makes it 9. A missing text has length 0, so
    // it can be told from an empty one.
    EXPECT_EQ(createArg.helpTextList.ZqTextStringList_val[1].ZqTextString_len, 9u)
        << "the terminator travels";
    EXPECT_EQ(createArg.helpTextList.ZqTextStringList_val[0].ZqTextString_len, 0u);
    EXPECT_EQ(createArg.reservedIdOKList.ZqBooleanList_val[1], TRUE);
    Release(zqplain_xdr_ZqCreateMultipleFields16In, &createArg);

    // Only field 2 gets a help text: its mask is 128, the others' 0; an unknown field fails alone.
    ZQInternalId setIds[] = {idList.internalIdList[0], idList.internalIdList[1], 7};
    ZQInternalIdList setIdList = {3, setIds};
    char *newHelps[] = {nullptr, const_cast<char *>("new help"), nullptr};
    ZQTextStringList newHelpList = {3, newHelps};
    ZQStatusListList fieldStatus = {9, nullptr};
    Reset();
    // The unknown field does not make the whole call fail: its error is found in the list of that
    // field, and the code stays below 2.
    ASSERT_LT(ZQSetMultipleFields(&control, const_cast<char *>("HelpDesk"), &setIdList, nullptr,
                                  nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                  nullptr, &newHelpList, nullptr, nullptr, nullptr, nullptr,
                                  &fieldStatus, &status),
              2)
        << Messages(status);
    ZqSetMultipleFields16In setArg;
    ASSERT_TRUE(Argument(152, zqplain_xdr_ZqSetMultipleFields16In, &setArg));
    ASSERT_EQ(setArg.maskList.ZqUnsignedIntList_len, 3u);
    EXPECT_EQ(setArg.maskList.ZqUnsignedIntList_val[0], 0u);
    EXPECT_EQ(setArg.maskList.ZqUnsignedIntList_val[1], 128u);
    EXPECT_EQ(setArg.maskList.ZqUnsignedIntList_val[2], 0u);
    Release(zqplain_xdr_ZqSetMultipleFields16In, &setArg);
    ASSERT_EQ(fieldStatus.numItems, 3u);
    // The test server reports for each field the name it has stored, so "Alpha" shows that the
    // change of the help text left the name alone.
    ASSERT_EQ(fieldStatus.statusListList[0].numItems, 1u);
    EXPECT_STREQ(fieldStatus.statusListList[0].statusList[0].appendedText, "Alpha");
    EXPECT_EQ(fieldStatus.statusListList[2].statusList[0].messageType, 2u);
    FreeZQStatusListList(&fieldStatus, FALSE);
    // Allocated by the create call for the caller. The status lists below are released by the
    // library's own routine, as they hold texts of their own.
    free(idList.internalIdList);

    // Renamed through its pointer, the first field reads back under its new name.
    char *renamed[] = {const_cast<char *>("Omega"), nullptr, nullptr};
    ZQNamePtrList renamedList = {3, renamed};
    Reset();
    ASSERT_LT(
        ZQSetMultipleFields(&control, const_cast<char *>("HelpDesk"), &setIdList, &renamedList,
                            nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr, nullptr, nullptr, nullptr, &fieldStatus, &status),
        2);
    ASSERT_EQ(fieldStatus.numItems, 3u);
    EXPECT_STREQ(fieldStatus.statusListList[0].statusList[0].appendedText, "Omega");
    // The second field was created without a name and its pointer is null again here, so its name
    // must still be empty: null means no change.
    EXPECT_STREQ(fieldStatus.statusListList[1].statusList[0].appendedText, "");
    FreeZQStatusListList(&fieldStatus, FALSE);

    // Refusals before anything is recorded or sent.
    ZQValueStruct one = {};
    one.dataType = ZQ_DATA_TYPE_INTEGER;
    // Both point to the same value, which does not matter, since the count of 2 against 3 fields
    // is refused before anything is sent.
    ZQValueStruct *twoDefaults[] = {&one, &one};
    ZQValuePtrList shortDefaults = {2, twoDefaults};
    // Type 1 in the middle is the one that is refused; the fields around it have a permitted type,
    // so the report has to name the right field.
    unsigned badTypes[] = {4, 1, 4};
    ZQUnsignedIntList badTypeList = {3, badTypes};
    ZQNamePtrList noNames = {0, nullptr};
    struct Refusal {
        const char *what;
        int rc, message;
        std::function<int()> call;
    } refusals[] = {
        {"nothing to set", 1, ZQ_WARN_NOTHING_TO_CHANGE,
         [&] {
             // The one list handed over does not count as a change by itself, so the call ends
             // with a warning, code 1, and sends nothing.
             return ZQSetMultipleFields(&control, const_cast<char *>("HelpDesk"), &setIdList,
                                        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                        &fieldOptionList, nullptr, &fieldStatus, &status);
         }},
        {"two defaults for three fields", 2, ZQ_ERROR_LIST_COUNT_MISMATCH,
         [&] {
             return ZQSetMultipleFields(&control, const_cast<char *>("HelpDesk"), &setIdList,
                                        nullptr, nullptr, nullptr, nullptr, nullptr, &shortDefaults,
                                        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                        nullptr, nullptr, &fieldStatus, &status);
         }},
        {"no place for the field statuses", 2, ZQ_ERROR_NO_FIELD_STATUS_LIST,
         [&] {
             return ZQSetMultipleFields(&control, const_cast<char *>("HelpDesk"), &setIdList,
                                        &renamedList, nullptr, nullptr, nullptr, nullptr, nullptr,
                                        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                        nullptr, nullptr, nullptr, &status);
         }},
        {"no field ids", 2, ZQ_ERROR_NO_NEW_ID_PLACE,
         [&] {
             return ZQSetMultipleFields(&control, const_cast<char *>("HelpDesk"), nullptr,
                                        &renamedList, nullptr, nullptr, nullptr, nullptr, nullptr,
                                        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                        nullptr, nullptr, &fieldStatus, &status);
         }},
        {"a keyword data type", 2, ZQ_ERROR_BAD_DATA_TYPE,
         [&] {
             return ZQCreateMultipleFields(
                 &control, const_cast<char *>("HelpDesk"), &setIdList, &reservedList, &noNames,
                 &mappingList, &badTypeList, &optionList, &modeList, &fieldOptionList, nullptr,
                 nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &status);
         }},
        {"no reserved-id flags", 2, ZQ_ERROR_NO_RESERVED_ID_LIST,
         [&] {
             return ZQCreateMultipleFields(&control, const_cast<char *>("HelpDesk"), &setIdList,
                                           nullptr, &noNames, &mappingList, &typeList, &optionList,
                                           &modeList, &fieldOptionList, nullptr, nullptr, nullptr,
                                           nullptr, nullptr, nullptr, nullptr, nullptr, &status);
         }},
    };
    size_t before = server.LogLines().size();
    for (const Refusal &r : refusals) {
        Reset();
        // The expected code is part of each case because the first one is a warning while the
        // others are errors.
        EXPECT_EQ(r.call(), r.rc) << r.what << ": " << Messages(status);
        EXPECT_TRUE(Has(r.message)) << r.what << ": " << Messages(status);
    }
    EXPECT_EQ(server.LogLines().size(), before) << "nothing was sent";
    // The keyword type is reported with the field's id.
    Reset();
    ZQCreateMultipleFields(&control, const_cast<char *>("HelpDesk"), &setIdList, &reservedList,
                           &noNames, &mappingList, &badTypeList, &optionList, &modeList,
                           &fieldOptionList, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr, nullptr, &status);
    // A single message is expected, so the fault is not reported for the two fields with a good
    // type.
    ASSERT_EQ(status.numItems, 1u);
    EXPECT_STREQ(status.statusList[0].appendedText, std::to_string(setIds[1]).c_str());
}

// A selection list of query style holds its qualifier in place in the caller's record and by
// pointer on the wire: the field it limits arrives with the qualifier, names and ids it was given.
TEST_P(AdminE2E, AQueryStyleSelectionLimitOfSeveralFieldsTravelsWithItsQualifier) {
    Open();
    // The limit is filled through nested unions: the data type selects the enumeration limits, and
    // the list style selects the query inside them. Both selectors have to agree with the members
    // that are written.
    ZQFieldLimitStruct query = {};
    query.dataType = ZQ_DATA_TYPE_ENUM;
    query.u.enumLimits.listStyle = ZQ_ENUM_STYLE_QUERY;
    ZQEnumQueryStruct &q = query.u.enumLimits.u.queryList;
    strcpy(q.schema, "States");
    strcpy(q.server, "other");
    // The qualifier lies inside the query record and takes its condition from field 7. Passing it
    // on by pointer would be easy to miss, so the operation and the field id are both checked on
    // arrival.
    q.qualifier.operation = ZQ_COND_OP_FROM_FIELD;
    q.qualifier.u.fieldId = 7;
    q.nameField = 536870920;
    q.numberField = 536870921;
    ZQInternalId ids[] = {0, 0};
    ZQInternalIdList idList = {2, ids};
    ZQBoolean reserved[] = {FALSE, FALSE};
    ZQBooleanList reservedList = {2, reserved};
    unsigned types[] = {ZQ_DATA_TYPE_CHAR, ZQ_DATA_TYPE_ENUM}, options[] = {1, 1}, modes[] = {1, 1},
             fieldOptions[] = {1, 1};
    ZQUnsignedIntList typeList = {2, types}, optionList = {2, options}, modeList = {2, modes},
                      fieldOptionList = {2, fieldOptions};
    ZQFieldMappingStruct mappings[2] = {};
    for (ZQFieldMappingStruct &m : mappings) m.fieldType = 1;
    ZQFieldMappingList mappingList = {2, mappings};
    // The first field has no limit and is given as null. It still takes its place on the wire,
    // with data type 0, so the limit of the second field stays at index 1.
    ZQFieldLimitStruct *limits[] = {nullptr, &query};
    ZQFieldLimitPtrList limitList = {2, limits};
    Reset();
    ASSERT_EQ(ZQCreateMultipleFields(&control, const_cast<char *>("HelpDesk"), &idList,
                                     &reservedList, nullptr, &mappingList, &typeList, &optionList,
                                     &modeList, &fieldOptionList, nullptr, nullptr, &limitList,
                                     nullptr, nullptr, nullptr, nullptr, nullptr, &status),
              0)
        << Messages(status);
    // The call replaced the array from the stack with one of its own, and the ids are not needed
    // here.
    free(idList.internalIdList);
    ZqCreateMultipleFields16In arg;
    ASSERT_TRUE(Argument(151, zqplain_xdr_ZqCreateMultipleFields16In, &arg));
    ASSERT_EQ(arg.limitList.ZqFieldLimitList15_len, 2u);
    EXPECT_EQ(arg.limitList.ZqFieldLimitList15_val[0].dataType, 0u) << "no limit given";
    // This reference and the two below point into the decoded record, so the record is released
    // only after the last check.
    const ZqFieldLimitStruct15 &sent = arg.limitList.ZqFieldLimitList15_val[1];
    ASSERT_EQ(sent.dataType, unsigned(ZQ_DATA_TYPE_ENUM));
    const ZqEnumLimitsStruct15 &e = sent.ZqFieldLimitStruct15_u.enumLimits;
    ASSERT_EQ(e.listStyle, unsigned(ZQ_ENUM_STYLE_QUERY));
    const ZqEnumQueryStruct15 &wire = e.ZqEnumLimitsStruct15_u.queryList;
    EXPECT_STREQ(wire.schema, "States");
    EXPECT_STREQ(wire.server, "other");
    // ASSERT, because the next two lines read through the pointer.
    ASSERT_NE(wire.qualifier, nullptr);
    EXPECT_EQ(wire.qualifier->operation, unsigned(ZQ_COND_OP_FROM_FIELD));
    EXPECT_EQ(wire.qualifier->ZqQualifierStruct8_u.fieldId, 7u);
    EXPECT_EQ(wire.nameField, 536870920u);
    EXPECT_EQ(wire.numberField, 536870921u);
    Release(zqplain_xdr_ZqCreateMultipleFields16In, &arg);
}

// Reads the whole file. One that cannot be opened gives an empty text, so sizes can be compared
// even before a log has been written.
std::string FileText(const std::string &path) {
    std::ifstream f(path);
    std::stringstream text;
    text << f.rdbuf();
    return text.str();
}

// The search goes on one byte after the start of each match, so overlapping matches would count
// separately; the texts looked for here do not overlap themselves.
int Occurrences(const std::string &text, const std::string &what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// With the recorder on: the state change's result block has no detail lines, the messages and
// reports of an application and the definition text are not recorded at all, and the role call
// never writes the password.
TEST_P(AdminE2E, RecordedCallsWriteWhatTheirRowsSay) {
    // Does the work of Open by hand, because recording is chosen when the session is opened and
    // needs the log files and a variable in the environment.
    ASSERT_TRUE(server.Start(GetParam().options)) << server.error();
    // mkdtemp writes the final name into this array, so it must be writable and must not be a
    // string literal.
    char dir[] = "/tmp/zqrecXXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::string cmd = std::string(dir) + "/cmd.log", res = std::string(dir) + "/res.log";
    setenv("ZQTCPPORT", server.PortText().c_str(), 1);
    setenv("ZQAPILOGGING", "1", 1);
    memset(&control, 0, sizeof control);
    strcpy(control.user, "Demo");
    strcpy(control.server, "127.0.0.1");
    ASSERT_LT(ZQInitializationWithLogs(&control, cmd.c_str(), res.c_str(), FALSE, &status), 2);
    // The choice was made when the session was opened. Left in the environment, the variable would
    // reach the sessions of later tests.
    unsetenv("ZQAPILOGGING");
    Reset();
    ASSERT_EQ(ZQSetApplicationState(&control, const_cast<char *>("Desk"),
                                    const_cast<char *>("Test"), &status),
              0);
    ZQNameType state = "";
    Reset();
    ASSERT_EQ(ZQGetApplicationState(&control, const_cast<char *>("Desk"), state, &status), 0);
    ZQEntryIdList ids = {0, nullptr};
    Reset();
    // The results of the next calls are not checked: what matters is whether their names turn up
    // in the logs at the end.
    ZQGetApplicationMessages(&control, const_cast<char *>("Desk"), &ids, &status);
    FreeZQEntryIdList(&ids, FALSE);
    Reset();
    ZQGetApplicationReports(&control, const_cast<char *>("Desk"), &ids, &status);
    FreeZQEntryIdList(&ids, FALSE);
    char *text = nullptr;
    Reset();
    XZQGetStructureText(&control, 1, 1, const_cast<char *>("Menu"), 0, nullptr, &text, &status);
    free(text);
    int cutoff = -1;
    Reset();
    // Taken right before the call, so that what other calls recorded does not count. Equal sizes
    // afterwards mean that neither log got a line from it.
    size_t commandsBefore = FileText(cmd).size(), resultsBefore = FileText(res).size();
    GetTwoDigitYearCutoff(&control, &cutoff, &status);
    EXPECT_EQ(FileText(cmd).size(), commandsBefore) << "the cut-off's request is not recorded";
    EXPECT_EQ(FileText(res).size(), resultsBefore);
    ZQRoleInfoList roles = {0, nullptr};
    // The user does not exist, so the call may well fail; the password must stay out of the logs
    // all the same.
    Reset();
    ZQGetListRole(&control, const_cast<char *>("Desk"), const_cast<char *>("Nobody"),
                  const_cast<char *>("pa55word"), &roles, &status);
    FreeZQRoleInfoList(&roles, FALSE);
    Reset();
    // The session is ended before the files are read for the last time, so all that it records is
    // in them.
    ZQTermination(&control, &status);
    // Makes the session id 0, which tells TearDown that the session has already been ended.
    memset(&control, 0, sizeof control);
    Reset();
    std::string commands = FileText(cmd), results = FileText(res);
    EXPECT_EQ(Occurrences(commands, "ZQSetApplicationState"), 1);
    EXPECT_EQ(Occurrences(commands, "ZQGetApplicationState"), 1);
    EXPECT_NE(results.find("Current State: Test"), std::string::npos) << results;
    size_t set = results.find("ZQSetApplicationState results");
    ASSERT_NE(set, std::string::npos);
    // "ZQSetApplicationState results" has 29 characters, so a search from 30 on passes over its
    // own " results" and finds that of the next block.
    size_t next = results.find(" results", set + 30);
    // Without a next block the length is npos, and substr then takes everything up to the end.
    std::string setBlock = results.substr(set, next == std::string::npos ? next : next - set);
    // Detail lines have a label with a colon. If all colons in the block belong to the return code
    // and the status list, there is no detail line.
    EXPECT_EQ(Occurrences(setBlock, ":"),
              Occurrences(setBlock, "Return Code:") + Occurrences(setBlock, "Status List:"))
        << setBlock;
    for (const char *unrecorded :
         {"ZQGetApplicationMessages", "ZQGetApplicationReports", "XZQGetStructureText"}) {
        EXPECT_EQ(Occurrences(commands + results, unrecorded), 0) << unrecorded;
    }
    // The role call is recorded, with this mark in place of its password; just one recorded call
    // carries a password.
    EXPECT_EQ(Occurrences(commands, "<password here>"), 1);
    EXPECT_EQ(Occurrences(commands + results, "pa55word"), 0);
    // The files go first, because rmdir removes only an empty directory.
    unlink(cmd.c_str());
    unlink(res.c_str());
    rmdir(dir);
}

// Each test runs once per mode: with policy 2 in clear, and with the server's own settings
// encrypted. The function gives the end of the test's name, which is why the names of the modes
// contain letters only.
INSTANTIATE_TEST_SUITE_P(Modes, AdminE2E,
                         ::testing::Values(Mode{"Clear", {"--encrypt-policy", "2"}, false},
                                           Mode{"Encrypted", {}, true}),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
