// The text encoders and decoders: status history and diary strings (entries ending in 0x03,
// parts separated by 0x04), and the serialised qualifier and assignment text of the codec. They
// work on the session alone: no server, no wire record.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <new>
#include <string>
#include <vector>

#include <zq/messages.h>
#include <zq/release.h>

#include "api/text_codec.h"
#include "check/validate.h"
#include "codec/codec.h"
#include "recorder/recorded_call.h"
#include "core/session.h"
#include "locale/histories.h"
#include "status/status.h"
#include "text/mbutil.h"

namespace {

// Turns status histories, diaries, qualifiers and assignments into text and back for C callers.
// The history and diary calls build or read separator-delimited strings inside wrappers that turn
// a failed allocation into an error result. The qualifier and assignment calls pass their
// validator, builder or reader into one of two shared frames, which hold the order of steps. Each
// call clears its output first, then resets the status list and finds the session, and only then
// starts recording. The session's lengths code set and its error appendage are shared state: the
// frames empty the appendage before use and put the code set back afterwards.
constexpr char kEntryEnd = ZQ_HISTORY_ENTRY_END, kPartSeparator = ZQ_HISTORY_PART_SEPARATOR;
// A marker, not a code set: LengthsScope replaces it with the session's server code set before
// anything is measured.
constexpr int kServerCodeSet = -2;
// Passed to CutUser as a limit in bytes, so a name in a multi-byte code set may keep fewer
// characters than this.
constexpr size_t kUserBytes = ZQ_HISTORY_USER_BYTES;

// The opening every call shares: the output cleared by the caller, the status list reset, the
// session found. Gives the session, or NULL with *rc the call's result.
ZQSessionControlBlock *Open(ZQControlStruct *control, ZQStatusList *status, int *rc) {
    // Tested before anything else, because the reset and every later error report write through
    // this pointer. With no list to report to, the return code alone carries the failure.
    if (status == nullptr) {
        *rc = ZQ_RETURN_BAD_STATUS;
        return nullptr;
    }
    ZqResetStatusList(status);
    ZQSessionControlBlock *block = GetSessionControlBlockPtr(control, status);
    // On success *rc is left as it was, so callers must go by the returned pointer and read *rc
    // only when that is NULL.
    if (block == nullptr) *rc = ZQ_RETURN_FATAL;
    return block;
}

// Callers use this only after Open has succeeded, so the status list exists and the reset cannot
// wipe the message.
int MissingOutput(ZQStatusList *status) {
    ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NULL_ARGUMENT, nullptr);
    return ZQ_RETURN_ERROR;
}

// Serves both a failed malloc and the bad_alloc handlers of the C entry points. Those handlers can
// rely on status, since Open turns a null one away before anything that allocates is reached.
int NoMemory(ZQStatusList *status) {
    ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_MEMORY, nullptr);
    return ZQ_RETURN_ERROR;
}

// The text crosses a C interface, so it lives in a malloc block that passes to the caller. The
// extra byte takes the terminator, and an empty string still gives a block of one NUL. NULL means
// that malloc failed.
char *NewString(const std::string &s) {
    auto *out = static_cast<char *>(malloc(s.size() + 1));
    if (out) memcpy(out, s.c_str(), s.size() + 1);
    return out;
}

// A user name cut to at most limit bytes at a whole character.
std::string CutUser(const char *user, size_t limit) {
    char cut[256];
    // The size passed includes the terminator, so limit may be at most 255 for the result to fit
    // in cut.
    mbCopyTerminated(cut, user, limit + 1);
    return cut;
}

void AppendTime(std::string &out, ZQTimestamp t) {
    char b[16];
    // The largest 32-bit value, 4294967295, has ten digits, so with its terminator it takes 11 of
    // the 16 bytes.
    snprintf(b, sizeof b, "%u", static_cast<uint32_t>(t));
    out += b;
}

