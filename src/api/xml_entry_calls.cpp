// The XML entry calls: create, set, get, service and delete of entries through documents the
// server interprets. The five differ only in their records, in whether the input document is
// converted to the server's code set and enciphered, and in whether a bulk-entry transaction
// queues them; one steps template takes a row of those facts. The control record is saved for
// the administration queue, whichever queue carried the call.
#include <stdlib.h>
#include <string.h>

#include <array>
#include <vector>

#include <zq/xml_entry.h>

#include "api/bulk_entry.h"
#include "api/call_frame.h"
#include "base/secret.h"
#include "check/validate.h"
#include "recorder/schema_writers.h"
#include "text/codeset.h"
#include "text/xml_encoding.h"
#include "transport/crypto_settings.h"
#include "transport/password_crypt.h"

namespace {

using zqapi::CallSteps;
using zqapi::StubOf;
using zqapi::Wait;

// How the input document travels, as Prepare reads it: kSentAsGiven skips Prepare, kEnciphered
// goes straight to encryption, and kConvertedAndEnciphered converts first when the two code sets
// differ.
enum Input { kSentAsGiven, kEnciphered, kConvertedAndEnciphered };

// The most texts a call takes.
constexpr size_t kMostTexts = 6;
// A shorter initializer list leaves the remaining slots null. The loops over a row's texts stop at
// the first null member pointer, so a row must not leave a gap.
template <typename T>
using Texts = std::array<T, kMostTexts>;

// What sets one XML call apart: a constant table that needs no destructor.
template <typename In>
struct XmlCall {
    zqapi::CallRow row;
    Input input;
    unsigned int bulkType;  // 0: never queued
    bool_t (*proc)(XDR *, In *);
    void (*writer)(void);
    // given[i] belongs to texts[i], so this order must match the list the exported function passes
    // to RunXml. Each text is a char *, so the compiler does not notice a swap.
    Texts<char * In::*> texts;  // the argument's texts in the caller's order, then nothing
    // When set, it must also appear in texts; otherwise Given finds nothing and the document is
    // neither converted nor enciphered.
    char *In::*inputDoc;        // the document that is converted and enciphered, if any
};

constexpr unsigned kIntegrityCheck = 1;

char kEmpty[] = "";

// The state of one call. Prepare makes the converted and enciphered texts and Fill only points the
// argument at them, so this object must outlive every use of the argument.
template <typename In, typename Out>
struct XmlSteps : CallSteps<In, Out> {
    const XmlCall<In> *call = nullptr;
    Texts<char *> given = {};  // the caller's texts in the row's order
    char **outputDoc = nullptr;
    std::vector<char> converted;
    char *enciphered = nullptr;

