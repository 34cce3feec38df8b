// The client's address and the authentication string that carries it.
#include <gtest/gtest.h>

#include <string>

#include "core/client_ids.h"
#include "session_fixture.h"

TEST_F(SessionTest, AuthStringCarriesLengthTextAndAddress) {
    strcpy(block()->ipAddress, "192.0.2.7");
    strcpy(control.authString, "domain");
    LoadClientIPIntoAuth(&control, &status);
    EXPECT_STREQ(block()->authString, "6:domain:192.0.2.7");

    control.authString[0] = '\0';
    LoadClientIPIntoAuth(&control, &status);
    EXPECT_STREQ(block()->authString, "0::192.0.2.7");

    memset(control.authString, 'a', sizeof control.authString);  // not terminated by the caller
    LoadClientIPIntoAuth(&control, &status);
    std::string s = block()->authString;
    EXPECT_EQ(s, "2047:" + std::string(2047, 'a') + ":192.0.2.7");
}

TEST_F(SessionTest, AddressIsSettledOnce) {
    block()->ipAddress[0] = '\0';
    SetIPaddress(block(), &control);
    std::string first = block()->ipAddress;
    EXPECT_FALSE(first.empty());
    EXPECT_NE(first.find('.'), std::string::npos);
    strcpy(block()->ipAddress, "198.51.100.1");
    SetIPaddress(block(), &control);
    EXPECT_STREQ(block()->ipAddress, "198.51.100.1");
}