// The lengths code set of the call: -2 names the server's; restored when the scope ends, and
// the appendage emptied for the reader's context text.
class LengthsScope {
  public:
    LengthsScope(ZQSessionControlBlock *block, int lengthsCodeSet)
        : block_(block), saved_(block->lengthsCodeSet) {
        // The old value was already taken into saved_ by the initialiser list. Reading it after
        // this assignment would make the destructor restore the wrong code set.
        block->lengthsCodeSet =
            lengthsCodeSet == kServerCodeSet ? block->wire.serverCodeSet : lengthsCodeSet;
    }
    // Running in the destructor, the restore covers every return and also an exception, so a
    // call's choice cannot leak into the session's next call.
    ~LengthsScope() { block_->lengthsCodeSet = saved_; }

  private:
    ZQSessionControlBlock *block_;
    int saved_;
};

// Here rc is an error number for the message, while the result is always ZQ_RETURN_ERROR. The
// appendage is attached only if it holds text, which is why the frames must empty it first: text
// left by an earlier call would otherwise be reported with this error.
int TextFailure(ZQSessionControlBlock *block, ZQStatusList *status, int rc) {
    ZQAddErrorMessage(status, ZQ_RETURN_ERROR, rc,
                      block->errorMessageAppendage[0] ? block->errorMessageAppendage : nullptr);
    return ZQ_RETURN_ERROR;
}

// The frame of the qualifier and assignment encoders: output cleared, session found, the
// appendage emptied, the record checked as a call would check it before sending, the lengths
// code set of the call in force while the text is built.
template <class R, class Log>
int EncodeText(ZQControlStruct *control, int lengthsCodeSet, R *record, bool empty,
               int (*validate)(R *, ZQStatusList *), int (*build)(R *, char **), char **out,
               ZQStatusList *status, Log log, const char *heading) {
    // Done before Open, so the caller finds NULL even when the status list or the session is
    // missing.
    if (out) *out = nullptr;
    int rc = 0;
    ZQSessionControlBlock *block = Open(control, status, &rc);
    if (block == nullptr) return rc;
    block->errorMessageAppendage[0] = '\0';
    if (out == nullptr) return MissingOutput(status);
    // Nothing to encode is a success: the record is not validated and *out stays NULL, not an
    // empty string.
    if (empty) return ZQ_RETURN_OK;
    rc = validate(record, status);
    // Only results of ZQ_RETURN_ERROR and above stop the call; anything lower leaves its messages
    // in the list and the text is still built.
    if (rc >= ZQ_RETURN_ERROR) return rc;
    ZqRecordedCall recorded(control);
    recorded.Command([&] { log(record); });
    // Declared after the validation, which therefore runs under the session's own setting. The
    // scope lasts until the return expression has been evaluated, so the closing record is also
    // written before the code set goes back.
    LengthsScope lengths(block, lengthsCodeSet);
    rc = build(record, out);
    if (rc) return recorded.End(TextFailure(block, status, rc), status);
    return recorded.End(ZQ_RETURN_OK, status, [&] { ZQAPIPrintResChar(heading, *out); });
}

// The frame of the decoders: the record emptied, no text or the empty text decode to nothing;
// a reader's failure becomes one error with its context text; after a success the call's own
// check of where the reader stopped.
template <class R, class Load, class After, class Log, class Print>
int DecodeText(ZQControlStruct *control, int lengthsCodeSet, const char *text, R *record,
               ZQStatusList *status, Load load, After after, Log log, Print print) {
    // The old contents are overwritten, not freed. A caller reusing a record must first release
    // whatever it points to.
    if (record) memset(record, 0, sizeof *record);
    int rc = 0;
    ZQSessionControlBlock *block = Open(control, status, &rc);
    if (block == nullptr) return rc;
    block->errorMessageAppendage[0] = '\0';
    if (record == nullptr) return MissingOutput(status);
    // The record has already been zeroed, so the caller gets an empty record and ZQ_RETURN_OK.
    if (text == nullptr || text[0] == '\0') return ZQ_RETURN_OK;
    ZqRecordedCall recorded(control);
    recorded.Command([&] { log(text); });
    LengthsScope lengths(block, lengthsCodeSet);
    // The cast only suits the reader's parameter type. The reader moves pos along the text, and
    // the place where it stops is what the after step examines.
    char *pos = const_cast<char *>(text);
    rc = load(&pos, record);
    if (rc != 0) return recorded.End(TextFailure(block, status, rc), status);
    // The after step is evaluated as an argument, so any warning it adds is in the status list
    // before End runs.
    return recorded.End(after(pos, record), status, [&] { print(record); });
}

