// The control record through its older forms and back: what both forms carry survives the trip
// through the older form's wire image, names that do not fit are cut on whole characters,
// passwords change form.
#include <stdlib.h>
#include <string.h>

#include <string>

#include "text/native_fixture.h"
#include "transport/crypto_settings.h"
#include "transport/password_crypt.h"
#include "transport/scrambler.h"
#include "versions_fixture.h"

using namespace vt;

namespace {

// A version-12 control record with every member set; released with Free.
ZqControlStruct12 Full12(const std::string &user, const std::string &password,
                         const std::string &impersonation) {
    ZqControlStruct12 c;
    memset(&c, 0, sizeof c);
    c.cacheId = 7;
    c.operationTime = 1700000000;
    c.user = Dup(user);
    c.password = Dup(password);
    c.authString.type = 3;
    c.authString.bytes.bytes_len = 5;
    c.authString.bytes.bytes_val = static_cast<u_char *>(malloc(5));
    memcpy(c.authString.bytes.bytes_val, "a\0b:c", 5);
    c.impersonation = Dup(impersonation);
    c.localeInfo = {Dup("de_DE.UTF-8@euro.long"),
                    Dup("UTF-8"),
                    Dup("Europe/Berlin"),
                    Dup("dd.MM"),
                    Dup("HH:mm"),
                    Dup(",.")};
    c.logMask = 0x11;
    c.vuiType = 2;
    c.apiClientType = 4000;
    c.timeout = 90;
    c.reservedPropList.ZqPropList_len = 2;
    c.reservedPropList.ZqPropList_val =
        static_cast<ZqPropStruct *>(calloc(2, sizeof(ZqPropStruct)));
    c.reservedPropList.ZqPropList_val[0].prop = 1;
    c.reservedPropList.ZqPropList_val[0].value.dataType = 4;
    c.reservedPropList.ZqPropList_val[0].value.ZqValueStruct_u.charVal = Dup("prop text");
    c.reservedPropList.ZqPropList_val[1].prop = 2;
    c.reservedPropList.ZqPropList_val[1].value.dataType = 2;
    c.reservedPropList.ZqPropList_val[1].value.ZqValueStruct_u.intVal = -5;
    c.operationTimeMicro = 123456;
    c.clientIPAddr = 0x7f000001;
    c.processID = 4242;
    c.threadID = 17;
    c.maxResponse = 1 << 20;
    c.requestId = 99;
    c.done = 1;
    return c;
}

std::string S(const char *s) {
    return s ? s : "";
}

template <class A, class B>
void ExpectCommon(const A &a, const B &b) {
    EXPECT_EQ(a.cacheId, b.cacheId);
    EXPECT_EQ(a.operationTime, b.operationTime);
    EXPECT_EQ(a.authString.type, b.authString.type);
    ASSERT_EQ(a.authString.bytes.bytes_len, b.authString.bytes.bytes_len);
    EXPECT_EQ(0, memcmp(a.authString.bytes.bytes_val, b.authString.bytes.bytes_val,
                        a.authString.bytes.bytes_len));
    EXPECT_EQ(a.logMask, b.logMask);
    EXPECT_EQ(a.vuiType, b.vuiType);
    EXPECT_EQ(a.apiClientType, b.apiClientType);
    EXPECT_EQ(a.timeout, b.timeout);
    EXPECT_EQ(a.operationTimeMicro, b.operationTimeMicro);
    EXPECT_EQ(a.clientIPAddr, b.clientIPAddr);
    EXPECT_EQ(a.processID, b.processID);
    EXPECT_EQ(a.threadID, b.threadID);
    EXPECT_EQ(a.maxResponse, b.maxResponse);
    EXPECT_EQ(a.requestId, b.requestId);
    EXPECT_EQ(a.done, b.done);
}

std::string CipherOf(const char *plain) {
    ZQBufStruct key = {0, nullptr};
    EXPECT_EQ(ZqGetPasswordKey(&key), 0);
    ZQEncryptedPasswordType text;
    EXPECT_EQ(EncryptCharPasswordEx(plain, &key, text), 0);
    free(key.buffer);
    return text;
}

}  // namespace

