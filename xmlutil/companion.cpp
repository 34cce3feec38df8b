// The entry points of the XML companion library: each packs its arguments into the object
// record of walk.h (writes) or unpacks the object record it read into its outputs (reads).
#include <libxml/parser.h>
#include <zq/release.h>
#include <zqxmlutil.h>

#include <cstdlib>
#include <cstring>
#include <new>

#include "document.h"
#include "visitors.h"

namespace zqxml {
namespace {

// The parser state of a session: nothing more than the parse options for now.
struct Handle {
    int options = 0;
};

// Moves a member of a read record into the caller's output (left in the record when NULL, so
// that the release of the record frees it).
template <typename T>
void Give(T &member, T *out) {
    if (out == nullptr) return;
    *out = member;
    // The copy is shallow, so at this point the caller and the record hold the same inner
    // pointers. Zeroing the member leaves the caller as the sole owner; without it the Release(d)
    // that ends each read would free memory the caller has just been given.
    memset(static_cast<void *>(&member), 0, sizeof member);
}
// Overload for text members: the pointer itself changes hands and the caller owns the string from
// then on. Clearing the member serves the same purpose as the memset in the template above.
inline void Give(char *&member, char **out) {
    if (out == nullptr) return;
    *out = member;
    member = nullptr;
}
// Fixed-size names are copied whole, N bytes whatever the length of the text, so out must point to
// an array of the member's full size and not just to room for the string. Nothing is owned here,
// so the member need not be cleared.
template <size_t N>
void Give(char (&member)[N], char *out) {
    if (out != nullptr) memcpy(out, member, N);
}

// Points a member of a record to write at the caller's input (NULL: the member stays empty).
template <typename T>
void Take(T &member, const T *in) {
    // A shallow copy: lists and strings inside the struct still belong to the caller. A record
    // filled by Take must therefore not be passed to Release; the Set and Push functions simply
    // let it go out of scope.
    if (in != nullptr) member = *in;
}
// For a text the input is the string itself and not a pointer to the member's type, so the
// template above cannot match and the pointer is borrowed as it is. NULL stays NULL.
inline void Take(char *&member, char *in) {
    member = in;
}
template <size_t N>
void Take(char (&member)[N], const char *in) {
    // With no input the member keeps what its record was created with; the records here are made
    // with {}, so that is an empty string.
    if (in == nullptr) return;
    // A longer input is cut to N - 1 bytes: with N = 4, "abcdef" is stored as "abc". strncpy
    // writes no terminator when it cuts, which is why the last byte is set separately.
    strncpy(member, in, N - 1);
    member[N - 1] = '\0';
}

// The members every definition has: help, time stamp, owner, last changer, diary, properties.
template <typename D>
void GiveCommon(D &d, char **helpText, ZQTimestamp *timestamp, char *owner, char *lastChanged,
                char **changeDiary, ZQPropList *objPropList) {
    // The overload of Give follows from the member's type: the help text and the diary hand over a
    // pointer, the two names are copied as whole arrays, and the time stamp and the property list
    // are copied and then zeroed in the record.
    Give(d.helpText, helpText);
    Give(d.timestamp, timestamp);
    Give(d.owner, owner);
    Give(d.lastChanged, lastChanged);
    Give(d.changeDiary, changeDiary);
    Give(d.objPropList, objPropList);
}
template <typename D>
void TakeCommon(D &d, char *helpText, ZQTimestamp *timestamp, char *owner, char *lastChanged,
                char *changeDiary, ZQPropList *objPropList) {
    // Takes its arguments in the same order as GiveCommon. Four of them are plain char pointers,
    // so exchanging two in a call would still compile and put, say, the owner where the last
    // changer belongs.
    Take(d.helpText, helpText);
    Take(d.timestamp, timestamp);
    Take(d.owner, owner);
    Take(d.lastChanged, lastChanged);
    Take(d.changeDiary, changeDiary);
    Take(d.objPropList, objPropList);
}

// The result of a failure just reported: the worst type of the list. Successes return 0 (or 1
// when they added a warning) whatever the list held before.
int Worst(ZQStatusList *status) {
    // Looks at the first item alone, so the result is the worst type only while the list keeps its
    // most severe message in front. An empty list gives 0, which reads as success; call this only
    // after a helper that was handed the same list has reported a failure.
    return status->numItems != 0 ? static_cast<int>(status->statusList[0].messageType) : 0;
}

// Checks the name a definition is to be written under, before any XML is built. The order of the
// tests matters, since strlen needs a name that is not NULL. On false the message is already in
// the list, and the caller returns Worst(status) without adding another.
bool Named(const char *name, ZQStatusList *status) {
    if (name != nullptr && name[0] != '\0' && XmlSafeText(name, strlen(name))) return true;
    AddMessage(status, 2, ZQ_ERROR_XML_ARGUMENT, "the object's name is missing or not UTF-8");
    return false;
}

// Reads the object of that element and name from the stream into d; 2 with a message when it is
// missing or does not fit (d is then released).
template <typename D>
int ReadObject(ZQXMLParsedStream *parsedStream, const char *element, const char *name,
               const char *appBlock, D &d, unsigned int *docVersion, ZQStatusList *status) {
    // Comes first because every later failure is reported through the list; without one there is
    // only the return code.
    if (status == nullptr) return ZQ_RETURN_BAD_STATUS;
    if (parsedStream == nullptr || parsedStream->xmlStream == nullptr)
        return AddMessage(status, 2, ZQ_ERROR_XML_ARGUMENT, "no parsed document");
    auto *stream = static_cast<Stream *>(parsedStream->xmlStream);
    // The name and the application block are passed on as they came. PullCall gives NULL for both,
    // as it looks for an element and not for a named object.
    xmlNodePtr node = FindObject(stream, element, name, appBlock);
    // A NULL name is replaced by an empty text for the message, because building a std::string
    // from a NULL pointer is undefined.
    if (node == nullptr)
        return AddMessage(status, 2, ZQ_ERROR_XML_NO_OBJECT,
                          std::string(element) + " " + (name != nullptr ? name : ""));
    Reader reader(node);
    // Walk fills d member by member while the reader remembers whether something went wrong, so
    // success is known only after the whole walk and has to be asked for with ok().
    Walk(reader, d);
    if (!reader.ok()) {
        // The walk may have filled part of d before it failed. Releasing it here is what lets
        // callers return at once on an error, without a Release of their own.
        Release(d);
        return AddMessage(status, 2, ZQ_ERROR_XML_CONTENT, reader.error());
    }
    // Set on success only; after a failure the caller's variable keeps its old value.
    if (docVersion != nullptr) *docVersion = stream->version;
    return ZQ_RETURN_OK;
}

// The name attribute of an object element; false when libxml2 ran out of memory, which leaves
// the attribute without its name or its text.
bool NameAttribute(xmlNodePtr node, const char *name) {
    xmlAttrPtr a = xmlNewProp(node, BAD_CAST "name", BAD_CAST name);
    // Tested from the outside in, so that no pointer is followed before it is known to be there. A
    // failure needs no clean-up here: the attribute hangs on the node, and WriteObject frees the
    // whole document.
    return a != nullptr && a->name != nullptr && a->children != nullptr &&
           a->children->content != nullptr;
}

// Writes d as one object element (a document of its own when withHeader) to the output.
template <typename D>
int WriteObject(ZQXMLOutputDoc *output, ZQBoolean withHeader, const char *element, const char *name,
                D &d, unsigned int *docVersion, ZQStatusList *status) {
    // The steps run from checking the name through building a tree to turning it into text, and
    // the output is touched in the last of them. A failure at an earlier step therefore leaves the
    // caller's document as it was.
    if (status == nullptr) return ZQ_RETURN_BAD_STATUS;
    // Definitions carry their name; entry calls have none.
    const ObjectKind *kind = KindOfElement(element);
    // An element that is unknown or whose type is 0 skips the name check, which is how the Push
    // functions can pass a NULL name. For a definition the check comes before the tree is made, so
    // there is nothing to free when it fails.
    if (kind != nullptr && kind->type != 0 && !Named(name, status)) return Worst(status);
    xmlDocPtr doc = xmlNewDoc(BAD_CAST "1.0");
    xmlNodePtr node =
        doc != nullptr ? xmlNewDocNode(doc, nullptr, BAD_CAST element, nullptr) : nullptr;
    // The node can exist without its name when memory ran out between the two, so both are tested.
    // When the document itself could not be made, node is NULL as well and this branch covers that
    // case too.
    if (node == nullptr || node->name == nullptr) {
        // The node is not part of the document yet, so freeing the document would not free it. It
        // has to go first, because libxml2 looks at the node's document while freeing it. Both
        // calls accept NULL.
        xmlFreeNode(node);
        xmlFreeDoc(doc);
        return AddMessage(status, 2, ZQ_ERROR_NO_MEMORY, "");
    }
    // From here the document owns the node and whatever is added below it, so a single xmlFreeDoc
    // is enough on each later path.
    xmlDocSetRootElement(doc, node);
    if (name != nullptr && !NameAttribute(node, name)) {
        xmlFreeDoc(doc);
        return AddMessage(status, 2, ZQ_ERROR_NO_MEMORY, "");
    }
    Writer writer(node);
    // The same Walk that reads a record writes it when given a Writer. The record is only borrowed
    // from the caller's arguments, so it is not released on any path of this function.
    Walk(writer, d);
    if (!writer.ok()) {
        xmlFreeDoc(doc);
        // Running out of memory is told apart from content that cannot be written, so that the
        // caller gets the no-memory message and not a complaint about the data.
        if (writer.outOfMemory()) return AddMessage(status, 2, ZQ_ERROR_NO_MEMORY, "");
        return AddMessage(status, 2, ZQ_ERROR_XML_WRITE, writer.error());
    }
    // With the flag set the text grows to header, object and footer, a complete document. Without
    // it the text is the bare element, to be placed between the results of SetDocHeaderToXML and
    // SetDocFooterToXML.
    std::string text = withHeader ? Header() : std::string();
    bool written = ObjectText(node, &text);
    // The tree is no longer needed once its text has been made, and freeing it before the result
    // is looked at serves the success and the failure path alike.
    xmlFreeDoc(doc);
    if (!written) return AddMessage(status, 2, ZQ_ERROR_NO_MEMORY, "");
    if (withHeader) text += Footer();
    // The finished text is handed over in one piece, header and footer included, so a document is
    // not begun in the output and then abandoned because of an error in the object.
    if (!Append(output, text, status)) return Worst(status);
    if (docVersion != nullptr) *docVersion = ZQ_XML_DOC_VERSION;
    return ZQ_RETURN_OK;
}

// Reads the first entry call of that element from a document.
template <typename D>
int PullCall(ZQXMLInputDoc *input, const char *element, D &d, ZQStatusList *status) {
    if (status == nullptr) return ZQ_RETURN_BAD_STATUS;
    // ReadDocument reports its own failures, so only the result code has to be derived here. d is
    // still untouched at that point and its owner has nothing to release.
    xmlDocPtr doc = ReadDocument(input, status);
    if (doc == nullptr) return Worst(status);
    // A stream on the stack, just enough for ReadObject to search. Its version is not filled in
    // because no document version is asked for below.
    Stream stream;
    stream.doc = doc;
    stream.objects = RootObjects(doc);
    ZQXMLParsedStream parsed = {&stream};
    int rc = ReadObject(&parsed, element, nullptr, nullptr, d, nullptr, status);
    // Only the document is freed; ReleaseStream would also delete the stream, which was not made
    // with new. Since d is handed back after this, a record must hold its own copies and no
    // pointers into the document.
    xmlFreeDoc(doc);
    return rc;
}

// Frees a stream made with new, together with the document it owns. The nodes in its object list
// point into that document, so they are gone as well. NULL is accepted, which lets a parsed stream
// be released twice.
void ReleaseStream(Stream *stream) {
    if (stream == nullptr) return;
    xmlFreeDoc(stream->doc);
    delete stream;
}

// Keeps the object when no selection is given or the selection names its type (and its name,
// unless the selection's name is empty).
bool Selected(const ZQStructItemList *select, unsigned int type, const char *name) {
    // Type 0 marks the entry calls. They pass whatever the selection says, since a selection item
    // names a type and so could not ask for them.
    if (select == nullptr || select->numItems == 0 || type == 0) return true;
    for (unsigned int i = 0; i < select->numItems; ++i) {
        const ZQStructItemStruct &item = select->structItemList[i];
        // For example, an item with the form type and an empty name keeps all forms, while one
        // with the form type and "Demo" keeps only the form of that name. The comparison is exact,
        // upper and lower case included.
        if (item.type == type && (item.name[0] == '\0' || strcmp(item.name, name) == 0))
            return true;
    }
    return false;
}

// Counts bytes without the terminator. The copies into the name arrays take size() + 1 bytes, so a
// name of exactly ZQ_MAX_NAME_SIZE bytes is still accepted and needs one more byte in the array.
bool FitsName(const std::string &s) {
    return s.size() <= ZQ_MAX_NAME_SIZE;
}

// An object of ours whose name and application block fit the name lists.
bool Listable(const Object &o) {
    // Both callers rely on this before they use kind or copy the two texts with memcpy, which
    // checks no length. The test of kind also has to come first for elements that are not known
    // here.
    return o.kind != nullptr && FitsName(o.name) && FitsName(o.appBlock);
}

// The fields and views of a form element, as child objects.
bool FormChildren(xmlNodePtr form, ZQObjectInfoList *out) {
    // One kind of child to look for: the list element inside the form, the item element inside the
    // list, the element inside the item that holds its name, and the type to report for it.
    struct Part {
        const char *list, *item, *nameElement;
        unsigned int type;
    };
    static const Part kParts[] = {{"fields", "field", "fieldName", ZQ_XML_OBJECT_FIELD},
                                  {"views", "view", "vuiName", ZQ_XML_OBJECT_VIEW}};
    // The children are gathered first, because their number has to be known before the array for
    // the caller can be allocated.
    std::vector<std::pair<unsigned int, std::string>> found;
    // The form is searched once for each part, so the fields come before the views in the result
    // whatever their order in the document. Within a part the document's order is kept.
    for (const Part &p : kParts)
        for (xmlNodePtr l = form->children; l != nullptr; l = l->next) {
            // Nodes other than elements, such as the white space between tags, are passed over
            // before the name is compared.
            if (l->type != XML_ELEMENT_NODE ||
                strcmp(reinterpret_cast<const char *>(l->name), p.list) != 0)
                continue;
            for (xmlNodePtr i = l->children; i != nullptr; i = i->next) {
                if (i->type != XML_ELEMENT_NODE ||
                    strcmp(reinterpret_cast<const char *>(i->name), p.item) != 0)
                    continue;
                // Stays empty when the item has no name element; such an item is still listed,
                // with an empty name. If there are several name elements the last one counts, as
                // the loop does not stop at the first.
                std::string name;
                for (xmlNodePtr n = i->children; n != nullptr; n = n->next)
                    if (n->type == XML_ELEMENT_NODE &&
                        strcmp(reinterpret_cast<const char *>(n->name), p.nameElement) == 0) {
                        // xmlNodeGetContent returns a new string that the caller must free. It is
                        // copied into name first and then given back with xmlFree, libxml2's own
                        // release function.
                        xmlChar *c = xmlNodeGetContent(n);
                        name = c != nullptr ? reinterpret_cast<const char *>(c) : "";
                        xmlFree(c);
                    }
                // A name too long for the array is left out without a message, since this function
                // has no status list to report to.
                if (FitsName(name)) found.emplace_back(p.type, name);
            }
        }
    // Nothing is allocated for a form without fields and views. The output keeps the zeros its
    // caller allocated it with, which is a valid empty list.
    if (found.empty()) return true;
    out->objectInfoList =
        static_cast<ZQObjectInfoStruct *>(calloc(found.size(), sizeof(ZQObjectInfoStruct)));
    // numItems is still 0 here, so the caller can release the partly built list without a walk
    // over children that do not exist.
    if (out->objectInfoList == nullptr) return false;
    out->numItems = static_cast<unsigned int>(found.size());
    for (size_t k = 0; k < found.size(); ++k) {
        out->objectInfoList[k].type = found[k].first;
        // The length includes the terminator, and FitsName has made sure that it fits. The members
        // not set here, the application block among them, keep the zeros from calloc.
        memcpy(out->objectInfoList[k].name, found[k].second.c_str(), found[k].second.size() + 1);
    }
    return true;
}

}  // namespace
}  // namespace zqxml