int EncodeStatusHistory(ZQControlStruct *control, ZQStatusHistoryList *statHistList,
                        char **statHistString, ZQStatusList *status) {
    if (statHistString) *statHistString = nullptr;
    int rc = 0;
    if (Open(control, status, &rc) == nullptr) return rc;
    if (statHistString == nullptr) return MissingOutput(status);
    // An empty list yields ZQ_RETURN_OK and a NULL string, so callers must not take NULL alone for
    // a failure.
    if (statHistList == nullptr || statHistList->numItems == 0 ||
        statHistList->statHistList == nullptr)
        return ZQ_RETURN_OK;
    ZqRecordedCall recorded(control);
    recorded.Command([&] { LogEncodeStatusHistory(statHistList); });
    std::string out;
    for (unsigned i = 0; i < statHistList->numItems; ++i) {
        const ZQStatusHistoryStruct &e = statHistList->statHistList[i];
        // An entry without a user is written as a bare end mark, so later entries keep their
        // positions. With 100 by ann, an unused entry and 300 by bob, the string is 100 0x04 ann
        // 0x03 0x03 300 0x04 bob 0x03.
        if (e.user[0] != '\0') {
            AppendTime(out, e.timeVal);
            out += kPartSeparator;
            out += CutUser(e.user, kUserBytes);
        }
        out += kEntryEnd;
    }
    if ((*statHistString = NewString(out)) == nullptr)
        return recorded.End(NoMemory(status), status);
    // The result comes from the messages gathered in the status list rather than from a fixed
    // code.
    return recorded.End(ZqStatusListType(status), status,
                        [&] { ZQAPIPrintResChar("Status History String:", *statHistString); });
}

int DecodeStatusHistory(ZQControlStruct *control, const char *statHistString,
                        ZQStatusHistoryList *statHistList, ZQStatusList *status) {
    // The count is zeroed before Open, so a caller that walks the list by its count sees no
    // entries even if the call ends at once.
    if (statHistList) statHistList->numItems = 0;
    int rc = 0;
    if (Open(control, status, &rc) == nullptr) return rc;
    if (statHistList == nullptr) return MissingOutput(status);
    statHistList->statHistList = nullptr;
    if (statHistString == nullptr || statHistString[0] == '\0') return ZQ_RETURN_OK;
    ZqRecordedCall recorded(control);
    recorded.NameOnly("ZQDecodeStatusHistory");
    // Zero means success; any other value is the error number to report.
    if (int failure = ZqReadStatusHistory(statHistString, statHistList)) {
        ZQAddErrorMessage(status, ZQ_RETURN_ERROR, failure, nullptr);
        return recorded.End(ZQ_RETURN_ERROR, status);
    }
    return recorded.End(ZqStatusListType(status), status, [&] {
        ZQAPIPrintResZQStatusHistoryList("Status History List:", statHistList);
    });
}

int EncodeDiary(ZQControlStruct *control, ZQDiaryList *diaryList, char **diaryString,
                ZQStatusList *status) {
    if (diaryString) *diaryString = nullptr;
    int rc = 0;
    if (Open(control, status, &rc) == nullptr) return rc;
    if (diaryString == nullptr) return MissingOutput(status);
    if (diaryList == nullptr || diaryList->numItems == 0 || diaryList->diaryList == nullptr)
        return ZQ_RETURN_OK;
    ZqRecordedCall recorded(control);
    recorded.Command([&] { LogEncodeDiary(diaryList); });
    std::string out;
    for (unsigned i = 0; i < diaryList->numItems; ++i) {
        const ZQDiaryStruct &e = diaryList->diaryList[i];
        // Unlike a status history, every diary entry is written with all its parts, even if they
        // are empty. Time 100, user ann and value hi give 100 0x04 ann 0x04 hi 0x03; without a
        // user and value the entry is 100 0x04 0x04 0x03.
        AppendTime(out, e.timeVal);
        out += kPartSeparator;
        out += CutUser(e.user, kUserBytes);
        out += kPartSeparator;
        // A null value counts as empty text; appending a null pointer to a std::string is
        // undefined.
        if (e.value) out += e.value;
        out += kEntryEnd;
    }
    if ((*diaryString = NewString(out)) == nullptr) return recorded.End(NoMemory(status), status);
    return recorded.End(ZqStatusListType(status), status,
                        [&] { ZQAPIPrintResChar("Diary String:", *diaryString); });
}

