// The XML definition calls: they load the XML companion library on first use and hand their
// arguments to its entry point of the same work, less the control record; no request goes to the
// server. Also the loader itself, the session's parser handle and the four release calls.
#include <zq/messages.h>
#include <zq/zq.h>

#include <atomic>
#include <cstring>

#include "api/xml_loader.h"
#include "base/os.h"
#include "base/process.h"
#include "core/session.h"
#include "records/copy.h"
#include "status/status.h"

namespace zqapi {
namespace {

// Set (release) only after every pointer of gLibrary is stored; never cleared.
std::atomic<bool> gLoaded{false};
// Static storage, so its pointers are null until the loader fills them in one go under the XML
// mutex. After that it is not written again, which is why readers need no lock once they have seen
// gLoaded set.
XmlLibrary gLibrary;

// The entry point list is expanded with each name turned into a string, and that string is the
// symbol looked up in the companion. Position matters as well: the address found for name i is
// copied into the i-th pointer of XmlLibrary, so both have to come from the same list in the same
// order.
const char *const kEntryNames[] = {
#define ZQ_XML_NAME(name) #name,
    ZQ_XML_ENTRY_POINTS(ZQ_XML_NAME)
#undef ZQ_XML_NAME
};
constexpr size_t kEntryCount = sizeof kEntryNames / sizeof kEntryNames[0];
// Guards the memcpy in the loader, which treats the struct as a plain array of pointers. A member
// that is not an entry point, or padding, would shift or leave out addresses and fails the build
// here. It checks the size, not the order.
static_assert(sizeof(XmlLibrary) == kEntryCount * sizeof(void *), "one pointer per entry point");

// -1 when the companion is there; else the result of reporting that it is not.
int Need(ZQStatusList *status) {
    // Loading is tried just when the flag is not yet set, so in the usual case this costs one
    // atomic read. A failed load is not remembered: the next call tries again, and a companion
    // installed meanwhile is picked up without a restart. Success is -1 because 0 and above are
    // results to hand back, hence the rc >= 0 tests in the callers.
    if (XmlLibraryLoaded() || LoadZQXMLSharedLibrary() == 0) return -1;
    return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_XML_LIBRARY, "");
}

// The companion's result as the calls return it: success (warnings included) is 0.
int Result(int rc) {
    // Callers that test for 0 would take a warning for a failure, so anything below
    // ZQ_RETURN_ERROR becomes ZQ_RETURN_OK. The warning's text is not lost, as the status list is
    // left alone; errors and worse keep their value.
    return rc < ZQ_RETURN_ERROR ? ZQ_RETURN_OK : rc;
}

bool Start(ZQStatusList *status) {
    // Without a status list there is nowhere to report anything, so the calls return
    // ZQ_RETURN_BAD_STATUS and do nothing else, not even load the companion.
    if (status == nullptr) return false;
    // The list is reset before anything can add to it, so messages left from the caller's previous
    // call do not mix with those of this one. It follows that a message added before Start would
    // be lost.
    ZqResetStatusList(status);
    return true;
}

// A read: the entry point with the caller's arguments.
template <typename F, typename... A>
int Read(F XmlLibrary::*entry, ZQStatusList *status, A... args) {
    // The entry is a pointer to a member of XmlLibrary, not a function address, because the
    // address is not known until the companion is loaded. It is resolved against Xml() in the last
    // line, after Need has succeeded. The status comes early in this parameter list since the
    // argument pack has to be last, and is moved to the end for the entry point.
    if (!Start(status)) return ZQ_RETURN_BAD_STATUS;
    if (int rc = Need(status); rc >= 0) return rc;
    return Result((Xml().*entry)(args..., status));
}

// A write: the parser is initialised first.
template <typename F, typename... A>
int Write(F XmlLibrary::*entry, ZQStatusList *status, A... args) {
    if (!Start(status)) return ZQ_RETURN_BAD_STATUS;
    if (int rc = Need(status); rc >= 0) return rc;
    // Initialisation is requested before each write, not once per process, so InitXMLParser has to
    // bear being called repeatedly. A warning from it does not stop the write; an error is
    // returned and the entry point is not called.
    if (int rc = Xml().InitXMLParser(status); rc >= ZQ_RETURN_ERROR) return rc;
    return Result((Xml().*entry)(args..., status));
}

// A parse: the session's parser handle stands in for the control record.
template <typename F, typename... A>
int Parse(F XmlLibrary::*entry, ZQControlStruct *control, ZQStatusList *status, A... args) {
    if (!Start(status)) return ZQ_RETURN_BAD_STATUS;
    ZQXMLParserHandle *handle = nullptr;
    // Getting the handle comes first because for a new session it loads the companion and creates
    // the handle; its error is returned before the entry point can be called with a null handle.
    // The test is against ZQ_RETURN_ERROR here, since this function reports success as
    // ZQ_RETURN_OK and not as -1.
    if (int rc = GetXMLParserHandleFromSCB(control, &handle, status); rc >= ZQ_RETURN_ERROR)
        return rc;
    // A session that already has a handle skips the loading step above, so this is the check that
    // makes Xml() usable on that path. With the library loaded it is a single flag read.
    if (int rc = Need(status); rc >= 0) return rc;
    return Result((Xml().*entry)(handle, args..., status));
}

// The companion in the folder of the file that holds this code (libzqapi.so), for when the
// bare name is not found on the search path: the dynamic loader looks in libzqapi.so's run path
// only when libzqapi.so itself calls it, and an interposed loader call (a sanitizer's, a
// preloaded library's) comes from elsewhere.
void *OpenBesideUs() {
    char path[4096];
    size_t n =
        SharedLibraryFolderOf(reinterpret_cast<const void *>(&OpenBesideUs), path, sizeof path);
    // The path needs the folder, a slash, the name and the closing zero. With a name of 12
    // characters, a folder of 4082 gives 4082 + 1 + 12 + 1 = 4096 and just fits; one of 4083 gives
    // 4097 and is refused, so a path is never cut short into another file's name. Length 0 means
    // the folder could not be found.
    if (n == 0 || n + 1 + strlen(kXmlLibraryName) + 1 > sizeof path) return nullptr;
    // The slash replaces the zero that ended the folder, and strcpy then writes the name behind it
    // with a new zero. The length check above has already made room for both.
    path[n] = '/';
    strcpy(path + n + 1, kXmlLibraryName);
    // A path with a slash in it is opened as it stands, without the dynamic loader's search, so it
    // makes no difference who performs the call.
    return SharedLibraryOpen(path);
}

// Installed in the session block when the handle is created, so session code can release the
// handle without knowing about the companion. FALSE frees what the handle holds but not the
// struct, which is a member of the block and was not allocated by itself.
void ReleaseSessionHandle(ZQSessionControlBlock *block) {
    FreeZQXMLParserHandle(&block->parserHandle, FALSE);
}

// The caller's field list in the form the companion writes; false with 300 in status when it
// cannot be converted (nothing is written then).
bool ToExport(ZQExportFieldInfoList *local, ZQFieldInfoList *fieldInfoList, ZQStatusList *status) {
    *local = ZQExportFieldInfoList{0, nullptr};
    // No field list is a valid request, not an error: the local list stays empty and the caller
    // passes a null pointer on, so the companion sees that no fields were given and not that there
    // are none.
    if (fieldInfoList == nullptr) return true;
    if (CopyZQFieldInfoListToZQFieldExportInfoList(local, fieldInfoList) == 0) return true;
    ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_COPY_NO_MEMORY, "");
    return false;
}