using namespace zqxml;

extern "C" {

// Sets up libxml2's global state ahead of the first parse. Calling it again does no harm, as
// xmlInitParser does its work once. The status list is required although nothing is added to it,
// so that a missing one gives the same result as in the other calls.
int InitXMLParser(ZQStatusList *status) {
    if (status == nullptr) return ZQ_RETURN_BAD_STATUS;
    xmlInitParser();
    return 0;
}

// Makes the handle that ParseXMLDocument and GetListXMLObjects ask for. The previous value of
// handle->handle is not looked at, so the struct may come in uninitialised;
// FreeZQXMLParserHandleInternal deletes what is created here.
int CreateXMLParserHandle(ZQXMLParserHandle *handle, ZQStatusList *status) {
    if (status == nullptr) return ZQ_RETURN_BAD_STATUS;
    if (handle == nullptr) return AddMessage(status, 2, ZQ_ERROR_XML_ARGUMENT, "no parser handle");
    // The nothrow form turns a lack of memory into a status message; an exception has no place in
    // an interface with C linkage.
    auto *h = new (std::nothrow) Handle;
    if (h == nullptr) return AddMessage(status, 2, ZQ_ERROR_NO_MEMORY, "");
    handle->handle = h;
    return 0;
}

// Reads a document and keeps it as a stream from which the Get functions later fetch objects by
// name. The objects themselves are not unpacked here, only found, checked and listed. After
// success the caller owns the stream and both lists; after a failure parsedStream is unchanged and
// the lists are empty.
int ParseXMLDocument(ZQXMLParserHandle *handle, ZQXMLInputDoc *xmlInputDoc,
                     ZQStructItemList *objectsToParse, ZQXMLParsedStream *parsedStream,
                     ZQStructItemList *parsedObjects, ZQNameList *appBlockNameList,
                     ZQStatusList *status) {
    if (status == nullptr) return ZQ_RETURN_BAD_STATUS;
    if (handle == nullptr || handle->handle == nullptr || parsedStream == nullptr)
        return AddMessage(status, 2, ZQ_ERROR_XML_ARGUMENT, "no parser handle or parsed stream");
    // The lists are emptied before the first step that can fail on the input, so that the caller
    // can release them after any result from here on.
    if (parsedObjects != nullptr) *parsedObjects = ZQStructItemList{0, nullptr};
    if (appBlockNameList != nullptr) *appBlockNameList = ZQNameList{0, nullptr};
    xmlDocPtr doc = ReadDocument(xmlInputDoc, status);
    if (doc == nullptr) return Worst(status);
    auto *stream = new (std::nothrow) Stream;
    if (stream == nullptr) {
        // The stream would have owned the document; as there is none, the document has to be freed
        // directly. Once stream->doc is set, ReleaseStream takes care of both.
        xmlFreeDoc(doc);
        return AddMessage(status, 2, ZQ_ERROR_NO_MEMORY, "");
    }
    stream->doc = doc;
    stream->version = DocumentVersion(doc);
    bool warned = false;
    // The objects are moved out of the temporary list that the loop keeps alive, so their strings
    // are not copied. An object that is skipped vanishes with that list, but its node stays in the
    // document.
    for (Object &o : RootObjects(doc)) {
        // An unknown element or an oversized name costs the caller that object and not the
        // document: it is reported as a warning of type 1 and the loop goes on.
        if (!Listable(o)) {
            warned = true;
            AddMessage(status, 1, ZQ_ERROR_XML_CONTENT,
                       std::string("skipped: ") + reinterpret_cast<const char *>(o.node->name) +
                           " " + o.name.substr(0, 60));
            // The name may be skipped precisely because it is too long, so the message shows at
            // most its first 60 bytes.
            continue;
        }
        // Listable has already ruled out a NULL kind, so it may be used without a test. An object
        // that was not selected is dropped without a warning.
        if (!Selected(objectsToParse, o.kind->type, o.name.c_str())) continue;
        stream->objects.push_back(std::move(o));
    }
    // The definitions kept (entry calls have no type) are listed with their application blocks.
    std::vector<const Object *> kept;
    // The pointers refer to elements of stream->objects and hold only while that vector does not
    // grow; nothing is added to it after this point.
    for (const Object &o : stream->objects)
        if (o.kind->type != 0) kept.push_back(&o);
    // With nothing to list, no array is allocated and the outputs stay the empty lists set at the
    // start.
    if (!kept.empty() && (parsedObjects != nullptr || appBlockNameList != nullptr)) {
        auto *items =
            parsedObjects
                ? static_cast<ZQStructItemStruct *>(calloc(kept.size(), sizeof(ZQStructItemStruct)))
                : nullptr;
        auto *names = appBlockNameList
                          ? static_cast<ZQNameType *>(calloc(kept.size(), sizeof(ZQNameType)))
                          : nullptr;
        // A NULL array can mean that the caller did not ask for it or that the allocation failed,
        // so each is judged together with its output pointer.
        if ((parsedObjects != nullptr && items == nullptr) ||
            (appBlockNameList != nullptr && names == nullptr)) {
            // One of the two may have been allocated. free accepts NULL, so the same lines fit
            // either case, and the stream goes with them because the caller has not been given it
            // yet.
            free(items);
            free(names);
            ReleaseStream(stream);
            return AddMessage(status, 2, ZQ_ERROR_NO_MEMORY, "");
        }
        // The two lists run in parallel: index k stands for the same object in both. For a
        // document with a form, a delete call and a filter, both have two items, the form at 0 and
        // the filter at 1.
        for (size_t k = 0; k < kept.size(); ++k) {
            if (items != nullptr) {
                items[k].type = kept[k]->kind->type;
                memcpy(items[k].name, kept[k]->name.c_str(), kept[k]->name.size() + 1);
            }
            if (names != nullptr)
                memcpy(names[k], kept[k]->appBlock.c_str(), kept[k]->appBlock.size() + 1);
        }
        if (parsedObjects != nullptr)
            *parsedObjects = ZQStructItemList{static_cast<unsigned int>(kept.size()), items};
        if (appBlockNameList != nullptr)
            *appBlockNameList = ZQNameList{static_cast<unsigned int>(kept.size()), names};
    }
    // Stored last, when nothing can fail any more, so the caller does not end up with a stream
    // that has been freed.
    parsedStream->xmlStream = stream;
    // A warning still means a usable stream. Objects were skipped, but the rest can be read, which
    // is why callers should compare with ZQ_RETURN_ERROR and not with 0.
    return warned ? ZQ_RETURN_WARNING : ZQ_RETURN_OK;
}

// Lists the definitions of a document, and for a form also its fields and views, without keeping
// the document. Unlike ParseXMLDocument it leaves out objects that do not fit without adding a
// warning, and entry calls do not appear.
int GetListXMLObjects(ZQXMLParserHandle *handle, ZQXMLInputDoc *xmlInputDoc,
                      ZQObjectInfoList *objectInfoList, ZQStatusList *status) {
    if (status == nullptr) return ZQ_RETURN_BAD_STATUS;
    if (handle == nullptr || handle->handle == nullptr || objectInfoList == nullptr)
        return AddMessage(status, 2, ZQ_ERROR_XML_ARGUMENT, "no parser handle or object list");
    *objectInfoList = ZQObjectInfoList{0, nullptr};
    xmlDocPtr doc = ReadDocument(xmlInputDoc, status);
    if (doc == nullptr) return Worst(status);
    std::vector<Object> objects;
    for (Object &o : RootObjects(doc))
        if (Listable(o) && o.kind->type != 0) objects.push_back(std::move(o));
    bool ok = true;
    if (!objects.empty()) {
        auto *list =
            static_cast<ZQObjectInfoStruct *>(calloc(objects.size(), sizeof(ZQObjectInfoStruct)));
        // ok is also the loop's condition: when the array could not be allocated the loop does not
        // start, and when the children of a form fail it stops there.
        ok = list != nullptr;
        for (size_t k = 0; ok && k < objects.size(); ++k) {
            // calloc has zeroed the whole array, so entries that the loop does not reach are empty
            // and can be released like the filled ones.
            ZQObjectInfoStruct &o = list[k];
            const Object &from = objects[k];
            o.type = from.kind->type;
            memcpy(o.name, from.name.c_str(), from.name.size() + 1);
            memcpy(o.appBlockName, from.appBlock.c_str(), from.appBlock.size() + 1);
            // Only forms have children here. The node points into the document, which is why the
            // document is not freed before this loop is done.
            if (o.type == ZQ_XML_OBJECT_FORM) ok = FormChildren(from.node, &o.objectInfoList);
        }
        // The list is handed over even after a failure, so that the release just below finds the
        // array together with the children already attached to it.
        if (list != nullptr)
            *objectInfoList = ZQObjectInfoList{static_cast<unsigned int>(objects.size()), list};
        if (!ok) {
            // Frees the contents and, because of FALSE, not the caller's struct. It is then reset,
            // since its pointer would otherwise refer to freed memory.
            FreeZQObjectInfoList(objectInfoList, FALSE);
            *objectInfoList = ZQObjectInfoList{0, nullptr};
        }
    }
    xmlFreeDoc(doc);
    if (!ok) return AddMessage(status, 2, ZQ_ERROR_NO_MEMORY, "");
    return ZQ_RETURN_OK;
}

// ---- reads ----

int GetSchemaFromXML(ZQXMLParsedStream *parsedStream, char *schemaName, char *appBlockName,
                     ZQCompoundSchema *compoundSchema, ZQPermissionList *permissionList,
                     ZQPermissionList *addedPermissionList, ZQInternalIdList *subAdminGrpList,
                     ZQInternalIdList *addedSubAdminGrpList, ZQEntryListFieldList *getListFields,
                     ZQSortList *sortList, ZQIndexList *indexList, ZQIndexList *addedIndexList,
                     ZQArchiveInfoStruct *archiveInfo, ZQAuditInfoStruct *auditInfo,
                     ZQNameType defaultVui, ZQExportFieldInfoList *fieldInfoList,
                     ZQVuiInfoList *vuiInfoList, char **helpText, ZQTimestamp *timestamp,
                     ZQAccessNameType owner, ZQAccessNameType lastChanged, char **changeDiary,
                     ZQPropList *objPropList, unsigned int *zqDocVersion, ZQStatusList *status) {
    // Starts as zeros, so members the document does not mention are handed out as empty. The other
    // reads follow the same steps: read the record, give away what was asked for, release the
    // rest.
    SchemaDef d{};
    int rc = ReadObject(parsedStream, "form", schemaName, appBlockName, d, zqDocVersion, status);
    // ReadObject has already released the record on a failed walk, and otherwise left it empty, so
    // there is nothing to free. The caller's outputs have not been written to.
    if (rc >= ZQ_RETURN_ERROR) return rc;
    Give(d.compoundSchema, compoundSchema);
    Give(d.permissionList, permissionList);
    Give(d.addedPermissionList, addedPermissionList);
    Give(d.subAdminGrpList, subAdminGrpList);
    Give(d.addedSubAdminGrpList, addedSubAdminGrpList);
    Give(d.getListFields, getListFields);
    Give(d.sortList, sortList);
    Give(d.indexList, indexList);
    Give(d.addedIndexList, addedIndexList);
    Give(d.archiveInfo, archiveInfo);
    Give(d.auditInfo, auditInfo);
    // An array member, so its full size is written to the caller's buffer; the lists around it
    // pass on their pointers instead.
    Give(d.defaultVui, defaultVui);
    Give(d.fieldInfoList, fieldInfoList);
    Give(d.vuiInfoList, vuiInfoList);
    GiveCommon(d, helpText, timestamp, owner, lastChanged, changeDiary, objPropList);
    // Frees what the caller did not take. If sortList came in as NULL, for instance, its items are
    // still in the record and go here, while the members that were given away are zero and are
    // left alone.
    Release(d);
    return rc;
}

int GetImageFromXML(ZQXMLParsedStream *parsedStream, char *imageName, char *appBlockName,
                    ZQImageDataStruct *content, char **imageType, ZQTimestamp *timestamp,
                    char **description, char **helpText, ZQAccessNameType owner,
                    ZQAccessNameType lastChanged, char **changeDiary, ZQPropList *objPropList,
                    ZQStatusList *status) {
    ImageDef d{};
    // This call has no output for the document version, so NULL is passed and ReadObject leaves it
    // out.
    int rc = ReadObject(parsedStream, "image", imageName, appBlockName, d, nullptr, status);
    if (rc >= ZQ_RETURN_ERROR) return rc;
    Give(d.content, content);
    Give(d.imageType, imageType);
    GiveCommon(d, helpText, timestamp, owner, lastChanged, changeDiary, objPropList);
    Give(d.description, description);
    Release(d);
    return rc;
}

int GetFilterFromXML(ZQXMLParsedStream *parsedStream, char *filterName, char *appBlockName,
                     unsigned int *order, ZQWorkflowConnectStruct *workflowConnect,
                     ZQWorkflowConnectStruct *addedWorkflowConnect, unsigned int *opSet,
                     unsigned int *enable, ZQQualifierStruct *query, ZQFilterActionList *actionList,
                     ZQFilterActionList *elseList, char **helpText, ZQTimestamp *timestamp,
                     ZQAccessNameType owner, ZQAccessNameType lastChanged, char **changeDiary,
                     ZQPropList *objPropList, unsigned int *errorFilterOptions,
                     ZQNameType errorFilterName, unsigned int *zqDocVersion, ZQStatusList *status) {
    FilterDef d{};
    int rc = ReadObject(parsedStream, "filter", filterName, appBlockName, d, zqDocVersion, status);
    if (rc >= ZQ_RETURN_ERROR) return rc;
    Give(d.order, order);
    Give(d.workflowConnect, workflowConnect);
    // Reading offers the added connections as an output of their own, separate from
    // workflowConnect; SetFilterToXML has no argument for them.
    Give(d.addedWorkflowConnect, addedWorkflowConnect);
    Give(d.opSet, opSet);
    Give(d.enable, enable);
    // A condition is a tree of pointers. Only its top struct is copied, and the operands below it
    // change owner along with it.
    Give(d.query, query);
    Give(d.actionList, actionList);
    Give(d.elseList, elseList);
    GiveCommon(d, helpText, timestamp, owner, lastChanged, changeDiary, objPropList);
    Give(d.errorFilterOptions, errorFilterOptions);
    Give(d.errorFilterName, errorFilterName);
    Release(d);
    return rc;
}

int GetActiveLinkFromXML(ZQXMLParsedStream *parsedStream, char *activeLinkName, char *appBlockName,
                         unsigned int *order, ZQWorkflowConnectStruct *workflowConnect,
                         ZQWorkflowConnectStruct *addedWorkflowConnect,
                         ZQInternalIdList *accessList, ZQInternalIdList *addedAccessList,
                         unsigned int *executeMask, ZQInternalId *controlField,
                         ZQInternalId *focusField, unsigned int *enable, ZQQualifierStruct *query,
                         ZQActiveLinkActionList *actionList, ZQActiveLinkActionList *elseList,
                         char **helpText, ZQTimestamp *timestamp, ZQAccessNameType owner,
                         ZQAccessNameType lastChanged, char **changeDiary, ZQPropList *objPropList,
                         unsigned int *errorActlinkOptions, ZQNameType errorActlinkName,
                         unsigned int *zqDocVersion, ZQStatusList *status) {
    // The record differs from the filter's by the access lists, the execute mask, the two fields
    // and its own type of action, but is read and given away by the same steps.
    ActiveLinkDef d{};
    int rc = ReadObject(parsedStream, "activeLink", activeLinkName, appBlockName, d, zqDocVersion,
                        status);
    if (rc >= ZQ_RETURN_ERROR) return rc;
    Give(d.order, order);
    Give(d.workflowConnect, workflowConnect);
    Give(d.addedWorkflowConnect, addedWorkflowConnect);
    Give(d.accessList, accessList);
    Give(d.addedAccessList, addedAccessList);
    Give(d.executeMask, executeMask);
    Give(d.controlField, controlField);
    Give(d.focusField, focusField);
    Give(d.enable, enable);
    Give(d.query, query);
    Give(d.actionList, actionList);
    Give(d.elseList, elseList);
    GiveCommon(d, helpText, timestamp, owner, lastChanged, changeDiary, objPropList);
    Give(d.errorActlinkOptions, errorActlinkOptions);
    Give(d.errorActlinkName, errorActlinkName);
    Release(d);
    return rc;
}

int GetEscalationFromXML(ZQXMLParsedStream *parsedStream, char *escalationName, char *appBlockName,
                         ZQEscalationTmStruct *escalationTm,
                         ZQWorkflowConnectStruct *workflowConnect,
                         ZQWorkflowConnectStruct *addedWorkflowConnect, unsigned int *enable,
                         ZQQualifierStruct *query, ZQFilterActionList *actionList,
                         ZQFilterActionList *elseList, char **helpText, ZQTimestamp *timestamp,
                         ZQAccessNameType owner, ZQAccessNameType lastChanged, char **changeDiary,
                         ZQPropList *objPropList, unsigned int *zqDocVersion,
                         ZQStatusList *status) {
    EscalationDef d{};
    int rc = ReadObject(parsedStream, "escalation", escalationName, appBlockName, d, zqDocVersion,
                        status);
    if (rc >= ZQ_RETURN_ERROR) return rc;
    // The time struct is handed over by the same shallow copy as the other structs, so whatever it
    // may point to goes to the caller with it.
    Give(d.escalationTm, escalationTm);
    Give(d.workflowConnect, workflowConnect);
    Give(d.addedWorkflowConnect, addedWorkflowConnect);
    Give(d.enable, enable);
    Give(d.query, query);
    Give(d.actionList, actionList);
    Give(d.elseList, elseList);
    GiveCommon(d, helpText, timestamp, owner, lastChanged, changeDiary, objPropList);
    Release(d);
    return rc;
}

int GetContainerFromXML(ZQXMLParsedStream *parsedStream, char *containerName, char *appBlockName,
                        ZQPermissionList *permissionList, ZQPermissionList *addedPermissionList,
                        ZQInternalIdList *subAdminGrpList, ZQInternalIdList *addedSubAdminGrpList,
                        ZQContainerOwnerObjList *ownerObjectList,
                        ZQContainerOwnerObjList *addedOwnerObjectList, char **label,
                        char **description, unsigned int *type, ZQReferenceList *referenceList,
                        char **helpText, ZQAccessNameType owner, ZQTimestamp *timestamp,
                        ZQAccessNameType lastChanged, char **changeDiary, ZQPropList *objPropList,
                        unsigned int *zqDocVersion, ZQStatusList *status) {
    ContainerDef d{};
    int rc =
        ReadObject(parsedStream, "container", containerName, appBlockName, d, zqDocVersion, status);
    if (rc >= ZQ_RETURN_ERROR) return rc;
    Give(d.permissionList, permissionList);
    Give(d.addedPermissionList, addedPermissionList);
    Give(d.subAdminGrpList, subAdminGrpList);
    Give(d.addedSubAdminGrpList, addedSubAdminGrpList);
    Give(d.ownerObjectList, ownerObjectList);
    Give(d.addedOwnerObjectList, addedOwnerObjectList);
    Give(d.label, label);
    Give(d.description, description);
    Give(d.type, type);
    Give(d.referenceList, referenceList);
    // The signature of this function has owner before timestamp, while GiveCommon expects the time
    // stamp first; the arguments are put into GiveCommon's order here.
    GiveCommon(d, helpText, timestamp, owner, lastChanged, changeDiary, objPropList);
    Release(d);
    return rc;
}

int GetMenuFromXML(ZQXMLParsedStream *parsedStream, char *menuName, char *appBlockName,
                   unsigned int *refreshCode, ZQCharMenuStruct *menuDefn, char **helpText,
                   ZQTimestamp *timestamp, ZQAccessNameType owner, ZQAccessNameType lastChanged,
                   char **changeDiary, ZQPropList *objPropList, unsigned int *zqDocVersion,
                   ZQStatusList *status) {
    MenuDef d{};
    int rc = ReadObject(parsedStream, "menu", menuName, appBlockName, d, zqDocVersion, status);
    if (rc >= ZQ_RETURN_ERROR) return rc;
    Give(d.refreshCode, refreshCode);
    // The menu definition is moved as one struct, so the caller receives the top level with all
    // that hangs below it and has to release it as a whole.
    Give(d.menuDefn, menuDefn);
    GiveCommon(d, helpText, timestamp, owner, lastChanged, changeDiary, objPropList);
    Release(d);
    return rc;
}

int GetVUIFromXML(ZQXMLParsedStream *parsedStream, char *vuiName, char *appBlockName,
                  ZQInternalId *vuiId, ZQLocaleType locale, unsigned int *vuiType,
                  ZQPropList *dPropList, ZQExportFieldInfoList *fieldInfoList, char **helpText,
                  ZQTimestamp *timestamp, ZQAccessNameType owner, ZQAccessNameType lastChanged,
                  char **changeDiary, ZQPropList *objPropList, unsigned int *zqDocVersion,
                  ZQStatusList *status) {
    VuiDef d{};
    int rc = ReadObject(parsedStream, "view", vuiName, appBlockName, d, zqDocVersion, status);
    if (rc >= ZQ_RETURN_ERROR) return rc;
    Give(d.vuiId, vuiId);
    // locale is an array parameter, in fact a pointer, and is filled to the member's full size.
    // The caller needs a whole ZQLocaleType even for a short text.
    Give(d.locale, locale);
    Give(d.vuiType, vuiType);
    Give(d.dPropList, dPropList);
    Give(d.fieldInfoList, fieldInfoList);
    GiveCommon(d, helpText, timestamp, owner, lastChanged, changeDiary, objPropList);
    Release(d);
    return rc;
}

// Common part of the two reads below. Both elements are unpacked into the same record, so the
// element name is the only difference between them. Owner and last changer arrive as plain
// pointers but must still point to arrays of full size.
static int GetDso(const char *element, ZQXMLParsedStream *parsedStream, char *name,
                  char *appBlockName, unsigned int *enable, ZQPropList *props, char **helpText,
                  ZQTimestamp *timestamp, char *owner, char *lastChanged, char **changeDiary,
                  ZQPropList *objPropList, unsigned int *zqDocVersion, ZQStatusList *status) {
    DsoDef d{};
    int rc = ReadObject(parsedStream, element, name, appBlockName, d, zqDocVersion, status);
    if (rc >= ZQ_RETURN_ERROR) return rc;
    Give(d.enable, enable);
    Give(d.props, props);
    GiveCommon(d, helpText, timestamp, owner, lastChanged, changeDiary, objPropList);
    Release(d);
    return rc;
}

int GetDSOMappingFromXML(ZQXMLParsedStream *parsedStream, char *mappingName, char *appBlockName,
                         unsigned int *enable, ZQPropList *props, char **helpText,
                         ZQTimestamp *timestamp, ZQAccessNameType owner,
                         ZQAccessNameType lastChanged, char **changeDiary, ZQPropList *objPropList,
                         unsigned int *zqDocVersion, ZQStatusList *status) {
    return GetDso("dsoMapping", parsedStream, mappingName, appBlockName, enable, props, helpText,
                  timestamp, owner, lastChanged, changeDiary, objPropList, zqDocVersion, status);
}

int GetDSOPoolFromXML(ZQXMLParsedStream *parsedStream, char *poolName, char *appBlockName,
                      unsigned int *enable, ZQPropList *props, char **helpText,
                      ZQTimestamp *timestamp, ZQAccessNameType owner, ZQAccessNameType lastChanged,
                      char **changeDiary, ZQPropList *objPropList, unsigned int *zqDocVersion,
                      ZQStatusList *status) {
    return GetDso("dsoPool", parsedStream, poolName, appBlockName, enable, props, helpText,
                  timestamp, owner, lastChanged, changeDiary, objPropList, zqDocVersion, status);
}

int GetFieldFromXML(ZQXMLParsedStream *parsedStream, char *fieldName, char *appBlockName,
                    ZQInternalId *fieldId, ZQFieldMappingStruct *fieldMap, unsigned int *dataType,
                    unsigned int *option, unsigned int *createMode, unsigned int *fieldOption,
                    ZQValueStruct *defaultVal, ZQPermissionList *permissionList,
                    ZQPermissionList *addedPermissionList, ZQFieldLimitStruct *limit,
                    ZQDisplayInstanceList *dInstanceList, char **helpText, ZQTimestamp *timestamp,
                    ZQAccessNameType owner, ZQAccessNameType lastChanged, char **changeDiary,
                    ZQPropList *objPropList, unsigned int *zqDocVersion, ZQStatusList *status) {
    FieldDef d{};
    int rc = ReadObject(parsedStream, "field", fieldName, appBlockName, d, zqDocVersion, status);
    if (rc >= ZQ_RETURN_ERROR) return rc;
    Give(d.fieldId, fieldId);
    Give(d.fieldMap, fieldMap);
    Give(d.dataType, dataType);
    Give(d.option, option);
    Give(d.createMode, createMode);
    Give(d.fieldOption, fieldOption);
    // The default value and the limit are structs that may hold pointers of their own. Each is
    // moved as a unit, so the caller must not free parts of it and keep the rest.
    Give(d.defaultVal, defaultVal);
    Give(d.permissionList, permissionList);
    Give(d.addedPermissionList, addedPermissionList);
    Give(d.limit, limit);
    Give(d.dInstanceList, dInstanceList);
    GiveCommon(d, helpText, timestamp, owner, lastChanged, changeDiary, objPropList);
    Release(d);
    return rc;
}

// ---- writes ----

int SetDocHeaderToXML(ZQXMLOutputDoc *xmlOutputDoc, ZQBoolean write, ZQStatusList *status) {
    if (status == nullptr) return ZQ_RETURN_BAD_STATUS;
    // With write off the call succeeds without looking at the output, so a caller can pass its
    // flag straight through. Several objects go into one document by writing the header, then each
    // object with its header flag off, and then the footer.
    if (write && !Append(xmlOutputDoc, Header(), status)) return Worst(status);
    return ZQ_RETURN_OK;
}

int SetDocFooterToXML(ZQXMLOutputDoc *xmlOutputDoc, ZQBoolean write, ZQStatusList *status) {
    if (status == nullptr) return ZQ_RETURN_BAD_STATUS;
    // Closes what SetDocHeaderToXML opened. Nothing here checks that a header was written or that
    // this is called once; the order is up to the caller.
    if (write && !Append(xmlOutputDoc, Footer(), status)) return Worst(status);
    return ZQ_RETURN_OK;
}

int SetImageToXML(ZQXMLOutputDoc *xmlOutputDoc, ZQBoolean xmlDocHdrFtrFlag, char *imageName,
                  ZQImageDataStruct *content, char *imageType, ZQTimestamp *timestamp,
                  char *description, char *helpText, ZQAccessNameType owner,
                  ZQAccessNameType lastChanged, char *changeDiary, ZQPropList *objPropList,
                  ZQStatusList *status) {
    // The record is a view of the caller's arguments for the length of this call. Nothing in it is
    // owned, so there is no Release at the end of this or the other writes.
    ImageDef d{};
    Take(d.content, content);
    Take(d.imageType, imageType);
    TakeCommon(d, helpText, timestamp, owner, lastChanged, changeDiary, objPropList);
    Take(d.description, description);
    return WriteObject(xmlOutputDoc, xmlDocHdrFtrFlag, "image", imageName, d, nullptr, status);
}

int SetSchemaToXML(ZQXMLOutputDoc *xmlOutputDoc, ZQBoolean xmlDocHdrFtrFlag, char *schemaName,
                   ZQCompoundSchema *compoundSchema, ZQPermissionList *permissionList,
                   ZQPermissionList *addedPermissionList, ZQInternalIdList *subAdminGrpList,
                   ZQInternalIdList *addedSubAdminGrpList, ZQEntryListFieldList *getListFields,
                   ZQSortList *sortList, ZQIndexList *indexList, ZQIndexList *addedIndexList,
                   ZQArchiveInfoStruct *archiveInfo, ZQAuditInfoStruct *auditInfo, char *defaultVui,
                   ZQExportFieldInfoList *fieldInfoList, ZQVuiInfoList *vuiInfoList, char *helpText,
                   ZQTimestamp *timestamp, ZQAccessNameType owner, ZQAccessNameType lastChanged,
                   char *changeDiary, ZQPropList *objPropList, unsigned int *zqDocVersion,
                   ZQStatusList *status) {
    // A NULL argument leaves its member at zero, so the caller may pass just the parts it has.
    // Only the name is required, and WriteObject checks that.
    SchemaDef d{};
    Take(d.compoundSchema, compoundSchema);
    Take(d.permissionList, permissionList);
    Take(d.addedPermissionList, addedPermissionList);
    Take(d.subAdminGrpList, subAdminGrpList);
    Take(d.addedSubAdminGrpList, addedSubAdminGrpList);
    Take(d.getListFields, getListFields);
    Take(d.sortList, sortList);
    Take(d.indexList, indexList);
    Take(d.addedIndexList, addedIndexList);
    Take(d.archiveInfo, archiveInfo);
    Take(d.auditInfo, auditInfo);
    // Copied into the record and cut if it is too long, whereas a text such as helpText is passed
    // on by pointer at its full length.
    Take(d.defaultVui, defaultVui);
    Take(d.fieldInfoList, fieldInfoList);
    Take(d.vuiInfoList, vuiInfoList);
    TakeCommon(d, helpText, timestamp, owner, lastChanged, changeDiary, objPropList);
    return WriteObject(xmlOutputDoc, xmlDocHdrFtrFlag, "form", schemaName, d, zqDocVersion, status);
}

int SetFilterToXML(ZQXMLOutputDoc *xmlOutputDoc, ZQBoolean xmlDocHdrFtrFlag, char *filterName,
                   unsigned int *order, ZQWorkflowConnectStruct *workflowConnect,
                   unsigned int *opSet, unsigned int *enable, ZQQualifierStruct *query,
                   ZQFilterActionList *actionList, ZQFilterActionList *elseList, char *helpText,
                   ZQTimestamp *timestamp, ZQAccessNameType owner, ZQAccessNameType lastChanged,
                   char *changeDiary, ZQPropList *objPropList, unsigned int *errorFilterOptions,
                   char *errorFilterName, unsigned int *zqDocVersion, ZQStatusList *status) {
    // addedWorkflowConnect exists in the record but has no argument here, so it remains empty in
    // what is written.
    FilterDef d{};
    Take(d.order, order);
    Take(d.workflowConnect, workflowConnect);
    Take(d.opSet, opSet);
    Take(d.enable, enable);
    Take(d.query, query);
    Take(d.actionList, actionList);
    Take(d.elseList, elseList);
    TakeCommon(d, helpText, timestamp, owner, lastChanged, changeDiary, objPropList);
    Take(d.errorFilterOptions, errorFilterOptions);
    Take(d.errorFilterName, errorFilterName);
    // The element name has to be the one GetFilterFromXML asks for, or the object could not be
    // found again. The same pairing holds for the other Set and Get functions.
    return WriteObject(xmlOutputDoc, xmlDocHdrFtrFlag, "filter", filterName, d, zqDocVersion,
                       status);
}

int SetActiveLinkToXML(ZQXMLOutputDoc *xmlOutputDoc, ZQBoolean xmlDocHdrFtrFlag,
                       char *activeLinkName, unsigned int *order,
                       ZQWorkflowConnectStruct *workflowConnect, ZQInternalIdList *accessList,
                       unsigned int *executeMask, ZQInternalId *controlField,
                       ZQInternalId *focusField, unsigned int *enable, ZQQualifierStruct *query,
                       ZQActiveLinkActionList *actionList, ZQActiveLinkActionList *elseList,
                       char *helpText, ZQTimestamp *timestamp, ZQAccessNameType owner,
                       ZQAccessNameType lastChanged, char *changeDiary, ZQPropList *objPropList,
                       unsigned int *errorActlinkOptions, char *errorActlinkName,
                       unsigned int *zqDocVersion, ZQStatusList *status) {
    // The added connections and the added access list stay empty, as this call has no arguments
    // for them.
    ActiveLinkDef d{};
    Take(d.order, order);
    Take(d.workflowConnect, workflowConnect);
    Take(d.accessList, accessList);
    Take(d.executeMask, executeMask);
    Take(d.controlField, controlField);
    Take(d.focusField, focusField);
    Take(d.enable, enable);
    Take(d.query, query);
    Take(d.actionList, actionList);
    Take(d.elseList, elseList);
    TakeCommon(d, helpText, timestamp, owner, lastChanged, changeDiary, objPropList);
    Take(d.errorActlinkOptions, errorActlinkOptions);
    Take(d.errorActlinkName, errorActlinkName);
    return WriteObject(xmlOutputDoc, xmlDocHdrFtrFlag, "activeLink", activeLinkName, d,
                       zqDocVersion, status);
}

int SetEscalationToXML(ZQXMLOutputDoc *xmlOutputDoc, ZQBoolean xmlDocHdrFtrFlag,
                       char *escalationName, ZQEscalationTmStruct *escalationTm,
                       ZQWorkflowConnectStruct *workflowConnect, unsigned int *enable,
                       ZQQualifierStruct *query, ZQFilterActionList *actionList,
                       ZQFilterActionList *elseList, char *helpText, ZQTimestamp *timestamp,
                       ZQAccessNameType owner, ZQAccessNameType lastChanged, char *changeDiary,
                       ZQPropList *objPropList, unsigned int *zqDocVersion, ZQStatusList *status) {
    EscalationDef d{};
    Take(d.escalationTm, escalationTm);
    Take(d.workflowConnect, workflowConnect);
    Take(d.enable, enable);
    Take(d.query, query);
    Take(d.actionList, actionList);
    Take(d.elseList, elseList);
    TakeCommon(d, helpText, timestamp, owner, lastChanged, changeDiary, objPropList);
    // The version is reported through zqDocVersion after success only, and NULL is fine for a
    // caller that does not need it.
    return WriteObject(xmlOutputDoc, xmlDocHdrFtrFlag, "escalation", escalationName, d,
                       zqDocVersion, status);
}

int SetContainerToXML(ZQXMLOutputDoc *xmlOutputDoc, ZQBoolean xmlDocHdrFtrFlag, char *containerName,
                      ZQPermissionList *permissionList, ZQInternalIdList *subAdminGrpList,
                      ZQContainerOwnerObjList *ownerObjectList, char *label, char *description,
                      unsigned int *type, ZQReferenceList *referenceList, char *helpText,
                      ZQAccessNameType owner, ZQTimestamp *timestamp, ZQAccessNameType lastChanged,
                      char *changeDiary, ZQPropList *objPropList, unsigned int *zqDocVersion,
                      ZQStatusList *status) {
    ContainerDef d{};
    Take(d.permissionList, permissionList);
    Take(d.subAdminGrpList, subAdminGrpList);
    Take(d.ownerObjectList, ownerObjectList);
    Take(d.label, label);
    Take(d.description, description);
    Take(d.type, type);
    Take(d.referenceList, referenceList);
    // As in GetContainerFromXML, the signature has owner before timestamp and the order is changed
    // here to suit TakeCommon.
    TakeCommon(d, helpText, timestamp, owner, lastChanged, changeDiary, objPropList);
    return WriteObject(xmlOutputDoc, xmlDocHdrFtrFlag, "container", containerName, d, zqDocVersion,
                       status);
}

int SetMenuToXML(ZQXMLOutputDoc *xmlOutputDoc, ZQBoolean xmlDocHdrFtrFlag, char *menuName,
                 unsigned int *refreshCode, ZQCharMenuStruct *menuDefn, char *helpText,
                 ZQTimestamp *timestamp, ZQAccessNameType owner, ZQAccessNameType lastChanged,
                 char *changeDiary, ZQPropList *objPropList, unsigned int *zqDocVersion,
                 ZQStatusList *status) {
    MenuDef d{};
    Take(d.refreshCode, refreshCode);
    // Only the top struct is copied. The menu below it is read from the caller's memory during
    // WriteObject and must stay unchanged until the call returns.
    Take(d.menuDefn, menuDefn);
    TakeCommon(d, helpText, timestamp, owner, lastChanged, changeDiary, objPropList);
    return WriteObject(xmlOutputDoc, xmlDocHdrFtrFlag, "menu", menuName, d, zqDocVersion, status);
}

int SetVUIToXML(ZQXMLOutputDoc *xmlOutputDoc, ZQBoolean xmlDocHdrFtrFlag, char *vuiName,
                ZQInternalId *vuiId, char *locale, unsigned int *vuiType, ZQPropList *dPropList,
                ZQExportFieldInfoList *fieldInfoList, char *helpText, ZQTimestamp *timestamp,
                ZQAccessNameType owner, ZQAccessNameType lastChanged, char *changeDiary,
                ZQPropList *objPropList, unsigned int *zqDocVersion, ZQStatusList *status) {
    VuiDef d{};
    Take(d.vuiId, vuiId);
    // Goes into a fixed array like the names, so a locale longer than the array is cut.
    Take(d.locale, locale);
    Take(d.vuiType, vuiType);
    Take(d.dPropList, dPropList);
    Take(d.fieldInfoList, fieldInfoList);
    TakeCommon(d, helpText, timestamp, owner, lastChanged, changeDiary, objPropList);
    return WriteObject(xmlOutputDoc, xmlDocHdrFtrFlag, "view", vuiName, d, zqDocVersion, status);
}

// Counterpart of GetDso: one record for both elements, with the element name chosen by the two
// functions below. A member added to the record has to be handled in both helpers to survive a
// write and a read.
static int SetDso(const char *element, ZQXMLOutputDoc *xmlOutputDoc, ZQBoolean xmlDocHdrFtrFlag,
                  char *name, unsigned int *enable, ZQPropList *props, char *helpText,
                  ZQTimestamp *timestamp, char *owner, char *lastChanged, char *changeDiary,
                  ZQPropList *objPropList, unsigned int *zqDocVersion, ZQStatusList *status) {
    DsoDef d{};
    Take(d.enable, enable);
    Take(d.props, props);
    TakeCommon(d, helpText, timestamp, owner, lastChanged, changeDiary, objPropList);
    return WriteObject(xmlOutputDoc, xmlDocHdrFtrFlag, element, name, d, zqDocVersion, status);
}

int SetDSOMappingToXML(ZQXMLOutputDoc *xmlOutputDoc, ZQBoolean xmlDocHdrFtrFlag, char *mappingName,
                       unsigned int *enable, ZQPropList *props, char *helpText,
                       ZQTimestamp *timestamp, ZQAccessNameType owner, ZQAccessNameType lastChanged,
                       char *changeDiary, ZQPropList *objPropList, unsigned int *zqDocVersion,
                       ZQStatusList *status) {
    return SetDso("dsoMapping", xmlOutputDoc, xmlDocHdrFtrFlag, mappingName, enable, props,
                  helpText, timestamp, owner, lastChanged, changeDiary, objPropList, zqDocVersion,
                  status);
}

int SetDSOPoolToXML(ZQXMLOutputDoc *xmlOutputDoc, ZQBoolean xmlDocHdrFtrFlag, char *poolName,
                    unsigned int *enable, ZQPropList *props, char *helpText, ZQTimestamp *timestamp,
                    ZQAccessNameType owner, ZQAccessNameType lastChanged, char *changeDiary,
                    ZQPropList *objPropList, unsigned int *zqDocVersion, ZQStatusList *status) {
    return SetDso("dsoPool", xmlOutputDoc, xmlDocHdrFtrFlag, poolName, enable, props, helpText,
                  timestamp, owner, lastChanged, changeDiary, objPropList, zqDocVersion, status);
}

int SetFieldToXML(ZQXMLOutputDoc *xmlOutputDoc, ZQBoolean xmlDocHdrFtrFlag, char *fieldName,
                  ZQInternalId *fieldId, ZQFieldMappingStruct *fieldMap, unsigned int *dataType,
                  unsigned int *option, unsigned int *createMode, unsigned int *fieldOption,
                  ZQValueStruct *defaultVal, ZQPermissionList *permissionList,
                  ZQFieldLimitStruct *limit, ZQDisplayInstanceList *dInstanceList, char *helpText,
                  ZQTimestamp *timestamp, ZQAccessNameType owner, ZQAccessNameType lastChanged,
                  char *changeDiary, ZQPropList *objPropList, unsigned int *zqDocVersion,
                  ZQStatusList *status) {
    // addedPermissionList has no argument in this call and stays empty, though GetFieldFromXML can
    // return it.
    FieldDef d{};
    Take(d.fieldId, fieldId);
    Take(d.fieldMap, fieldMap);
    Take(d.dataType, dataType);
    Take(d.option, option);
    Take(d.createMode, createMode);
    Take(d.fieldOption, fieldOption);
    Take(d.defaultVal, defaultVal);
    Take(d.permissionList, permissionList);
    Take(d.limit, limit);
    Take(d.dInstanceList, dInstanceList);
    TakeCommon(d, helpText, timestamp, owner, lastChanged, changeDiary, objPropList);
    return WriteObject(xmlOutputDoc, xmlDocHdrFtrFlag, "field", fieldName, d, zqDocVersion, status);
}

// ---- special reads ----

static void SetParents(ZQComplexEntryCreate *entry) {
    for (unsigned int i = 0; i < entry->children.numItems; ++i) {
        entry->children.list[i].parent = entry;
        SetParents(&entry->children.list[i]);
    }
}

int GetComplexEntryCreateFromXML(ZQXMLInputDoc *xmlInputDoc, ZQComplexEntryCreate *entry,
                                 ZQStatusList *status) {
    // entry is tested before status, unlike in the other calls, so this branch has to deal with a
    // missing status list by itself.
    if (entry == nullptr)
        return status ? AddMessage(status, 2, ZQ_ERROR_XML_ARGUMENT, "no entry")
                      : ZQ_RETURN_BAD_STATUS;
    // Read into a local record first, so that the caller's entry keeps its contents if the read
    // fails.
    ZQComplexEntryCreate d{};
    int rc = PullCall(xmlInputDoc, "complexEntryCreate", d, status);
    if (rc >= ZQ_RETURN_ERROR) return rc;
    *entry = d;
    // Must follow the copy: run on d, it would leave the first level of children pointing to a
    // local variable that is about to disappear. d is not released, because its lists now belong
    // to the caller's entry.
    SetParents(entry);
    return rc;
}

int GetLockBlockFromXML(ZQXMLInputDoc *xmlInputDoc, unsigned int *lockType, char **lockKey,
                        ZQStatusList *status) {
    LockBlockDef d{};
    // Reads straight from an input document, without a parser handle or a stream; the document is
    // parsed for this call and freed before it returns.
    int rc = PullCall(xmlInputDoc, "lockBlock", d, status);
    if (rc >= ZQ_RETURN_ERROR) return rc;
    Give(d.lockType, lockType);
    Give(d.lockKey, lockKey);
    Release(d);
    return rc;
}

int GetSchemaDataFromXML(ZQXMLParsedStream *parsedStream, char *schemaName, char *appBlockName,
                         ZQEntryListFieldValueList *entries, ZQStatusList *status) {
    FormDataDef d{};
    // Looked up by the schema's name in a parsed stream, like a definition, and not by PullCall
    // like the other data calls.
    int rc = ReadObject(parsedStream, "formData", schemaName, appBlockName, d, nullptr, status);
    if (rc >= ZQ_RETURN_ERROR) return rc;
    Give(d.entries, entries);
    Release(d);
    return rc;
}

// ---- releases ----

void FreeZQXMLInputDocInternal(ZQXMLInputDoc *doc, ZQBoolean freeStruct) {
    if (doc == nullptr) return;
    free(doc->u.charBuffer);
    // Cleared so that a second call on the same struct finds NULL, which free accepts.
    doc->u.charBuffer = nullptr;
    // Allowed only for a struct that came from malloc itself; for one on the stack or inside
    // another struct the flag must be FALSE.
    if (freeStruct) free(doc);
}

void FreeZQXMLOutputDocInternal(ZQXMLOutputDoc *doc, ZQBoolean freeStruct) {
    if (doc == nullptr) return;
    // With a file handle the union holds the caller's handle and not an allocated text. It is
    // neither freed nor closed here, and stays in the struct for the caller to close.
    if (doc->docType != ZQ_XML_DOC_FILE_HANDLE) {
        free(doc->u.charBuffer);
        doc->u.charBuffer = nullptr;
    }
    if (freeStruct) free(doc);
}

void FreeZQXMLParsedStreamInternal(ZQXMLParsedStream *stream, ZQBoolean freeStruct) {
    if (stream == nullptr) return;
    // Ends the use of the stream for the Get functions. Records already handed out remain valid,
    // since they hold nothing of the document; PullCall depends on the same when it frees its
    // document before it returns.
    ReleaseStream(static_cast<Stream *>(stream->xmlStream));
    stream->xmlStream = nullptr;
    if (freeStruct) free(stream);
}

void FreeZQXMLParserHandleInternal(ZQXMLParserHandle *handle, ZQBoolean freeStruct) {
    if (handle == nullptr) return;
    // The struct stores a void pointer, and deleting through that type would be undefined, so it
    // is cast back to the type CreateXMLParserHandle made. A NULL handle is fine for delete.
    delete static_cast<Handle *>(handle->handle);
    handle->handle = nullptr;
    if (freeStruct) free(handle);
}

// ---- entry calls ----

int PushDeleteEntryToXML(ZQXMLOutputDoc *doc, ZQBoolean xmlDocHdrFtrFlag, char *schema,
                         ZQEntryIdList *entryId, unsigned int deleteOption, ZQStatusList *status) {
    // One record type serves all the entry calls. Each fills the members it has arguments for and
    // leaves the others at zero.
    EntryCallDef d{};
    Take(d.schema, schema);
    Take(d.entryId, entryId);
    // Passed by value, so there is no NULL case and no need for Take. The record's option member
    // is shared: here it holds the delete option, in the merge call the merge type.
    d.option = deleteOption;
    // An entry call has no name, so NULL is passed and the element gets no name attribute; the
    // schema is written as a member of the record.
    return WriteObject(doc, xmlDocHdrFtrFlag, "deleteEntry", nullptr, d, nullptr, status);
}

int PullDeleteEntryFromXML(ZQXMLInputDoc *doc, ZQNameType schema, ZQEntryIdList *entryId,
                           unsigned int *deleteOption, ZQStatusList *status) {
    EntryCallDef d{};
    // Takes the first element of this kind in the document. Further calls of the same kind are not
    // reported and cannot be reached through this function.
    int rc = PullCall(doc, "deleteEntry", d, status);
    if (rc >= ZQ_RETURN_ERROR) return rc;
    Give(d.schema, schema);
    Give(d.entryId, entryId);
    // Has to be the same member that PushDeleteEntryToXML filled, as the record does not know
    // under which name the caller uses it.
    Give(d.option, deleteOption);
    Release(d);
    return rc;
}

int PushSetEntryToXML(ZQXMLOutputDoc *doc, ZQBoolean xmlDocHdrFtrFlag, char *schema,
                      ZQEntryIdList *entryId, ZQFieldValueList *fieldList, ZQTimestamp getTime,
                      unsigned int option, ZQStatusList *status) {
    EntryCallDef d{};
    Take(d.schema, schema);
    Take(d.entryId, entryId);
    Take(d.fieldList, fieldList);
    // The time stamp is a plain value in this call but a pointer in the pull below, where the
    // caller may pass NULL to do without it.
    d.getTime = getTime;
    d.option = option;
    return WriteObject(doc, xmlDocHdrFtrFlag, "setEntry", nullptr, d, nullptr, status);
}

int PullSetEntryFromXML(ZQXMLInputDoc *doc, ZQNameType schema, ZQEntryIdList *entryId,
                        ZQFieldValueList *fieldList, ZQTimestamp *getTime, unsigned int *option,
                        ZQStatusList *status) {
    EntryCallDef d{};
    int rc = PullCall(doc, "setEntry", d, status);
    if (rc >= ZQ_RETURN_ERROR) return rc;
    Give(d.schema, schema);
    Give(d.entryId, entryId);
    Give(d.fieldList, fieldList);
    Give(d.getTime, getTime);
    // Give copies the number and then zeroes the member, which is harmless here; the option owns
    // no memory.
    Give(d.option, option);
    Release(d);
    return rc;
}

int PushCreateEntryToXML(ZQXMLOutputDoc *doc, ZQBoolean xmlDocHdrFtrFlag, char *schema,
                         ZQFieldValueList *fieldList, ZQStatusList *status) {
    EntryCallDef d{};
    Take(d.schema, schema);
    Take(d.fieldList, fieldList);
    // Writes the call's arguments only. The entry id is not among them and its member stays empty.
    return WriteObject(doc, xmlDocHdrFtrFlag, "createEntry", nullptr, d, nullptr, status);
}

int PullCreateEntryFromXML(ZQXMLInputDoc *doc, ZQNameType schema, ZQFieldValueList *fieldList,
                           ZQStatusList *status) {
    EntryCallDef d{};
    int rc = PullCall(doc, "createEntry", d, status);
    if (rc >= ZQ_RETURN_ERROR) return rc;
    Give(d.schema, schema);
    Give(d.fieldList, fieldList);
    // Frees the members this call has no output for as well, in case the element in the document
    // contained more than a create call writes.
    Release(d);
    return rc;
}

int PushMergeEntryToXML(ZQXMLOutputDoc *doc, ZQBoolean xmlDocHdrFtrFlag, char *schema,
                        ZQFieldValueList *fieldList, unsigned int mergeType, ZQStatusList *status) {
    EntryCallDef d{};
    Take(d.schema, schema);
    Take(d.fieldList, fieldList);
    // Stored in the general option member, from which PullMergeEntryFromXML takes it back.
    d.option = mergeType;
    return WriteObject(doc, xmlDocHdrFtrFlag, "mergeEntry", nullptr, d, nullptr, status);
}

int PullMergeEntryFromXML(ZQXMLInputDoc *doc, ZQNameType schema, ZQFieldValueList *fieldList,
                          unsigned int *mergeType, ZQStatusList *status) {
    EntryCallDef d{};
    int rc = PullCall(doc, "mergeEntry", d, status);
    if (rc >= ZQ_RETURN_ERROR) return rc;
    Give(d.schema, schema);
    Give(d.fieldList, fieldList);
    Give(d.option, mergeType);
    Release(d);
    return rc;
}

int PushGetEntryToXML(ZQXMLOutputDoc *doc, ZQBoolean xmlDocHdrFtrFlag, char *schema,
                      ZQEntryIdList *entryId, ZQInternalIdList *idList, ZQStatusList *status) {
    EntryCallDef d{};
    Take(d.schema, schema);
    Take(d.entryId, entryId);
    // With NULL the list stays empty, so a caller who passes no ids and one who passes a list of
    // none produce the same record.
    Take(d.idList, idList);
    return WriteObject(doc, xmlDocHdrFtrFlag, "getEntry", nullptr, d, nullptr, status);
}

int PullGetEntryFromXML(ZQXMLInputDoc *doc, ZQNameType schema, ZQEntryIdList *entryId,
                        ZQInternalIdList *idList, ZQStatusList *status) {
    EntryCallDef d{};
    int rc = PullCall(doc, "getEntry", d, status);
    if (rc >= ZQ_RETURN_ERROR) return rc;
    Give(d.schema, schema);
    Give(d.entryId, entryId);
    Give(d.idList, idList);
    Release(d);
    return rc;
}

int PushGetEntryBlobToXML(ZQXMLOutputDoc *doc, ZQBoolean xmlDocHdrFtrFlag, char *schema,
                          ZQEntryIdList *entryId, ZQInternalId fieldId, ZQLocStruct *loc,
                          ZQStatusList *status) {
    EntryCallDef d{};
    Take(d.schema, schema);
    Take(d.entryId, entryId);
    d.fieldId = fieldId;
    // A shallow copy: a buffer or file name that the location refers to stays the caller's and
    // must last until WriteObject is done.
    Take(d.loc, loc);
    return WriteObject(doc, xmlDocHdrFtrFlag, "getEntryBlob", nullptr, d, nullptr, status);
}

int PullGetEntryBlobFromXML(ZQXMLInputDoc *doc, ZQNameType schema, ZQEntryIdList *entryId,
                            ZQInternalId *fieldId, ZQLocStruct *loc, ZQStatusList *status) {
    EntryCallDef d{};
    int rc = PullCall(doc, "getEntryBlob", d, status);
    if (rc >= ZQ_RETURN_ERROR) return rc;
    Give(d.schema, schema);
    Give(d.entryId, entryId);
    Give(d.fieldId, fieldId);
    // Whatever the location points to now belongs to the caller, who has to release it even if
    // only the other outputs were of interest; passing NULL leaves it to Release.
    Give(d.loc, loc);
    Release(d);
    return rc;
}

// Common part of the two list calls, which have the same arguments and differ in the element name.
// Both numbers come by value and are written as given, without a check of their range.
static int PushList(const char *element, ZQXMLOutputDoc *doc, ZQBoolean xmlDocHdrFtrFlag,
                    char *schema, ZQQualifierStruct *qualifier, ZQEntryListFieldList *getListFields,
                    ZQSortList *sortList, unsigned int firstRetrieve, unsigned int maxRetrieve,
                    ZQStatusList *status) {
    EntryCallDef d{};
    Take(d.schema, schema);
    Take(d.qualifier, qualifier);
    Take(d.getListFields, getListFields);
    Take(d.sortList, sortList);
    d.firstRetrieve = firstRetrieve;
    d.maxRetrieve = maxRetrieve;
    return WriteObject(doc, xmlDocHdrFtrFlag, element, nullptr, d, nullptr, status);
}

// Counterpart of PushList. The element name decides which of the two calls is accepted, so a
// document with a getListEntry call gives an error when read as getListEntryWithFields, even
// though the record would be the same.
static int PullList(const char *element, ZQXMLInputDoc *doc, char *schema,
                    ZQQualifierStruct *qualifier, ZQEntryListFieldList *getListFields,
                    ZQSortList *sortList, unsigned int *firstRetrieve, unsigned int *maxRetrieve,
                    ZQStatusList *status) {
    EntryCallDef d{};
    int rc = PullCall(doc, element, d, status);
    // The outputs are written only after the whole call has been read, so a failure does not leave
    // the caller with a schema name but no qualifier.
    if (rc >= ZQ_RETURN_ERROR) return rc;
    Give(d.schema, schema);
    Give(d.qualifier, qualifier);
    Give(d.getListFields, getListFields);
    Give(d.sortList, sortList);
    Give(d.firstRetrieve, firstRetrieve);
    Give(d.maxRetrieve, maxRetrieve);
    Release(d);
    return rc;
}

int PushGetListEntryWithFieldsToXML(ZQXMLOutputDoc *doc, ZQBoolean xmlDocHdrFtrFlag, char *schema,
                                    ZQQualifierStruct *qualifier,
                                    ZQEntryListFieldList *getListFields, ZQSortList *sortList,
                                    unsigned int firstRetrieve, unsigned int maxRetrieve,
                                    ZQStatusList *status) {
    return PushList("getListEntryWithFields", doc, xmlDocHdrFtrFlag, schema, qualifier,
                    getListFields, sortList, firstRetrieve, maxRetrieve, status);
}

int PullGetListEntryWithFieldsFromXML(ZQXMLInputDoc *doc, ZQNameType schema,
                                      ZQQualifierStruct *qualifier,
                                      ZQEntryListFieldList *getListFields, ZQSortList *sortList,
                                      unsigned int *firstRetrieve, unsigned int *maxRetrieve,
                                      ZQStatusList *status) {
    return PullList("getListEntryWithFields", doc, schema, qualifier, getListFields, sortList,
                    firstRetrieve, maxRetrieve, status);
}

int PushGetMultipleEntriesToXML(ZQXMLOutputDoc *doc, ZQBoolean xmlDocHdrFtrFlag, char *schema,
                                ZQEntryIdListList *entryIdList, ZQInternalIdList *idList,
                                ZQStatusList *status) {
    EntryCallDef d{};
    Take(d.schema, schema);
    // A list of entry ids for several entries, kept in a member of its own and not in the entryId
    // that the single-entry calls use.
    Take(d.entryIdList, entryIdList);
    Take(d.idList, idList);
    return WriteObject(doc, xmlDocHdrFtrFlag, "getMultipleEntries", nullptr, d, nullptr, status);
}

int PullGetMultipleEntriesFromXML(ZQXMLInputDoc *doc, ZQNameType schema,
                                  ZQEntryIdListList *entryIdList, ZQInternalIdList *idList,
                                  ZQStatusList *status) {
    EntryCallDef d{};
    int rc = PullCall(doc, "getMultipleEntries", d, status);
    if (rc >= ZQ_RETURN_ERROR) return rc;
    Give(d.schema, schema);
    // The outer list and the id lists inside it change owner together, as only the outer struct is
    // copied.
    Give(d.entryIdList, entryIdList);
    Give(d.idList, idList);
    Release(d);
    return rc;
}

int PushGetListEntryToXML(ZQXMLOutputDoc *doc, ZQBoolean xmlDocHdrFtrFlag, char *schema,
                          ZQQualifierStruct *qualifier, ZQEntryListFieldList *getListFields,
                          ZQSortList *sortList, unsigned int firstRetrieve,
                          unsigned int maxRetrieve, ZQStatusList *status) {
    return PushList("getListEntry", doc, xmlDocHdrFtrFlag, schema, qualifier, getListFields,
                    sortList, firstRetrieve, maxRetrieve, status);
}

int PullGetListEntryFromXML(ZQXMLInputDoc *doc, ZQNameType schema, ZQQualifierStruct *qualifier,
                            ZQEntryListFieldList *getListFields, ZQSortList *sortList,
                            unsigned int *firstRetrieve, unsigned int *maxRetrieve,
                            ZQStatusList *status) {
    // The last two arguments have the same type, so their order must match that of PullList; the
    // compiler would not notice an exchange.
    return PullList("getListEntry", doc, schema, qualifier, getListFields, sortList, firstRetrieve,
                    maxRetrieve, status);
}

}  // extern "C"