int DecodeDiary(ZQControlStruct *control, const char *diaryString, ZQDiaryList *diaryList,
                ZQStatusList *status) {
    if (diaryList) diaryList->numItems = 0;
    int rc = 0;
    if (Open(control, status, &rc) == nullptr) return rc;
    if (diaryList == nullptr) return MissingOutput(status);
    diaryList->diaryList = nullptr;
    if (diaryString == nullptr || diaryString[0] == '\0') return ZQ_RETURN_OK;
    // A bad string and a failed first allocation end without a result block, as they always
    // have; the recording's timing still ends.
    ZqRecordedCall recorded(control);
    recorded.NameOnly("ZQDecodeDiary");
    // Starts as TRUE, so a reader that fails without changing it is treated as having failed
    // before any entry, and the call returns without End.
    ZQBoolean beforeEntries = TRUE;
    if (int failure = ZqReadDiary(diaryString, diaryList, &beforeEntries)) {
        ZQAddErrorMessage(status, ZQ_RETURN_ERROR, failure, nullptr);
        return beforeEntries ? ZQ_RETURN_ERROR : recorded.End(ZQ_RETURN_ERROR, status);
    }
    return recorded.End(ZqStatusListType(status), status,
                        [&] { ZQAPIPrintResZQDiaryList("Diary List:", diaryList); });
}

}  // namespace

