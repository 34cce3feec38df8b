// The injected faults of the loopback test server: one line of text per fault, parsed into a
// rule that says which calls it strikes, how often, and what it does instead of (or on top of)
// the normal answer. Shared by zqtestd and by the tests that check the parser.
#ifndef ZQ_TESTS_SERVER_ZQTESTD_FAULTS_H
#define ZQ_TESTS_SERVER_ZQTESTD_FAULTS_H

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zqtestd {

enum class FaultKind {
    NoProgram,    // "noprog": the call is answered PROG_UNAVAIL
    NoVersion,    // "progvers": PROG_MISMATCH, the server's one version as low and high
    NoProcedure,  // "noproc": PROC_UNAVAIL, a server that lacks the procedure
    Auth,         // "auth": AUTH_ERROR with reason=N (default 2, rejected credentials)
    Drop,         // "drop": the connection is shut down without an answer
    NoReply,      // "noreply": no answer at all; the connection stays open
    Status,       // "status": num=N type=T text=... added to the reply's status list
    Trace,        // "trace": the workflow-trace note 8914 with text=... added to the reply
    EmptyHandle,  // "emptyhandle": a begin-transaction reply with an empty handle
    ForgetKeys,   // "forgetkeys": every agreed key is dropped before the call is served
    Delay,        // "delay": the answer goes out ms=N milliseconds late (the server waits)
    BadMac,       // "badmac": an encrypted answer whose MAC does not verify
    ShortReply,   // "shortreply": the result record cut after its first 8 bytes (encrypted
                  // answers: validly encrypted, so only the inner decode fails)
    // The hostile ones: what a broken or malicious server does to an otherwise honest reply.
    Zeros,       // "zeros": eight zero bytes follow the reply on the stream
    Close,       // "close": the connection is shut down right after the reply
    Trickle,     // "trickle": the reply goes out one byte every ms=N milliseconds
    Cut,         // "cut": the reply record loses its last num=N bytes
    Pad,         // "pad": the reply record gains num=N zero bytes after the result
    LieCount,    // "liecount": the public key's byte count (option 129) claims 0x10000000
    Reorder,     // "reorder": server-information items answered in reverse order
    TextPolicy,  // "textpolicy": option 133 answered as the text "0"
    ProofPad,    // "proofpad": the session-id proof carries four bytes more than the id
    DeepQual,    // "deepqual": num=N negations nest above the marked condition of an answer
    // Of the chunked transfers whose first chunk announces the length of the data.
    OverAnnounce,     // "overannounce": the length claims num=N bytes more than are sent
    UnderAnnounce,    // "underannounce": the length claims num=N bytes fewer than are sent
    PlainBlob,        // "plainblob": a compressed attachment is answered inflated (flag clear)
    FalseCompressed,  // "falsecompressed": an attachment answered plain under the compressed flag
    // Of the chunked answers.
    NeverDone,   // "neverdone": the last piece goes out not done, under the request's own id
    BackId,      // "backid": a piece that is not the last names the request's id less one
    ErrorPiece,  // "errorpiece": a piece is the server's error num=N alone, not done
    UnderCount,  // "undercount": the matches a list query announces are num=N fewer
    ExtraLists,  // "extralists": the several-entries answer carries num=N lists more than asked
    ZeroBomb,    // "zerobomb": list answers (73, 135) are compressed blocks of num=N zero bytes
    Trailing,    // "trailing": num=N bytes follow the record of a compressed list answer (73, 135)
    AttachInfo,  // "attachinfo": option 4 answered as an attachment value of location type num=N
};

// The condition "deepqual" nests its negations above: a relational operation "=" between two
// references of this field id, as a qualifier of the newest wire form carries it.
constexpr unsigned kDeepQualMarkField = 0x7A9D5E31u;

struct Fault {
    FaultKind kind = FaultKind::Status;
    int proc = -1;       // inner procedure number (without 0x8000); -1 for every call
    unsigned prog = 0;   // program number; 0 for every program
    int encrypted = -1;  // 1 only encrypted calls, 0 only clear ones, -1 both
    int count = 0;       // how many calls it strikes; 0 for every call
    int fired = 0;
    int skip = 0;  // how many matching calls it lets pass before it strikes
    int skipped = 0;
    int reason = 2;    // auth reason
    int num = 0;       // status message number
    int type = 2;      // status message type
    int ms = 0;        // delay (or trickle step) in milliseconds
    int msg = 0;       // status: 1 puts the text in the message text, not the appended one
    std::string text;  // status or trace text (the rest of the line after "text=")

    bool Matches(unsigned program, int innerProc, bool isEncrypted) const;
    bool Spent() const { return count > 0 && fired >= count; }
    // True for the kinds that replace the answer; the others decorate it.
    bool Replaces() const;
};

// "kind[,key=value]...", keys proc, prog, enc, count, skip, reason, num, type, ms, msg, text (text
// last: it takes the rest of the line, commas included). Empty lines and lines starting with '#'
// give nullopt without an error; a malformed line gives nullopt and sets *error.
std::optional<Fault> ParseFault(std::string_view line, std::string *error);
// Every line of a control file's content; malformed lines are reported in *errors and skipped.
std::vector<Fault> ParseFaultLines(std::string_view content, std::vector<std::string> *errors);

}  // namespace zqtestd

#endif
