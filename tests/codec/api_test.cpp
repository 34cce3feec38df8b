// The exported text calls: status history and diary strings, and the qualifier and assignment
// text with counted lengths in the server's code set when the two code sets differ.
#include <gtest/gtest.h>

#include <unicode/ucnv.h>

#include "api/text_codec.h"
#include "core/session_fixture.h"
#include "records.h"
#include "text/mbutil.h"

using namespace codectest;

namespace {

constexpr int kEucJp = 4;

// The byte count of a text in another code set, by ICU directly.
int32_t BytesIn(const char *toName, const char *fromName, const std::string &text) {
    char out[1024];
    UErrorCode err = U_ZERO_ERROR;
    int32_t n = ucnv_convert(toName, fromName, out, sizeof out, text.data(),
                             static_cast<int32_t>(text.size()), &err);
    EXPECT_TRUE(U_SUCCESS(err));
    return n;
}

class CodecCalls : public SessionTest {
  protected:
    // Every call empties the list without freeing it: the list of the call before goes first.
    ZQStatusList *fresh() {
        FreeZQStatusList(&status, FALSE);
        return &status;
    }
    void CodeSets(int client, int server) {
        block()->wire.clientCodeSet = client;
        block()->wire.serverCodeSet = server;
    }
    std::string EncodeQualifier(ZQQualifierStruct *q) {
        char *text = nullptr;
        EXPECT_EQ(ZQEncodeZQQualifierStruct(&control, q, &text, fresh()), ZQ_RETURN_OK);
        std::string s = text ? text : "";
        free(text);
        FreeZQStatusList(&status, FALSE);
        return s;
    }
};

TEST_F(CodecCalls, CountedLengthsAreServerBytes) {
    struct Case {
        int client, server;
        const char *clientName, *serverName;
        std::string text;
    } cases[] = {
        {ZQ_CODESET_UTF8, kEucJp, "UTF-8", "EUC-JP",
         "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"
         "abc"},
        {ZQ_CODESET_DEFAULT, ZQ_CODESET_UTF8, "windows-1252", "UTF-8", "caf\xE9 \\ au lait"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.serverName);
        CodeSets(c.client, c.server);
        int32_t serverBytes = BytesIn(c.serverName, c.clientName, c.text);
        ASSERT_NE(serverBytes, int32_t(c.text.size()));
        ZQQualifierStruct *q = RelOp(1, FieldOperand(1), ValueOperand(Text(c.text.c_str())));
        std::string text = EncodeQualifier(q);
        EXPECT_EQ(text, "4\\1\\1\\1\\2\\4\\" + std::to_string(serverBytes) + "\\" + c.text + "\\");
        // Read back, the length names exactly the client bytes of the text.
        ZQQualifierStruct back{};
        ASSERT_EQ(ZQDecodeZQQualifierStruct(&control, text.c_str(), &back, fresh()), ZQ_RETURN_OK);
        EXPECT_STREQ(back.u.relOp->operandRight.u.value.u.charVal, c.text.c_str());
        FreeZQQualifierStruct(&back, FALSE);

        // The same through an assignment, and with lengths in client bytes on request.
        ZQAssignStruct a = ValueAssign(Text(c.text.c_str()));
        char *out = nullptr;
        ASSERT_EQ(ZQEncodeZQAssignStruct(&control, &a, &out, fresh()), ZQ_RETURN_OK);
        EXPECT_EQ(std::string(out),
                  "101\\4\\" + std::to_string(serverBytes) + "\\" + c.text + "\\");
        ZQAssignStruct aback{};
        ASSERT_EQ(ZQDecodeZQAssignStruct(&control, out, &aback, fresh()), ZQ_RETURN_OK);
        EXPECT_STREQ(aback.u.value.u.charVal, c.text.c_str());
        free(out);
        ASSERT_EQ(ZQEncodeZQAssignStructC(&control, -1, &a, &out, fresh()), ZQ_RETURN_OK);
        EXPECT_EQ(std::string(out),
                  "101\\4\\" + std::to_string(c.text.size()) + "\\" + c.text + "\\");
        free(out);
        FreeZQAssignStruct(&a, FALSE);
        FreeZQAssignStruct(&aback, FALSE);
        FreeZQQualifierStruct(q, TRUE);
        // The call's lengths code set is the session's only for the call.
        EXPECT_EQ(block()->lengthsCodeSet, -1);
    }
}

TEST_F(CodecCalls, QualifierCallsReportWhatIsLeftAndWhatFails) {
    ZQQualifierStruct q{};
    EXPECT_EQ(ZQDecodeZQQualifierStruct(&control, "3\\5\\7\\5\\8\\", &q, fresh()),
              ZQ_RETURN_WARNING);
    ASSERT_EQ(status.numItems, 1u);
    EXPECT_EQ(status.statusList[0].messageNum, ZQ_WARN_TEXT_LEFT_OVER);
    EXPECT_STREQ(status.statusList[0].appendedText, "5");
    EXPECT_EQ(q.operation, unsigned(ZQ_COND_OP_NOT));
    FreeZQQualifierStruct(&q, FALSE);

    EXPECT_EQ(ZQDecodeZQQualifierStruct(&control, "4\\1\\1\\", &q, fresh()), ZQ_RETURN_ERROR);
    ASSERT_EQ(status.numItems, 1u);
    EXPECT_EQ(status.statusList[0].messageNum, 402);
    EXPECT_EQ(q.operation, 0u);

    EXPECT_EQ(ZQDecodeZQQualifierStruct(&control, "", &q, fresh()), ZQ_RETURN_OK);
    EXPECT_EQ(ZQDecodeZQQualifierStruct(&control, "3\\5\\7\\", nullptr, fresh()), ZQ_RETURN_ERROR);
    EXPECT_EQ(status.statusList[0].messageNum, ZQ_ERROR_NULL_ARGUMENT);
    EXPECT_EQ(ZQDecodeZQQualifierStruct(&control, "3\\5\\7\\", &q, nullptr), ZQ_RETURN_BAD_STATUS);
    ZQControlStruct stranger{};
    EXPECT_EQ(ZQDecodeZQQualifierStruct(&stranger, "3\\5\\7\\", &q, fresh()), ZQ_RETURN_FATAL);

    ZQAssignStruct a{};
    EXPECT_EQ(ZQDecodeZQAssignStruct(&control, "101\\4\\2\\abc\\", &a, fresh()), ZQ_RETURN_ERROR);
    EXPECT_STREQ(status.statusList[0].appendedText, "(bad assign value -- \\abc\\)");
    EXPECT_EQ(a.assignType, 0u);
    FreeZQStatusList(&status, FALSE);
}

// The encoders check the record as a call would before sending it: a refused record gives the
// check's message and no text.
TEST_F(CodecCalls, EncodersRefuseWhatTheChecksRefuse) {
    ZQQualifierStruct *q = RelOp(99, FieldOperand(1), ValueOperand(Text("x")));
    char *text = nullptr;
    EXPECT_EQ(ZQEncodeZQQualifierStruct(&control, q, &text, fresh()), ZQ_RETURN_ERROR);
    EXPECT_EQ(text, nullptr);
    ASSERT_EQ(status.numItems, 1u);
    EXPECT_EQ(status.statusList[0].messageNum, 144);
    FreeZQQualifierStruct(q, TRUE);

    ZQAssignStruct a{};
    a.assignType = ZQ_ASSIGN_TYPE_PROCESS;
    a.u.process = strdup("");
    EXPECT_EQ(ZQEncodeZQAssignStruct(&control, &a, &text, fresh()), ZQ_RETURN_ERROR);
    EXPECT_EQ(text, nullptr);
    ASSERT_EQ(status.numItems, 1u);
    EXPECT_EQ(status.statusList[0].messageNum, 117);
    FreeZQAssignStruct(&a, FALSE);
    FreeZQStatusList(&status, FALSE);
}

TEST_F(CodecCalls, StatusHistory) {
    ZQStatusHistoryStruct entries[2] = {};
    strcpy(entries[0].user, "Bob");
    entries[0].timeVal = 100;
    ZQStatusHistoryList list = {2, entries};
    char *text = nullptr;
    ASSERT_EQ(ZQEncodeStatusHistory(&control, &list, &text, fresh()), ZQ_RETURN_OK);
    EXPECT_STREQ(text,
                 "100\x04"
                 "Bob\x03\x03");
    ZQStatusHistoryList back{};
    ASSERT_EQ(ZQDecodeStatusHistory(&control, text, &back, fresh()), ZQ_RETURN_OK);
    ASSERT_EQ(back.numItems, 2u);
    EXPECT_STREQ(back.statHistList[0].user, "Bob");
    EXPECT_EQ(back.statHistList[0].timeVal, 100);
    EXPECT_STREQ(back.statHistList[1].user, "");
    EXPECT_EQ(back.statHistList[1].timeVal, 0);
    FreeZQStatusHistoryList(&back, FALSE);
    free(text);
    EXPECT_EQ(ZQDecodeStatusHistory(&control, "12\x04x", &back, fresh()), ZQ_RETURN_ERROR);
    EXPECT_EQ(status.statusList[0].messageNum, ZQ_ERROR_BAD_STATUS_HISTORY_STRING);
    EXPECT_EQ(back.numItems, 0u);
    EXPECT_EQ(ZQDecodeStatusHistory(&control, "12x\x03", &back, fresh()), ZQ_RETURN_ERROR);
    EXPECT_EQ(ZQDecodeStatusHistory(&control, "", &back, fresh()), ZQ_RETURN_OK);
    EXPECT_EQ(back.numItems, 0u);
    FreeZQStatusList(&status, FALSE);
}

TEST_F(CodecCalls, Diary) {
    ZQDiaryStruct entries[2] = {};
    std::string longUser(40, 'u');
    strcpy(entries[0].user, longUser.c_str());
    entries[0].timeVal = -1;
    entries[0].value = strdup("first\nline");
    strcpy(entries[1].user, "Ann");
    entries[1].timeVal = 7;
    ZQDiaryList list = {2, entries};
    char *text = nullptr;
    ASSERT_EQ(ZQEncodeDiary(&control, &list, &text, fresh()), ZQ_RETURN_OK);
    EXPECT_EQ(std::string(text), "4294967295\x04" + longUser +
                                     "\x04"
                                     "first\nline\x03"
                                     "7\x04"
                                     "Ann\x04\x03");
    ZQDiaryList back{};
    ASSERT_EQ(ZQDecodeDiary(&control, text, &back, fresh()), ZQ_RETURN_OK);
    ASSERT_EQ(back.numItems, 2u);
    // The user is kept to its first 30 bytes.
    EXPECT_EQ(std::string(back.diaryList[0].user), longUser.substr(0, 30));
    EXPECT_EQ(back.diaryList[0].timeVal, -1);
    EXPECT_STREQ(back.diaryList[0].value, "first\nline");
    EXPECT_STREQ(back.diaryList[1].value, "");
    FreeZQDiaryList(&back, FALSE);
    free(text);
    free(entries[0].value);
    EXPECT_EQ(ZQDecodeDiary(&control, "1\x04u\x03", &back, fresh()), ZQ_RETURN_ERROR);
    EXPECT_EQ(status.statusList[0].messageNum, ZQ_ERROR_BAD_DIARY_STRING);
    FreeZQStatusList(&status, FALSE);
}

TEST_F(CodecCalls, DiaryUserCutAtAWholeCharacter) {
    const int native = mbGetNativeCodeSet();
    mbSetNativeCodeSetForTest(ZQ_CODESET_UTF8);
    // 29 bytes and a two-byte character: the cut keeps 29.
    std::string user = std::string(29, 'a') + "\xC3\xA9" + "zz";
    std::string text = "5\x04" + user + "\x04t\x03";
    ZQDiaryList back{};
    ASSERT_EQ(ZQDecodeDiary(&control, text.c_str(), &back, fresh()), ZQ_RETURN_OK);
    EXPECT_EQ(std::string(back.diaryList[0].user), std::string(29, 'a'));
    FreeZQDiaryList(&back, FALSE);
    mbSetNativeCodeSetForTest(native);
}

}  // namespace
