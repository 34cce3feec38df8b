// The provider operations in the order the key exchange uses them, with both ends played here:
// randoms, the server's key pair, the encrypted pre-master key, both sides' derivation, the
// server's proof of the session id and an encrypted call each way.
#include <gtest/gtest.h>
#include <rpc/rpc.h>
#include <stdlib.h>
#include <string.h>

#include "transport/provider_builtin.h"
#include "transport/provider_switch.h"
#include "transport/xdr_packaging.h"

namespace {

struct Keys {
    ZQDataKeyStruct svr = {}, cnt = {};
    ~Keys() {
        free(svr.keys);
        free(cnt.keys);
    }
};

bool_t xdr_SessionId(XDR *xdrs, int *id) {
    return xdr_int(xdrs, id);
}

}  // namespace

TEST(KeyExchange, BothEndsAgreeAndTheProofAndCallsDecrypt) {
    LoadEncryptionStaticFunctions();
    ZQEncryptStruct client = {}, server = {};
    ASSERT_EQ(DYN_InitEncryption(&client), 0);
    ASSERT_EQ(DYN_InitEncryption(&server), 0);

    unsigned char clientRand[20], serverRand[20], pmk[40];
    ASSERT_EQ(DYN_GenRandomBytes(&client, 20, clientRand), 0);
    ASSERT_EQ(DYN_GenRandomBytes(&server, 20, serverRand), 0);
    ZQPublicKey pub = {};
    ZQPrivateKey priv = {};
    ASSERT_EQ(DYN_GenPPKeyPair(&server, 4, &pub, &priv), 0);

    ASSERT_EQ(DYN_GenRandomBytes(&client, 40, pmk), 0);
    unsigned char *encPmk = nullptr;
    unsigned int encPmkLen = 0;
    ASSERT_EQ(DYN_PublicKeyEncrypt(&client, &pub, pmk, 40, &encPmk, &encPmkLen), 0);
    EXPECT_EQ(encPmkLen, 84u);
    unsigned char *serverPmk = nullptr;
    unsigned int serverPmkLen = 0;
    ASSERT_EQ(DYN_PublicKeyDecrypt(&server, &priv, encPmk, encPmkLen, &serverPmk, &serverPmkLen),
              0);
    ASSERT_EQ(serverPmkLen, 40u);
    EXPECT_EQ(memcmp(serverPmk, pmk, 40), 0);

    Keys c, s;
    ASSERT_EQ(DYN_GenDataEncryptKeys(&client, 1, pmk, serverRand, clientRand, &c.svr, &c.cnt), 0);
    ASSERT_EQ(DYN_GenDataEncryptKeys(&server, 1, serverPmk, serverRand, clientRand, &s.svr, &s.cnt),
              0);

    // The server proves the session id under its key; the client accepts only that number.
    int sessionId = 31337, decoded = 0;
    auto proc = reinterpret_cast<xdrproc_t>(xdr_SessionId);
    unsigned char *proof = nullptr;
    unsigned int proofLen = 0;
    ASSERT_EQ(XdrAndEncrypt(&server, &s.svr, proc, &sessionId, &proof, &proofLen), 0);
    ASSERT_EQ(UnxdrAndDecrypt(&client, &c.svr, proc, proof, proofLen, &decoded), 0);
    EXPECT_EQ(decoded, sessionId);
    EXPECT_EQ(UnxdrAndDecrypt(&client, &c.cnt, proc, proof, proofLen, &decoded),
              ZQ_ERROR_DATA_NOT_VERIFIED);

    // A request under the client key reads on the server side, not under the server key.
    int request = 7, received = 0;
    unsigned char *wire = nullptr;
    unsigned int wireLen = 0;
    ASSERT_EQ(XdrAndEncrypt(&client, &c.cnt, proc, &request, &wire, &wireLen), 0);
    ASSERT_EQ(UnxdrAndDecrypt(&server, &s.cnt, proc, wire, wireLen, &received), 0);
    EXPECT_EQ(received, 7);
    EXPECT_EQ(UnxdrAndDecrypt(&server, &s.svr, proc, wire, wireLen, &received),
              ZQ_ERROR_DATA_NOT_VERIFIED);

    free(wire);
    free(proof);
    free(encPmk);
    free(serverPmk);
    DestroyPPKeyPair(&pub, &priv);
    DYN_EndEncryption(&client);
    DYN_EndEncryption(&server);
}
