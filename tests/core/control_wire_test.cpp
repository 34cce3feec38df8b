// Release and copy of the wire control record: TRUE frees the record itself, a second release
// frees nothing twice, a copy owns every text, byte and property of its own.
#include <gtest/gtest.h>
#include <stdlib.h>

#include "core/request.h"
#include "session_fixture.h"

namespace {

ZqControlStruct12 *Filled() {
    auto *c = static_cast<ZqControlStruct12 *>(calloc(1, sizeof(ZqControlStruct12)));
    c->cacheId = 9;
    c->user = strdup("Demo");
    c->password = strdup("cipher");
    c->localeInfo.locale = strdup("de_DE");
    c->localeInfo.timeZone = strdup("UTC");
    c->authString.type = 7;
    c->authString.bytes.bytes_len = 3;
    c->authString.bytes.bytes_val = static_cast<u_char *>(malloc(3));
    memcpy(c->authString.bytes.bytes_val, "a:b", 3);
    return c;
}

}  // namespace

TEST(ControlWire, FreeWithTrueReleasesTheRecordAndTwiceIsHarmless) {
    ZqControlStruct12 *c = Filled();
    FreeZqControlStruct12(c, FALSE);
    EXPECT_EQ(c->user, nullptr);
    EXPECT_EQ(c->authString.bytes.bytes_len, 0u);
    FreeZqControlStruct12(c, FALSE);
    FreeZqControlStruct12(c, TRUE);  // the sanitizer build sees a leak when TRUE keeps it
    FreeZqControlStruct12(nullptr, TRUE);
    FreeCtrlStruct12Allocations(nullptr);
}

TEST_F(SessionTest, CopyOwnsItsStorage) {
    ZqControlStruct12 *src = Filled();
    ZqPropStruct prop = {};
    prop.prop = 2;
    prop.value.dataType = 4;
    prop.value.ZqValueStruct_u.charVal = strdup("source");
    src->reservedPropList.ZqPropList_len = 1;
    src->reservedPropList.ZqPropList_val = static_cast<ZqPropStruct *>(malloc(sizeof prop));
    src->reservedPropList.ZqPropList_val[0] = prop;

    ZqControlStruct12 des = {};
    ASSERT_EQ(ZqCopyControlStruct12(&des, src), 0);
    EXPECT_EQ(des.cacheId, 9);
    ASSERT_NE(des.user, src->user);
    EXPECT_STREQ(des.user, "Demo");
    EXPECT_STREQ(des.localeInfo.timeZone, "UTC");
    EXPECT_EQ(des.localeInfo.charSet, nullptr);
    ASSERT_EQ(des.authString.bytes.bytes_len, 3u);
    EXPECT_NE(des.authString.bytes.bytes_val, src->authString.bytes.bytes_val);
    ASSERT_EQ(des.reservedPropList.ZqPropList_len, 1u);
    EXPECT_STREQ(des.reservedPropList.ZqPropList_val[0].value.ZqValueStruct_u.charVal, "source");
    FreeZqControlStruct12(src, TRUE);
    FreeZqControlStruct12(&des, FALSE);

    ZqControlStruct12 bare = {}, copy = {};
    bare.authString.type = 7;
    ASSERT_EQ(ZqCopyControlStruct12(&copy, &bare), 0);
    EXPECT_EQ(copy.authString.type, 7u);
    EXPECT_EQ(copy.authString.bytes.bytes_val, nullptr);
}

TEST_F(SessionTest, EchoedControlTextsAreReleasedAfterACall) {
    ZqStatusOnly12Out out = {};
    out.control.user = strdup("echo");
    out.control.localeInfo.locale = strdup("C");
    out.control.authString.bytes.bytes_len = 1;
    out.control.authString.bytes.bytes_val = static_cast<u_char *>(calloc(1, 1));
    out.control.reservedPropList.ZqPropList_len = 1;
    out.control.reservedPropList.ZqPropList_val =
        static_cast<ZqPropStruct *>(calloc(1, sizeof(ZqPropStruct)));
    CleanControlStruct12(nullptr, &out);
    EXPECT_EQ(out.control.user, nullptr);
    EXPECT_EQ(out.control.localeInfo.locale, nullptr);
    EXPECT_EQ(out.control.authString.bytes.bytes_val, nullptr);
    EXPECT_EQ(out.control.reservedPropList.ZqPropList_len, 0u);  // the sanitizer checks the rest
}
