// What the loopback server's parts share: its options and state, the call being served, the
// record helpers (deep copy, encode, decode), the control-record forms of every protocol version,
// the reply's control record and status list, and the procedure table a part serves. A part of
// the server (a file zqtestd_<area>.cpp) lists its procedures in a table of its own and adds it
// with ZQTESTD_SERVES; a procedure a part serves is never answered from the canned samples.
#ifndef ZQ_TESTS_SERVER_ZQTESTD_SERVE_H
#define ZQ_TESTS_SERVER_ZQTESTD_SERVE_H

#include <rpc/rpc.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include <openssl/crypto.h>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "transport/crypto_types.h"
#include "transport/password_crypt.h"
#include "zq_plain.h"
#include "zqtestd_faults.h"

namespace zqtestd {

// A message of the server's own answers: its number and the text the server gives it.
struct ServerMessage {
    int num;
    const char *text;
};

// The server's own messages, and the number of the workflow-trace note.
constexpr ServerMessage kMsgUnknownOption = {123, "Unknown server information option"};
constexpr ServerMessage kMsgNoSuchEntry = {302, "Entry does not exist on the server"};
constexpr ServerMessage kMsgKeyExchange = {9002, "The key exchange could not be completed"};
constexpr ServerMessage kMsgNoTransaction = {9906, "No such transaction is open on the server"};
constexpr ServerMessage kMsgDuplicateEntry = {382, "An entry with that id already exists"};
constexpr ServerMessage kMsgUnsupportedSource = {9982, "That kind of query source is not served"};
constexpr int kMsgWorkflowTrace = 8914;  // the workflow-trace note
constexpr ServerMessage kMsgBadPassword = {623, "Authentication failed: wrong user or password"};

// Properties of the control record's reserved list that the server reads.
constexpr unsigned kPropImpersonatedUser = 1;
constexpr unsigned kPropTransactionHandle = 60037;

struct Options {
    unsigned port = 0;
    std::string portFile;
    unsigned version = 21;
    unsigned privateProgram = 0;
    std::set<unsigned> refusedPrograms;
    int encryptPolicy = 0;        // 0 optional, 1 required, 2 disabled
    unsigned chunk = 0;           // record fragment size of replies; 0 the library's default
    std::string listen = "4";     // "4" 127.0.0.1, "6" ::1, "46" both on one port
    bool traceOnLogMask = false;  // a workflow trace in every reply whose control asks for one
    bool noAccept = false;        // listens with a full accept queue and serves nothing
    unsigned portMapper = 0;      // answers as a port mapper of this rpcbind version (3 or 4)
    std::vector<unsigned char> passwordKey;  // the key of the control record's password
    std::string password;                    // checked on every call when a key is given
    std::string logPath;
    std::string controlFile;
    std::string language = "en_US.UTF-8";
    std::string productVersion = "9.1.00";
    std::string serverId = "ZQTESTD-SERVER-ID";
    std::string debugQueues;
    int xdrSizeLimit = 0;
    int localized = 0;      // option 140
    int maxAttachSize = 0;  // option 333
    std::string fillForm;   // --fill FORM,ENTRIES,FIELDS: entries stored before serving
    int fillEntries = 0, fillFields = 0;
    int cacheId = 1;
    std::set<unsigned> unknownOptions;
    std::vector<Fault> faults;  // from the command line, for the whole run
};

// One direction pair of keys agreed by a key exchange; wiped when dropped.
struct KeySession {
    unsigned char clientRand[ZQ_RANDOM_BYTES_LEN] = {};
    unsigned char serverRand[ZQ_RANDOM_BYTES_LEN] = {};
    bool ready = false;
    ZQDataKeyStruct svr = {};
    ZQDataKeyStruct cnt = {};
};

// The server's state; each served area keeps its own beside it.
struct Server {
    Options opt;
    ZQPublicKey publicKey = {};
    ZQPrivateKey privateKey = {};
    std::map<int, KeySession> sessions;
    int nextSessionId = 1000;
    std::set<std::string> transactions;
    int nextTransaction = 1;
    // form -> entry id -> field id -> the value encoded by the plain routine
    std::map<std::string, std::map<std::string, std::map<ZqInternalId, std::vector<char>>>> entries;
    int nextEntry = 1;
    FILE *log = nullptr;
    std::string controlContent;
    std::vector<Fault> controlFaults;
};

extern Server gServer;

struct Message {
    unsigned type;
    int num;
    std::string text;      // message text (the workflow trace travels here)
    std::string appended;  // appended text
};

// An error or a note of the server's own, with its text.
inline Message Error(const ServerMessage &m, std::string appended) {
    return {2, m.num, m.text, std::move(appended)};
}
inline Message Note(const ServerMessage &m, std::string appended) {
    return {0, m.num, m.text, std::move(appended)};
}

// What one call carries beside its records: where it came from and what the faults add.
struct Call {
    unsigned prog = 0;
    int proc = 0;
    bool encrypted = false;
    std::vector<Message> inject;  // added to the reply's status list by the faults
    bool emptyHandle = false;
    std::string impersonated;
    std::string transaction;
    unsigned logMask = 0;
    int delayMs = 0;
    bool badMac = false;
    bool shortReply = false;
    // The hostile faults (see SendReply and the server-information and key-exchange answers).
    bool zeros = false;
    bool closeAfter = false;
    int trickleMs = 0;
    int cutBytes = 0;
    int padBytes = 0;
    bool lieCount = false;
    bool reorder = false;
    bool textPolicy = false;
    bool proofPad = false;
    int deepQual = 0;              // negations nested above the answer's marked condition
    int announceDelta = 0;         // added to the length a transfer's first chunk announces
    bool plainBlob = false;        // attachments answered inflated
    bool falseCompressed = false;  // attachments answered plain under the compressed flag
    bool neverDone = false;        // a chunked answer's last piece goes out as if more came
    bool backId = false;           // a piece that is not the last names an earlier request id
    int underCount = 0;            // the matches a list query announces are this many fewer
    int extraLists = 0;            // lists the several-entries answer carries past the ids asked
    int zeroBomb = 0;              // list answers are compressed blocks of this many zero bytes
    int trailing = 0;              // bytes after the record of a compressed list answer
    int attachInfo = 0;  // 1 + the location type of option 4 answered as an attachment (0: not)
    bool hasPassword = false;  // the control record's layout carries the encrypted password
    std::string password;      // its cipher text
    // A piece of a chunked answer answered with this error alone, not done.
    std::optional<Message> errorPiece;
};

// ---- record helpers ------------------------------------------------------------------------

inline char *Dup(const std::string &s) {
    return strdup(s.c_str());
}

// A deep copy through the plain routine: encoded into memory and decoded again.
inline bool CopyRecord(xdrproc_t proc, void *source, void *target) {
    unsigned long size = xdr_sizeof(proc, source);
    if (size == 0 || size > (64u << 20)) return false;
    std::vector<char> buffer(size);
    XDR x;
    xdrmem_create(&x, buffer.data(), static_cast<u_int>(size), XDR_ENCODE);
    bool ok = proc(&x, source, 0);
    xdr_destroy(&x);
    if (!ok) return false;
    xdrmem_create(&x, buffer.data(), static_cast<u_int>(size), XDR_DECODE);
    ok = proc(&x, target, 0);
    xdr_destroy(&x);
    return ok;
}

inline std::vector<char> Encode(xdrproc_t proc, void *record) {
    unsigned long size = xdr_sizeof(proc, record);
    std::vector<char> buffer(size);
    XDR x;
    xdrmem_create(&x, buffer.data(), static_cast<u_int>(size), XDR_ENCODE);
    if (!proc(&x, record, 0)) buffer.clear();
    xdr_destroy(&x);
    return buffer;
}

inline bool Decode(xdrproc_t proc, std::vector<char> &bytes, void *record) {
    XDR x;
    xdrmem_create(&x, bytes.data(), static_cast<u_int>(bytes.size()), XDR_DECODE);
    bool ok = proc(&x, record, 0);
    xdr_destroy(&x);
    return ok;
}

inline void ReadProps(const ZqPropList &list, Call *call) {
    for (u_int i = 0; i < list.ZqPropList_len; ++i) {
        const ZqPropStruct &p = list.ZqPropList_val[i];
        if (p.value.dataType != 4 || !p.value.ZqValueStruct_u.charVal) continue;
        if (p.prop == kPropImpersonatedUser) call->impersonated = p.value.ZqValueStruct_u.charVal;
        if (p.prop == kPropTransactionHandle) call->transaction = p.value.ZqValueStruct_u.charVal;
    }
}

inline void BlankBytes(ZqByteList *b) {
    if (b->bytes.bytes_val) OPENSSL_cleanse(b->bytes.bytes_val, b->bytes.bytes_len);
    free(b->bytes.bytes_val);
    b->bytes.bytes_val = nullptr;
    b->bytes.bytes_len = 0;
}

inline void EmptyTexts(ZqLocalizationInfo *l) {
    for (char **t : {&l->locale, &l->charSet, &l->timeZone, &l->customDateFormat,
                     &l->customTimeFormat, &l->separators}) {
        *t = Dup("");
    }
}
inline void EmptyTexts(ZqControlStruct6 *) {}
inline void EmptyTexts(ZqControlStruct11 *c) {
    EmptyTexts(&c->localeInfo);
}
inline void EmptyTexts(ZqControlStruct12 *c) {
    c->user = Dup("");
    c->password = Dup("");
    c->impersonation = Dup("");
    EmptyTexts(&c->localeInfo);
}

// The three layouts of the control record: protocols 7 to 10, 11, and 12 on.
template <typename C>
struct Form;

template <>
struct Form<ZqControlStruct6> {
    static xdrproc_t Routine() { return reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqControlStruct6); }
    static void Blank(ZqControlStruct6 *c) {
        OPENSSL_cleanse(c->password, sizeof c->password);
        BlankBytes(&c->authString);
    }
    static std::string User(const ZqControlStruct6 &c) {
        return std::string(c.user, strnlen(c.user, sizeof c.user));
    }
    static void Props(const ZqControlStruct6 &, Call *) {}
    static void Password(const ZqControlStruct6 &, Call *) {}  // scrambled, not checked
};