// 12 -> 11 -> wire -> 12: dropped nothing but the password's form and what names have beyond
// their first 30 bytes.
TEST(ControlConvert, Version12ToVersion11AndBack) {
    struct Case {
        const char *label;
        std::string user, password, impersonation;
        int rc;
    } cases[] = {
        {"short names", "Demo", "pw", "Boss", 0},
        {"30-byte names", std::string(30, 'u'), std::string(30, 'p'), std::string(30, 'i'), 0},
        {"empty names", "", "", "", 0},
        {"31-byte user cut", std::string(31, 'u'), "pw", "", 0},
        {"40-byte user and impersonation cut", std::string(40, 'u'), "pw", std::string(40, 'i'), 0},
        {"password longer than any cipher text", "Demo", std::string(121, 'p'), "",
         ZQ_CONV_PASSWORD_TOO_LONG},
    };
    for (Case &c : cases) {
        SCOPED_TRACE(c.label);
        ZqControlStruct12 src = Full12(c.user, c.password, c.impersonation);
        ZqControlStruct11 old;
        memset(&old, 0xA5, sizeof old);
        ASSERT_EQ(V12ToV11ZqControlStruct(&src, &old), c.rc);
        if (c.rc != 0) {
            EXPECT_TRUE(AllZero(&old, sizeof old));
            Free(zqplain_xdr_ZqControlStruct12, &src);
            continue;
        }
        WireTrip(zqplain_xdr_ZqControlStruct11, &old);
        ZqControlStruct12 back;
        ASSERT_EQ(V11ToV12ZqControlStruct(&old, &back), 0);
        ExpectCommon(src, back);
        EXPECT_EQ(S(back.user), c.user.substr(0, 30));
        EXPECT_EQ(S(back.password), c.password);
        EXPECT_EQ(S(back.impersonation), c.impersonation.substr(0, 30));
        EXPECT_EQ(S(back.localeInfo.locale), S(src.localeInfo.locale));
        EXPECT_EQ(S(back.localeInfo.separators), S(src.localeInfo.separators));
        EXPECT_EQ(Encode(zqplain_xdr_ZqPropList, &back.reservedPropList),
                  Encode(zqplain_xdr_ZqPropList, &src.reservedPropList));
        if (c.user.size() <= 30 && c.impersonation.size() <= 30) {
            EXPECT_EQ(Encode(zqplain_xdr_ZqControlStruct12, &back),
                      Encode(zqplain_xdr_ZqControlStruct12, &src));
        }
        Free(zqplain_xdr_ZqControlStruct11, &old);
        Free(zqplain_xdr_ZqControlStruct12, &back);
        Free(zqplain_xdr_ZqControlStruct12, &src);
    }
}

// In a multibyte code set a name is cut before the character that would cross its 30th byte.
TEST(ControlConvert, NamesAreCutOnWholeCharacters) {
    NativeCodeSet utf8(ZQ_CODESET_UTF8);
    std::string e = "\xc3\xa9";  // U+00E9, two bytes
    std::string user = "a", impersonation = "ab";
    for (int i = 0; i < 20; ++i) user += e, impersonation += e;
    ZqControlStruct12 src = Full12(user, "pw", impersonation);
    ZqControlStruct11 old;
    ASSERT_EQ(V12ToV11ZqControlStruct(&src, &old), 0);
    // Bytes 30 and 31 of the user form one character: 29 bytes arrive; the impersonated user's
    // 30th byte ends a character.
    EXPECT_EQ(std::string(old.user), user.substr(0, 29));
    EXPECT_EQ(std::string(old.impersonation), impersonation.substr(0, 30));
    EXPECT_TRUE(AllZero(old.user + 29, sizeof old.user - 29));
    Free(zqplain_xdr_ZqControlStruct11, &old);
    Free(zqplain_xdr_ZqControlStruct12, &src);
}

// 11 -> 10 -> wire -> 11: the locale goes as a 15-byte language; the rest listed is dropped.
TEST(ControlConvert, Version11ToVersion10AndBack) {
    ZqControlStruct12 full = Full12("Demo", "pw", "Boss");
    ZqControlStruct11 src;
    ASSERT_EQ(V12ToV11ZqControlStruct(&full, &src), 0);
    ZqControlStruct6 old;
    ASSERT_EQ(V11To6ZqControlStruct(&src, &old), 0);
    WireTrip(zqplain_xdr_ZqControlStruct6, &old);
    ZqControlStruct11 back;
    ASSERT_EQ(V6To11ZqControlStruct(&old, &back), 0);
    ExpectCommon(src, back);
    EXPECT_STREQ(back.user, "Demo");
    EXPECT_STREQ(back.password, "pw");
    EXPECT_EQ(S(back.localeInfo.locale), std::string(src.localeInfo.locale, 15));
    // Dropped on the way down: impersonation, five locale strings, reserved properties.
    EXPECT_STREQ(back.impersonation, "");
    EXPECT_EQ(back.localeInfo.charSet, nullptr);
    EXPECT_EQ(back.localeInfo.timeZone, nullptr);
    EXPECT_EQ(back.localeInfo.customDateFormat, nullptr);
    EXPECT_EQ(back.localeInfo.customTimeFormat, nullptr);
    EXPECT_EQ(back.localeInfo.separators, nullptr);
    EXPECT_EQ(back.reservedPropList.ZqPropList_len, 0u);
    // An empty language gives no locale.
    old.language[0] = '\0';
    Free(zqplain_xdr_ZqControlStruct11, &back);
    ASSERT_EQ(V6To11ZqControlStruct(&old, &back), 0);
    EXPECT_EQ(back.localeInfo.locale, nullptr);
    Free(zqplain_xdr_ZqControlStruct11, &back);
    Free(zqplain_xdr_ZqControlStruct6, &old);
    Free(zqplain_xdr_ZqControlStruct11, &src);
    Free(zqplain_xdr_ZqControlStruct12, &full);
}

