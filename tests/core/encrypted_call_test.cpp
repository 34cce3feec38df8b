// The call wrapper and the key exchange against an in-process fake server that plays the
// server's side with the same provider operations: the keys both ends derive, an encrypted call
// under procedure | 0x8000 carrying only the envelope, the size limit (equal passes, one more is
// refused before anything is sent), a failed unpacking reported as a failure, and a call blocked
// on the wire that ZQCloseNetworkConnections ends from a second thread.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include <zq/messages.h>

#include "fake_server.h"
#include "transport/provider_builtin.h"
#include "transport/provider_switch.h"
#include "transport/xdr_packaging.h"

namespace {

// The control record travels beside the encoded data: XdrArg leaves it out, so an argument is one
// XDR integer, 4 bytes, on the wire. The size-limit test counts on that.
struct Arg {
    ZqControlStruct12 control;
    int value;
};
// An argument of this value is one the record routines cannot encode.
constexpr int kUnencodable = -7;
// Refuses only while encoding. The bytes it writes are those XdrInt reads, which is how the peer
// can open a request without knowing Arg.
bool_t XdrArg(XDR *xdrs, Arg *arg) {
    if (xdrs->x_op == XDR_ENCODE && arg->value == kUnencodable) return FALSE;
    return xdr_int(xdrs, &arg->value);
}
bool_t XdrInt(XDR *xdrs, int *v) {
    return xdr_int(xdrs, v);
}

// Results begin with the control record the server echoes, like every result record.
struct Result {
    ZqControlStruct12 control;
    int value;
};
// Only the value is decoded; the control record keeps the zeros WrappedStub put there.
bool_t XdrResult(XDR *xdrs, Result *r) {
    return xdr_int(xdrs, &r->value);
}
Result gResult;
// Counts the attempt before the wrapper runs, so a call refused before the wire still shows in
// calls["stub"]. The result is static because the dispatcher hands its address back after the stub
// has returned; the next call overwrites it.
void *WrappedStub(void *argp, CLIENT *clnt) {
    ++fake::gServer->calls["stub"];
    memset(&gResult, 0, sizeof gResult);
    int rc = ZqClientCall(clnt, 1, reinterpret_cast<xdrproc_t>(XdrArg), argp,
                          reinterpret_cast<xdrproc_t>(XdrResult), &gResult);
    // The null pointer is how the dispatcher learns that the call failed.
    return rc == 0 ? &gResult : nullptr;
}

// The server's half of the exchange and of encrypted calls.
struct FakePeer {
    ZQEncryptStruct enc = {};
    ZQPublicKey pub = {};
    ZQPrivateKey priv = {};
    unsigned char clientRand[20], serverRand[20];
    // Keys are kept per direction: svr seals what the server sends, cnt opens what the client
    // sent. Both start without a buffer, so the first free() in PeerFinal does nothing.
    ZQDataKeyStruct svr = {}, cnt = {};
    int sessionId = 4242;
    bool corruptReply = false;
    // Filled in PeerCall, so its size counts the calls that reached the wire, whereas
    // calls["stub"] counts attempts.
    std::vector<rpcproc_t> procs;
};
// The stubs are plain functions without a context argument and reach the peer through this
// pointer, which is valid from SetUp to the end of TearDown.
FakePeer *gPeer;

ZqGetServerInfo12Out gInfo;
void *PeerEncryptInfo(void *, CLIENT *) {
    memset(&gInfo, 0, sizeof gInfo);
    auto *key = static_cast<ZqByteList *>(calloc(1, sizeof(ZqByteList)));
    key->bytes.bytes_len = gPeer->pub.keyBufferLen;
    key->bytes.bytes_val = static_cast<u_char *>(malloc(gPeer->pub.keyBufferLen));
    memcpy(key->bytes.bytes_val, gPeer->pub.key, gPeer->pub.keyBufferLen);
    ZqServerInfoStruct keyItem = {};
    // This item carries the peer's public key as a byte list; the private half stays in FakePeer
    // for PeerFinal.
    keyItem.operation = 129;
    keyItem.value.dataType = 9;
    keyItem.value.ZqValueStruct_u.byteListVal = key;
    fake::SetList(&gInfo.serverInfoList,
                  {fake::IntItem(133, 1), keyItem, fake::IntItem(132, 1), fake::IntItem(168, 4)});
    return &gInfo;
}

ZqKeyExchangeBegin12Out gBegin;
// Must run before PeerFinal, which derives the keys from both random values stored here. The
// server's value is drawn anew each time, so a repeated exchange does not reuse the old one.
void *PeerBegin(void *argp, CLIENT *) {
    auto *in = static_cast<ZqKeyExchangeBegin12In *>(argp);
    memcpy(gPeer->clientRand, in->clientRandBytes, 20);
    DYN_GenRandomBytes(&gPeer->enc, 20, gPeer->serverRand);
    memset(&gBegin, 0, sizeof gBegin);
    memcpy(gBegin.serverRandBytes, gPeer->serverRand, 20);
    gBegin.sessionId = gPeer->sessionId;
    return &gBegin;
}

ZqKeyExchangeFinal12Out gFinal;
// Recovers the client's pre-master key with the private key, derives the two data keys from it and
// both random values, and answers with the session id sealed under the server key. The client can
// open that only if it derived the same key.
void *PeerFinal(void *argp, CLIENT *) {
    auto *in = static_cast<ZqKeyExchangeFinal12In *>(argp);
    memset(&gFinal, 0, sizeof gFinal);
    unsigned char *pmk = nullptr;
    unsigned int pmkLen = 0;
    // A key that does not decrypt ends the exchange here, with the keys of an earlier exchange
    // still in place.
    if (DYN_PublicKeyDecrypt(
            &gPeer->enc, &gPeer->priv,
            reinterpret_cast<unsigned char *>(in->encPreMasterKey.ZqGuardedBytes_val),
            in->encPreMasterKey.ZqGuardedBytes_len, &pmk, &pmkLen) != 0)
        return nullptr;
    // A second exchange in the same test derives new keys over the old ones, so the old buffers
    // are released first.
    free(gPeer->svr.keys);
    free(gPeer->cnt.keys);
    DYN_GenDataEncryptKeys(&gPeer->enc, 1, pmk, gPeer->serverRand, gPeer->clientRand, &gPeer->svr,
                           &gPeer->cnt);
    free(pmk);
    unsigned char *proof = nullptr;
    unsigned int proofLen = 0;
    XdrAndEncrypt(&gPeer->enc, &gPeer->svr, reinterpret_cast<xdrproc_t>(XdrInt), &gPeer->sessionId,
                  &proof, &proofLen);
    gFinal.encSessionId.ZqGuardedBytes_len = proofLen;
    gFinal.encSessionId.ZqGuardedBytes_val = reinterpret_cast<char *>(proof);
    return &gFinal;
}

// The wire of an encrypted call: the envelope in, the doubled value back under the server key.
enum clnt_stat PeerCall(fake::Client *, rpcproc_t proc, xdrproc_t xargs, void *args, xdrproc_t,
                        void *res) {
    gPeer->procs.push_back(proc);
    // The argument routine tells an envelope from a clear call. A clear call succeeds with -1,
    // which is not the double of any value the tests send, so a call that lost its encryption
    // shows up as a wrong answer.
    if (xargs != reinterpret_cast<xdrproc_t>(xdr_ZqEncryptRPCCntToSvr)) {
        static_cast<Result *>(res)->value = -1;  // a clear call
        return RPC_SUCCESS;
    }
    auto *in = static_cast<ZqEncryptRPCCntToSvr *>(args);
    int request = 0;
    // The session id is compared first; the request is decrypted only for the right session.
    // Either failure looks to the client like an authentication refusal.
    if (in->sessionId != gPeer->sessionId ||
        UnxdrAndDecrypt(&gPeer->enc, &gPeer->cnt, reinterpret_cast<xdrproc_t>(XdrInt),
                        reinterpret_cast<unsigned char *>(in->in.in_val), in->in.in_len,
                        &request) != 0)
        return RPC_AUTHERROR;
    int answer = request * 2;
    unsigned char *out = nullptr;
    unsigned int outLen = 0;
    XdrAndEncrypt(&gPeer->enc, &gPeer->svr, reinterpret_cast<xdrproc_t>(XdrInt), &answer, &out,
                  &outLen);
    // Flips bits in the middle and leaves the length alone, so the envelope still arrives whole
    // and only its decryption can fail.
    if (gPeer->corruptReply) out[outLen / 2] ^= 0x55;
    auto *reply = static_cast<ZqEncryptRPCSvrToCnt *>(res);
    reply->out.out_len = outLen;
    reply->out.out_val = reinterpret_cast<char *>(out);
    return RPC_SUCCESS;
}

class WrapperTest : public fake::CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        // Comes before the peer's own DYN_ calls, which go through the functions loaded here.
        LoadEncryptionStaticFunctions();
        ASSERT_EQ(DYN_InitEncryption(&peer.enc), 0);
        ASSERT_EQ(DYN_GenPPKeyPair(&peer.enc, 4, &peer.pub, &peer.priv), 0);
        gPeer = &peer;
        stubs.getEncryptInfo = PeerEncryptInfo;
        stubs.keyExchangeBegin = PeerBegin;
        stubs.keyExchangeFinal = PeerFinal;
        server.clientCall = PeerCall;
    }
    // The base fixture goes first, while gPeer and the peer's keys still exist; the encryption
    // context is ended after the key pair made with it.
    void TearDown() override {
        CoreTest::TearDown();
        free(peer.svr.keys);
        free(peer.cnt.keys);
        DestroyPPKeyPair(&peer.pub, &peer.priv);
        DYN_EndEncryption(&peer.enc);
        gPeer = nullptr;
    }
    // Sends one value through the whole dispatcher. On failure the answer is left untouched, so
    // callers must look at the return value first.
    bool Call(int value, int *answer) {
        Arg arg = {};
        // Results below 2 let the call go on; 2 and above mean that the control record could not
        // be filled.
        if (ZQLoadRPCControlStruct(&control, ZQ_QUEUE_FAST, 1, &arg.control, &status) >= 2)
            return false;
        arg.value = value;
        ZqStubProc proc = WrappedStub;
        void *out = nullptr;
        bool ok = ZQRPCCallServer(&control, &proc, FALSE, FALSE, FALSE, 60, 93, ZQ_QUEUE_FAST, 1,
                                  &arg.control, &arg, &out, &status);
        // out points at the static gResult, so the value is copied before another call can replace
        // it.
        if (ok) *answer = static_cast<Result *>(out)->value;
        return ok;
    }
    FakePeer peer;
};

}  // namespace

