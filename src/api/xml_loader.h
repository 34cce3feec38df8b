// The XML companion library: loaded by name once per process on the first XML call, with its
// entry points; the parser handle of a session.
#ifndef ZQ_API_XML_LOADER_H
#define ZQ_API_XML_LOADER_H

#include <zq/xml.h>
#include <zqxmlutil.h>

namespace zqapi {

// The name the companion is opened by: a bare file name, so the dynamic loader's search path
// (LD_LIBRARY_PATH, then the run path of libzqapi.so, which names its own folder, then the
// system's folders) decides which file runs, with the caller's rights. When that finds nothing,
// the file of that name in libzqapi.so's own folder is tried.
constexpr const char *kXmlLibraryName = "libzqxmlutil_solsp64.so";

// The entry points, in the order they are looked up.
#define ZQ_XML_ENTRY_POINTS(X)           \
    X(InitXMLParser)                     \
    X(CreateXMLParserHandle)             \
    X(ParseXMLDocument)                  \
    X(GetListXMLObjects)                 \
    X(GetSchemaFromXML)                  \
    X(GetImageFromXML)                   \
    X(GetFilterFromXML)                  \
    X(GetActiveLinkFromXML)              \
    X(GetEscalationFromXML)              \
    X(GetContainerFromXML)               \
    X(GetMenuFromXML)                    \
    X(GetVUIFromXML)                     \
    X(GetDSOMappingFromXML)              \
    X(GetDSOPoolFromXML)                 \
    X(GetFieldFromXML)                   \
    X(SetDocHeaderToXML)                 \
    X(SetDocFooterToXML)                 \
    X(SetImageToXML)                     \
    X(SetSchemaToXML)                    \
    X(SetFilterToXML)                    \
    X(SetActiveLinkToXML)                \
    X(SetEscalationToXML)                \
    X(SetContainerToXML)                 \
    X(SetMenuToXML)                      \
    X(SetVUIToXML)                       \
    X(SetDSOMappingToXML)                \
    X(SetDSOPoolToXML)                   \
    X(SetFieldToXML)                     \
    X(GetComplexEntryCreateFromXML)      \
    X(GetLockBlockFromXML)               \
    X(GetSchemaDataFromXML)              \
    X(FreeZQXMLInputDocInternal)         \
    X(FreeZQXMLOutputDocInternal)        \
    X(FreeZQXMLParsedStreamInternal)     \
    X(FreeZQXMLParserHandleInternal)     \
    X(PushDeleteEntryToXML)              \
    X(PullDeleteEntryFromXML)            \
    X(PushSetEntryToXML)                 \
    X(PullSetEntryFromXML)               \
    X(PushCreateEntryToXML)              \
    X(PullCreateEntryFromXML)            \
    X(PushMergeEntryToXML)               \
    X(PullMergeEntryFromXML)             \
    X(PushGetEntryToXML)                 \
    X(PullGetEntryFromXML)               \
    X(PushGetEntryBlobToXML)             \
    X(PullGetEntryBlobFromXML)           \
    X(PushGetListEntryWithFieldsToXML)   \
    X(PullGetListEntryWithFieldsFromXML) \
    X(PushGetMultipleEntriesToXML)       \
    X(PullGetMultipleEntriesFromXML)     \
    X(PushGetListEntryToXML)             \
    X(PullGetListEntryFromXML)

struct XmlLibrary {
#define ZQ_XML_MEMBER(name) decltype(&::name) name;
    ZQ_XML_ENTRY_POINTS(ZQ_XML_MEMBER)
#undef ZQ_XML_MEMBER
};

// The entry points once loaded; read them only after a true XmlLibraryLoaded().
const XmlLibrary &Xml();
bool XmlLibraryLoaded();

}  // namespace zqapi

extern "C" {
// 0 once the companion is loaded with every entry point, else ZQ_ERROR_XML_LIBRARY (a later call
// tries again); adds no message. A library that lacks an entry point is closed again.
int LoadZQXMLSharedLibrary(void);
// The session's parser handle, created on first use (loading the companion); 0, 3 without a
// session, or the failing code with its message in status.
int GetXMLParserHandleFromSCB(ZQControlStruct *control, ZQXMLParserHandle **parserHandlePtr,
                              ZQStatusList *status);
}

#endif