template <>
struct Form<ZqControlStruct11> {
    static xdrproc_t Routine() {
        return reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqControlStruct11);
    }
    static void Blank(ZqControlStruct11 *c) {
        OPENSSL_cleanse(c->password, sizeof c->password);
        BlankBytes(&c->authString);
    }
    static std::string User(const ZqControlStruct11 &c) {
        return std::string(c.user, strnlen(c.user, sizeof c.user));
    }
    static void Props(const ZqControlStruct11 &c, Call *call) {
        ReadProps(c.reservedPropList, call);
    }
    static void Password(const ZqControlStruct11 &, Call *) {}  // scrambled, not checked
};

template <>
struct Form<ZqControlStruct12> {
    static xdrproc_t Routine() {
        return reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqControlStruct12);
    }
    static void Blank(ZqControlStruct12 *c) {
        if (c->password) OPENSSL_cleanse(c->password, strlen(c->password));
        free(c->password);
        c->password = Dup("");
        BlankBytes(&c->authString);
    }
    static std::string User(const ZqControlStruct12 &c) { return c.user ? c.user : ""; }
    static void Props(const ZqControlStruct12 &c, Call *call) {
        ReadProps(c.reservedPropList, call);
    }
    static void Password(const ZqControlStruct12 &c, Call *call) {
        call->hasPassword = true;
        call->password = c.password ? c.password : "";
    }
};

