/* Broken stand-ins for the XML companion library, built under its file name in folders of their
 * own: ZQ_BROKEN_NONE exports none of the entry points, otherwise every entry point but the last
 * one looked up (PullGetListEntryFromXML) is there. None of them is ever called. */
#define ZQ_BROKEN_ENTRY(name)                               \
    __attribute__((visibility("default"))) int name(void) { \
        return 2;                                           \
    }

#ifdef ZQ_BROKEN_NONE
/* Exported under a name that is not one of the entry points, so the library has a visible symbol
   of its own while a lookup of an entry point in it finds nothing. Renaming it to one of the names
   in the other branch would turn this variant into a partly filled one. */
__attribute__((visibility("default"))) int NotAnEntryPoint(void) {
    return 2;
}
#else
/* Each line expands to a whole function definition, so it takes no semicolon: this one becomes a
   visible int InitXMLParser(void) that returns 2. A lookup by name checks neither parameters nor
   return type, so one signature does for all, but the spelling must match exactly, and building as
   C keeps the names unmangled. PullGetListEntryFromXML must stay out of the list, or the set is
   complete and the failure at the last lookup is gone. */
ZQ_BROKEN_ENTRY(InitXMLParser)
ZQ_BROKEN_ENTRY(CreateXMLParserHandle)
ZQ_BROKEN_ENTRY(ParseXMLDocument)
ZQ_BROKEN_ENTRY(GetListXMLObjects)
ZQ_BROKEN_ENTRY(GetSchemaFromXML)
ZQ_BROKEN_ENTRY(GetImageFromXML)
ZQ_BROKEN_ENTRY(GetFilterFromXML)
ZQ_BROKEN_ENTRY(GetActiveLinkFromXML)
ZQ_BROKEN_ENTRY(GetEscalationFromXML)
ZQ_BROKEN_ENTRY(GetContainerFromXML)
ZQ_BROKEN_ENTRY(GetMenuFromXML)
ZQ_BROKEN_ENTRY(GetVUIFromXML)
ZQ_BROKEN_ENTRY(GetDSOMappingFromXML)
ZQ_BROKEN_ENTRY(GetDSOPoolFromXML)
ZQ_BROKEN_ENTRY(GetFieldFromXML)
ZQ_BROKEN_ENTRY(SetDocHeaderToXML)
ZQ_BROKEN_ENTRY(SetDocFooterToXML)
ZQ_BROKEN_ENTRY(SetImageToXML)
ZQ_BROKEN_ENTRY(SetSchemaToXML)
ZQ_BROKEN_ENTRY(SetFilterToXML)
ZQ_BROKEN_ENTRY(SetActiveLinkToXML)
ZQ_BROKEN_ENTRY(SetEscalationToXML)
ZQ_BROKEN_ENTRY(SetContainerToXML)
ZQ_BROKEN_ENTRY(SetMenuToXML)
ZQ_BROKEN_ENTRY(SetVUIToXML)
ZQ_BROKEN_ENTRY(SetDSOMappingToXML)
ZQ_BROKEN_ENTRY(SetDSOPoolToXML)
ZQ_BROKEN_ENTRY(SetFieldToXML)
ZQ_BROKEN_ENTRY(GetComplexEntryCreateFromXML)
ZQ_BROKEN_ENTRY(GetLockBlockFromXML)
ZQ_BROKEN_ENTRY(GetSchemaDataFromXML)
ZQ_BROKEN_ENTRY(FreeZQXMLInputDocInternal)
ZQ_BROKEN_ENTRY(FreeZQXMLOutputDocInternal)
ZQ_BROKEN_ENTRY(FreeZQXMLParsedStreamInternal)
ZQ_BROKEN_ENTRY(FreeZQXMLParserHandleInternal)
ZQ_BROKEN_ENTRY(PushDeleteEntryToXML)
ZQ_BROKEN_ENTRY(PullDeleteEntryFromXML)
ZQ_BROKEN_ENTRY(PushSetEntryToXML)
ZQ_BROKEN_ENTRY(PullSetEntryFromXML)
ZQ_BROKEN_ENTRY(PushCreateEntryToXML)
ZQ_BROKEN_ENTRY(PullCreateEntryFromXML)
ZQ_BROKEN_ENTRY(PushMergeEntryToXML)
ZQ_BROKEN_ENTRY(PullMergeEntryFromXML)
ZQ_BROKEN_ENTRY(PushGetEntryToXML)
ZQ_BROKEN_ENTRY(PullGetEntryFromXML)
ZQ_BROKEN_ENTRY(PushGetEntryBlobToXML)
ZQ_BROKEN_ENTRY(PullGetEntryBlobFromXML)
ZQ_BROKEN_ENTRY(PushGetListEntryWithFieldsToXML)
ZQ_BROKEN_ENTRY(PullGetListEntryWithFieldsFromXML)
ZQ_BROKEN_ENTRY(PushGetMultipleEntriesToXML)
ZQ_BROKEN_ENTRY(PullGetMultipleEntriesFromXML)
ZQ_BROKEN_ENTRY(PushGetListEntryToXML)
#endif