TEST_F(WrapperTest, KeyExchangeAgreesAndCallsTravelInTheEnvelope) {
    int answer = 0;
    ASSERT_TRUE(Call(21, &answer)) << (status.numItems ? status.statusList[0].messageNum : 0);
    EXPECT_EQ(answer, 42);
    ZQConnectionStruct *conn = block()->connectionPtr[ZQ_QUEUE_FAST];
    ASSERT_NE(conn, nullptr);
    EXPECT_TRUE(conn->encryptAPICalls);
    EXPECT_EQ(conn->securityPolicy, 1);
    EXPECT_EQ(conn->clntKeyInfo.sessionId, 4242);
    // The exchange runs through the replaced stubs and not through PeerCall, so only the call
    // itself is recorded: procedure 1 with the 0x8000 bit, 0x8001.
    ASSERT_EQ(peer.procs.size(), 1u);
    EXPECT_EQ(peer.procs[0], 1u | 0x8000u);
    EXPECT_FALSE(block()->wire.skipSvrClntBytesConversion);
}

// An argument the record routines cannot encode fails the sealed call with 9009 saying so (not
// with the handle's "success"); nothing is sent and the call is not tried again.
TEST_F(WrapperTest, ArgumentThatCannotBeEncodedFailsOnceSayingSo) {
    int answer = 0;
    // Completes the key exchange first, so that the counts taken next change only through the
    // failing call.
    ASSERT_TRUE(Call(1, &answer));
    const size_t sent = peer.procs.size();
    const int stubCalls = server.calls["stub"];
    FreeZQStatusList(&status, FALSE);
    EXPECT_FALSE(Call(kUnencodable, &answer));
    EXPECT_TRUE(HasMessage(ZQ_ERROR_XDR_ENCODE));
    EXPECT_FALSE(HasMessage(ZQ_ERROR_RPC_FAILED));
    EXPECT_EQ(peer.procs.size(), sent);
    EXPECT_EQ(server.calls["stub"], stubCalls + 1);
    FreeZQStatusList(&status, FALSE);
    EXPECT_TRUE(Call(2, &answer)) << "the connection still serves";
}

