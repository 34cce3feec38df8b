// The encryption information and the initial server information through the fake-stub seam:
// a server that predates encryption, a short reply, and the shorter option lists a server that
// does not know an option is asked again with.
#include <gtest/gtest.h>

#include <zq/messages.h>

#include "fake_server.h"

using fake::CoreTest;

namespace {

std::vector<u_int> gAsked;
void *ServerInfoThatKnowsFourOptions(void *argp, CLIENT *) {
    auto *in = static_cast<ZqGetServerInfo12In *>(argp);
    gAsked.push_back(in->requestList.ZqServerInfoRequestList_len);
    memset(&fake::gInfoOut, 0, sizeof fake::gInfoOut);
    if (in->requestList.ZqServerInfoRequestList_len > 4) {
        auto &st = fake::gInfoOut.status;
        st.ZqStatusList6_len = 1;
        st.ZqStatusList6_val = static_cast<ZqStatusStruct6 *>(calloc(1, sizeof(ZqStatusStruct6)));
        st.ZqStatusList6_val[0].messageType = 2;
        st.ZqStatusList6_val[0].messageNum = 123;
        st.ZqStatusList6_val[0].messageText = strdup("unknown option");
        return &fake::gInfoOut;
    }
    fake::SetList(&fake::gInfoOut.serverInfoList, {fake::TextItem(55, "ja_JP.SJIS")});
    return &fake::gInfoOut;
}

void *TwoItems(void *, CLIENT *) {
    memset(&fake::gInfoOut, 0, sizeof fake::gInfoOut);
    auto *key = static_cast<ZqByteList *>(calloc(1, sizeof(ZqByteList)));
    key->bytes.bytes_len = 2;
    key->bytes.bytes_val = static_cast<u_char *>(malloc(2));
    key->bytes.bytes_val[0] = 0xAB;
    key->bytes.bytes_val[1] = 0xCD;
    ZqServerInfoStruct keyItem = {};
    keyItem.operation = 129;
    keyItem.value.dataType = 9;
    keyItem.value.ZqValueStruct_u.byteListVal = key;
    fake::SetList(&fake::gInfoOut.serverInfoList, {fake::IntItem(133, 0), keyItem});
    return &fake::gInfoOut;
}

void *NoSuchProcedure(void *, CLIENT *clnt) {
    auto *f = reinterpret_cast<fake::Client *>(clnt);
    f->err = {};
    f->err.re_status = RPC_PROCUNAVAIL;
    return nullptr;
}

}  // namespace

TEST_F(CoreTest, ServerThatDoesNotKnowAnOptionIsAskedWithShorterLists) {
    gAsked.clear();
    stubs.getServerInfo = ServerInfoThatKnowsFourOptions;
    ASSERT_TRUE(CallStub());
    EXPECT_EQ(gAsked, (std::vector<u_int>{9, 7, 4}));
    EXPECT_STREQ(GetServerIdStruct(block(), "fakehost")->language, "ja_JP.SJIS");
    EXPECT_FALSE(HasMessage(123));
}

TEST_F(CoreTest, EncryptionInformationByPosition) {
    ASSERT_TRUE(CallStub());
    stubs.getEncryptInfo = TwoItems;
    int policy = -1, dataAlg = 77;
    ZQPublicKey key = {5, nullptr, 0};
    ASSERT_EQ(ZQGetEncryptInfo(&control, &policy, &key, &dataAlg, TRUE, &status), 0);
    EXPECT_EQ(policy, 0);
    ASSERT_EQ(key.keyBufferLen, 2u);
    EXPECT_EQ(key.key[1], 0xCD);
    EXPECT_EQ(key.encAlgorithm, 0);
    EXPECT_EQ(dataAlg, 77) << "a third item was not given";
    free(key.key);
}

TEST_F(CoreTest, ServerWithoutEncryptionProcedureMeansNoEncryption) {
    ASSERT_TRUE(CallStub());
    stubs.getEncryptInfo = NoSuchProcedure;
    int policy = -1, dataAlg = 0;
    ZQPublicKey key = {0, nullptr, 0};
    EXPECT_EQ(ZQGetEncryptInfo(&control, &policy, &key, &dataAlg, TRUE, &status), 0);
    EXPECT_EQ(policy, 2);
    EXPECT_EQ(status.numItems, 0u);
}