// Moves a read field list into the caller's form; a failed conversion is reported (300).
int FromExport(int rc, ZQExportFieldInfoList *local, ZQFieldInfoList *fieldInfoList,
               ZQStatusList *status) {
    // The conversion runs just after a successful read. Since Read has already turned warnings
    // into ZQ_RETURN_OK, a read with warnings still delivers its fields. On a failed read the
    // caller's list is left untouched, and a null status is not reached either, because the read
    // has then returned ZQ_RETURN_BAD_STATUS.
    if (rc == ZQ_RETURN_OK && fieldInfoList != nullptr &&
        CopyZQExportFieldInfoListToZQFieldInfoList(fieldInfoList, local) != 0)
        rc = ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_COPY_NO_MEMORY, "");
    // Reached on success and on failure alike, so fields the companion had filled in before an
    // error are released too. FALSE because the list head is a local variable of the calling
    // function.
    FreeZQExportFieldInfoList(local, FALSE);
    return rc;
}

}  // namespace

// Makes no check of its own: before the load these pointers are null. Call it after Need or
// XmlLibraryLoaded has said yes on the same path.
const XmlLibrary &Xml() {
    return gLibrary;
}

bool XmlLibraryLoaded() {
    // The acquire pairs with the release store in the loader. A thread that sees true here also
    // sees the pointers written before that store, and so can use gLibrary without the mutex.
    return gLoaded.load(std::memory_order_acquire);
}

}  // namespace zqapi

using namespace zqapi;