TEST_F(WrapperTest, ReplyThatDoesNotDecryptIsAFailedCall) {
    int answer = 0;
    ASSERT_TRUE(Call(1, &answer));
    // Stays set, so a repeated call would fail too. The exchange's own proof does not pass through
    // PeerCall and is never damaged.
    peer.corruptReply = true;
    FreeZQStatusList(&status, FALSE);
    EXPECT_FALSE(Call(2, &answer));
}

TEST_F(WrapperTest, MissingServerKeyRedoesTheKeyExchangeOnce) {
    int answer = 0;
    ASSERT_TRUE(Call(1, &answer));
    // Only the client loses its keys; the peer still holds its old pair until PeerFinal replaces
    // it.
    ZqFreeDataKeys(&block()->connectionPtr[ZQ_QUEUE_FAST]->clntKeyInfo);
    size_t sent = peer.procs.size();
    ASSERT_TRUE(Call(5, &answer));
    EXPECT_EQ(answer, 10);
    EXPECT_EQ(peer.procs.size(), sent + 1) << "nothing went out without keys";
}

TEST_F(WrapperTest, SizeLimitIsCheckedOnThePlainRecord) {
    int answer = 0;
    ASSERT_TRUE(Call(1, &answer));
    ZQServerIdStruct *id = GetServerIdStruct(block(), "fakehost");
    ASSERT_NE(id, nullptr);
    // Equal to the 4 encoded bytes, so the call passes. The envelope, with its session id and
    // counted bytes, is longer than that and would fail if it were what is measured.
    id->rpcClientXDRSizeLimit = 4;  // the argument encodes to one word
    EXPECT_TRUE(Call(2, &answer));
    id->rpcClientXDRSizeLimit = 3;
    size_t sent = peer.procs.size();
    FreeZQStatusList(&status, FALSE);
    EXPECT_FALSE(Call(3, &answer));
    EXPECT_TRUE(HasMessage(ZQ_ERROR_REQUEST_TOO_LARGE));
    EXPECT_EQ(peer.procs.size(), sent);
}