// The reply's control record: the caller's own, with the server's cache id and time, and
// without the password and authentication bytes (no secret goes back on the wire).
template <typename C>
inline void EchoControl(C *in, C *out) {
    if (!CopyRecord(Form<C>::Routine(), in, out)) {
        // A decoded record always encodes again; should it not, the reply carries an empty one.
        xdr_free(Form<C>::Routine(), reinterpret_cast<char *>(out));
        memset(out, 0, sizeof *out);
        EmptyTexts(out);
    }
    Form<C>::Blank(out);
    out->cacheId = gServer.opt.cacheId;
    out->operationTime = static_cast<ZqTimestamp>(time(nullptr));
    out->done = 1;
}

// The reply's status list: the server's own messages, then what the faults inject.
inline void SetStatus(ZqStatusList6 *st, const std::vector<Message> &own, const Call &call) {
    std::vector<Message> all = own;  // the faults' messages come last
    all.insert(all.end(), call.inject.begin(), call.inject.end());
    st->ZqStatusList6_len = static_cast<u_int>(all.size());
    st->ZqStatusList6_val =
        all.empty() ? nullptr
                    : static_cast<ZqStatusStruct6 *>(calloc(all.size(), sizeof(ZqStatusStruct6)));
    for (size_t k = 0; k < all.size(); ++k) {
        ZqStatusStruct6 &s = st->ZqStatusList6_val[k];
        s.messageType = all[k].type;
        s.messageNum = all[k].num;
        s.messageText = Dup(all[k].text);
        s.appendedText = Dup(all[k].appended);
    }
}

inline ZqValueStruct CharValue(const std::string &s) {
    ZqValueStruct v = {};
    v.dataType = 4;
    v.ZqValueStruct_u.charVal = Dup(s);
    return v;
}

inline ZqValueStruct IntValue(int i) {
    ZqValueStruct v = {};
    v.dataType = 2;
    v.ZqValueStruct_u.intVal = i;
    return v;
}

