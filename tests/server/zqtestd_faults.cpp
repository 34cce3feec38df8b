// Parsing and matching of the loopback test server's injected faults (zqtestd_faults.h).
// Standard library only, so the parser is tested without starting the server.
#include "zqtestd_faults.h"

#include <charconv>

namespace zqtestd {

namespace {

// One row of the table that ParseFault searches: the word a control line starts with and the kind
// it selects. The match is exact and case-sensitive, so "Drop" is an unknown kind while "drop" is
// known.
struct KindName {
    std::string_view name;
    FaultKind kind;
};

constexpr KindName kKinds[] = {
    {"noprog", FaultKind::NoProgram},
    {"progvers", FaultKind::NoVersion},
    {"noproc", FaultKind::NoProcedure},
    {"auth", FaultKind::Auth},
    {"drop", FaultKind::Drop},
    {"noreply", FaultKind::NoReply},
    {"status", FaultKind::Status},
    {"trace", FaultKind::Trace},
    {"emptyhandle", FaultKind::EmptyHandle},
    {"forgetkeys", FaultKind::ForgetKeys},
    {"delay", FaultKind::Delay},
    {"badmac", FaultKind::BadMac},
    {"shortreply", FaultKind::ShortReply},
    {"zeros", FaultKind::Zeros},
    {"close", FaultKind::Close},
    {"trickle", FaultKind::Trickle},
    {"cut", FaultKind::Cut},
    {"pad", FaultKind::Pad},
    {"liecount", FaultKind::LieCount},
    {"reorder", FaultKind::Reorder},
    {"textpolicy", FaultKind::TextPolicy},
    {"proofpad", FaultKind::ProofPad},
    {"deepqual", FaultKind::DeepQual},
    {"overannounce", FaultKind::OverAnnounce},
    {"underannounce", FaultKind::UnderAnnounce},
    {"plainblob", FaultKind::PlainBlob},
    {"falsecompressed", FaultKind::FalseCompressed},
    {"neverdone", FaultKind::NeverDone},
    {"backid", FaultKind::BackId},
    {"errorpiece", FaultKind::ErrorPiece},
    {"undercount", FaultKind::UnderCount},
    {"extralists", FaultKind::ExtraLists},
    {"zerobomb", FaultKind::ZeroBomb},
    {"trailing", FaultKind::Trailing},
    {"attachinfo", FaultKind::AttachInfo},
};

// Narrows the view without copying, so the result points into the caller's buffer and must not
// outlive it. Stripping '\r' lets lines with CRLF endings parse; a line of blanks only becomes
// empty.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
        s.remove_suffix(1);
    }
    return s;
}

// Succeeds only if the whole view is one decimal number. An empty view or an overflow sets ec, and
// the check of end refuses leftovers: "12x" stops at 'x', and so does "0x10" after its leading 0.
bool ToInt(std::string_view s, long long *out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
    return ec == std::errc() && end == s.data() + s.size();
}

}  // namespace

// Only tests the filters and leaves fired and skipped as they are, so counting is up to the
// caller. With proc=7 and enc=1, an encrypted call of procedure 7 matches and a clear one does
// not.
bool Fault::Matches(unsigned program, int innerProc, bool isEncrypted) const {
    if (Spent()) return false;
    if (proc >= 0 && proc != innerProc) return false;
    if (prog != 0 && prog != program) return false;
    if (encrypted >= 0 && (encrypted == 1) != isEncrypted) return false;
    return true;
}

bool Fault::Replaces() const {
    switch (kind) {
        case FaultKind::NoProgram:
        case FaultKind::NoVersion:
        case FaultKind::NoProcedure:
        case FaultKind::Auth:
        case FaultKind::Drop:
        case FaultKind::NoReply:
            return true;
        default:
            return false;
    }
}

std::optional<Fault> ParseFault(std::string_view line, std::string *error) {
    line = Trim(line);
    if (line.empty() || line.front() == '#') return std::nullopt;
    // Captures line after trimming, so the message quotes the whole trimmed line and not just the
    // bad option. A null error pointer drops the message but still gives nullopt.
    auto fail = [&](std::string why) -> std::optional<Fault> {
        if (error) *error = std::string(line) + ": " + why;
        return std::nullopt;
    };
    size_t comma = line.find(',');
    std::string_view kindName = Trim(line.substr(0, comma));
    Fault f;
    bool known = false;
    for (const KindName &k : kKinds) {
        if (k.name == kindName) {
            f.kind = k.kind;
            known = true;
        }
    }
    if (!known) return fail("unknown fault kind");
    // Set before the options are read, so that an explicit type= on a trace line still wins over
    // this default.
    if (f.kind == FaultKind::Trace) f.type = 0;
    std::string_view rest = comma == std::string_view::npos ? "" : line.substr(comma + 1);
    while (!rest.empty()) {
        // Looks for the next '=' even beyond a comma. In "drop,count,proc=1" the key becomes
        // "count,proc", which ends as an unknown option.
        size_t eq = rest.find('=');
        if (eq == std::string_view::npos) return fail("option without '='");
        std::string_view key = Trim(rest.substr(0, eq));
        rest.remove_prefix(eq + 1);
        // Tested before the split at the comma, so "text=a, b=c" keeps "a, b=c" whole. Blanks
        // right after the '=' stay; those at the line's end went with the first Trim.
        if (key == "text") {  // takes the rest of the line
            f.text = std::string(rest);
            break;
        }
        size_t next = rest.find(',');
        std::string_view value = Trim(rest.substr(0, next));
        rest = next == std::string_view::npos ? "" : rest.substr(next + 1);
        long long v = 0;
        // The lower bound admits -1, the wildcard of proc and enc, and the upper one keeps the
        // casts to int in range. This runs before the key is looked at, so a misspelt key with a
        // non-numeric value reports "bad number".
        if (!ToInt(value, &v) || v < -1 || v > 0x7fffffffLL) return fail("bad number");
        if (key == "proc") {
            f.proc = static_cast<int>(v);
        } else if (key == "prog") {
            f.prog = static_cast<unsigned>(v);
        } else if (key == "enc") {
            f.encrypted = static_cast<int>(v);
        } else if (key == "count") {
            f.count = static_cast<int>(v);
        } else if (key == "skip") {
            f.skip = static_cast<int>(v);
        } else if (key == "reason") {
            f.reason = static_cast<int>(v);
        } else if (key == "num") {
            f.num = static_cast<int>(v);
        } else if (key == "type") {
            f.type = static_cast<int>(v);
        } else if (key == "ms") {
            f.ms = static_cast<int>(v);
        } else if (key == "msg") {
            f.msg = static_cast<int>(v);
        } else {
            return fail("unknown option");
        }
    }
    if (f.kind == FaultKind::Status && f.num == 0) return fail("status needs num=");
    return f;
}

std::vector<Fault> ParseFaultLines(std::string_view content, std::vector<std::string> *errors) {
    std::vector<Fault> faults;
    while (!content.empty()) {
        size_t nl = content.find('\n');
        std::string_view line = content.substr(0, nl);
        content = nl == std::string_view::npos ? "" : content.substr(nl + 1);
        // Fresh for each line: a blank or comment line leaves it empty, which is how such a line
        // is told from a malformed one, as both give nullopt.
        std::string error;
        if (auto f = ParseFault(line, &error)) {
            faults.push_back(*f);
        } else if (!error.empty() && errors) {
            errors->push_back(error);
        }
    }
    return faults;
}

}  // namespace zqtestd