    ~XmlSteps() {
        if (enciphered) ZqFreeSecretText(enciphered);
    }
    // Once this has run, a call that ends before Move stores a document leaves the caller a null
    // pointer, not a stale one.
    void ClearOutputs() {
        if (outputDoc) *outputDoc = nullptr;
    }
    int Check(ZQControlStruct *control, ZQStatusList *status) {
        return ValidateZQControlStruct(control, status);
    }
    void Record() { call->writer(); }
    // Looks a text up by its member: for kSet, inputDoc is the fourth entry, so given[3] comes
    // back. Null means that the caller passed null or that the row does not list the member.
    char *Given(char *In::*member) const {
        for (size_t i = 0; i < kMostTexts && call->texts[i]; ++i)
            if (call->texts[i] == member) return given[i];
        return nullptr;
    }
    // Only a lack of memory for the conversion fails the call here. A failed encryption adds a
    // warning and the call goes on.
    int Prepare(ZQControlStruct *, ZQStatusList *status) {
        if (call->input == kSentAsGiven || call->inputDoc == nullptr) return 0;
        const char *doc = Given(call->inputDoc);
        if (doc == nullptr) return 0;
        const ZqWireSessionState &codes = this->session->wire;
        // With equal code sets no copy is made and doc stays the caller's own text.
        if (call->input == kConvertedAndEnciphered && codes.clientCodeSet != codes.serverCodeSet) {
            // Three bytes for each byte of the document and one for the terminator: 10 bytes get
            // room for 31. convertStrExt is passed no size, so the room has to be settled here.
            size_t room = 3 * strlen(doc) + 1;
            // The exception must become a status message here, because the callers are extern "C"
            // functions.
            try {
                converted.assign(room, '\0');
            } catch (...) {
                return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_MEMORY, "");
            }
            convertStrExt(doc, codes.clientCodeSet, converted.data(), codes.serverCodeSet);
            converted.back() = '\0';
            doc = converted.data();
        }
        char key[ZQ_CHARDATA_PASSPHRASE_LEN + 1] = "";
        int rc = ZqGetCharDataPassPhrase(key, sizeof key);
        // Skipped when no passphrase was obtained; enciphered then stays null and Fill falls back
        // to the converted or given text.
        if (rc == 0) rc = EncryptCharData(kIntegrityCheck, doc, key, &enciphered);
        memset(key, 0, sizeof key);
        if (rc != 0 || enciphered == nullptr)
            ZQAddErrorMessage(status, ZQ_RETURN_WARNING, ZQ_WARN_XML_SENT_CLEAR, call->row.name);
        return 0;
    }
    // Loads every text first, then replaces the input document. Null texts become an empty string.
    // The argument borrows all of these pointers, so it must not free them.
    void Fill(In *arg) {
        for (size_t i = 0; i < kMostTexts && call->texts[i]; ++i)
            arg->*(call->texts[i]) = given[i] ? given[i] : kEmpty;
        if (call->inputDoc && Given(call->inputDoc)) {
            // The enciphered text wins because it was made from the converted one. A non-empty
            // vector means that a conversion ran: even an empty document gets a buffer of one
            // byte.
            if (enciphered)
                arg->*(call->inputDoc) = enciphered;
            else if (!converted.empty())
                arg->*(call->inputDoc) = converted.data();
        }
    }
    // False for type 0 means that the call was not queued. The cast drops the type of proc, but
    // the row has already tied it to In.
    bool Queue(In *arg, ZQStatusList *status, int *rc) {
        if (call->bulkType == 0) return false;
        return zqapi::QueueBulkCall(this->session, call->bulkType,
                                    reinterpret_cast<xdrproc_t>(call->proc), arg, status, rc);
    }
    // A result type without an outputDoc member drops the whole block at compile time, so the same
    // template serves the delete call.
    int Move(Out *out, ZQControlStruct *, ZQStatusList *status) {
        if constexpr (requires { out->outputDoc; }) {
            // The reply's counted text never stays behind in the result slot.
            struct Release {
                // A reference to the result's own field, so the destructor clears the slot itself
                // on each way out: no document wanted, failed conversion or success.
                decltype(out->outputDoc) &text;
                ~Release() {
                    free(text.outputDoc_val);
                    text.outputDoc_val = nullptr;
                    text.outputDoc_len = 0;
                }
            } release{out->outputDoc};
            // The caller wants no document; the guard above still frees the reply's text.
            if (outputDoc == nullptr) return 0;
            if (!ZqXmlDocumentForClient(out->outputDoc.outputDoc_val, out->outputDoc.outputDoc_len,
                                        this->session->wire.clientCodeSet, outputDoc))
                return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_NO_MEMORY, "");
        }
        return 0;
    }
};

// Fills in what the five rows share: the fast queue, the read timeout error and the queue saved in
// the control record.
template <typename In>
zqapi::CallRow Row(const char *name, ZqStubProc stub, Wait wait) {
    zqapi::CallRow row = {name, stub, ZQ_QUEUE_FAST, wait, ZQ_ERROR_TIMEOUT_READ};
    row.saveQueue = ZQ_QUEUE_ADMIN;
    return row;
}

using CreateIn = ZqXmlCreateEntry12In;
using SetIn = ZqXmlSetEntry12In;
using GetIn = ZqXmlGetEntry12In;
using ServiceIn = ZqXmlServiceEntry13In;
using DeleteIn = ZqXmlDeleteEntry12In;

// Creating has no query mapping or document, so inputDoc is the second text and Given returns
// given[1].
const XmlCall<CreateIn> kCreate = {
    Row<CreateIn>("ZQXMLCreateEntry", StubOf(zqxmlcreateentry_21), Wait::Normal),
    kConvertedAndEnciphered,
    ZQ_BULK_ENTRY_XMLCREATE,
    xdr_ZqXmlCreateEntry12In,
    LogXMLCreateEntry,
    {&CreateIn::inputMapping, &CreateIn::inputDoc, &CreateIn::outputMapping, &CreateIn::optionDoc},
    &CreateIn::inputDoc};
// Uses all six slots; a call with a seventh text would need a larger kMostTexts.
const XmlCall<SetIn> kSet = {Row<SetIn>("ZQXMLSetEntry", StubOf(zqxmlsetentry_21), Wait::Normal),
                             kConvertedAndEnciphered,
                             ZQ_BULK_ENTRY_XMLSET,
                             xdr_ZqXmlSetEntry12In,
                             LogXMLSetEntry,
                             {&SetIn::queryMapping, &SetIn::queryDoc, &SetIn::inputMapping,
                              &SetIn::inputDoc, &SetIn::outputMapping, &SetIn::optionDoc},
                             &SetIn::inputDoc};
