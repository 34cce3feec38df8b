// Message texts by number from the message catalogue "zqsystem.cat", with the fixed texts that
// stand in when the catalogue or a message is missing. The shared catalogue handle is guarded by
// a mutex: texts are copied out while it is held.
#include <nl_types.h>
#include <stdio.h>
#include <string.h>

#include <mutex>

#include <zq/messages.h>

#include "status/status.h"
#include "text/mbutil.h"

namespace {

constexpr const char *kCannotOpen = "Cannot open catalog; Message number = ";
constexpr const char *kNotInCatalog = "Message not in catalog; Message number = ";
constexpr int kHighFirst = 120000;
constexpr int kHighLast = 120999;
constexpr int kHighOffset = 119000;

std::mutex gCatalogMutex;
nl_catd gSharedCatalog = reinterpret_cast<nl_catd>(-1);

bool IsOpen(nl_catd cat) {
    return cat != reinterpret_cast<nl_catd>(-1);
}

// Runs fn(catalogue) with the shared handle (under its lock) or with a handle opened for this
// lookup alone; returns false when no catalogue can be opened.
template <typename Fn>
bool WithCatalog(Fn fn) {
    {
        std::lock_guard<std::mutex> lock(gCatalogMutex);
        if (IsOpen(gSharedCatalog)) {
            fn(gSharedCatalog);
            return true;
        }
    }
    nl_catd cat = catopen(ZQ_CATALOG_NAME, 0);
    if (!IsOpen(cat)) return false;
    fn(cat);
    catclose(cat);
    return true;
}

// Copies a catalogue text into a 256-byte buffer in whole characters, terminated.
void CopyText(char *out, const char *text) {
    mbCopyTerminated(out, text, ZQ_MESSAGE_BUFFER);
}

void AppendNumber(char *out, int number) {
    size_t len = strlen(out);
    snprintf(out + len, ZQ_MESSAGE_BUFFER - len, "%d", number);
}

// The text of message num of set into out; a missing message gives the catalogue's text for
// missing messages followed by shownNum, a missing catalogue the fixed text and shownNum.
void LookUp(int set, int num, int shownNum, char *out) {
    memset(out, 0, ZQ_MESSAGE_BUFFER);
    bool opened = WithCatalog([&](nl_catd cat) {
        const char *text = catgets(cat, set, num, "");
        if (text && *text) {
            CopyText(out, text);
            return;
        }
        CopyText(out,
                 catgets(cat, ZQ_MSG_SET_MESSAGES, ZQ_MSG_CATALOG_MISSING_TEXT, kNotInCatalog));
        if (strlen(out) < 243) AppendNumber(out, shownNum);
    });
    if (!opened) {
        CopyText(out, kCannotOpen);
        AppendNumber(out, shownNum);
    }
}

}  // namespace

extern "C" {

int ZQGetTextForMessage(int messageNum, char *messageText) {
    bool highSet = messageNum >= kHighFirst && messageNum <= kHighLast;
    LookUp(highSet ? ZQ_MSG_SET_HIGH : ZQ_MSG_SET_MESSAGES,
           highSet ? messageNum - kHighOffset : messageNum, messageNum, messageText);
    return 0;
}

int GetNewErrorMessageText(int messageNum, char *messageText) {
    bool looked = ((messageNum >= 1 && messageNum <= 9999) ||
                   (messageNum >= kHighFirst && messageNum <= kHighLast)) &&
                  messageNum != ZQ_NOTE_WORKFLOW_TRACE;
    if (looked)
        ZQGetTextForMessage(messageNum, messageText);
    else
        messageText[0] = '\0';
    return 0;
}

char *ZQGetMessageInBuffer(int messageSet, int messageNum, char *messageText) {
    LookUp(messageSet, messageNum, messageNum, messageText);
    return messageText;
}

char *ZQGetMessageWithDefault(int messageSet, int messageNum, const char *defaultText,
                              char *messageText) {
    memset(messageText, 0, ZQ_MESSAGE_BUFFER);
    const char *fallback = defaultText ? defaultText : "";
    bool opened = WithCatalog([&](nl_catd cat) {
        const char *text = catgets(cat, messageSet, messageNum, fallback);
        CopyText(messageText, text ? text : "");
    });
    if (!opened) {
        if (*fallback) {
            CopyText(messageText, fallback);
        } else {
            CopyText(messageText, kCannotOpen);
            AppendNumber(messageText, messageNum);
        }
    }
    return messageText;
}

ZQBoolean ZqCatalogText(int msgSet, int msgNum, char *messageText) {
    char text[ZQ_MESSAGE_BUFFER] = "";
    bool opened = WithCatalog([&](nl_catd cat) {
        const char *t = catgets(cat, msgSet, msgNum, "");
        CopyText(text, t ? t : "");
    });
    if (!opened || text[0] == '\0') return FALSE;
    memcpy(messageText, text, sizeof text);
    return TRUE;
}

void ZQOpenSharedCatalog(void) {
    std::lock_guard<std::mutex> lock(gCatalogMutex);
    if (IsOpen(gSharedCatalog)) catclose(gSharedCatalog);
    gSharedCatalog = catopen(ZQ_CATALOG_NAME, 0);
}

void ZqCloseSharedCatalog(void) {
    std::lock_guard<std::mutex> lock(gCatalogMutex);
    if (IsOpen(gSharedCatalog)) catclose(gSharedCatalog);
    gSharedCatalog = reinterpret_cast<nl_catd>(-1);
}

}  // extern "C"
