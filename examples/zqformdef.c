/* zqformdef: reading a form's definition. It lists the server's forms, reads the definition of
 * "ZQTESTD:Requests" (its type, default view, owner and list fields) and then all of its fields
 * at once: id, name, data type, entry mode and creation mode. */
#include "zqexample.h"

static char kForm[] = "ZQTESTD:Requests";

static int list_forms(ZQControlStruct *control) {
    ZQStatusList status = {0, NULL};
    ZQNameList forms = {0, NULL}; /* FreeZQNameList releases it */
    /* Forms changed since time 0 (all), of every type (0), with no field they must hold. */
    int rc = ZQGetListSchema(control, 0, 0, NULL, NULL, NULL, &forms, &status);
    if (example_status("form list", rc, &status) < ZQ_RETURN_ERROR) {
        printf("%u form(s) (%d):\n", forms.numItems, rc);
        for (unsigned i = 0; i < forms.numItems; ++i) printf("  %s\n", forms.nameList[i]);
    }
    FreeZQNameList(&forms, FALSE);
    return rc;
}

/* The form itself: only the outputs given are asked for (NULL: not wanted). */
static int show_form(ZQControlStruct *control) {
    ZQStatusList status = {0, NULL};
    ZQCompoundSchema type;
    memset(&type, 0, sizeof type);
    ZQEntryListFieldList listFields = {0, NULL};
    ZQNameType defaultView = "";
    ZQAccessNameType owner = "", lastChanged = "";
    ZQTimestamp changed = 0;
    char *help = NULL; /* a text of its own: free() */
    int rc = ZQGetSchema(control, kForm, &type, NULL, NULL, NULL, NULL, &listFields, NULL, NULL,
                         NULL, NULL, NULL, defaultView, &help, &changed, owner, lastChanged, NULL,
                         NULL, &status);
    if (example_status("form", rc, &status) < ZQ_RETURN_ERROR) {
        printf(
            "form %s (%d): type %u, default view \"%s\", owner \"%s\", changed at %lld by \"%s\"\n",
            kForm, rc, type.schemaType, defaultView, owner, (long long)changed, lastChanged);
        for (unsigned i = 0; i < listFields.numItems; ++i)
            printf("  list field %u, %u characters wide\n",
                   (unsigned)listFields.fieldsList[i].fieldId,
                   listFields.fieldsList[i].columnWidth);
    }
    FreeZQCompoundSchema(&type, FALSE);
    FreeZQEntryListFieldList(&listFields, FALSE);
    free(help);
    return rc;
}

/* Every field of the form in one call: the lists come in the order of the ids asked for. */
static int show_fields(ZQControlStruct *control) {
    ZQStatusList status = {0, NULL};
    ZQInternalIdList ids = {0, NULL};
    int rc = ZQGetListField(control, kForm, 1, 0, NULL, &ids, &status); /* 1: data fields */
    if (example_status("field ids", rc, &status) >= ZQ_RETURN_ERROR) {
        FreeZQInternalIdList(&ids, FALSE);
        return rc;
    }
    ZQBooleanList exist = {0, NULL};
    ZQNameList names = {0, NULL};
    ZQUnsignedIntList dataTypes = {0, NULL}, options = {0, NULL}, createModes = {0, NULL};
    rc = ZQGetMultipleFields(control, kForm, &ids, &exist, NULL, &names, NULL, &dataTypes, &options,
                             &createModes, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
                             NULL, NULL, NULL, &status);
    if (example_status("fields", rc, &status) < ZQ_RETURN_ERROR)
        printf("%u field(s) (%d):\n", ids.numItems, rc);
    for (unsigned i = 0; i < ids.numItems && i < names.numItems && rc < ZQ_RETURN_ERROR; ++i)
        if (exist.booleanList[i])
            printf("  %10u  %-20s data type %u, entry mode %u, create mode %u\n",
                   (unsigned)ids.internalIdList[i], names.nameList[i], dataTypes.intList[i],
                   options.intList[i], createModes.intList[i]);
    FreeZQInternalIdList(&ids, FALSE);
    FreeZQBooleanList(&exist, FALSE);
    FreeZQNameList(&names, FALSE);
    FreeZQUnsignedIntList(&dataTypes, FALSE);
    FreeZQUnsignedIntList(&options, FALSE);
    FreeZQUnsignedIntList(&createModes, FALSE);
    return rc;
}

int main(int argc, char **argv) {
    int code = example_start(argc, argv, 2, 2, "<server> <password>");
    if (code >= 0) return code;
    ZQControlStruct control;
    if (example_open(argv[1], argv[2], &control) != 0) return 1;
    int rc = list_forms(&control);
    if (rc < ZQ_RETURN_ERROR) rc = show_form(&control);
    if (rc < ZQ_RETURN_ERROR) rc = show_fields(&control);
    return example_close(&control, rc < ZQ_RETURN_ERROR);
}