// The only row with the long wait. With no inputDoc Prepare returns at once, and with bulk type 0
// Queue always declines.
const XmlCall<GetIn> kGet = {
    Row<GetIn>("ZQXMLGetEntry", StubOf(zqxmlgetentry_21), Wait::Long),
    kSentAsGiven,
    0,
    xdr_ZqXmlGetEntry12In,
    LogXMLGetEntry,
    {&GetIn::queryMapping, &GetIn::queryDoc, &GetIn::outputMapping, &GetIn::optionDoc},
    nullptr};
// Enciphered without conversion, so the document keeps the client's code set even when the
// server's differs.
const XmlCall<ServiceIn> kService = {
    Row<ServiceIn>("ZQXMLServiceEntry", StubOf(zqxmlserviceentry_21), Wait::Normal),
    kEnciphered,
    0,
    xdr_ZqXmlServiceEntry13In,
    LogXMLServiceEntry,
    {&ServiceIn::queryMapping, &ServiceIn::queryDoc, &ServiceIn::inputMapping, &ServiceIn::inputDoc,
     &ServiceIn::outputMapping, &ServiceIn::optionDoc},
    &ServiceIn::inputDoc};
// The null at the end means that no document is enciphered, although inputDoc is among the texts;
// it travels as given.
const XmlCall<DeleteIn> kDelete = {
    Row<DeleteIn>("ZQXMLDeleteEntry", StubOf(zqxmldeleteentry_21), Wait::Normal),
    kSentAsGiven,
    ZQ_BULK_ENTRY_XMLDELETE,
    xdr_ZqXmlDeleteEntry12In,
    LogXMLDeleteEntry,
    {&DeleteIn::queryMapping, &DeleteIn::queryDoc, &DeleteIn::inputMapping, &DeleteIn::inputDoc,
     &DeleteIn::optionDoc},
    nullptr};

// Out must be named by the caller, while In follows from the row. Each call gets its own steps
// object, which is destroyed only after RunCall returns, so the texts Fill borrowed last that
// long.
template <typename Out, typename In>
int RunXml(const XmlCall<In> &call, ZQControlStruct *control, const Texts<char *> &texts,
           char **outputDoc, ZQStatusList *status) {
    XmlSteps<In, Out> steps;
    steps.call = &call;
    steps.given = texts;
    steps.outputDoc = outputDoc;
    return zqapi::RunCall(call.row, control, status, steps);
}

}  // namespace

extern "C" {

// Four texts are given, so the last two slots of the array are null.
int ZQXMLCreateEntry(ZQControlStruct *control, char *inputMapping, char *inputDoc,
                     char *outputMapping, char *optionsDoc, char **outputDoc,
                     ZQStatusList *status) {
    return RunXml<ZqXmlCreateEntry12Out>(
        kCreate, control, {inputMapping, inputDoc, outputMapping, optionsDoc}, outputDoc, status);
}

int ZQXMLSetEntry(ZQControlStruct *control, char *queryMapping, char *queryDoc, char *inputMapping,
                  char *inputDoc, char *outputMapping, char *optionsDoc, char **outputDoc,
                  ZQStatusList *status) {
    return RunXml<ZqXmlSetEntry12Out>(
        kSet, control, {queryMapping, queryDoc, inputMapping, inputDoc, outputMapping, optionsDoc},
        outputDoc, status);
}

int ZQXMLGetEntry(ZQControlStruct *control, char *queryMapping, char *queryDoc, char *outputMapping,
                  char *optionsDoc, char **outputDoc, ZQStatusList *status) {
    return RunXml<ZqXmlGetEntry12Out>(
        kGet, control, {queryMapping, queryDoc, outputMapping, optionsDoc}, outputDoc, status);
}

int ZQXMLServiceEntry(ZQControlStruct *control, char *queryMapping, char *queryDoc,
                      char *inputMapping, char *inputDoc, char *outputMapping, char *optionsDoc,
                      char **outputDoc, ZQStatusList *status) {
    return RunXml<ZqXmlServiceEntry13Out>(
        kService, control,
        {queryMapping, queryDoc, inputMapping, inputDoc, outputMapping, optionsDoc}, outputDoc,
        status);
}

// This call has no output document; the null makes ClearOutputs do nothing.
int ZQXMLDeleteEntry(ZQControlStruct *control, char *queryMapping, char *queryDoc,
                     char *inputMapping, char *inputDoc, char *optionDoc, ZQStatusList *status) {
    return RunXml<ZqXmlDeleteEntry12Out>(
        kDelete, control, {queryMapping, queryDoc, inputMapping, inputDoc, optionDoc}, nullptr,
        status);
}

}  // extern "C"
