// The choice of the group-list password's form by the server's protocol and product version.
#include <gtest/gtest.h>

#include "api/user_calls.h"

namespace {

ZQServerIdStruct Product(unsigned major, unsigned minor, unsigned maint, unsigned patch) {
    ZQServerIdStruct id = {};
    id.serverMajorVersion = major;
    id.serverMinorVersion = minor;
    id.serverMaintVersion = maint;
    id.serverPatchVersion = patch;
    return id;
}

TEST(GroupPassword, PlainOnlyForTheServersThatTakeNoOtherForm) {
    struct Case {
        unsigned protocol;
        ZQServerIdStruct product;
        bool plain;
    } cases[] = {
        {7, Product(9, 0, 0, 0), true},      // below protocol 8: always as given
        {8, Product(5, 0, 1, 1189), true},   // one patch before the first that decrypts
        {8, Product(5, 0, 1, 1190), false},  // the first that decrypts
        {8, Product(5, 0, 0, 9999), true},   // an older maintenance release
        {8, Product(6, 0, 0, 0), false},
        {9, Product(5, 1, 0, 1190), true},
        {9, Product(5, 1, 0, 1191), false},
        {9, Product(5, 0, 1, 1190), true},  // protocol 9 needs 5.1.0 patch 1191
        {10, Product(0, 0, 0, 0), false},   // protocol 10 on: always encrypted
        {21, Product(0, 0, 0, 0), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.protocol << " " << c.product.serverMajorVersion << "."
                     << c.product.serverMinorVersion << "." << c.product.serverMaintVersion
                     << " patch " << c.product.serverPatchVersion);
        EXPECT_EQ(zqapi::GroupPasswordTravelsPlain(c.protocol, c.product), c.plain);
    }
}

}  // namespace