struct Procedure {
    const char *records;  // "Argument/Result", as the procedure table names them
    int number;
    unsigned minVersion;
    unsigned maxVersion;
    bool alwaysClear;  // the key exchange and encryption information never travel encrypted
    xdrproc_t argProc;
    size_t argSize;
    xdrproc_t resProc;
    size_t resSize;
    void (*refuse)(void *, void *, Call &, const Message &);
    bool (*serve)(void *, void *, Call &);
    // Every served argument record begins with its control record: the user and the properties.
    void (*readControl)(void *, Call &, std::string *);
};

template <typename C>
inline void ReadControl(void *arg, Call &call, std::string *user) {
    const C &c = *static_cast<const C *>(arg);
    Form<C>::Props(c, &call);
    Form<C>::Password(c, &call);
    *user = Form<C>::User(c);
    call.logMask = c.logMask;
}

// The answer to a call the server will not serve: the control record and one message.
template <typename In, typename Out>
inline void Refuse(void *a, void *r, Call &call, const Message &m) {
    auto *in = static_cast<In *>(a);
    auto *out = static_cast<Out *>(r);
    EchoControl(&in->control, &out->control);
    if constexpr (requires { out->seStatus; }) {
        SetStatus(&out->seStatus, {m}, call);
    } else {
        SetStatus(&out->status, {m}, call);
    }
}

#define ZQ_REC(T) reinterpret_cast<xdrproc_t>(zqplain_xdr_##T), sizeof(T)
#define ZQ_REC2(In, Out) ZQ_REC(In), ZQ_REC(Out)
// clang-format off
#define ZQ_PROC(number, from, to, clear, In, Out) \
    #In "/" #Out, number, from, to, clear, ZQ_REC2(In, Out), Refuse<In, Out>
// clang-format on

constexpr auto kC6 = ReadControl<ZqControlStruct6>;
constexpr auto kC11 = ReadControl<ZqControlStruct11>;
constexpr auto kC12 = ReadControl<ZqControlStruct12>;

// The decoded argument as the hexadecimal text of its plain encoding, on a line
// "argument of procedure <p>: <hex>" of the call log.
void LogArgument(const Call &call, xdrproc_t proc, void *arg);

// The entry store, shared with the parts: whether a relational operation (1 = to 6 <>, 7 LIKE)
// holds between two values, a comparison of two values (-1, 0, 1; -2 when they do not compare),
// the ids of a form's entries that match a qualifier (sorted, cut to the range, *matches the
// count before the cut), a stored value (a fresh copy the caller releases with
// the plain routine; false when the entry or field is not stored), the ids of a form's entries,
// one item of a serialized entry list ("type\len\value" and a newline; NULL the empty item), and
// the next piece of a compressed serialized answer: text() is asked for on the first request,
// later requests with the request id *newId get the rest, *done with the last piece.
int CompareValues(const ZqValueStruct &a, const ZqValueStruct &b);
bool RelationHolds(unsigned operation, const ZqValueStruct &a, const ZqValueStruct &b);
bool StoredValueOf(const std::string &form, const std::string &id, ZqInternalId field,
                   ZqValueStruct *out);
std::vector<std::string> QueryIds(const char *schema, const ZqQualifierStruct8 &qualifier,
                                  const ZqSortList &sort, u_int first, u_int max, u_int *matches);
std::vector<std::string> StoredIds(const std::string &form);
std::string SerializedItem(const ZqValueStruct *v);
std::vector<char> AnswerPiece(int requestId, u_int maxResponse, int *newId, bool *done,
                              const std::function<std::string()> &text);
// The plain bytes of a compressed list answer as the bomb and trailing faults make them.
void StrikeListAnswer(const Call &call, std::string *plain);
// The matches a list query announces, less what the undercount fault takes.
u_int AnnouncedMatches(const Call &call, u_int matches);

// The procedure tables of the server's parts.
struct ProcedureSet {
    const Procedure *items;
    size_t count;
};
std::vector<ProcedureSet> &ProcedureSets();
inline bool AddProcedures(const Procedure *items, size_t count) {
    ProcedureSets().push_back({items, count});
    return true;
}

}  // namespace zqtestd

// In a part's file, after its table: zqtestd serves the table's procedures.
#define ZQTESTD_SERVES(table)                                   \
    [[maybe_unused]] static const bool zqtestd_serves_##table = \
        zqtestd::AddProcedures(table, sizeof(table) / sizeof((table)[0]))

#endif