TEST(ControlConvert, CipherPasswordIsScrambledUnderTheOperationTime) {
    ZqControlStruct12 src = Full12("Demo", CipherOf("s3cret!"), "");
    ZqControlStruct11 a, b;
    ASSERT_EQ(V12ToV11ZqControlStruct(&src, &a), 0);
    src.operationTime += 1;
    ASSERT_EQ(V12ToV11ZqControlStruct(&src, &b), 0);
    EXPECT_STRNE(a.password, b.password);
    DecryptPassword(static_cast<uint32_t>(src.operationTime - 1), a.password);
    DecryptPassword(static_cast<uint32_t>(src.operationTime), b.password);
    EXPECT_STREQ(a.password, "s3cret!");
    EXPECT_STREQ(b.password, "s3cret!");
    Free(zqplain_xdr_ZqControlStruct11, &a);
    Free(zqplain_xdr_ZqControlStruct11, &b);
    Free(zqplain_xdr_ZqControlStruct12, &src);
}

TEST(ControlConvert, UndecryptablePasswordEndsTheStepWithItsNumber) {
    ZqControlStruct12 src = Full12("Demo", std::string(60, 'x'), "");
    ZqControlStruct11 dst;
    int rc = V12ToV11ZqControlStruct(&src, &dst);
    EXPECT_NE(rc, 0);
    EXPECT_TRUE(AllZero(&dst, sizeof dst));
    Free(zqplain_xdr_ZqControlStruct12, &src);
}

TEST(ControlConvert, NullRecordsGive233AndTouchNothing) {
    ZqControlStruct12 c12;
    ZqControlStruct11 c11;
    ZqControlStruct6 c6;
    memset(&c12, 0xA5, sizeof c12);
    memset(&c11, 0xA5, sizeof c11);
    memset(&c6, 0xA5, sizeof c6);
    EXPECT_EQ(V12ToV11ZqControlStruct(nullptr, &c11), ZQ_CONV_NULL_RECORD);
    EXPECT_EQ(V11ToV12ZqControlStruct(nullptr, &c12), ZQ_CONV_NULL_RECORD);
    EXPECT_EQ(V11To6ZqControlStruct(nullptr, &c6), ZQ_CONV_NULL_RECORD);
    EXPECT_EQ(V6To11ZqControlStruct(nullptr, &c11), ZQ_CONV_NULL_RECORD);
    EXPECT_EQ(V12ToV11ZqControlStruct(&c12, nullptr), ZQ_CONV_NULL_RECORD);
    EXPECT_EQ(reinterpret_cast<unsigned char *>(&c11)[0], 0xA5);
    EXPECT_EQ(reinterpret_cast<unsigned char *>(&c6)[0], 0xA5);
}

TEST(ControlConvert, EveryAllocationFailureLeavesNothing) {
    ZqControlStruct12 full = Full12("Demo", CipherOf("pw"), "Boss");
    UnderFailures("12 to 11", zqplain_xdr_ZqControlStruct12, &full, zqplain_xdr_ZqControlStruct11,
                  V12ToV11ZqControlStruct);
    ZqControlStruct11 c11;
    ASSERT_EQ(V12ToV11ZqControlStruct(&full, &c11), 0);
    UnderFailures("11 to 12", zqplain_xdr_ZqControlStruct11, &c11, zqplain_xdr_ZqControlStruct12,
                  V11ToV12ZqControlStruct);
    UnderFailures("11 to 10", zqplain_xdr_ZqControlStruct11, &c11, zqplain_xdr_ZqControlStruct6,
                  V11To6ZqControlStruct);
    ZqControlStruct6 c6;
    ASSERT_EQ(V11To6ZqControlStruct(&c11, &c6), 0);
    UnderFailures("10 to 11", zqplain_xdr_ZqControlStruct6, &c6, zqplain_xdr_ZqControlStruct11,
                  V6To11ZqControlStruct);
    Free(zqplain_xdr_ZqControlStruct6, &c6);
    Free(zqplain_xdr_ZqControlStruct11, &c11);
    Free(zqplain_xdr_ZqControlStruct12, &full);
}