extern "C" {

// Safe to call repeatedly and from several threads. It has no status list and returns 0 or
// ZQ_ERROR_XML_LIBRARY as a plain code; Need turns the failure into a message for the calls that
// have a list.
int LoadZQXMLSharedLibrary(void) {
    if (gLoaded.load(std::memory_order_acquire)) return 0;
    // Process set-up comes before the lock is taken, and is reached just while the companion is
    // not loaded; later calls leave at the line above.
    UNIXInitialization();
    zq::OSLock lock(ZqXMLMutex());
    // Two threads can both find the flag unset and come here. The second waits for the mutex, then
    // finds the flag set and leaves without opening the library again. Relaxed is enough because
    // the mutex already orders this read after the first thread's writes.
    if (gLoaded.load(std::memory_order_relaxed)) return 0;
    void *handle = SharedLibraryOpen(kXmlLibraryName);
    // The bare name goes first so that the configured search path decides which companion is used;
    // the copy beside libzqapi.so is the fallback.
    if (handle == nullptr) handle = OpenBesideUs();
    if (handle == nullptr) return ZQ_ERROR_XML_LIBRARY;
    // Addresses are collected here and not in gLibrary directly, so an entry point missing halfway
    // through cannot leave the shared struct partly filled.
    void *found[kEntryCount];
    for (size_t i = 0; i < kEntryCount; ++i) {
        found[i] = SharedLibraryGetFunction(handle, kEntryNames[i]);
        if (found[i] == nullptr) {
            // Nothing of a library that lacks an entry point stays: the pointers were never
            // stored and the library is closed; the next call tries again.
            SharedLibraryClose(handle);
            return ZQ_ERROR_XML_LIBRARY;
        }
    }
    static_assert(sizeof found == sizeof gLibrary);
    // Copies all the pointers at once, matched by position. The cast to void * tells the compiler
    // that overwriting the struct bytewise is intended.
    memcpy(static_cast<void *>(&gLibrary), found, sizeof gLibrary);
    // Has to stay after the copy: the flag tells other threads that they may call through gLibrary
    // without the lock. The library handle is not kept, so a successfully loaded companion stays
    // open until the process ends and the stored addresses stay valid.
    gLoaded.store(true, std::memory_order_release);
    return 0;
}

// The parser handle is created on the session's first parse and reused by its later ones. It is
// stored inside the session block, one for each session.
int GetXMLParserHandleFromSCB(ZQControlStruct *control, ZQXMLParserHandle **parserHandlePtr,
                              ZQStatusList *status) {
    ZQSessionControlBlock *block = GetSessionControlBlockPtr(control, status);
    // The lookup is given the status list for its own message, so just the code is added here. It
    // must rank at or above ZQ_RETURN_ERROR, as Parse uses that test to stop.
    if (block == nullptr) return ZQ_RETURN_FATAL;
    // A null inner handle is the mark for not yet created. If one of the steps below fails and
    // leaves it null, the next parse goes through them again.
    if (block->parserHandle.handle == nullptr) {
        if (int rc = Need(status); rc >= 0) return rc;
        // The order is fixed: the companion must be loaded before it can be called, and the parser
        // initialised before a handle is made from it.
        if (int rc = Xml().InitXMLParser(status); rc >= ZQ_RETURN_ERROR) return rc;
        if (int rc = Xml().CreateXMLParserHandle(&block->parserHandle, status);
            rc >= ZQ_RETURN_ERROR)
            return rc;
        // Set once creation has succeeded, so a session that never parsed, or whose creation
        // failed, has no release hook from here.
        block->releaseParserHandle = ReleaseSessionHandle;
    }
    *parserHandlePtr = &block->parserHandle;
    // The caller receives a pointer into the session block, not a copy. It is valid as long as the
    // block is, and the block keeps ownership, so the caller must not free it.
    return ZQ_RETURN_OK;
}

// The releases never load the companion: a process that has not loaded it holds nothing of it.
void FreeZQXMLParsedStream(ZQXMLParsedStream *parsedStream, ZQBoolean freeStruct) {
    // The check is needed because the pointers are null before a load, and a call through one
    // would crash. A caller may therefore use the releases unconditionally in its clean-up. The
    // freeStruct flag is passed on unchanged.
    if (XmlLibraryLoaded()) Xml().FreeZQXMLParsedStreamInternal(parsedStream, freeStruct);
}

// Also the way a session's own handle is released, through ReleaseSessionHandle; there freeStruct
// is FALSE.
void FreeZQXMLParserHandle(ZQXMLParserHandle *parserHandle, ZQBoolean freeStruct) {
    if (XmlLibraryLoaded()) Xml().FreeZQXMLParserHandleInternal(parserHandle, freeStruct);
}

void FreeZQXMLInputDoc(ZQXMLInputDoc *inputDoc, ZQBoolean freeStruct) {
    if (XmlLibraryLoaded()) Xml().FreeZQXMLInputDocInternal(inputDoc, freeStruct);
}

void FreeZQXMLOutputDoc(ZQXMLOutputDoc *outputDoc, ZQBoolean freeStruct) {
    if (XmlLibraryLoaded()) Xml().FreeZQXMLOutputDocInternal(outputDoc, freeStruct);
}

// One of the two calls here that need the control record, because the parser handle is found
// through it. A parsedStream is what the read calls below take, so a document is parsed once and
// its objects are then read one by one; release the stream with FreeZQXMLParsedStream.
int ZQParseXMLDocument(ZQControlStruct *control, ZQXMLInputDoc *xmlInputDoc,
                       ZQStructItemList *objectsToParse, ZQXMLParsedStream *parsedStream,
                       ZQStructItemList *parsedObjects, ZQNameList *appBlockNameList,
                       ZQStatusList *status) {
    return Parse(&XmlLibrary::ParseXMLDocument, control, status, xmlInputDoc, objectsToParse,
                 parsedStream, parsedObjects, appBlockNameList);
}

// Works on the input document itself and has no parsedStream argument, so objects can be listed
// without a stream to release afterwards. The document is handed over anew on each call, as
// nothing of it is stored on this side.
int ZQGetListXMLObjects(ZQControlStruct *control, ZQXMLInputDoc *xmlInputDoc,
                        ZQObjectInfoList *objectInfoList, ZQStatusList *status) {
    return Parse(&XmlLibrary::GetListXMLObjects, control, status, xmlInputDoc, objectInfoList);
}

// ---- reads ----

int ZQGetImageFromXML(ZQControlStruct *, ZQXMLParsedStream *parsedStream, char *imageName,
                      char *appBlockName, ZQImageDataStruct *content, char **imageType,
                      ZQTimestamp *timestamp, char **description, char **helpText,
                      ZQAccessNameType owner, ZQAccessNameType lastChanged, char **changeDiary,
                      ZQPropList *objPropList, ZQStatusList *status) {
    // The control record is unnamed in the signature because a read uses the parsed stream and not
    // the session. This is the one read without a zqDocVersion argument, so its argument list is
    // not a model for the others.
    return Read(&XmlLibrary::GetImageFromXML, status, parsedStream, imageName, appBlockName,
                content, imageType, timestamp, description, helpText, owner, lastChanged,
                changeDiary, objPropList);
}

// The extended form returns additions to the permissions, sub-administrators and indexes in lists
// of their own and the fields in export form. It maps straight to GetSchemaFromXML, the companion
// having a single entry point that serves this call and the plain one.
int ZQGetSchemaWithExtensionsFromXML(
    ZQControlStruct *, ZQXMLParsedStream *parsedStream, char *schemaName, char *appBlockName,
    ZQCompoundSchema *compoundSchema, ZQPermissionList *permissionList,
    ZQPermissionList *addedPermissionList, ZQInternalIdList *subAdminGrpList,
    ZQInternalIdList *addedSubAdminGrpList, ZQEntryListFieldList *getListFields,
    ZQSortList *sortList, ZQIndexList *indexList, ZQIndexList *addedIndexList,
    ZQArchiveInfoStruct *archiveInfo, ZQAuditInfoStruct *auditInfo, ZQNameType defaultVui,
    ZQExportFieldInfoList *fieldInfoList, ZQVuiInfoList *vuiInfoList, char **helpText,
    ZQTimestamp *timestamp, ZQAccessNameType owner, ZQAccessNameType lastChanged,
    char **changeDiary, ZQPropList *objPropList, unsigned int *zqDocVersion, ZQStatusList *status) {
    return Read(&XmlLibrary::GetSchemaFromXML, status, parsedStream, schemaName, appBlockName,
                compoundSchema, permissionList, addedPermissionList, subAdminGrpList,
                addedSubAdminGrpList, getListFields, sortList, indexList, addedIndexList,
                archiveInfo, auditInfo, defaultVui, fieldInfoList, vuiInfoList, helpText, timestamp,
                owner, lastChanged, changeDiary, objPropList, zqDocVersion);
}

int ZQGetSchemaFromXML(ZQControlStruct *control, ZQXMLParsedStream *parsedStream, char *schemaName,
                       char *appBlockName, ZQCompoundSchema *compoundSchema,
                       ZQPermissionList *permissionList, ZQInternalIdList *subAdminGrpList,
                       ZQEntryListFieldList *getListFields, ZQSortList *sortList,
                       ZQIndexList *indexList, ZQArchiveInfoStruct *archiveInfo,
                       ZQAuditInfoStruct *auditInfo, ZQNameType defaultVui,
                       ZQFieldInfoList *fieldInfoList, ZQVuiInfoList *vuiInfoList, char **helpText,
                       ZQTimestamp *timestamp, ZQAccessNameType owner, ZQAccessNameType lastChanged,
                       char **changeDiary, ZQPropList *objPropList, unsigned int *zqDocVersion,
                       ZQStatusList *status) {
    // Must start out empty: when the call below stops early, for example on a null status or a
    // missing companion, nothing fills the list, yet FromExport still frees it.
    ZQExportFieldInfoList local = {0, nullptr};
    // The three null arguments are the places of the added permissions, sub-administrators and
    // indexes, which this form has no way to return. The field list is passed as null when the
    // caller does not want fields, so no fields are built just to be thrown away.
    int rc = ZQGetSchemaWithExtensionsFromXML(
        control, parsedStream, schemaName, appBlockName, compoundSchema, permissionList, nullptr,
        subAdminGrpList, nullptr, getListFields, sortList, indexList, nullptr, archiveInfo,
        auditInfo, defaultVui, fieldInfoList != nullptr ? &local : nullptr, vuiInfoList, helpText,
        timestamp, owner, lastChanged, changeDiary, objPropList, zqDocVersion, status);
    return FromExport(rc, &local, fieldInfoList, status);
}

// Differs from the plain form in one argument, addedWorkflowConnect, which stands directly after
// workflowConnect. Both have the same type, so swapping them would compile.
int ZQGetFilterWithExtensionsFromXML(
    ZQControlStruct *, ZQXMLParsedStream *parsedStream, char *filterName, char *appBlockName,
    unsigned int *order, ZQWorkflowConnectStruct *workflowConnect,
    ZQWorkflowConnectStruct *addedWorkflowConnect, unsigned int *opSet, unsigned int *enable,
    ZQQualifierStruct *query, ZQFilterActionList *actionList, ZQFilterActionList *elseList,
    char **helpText, ZQTimestamp *timestamp, ZQAccessNameType owner, ZQAccessNameType lastChanged,
    char **changeDiary, ZQPropList *objPropList, unsigned int *errorFilterOptions,
    ZQNameType errorFilterName, unsigned int *zqDocVersion, ZQStatusList *status) {
    return Read(&XmlLibrary::GetFilterFromXML, status, parsedStream, filterName, appBlockName,
                order, workflowConnect, addedWorkflowConnect, opSet, enable, query, actionList,
                elseList, helpText, timestamp, owner, lastChanged, changeDiary, objPropList,
                errorFilterOptions, errorFilterName, zqDocVersion);
}

int ZQGetFilterFromXML(ZQControlStruct *control, ZQXMLParsedStream *parsedStream, char *filterName,
                       char *appBlockName, unsigned int *order,
                       ZQWorkflowConnectStruct *workflowConnect, unsigned int *opSet,
                       unsigned int *enable, ZQQualifierStruct *query,
                       ZQFilterActionList *actionList, ZQFilterActionList *elseList,
                       char **helpText, ZQTimestamp *timestamp, ZQAccessNameType owner,
                       ZQAccessNameType lastChanged, char **changeDiary, ZQPropList *objPropList,
                       unsigned int *errorFilterOptions, ZQNameType errorFilterName,
                       unsigned int *zqDocVersion, ZQStatusList *status) {
    // Passes null for the added connections. The status is reset and the result reduced inside the
    // extended call, so nothing needs doing around it.
    return ZQGetFilterWithExtensionsFromXML(
        control, parsedStream, filterName, appBlockName, order, workflowConnect, nullptr, opSet,
        enable, query, actionList, elseList, helpText, timestamp, owner, lastChanged, changeDiary,
        objPropList, errorFilterOptions, errorFilterName, zqDocVersion, status);
}

int ZQGetActiveLinkWithExtensionsFromXML(
    ZQControlStruct *, ZQXMLParsedStream *parsedStream, char *activeLinkName, char *appBlockName,
    unsigned int *order, ZQWorkflowConnectStruct *workflowConnect,
    ZQWorkflowConnectStruct *addedWorkflowConnect, ZQInternalIdList *accessList,
    ZQInternalIdList *addedAccessList, unsigned int *executeMask, ZQInternalId *controlField,
    ZQInternalId *focusField, unsigned int *enable, ZQQualifierStruct *query,
    ZQActiveLinkActionList *actionList, ZQActiveLinkActionList *elseList, char **helpText,
    ZQTimestamp *timestamp, ZQAccessNameType owner, ZQAccessNameType lastChanged,
    char **changeDiary, ZQPropList *objPropList, unsigned int *errorActlinkOptions,
    ZQNameType errorActlinkName, unsigned int *zqDocVersion, ZQStatusList *status) {
    // The arguments are matched to the entry point by position. Neighbours of one type, such as
    // controlField and focusField or accessList and addedAccessList, can be exchanged without a
    // compile error, so compare the order with the entry point's declaration when changing this.
    return Read(&XmlLibrary::GetActiveLinkFromXML, status, parsedStream, activeLinkName,
                appBlockName, order, workflowConnect, addedWorkflowConnect, accessList,
                addedAccessList, executeMask, controlField, focusField, enable, query, actionList,
                elseList, helpText, timestamp, owner, lastChanged, changeDiary, objPropList,
                errorActlinkOptions, errorActlinkName, zqDocVersion);
}

int ZQGetActiveLinkFromXML(ZQControlStruct *control, ZQXMLParsedStream *parsedStream,
                           char *activeLinkName, char *appBlockName, unsigned int *order,
                           ZQWorkflowConnectStruct *workflowConnect, ZQInternalIdList *accessList,
                           unsigned int *executeMask, ZQInternalId *controlField,
                           ZQInternalId *focusField, unsigned int *enable, ZQQualifierStruct *query,
                           ZQActiveLinkActionList *actionList, ZQActiveLinkActionList *elseList,
                           char **helpText, ZQTimestamp *timestamp, ZQAccessNameType owner,
                           ZQAccessNameType lastChanged, char **changeDiary,
                           ZQPropList *objPropList, unsigned int *errorActlinkOptions,
                           ZQNameType errorActlinkName, unsigned int *zqDocVersion,
                           ZQStatusList *status) {
    // The two nulls stand for the added connections and the added access list, each directly
    // behind the list it would extend.
    return ZQGetActiveLinkWithExtensionsFromXML(
        control, parsedStream, activeLinkName, appBlockName, order, workflowConnect, nullptr,
        accessList, nullptr, executeMask, controlField, focusField, enable, query, actionList,
        elseList, helpText, timestamp, owner, lastChanged, changeDiary, objPropList,
        errorActlinkOptions, errorActlinkName, zqDocVersion, status);
}

int ZQGetEscalationWithExtensionsFromXML(
    ZQControlStruct *, ZQXMLParsedStream *parsedStream, char *escalationName, char *appBlockName,
    ZQEscalationTmStruct *escalationTm, ZQWorkflowConnectStruct *workflowConnect,
    ZQWorkflowConnectStruct *addedWorkflowConnect, unsigned int *enable, ZQQualifierStruct *query,
    ZQFilterActionList *actionList, ZQFilterActionList *elseList, char **helpText,
    ZQTimestamp *timestamp, ZQAccessNameType owner, ZQAccessNameType lastChanged,
    char **changeDiary, ZQPropList *objPropList, unsigned int *zqDocVersion, ZQStatusList *status) {
    // An escalation has its time struct where a filter has order, and has neither an operations
    // mask nor error handler arguments, so its list is shorter than the filter's.
    return Read(&XmlLibrary::GetEscalationFromXML, status, parsedStream, escalationName,
                appBlockName, escalationTm, workflowConnect, addedWorkflowConnect, enable, query,
                actionList, elseList, helpText, timestamp, owner, lastChanged, changeDiary,
                objPropList, zqDocVersion);
}

int ZQGetEscalationFromXML(ZQControlStruct *control, ZQXMLParsedStream *parsedStream,
                           char *escalationName, char *appBlockName,
                           ZQEscalationTmStruct *escalationTm,
                           ZQWorkflowConnectStruct *workflowConnect, unsigned int *enable,
                           ZQQualifierStruct *query, ZQFilterActionList *actionList,
                           ZQFilterActionList *elseList, char **helpText, ZQTimestamp *timestamp,
                           ZQAccessNameType owner, ZQAccessNameType lastChanged, char **changeDiary,
                           ZQPropList *objPropList, unsigned int *zqDocVersion,
                           ZQStatusList *status) {
    // The null is the place of addedWorkflowConnect, the one extension an escalation has.
    return ZQGetEscalationWithExtensionsFromXML(
        control, parsedStream, escalationName, appBlockName, escalationTm, workflowConnect, nullptr,
        enable, query, actionList, elseList, helpText, timestamp, owner, lastChanged, changeDiary,
        objPropList, zqDocVersion, status);
}

int ZQGetContainerWithExtensionsFromXML(
    ZQControlStruct *, ZQXMLParsedStream *parsedStream, char *containerName, char *appBlockName,
    ZQPermissionList *permissionList, ZQPermissionList *addedPermissionList,
    ZQInternalIdList *subAdminGrpList, ZQInternalIdList *addedSubAdminGrpList,
    ZQContainerOwnerObjList *ownerObjectList, ZQContainerOwnerObjList *addedOwnerObjectList,
    char **label, char **description, unsigned int *type, ZQReferenceList *referenceList,
    char **helpText, ZQAccessNameType owner, ZQTimestamp *timestamp, ZQAccessNameType lastChanged,
    char **changeDiary, ZQPropList *objPropList, unsigned int *zqDocVersion, ZQStatusList *status) {
    // A container takes owner before timestamp, whereas the other objects take timestamp before
    // owner. Keep this order when copying an argument list from one of them.
    return Read(&XmlLibrary::GetContainerFromXML, status, parsedStream, containerName, appBlockName,
                permissionList, addedPermissionList, subAdminGrpList, addedSubAdminGrpList,
                ownerObjectList, addedOwnerObjectList, label, description, type, referenceList,
                helpText, owner, timestamp, lastChanged, changeDiary, objPropList, zqDocVersion);
}

int ZQGetContainerFromXML(ZQControlStruct *control, ZQXMLParsedStream *parsedStream,
                          char *containerName, char *appBlockName, ZQPermissionList *permissionList,
                          ZQInternalIdList *subAdminGrpList,
                          ZQContainerOwnerObjList *ownerObjectList, char **label,
                          char **description, unsigned int *type, ZQReferenceList *referenceList,
                          char **helpText, ZQAccessNameType owner, ZQTimestamp *timestamp,
                          ZQAccessNameType lastChanged, char **changeDiary, ZQPropList *objPropList,
                          unsigned int *zqDocVersion, ZQStatusList *status) {
    // Null goes to the added permissions, sub-administrators and owner objects; referenceList has
    // no added counterpart.
    return ZQGetContainerWithExtensionsFromXML(
        control, parsedStream, containerName, appBlockName, permissionList, nullptr,
        subAdminGrpList, nullptr, ownerObjectList, nullptr, label, description, type, referenceList,
        helpText, owner, timestamp, lastChanged, changeDiary, objPropList, zqDocVersion, status);
}

int ZQGetMenuFromXML(ZQControlStruct *, ZQXMLParsedStream *parsedStream, char *menuName,
                     char *appBlockName, unsigned int *refreshCode, ZQCharMenuStruct *menuDefn,
                     char **helpText, ZQTimestamp *timestamp, ZQAccessNameType owner,
                     ZQAccessNameType lastChanged, char **changeDiary, ZQPropList *objPropList,
                     unsigned int *zqDocVersion, ZQStatusList *status) {
    // Menus have one form of this call, as the entry point has no argument for additions.
    return Read(&XmlLibrary::GetMenuFromXML, status, parsedStream, menuName, appBlockName,
                refreshCode, menuDefn, helpText, timestamp, owner, lastChanged, changeDiary,
                objPropList, zqDocVersion);
}

// The locale and the names come back through array parameters, which C and C++ pass as plain
// pointers. The companion writes straight into the caller's buffers and is not told their length,
// so each must have the full size of its type.
int ZQGetVUIWithExtensionsFromXML(ZQControlStruct *, ZQXMLParsedStream *parsedStream, char *vuiName,
                                  char *appBlockName, ZQInternalId *vuiId, ZQLocaleType locale,
                                  unsigned int *vuiType, ZQPropList *dPropList,
                                  ZQExportFieldInfoList *fieldInfoList, char **helpText,
                                  ZQTimestamp *timestamp, ZQAccessNameType owner,
                                  ZQAccessNameType lastChanged, char **changeDiary,
                                  ZQPropList *objPropList, unsigned int *zqDocVersion,
                                  ZQStatusList *status) {
    return Read(&XmlLibrary::GetVUIFromXML, status, parsedStream, vuiName, appBlockName, vuiId,
                locale, vuiType, dPropList, fieldInfoList, helpText, timestamp, owner, lastChanged,
                changeDiary, objPropList, zqDocVersion);
}

int ZQGetVUIFromXML(ZQControlStruct *control, ZQXMLParsedStream *parsedStream, char *vuiName,
                    char *appBlockName, ZQInternalId *vuiId, ZQLocaleType locale,
                    unsigned int *vuiType, ZQPropList *dPropList, ZQFieldInfoList *fieldInfoList,
                    char **helpText, ZQTimestamp *timestamp, ZQAccessNameType owner,
                    ZQAccessNameType lastChanged, char **changeDiary, ZQPropList *objPropList,
                    unsigned int *zqDocVersion, ZQStatusList *status) {
    // Same path as the schema read: an empty export list is filled by the extended form, then
    // converted into the caller's list and released by FromExport.
    ZQExportFieldInfoList local = {0, nullptr};
    int rc = ZQGetVUIWithExtensionsFromXML(
        control, parsedStream, vuiName, appBlockName, vuiId, locale, vuiType, dPropList,
        fieldInfoList != nullptr ? &local : nullptr, helpText, timestamp, owner, lastChanged,
        changeDiary, objPropList, zqDocVersion, status);
    return FromExport(rc, &local, fieldInfoList, status);
}

int ZQGetDSOMappingFromXML(ZQControlStruct *, ZQXMLParsedStream *parsedStream, char *mappingName,
                           char *appBlockName, unsigned int *enable, ZQPropList *props,
                           char **helpText, ZQTimestamp *timestamp, ZQAccessNameType owner,
                           ZQAccessNameType lastChanged, char **changeDiary,
                           ZQPropList *objPropList, unsigned int *zqDocVersion,
                           ZQStatusList *status) {
    // Mapping and pool have identical argument lists and differ in the entry point alone. A wrong
    // member name would therefore compile, and read the wrong kind of object.
    return Read(&XmlLibrary::GetDSOMappingFromXML, status, parsedStream, mappingName, appBlockName,
                enable, props, helpText, timestamp, owner, lastChanged, changeDiary, objPropList,
                zqDocVersion);
}

int ZQGetDSOPoolFromXML(ZQControlStruct *, ZQXMLParsedStream *parsedStream, char *poolName,
                        char *appBlockName, unsigned int *enable, ZQPropList *props,
                        char **helpText, ZQTimestamp *timestamp, ZQAccessNameType owner,
                        ZQAccessNameType lastChanged, char **changeDiary, ZQPropList *objPropList,
                        unsigned int *zqDocVersion, ZQStatusList *status) {
    return Read(&XmlLibrary::GetDSOPoolFromXML, status, parsedStream, poolName, appBlockName,
                enable, props, helpText, timestamp, owner, lastChanged, changeDiary, objPropList,
                zqDocVersion);
}

int ZQGetFieldWithExtensionsFromXML(
    ZQControlStruct *, ZQXMLParsedStream *parsedStream, char *fieldName, char *appBlockName,
    ZQInternalId *fieldId, ZQFieldMappingStruct *fieldMap, unsigned int *dataType,
    unsigned int *option, unsigned int *createMode, unsigned int *fieldOption,
    ZQValueStruct *defaultVal, ZQPermissionList *permissionList,
    ZQPermissionList *addedPermissionList, ZQFieldLimitStruct *limit,
    ZQDisplayInstanceList *dInstanceList, char **helpText, ZQTimestamp *timestamp,
    ZQAccessNameType owner, ZQAccessNameType lastChanged, char **changeDiary,
    ZQPropList *objPropList, unsigned int *zqDocVersion, ZQStatusList *status) {
    // For a field, the addition concerns the permissions. Unlike the schema and view reads, no
    // field list is involved here, so the plain form below needs no conversion.
    return Read(&XmlLibrary::GetFieldFromXML, status, parsedStream, fieldName, appBlockName,
                fieldId, fieldMap, dataType, option, createMode, fieldOption, defaultVal,
                permissionList, addedPermissionList, limit, dInstanceList, helpText, timestamp,
                owner, lastChanged, changeDiary, objPropList, zqDocVersion);
}

int ZQGetFieldFromXML(ZQControlStruct *control, ZQXMLParsedStream *parsedStream, char *fieldName,
                      char *appBlockName, ZQInternalId *fieldId, ZQFieldMappingStruct *fieldMap,
                      unsigned int *dataType, unsigned int *option, unsigned int *createMode,
                      unsigned int *fieldOption, ZQValueStruct *defaultVal,
                      ZQPermissionList *permissionList, ZQFieldLimitStruct *limit,
                      ZQDisplayInstanceList *dInstanceList, char **helpText, ZQTimestamp *timestamp,
                      ZQAccessNameType owner, ZQAccessNameType lastChanged, char **changeDiary,
                      ZQPropList *objPropList, unsigned int *zqDocVersion, ZQStatusList *status) {
    // The null stands for addedPermissionList; the result comes back as the extended form returns
    // it.
    return ZQGetFieldWithExtensionsFromXML(
        control, parsedStream, fieldName, appBlockName, fieldId, fieldMap, dataType, option,
        createMode, fieldOption, defaultVal, permissionList, nullptr, limit, dInstanceList,
        helpText, timestamp, owner, lastChanged, changeDiary, objPropList, zqDocVersion, status);
}

// ---- writes ----

int ZQSetDocHeaderToXML(ZQControlStruct *, ZQXMLOutputDoc *xmlOutputDoc, ZQStatusList *status) {
    // The argument pack takes its types from the call, and the explicit ZQBoolean gives the flag
    // the API's own type instead of that of the TRUE macro. The value is fixed here, so the caller
    // has no say in it.
    return Write(&XmlLibrary::SetDocHeaderToXML, status, xmlOutputDoc, ZQBoolean{TRUE});
}

int ZQSetDocFooterToXML(ZQControlStruct *, ZQXMLOutputDoc *xmlOutputDoc, ZQStatusList *status) {
    return Write(&XmlLibrary::SetDocFooterToXML, status, xmlOutputDoc, ZQBoolean{TRUE});
}

int ZQSetImageToXML(ZQControlStruct *, ZQXMLOutputDoc *xmlOutputDoc, ZQBoolean xmlDocHdrFtrFlag,
                    char *imageName, ZQImageDataStruct *content, char *imageType,
                    ZQTimestamp *timestamp, char *description, char *helpText,
                    ZQAccessNameType owner, ZQAccessNameType lastChanged, char *changeDiary,
                    ZQPropList *objPropList, ZQStatusList *status) {
    // In the writes the texts are plain char * and not char **, as they are inputs now. Numbers
    // and timestamps are still passed by address; these pointers are handed on without being
    // looked at, so what a null one means is up to the companion.
    return Write(&XmlLibrary::SetImageToXML, status, xmlOutputDoc, xmlDocHdrFtrFlag, imageName,
                 content, imageType, timestamp, description, helpText, owner, lastChanged,
                 changeDiary, objPropList);
}

// Takes the fields in export form and hands them over as they are, so no copy is made. A caller
// that has such a list already should use this and not the plain form, which converts.
int ZQSetSchemaWithExtendedFieldsToXML(
    ZQControlStruct *, ZQXMLOutputDoc *xmlOutputDoc, ZQBoolean xmlDocHdrFtrFlag, char *schemaName,
    ZQCompoundSchema *compoundSchema, ZQPermissionList *permissionList,
    ZQPermissionList *addedPermissionList, ZQInternalIdList *subAdminGrpList,
    ZQInternalIdList *addedSubAdminGrpList, ZQEntryListFieldList *getListFields,
    ZQSortList *sortList, ZQIndexList *indexList, ZQIndexList *addedIndexList,
    ZQArchiveInfoStruct *archiveInfo, ZQAuditInfoStruct *auditInfo, char *defaultVui,
    ZQExportFieldInfoList *fieldInfoList, ZQVuiInfoList *vuiInfoList, char *helpText,
    ZQTimestamp *timestamp, ZQAccessNameType owner, ZQAccessNameType lastChanged, char *changeDiary,
    ZQPropList *objPropList, unsigned int *zqDocVersion, ZQStatusList *status) {
    return Write(&XmlLibrary::SetSchemaToXML, status, xmlOutputDoc, xmlDocHdrFtrFlag, schemaName,
                 compoundSchema, permissionList, addedPermissionList, subAdminGrpList,
                 addedSubAdminGrpList, getListFields, sortList, indexList, addedIndexList,
                 archiveInfo, auditInfo, defaultVui, fieldInfoList, vuiInfoList, helpText,
                 timestamp, owner, lastChanged, changeDiary, objPropList, zqDocVersion);
}

int ZQSetSchemaToXML(ZQControlStruct *control, ZQXMLOutputDoc *xmlOutputDoc,
                     ZQBoolean xmlDocHdrFtrFlag, char *schemaName, ZQCompoundSchema *compoundSchema,
                     ZQPermissionList *permissionList, ZQInternalIdList *subAdminGrpList,
                     ZQEntryListFieldList *getListFields, ZQSortList *sortList,
                     ZQIndexList *indexList, ZQArchiveInfoStruct *archiveInfo,
                     ZQAuditInfoStruct *auditInfo, char *defaultVui, ZQFieldInfoList *fieldInfoList,
                     ZQVuiInfoList *vuiInfoList, char *helpText, ZQTimestamp *timestamp,
                     ZQAccessNameType owner, ZQAccessNameType lastChanged, char *changeDiary,
                     ZQPropList *objPropList, unsigned int *zqDocVersion, ZQStatusList *status) {
    // Needed although the extended call resets the list again: ToExport may add its message before
    // that call is reached. The second reset loses nothing, because a failed conversion returns
    // before it.
    if (!Start(status)) return ZQ_RETURN_BAD_STATUS;
    // Left unset here because ToExport empties it as its first step, before it can return.
    ZQExportFieldInfoList local;
    if (!ToExport(&local, fieldInfoList, status)) return ZQ_RETURN_ERROR;
    // The added permissions, sub-administrators and indexes are null, as this form does not have
    // them. The field list is null when the caller gave none, which keeps that case apart from an
    // empty list.
    int rc = ZQSetSchemaWithExtendedFieldsToXML(
        control, xmlOutputDoc, xmlDocHdrFtrFlag, schemaName, compoundSchema, permissionList,
        nullptr, subAdminGrpList, nullptr, getListFields, sortList, indexList, nullptr, archiveInfo,
        auditInfo, defaultVui, fieldInfoList != nullptr ? &local : nullptr, vuiInfoList, helpText,
        timestamp, owner, lastChanged, changeDiary, objPropList, zqDocVersion, status);
    // Runs whether or not the write succeeded. It releases the converted copy; the caller's own
    // list is not touched.
    FreeZQExportFieldInfoList(&local, FALSE);
    return Result(rc);
}

int ZQSetFilterToXML(ZQControlStruct *, ZQXMLOutputDoc *xmlOutputDoc, ZQBoolean xmlDocHdrFtrFlag,
                     char *filterName, unsigned int *order,
                     ZQWorkflowConnectStruct *workflowConnect, unsigned int *opSet,
                     unsigned int *enable, ZQQualifierStruct *query, ZQFilterActionList *actionList,
                     ZQFilterActionList *elseList, char *helpText, ZQTimestamp *timestamp,
                     ZQAccessNameType owner, ZQAccessNameType lastChanged, char *changeDiary,
                     ZQPropList *objPropList, unsigned int *errorFilterOptions,
                     char *errorFilterName, unsigned int *zqDocVersion, ZQStatusList *status) {
    // Filters have a single write form, without an addedWorkflowConnect, although their read has
    // an extended one.
    return Write(&XmlLibrary::SetFilterToXML, status, xmlOutputDoc, xmlDocHdrFtrFlag, filterName,
                 order, workflowConnect, opSet, enable, query, actionList, elseList, helpText,
                 timestamp, owner, lastChanged, changeDiary, objPropList, errorFilterOptions,
                 errorFilterName, zqDocVersion);
}

int ZQSetActiveLinkToXML(ZQControlStruct *, ZQXMLOutputDoc *xmlOutputDoc,
                         ZQBoolean xmlDocHdrFtrFlag, char *activeLinkName, unsigned int *order,
                         ZQWorkflowConnectStruct *workflowConnect, ZQInternalIdList *accessList,
                         unsigned int *executeMask, ZQInternalId *controlField,
                         ZQInternalId *focusField, unsigned int *enable, ZQQualifierStruct *query,
                         ZQActiveLinkActionList *actionList, ZQActiveLinkActionList *elseList,
                         char *helpText, ZQTimestamp *timestamp, ZQAccessNameType owner,
                         ZQAccessNameType lastChanged, char *changeDiary, ZQPropList *objPropList,
                         unsigned int *errorActlinkOptions, char *errorActlinkName,
                         unsigned int *zqDocVersion, ZQStatusList *status) {
    // Here too the access list stands alone, so the argument order is that of the plain read and
    // not of the extended one.
    return Write(&XmlLibrary::SetActiveLinkToXML, status, xmlOutputDoc, xmlDocHdrFtrFlag,
                 activeLinkName, order, workflowConnect, accessList, executeMask, controlField,
                 focusField, enable, query, actionList, elseList, helpText, timestamp, owner,
                 lastChanged, changeDiary, objPropList, errorActlinkOptions, errorActlinkName,
                 zqDocVersion);
}

int ZQSetEscalationToXML(ZQControlStruct *, ZQXMLOutputDoc *xmlOutputDoc,
                         ZQBoolean xmlDocHdrFtrFlag, char *escalationName,
                         ZQEscalationTmStruct *escalationTm,
                         ZQWorkflowConnectStruct *workflowConnect, unsigned int *enable,
                         ZQQualifierStruct *query, ZQFilterActionList *actionList,
                         ZQFilterActionList *elseList, char *helpText, ZQTimestamp *timestamp,
                         ZQAccessNameType owner, ZQAccessNameType lastChanged, char *changeDiary,
                         ZQPropList *objPropList, unsigned int *zqDocVersion,
                         ZQStatusList *status) {
    // The control record is ignored as in the other writes: the output goes to xmlOutputDoc, and
    // no session is needed for it.
    return Write(&XmlLibrary::SetEscalationToXML, status, xmlOutputDoc, xmlDocHdrFtrFlag,
                 escalationName, escalationTm, workflowConnect, enable, query, actionList, elseList,
                 helpText, timestamp, owner, lastChanged, changeDiary, objPropList, zqDocVersion);
}

int ZQSetContainerToXML(ZQControlStruct *, ZQXMLOutputDoc *xmlOutputDoc, ZQBoolean xmlDocHdrFtrFlag,
                        char *containerName, ZQPermissionList *permissionList,
                        ZQInternalIdList *subAdminGrpList, ZQContainerOwnerObjList *ownerObjectList,
                        char *label, char *description, unsigned int *type,
                        ZQReferenceList *referenceList, char *helpText, ZQAccessNameType owner,
                        ZQTimestamp *timestamp, ZQAccessNameType lastChanged, char *changeDiary,
                        ZQPropList *objPropList, unsigned int *zqDocVersion, ZQStatusList *status) {
    // As in the container read, owner comes before timestamp, unlike in the writes of the other
    // objects.
    return Write(&XmlLibrary::SetContainerToXML, status, xmlOutputDoc, xmlDocHdrFtrFlag,
                 containerName, permissionList, subAdminGrpList, ownerObjectList, label,
                 description, type, referenceList, helpText, owner, timestamp, lastChanged,
                 changeDiary, objPropList, zqDocVersion);
}

int ZQSetMenuToXML(ZQControlStruct *, ZQXMLOutputDoc *xmlOutputDoc, ZQBoolean xmlDocHdrFtrFlag,
                   char *menuName, unsigned int *refreshCode, ZQCharMenuStruct *menuDefn,
                   char *helpText, ZQTimestamp *timestamp, ZQAccessNameType owner,
                   ZQAccessNameType lastChanged, char *changeDiary, ZQPropList *objPropList,
                   unsigned int *zqDocVersion, ZQStatusList *status) {
    // refreshCode is handed over by address and sits before the menu definition, in the same order
    // as in the menu read.
    return Write(&XmlLibrary::SetMenuToXML, status, xmlOutputDoc, xmlDocHdrFtrFlag, menuName,
                 refreshCode, menuDefn, helpText, timestamp, owner, lastChanged, changeDiary,
                 objPropList, zqDocVersion);
}

int ZQSetVUIWithExtendedFieldsToXML(ZQControlStruct *, ZQXMLOutputDoc *xmlOutputDoc,
                                    ZQBoolean xmlDocHdrFtrFlag, char *vuiName, ZQInternalId *vuiId,
                                    char *locale, unsigned int *vuiType, ZQPropList *dPropList,
                                    ZQExportFieldInfoList *fieldInfoList, char *helpText,
                                    ZQTimestamp *timestamp, ZQAccessNameType owner,
                                    ZQAccessNameType lastChanged, char *changeDiary,
                                    ZQPropList *objPropList, unsigned int *zqDocVersion,
                                    ZQStatusList *status) {
    // The locale is a plain char * here, being an input, while the read takes a ZQLocaleType
    // buffer to fill. The field list is in export form, as for the schema.
    return Write(&XmlLibrary::SetVUIToXML, status, xmlOutputDoc, xmlDocHdrFtrFlag, vuiName, vuiId,
                 locale, vuiType, dPropList, fieldInfoList, helpText, timestamp, owner, lastChanged,
                 changeDiary, objPropList, zqDocVersion);
}

int ZQSetVUIToXML(ZQControlStruct *control, ZQXMLOutputDoc *xmlOutputDoc,
                  ZQBoolean xmlDocHdrFtrFlag, char *vuiName, ZQInternalId *vuiId, char *locale,
                  unsigned int *vuiType, ZQPropList *dPropList, ZQFieldInfoList *fieldInfoList,
                  char *helpText, ZQTimestamp *timestamp, ZQAccessNameType owner,
                  ZQAccessNameType lastChanged, char *changeDiary, ZQPropList *objPropList,
                  unsigned int *zqDocVersion, ZQStatusList *status) {
    // The same steps as in ZQSetSchemaToXML, and in the same order for the same reason: reset the
    // status, convert the fields, write, release the copy.
    if (!Start(status)) return ZQ_RETURN_BAD_STATUS;
    ZQExportFieldInfoList local;
    if (!ToExport(&local, fieldInfoList, status)) return ZQ_RETURN_ERROR;
    int rc = ZQSetVUIWithExtendedFieldsToXML(
        control, xmlOutputDoc, xmlDocHdrFtrFlag, vuiName, vuiId, locale, vuiType, dPropList,
        fieldInfoList != nullptr ? &local : nullptr, helpText, timestamp, owner, lastChanged,
        changeDiary, objPropList, zqDocVersion, status);
    FreeZQExportFieldInfoList(&local, FALSE);
    // The extended call has already reduced its result, and doing so again leaves it unchanged: 0
    // stays 0 and errors keep their value.
    return Result(rc);
}

int ZQSetDSOMappingToXML(ZQControlStruct *, ZQXMLOutputDoc *xmlOutputDoc,
                         ZQBoolean xmlDocHdrFtrFlag, char *mappingName, unsigned int *enable,
                         ZQPropList *props, char *helpText, ZQTimestamp *timestamp,
                         ZQAccessNameType owner, ZQAccessNameType lastChanged, char *changeDiary,
                         ZQPropList *objPropList, unsigned int *zqDocVersion,
                         ZQStatusList *status) {
    // The argument list is the same as for a pool, so the entry point named here is what decides
    // which kind of object is written.
    return Write(&XmlLibrary::SetDSOMappingToXML, status, xmlOutputDoc, xmlDocHdrFtrFlag,
                 mappingName, enable, props, helpText, timestamp, owner, lastChanged, changeDiary,
                 objPropList, zqDocVersion);
}

int ZQSetDSOPoolToXML(ZQControlStruct *, ZQXMLOutputDoc *xmlOutputDoc, ZQBoolean xmlDocHdrFtrFlag,
                      char *poolName, unsigned int *enable, ZQPropList *props, char *helpText,
                      ZQTimestamp *timestamp, ZQAccessNameType owner, ZQAccessNameType lastChanged,
                      char *changeDiary, ZQPropList *objPropList, unsigned int *zqDocVersion,
                      ZQStatusList *status) {
    // helpText and changeDiary have the same type, as do props and objPropList, so the compiler
    // would not notice if two of them changed places.
    return Write(&XmlLibrary::SetDSOPoolToXML, status, xmlOutputDoc, xmlDocHdrFtrFlag, poolName,
                 enable, props, helpText, timestamp, owner, lastChanged, changeDiary, objPropList,
                 zqDocVersion);
}

int ZQSetFieldToXML(ZQControlStruct *, ZQXMLOutputDoc *xmlOutputDoc, ZQBoolean xmlDocHdrFtrFlag,
                    char *fieldName, ZQInternalId *fieldId, ZQFieldMappingStruct *fieldMap,
                    unsigned int *dataType, unsigned int *option, unsigned int *createMode,
                    unsigned int *fieldOption, ZQValueStruct *defaultVal,
                    ZQPermissionList *permissionList, ZQFieldLimitStruct *limit,
                    ZQDisplayInstanceList *dInstanceList, char *helpText, ZQTimestamp *timestamp,
                    ZQAccessNameType owner, ZQAccessNameType lastChanged, char *changeDiary,
                    ZQPropList *objPropList, unsigned int *zqDocVersion, ZQStatusList *status) {
    // Writes one field from separate arguments, without the export list that the schema and view
    // writes use. dataType, option, createMode and fieldOption are four neighbours of one type, so
    // their order needs care.
    return Write(&XmlLibrary::SetFieldToXML, status, xmlOutputDoc, xmlDocHdrFtrFlag, fieldName,
                 fieldId, fieldMap, dataType, option, createMode, fieldOption, defaultVal,
                 permissionList, limit, dInstanceList, helpText, timestamp, owner, lastChanged,
                 changeDiary, objPropList, zqDocVersion);
}

}  // extern "C"