TEST_F(WrapperTest, ThreadWithoutSessionGetsTwo) {
    int result = 0;
    std::thread([&] {
        // The new thread has made no dispatcher call. The client is null, so the wrapper has to
        // return 2 without using it.
        result = ZqClientCall(nullptr, 1, reinterpret_cast<xdrproc_t>(XdrInt), &result,
                              reinterpret_cast<xdrproc_t>(XdrInt), &result);
    }).join();
    EXPECT_EQ(result, 2);
}

// A call waiting on the wire is ended from a second thread; its own thread destroys the handle
// and reports 93 without reconnecting.
class CloseTest : public fake::CoreTest {};

TEST_F(CloseTest, FromAnotherThreadEndsABlockedCall) {
    int fds[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    // The client created by the next call takes this end of the pair. Nothing is ever written to
    // the other end, so a read on it blocks until the connection is ended.
    server.nextFd = fds[0];
    ASSERT_TRUE(CallStub());
    auto *client = reinterpret_cast<fake::Client *>(socket()->client);
    ASSERT_EQ(client->fd, fds[0]);
    bool destroyed = false;
    // The handle cannot be inspected once it is destroyed, so the fake reports its end through
    // this flag.
    client->destroyed = &destroyed;
    std::atomic<bool> waiting{false};
    server.clientCall = [&](fake::Client *c, rpcproc_t, xdrproc_t, void *, xdrproc_t, void *) {
        waiting = true;
        char byte;
        // End of file gives 0 and an error -1; both count as a lost connection.
        return read(c->fd, &byte, 1) == 1 ? RPC_SUCCESS : RPC_CANTRECV;
    };
    // A stub that calls through the wrapper, so that the call blocks on the socket.
    struct Blocking {
        static void *Stub(void *argp, CLIENT *clnt) {
            ++fake::gServer->calls["stub"];
            Result r = {};
            return ZqClientCall(clnt, 7, reinterpret_cast<xdrproc_t>(XdrArg), argp,
                                reinterpret_cast<xdrproc_t>(XdrResult), &r) == 0
                       ? &fake::gStatusOnly
                       : nullptr;
        }
    };
    Arg arg = {};
    ASSERT_LT(ZQLoadRPCControlStruct(&control, ZQ_QUEUE_FAST, 1, &arg.control, &status), 2);
    // The closing thread gets its own copy with the same session id, and its own status list, so
    // the two threads do not share the records the blocked call is using.
    ZQControlStruct other = control;
    std::thread closer([&] {
        while (!waiting) std::this_thread::yield();
        ZQStatusList st = {0, nullptr};
        EXPECT_EQ(ZQCloseNetworkConnections(&other, &st), 0);
        FreeZQStatusList(&st, FALSE);
    });
    ZqStubProc proc = Blocking::Stub;
    void *out = nullptr;
    int before = server.calls["stub"];
    EXPECT_FALSE(ZQRPCCallServer(&control, &proc, FALSE, FALSE, FALSE, 60, 93, ZQ_QUEUE_FAST, 1,
                                 &arg.control, &arg, &out, &status));
    closer.join();
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(socket()->client, nullptr);
    // A plain RPC_CANTRECV makes the dispatcher reconnect and call once more; an unchanged count
    // after the first attempt shows that a deliberate close does not.
    EXPECT_EQ(server.calls["stub"], before + 1) << "not repeated";
    EXPECT_TRUE(HasMessage(ZQ_ERROR_TIMEOUT_READ));
    close(fds[0]);
    close(fds[1]);
    // The lambda refers to this test's local variables, so it must be gone before they are.
    server.clientCall = nullptr;
}
