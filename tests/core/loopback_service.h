// A small libtirpc service for loopback round trips in this process: the fast program of
// protocol 21 answering the encryption information (no encryption), the server information (an
// answer per requested option, the version as "9.1.0") and the release of the user. The service
// runs on its own thread with a session of its own, whose code sets decode the calls.
#ifndef ZQ_TESTS_LOOPBACK_SERVICE_H
#define ZQ_TESTS_LOOPBACK_SERVICE_H

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <rpc/rpc.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>
#include <vector>

#include <zq/zq.h>

#include "core/request.h"

namespace loopback {

constexpr unsigned int kProcServerInfo = 36, kProcRelease = 47, kProcEncryptInfo = 97;

// The zeroed record leaves nothing undefined for the encoder. Tag 2 goes with intVal, so a caller
// that switches to another arm of the union must change the tag as well, as the version answer
// does with tag 4 and charVal.
inline ZqServerInfoStruct Item(u_int op, int value) {
    ZqServerInfoStruct item = {};
    item.operation = op;
    item.value.dataType = 2;
    item.value.ZqValueStruct_u.intVal = value;
    return item;
}

// svc_sendreply needs a result routine even for an empty reply; this one succeeds without encoding
// a byte.
inline bool_t XdrVoid(XDR *, void *) {
    return TRUE;
}

inline void Dispatch(struct svc_req *rq, SVCXPRT *xprt) {
    switch (rq->rq_proc) {
        case NULLPROC:
            svc_sendreply(xprt, reinterpret_cast<xdrproc_t>(XdrVoid), nullptr);
            return;
        case kProcEncryptInfo:
        case kProcServerInfo: {
            // Both procedures share these argument and result records, so one decode serves them.
            // The record starts zeroed because XDR allocates memory only for pointers that are
            // null.
            ZqGetServerInfo12In in = {};
            if (!svc_getargs(xprt, reinterpret_cast<xdrproc_t>(xdr_ZqGetServerInfo12In),
                             reinterpret_cast<caddr_t>(&in))) {
                svcerr_decode(xprt);
                return;
            }
            // The answers and the version text live on this stack frame. That is enough because
            // svc_sendreply encodes them before it returns, but it also means the result must
            // never go through an XDR free.
            ZqServerInfoStruct items[9];
            char version[] = "9.1.0";
            ZqGetServerInfo12Out out = {};
            if (rq->rq_proc == kProcEncryptInfo) {
                items[0] = Item(133, 2);  // no encryption
                out.serverInfoList.ZqServerInfoList_len = 1;
            } else {
                // Each requested option gets an answer: the version as text, the rest as numbers.
                u_int n = in.requestList.ZqServerInfoRequestList_len;
                // Nine is the capacity of items, so a longer request is answered only for its
                // first nine options. Options {4, 246} give the text "9.1.0" and the number 0,
                // with a list length of 2.
                for (u_int i = 0; i < n && i < 9; ++i) {
                    u_int op = in.requestList.ZqServerInfoRequestList_val[i];
                    items[i] = Item(op, 0);
                    if (op == 4) {
                        items[i].value.dataType = 4;
                        items[i].value.ZqValueStruct_u.charVal = version;
                    }
                }
                out.serverInfoList.ZqServerInfoList_len = n < 9 ? n : 9;
            }
            out.serverInfoList.ZqServerInfoList_val = items;
            out.control.done = TRUE;
            svc_sendreply(xprt, reinterpret_cast<xdrproc_t>(xdr_ZqGetServerInfo12Out),
                          reinterpret_cast<caddr_t>(&out));
            // Gives back what XDR allocated while decoding the request, which must wait until the
            // option list is no longer read.
            svc_freeargs(xprt, reinterpret_cast<xdrproc_t>(xdr_ZqGetServerInfo12In),
                         reinterpret_cast<caddr_t>(&in));
            return;
        }
        case kProcRelease: {
            ZqReleaseCurrentUser12In in = {};
            svc_getargs(xprt, reinterpret_cast<xdrproc_t>(xdr_ZqReleaseCurrentUser12In),
                        reinterpret_cast<caddr_t>(&in));
            ZqStatusOnly12Out out = {};
            svc_sendreply(xprt, reinterpret_cast<xdrproc_t>(xdr_ZqStatusOnly12Out),
                          reinterpret_cast<caddr_t>(&out));
            svc_freeargs(xprt, reinterpret_cast<xdrproc_t>(xdr_ZqReleaseCurrentUser12In),
                         reinterpret_cast<caddr_t>(&in));
            return;
        }
        default:
            svcerr_noproc(xprt);
    }
}

// The service runs on its own thread with a session of its own, whose code sets decode the calls.
class LoopbackServer {
  public:
    // Returns true only once the service is registered and port() is valid. On false no thread was
    // started. Call it once per object: assigning over a thread that is still joinable ends the
    // process.
    bool Start(int family) {
        int fd = socket(family, SOCK_STREAM, 0);
        if (fd < 0) return false;
        // Large enough for either family. The port stays zero, so the kernel picks a free one,
        // which getsockname reads back below.
        sockaddr_storage addr = {};
        socklen_t len;
        if (family == AF_INET6) {
            auto *a = reinterpret_cast<sockaddr_in6 *>(&addr);
            a->sin6_family = AF_INET6;
            a->sin6_addr = in6addr_loopback;
            len = sizeof *a;
        } else {
            auto *a = reinterpret_cast<sockaddr_in *>(&addr);
            a->sin_family = AF_INET;
            a->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            len = sizeof *a;
        }
        if (bind(fd, reinterpret_cast<sockaddr *>(&addr), len) != 0 || listen(fd, 4) != 0 ||
            getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &len) != 0) {
            close(fd);
            return false;
        }
        port_ = ntohs(family == AF_INET6 ? reinterpret_cast<sockaddr_in6 *>(&addr)->sin6_port
                                         : reinterpret_cast<sockaddr_in *>(&addr)->sin_port);
        // The thread holds a reference to this local, so Start may not return before the flag is
        // set; the thread does not touch it afterwards.
        std::atomic<bool> ready{false};
        thread_ = std::thread([this, fd, &ready] {
            ZQControlStruct serverControl = {};
            ZQStatusList st = {0, nullptr};
            ZQInitialization(&serverControl, &st);
            SVCXPRT *xprt = svc_vc_create(fd, 0, 0);
            // Without a netconfig the program is not announced to rpcbind, so a client has to be
            // told the port.
            svc_reg(xprt, ZQ_PROGRAM_FAST, 21, Dispatch, nullptr);
            ready = true;
            while (!stop_) {
                // Copied afresh each round because libtirpc changes its descriptor array as
                // connections come and go, and poll writes its results into the copy.
                std::vector<pollfd> fds(svc_pollfd, svc_pollfd + svc_max_pollfd);
                // The 20 ms limit bounds how long an idle service takes to notice stop_.
                int n = poll(fds.data(), fds.size(), 20);
                if (n > 0) svc_getreq_poll(fds.data(), n);
            }
            svc_unreg(ZQ_PROGRAM_FAST, 21);
            svc_destroy(xprt);
            ZQTermination(&serverControl, &st);
            FreeZQStatusList(&st, FALSE);
        });
        while (!ready) std::this_thread::yield();
        return true;
    }
    // The thread uses this object's members, so it must be joined before they go. After a failed
    // Start there is nothing to join.
    ~LoopbackServer() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
    }
    // In host byte order; 0 until Start has bound the socket.
    unsigned int port() const { return port_; }

  private:
    std::thread thread_;
    std::atomic<bool> stop_{false};
    unsigned int port_ = 0;
};

}  // namespace loopback

#endif