extern "C" {

int ZQEncodeStatusHistory(ZQControlStruct *control, ZQStatusHistoryList *statHistList,
                          char **statHistString, ZQStatusList *status) {
    // C callers cannot receive a C++ exception, so a failed allocation while the string grows must
    // be caught here and turned into an error result.
    try {
        return EncodeStatusHistory(control, statHistList, statHistString, status);
    } catch (const std::bad_alloc &) {
        return NoMemory(status);
    }
}

int ZQDecodeStatusHistory(ZQControlStruct *control, const char *statHistString,
                          ZQStatusHistoryList *statHistList, ZQStatusList *status) {
    try {
        return DecodeStatusHistory(control, statHistString, statHistList, status);
    } catch (const std::bad_alloc &) {
        return NoMemory(status);
    }
}

int ZQEncodeDiary(ZQControlStruct *control, ZQDiaryList *diaryList, char **diaryString,
                  ZQStatusList *status) {
    try {
        return EncodeDiary(control, diaryList, diaryString, status);
    } catch (const std::bad_alloc &) {
        return NoMemory(status);
    }
}

int ZQDecodeDiary(ZQControlStruct *control, const char *diaryString, ZQDiaryList *diaryList,
                  ZQStatusList *status) {
    try {
        return DecodeDiary(control, diaryString, diaryList, status);
    } catch (const std::bad_alloc &) {
        return NoMemory(status);
    }
}

int ZQEncodeZQQualifierStructC(ZQControlStruct *control, int lengthsCodeSet,
                               ZQQualifierStruct *qualStruct, char **qualText,
                               ZQStatusList *status) {
    // The null test must come first, as the operation is read through the pointer.
    bool empty = qualStruct == nullptr || qualStruct->operation == ZQ_COND_OP_NONE;
    // The plus sign turns the lambda into a function pointer. EncodeText deduces its record type
    // from pointer parameters, and a bare lambda would not match them.
    return EncodeText(
        control, lengthsCodeSet, qualStruct, empty,
        +[](ZQQualifierStruct *q, ZQStatusList *s) {
            return ValidateZQQualifierStruct(q, TRUE, s);
        },
        BuildQualifierStructText, qualText, status, LogEncodeZQQualifierStruct, "Qualifier Text:");
}

int ZQDecodeZQQualifierStructC(ZQControlStruct *control, int lengthsCodeSet, const char *qualText,
                               ZQQualifierStruct *qualStruct, ZQStatusList *status) {
    return DecodeText(
        control, lengthsCodeSet, qualText, qualStruct, status,
        [](char **pos, ZQQualifierStruct *q) { return LoadQualifierStruct(pos, q); },
        [status, qualText](const char *end, ZQQualifierStruct *) {
            // The text ends with the qualifier's last backslash; what follows it
            // is reported with the offset of that backslash.
            const char *last = end - 1;
            if (last[0] == '\0' || strcmp(last, "\\") == 0) return ZQ_RETURN_OK;
            char offset[16];
            snprintf(offset, sizeof offset, "%d", static_cast<int>(last - qualText));
            ZQAddErrorMessage(status, ZQ_RETURN_WARNING, ZQ_WARN_TEXT_LEFT_OVER, offset);
            // Only a warning: the qualifier already decoded stays in the caller's record.
            return ZQ_RETURN_WARNING;
        },
        LogDecodeZQQualifierStruct,
        [](const ZQQualifierStruct *q) { ZQAPIPrintResZQQualifierStruct("", q); });
}

int ZQEncodeZQAssignStructC(ZQControlStruct *control, int lengthsCodeSet,
                            ZQAssignStruct *assignStruct, char **assignText, ZQStatusList *status) {
    bool empty = assignStruct == nullptr || assignStruct->assignType == ZQ_ASSIGN_TYPE_NONE;
    // The assignment validator already has the signature the frame expects, so it is passed
    // without a wrapper.
    return EncodeText(control, lengthsCodeSet, assignStruct, empty, ValidateZQAssignStruct,
                      BuildZQAssignStructText, assignText, status, LogEncodeZQAssignStruct,
                      "Assign Text:");
}

int ZQDecodeZQAssignStructC(ZQControlStruct *control, int lengthsCodeSet, const char *assignText,
                            ZQAssignStruct *assignStruct, ZQStatusList *status) {
    // The after step accepts any stopping place, so text following an assignment draws no warning,
    // unlike text following a qualifier.
    return DecodeText(
        control, lengthsCodeSet, assignText, assignStruct, status,
        [](char **pos, ZQAssignStruct *a) {
            int rc = LoadZQAssignStruct(pos, a, ZQ_ASSIGN_EXPORT_VERSION);
            if (rc != 0) {
                // A reader that fails midway may leave allocated parts in the record. They are
                // released before the memset, which would otherwise lose the pointers to them; the
                // struct itself belongs to the caller and must survive. Zeroing it then leaves no
                // dangling pointers to be freed twice.
                FreeZQAssignStruct(a, FALSE);
                memset(a, 0, sizeof *a);
            }
            return rc;
        },
        [](const char *, ZQAssignStruct *) { return ZQ_RETURN_OK; }, LogDecodeZQAssignStruct,
        [](const ZQAssignStruct *a) { ZQAPIPrintResZQAssignStruct("", a); });
}

// This and the three calls below only supply the server code set marker; checks, results and
// ownership are those of the variants ending in C.
int ZQEncodeZQQualifierStruct(ZQControlStruct *control, ZQQualifierStruct *qualStruct,
                              char **qualText, ZQStatusList *status) {
    return ZQEncodeZQQualifierStructC(control, kServerCodeSet, qualStruct, qualText, status);
}

int ZQDecodeZQQualifierStruct(ZQControlStruct *control, const char *qualText,
                              ZQQualifierStruct *qualStruct, ZQStatusList *status) {
    return ZQDecodeZQQualifierStructC(control, kServerCodeSet, qualText, qualStruct, status);
}

int ZQEncodeZQAssignStruct(ZQControlStruct *control, ZQAssignStruct *assignStruct,
                           char **assignText, ZQStatusList *status) {
    return ZQEncodeZQAssignStructC(control, kServerCodeSet, assignStruct, assignText, status);
}

// A null or empty text and a failed read both leave the assignment zeroed, so only the result
// tells them apart.
int ZQDecodeZQAssignStruct(ZQControlStruct *control, const char *assignText,
                           ZQAssignStruct *assignStruct, ZQStatusList *status) {
    return ZQDecodeZQAssignStructC(control, kServerCodeSet, assignText, assignStruct, status);
}

}  // extern "C"
